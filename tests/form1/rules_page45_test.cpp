// Pages 4 and 5 of the form 1 entry pages: incomes, ceilings, minimum income, rates and the
// combination checks, across the change of the rules in January 2020.
#include <gtest/gtest.h>

#include "form1/d1_rules.h"
#include "form1/rules_fixture.h"
#include "text/format.h"

namespace tarv {
namespace {

using test::Fails;
using test::Passes;
using test::RulesFixture;
using test::WeekdayCount;
using test::WorkingMonth;
using F = D1Field;
using D = D1Declaration&;

// Rows of kind 01 that admit positive fields 17, 17.1, 17.2, 19 and 27.
void AdmitOtherIncomes(RulesFixture& fx) {
  // Adds kind 01 rows at each of the two change dates, so the income cases hold in years on either
  // side of the change.
  for (const char* date : {"200301", "202001"}) {
    // The older date gets two social rates joined by a slash; the newer date gets a single rate.
    const char* rate = std::string(date) == "200301" ? "14.3/14.8" : "14.6";
    // The first social row admits 17 and 17.1 at zero or more and 17.2 and 19 above zero. The
    // second row is the same without 19.
    fx.Social(date, "01",
              {{"C17", ">=0"}, {"C171", ">=0"}, {"C172", ">0"}, {"C19", ">0"}, {"C2201", rate}});
    fx.Social(date, "01", {{"C17", ">=0"}, {"C171", ">=0"}, {"C172", ">0"}, {"C2201", rate}});
    // The health rows pair the year's rate with 17 and 17.1 together above zero, or with 27 above
    // zero.
    const char* health = std::string(date) == "200301" ? "4.8" : "5.0";
    fx.Health(date, "01", {{"C2211", health}, {"C17_171", ">0"}});
    fx.Health(date, "01", {{"C2211", health}, {"C27", ">0"}});
  }
}

// A full working month of another year.
std::function<void(D)> InWorkingMonth(int year, int month, const char* kind = "01") {
  return [=](D d) {
    // A fresh working month of the given year supplies the days and rates, so they fit that year's
    // rows. Amounts and the other fields stay as in the edited declaration.
    const D1Declaration fresh = WorkingMonth(year, month);
    d.year = year;
    d.month = month;
    d.C12 = kind;
    d.days = fresh.days;
    d.rates = fresh.rates;
  };
}

TEST(RulesPage4, CeilingsAndIncomes) {
  RulesFixture fx;
  AdmitOtherIncomes(fx);
  // Builds an edit that writes one amount through a pointer to a member of D1Amounts.
  auto a = [](double D1Amounts::*field, double value) {
    return [=](D d) { d.amounts.*field = value; };
  };
  using A = D1Amounts;
  test::ExpectCases(
      fx, 4, WorkingMonth(2019, 12),
      {
          Passes("full month", [](D) {}),
          Passes("deleting",
                 [](D d) {
                   // In the deleting case even a negative field 21 passes.
                   d.correction = "3";
                   d.amounts.C21 = -5;
                 }),
          Fails("17 negative", a(&A::C17, -1), "Некоректна стойност на поле 17", F::kC17),
          Fails("17 above the ceiling", a(&A::C17, 2600.01), "Некоректна стойност на поле 17",
                F::kC17),
          Passes("17 within the ceiling", [](D d) { d.amounts.C17 = 1000; }),
          Fails(
              "17 of kind 12 from 2011",
              [](D d) {
                // For kind 12 in 2014, 1300.01 already fails on field 17, while 2600.01 is the
                // first failing value for kind 01 in the base.
                InWorkingMonth(2014, 3, "12")(d);
                d.amounts.C17 = 1300.01;
              },
              "Некоректна стойност на поле 17", F::kC17),
          Fails(
              "17.1 negative",
              [](D d) {
                // 17.1 is checked in 2014. In the December 2019 base even 9000 passes.
                InWorkingMonth(2014, 3)(d);
                d.amounts.C171 = -1;
              },
              "Стойността на поле 17.1 не може да е по-малка от 0", F::kC171),
          Fails(
              "17.1 above the ceiling",
              [](D d) {
                InWorkingMonth(2014, 3)(d);
                // Half a lev over 2600 is enough to fail.
                d.amounts.C171 = 2600.5;
              },
              "Стойността на поле 17.1 не може да надвишава 2600.00 лв.", F::kC171),
          Fails(
              "17.1 of kind 12 above its ceiling",
              [](D d) {
                InWorkingMonth(2014, 3, "12")(d);
                d.amounts.C171 = 1300.01;
              },
              "Стойността на поле 17.1 не може да надвишава 1300.00 лв.", F::kC171),
          Passes("17.1 from 2015 not checked", [](D d) { d.amounts.C171 = 9000; }),
          Fails(
              "17.2 negative",
              [](D d) {
                InWorkingMonth(2014, 3)(d);
                d.amounts.C172 = -0.01;
              },
              "Стойността на поле 17.2 не може да е по-малка от 0", F::kC172),
          Fails(
              "17.2 above the ceiling",
              [](D d) {
                InWorkingMonth(2014, 3)(d);
                d.amounts.C172 = 2600.01;
              },
              "Стойността на поле 17.2 не може да надвишава 2600.00 лв.", F::kC172),
          Passes("17.2 at the ceiling",
                 [](D d) {
                   // The ceiling itself is accepted: 2600 passes and 2600.01 fails.
                   InWorkingMonth(2014, 3)(d);
                   d.amounts.C172 = 2600;
                 }),
          Fails(
              "19 negative",
              [](D d) {
                // Field 19 is tested in March 2016, whose rows admit it.
                InWorkingMonth(2016, 3)(d);
                d.amounts.C19 = -1;
              },
              "Сумата за социални разходи не може да е по-малka от 0", F::kC19),
          Fails(
              "19 above the ceiling",
              [](D d) {
                InWorkingMonth(2016, 3)(d);
                d.amounts.C19 = 3000.01;
              },
              "Сумата за социални разходи е грешна", F::kC19),
          Passes("19 within the ceiling",
                 [](D d) {
                   InWorkingMonth(2016, 3)(d);
                   d.amounts.C19 = 100;
                 }),
          // Eight hours on every working day: the income must reach the minimum 560 less 1.
          Fails("21 below the minimum", a(&A::C21, 558), "Грешен осигурителен доход", F::kC21),
          Passes("21 at the minimum", a(&A::C21, 559)),
          Fails("21 above the ceiling", a(&A::C21, 3000.01), "Грешен осигурителен доход", F::kC21),
          Passes("21 at the ceiling", a(&A::C21, 3000)),
          Fails("27 negative", a(&A::C27, -1), "Доходът в поле 27 не може да e по-малък от 0",
                F::kC27),
          Fails(
              "27 above the ceiling",
              [](D d) {
                // 21 is set to 600, so only 27 is out of range.
                InWorkingMonth(2014, 3)(d);
                d.amounts.C21 = 600;
                d.amounts.C27 = 3000.01;
              },
              "Доходът в поле 27 е грешен", F::kC27),
          Fails(
              "27 of kind 15 above its ceiling",
              [](D d) {
                // Kind 15 in 2013 has a lower ceiling of 400 for field 27.
                InWorkingMonth(2013, 3, "15")(d);
                d.amounts.C27 = 400.01;
              },
              "Доходът в поле 27 е грешен", F::kC27),
          Fails(
              "21 and 19 above the ceiling in 2006",
              [](D d) {
                // 600 + 2500 = 3100, over the 3000 allowed for 21 and 19 together in 2006.
                InWorkingMonth(2006, 3)(d);
                d.amounts.C19 = 600;
                d.amounts.C21 = 2500;
              },
              "Сумата от полета 21 и 19  не трябва да надвишава 3000.00 лв.", F::kC21),
          Fails(
              "21, 27 and 17 above the ceiling",
              [](D d) {
                // 500 + 2600 = 3100, over the 3000 allowed for the sum of 21, 27 and 17.
                d.amounts.C17 = 500;
                d.amounts.C21 = 2600;
              },
              "Сумата от полета 21, 27 и 17 не трябва да надвишава 3000.00 лв.", F::kC21),
          Fails(
              "21, 19, 27 and 17 above the ceiling in 2016",
              [](D d) {
                InWorkingMonth(2016, 3)(d);
                d.amounts.C19 = 500;
                d.amounts.C21 = 2600;
              },
              "Сумата от полета 21, 19, 27 и 17 не трябва да надвишава 3000.00 лв.", F::kC21),
          Passes("21, 27 and 17 at the ceiling",
                 [](D d) {
                   // 500 + 2500 = 3000 is exactly the ceiling and passes.
                   d.amounts.C27 = 500;
                   d.amounts.C21 = 2500;
                 }),
      });
}

TEST(RulesPage4, Kind98In2016) {
  RulesFixture fx;
  // Rows for kind 98 with no column conditions, so the base passes the combination check.
  fx.Social("200301", "98", {});
  fx.Health("200301", "98", {});
  const int wm = WeekdayCount(2016, 3);
  D1Declaration base = WorkingMonth(2016, 3);
  base.C12 = "98";
  test::ExpectCases(
      fx, 4, base,
      {
          Passes("full month", [](D) {}),
          Fails(
              "code 1 with income", [](D d) { d.days.c16.code = 1; },
              "Ако поле 12 = 98 и поле 21>0, то  16(1)=0", F::kC21),
          Fails(
              "three days short with income", [&](D d) { d.days.c16.days = wm - 3; },
              "Ако поле 12 = 98 и поле 21>0, то  поле 16 позиция (2 и 3) = работните дни в "
              "месеца +-2",
              F::kC21),
          Passes("two days over with income", [&](D d) { d.days.c16.days = wm + 2; }),
          Fails(
              "code 1 without income goes on to the combination",
              [](D d) {
                // Without income the kind 98 income rules do not apply, so code 1 goes on to the
                // combination check, which fails.
                d.days.c16.code = 1;
                d.amounts.C21 = 0;
              },
              "Има грешка в социалните осигуровки!", F::kNone),
          // The ceiling of kind 98 in 2016 is 1200.
          Fails(
              "its ceiling", [](D d) { d.amounts.C21 = 1200.01; }, "Грешен осигурителен доход",
              F::kC21),
      });
}

TEST(RulesPage4, CombinationsAndRatesAcrossTheChangeOfRules) {
  RulesFixture fx;
  // Kind 01 row with both universal fund rates at zero, used by the birth-year cases at the end.
  fx.Social("200301", "01", {{"C2601", "0"}, {"C2602", "0"}}, "1");
  auto rates = [](const char* social, const char* health) {
    return [=](D d) {
      d.rates.C2201 = social;
      d.rates.C2211 = health;
    };
  };
  // Month 12 runs the cases in December 2019 and month 1 runs them in January 2020.
  for (int month : {12, 1}) {
    const int year = month == 12 ? 2019 : 2020;
    // Tags each failure with its year, since the same case names run twice.
    SCOPED_TRACE(year);
    const bool new_rules = year == 2020;
    test::ExpectCases(
        fx, 4, WorkingMonth(year, month),
        {
            Passes("its rates", [](D) {}),
            Passes("second rate of the list",
                   [&](D d) {
                     // Before the change, 14.8 is the second of the two allowed social rates.
                     // After it, the base rate stays and the case simply passes.
                     if (!new_rules) d.rates.C2201 = "14.8";
                   }),
            Fails("the other version's social rate",
                  rates(new_rules ? "14.3" : "14.6", new_rules ? "5.0" : "4.8"),
                  "Има грешка в социалните осигуровки!", F::kNone),
            Fails("the other version's health rate",
                  rates(new_rules ? "14.6" : "14.3", new_rules ? "4.8" : "5.0"),
                  "Има грешка в здравните осигуровки!", F::kNone),
            // The minimum is 560 in December 2019 and 610 in January 2020.
            Fails(
                "below the minimum", [&](D d) { d.amounts.C21 = new_rules ? 608 : 558; },
                "Грешен осигурителен доход", F::kC21),
            Passes("at the minimum", [&](D d) { d.amounts.C21 = new_rules ? 609 : 559; }),
            // The ceiling is 3000 in December 2019 and 3400 in January 2020.
            Fails(
                "above the ceiling", [&](D d) { d.amounts.C21 = new_rules ? 3400.01 : 3000.01; },
                "Грешен осигурителен доход", F::kC21),
            Passes("at the ceiling", [&](D d) { d.amounts.C21 = new_rules ? 3400 : 3000; }),
        });
    // A cache over the fixture's database serves the direct lookups below.
    ReferenceCache cache(fx.db());
    const D1Declaration d = WorkingMonth(year, month);
    const std::vector<std::string> entries =
        new_rules ? std::vector<std::string>{"14.6"} : std::vector<std::string>{"14.3", "14.8"};
    EXPECT_EQ(DeclarationRateEntries(d, cache, F::kC2201), entries);
    EXPECT_EQ(DeclarationRateEntries(d, cache, F::kC2211),
              std::vector<std::string>{new_rules ? "5.0" : "4.8"});
    EXPECT_EQ(DeclarationCeilings(d, cache).L21, new_rules ? 3400 : 3000);
    EXPECT_EQ(DeclarationMinimumIncome(d, cache), new_rules ? 610 : 560);
  }
  // Born before 1960: VT01_d_1, where kind 01 also has a row without the universal fund.
  test::ExpectCases(
      fx, 4, WorkingMonth(2019, 12),
      {
          Passes("universal fund rates, any birth year", [](D d) { d.born_before_1960 = true; }),
          Passes("no universal fund, born before 1960",
                 [](D d) {
                   // For someone born before 1960, the row without the universal fund is accepted.
                   // The same rates fail without the birth flag in the next case.
                   d.born_before_1960 = true;
                   d.rates.C2601 = "0";
                   d.rates.C2602 = "0";
                 }),
          Fails(
              "no universal fund, born later",
              [](D d) {
                d.rates.C2601 = "0";
                d.rates.C2602 = "0";
              },
              "Има грешка в социалните осигуровки!", F::kNone),
      });
}

TEST(RulesPage4, Years2003And2004) {
  RulesFixture fx;
  D1Declaration base = WorkingMonth(2004, 3);
  const int wm = WeekdayCount(2004, 3);
  test::ExpectCases(
      fx, 4, base,
      {
          Passes("full month", [](D) {}),
          Passes("combination is asked, not checked", [](D d) { d.rates.C2201 = "15"; }),
          Fails(
              "19 above the ceiling", [](D d) { d.amounts.C19 = 3000.01; },
              "Сумата за социални разходи не може да надвишава 3000.00 лв.", F::kC19),
          Fails(
              "21 below the minimum by days", [](D d) { d.amounts.C21 = 500; },
              "Осигурителният доход не може да е по-малък от 560.00", F::kC21),
          Fails(
              "21 below the minimum by part of the days",
              [&](D d) {
                // With wm - 3 days in 16.1 and 3 in 16.2, the minimum falls to that share of 560.
                // For example, 20 days of 23 would give 20 × 560 / 23 ≈ 486.96, and 400 is below
                // it.
                d.days.C161 = wm - 3;
                d.days.C162 = 3;
                d.amounts.C21 = 400;
              },
              "Осигурителният доход не може да е по-малък от " +
                  FormatAmount((wm - 3) * 560.0 / wm),
              F::kC21),
          Fails(
              "21 above the ceiling", [](D d) { d.amounts.C21 = 3000.01; },
              "Осигурителният доход не може да надвишава 3000.00 лв.", F::kC21),
          Fails(
              "27 above the ceiling", [](D d) { d.amounts.C27 = 3000.01; },
              "Доходът в поле 27 не може да надвишава 3000.00 лв.", F::kC27),
          Fails(
              "27 of kind 15 above its ceiling",
              [](D d) {
                // Kind 15 in 2004 fails over 400 with its own message.
                d.C12 = "15";
                d.amounts.C27 = 400.01;
              },
              "Ако поле 12=15, то поле 27>0 и <=400.00", F::kC27),
          Fails(
              "21, 19, 27 and 17 above the ceiling",
              [](D d) {
                // 2000 + 1500 = 3500, over the 3000 allowed for the four fields together.
                d.amounts.C17 = 2000;
                d.amounts.C21 = 1500;
              },
              "Сумата от полета 21, 19, 27 и 17 не трябва да надвишава 3000.00 лв.", F::kC21),
      });
}

TEST(RulesPage5, GuaranteedReceivablesAndTax) {
  RulesFixture fx;
  // Marks field 29 as required for kind 20.
  fx.NotNull("C29", {"20"});
  fx.Social("200301", "20", {{"C30", "0.1"}});
  D1Declaration base = WorkingMonth(2010, 3);
  // With the fund rate at 0 the base passes the "no fund" case.
  base.rates.C30 = "0";
  test::ExpectCases(fx, 5, base,
                    {
                        Passes("no fund", [](D) {}),
                        Passes("fund with a rate",
                               [](D d) {
                                 d.C124 = "1";
                                 d.rates.C30 = "0.1";
                               }),
                        Fails(
                            "12.4 of kind 20 with a fund rate",
                            [](D d) {
                              // For kind 20 the message sends the user back to page 2 to clear
                              // 12.4, and it is reported on field 29.
                              d.C12 = "20";
                              d.C124 = "1";
                              d.rates.C30 = "0.1";
                            },
                            "При така попълнена декларация би трябвало поле 12.4 да е 0, а не "
                            "1.\r\nВърнете се на "
                            "страница 2, за да го промените! ",
                            F::kC29),
                        Fails(
                            "12.4 without a fund rate", [](D d) { d.C124 = "1"; },
                            "Когато поле 12.4=1 стойността на поле 29>0 и поле 30 >0.", F::kC29),
                        Fails(
                            "12.4 without pay",
                            [](D d) {
                              // With a rate but 29 at zero, 12.4 fails with the same message.
                              d.C124 = "1";
                              d.rates.C30 = "0.1";
                              d.amounts.C29 = 0;
                            },
                            "Когато поле 12.4=1 стойността на поле 29>0 и поле 30 >0.", F::kC29),
                        Fails(
                            "fund rate without 12.4", [](D d) { d.rates.C30 = "0.1"; },
                            "Когато поле 12.4=0, стойността на поле 30=0!", F::kC30),
                        Passes("no fund rate chosen", [](D d) { d.rates.C30.clear(); }),
                        Passes("fund rate without 12.4 from 2012",
                               [](D d) {
                                 // From 2012, a fund rate without 12.4 passes.
                                 InWorkingMonth(2012, 3)(d);
                                 d.rates.C30 = "0.1";
                               }),
                        Passes("fund rate of a kind not listed",
                               [](D d) {
                                 // Kind 19 has no row in the fixture and passes with a fund rate.
                                 d.C12 = "19";
                                 d.rates.C30 = "0.1";
                               }),
                        Fails(
                            "kind 90 without taxable income",
                            [](D d) {
                              // Kind 90 needs taxable income in field 31.
                              d.C12 = "90";
                              d.amounts.C31 = 0;
                              d.amounts.C31A = 0;
                            },
                            "За вид осигурен 90 поле 31 трябва да е > 0.", F::kC31),
                        Fails(
                            "tax without taxable income", [](D d) { d.amounts.C31 = 0; },
                            "Ако поле 31=0 то поле 31А трябва да е 0.", F::kC31A),
                        Passes("kind 41 tax without taxable income",
                               [](D d) {
                                 // Kind 41 is exempt from the rule that 31A must be zero when 31
                                 // is zero.
                                 d.C12 = "41";
                                 d.amounts.C31 = 0;
                               }),
                        Fails(
                            "32 without taxable income",
                            [](D d) {
                              // 31A is cleared too, so 32 is the only field left to fail.
                              d.amounts.C31 = 0;
                              d.amounts.C31A = 0;
                              d.amounts.C32 = 1;
                            },
                            "Ако поле 31=0 то поле 32 трябва да е 0.", F::kC32),
                        Fails(
                            "33 without taxable income",
                            [](D d) {
                              d.amounts.C31 = 0;
                              d.amounts.C31A = 0;
                              d.amounts.C33 = 1;
                            },
                            "Ако поле 31=0 то поле 33 трябва да е 0.", F::kC33),
                        Passes("deleting",
                               [](D d) {
                                 // Deleting skips the taxable income checks.
                                 d.correction = "3";
                                 d.amounts.C31 = 0;
                               }),
                    });
}

TEST(RulesFinal, CombinationFailureKindOfTheSave) {
  RulesFixture fx;
  // Pairs an edit of the December 2019 base with the failure kind that the final combination check
  // must return.
  struct Case {
    const char* name;
    std::function<void(D)> edit;
    CombinationFailure expected;
  };
  const Case cases[] = {
      {"December 2019", [](D) {}, CombinationFailure::kNone},
      {"January 2020", [](D d) { d = WorkingMonth(2020, 1); }, CombinationFailure::kNone},
      {"social", [](D d) { d.rates.C2201 = "15"; }, CombinationFailure::kSocial},
      {"health", [](D d) { d.rates.C2212 = "9"; }, CombinationFailure::kHealth},
      {"both",
       [](D d) {
         // Social rate 15 together with C18 set to "1" breaks both funds.
         d.rates.C2201 = "15";
         d.rates.C18 = "1";
       },
       CombinationFailure::kBoth},
      // Field 19 counts on saving in every year.
      {"field 19 in 2019", [](D d) { d.amounts.C19 = 5; }, CombinationFailure::kSocial},
      {"fund rate chosen", [](D d) { d.rates.C30 = "0.1"; }, CombinationFailure::kNone},
      {"pay without a pattern",
       [](D d) {
         // Zero pay in 29 and 34 does not fail the combination.
         d.amounts.C29 = 0;
         d.amounts.C34 = 0;
       },
       CombinationFailure::kNone},
      {"no change date", [](D d) { d.year = 2002; }, CombinationFailure::kNoChangeDate},
      {"deleting",
       [](D d) {
         d.correction = "3";
         d.rates.C2201 = "15";
       },
       CombinationFailure::kNone},
      {"2003 form", [](D d) { d = WorkingMonth(2003, 5); }, CombinationFailure::kNone},
      {"2003 field 24",
       [](D d) {
         // In the 2003 form, field 24 counts toward the social combination.
         d = WorkingMonth(2003, 5);
         d.amounts.C24 = 5;
       },
       CombinationFailure::kSocial},
  };
  // Each case edits its own fresh copy of the base, so no edit carries over to the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    D1Declaration d = WorkingMonth(2019, 12);
    c.edit(d);
    // A new cache for every case.
    ReferenceCache cache(fx.db());
    EXPECT_EQ(FinalCombinationCheck(d, cache), c.expected);
  }
  // Each failure kind maps to its own save question; no change date gets the generic one.
  EXPECT_EQ(CombinationQuestion(CombinationFailure::kSocial),
            "Има грешка при Социалните осигуровки\r\n Да се запишат ли все пак?");
  EXPECT_EQ(CombinationQuestion(CombinationFailure::kHealth),
            "Има грешка при Здравните осигуровки\r\n Да се запишат ли все пак?");
  EXPECT_EQ(CombinationQuestion(CombinationFailure::kBoth),
            "Има грешка при Социалните  и Здравните осигуровки\r\n Да се запишат ли все пак?");
  EXPECT_EQ(CombinationQuestion(CombinationFailure::kNoChangeDate),
            "Има грешка\r\n Да се запишат ли все пак?");
}

TEST(RulesMissingDates, NoSocialChangeDate) {
  RulesFixture fx;
  // Clears every social change date in the reference table, so no social rules can be found for
  // any month.
  fx.db().Execute("UPDATE DATEOFCHANGES SET SOCIAL = NULL");
  D1Declaration zero = WorkingMonth(2019, 12);
  zero.days = {};
  // Page 2 with 12.4 set fails without any message or field.
  test::ExpectCases(
      fx, 2, WorkingMonth(2019, 12),
      {
          Fails(
              "12.4 stays without a message", [](D d) { d.C124 = "1"; }, "", F::kNone),
      });
  // Field 16 at zero on page 3 also fails silently.
  test::ExpectCases(fx, 3, zero,
                    {
                        Fails(
                            "field 16 zero stays without a message", [](D) {}, "", F::kNone),
                    });
  // Page 4 still reports the social combination error.
  test::ExpectCases(fx, 4, WorkingMonth(2019, 12),
                    {
                        Fails(
                            "no combination is allowed", [](D) {},
                            "Има грешка в социалните осигуровки!", F::kNone),
                    });
}

TEST(RulesFields, AmountFields) {
  // An empty field reads as 0.
  EXPECT_EQ(ParseAmountField(""), 0);
  // Both the comma and the dot are accepted as the decimal separator.
  EXPECT_EQ(ParseAmountField("12,50"), 12.5);
  EXPECT_EQ(ParseAmountField("12.50"), 12.5);
  EXPECT_EQ(ParseAmountField("7"), 7);
  // More than one separator is rejected, whether the same or mixed.
  EXPECT_FALSE(ParseAmountField("1.2.3"));
  EXPECT_FALSE(ParseAmountField("1,2.3"));
  // A minus sign and inner spaces are rejected.
  EXPECT_FALSE(ParseAmountField("-5"));
  EXPECT_FALSE(ParseAmountField("1 000"));
  // Amount fields get a generic message, with 31.A written with a Latin A. A rate field such as
  // 2201 gets an empty string.
  EXPECT_EQ(AmountFieldMessage(F::kC171), "Некоректна стойност на поле 17.1");
  EXPECT_EQ(AmountFieldMessage(F::kC31A), "Некоректна стойност на поле 31.A");
  EXPECT_EQ(AmountFieldMessage(F::kC34), "Некоректна стойност на поле 34");
  EXPECT_EQ(AmountFieldMessage(F::kC2201), "");
}

}  // namespace
}  // namespace tarv
