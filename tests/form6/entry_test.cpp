// The form 6 entry screen over a database: the automatic values, the enabling that follows
// year, month and kind, saving a new and an edited declaration, and a column blanked or
// turned to month 13 on edit leaving nothing behind in the store.
#include <gtest/gtest.h>

#include "form6/add_tarv6.h"
#include "form6/d6_fixture.h"

namespace tarv {
namespace {

using test::D6Fixture;

// Passed to every screen as the current year; the year list ends with it, and a new code fills it
// in.
constexpr int kThisYear = 2026;

// Builds the same text form as AllowedText in the rules test, but reads it from what the screen
// enables, so the two tables can be compared directly.
std::string EnabledAmounts(const CAddTarv6& s, int n) {
  std::string out;
  for (int f = 10; f <= 17; ++f) {
    if (!s.Enabled(n, D6Control::kAmount, f)) continue;
    if (!out.empty()) out += ",";
    out += std::to_string(f);
  }
  return out + (s.Enabled(n, D6Control::kDate) ? "|D" : "");
}

// The year list holds one entry more than 22 years and ends at the current year. A code opens
// month and year and fills in 2026. The kind opens only once a month is chosen. Its list starts
// with 0, the empty choice, followed by the kinds of 2026. Setting the code back to 0 clears month
// and year and closes the month again.
TEST(D6EntryTest, CodeOpensMonthAndYearAndSetsTheLastYear) {
  D6Fixture fx;
  CAddTarv6 s(fx.db, fx.prompter, fx.employer, kThisYear);
  ASSERT_TRUE(s.Open());
  EXPECT_EQ(s.Caption(), "Декларация Обр.6 - Иван Петров");
  EXPECT_FALSE(s.Enabled(1, D6Control::kMonth));
  EXPECT_EQ(s.YearEntries().back(), "2026");
  EXPECT_EQ(s.YearEntries().size(), 1u + 22u);
  s.SetCode(1, 2);
  EXPECT_TRUE(s.Enabled(1, D6Control::kMonth));
  EXPECT_TRUE(s.Enabled(1, D6Control::kYear));
  EXPECT_EQ(s.Year(1), 2026);
  // The kinds follow once a month is chosen.
  EXPECT_FALSE(s.Enabled(1, D6Control::kKind));
  s.SetMonth(1, 3);
  EXPECT_TRUE(s.Enabled(1, D6Control::kKind));
  EXPECT_EQ(s.Kinds(1), (std::vector<int>{0, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(EnabledAmounts(s, 1), "");  // no kind yet
  s.SetKind(1, 4);
  EXPECT_EQ(EnabledAmounts(s, 1), "10,12,14|D");
  s.SetCode(1, 0);
  EXPECT_EQ(s.Month(1), 0);
  EXPECT_EQ(s.Year(1), 0);
  EXPECT_FALSE(s.Enabled(1, D6Control::kMonth));
}

// Kind 8 fills the date with the last day of the month and recomputes it when the month changes:
// March 2024 gives 31.03.2024 and February 2024 gives 29.02.2024. Kind 9 forces month 12 and locks
// the month, and switching to kind 5 unlocks it. The screen shows dates with dots, while the store
// uses slashes.
TEST(D6EntryTest, AutomaticValuesOfKinds9And8) {
  D6Fixture fx;
  CAddTarv6 s(fx.db, fx.prompter, fx.employer, kThisYear);
  s.SetCode(1, 1);
  s.SetYear(1, 2024);
  s.SetMonth(1, 3);
  s.SetKind(1, 8);
  EXPECT_EQ(s.DateText(1), "31.03.2024");
  EXPECT_EQ(EnabledAmounts(s, 1), "16,17|D");
  s.SetMonth(1, 2);
  EXPECT_EQ(s.DateText(1), "29.02.2024");
  s.SetKind(1, 9);
  EXPECT_EQ(s.Month(1), 12);
  EXPECT_FALSE(s.Enabled(1, D6Control::kMonth));
  EXPECT_EQ(EnabledAmounts(s, 1), "16|D");
  s.SetKind(1, 5);
  EXPECT_TRUE(s.Enabled(1, D6Control::kMonth));
}

// The screen follows D6KindAfterYearChange: kind 3 of 2012 becomes 5 in 2014 and 3 again in 2010.
// An amount the new kind still allows (field 11) is kept. One it no longer allows (field 16) is
// emptied, so it is gone even after going back to 2010.
TEST(D6EntryTest, YearChangeCarriesTheKindAndEmptiesFieldsNoLongerAllowed) {
  D6Fixture fx;
  CAddTarv6 s(fx.db, fx.prompter, fx.employer, kThisYear);
  s.SetCode(1, 1);
  s.SetYear(1, 2012);
  s.SetMonth(1, 6);
  EXPECT_EQ(s.Kinds(1), (std::vector<int>{0, 1, 2, 3, 4, 9}));
  s.SetKind(1, 3);
  s.SetAmount(1, 11, "7");
  s.SetAmount(1, 16, "9");
  s.SetYear(1, 2014);
  EXPECT_EQ(s.Kind(1), 5);
  EXPECT_EQ(s.Kinds(1), (std::vector<int>{0, 4, 5, 6, 8, 9}));
  EXPECT_EQ(s.Amount(1, 11), "7");
  EXPECT_EQ(s.Amount(1, 16), "");  // field 16 is not allowed for kind 5 from 2014
  s.SetYear(1, 2010);
  EXPECT_EQ(s.Kind(1), 3);
  s.SetYear(1, 0);  // no year: no kind
  EXPECT_EQ(s.Kind(1), 0);
  EXPECT_FALSE(s.Enabled(1, D6Control::kKind));
}

// Month 13 closes the kind and the date and leaves only fields 10, 12 and 14 open.
TEST(D6EntryTest, Month13AllowsFields10_12_14AndNoKind) {
  D6Fixture fx;
  CAddTarv6 s(fx.db, fx.prompter, fx.employer, kThisYear);
  s.SetCode(1, 1);
  s.SetYear(1, 2024);
  s.SetMonth(1, 13);
  EXPECT_FALSE(s.Enabled(1, D6Control::kKind));
  EXPECT_EQ(EnabledAmounts(s, 1), "10,12,14");
}

// The label starts with its pre-2024 text and follows a year only while exactly one column has a
// year. Once a second column gets a year, the label keeps whatever it showed.
TEST(D6EntryTest, Field16LabelFollowsTheOnlyColumnWithAYear) {
  D6Fixture fx;
  CAddTarv6 s(fx.db, fx.prompter, fx.employer, kThisYear);
  EXPECT_EQ(s.Field16Label(), D6Field16Label(2023));
  s.SetCode(2, 1);
  s.SetYear(2, 2024);
  EXPECT_EQ(s.Field16Label(), D6Field16Label(2024));
  s.SetCode(1, 1);
  s.SetYear(1, 2023);  // another column has a year: unchanged
  EXPECT_EQ(s.Field16Label(), D6Field16Label(2024));
}

// LeaveAmount runs the amount check when the field is left. Accepted text is rewritten ("1,5"
// becomes "1.5"). Refused text brings up one error box with the screen caption and puts the focus
// on that field.
TEST(D6EntryTest, AmountLeftAndDateTyped) {
  D6Fixture fx;
  CAddTarv6 s(fx.db, fx.prompter, fx.employer, kThisYear);
  s.SetAmount(1, 10, "1,5");
  EXPECT_TRUE(s.LeaveAmount(1, 10));
  EXPECT_EQ(s.Amount(1, 10), "1.5");
  s.SetAmount(1, 12, "12 000");
  EXPECT_FALSE(s.LeaveAmount(1, 12));
  ASSERT_EQ(fx.prompter.messages.size(), 1u);
  EXPECT_EQ(fx.prompter.messages[0].text, "Некоректна стойност");
  EXPECT_EQ(fx.prompter.messages[0].caption, "Декларация Обр.6");
  EXPECT_EQ(fx.prompter.messages[0].icon, MessageIcon::kError);
  EXPECT_EQ(s.Focus(), (D6Focus{1, D6Control::kAmount, 12}));

  // SetDateText takes "dd.mm.yyyy". The empty mask clears the date. With current year 2026,
  // 01.01.2027 is the latest date accepted. Impossible days and a date in 2004 are refused, and
  // the refusal names the column.
  EXPECT_TRUE(s.SetDateText(3, "01.01.2027"));
  EXPECT_EQ(s.DateText(3), "01.01.2027");
  EXPECT_TRUE(s.SetDateText(3, "  .  .    "));
  EXPECT_EQ(s.DateText(3), "");
  EXPECT_FALSE(s.SetDateText(3, "02.01.2027"));
  EXPECT_FALSE(s.SetDateText(3, "31.04.2024"));
  EXPECT_FALSE(s.SetDateText(3, "31.12.2004"));
  EXPECT_EQ(fx.prompter.messages.back().text,
            "Некоректна дата на изплащане / начисляване.(Колона 3)");
}

// Save validates, inserts and then locks the screen, so every control is closed. In the stored
// row, screen code 2 becomes "1", column 1 stays unused, the date uses slashes and only
// DATE_CREATE is set. Edit reopens the controls. The second Save updates the same row, so the
// table still holds one row, and it sets DATE_MODIFIED.
TEST(D6EntryTest, SaveInsertsThenEditUpdatesTheSameRow) {
  D6Fixture fx;
  CAddTarv6 s(fx.db, fx.prompter, fx.employer, kThisYear);
  s.SetCode(2, 2);
  s.SetYear(2, 2026);
  s.SetMonth(2, 1);
  s.SetKind(2, 5);
  s.SetAmount(2, 10, "150");
  s.SetAmount(2, 14, "48,6");
  ASSERT_TRUE(s.LeaveAmount(2, 14));
  ASSERT_TRUE(s.SetDateText(2, "25.02.2026"));
  ASSERT_TRUE(s.Save()) << (fx.prompter.messages.empty() ? "" : fx.prompter.messages[0].text);
  EXPECT_TRUE(s.Saved());
  EXPECT_FALSE(s.Enabled(2, D6Control::kAmount, 10));
  EXPECT_FALSE(s.Enabled(1, D6Control::kCode));

  std::optional<D6Record> stored = LoadD6Record(fx.db, s.ID());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->EIK, "8001011234");
  EXPECT_FALSE(stored->columns[0].Used());
  const D6Column& c = stored->columns[1];
  EXPECT_EQ(c.KOD_K, "1");
  EXPECT_EQ(c.KOD_PAYMENT, "5");
  EXPECT_EQ(c.MONTH_I, "1");
  EXPECT_EQ(c.YEAR_I, "2026");
  EXPECT_EQ(c.DATE_PAYMENT, "25/02/2026");
  EXPECT_DOUBLE_EQ(c.C[0], 150);
  EXPECT_DOUBLE_EQ(c.C[4], 48.6);
  EXPECT_FALSE(stored->DATE_CREATE.empty());
  EXPECT_EQ(stored->DATE_MODIFIED, "");
  EXPECT_EQ(stored->SEND, "");

  s.Edit();
  EXPECT_TRUE(s.Enabled(2, D6Control::kAmount, 10));
  s.SetAmount(2, 10, "151");
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(fx.db.Scalar("SELECT COUNT(*) FROM TARV6").AsInt(), 1);
  stored = LoadD6Record(fx.db, s.ID());
  EXPECT_DOUBLE_EQ(stored->columns[1].C[0], 151);
  EXPECT_FALSE(stored->DATE_MODIFIED.empty());
}

// SetCode fills in the year 2026, so the missing date is the first check to fail. The refusal
// shows exactly one message, moves the focus to the date and writes nothing to the table.
TEST(D6EntryTest, RefusalShowsItsMessageAndStoresNothing) {
  D6Fixture fx;
  CAddTarv6 s(fx.db, fx.prompter, fx.employer, kThisYear);
  s.SetCode(1, 1);
  s.SetMonth(1, 5);
  s.SetKind(1, 4);
  EXPECT_FALSE(s.Save());
  ASSERT_EQ(fx.prompter.messages.size(), 1u);
  EXPECT_EQ(fx.prompter.messages[0].text, "Некоректна дата на изплащане / начисляване.(Колона 1)");
  EXPECT_EQ(fx.prompter.messages[0].caption, "Декларация Обр.6");
  EXPECT_EQ(s.Focus(), (D6Focus{1, D6Control::kDate}));
  EXPECT_EQ(fx.db.Scalar("SELECT COUNT(*) FROM TARV6").AsInt(), 0);
  EXPECT_FALSE(s.Saved());
}

// A stored declaration with columns 1 (kind 4 of May 2024) and 2 (kind 5 of June 2024).
int64_t StoreTwoColumns(D6Fixture& fx, const std::string& send = "") {
  // Each column is listed as code, kind, month, year, date and the eight amounts of fields 10 to
  // 17. Stored codes "0" and "1" open as screen codes 1 and 2. The function returns the id of the
  // new row.
  D6Record r;
  r.EIK = fx.employer.EIK;
  r.columns[0] = {"0", "4", "5", "2024", "31/05/2024", {150, 0, 20, 0, 48.6, 0, 0, 0}};
  r.columns[1] = {"1", "5", "6", "2024", "25/07/2024", {10, 1, 2, 3, 4, 0, 0, 0}};
  r.SEND = send;
  r.DATE_CREATE = "2024/07/01 10:00";
  return InsertD6Record(fx.db, r);
}

TEST(D6EntryTest, LoadShowsTheStoredDeclaration) {
  D6Fixture fx;
  const int64_t id = StoreTwoColumns(fx);
  // Column names are C followed by the field and the column, so C111 is field 11 of column 1.
  fx.db.Execute("UPDATE TARV6 SET C111 = 0.004 WHERE ID = ?", {id});  // not allowed for kind 4
  CAddTarv6 s(fx.db, fx.prompter, fx.employer, kThisYear, id);
  ASSERT_TRUE(s.Open());
  EXPECT_TRUE(s.Editing());
  EXPECT_EQ(s.Code(1), 1);
  EXPECT_EQ(s.Code(2), 2);
  EXPECT_EQ(s.Kind(1), 4);
  EXPECT_EQ(s.Month(2), 6);
  EXPECT_EQ(s.Year(2), 2024);
  // Loaded amounts are shown with two decimals, while zeros of allowed fields show as empty.
  EXPECT_EQ(s.Amount(1, 10), "150.00");
  EXPECT_EQ(s.Amount(1, 11), "");  // emptied by the enabling of kind 4
  EXPECT_EQ(s.Amount(1, 12), "20.00");
  EXPECT_EQ(s.Amount(1, 13), "");
  EXPECT_EQ(s.DateText(2), "25.07.2024");
  // Each column finds another with a year, so the label keeps its first text.
  EXPECT_EQ(s.Field16Label(), D6Field16Label(2023));
  EXPECT_EQ(s.Code(3), 0);
  EXPECT_FALSE(s.Enabled(3, D6Control::kMonth));
}

// Clearing the code also clears month and year but leaves the kind and the amounts, so the column
// still counts as used and the save is refused. Once those are emptied too, the save nulls every
// column 2 field in the row. SEND and DATE_CREATE keep the values that were stored, and reopening
// the row shows column 2 empty.
TEST(D6EntryTest, ColumnBlankedOnEditIsClearedInTheStore) {
  D6Fixture fx;
  const int64_t id = StoreTwoColumns(fx, "1");
  CAddTarv6 s(fx.db, fx.prompter, fx.employer, kThisYear, id);
  ASSERT_TRUE(s.Open());
  // Blanking the code leaves the kind and the amounts to be emptied by hand.
  s.SetCode(2, 0);
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(fx.prompter.messages.back().text, "Не е попълнен Код корекция.(Колона 2)");
  EXPECT_EQ(s.Focus(), (D6Focus{2, D6Control::kCode}));
  s.SetKind(2, 0);
  for (int f = 10; f <= 17; ++f) s.SetAmount(2, f, "");
  ASSERT_TRUE(s.Save());

  Recordset rs = fx.db.Query("SELECT * FROM TARV6 WHERE ID = ?", {id});
  for (const char* column : {"KOD_K2", "KOD_PAYMENT2", "MONTH_I2", "YEAR_I2", "DATE_PAYMENT2",
                             "C102", "C112", "C122", "C132", "C142"}) {
    EXPECT_TRUE(rs.GetField(column).IsNull()) << column;
  }
  EXPECT_EQ(rs.Text("KOD_K1"), "0");
  EXPECT_EQ(rs.Text("SEND"), "1");  // saving does not touch SEND
  EXPECT_EQ(rs.Text("DATE_CREATE"), "2024/07/01 10:00");

  CAddTarv6 again(fx.db, fx.prompter, fx.employer, kThisYear, id);
  ASSERT_TRUE(again.Open());
  EXPECT_EQ(again.Code(2), 0);
  EXPECT_EQ(again.Amount(2, 10), "");
}

// Turning both columns to month 13 clears the kind and empties field 11, which month 13 does not
// allow. The save then stores null dates, an empty kind and 0 for C111, while the allowed field 10
// keeps 150.
TEST(D6EntryTest, ColumnTurnedToMonth13LosesItsDateAndKindInTheStore) {
  D6Fixture fx;
  const int64_t id = StoreTwoColumns(fx);
  CAddTarv6 s(fx.db, fx.prompter, fx.employer, kThisYear, id);
  ASSERT_TRUE(s.Open());
  s.SetMonth(1, 13);
  s.SetMonth(2, 13);
  EXPECT_EQ(s.Kind(1), 0);
  EXPECT_EQ(s.Amount(2, 11), "");  // field 11 is not allowed in month 13
  ASSERT_TRUE(s.Save()) << fx.prompter.messages.back().text;
  Recordset rs = fx.db.Query("SELECT * FROM TARV6 WHERE ID = ?", {id});
  EXPECT_TRUE(rs.GetField("DATE_PAYMENT1").IsNull());
  EXPECT_TRUE(rs.GetField("DATE_PAYMENT2").IsNull());
  EXPECT_EQ(rs.Text("KOD_PAYMENT1"), "");
  EXPECT_EQ(rs.Text("MONTH_I1"), "13");
  EXPECT_DOUBLE_EQ(rs.Number("C111"), 0);
  EXPECT_DOUBLE_EQ(rs.Number("C101"), 150);
}

// PickKind does nothing while the kind control is closed, so the picker is never called. Once
// open, it offers only the kinds of the year, with the descriptions from the PAYMENT table: 2013
// gives 4, 5, 6 and 9. The current kind is preselected. Picking 9 sets month 12, just as SetKind
// does.
TEST(D6EntryTest, PickerOffersTheKindsOfTheYear) {
  D6Fixture fx;
  CAddTarv6 s(fx.db, fx.prompter, fx.employer, kThisYear);
  std::vector<PaymentKindRow> offered;
  int preselected = -1;
  s.set_kind_picker([&](const std::vector<PaymentKindRow>& rows, int current) {
    offered = rows;
    preselected = current;
    return std::optional<int>(9);
  });
  s.PickKind(1);  // disabled: no year and month yet
  EXPECT_TRUE(offered.empty());
  s.SetCode(1, 1);
  s.SetYear(1, 2013);
  s.SetMonth(1, 4);
  s.SetKind(1, 4);
  s.PickKind(1);
  ASSERT_EQ(offered.size(), 4u);
  EXPECT_EQ(offered[0].code, 4);
  EXPECT_EQ(offered[0].description, "Вид 4");
  EXPECT_EQ(offered[3].code, 9);
  EXPECT_EQ(preselected, 4);
  EXPECT_EQ(s.Kind(1), 9);
  EXPECT_EQ(s.Month(1), 12);
}

// PrintSource copies the unsaved screen as it stands. Screen column 3 is columns[2], and the
// amount keeps its typed text "12.5" rather than a formatted value.
TEST(D6EntryTest, PrintSourceIsTheScreenAsItStands) {
  D6Fixture fx;
  CAddTarv6 s(fx.db, fx.prompter, fx.employer, kThisYear);
  s.SetCode(3, 2);
  s.SetYear(3, 2024);
  s.SetMonth(3, 13);
  s.SetAmount(3, 10, "12.5");
  const D6PrintSource p = s.PrintSource();
  EXPECT_EQ(p.EIK, "8001011234");
  EXPECT_EQ(p.NAME, "Иван Петров");
  EXPECT_FALSE(p.fund_member);
  EXPECT_EQ(p.columns[2].month, 13);
  EXPECT_EQ(p.columns[2].amounts[0], "12.5");
}

}  // namespace
}  // namespace tarv
