// The rules of a form 3 person as the entry screens apply them: the income check on leaving the
// box, the day checks of "Осигурени" and the checks of "Добави" with their messages and the
// field each one points at.
//
// Every rule here also keeps a row inside what the D3 file checker accepts, so that a file
// exported from entered declarations passes that checker line by line: an identifier of ten
// digits, initials always given, days of the month in order, an income the file can hold in
// eight characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/database.h"

namespace tarv {

inline constexpr const char* kD3Caption = "Декларация Обр.3";
inline constexpr int kD3FirstYear = 2000;
// The kind of insured that needs no days, and the one employer that may declare it without a
// row of the kinds table.
inline constexpr const char* kD3KindWithoutDays = "58";
inline constexpr const char* kD3Kind58Employer = "831601932";

inline constexpr const char* kD3BadEgnMessage = "Неправилно ЕГН!";
inline constexpr const char* kD3FamilyEmptyMessage = "Полето 'Фамилия' трябва да е попълнено";
inline constexpr const char* kD3FamilyLettersMessage =
    "В полето 'Фамилия' е допустимо само големи букви на кирилица и символа тире \"-\"";
inline constexpr const char* kD3FamilyLengthMessage =
    "'Фамилия' трябва да е не повече от 25 символа";
inline constexpr const char* kD3InitialsEmptyMessage = "Полето 'Инициали' трябва да е попълнено";
inline constexpr const char* kD3InitialsLettersMessage =
    "В полето 'Инициали' е допустимо само големи букви на кирилица";
inline constexpr const char* kD3IncomeMessage = "Некоректна стойност на поле 'Доход'";
inline constexpr const char* kD3DayFromMessage =
    "Некоректна стойност на поле 'Ден, от който се внасят вноски'";
inline constexpr const char* kD3DayToMessage =
    "Некоректна стойност на поле 'Ден, до който се внасят вноски'";
inline constexpr const char* kD3DayOrderMessage =
    "Поле 'Ден, от който се внасят вноски' е по-голямо от поле 'Ден, до който се внасят вноски'";
inline constexpr const char* kD3NoSuchKindMessage = "Няма такъв код";
inline constexpr const char* kD3ReplaceQuestion =
    "Вече има попълнени данни за това ЕГН!\r\nИскате ли да ги замените?";
// %s: the identifier.
inline constexpr const char* kD3ReplaceOneQuestion =
    "Вече има попълнени данни за ЕГН:%s! Искате ли да ги замените?";
// A kind without a percent for the period (no row of the kinds table in force): nothing can be
// added, as the file checker would refuse the line. %s: the kind.
inline constexpr const char* kD3NoPercentMessage =
    "За вид осигурен %s няма процент на вноската и максимален доход за избрания период.\r\n"
    "Лица с този вид не могат да се добавят.";

// The most characters the family name may have.
inline constexpr size_t kD3FamilyMax = 25;
// The most characters field 11 of the file may hold ("99999.99").
inline constexpr size_t kD3IncomeFileWidth = 8;

// The controls a refusal points the focus at.
enum class D3Field {
  kNone,
  kCorrection,
  kMonth,
  kYear,
  kKind,
  kEgn,
  kFamily,
  kInitials,
  kDayFrom,
  kDayTo,
  kIncome,
};

struct D3Refusal {
  std::string message;
  D3Field field = D3Field::kNone;
  bool operator==(const D3Refusal&) const = default;
};

// The person fields of the entry screen (UTF-8 as typed).
struct D3PersonInput {
  std::string egn;
  bool is_egn = true;  // the "ЕГН" tick
  std::string family, initials;
  std::string day_from, day_to;
  std::string income;
};

// The number of days of a month: the length of the month of KALENDAR, or the calendar's own
// count for a year KALENDAR does not hold. 0 for a month outside 1 .. 12.
int D3DaysInMonth(Database& db, int year, int month);

// The income box's text as a number: a "," counts as "."; only digits and at most one separator.
// None for any other text.
std::optional<double> ParseD3Income(std::string_view text);

// "Check income" on leaving the box: the text parses, is not above `maximum` when one applies
// (maximum > -1), and fits field 11 of the file. An empty box passes (it is refused on adding).
bool D3IncomeAcceptable(std::string_view text, double maximum);

// A day box: digits only, 1 .. days. An empty text is no day.
std::optional<int> ParseD3Day(std::string_view text, int days);

// Whether a day text stands for "no day" for the kind without days: "", " ", "0", "  ", "00".
bool D3NoDayText(std::string_view text);

// The checks of "Добави" in their order; the first refusal, or none. `days` is the number of
// days of the declaration's month; `maximum` the income maximum of the kind (-1 none).
std::optional<D3Refusal> CheckD3Person(const D3PersonInput& input, std::string_view kind,
                                       double maximum, int days);

// The day checks of "Осигурени" on leaving day-from and day-to (an empty box passes there and
// is refused by "Добави").
std::optional<D3Refusal> CheckD3DayFrom(std::string_view from, std::string_view to, int days);
std::optional<D3Refusal> CheckD3DayTo(std::string_view from, std::string_view to, int days);

// "%02d" of a month or day.
std::string D3TwoDigits(int value);
// kD3NoPercentMessage for a kind.
std::string D3NoPercentText(const std::string& kind);

// The stored correction code of the screen's index 0 "0", 1 "1", 2 "3" (stored "8"), and back;
// and the text the screens show for a stored code.
std::string D3StoredCorrection(int index);
int D3CorrectionIndex(std::string_view stored);
std::string D3ShownCorrection(std::string_view stored);

}  // namespace tarv
