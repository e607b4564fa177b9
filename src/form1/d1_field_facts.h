// The facts of each control of the form 1 entry sheet, kept in one table: the field's number,
// its labels by year, the years it is shown, the kind of value it takes, its width, the rule
// column of its rate list and the column it is stored in. The pages, the rules of d1_rules.h
// and the Qt sheet read them here instead of each keeping its own copy.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "form1/d1_file_layout.h"
#include "form1/d1_record.h"
#include "form1/d1_rules.h"
#include "store/reference_tables.h"

namespace tarv {

// The open ends of a range of years.
inline constexpr int kD1AnyYearFrom = std::numeric_limits<int>::min();
inline constexpr int kD1AnyYearTo = std::numeric_limits<int>::max();

// The kind of value a control takes.
enum class D1ValueKind : uint8_t {
  kChoice,    // an entry of a fixed drop-down (month, year, 12.1, 12.4, 13, 15.1, ...)
  kText,      // free text (identifier, names, birth year)
  kCode,      // a code typed and checked against a code list (12, 12.2, 12.3)
  kCount,     // a count of months, days or hours: digits only (13.1 to 15.5, 16.1 to 16.8)
  kDigitBox,  // one position of field 16: one digit
  kAmount,    // an amount of pages 4 and 5
  kRate,      // a rate list of pages 4 and 5
};

// Where the entries of a rate list come from: the social rule rows (VT01) with the day pattern
// of the declaration, or the health rule rows (VT02).
enum class D1RateTable : uint8_t { kNone, kSocial, kHealth };

// A label and the years it is shown for (both ends included).
struct D1FieldLabel {
  int from = kD1AnyYearFrom;
  int to = kD1AnyYearTo;
  std::string_view text;
};

struct D1FieldFacts {
  D1Field field = D1Field::kNone;
  int page = 0;             // 1 .. 5
  std::string_view number;  // the field's number as the form prints it: "12.1", "16.А"
  D1ValueKind kind = D1ValueKind::kChoice;
  int first_year = kD1AnyYearFrom;  // the years the control is shown (both ends included)
  int last_year = kD1AnyYearTo;
  int max_length = 0;   // the characters an edit takes; 0 for a drop-down
  int fixed_width = 0;  // the width of the control on the sheet in pixels; 0: as laid out
  // A rate list: the rule table and column of its entries. An amount of page 4: the social
  // column whose pattern opens it.
  D1RateTable rate_table = D1RateTable::kNone;
  std::optional<RuleColumn> rule_column;
  double D1Record::*stored = nullptr;  // the TARV1 column of an amount or a rate
  // The field of the submission file that carries the value; kSkip where the file carries it
  // only as a part of another (13.1 and 13.2 in 13, the positions of 16).
  D1FileField file_field = D1FileField::kSkip;
  std::span<const D1FieldLabel> labels;
  // What a field without a name in its label holds (the rate lists), shown beside its number.
  std::string_view short_name;

  bool ShownIn(int year) const { return year >= first_year && year <= last_year; }
  // The label for `year`: the first whose years hold it; "" when none does.
  std::string_view LabelIn(int year) const;
};

// Every control of the sheet that a D1Field names, in page order.
std::span<const D1FieldFacts> D1FieldFactsTable();

// The facts of `field`; nullptr for kNone and the boxes of page 3 (which are SheetBoxes).
const D1FieldFacts* D1FieldFactsOf(D1Field field);

}  // namespace tarv
