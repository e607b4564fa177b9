/*
 * Checks the money helpers and the column computation of one paragraph 6 person. Amounts travel as
 * integer stotinki: AmountToStotinki parses typed text, StotinkiText and WholeUnitsText print it
 * back, and IncomeRow736 uses the parser so each case reads as typed. RecomputePerson736 takes the
 * income rows and the typed c8, c20 and c21, fills the derived columns and returns whether it
 * succeeded. PercentCap, the relief limits and LevaToEuroCents are checked against fixed numbers.
 */
#include "art73/chl736_person.h"

#include <gtest/gtest.h>

#include "text/currency.h"

namespace tarv::test {
namespace {

// Each case runs both ways, text to stotinki and back, so shown differs from text only where
// parsing fills in or drops digits: "12." gives 1200 and prints "12.00".
TEST(Chl736Amounts, TextToStotinkiAndBack) {
  struct Case {
    const char* text;
    int64_t stotinki;
    const char* shown;
  } cases[] = {
      {"", 0, "0.00"},
      {"12.00", 1200, "12.00"},
      {"12.5", 1250, "12.50"},
      {"12.567", 1256, "12.56"},  // digits past the second are ignored, not rounded
      {"12.", 1200, "12.00"},
      {".50", 50, "0.50"},
      {"0.05", 5, "0.05"},
      {"-3.20", -320, "-3.20"},
      {"-0.50", -50, "-0.50"},  // the sign of the text, though the whole part is 0
      {"999999999999.99", 99999999999999, "999999999999.99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AmountToStotinki(c.text), c.stotinki);
    EXPECT_EQ(StotinkiText(c.stotinki), c.shown);
  }
  // A value under one lev keeps its sign: −7 stotinki print as "-0.07".
  EXPECT_EQ(StotinkiText(-7), "-0.07");
  EXPECT_EQ(WholeUnitsText(6200), "62");
  EXPECT_EQ(WholeUnitsText(-6200), "-62");
  EXPECT_EQ(WholeUnitsText(0), "0");
  // −49 stotinki hold no whole lev, and the text carries no minus sign.
  EXPECT_EQ(WholeUnitsText(-49), "0");
}

// An empty string parses to 0, so the refund defaults to nothing; withheldTax is advance less
// refund, e.g. "300.00" and "150.00" give 15000.
Chl736Income IncomeRow736(const char* code, const char* income, const char* bg, const char* abroad,
                          const char* advance, const char* refund = "") {
  Chl736Income r;
  r.code = code;
  r.payerEik = "121212121";
  r.income = AmountToStotinki(income);
  r.contribBg = AmountToStotinki(bg);
  r.contribAbroad = AmountToStotinki(abroad);
  r.advanceTax = AmountToStotinki(advance);
  r.refund = AmountToStotinki(refund);
  r.withheldTax = r.advanceTax - r.refund;
  return r;
}

// First case traced: c81 = 10000.00 − 1378.00 = 8622.00, c18 is a tenth of c17, 862.20, and c19 =
// 862.20 − 800.00 = 62.20 is cut to whole leva, 62.00. In the 103 case c82 is a tenth of 1334.55 −
// 100.00, 123.455, rounded half up to 123.46.
TEST(Chl736Compute, ColumnsOfTheMainEmployer) {
  struct Case {
    const char* name;
    int year;
    std::vector<Chl736Income> rows;
    int64_t c8, c20, c21;
    // c22_20 and c22_21 are what c20 and c21 hold after the recompute: in the sixth case c19 =
    // 100.00 − 250.50 goes toward zero to −150.00, c20 drops to 0 and c21 stays 7.00; in the
    // seventh the 102 row enters neither c81 nor c19, so c19 = 1500.00 − 1000.00, and c21 drops.
    int64_t c81, c82, c83, c17, c18, c19, c22_20, c22_21;  // c22 with the 20/21 kept
  } cases[] = {
      {"one 101 row",
       2024,
       {IncomeRow736("101", "10000.00", "1378.00", "", "800.00")},
       0,
       0,
       0,
       862200,
       0,
       862200,
       862200,
       86220,
       6200,
       0,
       0},
      {"103 rounds half up to the stotinka",
       2024,
       {IncomeRow736("103", "1334.55", "100.00", "", "")},
       0,
       0,
       0,
       0,
       12346,
       12346,
       12346,
       1235,
       1200,
       0,
       0},
      {"contributions abroad count",
       2023,
       {IncomeRow736("101", "1000.00", "50.00", "50.00", "90.00")},
       0,
       0,
       0,
       90000,
       0,
       90000,
       90000,
       9000,
       0,
       0,
       0},
      {"negative base counts as 0",
       2024,
       {IncomeRow736("101", "100.00", "200.00", "", "")},
       0,
       0,
       0,
       0,
       0,
       0,
       0,
       0,
       0,
       0,
       0},
      {"2022 takes 7б",
       2022,
       {IncomeRow736("101", "2000.00", "", "", "300.00", "150.00")},
       0,
       0,
       0,
       200000,
       0,
       200000,
       200000,
       20000,
       5000,
       0,
       0},
      {"negative difference truncates toward zero and drops 20",
       2024,
       {IncomeRow736("101", "1000.00", "", "", "250.50")},
       0,
       1000,
       700,
       100000,
       0,
       100000,
       100000,
       10000,
       -15000,
       0,
       700},
      {"reliefs lower 17; 21 dropped for a positive 19",
       2024,
       {IncomeRow736("101", "20000.00", "", "", "1000.00"),
        IncomeRow736("102", "500.00", "", "", "50.00")},
       500000,
       3000,
       900,
       2000000,
       0,
       2000000,
       1500000,
       150000,
       50000,
       3000,
       0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Chl736Person p;
    p.incomes = c.rows;
    p.c8 = c.c8;
    p.c20 = c.c20;
    p.c21 = c.c21;
    ASSERT_TRUE(RecomputePerson736(p, c.year, true));
    EXPECT_EQ(p.c81, c.c81);
    EXPECT_EQ(p.c82, c.c82);
    EXPECT_EQ(p.c83, c.c83);
    EXPECT_EQ(p.c17, c.c17);
    EXPECT_EQ(p.c18, c.c18);
    EXPECT_EQ(p.c19, c.c19);
    EXPECT_EQ(p.c20, c.c22_20);
    EXPECT_EQ(p.c21, c.c22_21);
    // c22 is the kept c20 plus the withheld tax of every row, less the kept c21.
    EXPECT_EQ(p.c22, c.c22_20 + WithheldTotal(p.incomes, c.year) - c.c22_21);
  }
}

// With false the derived columns preset to 123 come back as 0, yet c22 counts every row: withheld
// 400.00 + 0 + 80.00 = 480.00, the 102 row included.
TEST(Chl736Compute, WithoutBox7OnlyColumn22) {
  Chl736Person p;
  p.c81 = p.c17 = p.c19 = 123;
  p.c20 = 1000;
  p.c21 = 300;
  p.incomes = {IncomeRow736("101", "5000.00", "", "", "400.00"),
               IncomeRow736("105", "100.00", "", "", ""),
               IncomeRow736("102", "800.00", "", "", "80.00")};
  ASSERT_TRUE(RecomputePerson736(p, 2024, false));
  EXPECT_EQ(p.c81, 0);
  EXPECT_EQ(p.c17, 0);
  EXPECT_EQ(p.c19, 0);
  EXPECT_EQ(p.c20, 1000);  // 20 and 21 stay as typed
  EXPECT_EQ(p.c22, 1000 + 48000 - 300);
}

// c83 is 1000.00, so c8 of 1000.01 would make c17 −0.01; the call returns false, keeps the typed
// c8 and leaves the derived columns from the earlier run.
TEST(Chl736Compute, NegativeColumn17FailsAndLeavesThePersonAsItWas) {
  Chl736Person p;
  p.incomes = {IncomeRow736("101", "1000.00", "", "", "100.00")};
  ASSERT_TRUE(RecomputePerson736(p, 2024, true));
  const Chl736Person before = p;
  p.c8 = 100001;  // one stotinka above 8.3
  const Chl736Person typed = p;
  EXPECT_FALSE(RecomputePerson736(p, 2024, true));
  EXPECT_EQ(p.c8, typed.c8);
  EXPECT_EQ(p.c17, before.c17);
  EXPECT_EQ(p.c18, before.c18);
  EXPECT_EQ(p.c22, before.c22);
  p.c8 = 100000;  // exactly 8.3 leaves 17 at 0
  ASSERT_TRUE(RecomputePerson736(p, 2024, true));
  EXPECT_EQ(p.c17, 0);
  // c19 is 0 less the 100.00 withheld.
  EXPECT_EQ(p.c19, -10000);
}

// A thousand rows sum to the exact stotinka: no drift as doubles would give.
TEST(Chl736Compute, ThousandRowsKeepEveryStotinka) {
  // Each pair adds 1234.57 − 0.10 = 1234.47 to c81, 0.02 to c82 and 0.04 of withheld tax, so a
  // thousand pairs give exactly 1234470.00, 20.00 and 40.00.
  Chl736Person p;
  for (int i = 0; i < 1000; ++i) {
    p.incomes.push_back(IncomeRow736("101", "1234.57", "0.10", "", "0.01"));
    p.incomes.push_back(
        IncomeRow736("103", "0.15", "", "", "0.03"));  // 10 % of 0.15 rounds to 0.02
  }
  ASSERT_TRUE(RecomputePerson736(p, 2024, true));
  EXPECT_EQ(StotinkiText(p.c81), "1234470.00");
  EXPECT_EQ(StotinkiText(p.c82), "20.00");
  EXPECT_EQ(StotinkiText(p.c83), "1234490.00");
  EXPECT_EQ(StotinkiText(p.c18), "123449.00");
  EXPECT_EQ(StotinkiText(p.c19), "123409.00");  // 123449.00 − 40.00 withheld
  EXPECT_EQ(StotinkiText(p.c22), "40.00");
}

TEST(Chl736Limits, PercentCapsAndStatutoryAmounts) {
  // v is within p % of b when v <= b × p / 100 + half a stotinka.
  EXPECT_EQ(PercentCap(12345, 10), 1235);  // 12.345 + 0.005
  EXPECT_EQ(PercentCap(12344, 10), 1234);
  EXPECT_EQ(PercentCap(862200, 5), 43110);
  // 1500.15 + 0.5 stays below 1501, so the cap is 1500.
  EXPECT_EQ(PercentCap(10001, 15), 1500);
  // 5000.5 + 0.5 reaches 5001 exactly.
  EXPECT_EQ(PercentCap(10001, 50), 5001);
  EXPECT_EQ(PercentCap(0, 65), 0);

  // Through 2025 the limits are whole leva shown with "лв."; the 2026 amounts are euro cents with
  // two decimals, the 2025 leva amounts at 1.95583 leva per euro, e.g. 7920.00 / 1.95583 ≈
  // 4049.43.
  struct Case {
    int year;
    int64_t relief8, relief15;
    const char* text8;
    const char* text15;
  } cases[] = {
      {2020, 792000, 60000, "7920 лв.", "600 лв."},
      {2021, 792000, 1350000, "7920 лв.", "13500 лв."},
      {2025, 792000, 1800000, "7920 лв.", "18000 лв."},
      {2026, 404943, 920325, "4049.43 евро", "9203.25 евро"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(Relief8Limit(c.year), c.relief8);
    EXPECT_EQ(ChildRelief15Limit(c.year), c.relief15);
    EXPECT_EQ(LimitText(Relief8Limit(c.year), c.year), c.text8);
    EXPECT_EQ(LimitText(ChildRelief15Limit(c.year), c.year), c.text15);
  }
  EXPECT_EQ(LevaToEuroCents(195583), 100000);
  EXPECT_EQ(LevaToEuroCents(-195583), -100000);
  EXPECT_EQ(LevaToEuroCents(1), 1);  // 0.005 euro rounds up
}

}  // namespace
}  // namespace tarv::test
