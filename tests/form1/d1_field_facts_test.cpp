// The facts table of the entry sheet: what the pages, the rules and the Qt sheet rely on when
// they read it.
#include "form1/d1_field_facts.h"

#include <gtest/gtest.h>

#include <string>

#include "form1/d1_record_checks.h"

namespace tarv {
namespace {

constexpr int kSheetFirstYear = 2003;
constexpr int kSheetLastYear = 2026;

std::string Name(const D1FieldFacts& f) {
  return "field " + std::string(f.number) + " (" + std::to_string(static_cast<int>(f.field)) + ")";
}

// Every control a D1Field names has its facts (the sheet builds its edits from them); only the
// boxes of page 3, which are SheetBoxes, have none.
TEST(D1FieldFacts, EveryControlHasItsFacts) {
  for (int i = static_cast<int>(D1Field::kCorrection); i <= static_cast<int>(D1Field::kC34); ++i) {
    const auto field = static_cast<D1Field>(i);
    const D1FieldFacts* facts = D1FieldFactsOf(field);
    if (field == D1Field::kOnlyHealth || field == D1Field::kOnlyZgvrs) {
      EXPECT_EQ(facts, nullptr) << i;
      continue;
    }
    ASSERT_NE(facts, nullptr) << i;
    EXPECT_EQ(facts->field, field) << i;
    EXPECT_FALSE(facts->number.empty()) << i;
    EXPECT_GE(facts->page, 1) << i;
    EXPECT_LE(facts->page, 5) << i;
  }
  EXPECT_EQ(D1FieldFactsOf(D1Field::kNone), nullptr);
}

// A labelled field shows exactly one label in every year of the sheet it is shown in: no year
// without a text and no two ranges that claim the same year.
TEST(D1FieldFacts, OneLabelForEveryYearAFieldIsShown) {
  for (const D1FieldFacts& f : D1FieldFactsTable()) {
    if (f.labels.empty()) continue;
    for (int year = kSheetFirstYear; year <= kSheetLastYear; ++year) {
      if (!f.ShownIn(year)) continue;
      int holding = 0;
      for (const D1FieldLabel& l : f.labels) holding += year >= l.from && year <= l.to ? 1 : 0;
      EXPECT_EQ(holding, 1) << Name(f) << " in " << year;
      EXPECT_FALSE(f.LabelIn(year).empty()) << Name(f) << " in " << year;
    }
  }
}

// The entries of a rate list come from a rule column and are stored in a column of TARV1; an
// amount is stored in its column, and an amount of page 4 (and 29, 34) is opened by the pattern
// of its rule column. Edits take characters, lists none.
TEST(D1FieldFacts, ValueKindsCarryWhatTheirHandlingReads) {
  for (const D1FieldFacts& f : D1FieldFactsTable()) {
    switch (f.kind) {
      case D1ValueKind::kRate:
        EXPECT_NE(f.rate_table, D1RateTable::kNone) << Name(f);
        EXPECT_TRUE(f.rule_column.has_value()) << Name(f);
        EXPECT_NE(f.stored, nullptr) << Name(f);
        EXPECT_EQ(f.max_length, 0) << Name(f);
        break;
      case D1ValueKind::kAmount:
        EXPECT_NE(f.stored, nullptr) << Name(f);
        EXPECT_EQ(f.rate_table, D1RateTable::kNone) << Name(f);
        if (f.page == 4 || f.field == D1Field::kC29 || f.field == D1Field::kC34) {
          EXPECT_TRUE(f.rule_column.has_value()) << Name(f);
        }
        EXPECT_GT(f.max_length, 0) << Name(f);
        break;
      case D1ValueKind::kChoice:
        EXPECT_EQ(f.max_length, 0) << Name(f);
        break;
      default:
        EXPECT_GT(f.max_length, 0) << Name(f);
        EXPECT_EQ(f.stored, nullptr) << Name(f);
        break;
    }
  }
}

// What the sheet lets the user type fits the field of the file it is written to: an edit takes
// no more characters than the file check allows. Amounts are bounded by their ceilings rather
// than their length and take more.
TEST(D1FieldFacts, EditsFitTheirFileField) {
  int compared = 0;
  for (const D1FieldFacts& f : D1FieldFactsTable()) {
    if (f.max_length == 0 || f.kind == D1ValueKind::kAmount) continue;
    const D1FileFieldRule* rule = D1FileFieldRuleOf(f.file_field);
    if (!rule || rule->max_length == 0) continue;
    EXPECT_LE(static_cast<size_t>(f.max_length), rule->max_length) << Name(f);
    ++compared;
  }
  EXPECT_GE(compared, 20);  // birth year, 12.3, the days of 14 and 15, 16.1 to 16.8
}

}  // namespace
}  // namespace tarv
