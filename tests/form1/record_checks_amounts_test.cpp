// The amount check of a record without codes: ceilings, minimum income, the sum rules, the
// guaranteed-receivables fund and income tax fields, and the combinations of the social and
// health rule rows. Every failing rule adds its code.
#include <gtest/gtest.h>

#include "form1/d1_file_rules.h"
#include "form1/file_check_fixture.h"

namespace tarv::test {
namespace {

using Codes = std::vector<int>;

// The label shown by SCOPED_TRACE, one line's fields, and the codes expected for it in the order
// given.
struct AmountCase {
  const char* what;
  LineFields fields;
  Codes codes;
};

class AmountCheck : public FileCheckTest {
 protected:
  // Each case runs under its own trace, so a failure names the case; the whole code list is
  // compared, order included, and an empty list means the line passed.
  void Expect(const std::vector<AmountCase>& cases) {
    for (const AmountCase& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(CodesOf(c.fields), c.codes);
    }
  }
};

// Kinds that the employer withholds no income tax for (not in NOT_NULL.C31).
LineFields NoTax(LineFields f) { return With(f, {{"C31", "0.00"}, {"C31A", "0.00"}}); }

// The ceiling is 3000, the minimum of the activity 62 and group 2 is 650.
TEST_F(AmountCheck, From2017) {
  const LineFields v = Valid2021();  // ceiling 3000, minimum of activity 62, group 2: 650
  // A person born in 1955 carries the rates of the rows for those born before 1960, with C2601 and
  // C2602 set to zero.
  const LineFields born1955 = With(v, {{"EGN", "\"5505051230\""},
                                       {"C2201", "13.72"},
                                       {"C2202", "10.58"},
                                       {"C2601", "0.00"},
                                       {"C2602", "0.00"}});
  // Worked limits: C21 3000.00 passes and 3000.01 gives 121 and 195; kind 16 with summed time
  // (C131 "0402") passes at 4 × 3000 = 12000.00; kind 41 passes at 466.50 and fails at 466.51;
  // kind 93 in March 2022 at 649.00 gives (649 + 1) / 22 = 650 / 22 and passes, while 648.00 gives
  // 649 / 22 and fails.
  Expect({
      {"field 17 above the ceiling", With(v, {{"C17", "3500.00"}, {"C18", "4.80"}}), {116, 195}},
      {"field 27 above the ceiling", With(v, {{"C27", "3500.00"}}), {120, 126, 195}},
      {"income below the minimum", With(v, {{"C21", "500.00"}}), {121}},
      {"income above the ceiling", With(v, {{"C21", "3000.01"}}), {121, 195}},
      {"income at the ceiling", With(v, {{"C21", "3000.00"}}), {}},
      {"fields 21 and 17 above the ceiling together",
       With(v, {{"C17", "1500.00"}, {"C18", "4.80"}}),
       {195}},
      {"kind 87 above the minimum wage",
       With(NoTax(v), {{"C12", "87"}, {"C16", "\"2200\""}, {"C167", "000"}, {"C21", "650.01"}}),
       {121, 195}},
      {"kind 87 at the minimum wage",
       With(NoTax(v), {{"C12", "87"}, {"C16", "\"2200\""}, {"C167", "000"}, {"C21", "650.00"}}),
       {}},
      {"kind 16 with summed time above 4 x 3000",
       With(NoTax(v), {{"C12", "16"}, {"C131", "\"0402\""}, {"C21", "12000.01"}}),
       {121, 195}},
      {"kind 16 with summed time at 4 x 3000",
       With(NoTax(v), {{"C12", "16"}, {"C131", "\"0402\""}, {"C21", "12000.00"}}),
       {}},
      {"kind 41 above half the wage", With(NoTax(v), {{"C12", "41"}, {"C21", "466.51"}}), {121}},
      {"kind 41 at half the wage", With(NoTax(v), {{"C12", "41"}, {"C21", "466.50"}}), {}},
      {"kind 41 in 2025 at half the wage",
       With(NoTax(v), {{"YEAR", "2025"},
                       {"C12", "41"},
                       {"C16", "\"2088\""},
                       {"C161", "20"},
                       {"C167", "160"},
                       {"C21", "538.50"}}),
       {}},
      {"kind 41 in 2025 above half the wage",
       With(NoTax(v), {{"YEAR", "2025"},
                       {"C12", "41"},
                       {"C16", "\"2088\""},
                       {"C161", "20"},
                       {"C167", "160"},
                       {"C21", "538.51"}}),
       {121}},
      {"kind 42 below the hourly wage", With(NoTax(v), {{"C12", "42"}, {"C21", "931.00"}}), {121}},
      {"kind 42 at the hourly wage", With(NoTax(v), {{"C12", "42"}, {"C21", "932.00"}}), {}},
      // March 2022, 22 working days worked: (income + 1) / 22 against 650 / 22.
      {"kind 93 below the minimum",
       With(NoTax(v), {{"YEAR", "2022"}, {"C12", "93"}, {"C21", "648.00"}}),
       {121}},
      {"kind 93 at the minimum",
       With(NoTax(v), {{"YEAR", "2022"}, {"C12", "93"}, {"C21", "649.00"}}),
       {}},
      {"tax 31.А without income 31", With(v, {{"C31", "0.00"}, {"C31A", "10.00"}}), {166}},
      {"income tax of a kind without", With(v, {{"C12", "41"}, {"C21", "400.00"}}), {163, 169}},
      {"tax 31.А of kind 41 without income 31",
       With(NoTax(v), {{"C12", "41"}, {"C21", "400.00"}, {"C31A", "10.00"}}),
       {169}},
      {"social rate not of the kind", With(v, {{"C2201", "10.00"}}), {125}},
      {"health rate not of the kind", With(v, {{"C2211", "4.00"}}), {126}},
      {"person born before 1960 at the rates of the younger",
       With(born1955, {{"C2201", "10.92"}, {"C2202", "8.38"}}),
       {125}},
      {"person born before 1960", born1955, {}},
      // A foreigner is tried against the rows of persons born before 1960, then the others.
      {"foreigner", With(v, {{"KIND", "2"}, {"EGN", "\"1000000001\""}}), {}},
      {"foreigner at the older rates", With(born1955, {{"KIND", "2"}}), {}},
      // Rates are numbers: 10.920 is the rate 10.92 of the list.
      {"rate written with three decimals", With(v, {{"C2201", "10.920"}}), {}},
  });
}

// Kind 12 clears fields 12.1 to 12.3 and sets the rates of that kind; the line is expected to pass
// without a minimum income row.
TEST_F(AmountCheck, KindsWithoutActivityNeedNoMinimumIncomeRow) {
  // Kind 12: fields 12.1 to 12.3 do not apply, so there is no activity and group to look up.
  const LineFields kind12 = NoTax(With(Valid2021(), {{"C12", "12"},
                                                     {"C121", "0"},
                                                     {"C122", "\"\""},
                                                     {"C123", "0"},
                                                     {"C16", "\"2200\""},
                                                     {"C167", "000"},
                                                     {"C2201", "0.00"},
                                                     {"C2202", "18.30"},
                                                     {"C2221", "0.00"},
                                                     {"C2601", "0.00"},
                                                     {"C2602", "5.00"},
                                                     {"C2211", "0.00"},
                                                     {"C2212", "8.00"},
                                                     {"C29", "0.00"},
                                                     {"C34", "0.00"}}));
  EXPECT_EQ(CodesOf(kind12), Codes{});
}

TEST_F(AmountCheck, UpTo2016) {
  const LineFields v = Valid2016();
  // v2008 is Valid2012 moved back to 2008, the year whose fund and tax fields these cases try.
  const LineFields v2008 = With(Valid2012(), {{"YEAR", "2008"}});
  // A kind 14 line from 2008 with every fund and income tax field at zero, so any one of them set
  // alone gives that field's code.
  const LineFields kind14 = With(v2008, {{"C12", "14"},
                                         {"C12B", "14"},
                                         {"C16", "\"02100\""},
                                         {"C167", "000"},
                                         {"C2201", "8.220"},
                                         {"C2202", "6.580"},
                                         {"C2221", "0.00"},
                                         {"C29", "0.00"},
                                         {"C34", "0.00"},
                                         {"C31", "0.00"},
                                         {"C31A", "0.00"},
                                         {"C32", "0.00"},
                                         {"C33", "0.00"}});
  // Kind 87 passes at 420.00 and gives 121 and 164 at 420.01; in 2006 the summed fields give 124
  // and 132 instead; Valid2012 with tax fields shows that years after 2010 skip them.
  Expect({
      {"fields 21, 19, 17, 27 above the ceiling", With(v, {{"C19", "1500.00"}}), {125, 164}},
      {"field 19 above the ceiling", With(v, {{"C19", "3500.00"}}), {119, 125, 164}},
      {"kind 87 above 420",
       With(v, {{"C12", "87"}, {"C16", "\"02100\""}, {"C167", "000"}, {"C21", "420.01"}}),
       {121, 164}},
      {"kind 87 at 420",
       With(v, {{"C12", "87"}, {"C16", "\"02100\""}, {"C167", "000"}, {"C21", "420.00"}}),
       {}},
      // 2005 and 2006 sum fields 21, 19 and 27 (the test data have no health rules then).
      {"fields 21, 19, 27 above the ceiling in 2006",
       With(Valid2006(), {{"C19", "1500.00"}}),
       {124, 132}},
      {"guaranteed fund without its rate", With(v2008, {{"C124", "1"}}), {123}},
      {"guaranteed fund rate without 12.4", With(v2008, {{"C30", "0.10"}}), {122}},
      {"kind without the fund", kind14, {}},
      {"kind without the fund: field 30", With(kind14, {{"C30", "0.10"}}), {160}},
      {"kind without the fund: field 29", With(kind14, {{"C29", "100.00"}}), {159}},
      {"kind without the fund: field 12.4", With(kind14, {{"C124", "1"}}), {161}},
      {"kind without income tax: field 31", With(kind14, {{"C31", "10.00"}}), {163}},
      {"kind without income tax: field 31.А", With(kind14, {{"C31A", "10.00"}}), {169}},
      {"kind without income tax: field 32", With(kind14, {{"C32", "10.00"}}), {170}},
      {"kind without income tax: field 33", With(kind14, {{"C33", "10.00"}}), {171}},
      {"field 31.А without 31", With(v2008, {{"C31", "0.00"}, {"C31A", "10.00"}}), {166}},
      {"field 32 without 31", NoTax(With(v2008, {{"C32", "10.00"}})), {167}},
      {"field 33 without 31", NoTax(With(v2008, {{"C33", "10.00"}})), {168}},
      // After 2010 the fund and tax fields are not looked at in the older layouts.
      {"tax fields after 2010", With(Valid2012(), {{"C31", "0.00"}, {"C32", "10.00"}}), {}},
  });
}

// FileIncomeCeiling takes a variant, kind, year, month and summed-time count, and gives nullopt
// when the kind has no ceiling of its own. Kind 87 has none in June 2011 and 694.8 from July 2011;
// kind 16 with summed count 3 has none in 2014 but 7800 in 2015; kind 01 has none.
TEST(FileIncomeCeilingTest, KindsWithTheirOwnCeiling) {
  // This local AmountCase hides the file-level struct of the same name inside this test.
  struct AmountCase {
    int variant;
    const char* kind;
    int year, month, summed;
    std::optional<double> ceiling;
  };
  const AmountCase cases[] = {
      {1, "87", 2011, 6, 0, std::nullopt}, {1, "87", 2011, 7, 0, 694.8},
      {1, "91", 2011, 8, 0, 420},          {2, "87", 2016, 12, 0, 420},
      {1, "96", 2008, 1, 0, 420},          {1, "98", 2010, 1, 0, 1200},
      {5, "98", 2024, 1, 0, 1200},         {2, "16", 2015, 1, 3, 7800},
      {1, "16", 2014, 1, 3, std::nullopt}, {3, "87", 2017, 5, 0, 460},
      {5, "96", 2022, 3, 0, 650},          {5, "91", 2022, 4, 0, 710},
      {5, "87", 2023, 8, 0, 780},          {5, "87", 2026, 1, 0, 620.20},
      {4, "16", 2019, 1, 2, 6000},         {5, "16", 2024, 1, 2, 7500},
      {5, "01", 2021, 1, 0, std::nullopt},
  };
  // Kind and period are printed on failure, since the cases carry no label.
  for (const AmountCase& c : cases) {
    EXPECT_EQ(FileIncomeCeiling(c.variant, c.kind, c.year, c.month, c.summed), c.ceiling)
        << c.kind << " " << c.year << "-" << c.month;
  }
}

}  // namespace
}  // namespace tarv::test
