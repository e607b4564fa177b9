// The shared pieces of the form 1 rules: periods, yearly constants, ceilings and minimum income.
#include <gtest/gtest.h>

#include "form1/d1_rule_pieces.h"
#include "form1/d1_year_constants.h"
#include "form1/rules_fixture.h"

namespace tarv {
namespace {

using test::RulesFixture;

TEST(RulePieces, DaysInsidePeriods) {
  // December 2019: Sunday the 1st, 31 days, 22 working days.
  const MonthCalendar december(test::WeekdayCalendar(2019, 12));
  struct Case {
    PeriodDays starts, ends;
    int working, calendar;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 22, 31},   {{2, 0, 0, 0, 0}, {6, 0, 0, 0, 0}, 5, 5},
      {{0, 0, 0, 0, 0}, {6, 0, 0, 0, 0}, 5, 6},     // from the 1st
      {{16, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 12, 16},  // to the end of the month
      {{2, 16, 0, 0, 0}, {6, 20, 0, 0, 0}, 10, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorkingDaysInPeriods(december, c.starts, c.ends), c.working);
    EXPECT_EQ(CalendarDaysInPeriods(december, c.starts, c.ends), c.calendar);
  }
  // Without a calendar row the month has no days: a filled day is after its end.
  const MonthCalendar none;
  EXPECT_EQ(FindPeriodFault({1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, false, none),
            (PeriodFinding{PeriodFault::kStartAfterMonth, 1}));
  EXPECT_EQ(FindPeriodFault({1, 5, 0, 0, 0}, {3, 9, 0, 0, 0}, false, december), PeriodFinding{});
}

TEST(RulePieces, YearlyConstantsGoOnAfterTheLastYear) {
  EXPECT_FALSE(ConstantAt(std::span<const PeriodConstant>{}, 202001));
  EXPECT_EQ(MinimumWageCeiling(201712), 460);
  EXPECT_EQ(MinimumWageCeiling(202203), 650);
  EXPECT_EQ(MinimumWageCeiling(202204), 710);
  EXPECT_EQ(MinimumWageCeiling(202412), 933);
  EXPECT_EQ(MinimumWageCeiling(202501), 1077);
  EXPECT_EQ(MinimumWageCeiling(202612), 620.20);  // euro
  EXPECT_EQ(Kind41MinimumWage(202412), 933);
  EXPECT_EQ(Kind41MinimumWage(202501), 1077);
  EXPECT_EQ(Kind41MinimumWage(202512), 1077);
  EXPECT_EQ(Kind41MinimumWage(202606), 620.20);  // euro
  // Kind 93: the entry pages and the file records differ in 2011, 2012 and 2017 to 2018.
  struct Case {
    int period;
    double entry, file;
  };
  const Case cases[] = {
      {201012, 290, 290}, {201108, 330, 270}, {201109, 270, 270}, {201201, 270, 290},
      {201205, 270, 270}, {201206, 290, 270}, {201507, 380, 380}, {201706, 460, 290},
      {202203, 650, 650}, {202308, 780, 780}, {202512, 933, 933}, {202601, 620.20, 620.20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    EXPECT_EQ(Kind93MinimumWage(c.period), c.entry);
    EXPECT_EQ(Kind93MinimumWageForFileRecords(c.period), c.file);
  }
}

TEST(RulePieces, IncomeCeilingsOfTheEntryPages) {
  RulesFixture fx;
  ReferenceCache cache(fx.db());
  struct Case {
    const char* kind;
    int year, month, summed;
    double l21;
  };
  // The ADD_VAL ceiling is 3000 up to 2019 and 3400 from 2020.
  const Case cases[] = {
      {"01", 2019, 12, 0, 3000}, {"01", 2020, 1, 0, 3400},  {"87", 2011, 7, 0, 3000},
      {"87", 2011, 8, 0, 694.8}, {"87", 2011, 9, 0, 420},   {"87", 2016, 12, 0, 420},
      {"91", 2011, 8, 0, 420},   {"96", 2005, 1, 0, 420},   {"91", 2017, 1, 0, 460},
      {"96", 2022, 3, 0, 650},   {"87", 2022, 4, 0, 710},   {"87", 2023, 7, 0, 710},
      {"87", 2023, 8, 0, 780},   {"91", 2024, 1, 0, 933},   {"96", 2026, 1, 0, 620.20},
      {"98", 2016, 5, 0, 1200},  {"98", 2017, 5, 0, 3000},  {"16", 2015, 3, 2, 5200},
      {"16", 2020, 1, 2, 6000},  {"16", 2020, 1, 0, 3400},  {"16", 2022, 1, 3, 9000},
      {"16", 2022, 4, 3, 10200}, {"16", 2025, 4, 3, 12390}, {"16", 2026, 1, 3, 6334.92},
      {"16", 2014, 1, 3, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.year * 100 + c.month));
    EXPECT_EQ(EntryPageCeilings(cache, c.year, c.month, c.kind, c.summed).L21, c.l21);
  }
  const D1Ceilings k12 = EntryPageCeilings(cache, 2014, 1, "12", 0);
  EXPECT_EQ(k12.L17, 1300);
  EXPECT_EQ(k12.L171, 1300);
  EXPECT_EQ(EntryPageCeilings(cache, 2015, 1, "12", 0).L171, 2600);
  EXPECT_EQ(EntryPageCeilings(cache, 2010, 1, "12", 0).L17, 2600);
  EXPECT_EQ(EntryPageCeilings(cache, 2016, 1, "01", 0).L19, 3000);
  EXPECT_EQ(EntryPageCeilings(cache, 2017, 1, "01", 0).L19, 0);
  // Without an ADD_VAL row every ceiling is 0.
  EXPECT_EQ(EntryPageCeilings(cache, 2002, 1, "01", 0).L17, 0);
}

TEST(RulePieces, MinimumIncome) {
  RulesFixture fx;
  ReferenceCache cache(fx.db());
  D1DayCounts full;
  full.c16 = {0, 23, 8, 8};
  // Hospitality in the second half of 2020 takes the minimum of activity 90.
  EXPECT_EQ(FindMinimumIncome(cache, 2020, 7, "60", "5", "5610"), 700);
  EXPECT_EQ(FindMinimumIncome(cache, 2020, 7, "60", "5", "5611"), 620);
  EXPECT_EQ(FindMinimumIncome(cache, 2020, 6, "60", "5", "5610"), 620);
  EXPECT_EQ(FindMinimumIncome(cache, 2021, 1, "60", "5", "5610"), 620);
  EXPECT_FALSE(FindMinimumIncome(cache, 2019, 12, "60", "4", "5610"));
  // Kind 26: half of MIN without its own change date, its own table from 2020.
  EXPECT_EQ(KindMinimumIncome(cache, 2019, 12, "26", "01", "3", "", full, 22), 280);
  EXPECT_EQ(KindMinimumIncome(cache, 2020, 1, "26", "01", "3", "", full, 22), 300);
  // A kind not listed has none; kind 16 only with P4 = P5 and more days than working days.
  EXPECT_EQ(KindMinimumIncome(cache, 2019, 12, "12", "01", "3", "", full, 22), 0);
  EXPECT_EQ(KindMinimumIncome(cache, 2019, 12, "16", "01", "3", "", full, 22), 560);
  EXPECT_EQ(KindMinimumIncome(cache, 2019, 12, "16", "01", "3", "", full, 23), 0);
  D1DayCounts part = full;
  part.c16.contract_hours = 4;
  EXPECT_EQ(KindMinimumIncome(cache, 2019, 12, "16", "01", "3", "", part, 22), 0);
}

TEST(RulePieces, IncomeBelowMinimumByKind) {
  auto test_of = [](const char* kind, int year, int month, double income, int days_worked, int wm,
                    double minimum) {
    MinimumIncomeTest t;
    t.kind = kind;
    t.year = year;
    t.month = month;
    t.income = income;
    t.days.c16 = {0, days_worked, 8, 8};
    t.days.C161 = days_worked;
    t.days.C167 = days_worked * 8;
    t.working_days = wm;
    t.minimum = minimum;
    t.kind93_wage = Kind93MinimumWage(year * 100 + month);
    return IncomeBelowMinimum(t);
  };
  // Kind 41: at most half the minimum wage.
  EXPECT_FALSE(test_of("41", 2025, 3, 538.50, 10, 21, 0));
  EXPECT_TRUE(test_of("41", 2025, 3, 538.51, 10, 21, 0));
  EXPECT_FALSE(test_of("41", 2024, 3, 466.50, 10, 21, 0));
  EXPECT_TRUE(test_of("41", 2024, 3, 466.51, 10, 21, 0));
  EXPECT_FALSE(test_of("41", 2024, 3, 5000, 0, 21, 0));
  // Kind 93 by days: 650 a month in March 2022.
  EXPECT_FALSE(test_of("93", 2022, 3, 649, 23, 23, 0));
  EXPECT_TRUE(test_of("93", 2022, 3, 648, 23, 23, 0));
  // Kind 42 by hours against 933 a month.
  EXPECT_FALSE(test_of("42", 2022, 3, 932, 23, 23, 0));
  EXPECT_TRUE(test_of("42", 2022, 3, 931, 23, 23, 0));
  // Other kinds by hours; no minimum, no test.
  EXPECT_TRUE(test_of("01", 2019, 12, 558, 22, 22, 560));
  EXPECT_FALSE(test_of("01", 2019, 12, 559, 22, 22, 560));
  EXPECT_FALSE(test_of("01", 2019, 12, 1, 22, 22, 0));
  // Kind 16 from 2015 with a full month's hours: the monthly minimum itself.
  EXPECT_TRUE(test_of("16", 2019, 12, 559.99, 22, 22, 560));
  EXPECT_FALSE(test_of("16", 2019, 12, 560, 22, 22, 560));
  // The self-insured by days insured against their own minimum, whatever the table holds:
  // 933 a month in 2024, 550.66 euro in January 2026; none before 2019.
  EXPECT_TRUE(test_of("12", 2024, 3, 100, 21, 21, 0));
  EXPECT_FALSE(test_of("12", 2024, 3, 933, 21, 21, 0));
  EXPECT_FALSE(test_of("12", 2024, 3, 470, 11, 22, 0));
  EXPECT_TRUE(test_of("12", 2024, 3, 460, 11, 22, 0));
  EXPECT_TRUE(test_of("12", 2026, 1, 540, 21, 21, 0));
  EXPECT_FALSE(test_of("12", 2026, 1, 550.66, 21, 21, 0));
  EXPECT_FALSE(test_of("12", 2018, 3, 100, 21, 21, 0));
}

}  // namespace
}  // namespace tarv
