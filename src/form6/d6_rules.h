// The rules of a form 6 declaration as the entry screen applies them: which payment kinds a
// year offers, which amount fields a payment kind allows, the amount check on leaving a box,
// and the checks before saving with their messages and the control each one points at.
//
// Every rule here also keeps a declaration inside what the form 6 file checker accepts, so a
// file exported from entered declarations passes that checker line by line.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "form6/d6_record.h"

namespace tarv {

inline constexpr const char* kD6Caption = "Декларация Обр.6";
inline constexpr int kD6FirstYear = 2005;
// Month "13": the column of a yearly amount with no payment kind and no date.
inline constexpr int kD6Month13 = 13;

// A calendar date; year 0 means none.
struct D6Date {
  int year = 0, month = 0, day = 0;
  bool operator==(const D6Date&) const = default;
};

int D6DaysInMonth(int year, int month);
bool IsLastDayOfMonth(const D6Date& date);
// "%d/%m/%Y" (05/03/2024), the stored form.
std::string FormatD6Date(const D6Date& date);
// A stored date "d/m/Y" (one or two digits for day and month); none when it is no real date.
std::optional<D6Date> ParseD6Date(const std::string& text);

// The payment kinds offered for the year of field 9 (0 = no year), ascending: up to 2011 and
// without a year 1 to 4; 2012 adds 9; 2013 4, 5, 6, 9; 2014 to 2023 add 8; from 2024 7 too.
std::vector<int> D6KindsOfYear(int year);

// The kind a column keeps when its year changes from `old_year` to `new_year`: across the
// boundary between 2012 and 2013 the choice is carried over by meaning (2 or 3 become 5, 5 or
// 6 become 3, 4 and 9 stay where offered); otherwise a kind stays while the new year offers
// it. 0 when nothing is kept.
int D6KindAfterYearChange(int kind, int old_year, int new_year);

// Which of the fields 10 .. 17 and the date of field 18 a column allows for its year, kind
// and month. Month 13 allows 10, 12 and 14 and no date; a month 1 .. 12 with no kind allows
// nothing.
struct D6Allowed {
  std::array<bool, kD6AmountCount> amount{};
  bool date = false;
  bool Any() const;
};
D6Allowed D6AllowedFields(int year, int kind, int month);

// The label of field 16 for a year: from 2024 the tax under art. 41a is named too.
std::string D6Field16Label(int year);
// The same rule on the printed page (its own line break).
std::string D6PrintedField16Label(bool from_2024);

inline constexpr const char* kD6BadLength = "Некоректна дължина на полето";
inline constexpr const char* kD6BadValue = "Некоректна стойност";
// The largest amount the submission file can carry: 13 characters in "%.2f".
inline constexpr const char* kD6TooLarge =
    "Некоректна дължина на полето\r\nСумата може да има най-много 10 цифри преди десетичния "
    "знак.";

// The check of an amount box when the focus leaves it: at most 13 characters, digits and one
// decimal separator ("." or ","; a "," becomes "."), and a value that "%.2f" writes in at most
// 13 characters. `text` is rewritten with the point. The message, or none when accepted (an
// empty box counts as 0).
std::optional<std::string> CheckD6Amount(std::string& text);

// One column of the screen as the checks see it.
struct D6ColumnInput {
  int code = 0;   // 0 blank, 1 "0", 2 "K"
  int kind = 0;   // the payment kind, 0 blank
  int month = 0;  // 0 blank, 1 .. 12, 13
  int year = 0;   // 0 blank
  std::array<std::string, kD6AmountCount> amounts;
  std::optional<D6Date> date;
};

// The control a refusal puts the focus on.
enum class D6Control { kNone, kCode, kKind, kMonth, kYear, kAmount, kDate };
struct D6Focus {
  int column = 0;  // 1 .. 4
  D6Control control = D6Control::kNone;
  int field = 0;  // kAmount: 10 .. 17
  bool operator==(const D6Focus&) const = default;
};

struct D6Refusal {
  std::string message;
  D6Focus focus;
};

// The checks of "Запис", columns 1 to 4 in order, then the rule that month 13 stands alone;
// the first refusal, or none when the declaration may be saved. `eik` is the employer's
// identifier (month 13 is for a person, whose identifier has 10 digits).
std::optional<D6Refusal> ValidateD6(const std::array<D6ColumnInput, kD6ColumnCount>& columns,
                                    const std::string& eik);

// The stored column of a screen column (an empty one when it has no correction code).
D6Column D6ColumnOf(const D6ColumnInput& in);

}  // namespace tarv
