// The checks of a form 3 person: every refusal of "Добави" with its message and field, in
// order, and the checks that keep an entered row inside what the file checker accepts.
#include <gtest/gtest.h>

#include "form3/d3_fixture.h"
#include "form3/d3_rules.h"

namespace tarv {
namespace {

// Returns an input that CheckD3Person accepts for kind "01", a maximum of 3400 and a 29-day month,
// as the "good" case shows; each table case starts from it and changes only what it tests, so the
// refusal seen comes from that change alone.
D3PersonInput Good() {
  D3PersonInput in;
  in.egn = test::kD3Egn1;
  in.family = "ИВАНОВА-ПЕТРОВА";
  in.initials = "ИП";
  in.day_from = "01";
  in.day_to = "29";
  in.income = "1200.50";
  return in;
}

// Each case changes a fresh Good() input and runs the whole Add check on it; only the first
// refusal is returned, so a case expects exactly one message with its field, or nothing when the
// input is accepted.
TEST(D3RulesTest, AddChecksInOrder) {
  struct Case {
    const char* what;
    void (*change)(D3PersonInput&);
    const char* kind;
    // A negative maximum means income has no upper limit: with -1 the "no maximum" case accepts
    // 99999.99, while with 3400 the value 3400 passes and 3400.01 is refused.
    double maximum;
    const char* message;  // nullptr: accepted
    // kNone goes with accepted cases, so a refusal with no field never compares equal to an
    // accepted result.
    D3Field field;
  };
  const Case cases[] = {
      {"good", [](D3PersonInput&) {}, "01", 3400, nullptr, D3Field::kNone},
      {"9 characters", [](D3PersonInput& i) { i.egn = "800101000"; }, "01", -1, kD3BadEgnMessage,
       D3Field::kEgn},
      {"9 characters, no tick",
       [](D3PersonInput& i) {
         // Clearing is_egn does not save a 9-character identifier; its length is refused either
         // way.
         i.egn = "800101000";
         i.is_egn = false;
       },
       "01", -1, kD3BadEgnMessage, D3Field::kEgn},
      {"not an EGN", [](D3PersonInput& i) { i.egn = "8001010009"; }, "01", -1, kD3BadEgnMessage,
       D3Field::kEgn},
      {"not an EGN, no tick, no initials",
       [](D3PersonInput& i) {
         // The same ten digits refused as an EGN pass once is_egn is cleared, and one-letter
         // initials "И" pass too.
         i.egn = "8001010009";
         i.is_egn = false;
         i.initials = "И";
       },
       "01", -1, nullptr, D3Field::kNone},
      {"comma in identifier",
       [](D3PersonInput& i) {
         // A comma or a double quote is refused even without the tick, so an identifier cannot
         // break the comma-separated, quoted fields of the file.
         i.egn = "80010100,9";
         i.is_egn = false;
       },
       "01", -1, kD3BadEgnMessage, D3Field::kEgn},
      {"quote in identifier",
       [](D3PersonInput& i) {
         i.egn = "80010100\"9";
         i.is_egn = false;
       },
       "01", -1, kD3BadEgnMessage, D3Field::kEgn},
      {"empty family", [](D3PersonInput& i) { i.family = ""; }, "01", -1, kD3FamilyEmptyMessage,
       D3Field::kFamily},
      {"small letter", [](D3PersonInput& i) { i.family = "Иванова"; }, "01", -1,
       kD3FamilyLettersMessage, D3Field::kFamily},
      {"latin letter", [](D3PersonInput& i) { i.family = "IВАНОВА"; }, "01", -1,
       kD3FamilyLettersMessage, D3Field::kFamily},
      {"leading hyphen", [](D3PersonInput& i) { i.family = "-ИВАНОВА"; }, "01", -1,
       kD3FamilyLettersMessage, D3Field::kFamily},
      {"empty initials with EGN", [](D3PersonInput& i) { i.initials = ""; }, "01", -1,
       kD3InitialsEmptyMessage, D3Field::kInitials},
      {"empty initials without EGN",
       [](D3PersonInput& i) {
         // Initials are required with or without the tick.
         i.is_egn = false;
         i.initials = "";
       },
       "01", -1, kD3InitialsEmptyMessage, D3Field::kInitials},
      {"small initials", [](D3PersonInput& i) { i.initials = "Ип"; }, "01", -1,
       kD3InitialsLettersMessage, D3Field::kInitials},
      {"zero income", [](D3PersonInput& i) { i.income = "0"; }, "01", -1, kD3IncomeMessage,
       D3Field::kIncome},
      {"at the maximum", [](D3PersonInput& i) { i.income = "3400"; }, "01", 3400, nullptr,
       D3Field::kNone},
      {"above the maximum", [](D3PersonInput& i) { i.income = "3400.01"; }, "01", 3400,
       kD3IncomeMessage, D3Field::kIncome},
      {"no maximum", [](D3PersonInput& i) { i.income = "99999.99"; }, "01", -1, nullptr,
       D3Field::kNone},
      {"nine characters in the file", [](D3PersonInput& i) { i.income = "100000"; }, "01", -1,
       kD3IncomeMessage, D3Field::kIncome},
      {"two separators", [](D3PersonInput& i) { i.income = "1.2.3"; }, "01", -1,
       kD3IncomeMessage, D3Field::kIncome},
      {"empty day from", [](D3PersonInput& i) { i.day_from = ""; }, "01", -1, kD3DayFromMessage,
       D3Field::kDayFrom},
      {"empty day to", [](D3PersonInput& i) { i.day_to = ""; }, "01", -1, kD3DayToMessage,
       D3Field::kDayTo},
      {"kind 58 without days",
       [](D3PersonInput& i) {
         // Only kind "58" accepts an empty day-from with day-to "00"; kind "01" refuses an empty
         // day on either side.
         i.day_from = "";
         i.day_to = "00";
       },
       "58", -1, nullptr, D3Field::kNone},
      {"day 30 of February 2024", [](D3PersonInput& i) { i.day_to = "30"; }, "01", -1,
       kD3DayToMessage, D3Field::kDayTo},
      {"day 0", [](D3PersonInput& i) { i.day_from = "0"; }, "01", -1, kD3DayFromMessage,
       D3Field::kDayFrom},
      {"days out of order",
       [](D3PersonInput& i) {
         // Days in the wrong order are reported on the day-to field, not on day-from.
         i.day_from = "15";
         i.day_to = "14";
       },
       "01", -1, kD3DayOrderMessage, D3Field::kDayTo},
  };
  for (const Case& c : cases) {
    D3PersonInput in = Good();
    c.change(in);
    // The last argument is the number of days in the month, so 29 makes day 30 out of range, as in
    // February 2024.
    const std::optional<D3Refusal> got = CheckD3Person(in, c.kind, c.maximum, 29);
    if (!c.message) {
      // On failure this prints the message of the unexpected refusal; value_or keeps the
      // expression valid when there is none.
      EXPECT_EQ(got, std::nullopt) << c.what << ": " << got.value_or(D3Refusal{}).message;
    } else {
      EXPECT_EQ(got, (D3Refusal{c.message, c.field})) << c.what;
    }
  }
}

// The length limit counts letters, not bytes: 26 capital "А" (52 bytes in UTF-8) are refused for
// length, and cutting to 50 bytes leaves 25 letters, which pass.
TEST(D3RulesTest, FamilyOf25CapitalsAtMost) {
  D3PersonInput in = Good();
  in.family.clear();
  for (int i = 0; i < 26; ++i) in.family += "А";
  EXPECT_EQ(CheckD3Person(in, "01", -1, 29),
            (D3Refusal{kD3FamilyLengthMessage, D3Field::kFamily}));
  in.family.resize(25 * 2);  // two bytes a letter
  EXPECT_EQ(CheckD3Person(in, "01", -1, 29), std::nullopt);
}

// The single-box checks run when a box is left: empty income passes, a decimal comma is read as a
// point (100,00 equals the maximum 100, 100,01 is over), and letters fail even with no maximum.
TEST(D3RulesTest, LeavingBoxes) {
  EXPECT_TRUE(D3IncomeAcceptable("", 100));
  EXPECT_TRUE(D3IncomeAcceptable("100,00", 100));
  EXPECT_FALSE(D3IncomeAcceptable("100,01", 100));
  EXPECT_FALSE(D3IncomeAcceptable("12a", -1));
  // Day-from is checked against the month length and its digits; an empty day-to skips the order
  // check.
  EXPECT_EQ(CheckD3DayFrom("30", "", 29), (D3Refusal{kD3DayFromMessage, D3Field::kDayFrom}));
  EXPECT_EQ(CheckD3DayFrom("1x", "", 29), (D3Refusal{kD3DayFromMessage, D3Field::kDayFrom}));
  // An order refusal names the box being left: day-from here, day-to in the next call with the
  // same days.
  EXPECT_EQ(CheckD3DayFrom("20", "10", 29), (D3Refusal{kD3DayOrderMessage, D3Field::kDayFrom}));
  EXPECT_EQ(CheckD3DayTo("20", "10", 29), (D3Refusal{kD3DayOrderMessage, D3Field::kDayTo}));
  // An empty day-from does not hide an out-of-range day-to: 30 in a 29-day month is refused.
  EXPECT_EQ(CheckD3DayTo("", "30", 29), (D3Refusal{kD3DayToMessage, D3Field::kDayTo}));
  EXPECT_EQ(CheckD3DayTo("01", "29", 29), std::nullopt);
}

// Without a KALENDAR row the days come from the year itself, 29 in 2024 and 28 in 2023.
TEST(D3RulesTest, DaysOfMonthAndCorrectionCodes) {
  test::D3Fixture fx;
  EXPECT_EQ(D3DaysInMonth(fx.db, 2024, 2), 29);
  EXPECT_EQ(D3DaysInMonth(fx.db, 2023, 2), 28);
  // KALENDAR decides where it has the year.
  fx.db.Execute("INSERT INTO KALENDAR (YEAR, \"02\") VALUES ('2030', '1111111111')");
  // The inserted row's February value has ten characters and gives 10 days, overriding the 29 of a
  // leap year.
  EXPECT_EQ(D3DaysInMonth(fx.db, 2030, 2), 10);
  // Correction index 2 is stored as "8", "8" maps back to index 2 and is shown as "3", while "1"
  // is shown unchanged.
  EXPECT_EQ(D3StoredCorrection(2), "8");
  EXPECT_EQ(D3CorrectionIndex("8"), 2);
  EXPECT_EQ(D3ShownCorrection("8"), "3");
  EXPECT_EQ(D3ShownCorrection("1"), "1");
}

}  // namespace
}  // namespace tarv
