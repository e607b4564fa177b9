// The period choice "Избор на период": the months offered and what single and multiple choice
// return.
#include <gtest/gtest.h>

#include "export_fixture.h"
#include "form1/period_choice.h"

namespace tarv {
namespace {

// The test expects the distinct year and month pairs of the given employers in calendar order: the
// repeated 2021/9 rows of employer 1 give one entry, yet "09" and "9" stay two entries, "09"
// first, both before "10".
TEST(LoadD1Periods, DistinctMonthsOfTheEmployersInCalendarOrder) {
  test::TempDir dir;
  Database db;
  test::CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
  // Seven declarations over three employers; employer 3 is never asked for, so its 2019/1 must
  // never appear.
  for (const auto& [eik, year, month] :
       std::vector<std::tuple<const char*, const char*, const char*>>{{"1", "2021", "10"},
                                                                      {"1", "2021", "9"},
                                                                      {"1", "2021", "9"},
                                                                      {"2", "2021", "9"},
                                                                      {"2", "2020", "12"},
                                                                      {"1", "2021", "09"},
                                                                      {"3", "2019", "1"}}) {
    test::AddDeclaration(db, {{"EIK", eik}, {"YEAR", year}, {"MONTH", month}});
  }
  using P = std::vector<D1Period>;
  EXPECT_EQ(LoadD1Periods(db, {"1"}), (P{{"2021", "09"}, {"2021", "9"}, {"2021", "10"}}));
  // Passing "2" before "1" still yields one calendar list, and the 2021/9 that both employers have
  // appears once.
  EXPECT_EQ(LoadD1Periods(db, {"2", "1"}),
            (P{{"2020", "12"}, {"2021", "09"}, {"2021", "9"}, {"2021", "10"}}));
  // An unknown employer, or no employer at all, yields no periods rather than every period.
  EXPECT_TRUE(LoadD1Periods(db, {"4"}).empty());
  EXPECT_TRUE(LoadD1Periods(db, {}).empty());
}

// Three periods in calendar order; index 2, 2021/10, is the latest.
const std::vector<D1Period> kPeriods = {{"2020", "12"}, {"2021", "1"}, {"2021", "10"}};

TEST(CPeriodChoice, SingleChoiceReturnsTheSelectedRow) {
  // Single mode starts with the last row selected, so something can be chosen before any click.
  CPeriodChoice c(kPeriods, CPeriodChoice::Mode::kSingle);
  EXPECT_EQ(c.RowCount(), 3u);
  // Text(row, column) shows the stored strings, the year in column 0 and the month in column 1.
  EXPECT_EQ(c.Text(2, 0), "2021");
  EXPECT_EQ(c.Text(2, 1), "10");
  // The latest month is offered at once.
  EXPECT_TRUE(c.CanChoose());
  EXPECT_EQ(c.Chosen(), (std::vector<D1Period>{{"2021", "10"}}));
  c.ClearSelection();
  EXPECT_FALSE(c.CanChoose());
  EXPECT_TRUE(c.Chosen().empty());
  EXPECT_TRUE(CPeriodChoice({}, CPeriodChoice::Mode::kSingle).Chosen().empty());
  c.Select(1);
  EXPECT_TRUE(c.CanChoose());
  EXPECT_EQ(c.Chosen(), (std::vector<D1Period>{{"2021", "1"}}));
  c.SortBy(1);  // month as text: "1" < "10" < "12"; the selection follows its row
  EXPECT_EQ(c.Row(0), (D1Period{"2021", "1"}));
  // After the sort, Selected() gives the new index of the same period, 0, not its old index 1.
  EXPECT_EQ(c.Selected(), 0u);
  EXPECT_EQ(c.Chosen(), (std::vector<D1Period>{{"2021", "1"}}));
  // An index past the three rows leaves nothing choosable rather than failing.
  c.Select(7);
  EXPECT_FALSE(c.CanChoose());
}

TEST(CPeriodChoice, MultipleChoiceReturnsTheTickedRowsInListOrder) {
  // Multiple mode returns the ticked rows, not the selected one; the latest row starts ticked.
  CPeriodChoice c(kPeriods, CPeriodChoice::Mode::kMultiple);
  EXPECT_EQ(c.Chosen(), (std::vector<D1Period>{{"2021", "10"}}));  // the latest, pre-ticked
  c.SetTicked(2, false);
  EXPECT_FALSE(c.CanChoose());
  c.Select(0);  // a selection is no choice here
  EXPECT_FALSE(c.CanChoose());
  c.SetTicked(2, true);
  c.SetTicked(0, true);
  EXPECT_TRUE(c.CanChoose());
  // The result follows list order, not tick order: row 0 was ticked last yet comes first.
  EXPECT_EQ(c.Chosen(), (std::vector<D1Period>{{"2020", "12"}, {"2021", "10"}}));
  // As text, "10" sorts before "12", so the two ticked periods swap places; the ticks moved with
  // their rows.
  c.SortBy(1);
  EXPECT_EQ(c.Chosen(), (std::vector<D1Period>{{"2021", "10"}, {"2020", "12"}}));
  // After the sort the rows are 2021/1, 2021/10 and 2020/12, so rows 1 and 2 hold both ticks.
  c.SetTicked(1, false);
  c.SetTicked(2, false);
  EXPECT_FALSE(c.CanChoose());
}

}  // namespace
}  // namespace tarv
