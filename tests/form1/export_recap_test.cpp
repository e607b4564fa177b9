// The recap sums: rounding to hundredths and stotinki, the formulas of each fund and which
// declarations count.
#include <gtest/gtest.h>

#include "form1/recap.h"

namespace tarv {
namespace {

TEST(RecapRounding, HundredthsTruncateThousandthsThenRoundTheDroppedDigit) {
  const struct {
    double value;
    int64_t hundredths;
  } cases[] = {{8.375, 838},
               {8.374, 837},
               {8.38, 838},
               {1000.05, 100005},
               {12.7, 1270},
               {0.005, 1},
               {0.0049, 0},
               {0.0, 0},
               {1650.5, 165050},
               {129.17, 12917},
               {-8.375, -838},
               {-0.004, 0},
               {1e300, 900000000000000}};
  for (const auto& c : cases) {
    EXPECT_EQ(RecapHundredths(c.value), c.hundredths) << c.value;
  }
}

// Both factors are in hundredths, a rate in percent and an amount, so their product divided by
// 10000 is stotinki, rounded half away from zero: 838 x 100000 = 83800000 gives 8380.
TEST(RecapRounding, ProductsRoundToTheStotinka) {
  EXPECT_EQ(RecapProduct(838, 100000), 8380);  // 8.38 % of 1000.00
  EXPECT_EQ(RecapProduct(658, 100000), 6580);  // 6.58 % of 1000.00
  EXPECT_EQ(RecapProduct(838, 100005), 8380);  // 83.80419 rounds down
  EXPECT_EQ(RecapProduct(10, 165050), 165);    // 165.05 stotinki rounds down
  EXPECT_EQ(RecapProduct(5000, 1), 1);         // exactly half a stotinka rounds up
  EXPECT_EQ(RecapProduct(4999, 1), 0);
  EXPECT_EQ(RecapProduct(-5000, 1), -1);
  // Either side of the largest factors that 64 bits multiply without overflow.
  EXPECT_EQ(RecapProduct(2147483647, 2147483647), 461168601413242);  // ...242.06 down
  EXPECT_EQ(RecapProduct(2147483648, 2147483648), 461168601842739);  // ...738.79 up
  EXPECT_EQ(RecapProduct(-2147483648, 2147483648), -461168601842739);
  // RecapRoundDiv rounds a half up: 165050 / 100 = 1650.5 gives 1651, while 165049 gives 1650.
  EXPECT_EQ(RecapRoundDiv(165050, 100), 1651);
  EXPECT_EQ(RecapRoundDiv(165049, 100), 1650);
}

// CountsInRecap accepts only listed two-digit kinds, so "1" and "" are refused; kind 42 counts
// through 2024/3 and stops from 2024/4.
TEST(RecapKinds, TheListedKindsCountAndKind42OnlyUpToMarch2024) {
  for (const char* kind : {"01", "05", "08", "11", "14", "16", "18", "20", "25", "28", "41", "71",
                           "72", "82", "87", "92", "95", "97", "99"}) {
    EXPECT_TRUE(CountsInRecap(kind, 2024, 5)) << kind;
  }
  for (const char* kind :
       {"06", "07", "12", "13", "15", "17", "21", "24", "29", "40", "43", "73", "96", "1", ""}) {
    EXPECT_FALSE(CountsInRecap(kind, 2024, 5)) << kind;
  }
  EXPECT_TRUE(CountsInRecap("42", 2024, 3));
  EXPECT_FALSE(CountsInRecap("42", 2024, 4));
  EXPECT_TRUE(CountsInRecap("42", 2019, 12));
}

// Builds a 2021 record with employer, kind, month and correction code; all amounts keep the
// record's defaults.
D1Record Declaration(const std::string& eik, const std::string& kind, const std::string& month,
                     const std::string& k_kor) {
  D1Record d;
  d.EIK = eik;
  d.C12 = kind;
  d.YEAR = "2021";
  d.MONTH = month;
  d.K_KOR = k_kor;
  return d;
}

// Each fund adds rate times base products that are each rounded to stotinki first: C2201 8.38 on
// C21 1000.00 gives 8380.
TEST(SumIntoRecap, AddsEachFundByItsOwnRoundedProducts) {
  std::vector<RecapGroup> groups;
  D1Record a = Declaration("121212121", "01", "1", "0");
  a.C21 = 1000.0;
  a.C2201 = 8.38;
  a.C2202 = 6.58;
  SumIntoRecap(groups, a);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].funds[kFundDOO], 8380 + 6580);

  D1Record b = Declaration("121212121", "01", "01", "1");  // month "01" is month 1 too
  b.C21 = 1000.05;
  b.C2201 = 8.38;
  b.C19 = 200.0;
  b.C2001 = 5.0;    // on field 19: 10.00
  b.C2002 = 3.375;  // 3.38 % of 200.00 = 6.76
  b.C2221 = 0.4;    // 4.0002 -> 4.00
  b.C2301 = 4.3;    // 43.002 -> 43.00
  b.C2601 = 2.8;    // on 1200.05: 33.6014 -> 33.60
  b.C2602 = 2.2;    // 26.4011 -> 26.40
  b.C2501 = 0.7;    // 8.40035 -> 8.40
  b.C2211 = 4.8;    // 57.6024 -> 57.60
  b.C2212 = 3.2;    // 38.4016 -> 38.40
  b.C17 = 10.0;
  b.C171 = 5.0;
  b.C18 = 3.333;  // 3.33 % of 15.00 = 0.4995 -> 0.50
  b.C27 = 99.99;
  b.C2801 = 8.0;    // 7.9992 -> 8.00
  b.C30 = 0.1;      // 1.000005 -> 1.00
  b.C31A = 12.345;  // 1234.5 hundredths -> 1235 (12.35), x 10 / 100 -> 123.5 -> 124
  SumIntoRecap(groups, b);
  // Same employer, kind, year and month, since "01" counts as month 1, so b joins the one group.
  ASSERT_EQ(groups.size(), 1u);
  const RecapGroup& g = groups[0];
  EXPECT_EQ(g.count, 2);
  // The flag turns on because b carries correction code "1".
  EXPECT_TRUE(g.corrections);
  // Income is counted in whole units: a gives 1000.00, and b gives C21 plus C19, 1200.05, which
  // counts as 1200.
  EXPECT_EQ(g.income, 1000 + 1200);
  // DOO collects C2201, C2202 and C2221 on C21, and C2001 and C2002 on C19.
  EXPECT_EQ(g.funds[kFundDOO], 8380 + 6580 + 8380 + 400 + 1000 + 676);
  EXPECT_EQ(g.funds[kFundTeachers], 4300);
  EXPECT_EQ(g.funds[kFundUniversal], 3360 + 2640);
  EXPECT_EQ(g.funds[kFundProfessional], 840);
  // Health collects C2211 and C2212 on 1200.05, C18 on C17 plus C171 (15.00), and C2801 on C27.
  EXPECT_EQ(g.funds[kFundHealth], 5760 + 3840 + 50 + 800);
  EXPECT_EQ(g.funds[kFundGuarantee], 100);
  EXPECT_EQ(g.tax, 124);
  // The unrounded sums keep every digit.
  EXPECT_NEAR(g.income_exact, 2200.05, 1e-9);
  EXPECT_NEAR(g.funds_exact[kFundDOO],
              83.8 + 65.8 + 1000.05 * 8.38 / 100 + 1000.05 * 0.4 / 100 + 200 * 5.0 / 100 +
                  200 * 3.375 / 100,
              1e-9);
  EXPECT_NEAR(g.funds_exact[kFundHealth],
              15.0 * 3.333 / 100 + 1200.05 * 8.0 / 100 + 8.0 * 99.99 / 100, 1e-9);
  // The exact tax keeps C31A unchanged.
  EXPECT_NEAR(g.tax_exact, 12.345, 1e-12);
}

// A group is one employer, kind and month; add_amounts false still raises the count and the
// corrections flag but adds no amounts.
TEST(SumIntoRecap, GroupsByEmployerKindAndPeriodAndCountsWithoutAmountsOnRequest) {
  std::vector<RecapGroup> groups;
  D1Record d = Declaration("121212121", "01", "2", "0");
  d.C21 = 100.0;
  d.C2201 = 10.0;
  SumIntoRecap(groups, d);
  SumIntoRecap(groups, Declaration("121212121", "02", "2", "0"));
  SumIntoRecap(groups, Declaration("131313131", "01", "2", "0"));
  SumIntoRecap(groups, Declaration("121212121", "01", "3", "0"));
  D1Record deleting = d;
  deleting.K_KOR = "8";
  SumIntoRecap(groups, deleting, /*add_amounts=*/false);
  // The four groups are 121212121/01/2, 121212121/02/2, 131313131/01/2 and 121212121/01/3.
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].count, 2);
  EXPECT_TRUE(groups[0].corrections);
  // 10.00 % of 100.00 from d alone; the deleting copy added nothing.
  EXPECT_EQ(groups[0].funds[kFundDOO], 1000);  // the deleting one only counted
  EXPECT_EQ(groups[0].income, 100);
}

// Sorted by year, then month as numbers (2 before 10), then employer and kind as numbers, so kind
// "1" comes before "02" and "16", and the 13-digit employer comes after the 9-digit one.
TEST(SumIntoRecap, OrdersByPeriodThenEmployerAndKindAsNumbers) {
  std::vector<RecapGroup> groups;
  auto add = [&](const char* eik, const char* kind, const char* month, const char* year) {
    D1Record d = Declaration(eik, kind, month, "0");
    d.YEAR = year;
    SumIntoRecap(groups, d);
  };
  add("999999999", "16", "2", "2021");
  add("1000000000000", "01", "2", "2021");  // 13 digits: the greater number
  add("999999999", "01", "10", "2021");
  add("999999999", "1", "2", "2021");
  add("999999999", "01", "1", "2022");
  add("999999999", "02", "2", "2021");
  OrderRecapGroups(groups);
  std::vector<std::string> order;
  for (const auto& g : groups) {
    order.push_back(std::to_string(g.year) + "/" + std::to_string(g.month) + " " + g.EIK + " " +
                    g.C12);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"2021/2 999999999 1", "2021/2 999999999 02",
                                             "2021/2 999999999 16", "2021/2 1000000000000 01",
                                             "2021/10 999999999 01", "2022/1 999999999 01"}));
}

}  // namespace
}  // namespace tarv
