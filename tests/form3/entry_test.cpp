// The form 3 entry screen over a database: the refresh from the kinds table, adding and
// replacing a person (and what "Не" leaves), the kind 58 of the one employer without a row,
// "Осигурени" copying persons of the month before, the period chooser and the list of entered
// declarations.
#include <gtest/gtest.h>

#include "form3/add_tarv3.h"
#include "form3/d3_fixture.h"
#include "form3/insured3.h"

namespace tarv {
namespace {

using test::D3Fixture;
using test::kD3Egn1;
using test::kD3Egn2;
using test::kD3Egn3;

// Constructs the screen with 2026 and 12 as the current year and month, then moves it to the
// period under test, February 2024 unless given; each test gets its own screen by value.
CAddTarv3 Screen(D3Fixture& fx, int month = 2, int year = 2024) {
  CAddTarv3 s(fx.db, fx.prompter, fx.employer, 2026, 12);
  s.SetYear(year);
  s.SetMonth(month);
  return s;
}

// Fills the person as a user would: the EGN first, then LeaveEgn, which can look the person up in
// PEOPLE and overwrite family and initials, so those are set only after it. The income 1000 is
// what Add later stores in C11.
void FillPerson(CAddTarv3& s, const char* egn, const char* family = "ПЕТРОВ") {
  s.person().egn = egn;
  s.LeaveEgn();
  s.person().family = family;
  s.person().initials = "ИП";
  s.person().income = "1000";
}

// With no SetYear or SetMonth the screen stays at the constructor's period, the year list ends at
// that current year, and the person fields stay disabled until a kind is entered.
TEST(D3EntryTest, ListsStartAtTheCurrentPeriodAndRunToTheCurrentYear) {
  D3Fixture fx;
  CAddTarv3 s(fx.db, fx.prompter, fx.employer, 2026, 12);
  EXPECT_EQ(s.YearEntries().front(), "2000");
  EXPECT_EQ(s.YearEntries().back(), "2026");
  EXPECT_EQ(s.Year(), 2026);
  EXPECT_EQ(s.Month(), 12);
  EXPECT_FALSE(s.PersonFieldsEnabled());
}

// The two stored February 2024 rows of kind 01 differ only in K_KOR, 8 and 0. LeaveKind takes the
// percents and the maximum from the VIDOSIGR row of 202401, and the days run 01 to 29 because
// February 2024 has 29 days. Under the default correction only the K_KOR 0 row is listed.
TEST(D3EntryTest, RefreshReadsTheKindOfThePeriod) {
  D3Fixture fx;
  fx.AddRow(kD3Egn1, "ИВАНОВ", "02", "2024", "01", "8");
  fx.AddRow(kD3Egn2, "ГЕОРГИЕВ", "02", "2024", "01", "0");
  CAddTarv3 s = Screen(fx);
  EXPECT_TRUE(s.TypeKind("01"));
  s.LeaveKind();
  EXPECT_EQ(s.Percents(), std::vector<std::string>{"12.8"});
  EXPECT_EQ(s.Maximum(), 3400);
  EXPECT_EQ(s.person().day_from, "01");
  EXPECT_EQ(s.person().day_to, "29");
  ASSERT_EQ(s.Rows().size(), 1u);
  EXPECT_EQ(s.Rows()[0].egn, kD3Egn2);
  // Code "3" lists the rows stored with 8.
  s.SetCorrection(2);
  ASSERT_EQ(s.Rows().size(), 1u);
  // Cell 8 is copied from the row itself, so that one cell goes unchecked; the rest follow the
  // fixture's row, with income 1200 shown as 1200.00 and percent 12.8.
  EXPECT_EQ(s.Rows()[0].Cells(),
            (std::vector<std::string>{kD3Egn1, " ", "ИВАНОВ", "ИП", "01", "31", "1200.00", "12.8",
                                      s.Rows()[0].Cells()[8], "2024/05/01 10:00", "", ""}));
  // Before 2024 kind 01 has no row.
  s.SetYear(2023);
  // Kind 01 starts at 202401, so the 2023 refresh finds no row: it shows kD3NoSuchKindMessage
  // once, clears the kind, moves focus back to it and empties the list.
  EXPECT_EQ(fx.prompter.Texts(), std::vector<std::string>{kD3NoSuchKindMessage});
  EXPECT_EQ(s.Kind(), "");
  EXPECT_EQ(s.Focus(), D3Field::kKind);
  EXPECT_TRUE(s.Rows().empty());
}

// Add writes one TARV3 row for the current declaration and clears only the EGN. C10 becomes 29,
// the last day of February 2024, and C12 the 12.8 of kind 01.
TEST(D3EntryTest, AddInsertsThenAsksBeforeReplacing) {
  D3Fixture fx;
  CAddTarv3 s = Screen(fx);
  s.TypeKind("01");
  s.LeaveKind();
  FillPerson(s, kD3Egn1);
  ASSERT_TRUE(s.Add());
  EXPECT_EQ(s.person().egn, "");
  EXPECT_EQ(s.person().income, "1000");  // days, income and percent stay
  std::vector<D3Record> rows = D3DeclarationRows(fx.db, s.Declaration());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].MONTH, "02");
  EXPECT_EQ(rows[0].YEAR, "2024");
  EXPECT_EQ(rows[0].K_KOR, "0");
  EXPECT_EQ(rows[0].C10, "29");
  EXPECT_EQ(rows[0].C11, 1000);
  EXPECT_EQ(rows[0].C12, 12.8);
  EXPECT_FALSE(rows[0].DATE_CREATE.empty());
  EXPECT_EQ(LoadD3Person(fx.db, kD3Egn1), (D3Person{kD3Egn1, "ПЕТРОВ", "ИП", "0"}));
  // SEND is set by hand so the later replace can be shown to keep it.
  fx.db.Execute("UPDATE TARV3 SET SEND = '1'");

  // "Не": neither the row nor the person changes.
  FillPerson(s, kD3Egn1, "ДРУГОВ");
  // The one scripted answer goes to the replace question; kNo makes Add return false.
  fx.prompter.answers = {Answer::kNo};
  EXPECT_FALSE(s.Add());
  EXPECT_EQ(LoadD3Person(fx.db, kD3Egn1)->FAMILY, "ПЕТРОВ");
  EXPECT_EQ(D3DeclarationRows(fx.db, s.Declaration())[0].C11, 1000);

  // "Да": replaced in place, SEND kept, the list row updated.
  s.person().income = "2000";
  // The family ДРУГОВ is still in the fields from the refused attempt, and the income becomes
  // 2000. On kYes the same row is updated, so there is still one row, with DATE_MODIFIED set, and
  // the list entry shows the new values, income with two decimals.
  fx.prompter.answers = {Answer::kYes};
  ASSERT_TRUE(s.Add());
  rows = D3DeclarationRows(fx.db, s.Declaration());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].C11, 2000);
  EXPECT_EQ(rows[0].SEND, "1");
  EXPECT_FALSE(rows[0].DATE_MODIFIED.empty());
  EXPECT_EQ(LoadD3Person(fx.db, kD3Egn1)->FAMILY, "ДРУГОВ");
  ASSERT_EQ(s.Rows().size(), 1u);
  EXPECT_EQ(s.Rows()[0].income, "2000.00");
  EXPECT_EQ(s.Rows()[0].family, "ДРУГОВ");
}

// LeaveEgn fills family and initials from a PEOPLE row; TYPE_IDENT '1' leaves is_egn false. An EGN
// with no PEOPLE row clears the family.
TEST(D3EntryTest, LookUpTakesNameAndKindFromPeople) {
  D3Fixture fx;
  SaveD3Person(fx.db, {kD3Egn3, "СТОЯНОВ", "С", "1"});
  CAddTarv3 s = Screen(fx);
  s.TypeKind("50");
  s.LeaveKind();
  s.person().egn = kD3Egn3;
  s.LeaveEgn();
  EXPECT_EQ(s.person().family, "СТОЯНОВ");
  EXPECT_EQ(s.person().initials, "С");
  EXPECT_FALSE(s.person().is_egn);
  s.person().egn = "1111111111";
  s.LeaveEgn();
  EXPECT_EQ(s.person().family, "");
}

// For kD3Kind58Employer, kind 58 is accepted without any VIDOSIGR row: LeaveKind shows nothing and
// the percent list stays empty. Add then refuses with D3NoPercentText and TARV3 stays empty.
TEST(D3EntryTest, Kind58OfTheOneEmployerWithoutARowSaysWhy) {
  D3Fixture fx(kD3Kind58Employer);
  CAddTarv3 s = Screen(fx);
  s.TypeKind("58");
  s.LeaveKind();
  EXPECT_TRUE(fx.prompter.Texts().empty());
  EXPECT_EQ(s.Kind(), "58");
  EXPECT_TRUE(s.Percents().empty());
  FillPerson(s, kD3Egn1);
  EXPECT_FALSE(s.Add());
  EXPECT_EQ(fx.prompter.Texts(), std::vector<std::string>{D3NoPercentText("58")});
  EXPECT_EQ(fx.db.Scalar("SELECT COUNT(*) FROM TARV3").AsInt(), 0);
  // Another employer's 58 is an unknown kind.
  D3Fixture other;
  // The default EIK 121212121 gets the no-such-kind message for the same kind.
  CAddTarv3 o = Screen(other);
  o.TypeKind("58");
  o.LeaveKind();
  EXPECT_EQ(other.prompter.Texts(), std::vector<std::string>{kD3NoSuchKindMessage});
}

// The three January 2024 rows give three persons, Egn2's K_KOR 1 row included, and the December
// 2023 row is not read because it is not the month right before February. Egn1 and Egn2 already
// have February rows with income 500; Egn3 has none, so it is the one not yet added.
TEST(D3EntryTest, StaffCopiesThePersonsOfTheMonthBefore) {
  D3Fixture fx;
  fx.AddRow(kD3Egn1, "ИВАНОВ", "01", "2024", "01", "0");
  fx.AddRow(kD3Egn2, "ГЕОРГИЕВ", "01", "2024", "01", "1");
  fx.AddRow(kD3Egn3, "СТОЯНОВ", "01", "2024", "01", "0");
  fx.AddRow(kD3Egn3, "СТОЯНОВ", "12", "2023", "01", "0");  // not the month before
  const int64_t present = fx.AddRow(kD3Egn1, "ИВАНОВ", "02", "2024", "01", "0", 500);
  const int64_t present2 = fx.AddRow(kD3Egn2, "ГЕОРГИЕВ", "02", "2024", "01", "0", 500);
  CAddTarv3 s = Screen(fx);
  s.TypeKind("01");
  s.LeaveKind();
  CInsured3 staff(fx.db, fx.prompter, s);
  ASSERT_EQ(staff.Rows().size(), 3u);
  // Cells: the added mark, the period as YYYYMM, the kind, K_KOR, the EGN, a blank cell, family
  // and initials.
  EXPECT_EQ(staff.Rows()[0].Cells(),
            (std::vector<std::string>{"Да", "202401", "01", "0", kD3Egn1, " ", "ИВАНОВ", "ИП"}));
  EXPECT_FALSE(staff.Rows()[2].added);
  // day_to starts at 29, the end of February 2024; a day_from of 30 lies past it and is refused
  // with kD3DayFromMessage.
  EXPECT_EQ(staff.day_to(), "29");
  staff.day_from() = "30";
  EXPECT_FALSE(staff.LeaveDayFrom());
  EXPECT_EQ(fx.prompter.Texts().back(), kD3DayFromMessage);
  staff.day_from() = "01";
  // SelectAll selects all three persons, yet Add first requires an income.
  staff.SelectAll();
  EXPECT_TRUE(staff.CanAdd());
  EXPECT_FALSE(staff.Add());  // no income
  EXPECT_EQ(fx.prompter.Texts().back(), kD3IncomeMessage);
  staff.income() = "700";
  // "Не за всички" at the first existing person skips the second one too, but the new one is
  // inserted.
  fx.prompter.answers = {Answer::kNoToAll};
  ASSERT_TRUE(staff.Add());
  EXPECT_EQ(LoadD3Record(fx.db, present)->C11, 500);
  EXPECT_EQ(LoadD3Record(fx.db, present2)->C11, 500);
  const std::vector<D3Record> rows = D3DeclarationRows(fx.db, s.Declaration());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].EGN, kD3Egn3);
  EXPECT_EQ(rows[2].C11, 700);
  EXPECT_EQ(rows[2].C12, 12.8);
  // "Да за всички" replaces every existing one without asking again.
  staff.SelectAll();
  // All three persons now have rows. After kYesToAll the queue ends empty, so the one scripted
  // answer was used, and both older rows hold 700.
  fx.prompter.answers = {Answer::kYesToAll};
  ASSERT_TRUE(staff.Add());
  EXPECT_EQ(LoadD3Record(fx.db, present)->C11, 700);
  EXPECT_EQ(LoadD3Record(fx.db, present2)->C11, 700);
  EXPECT_TRUE(fx.prompter.answers.empty());
}

// For January 2024 the month before is December 2023, so only Egn1's 202312 row is listed. The
// picker receives both periods with rows; periods sort by year and month, so the front one is
// 202205, which lists Egn2.
TEST(D3EntryTest, StaffForJanuaryLooksAtDecemberAndAnotherPeriodOnRequest) {
  D3Fixture fx;
  fx.AddRow(kD3Egn1, "ИВАНОВ", "12", "2023", "50", "0");
  fx.AddRow(kD3Egn2, "ГЕОРГИЕВ", "05", "2022", "50", "8");
  CAddTarv3 s = Screen(fx, 1, 2024);
  s.TypeKind("50");
  s.LeaveKind();
  CInsured3 staff(fx.db, fx.prompter, s);
  ASSERT_EQ(staff.Rows().size(), 1u);
  EXPECT_EQ(staff.Rows()[0].period, "202312");
  staff.set_period_picker([](const std::vector<D3Period>& periods) {
    EXPECT_EQ(periods.size(), 2u);
    return std::optional<D3Period>(periods.front());
  });
  ASSERT_TRUE(staff.ChoosePeriod());
  ASSERT_EQ(staff.Rows().size(), 1u);
  EXPECT_EQ(staff.Rows()[0].egn, kD3Egn2);
  EXPECT_EQ(staff.Rows()[0].period, "202205");
  // Egn2 has no January 2024 row, so SelectNotAdded selects it.
  staff.SelectNotAdded();
  EXPECT_TRUE(staff.Selected(0));
}

// Four rows make three periods because the two February 2024 rows share kind, year, month and
// K_KOR. After sorting by year then month, 2023/05 is first and 2024/11 last, its stored K_KOR 8
// shown as code 3.
TEST(D3ListsTest, PeriodsSortByYearAndMonthAndTheListDeletes) {
  D3Fixture fx;
  fx.AddRow(kD3Egn1, "ИВАНОВ", "11", "2024", "01", "8");
  fx.AddRow(kD3Egn1, "ИВАНОВ", "02", "2024", "01", "0");
  fx.AddRow(kD3Egn2, "ГЕОРГИЕВ", "02", "2024", "01", "0", 1000, "1");
  fx.AddRow(kD3Egn1, "ИВАНОВ", "05", "2023", "50", "0");
  const std::vector<D3Period> periods = D3Periods(fx.db, fx.employer.EIK);
  ASSERT_EQ(periods.size(), 3u);
  EXPECT_EQ(D3PeriodCells(periods[0]), (std::vector<std::string>{"50", "2023", "05", "0"}));
  EXPECT_EQ(D3PeriodCells(periods[2]), (std::vector<std::string>{"01", "2024", "11", "3"}));

  // p[1] is February 2024 with its two rows. Delete asks first: kNo keeps the row; kYes removes
  // Egn1's row from the list and from TARV3, which keeps the other three.
  CReport3 list(fx.db, fx.prompter, fx.employer.EIK);
  list.set_period_picker([](const std::vector<D3Period>& p) { return std::optional(p[1]); });
  ASSERT_TRUE(list.ChoosePeriod());
  ASSERT_EQ(list.RowCount(), 2u);
  EXPECT_EQ(list.Cells(1)[3], "1");  // TYPE_IDENT as stored
  EXPECT_EQ(list.Cells(1)[8], "1000.00");
  fx.prompter.answers = {Answer::kNo};
  EXPECT_FALSE(list.Delete({0}));
  fx.prompter.answers = {Answer::kYes};
  ASSERT_TRUE(list.Delete({0}));
  EXPECT_EQ(list.RowCount(), 1u);
  EXPECT_EQ(list.Cells(0)[2], kD3Egn2);
  EXPECT_EQ(fx.db.Scalar("SELECT COUNT(*) FROM TARV3").AsInt(), 3);
}

}  // namespace
}  // namespace tarv
