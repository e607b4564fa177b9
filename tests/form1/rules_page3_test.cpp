// Page 3 of the form 1 entry pages: field 16 and its day and hour counts.
#include <gtest/gtest.h>

#include "form1/d1_rules.h"
#include "form1/rules_fixture.h"

namespace tarv {
namespace {

using test::Fails;
using test::Passes;
using test::RulesFixture;
using test::WeekdayCount;
using test::WorkingMonth;
using F = D1Field;
using D = D1Declaration&;

// Field 16 with days worked (16.1) equal to its days and eight hours a day.
void Worked(D d, int code, int days, int p4 = 8, int p5 = 8) {
  // Clears every day count first, so cells left from the base month, such as 16.2 or 16.8, cannot
  // spoil the sums that the page 3 rules compare.
  d.days = {};
  // Fills field 16 from the code, the days and the two hour positions; p4 and p5 default to eight
  // hours.
  d.days.c16 = {code, days, p4, p5};
  // All the days go to 16.1, so the sum of the cells equals the days of field 16 and no sum rule
  // fires.
  d.days.C161 = days;
  // Hours worked are days times the contract hours. For example, 22 days of 8 hours give 176, the
  // value with which the kind 94 full-time case passes.
  d.days.C167 = days * p5;
}

// A different year and month with a full working month.
std::function<void(D)> In(int year, int month, const char* kind = "01") {
  // Captures year, month and the kind pointer by value, so the returned edit outlives this call;
  // the kind text must live as long as the edit does, which string literals do.
  return [=](D d) {
    d.year = year;
    d.month = month;
    d.C12 = kind;
    // Code 0 with the month's weekday count makes a full working month of that year. Rates and
    // amounts are left as the edited declaration has them.
    Worked(d, 0, WeekdayCount(year, month));
  };
}

// Every case starts from the December 2019 working month and is checked by the page 3 rules.
TEST(RulesPage3, PassThroughAndCodeOfTheMonth) {
  RulesFixture fx;
  // Builds a kind 16 declaration with code 2 and every count at zero. The cases below show that
  // this shape passes in early years and fails once anything is added.
  auto k16 = [](int year, int month) {
    return [=](D d) {
      d.year = year;
      d.month = month;
      d.C12 = "16";
      d.days = {};
      d.days.c16.code = 2;
    };
  };
  // Each case names an edit of the base. It then expects page 3 either to pass or to fail with the
  // given message on the given field.
  test::ExpectCases(
      fx, 3, WorkingMonth(2019, 12),
      {
          Passes("full month", [](D) {}),
          Passes("only health",
                 [](D d) {
                   // With the health-only box set, code 7 in field 16 passes, so page 3 does not
                   // reject that code in this case.
                   d.only_health = true;
                   d.days.c16.code = 7;
                 }),
          Passes("only ZGVRS",
                 [](D d) {
                   // 99 days pass when only ZGVRS is set, as with the health-only box above.
                   d.only_zgvrs = true;
                   d.days.c16.days = 99;
                 }),
          Passes("deleting",
                 [](D d) {
                   // A correction of "3", the deleting case, lets even 99 days pass.
                   d.correction = "3";
                   d.days.c16.days = 99;
                 }),
          Fails(
              "position 1 above 2",
              [](D d) {
                // Moving to March 2016 makes code 3 fail on position 1. The next case keeps
                // December 2019 and passes with the same code.
                In(2016, 3)(d);
                d.days.c16.code = 3;
              },
              "Кл.16. поз.1 не може да е > 2", F::kP1),
          Passes("from 2017 position 1 counts as 0", [](D d) { d.days.c16.code = 3; }),
          Fails(
              "code 2 of another kind",
              [](D d) {
                // Code 2 is rejected for kind 01 in 2016. In the cases below it is accepted only
                // for kind 16, and from June 2015 not even there.
                In(2016, 3)(d);
                d.days.c16.code = 2;
              },
              "Ако поле 12<>16, то допустимите стойности за поле 16 позиция 1 са 0 или 1!", F::kP2),
          Passes("kind 16 with code 2 alone", k16(2014, 3)),
          Fails(
              "kind 16 with code 2 and a summed period",
              [&](D d) {
                // The kind 16 shape is applied first, so this case differs from the passing one
                // only by the summed period.
                k16(2014, 3)(d);
                // Both positions of the summed period are above zero, the condition under which
                // the message forbids code 2.
                d.summed = {3, 1};
              },
              "Ако поле 13 позиция 1 и позиция 2 са >0 и поле 12=16, то допустимите стойности за "
              "поле 16 позиция 1 са 0 или 1!",
              F::kP1),
          Fails(
              "kind 16 with code 2 from June 2015", k16(2015, 6),
              "Ако поле 2 (месец) > 5 , то допустимите стойности за поле 16 позиция 1 са 0 или 1!",
              F::kP2),
          Fails(
              "code 2 with days",
              [&](D d) {
                k16(2014, 3)(d);
                // Code 2 needs positions 2 to 5 at zero, so five days alone are enough to fail.
                d.days.c16.days = 5;
              },
              "Ако поле 16 позиция 1=2, то позиция 2,3,4,5 = 0!", F::kP2),
          Fails(
              "code 2 with contract hours",
              [&](D d) {
                k16(2014, 3)(d);
                // Eight contract hours break the same rule as the days, with the same message and
                // field.
                d.days.c16.contract_hours = 8;
              },
              "Ако поле 16 позиция 1=2, то позиция 2,3,4,5 = 0!", F::kP2),
          Fails(
              "kind 16 with code 2 and a day count",
              [&](D d) {
                k16(2014, 3)(d);
                // Even with field 16 clean, one count in 16.8 fails for kind 16, and the failure
                // is reported on 16.1.
                d.days.C168 = 1;
              },
              "При 'Вид осигурен'=16 Клетки от 16.1-16.8 и 16А могат да са само 0", F::kC161),
          Fails(
              "kind 90 without the health-only box", [](D d) { d.C12 = "90"; },
              "При 'Вид осигурен'=90 трябва да е маркирано без социална част!", F::kOnlyHealth),
      });
}

TEST(RulesPage3, Kinds28And85AndZeroField16) {
  RulesFixture fx;
  // Returns an edit that sets the kind and clears field 16 with all its count cells.
  auto zero = [](const char* kind) {
    return [=](D d) {
      d.C12 = kind;
      d.days = {};
    };
  };
  // Kind 85 with its days in 16.2; December 2019 has 22 working days.
  auto k85 = [](int sick) {
    // Only 16.2 is set. The code, the hours and 16.1 stay at zero, which kind 85 requires.
    return [=](D d) {
      d.C12 = "85";
      d.days = {};
      d.days.C162 = sick;
    };
  };
  // The first kind 28 and 85 cases keep the base's full field 16, which these kinds must not have,
  // so the failure is on position 1.
  test::ExpectCases(
      fx, 3, WorkingMonth(2019, 12),
      {
          Fails(
              "kind 28 with days", [](D d) { d.C12 = "28"; },
              "При 'Вид осигурен'=28 16. може да бъде само 0000", F::kP1),
          Fails(
              "kind 28 with days in 2016", [](D d) { In(2016, 3, "28")(d); },
              "При 'Вид осигурен'=28 16. може да бъде само 00000", F::kP1),
          Fails(
              "kind 28 with a day count",
              [&](D d) {
                // Field 16 is zero here, so the failure comes from the count cell 16.6 alone.
                zero("28")(d);
                d.days.C166 = 1;
              },
              "При 'Вид осигурен'=28 от Кл.16.1-16.8 и Кл.16.А трябва да бъдат само 0", F::kC161),
          Passes("kind 28 all zero", zero("28")),
          Fails(
              "kind 85 with days", [](D d) { d.C12 = "85"; },
              "При 'Вид осигурен'=85 16. може да бъде само 0000", F::kP1),
          Fails(
              "kind 85 with 16.1",
              [&](D d) {
                // Each of the next cases starts from a valid kind 85 with 22 days in 16.2 and adds
                // one forbidden cell, which is then named in the message and field.
                k85(22)(d);
                d.days.C161 = 1;
              },
              "При 'Вид осигурен'=85 16.1. може да бъде само 00", F::kC161),
          Fails(
              "kind 85 with 16.3",
              [&](D d) {
                k85(22)(d);
                d.days.C163 = 1;
              },
              "При 'Вид осигурен'=85 16.3. може да бъде само 00", F::kC163),
          Fails(
              "kind 85 with 16.4",
              [&](D d) {
                k85(22)(d);
                d.days.C164 = 1;
              },
              "При 'Вид осигурен'=85 16.4. може да бъде само 00", F::kC164),
          Fails("kind 85 three days short", k85(19),
                "При 'Вид осигурен'=85 Сумата от 16.2, 16.5 и 16.6. трябва да е равна на ос.дни от "
                "14 "
                "и 15",
                F::kC162),
          Passes("kind 85 two days short", k85(20)),
          Passes("kind 85 over 16.2, 16.5 and 16.6",
                 [&](D d) {
                   // 10 days in 16.2 plus 6 in 16.5 and 6 in 16.6 make 22, the working days of the
                   // base, so the sum rule passes. The cases above allow a shortfall of two days:
                   // 19 fails and 20 passes.
                   k85(10)(d);
                   d.days.C165 = 6;
                   d.days.C166 = 6;
                 }),
          Fails(
              "kind 85 with 16.А",
              [&](D d) {
                // 16.A is reported on its own field, as 16.1, 16.3 and 16.4 are above.
                k85(22)(d);
                d.days.C16A = 1;
              },
              "При 'Вид осигурен'=85 16.A. може да бъде само 00", F::kC16A),
          Fails(
              "kind 85 with 16.7",
              [&](D d) {
                // 16.7 and 16.8 in the next case follow the same pattern for kind 85.
                k85(22)(d);
                d.days.C167 = 1;
              },
              "При 'Вид осигурен'=85 16.7. може да бъде само 00", F::kC167),
          Fails(
              "kind 85 with 16.8",
              [&](D d) {
                k85(22)(d);
                d.days.C168 = 1;
              },
              "При 'Вид осигурен'=85 16.8. може да бъде само 00", F::kC168),
          Passes("kind 01 may have field 16 zero", zero("01")),
          Fails("kind 99 with field 16 zero", zero("99"),
                "При Вид осигурен 99 Поле 16 не може да е 0000", F::kP1),
          Fails(
              "kind 99 with field 16 zero in 2016",
              [&](D d) {
                // Only the year changes, and the message then asks for five zeros instead of four,
                // so the expected text of field 16 depends on the year.
                zero("99")(d);
                d.year = 2016;
              },
              "При Вид осигурен 99 Поле 16 не може да е 00000", F::kP1),
          Fails(
              "field 16 zero with 16.2",
              [&](D d) {
                // Kind 01 may leave field 16 zero, but then its count cells must be zero too; 16.2
                // is reported on its own field.
                zero("01")(d);
                d.days.C162 = 3;
              },
              "При Вид осигурен 01 и Поле 16 = 0000\r\nПоле 16.2 трябва да е 0", F::kC162),
          Fails(
              "field 16 zero with 16.А",
              [&](D d) {
                // 16.7 is set beside 16.A, yet the failure names 16.A.
                zero("01")(d);
                d.days.C16A = 3;
                d.days.C167 = 2;
              },
              "При Вид осигурен 01 и Поле 16 = 0000\r\nПоле 16.A трябва да е 0", F::kC16A),
          Fails(
              "field 16 zero with 16.8 in 2014",
              [&](D d) {
                // In 2014 the message uses the five-zero form, as in 2016.
                zero("01")(d);
                d.year = 2014;
                d.days.C168 = 3;
              },
              "При Вид осигурен 01 и Поле 16 = 00000\r\nПоле 16.8 трябва да е 0", F::kC168),
      });
}

TEST(RulesPage3, DaysAgainstTheMonth) {
  RulesFixture fx;
  const int wm2019 = WeekdayCount(2019, 12);  // 22; the month has 31 days
  // Edits the December 2019 base with the given code and n days.
  auto days = [](int code, int n) { return [=](D d) { Worked(d, code, n); }; };
  // In first sets the year, the month, the kind and a full month. Worked then replaces the days
  // with n, so only the month and kind of In remain.
  auto at = [](int year, int month, const char* kind, int code, int n) {
    return [=](D d) {
      In(year, month, kind)(d);
      Worked(d, code, n);
    };
  };
  // Weekday counts of the other months, used by the cases with days short of or over the month.
  const int wm2014 = WeekdayCount(2014, 3);
  const int wm2016 = WeekdayCount(2016, 3);
  const int wm2018 = WeekdayCount(2018, 3);
  const int wm2020 = WeekdayCount(2020, 3);
  // Most cases move the days around the weekday count. Three days short or over fail, two are
  // tolerated, and the year and kind choose which message text is expected.
  test::ExpectCases(
      fx, 3, WorkingMonth(2019, 12),
      {
          Fails(
              "kind 98 with a termination code",
              [](D d) {
                // The base has full days and code 0. Setting only the termination code 15.1 makes
                // kind 98 fail on position 1.
                d.C12 = "98";
                d.code15_1 = 1;
              },
              "Ако поле 12 = 98, то  16(1)=0", F::kP1),
          Passes("kind 98 without a termination code", [](D d) { d.C12 = "98"; }),
          Fails(
              "kind 41 two days short",
              [&](D d) {
                // For kind 41, two days short (20 of 22) fail on position 2, while one day short
                // passes in the next case.
                d.C12 = "41";
                days(0, wm2019 - 2)(d);
              },
              "Грешка в дните в поле 16-позиция 2 и 3!", F::kP2),
          Passes("kind 41 one day short",
                 [&](D d) {
                   d.C12 = "41";
                   days(0, wm2019 - 1)(d);
                 }),
          Fails(
              "more days than the periods",
              [&](D d) {
                // A period from day 1 to day 10 allows at most 10 days, so 11 fail here and 8 pass
                // in the next case.
                d.starts[0] = 1;
                d.ends[0] = 10;
                days(0, 11)(d);
              },
              "Дните заключени между поле 14 и 15 не могат да бъдат повече от дните в периода!",
              F::kP2),
          Passes("days within the periods",
                 [&](D d) {
                   d.starts[0] = 1;
                   d.ends[0] = 10;
                   days(0, 8)(d);
                 }),
          Fails("more days than the month in 2014", at(2014, 3, "01", 0, wm2014 + 3),
                "Дните не може да са повече от дните в съответния месец!", F::kP2),
          Fails(
              "more days than the month in 2015", at(2015, 3, "01", 0, WeekdayCount(2015, 3) + 3),
              "Ако поле 12<>(16 и 97) дните не може да са \r\nповече от дните в съответния месец!",
              F::kP2),
          Fails("full month with code 1 in 2016", at(2016, 3, "01", 1, wm2016),
                "Ако поле 12<>16 и дните от поле 16 поз.2 и 3 са равни \r\nна дните в съответния "
                "месец\r\nто поле 16 поз.1 трябва да е 0!",
                F::kP2),
          Fails(
              "full month with code 1 in 2014", at(2014, 3, "01", 1, wm2014),
              "Ако дните от поле 16 поз.2 и 3 са равни \r\nна дните в съответния месец\r\nто поле "
              "16 поз.1 трябва да е 0!",
              F::kP2),
          Fails("three days short in 2014", at(2014, 3, "01", 0, wm2014 - 3),
                "Ако поле 16 позиция 1=0 дните не може да са \r\nпо-малко от дните в съответния "
                "месец!",
                F::kP2),
          Passes("two days short in 2014", at(2014, 3, "01", 0, wm2014 - 2)),
          Fails("three days short in 2016", at(2016, 3, "01", 0, wm2016 - 3),
                "Ако поле 16 позиция 1=0 и поле 12<>(16, 97 и 71) дните не може да са \r\nпо-малко "
                "от дните в съответния месец!",
                F::kP2),
          Passes("kind 71 three days short in 2016", at(2016, 3, "71", 0, wm2016 - 3)),
          Fails("three days over in 2016", at(2016, 3, "01", 0, wm2016 + 3),
                "Ако поле 16 позиция 1=0 и поле 12<>16 дните не може да са \r\nповече от дните в "
                "съответния месец!",
                F::kP2),
          Fails("three days over", days(0, wm2019 + 3),
                "Ако поле 12<>16 дните не може да са \r\nповече от дните в съответния месец!",
                F::kP2),
          Fails(
              "kind 16 over the month", at(2019, 12, "16", 0, 34),
              "Ако поле 16 позиции 1 и 2>0 и поле 12=16 дните не може да са \r\nповече от дните в "
              "съответния месец!",
              F::kP2),
          Fails(
              "kind 16 over the month in 2016", at(2016, 3, "16", 0, 34),
              "Ако поле 16 позиции 2 и 3>0 и поле 12=16 дните не може да са \r\nповече от дните в "
              "съответния месец!",
              F::kP2),
          Fails("kind 16 full month with code 1", at(2016, 3, "16", 1, 31),
                "Ако поле 12<>16 и дните от поле 16 поз.2 и 3 са равни \r\nна дните в съответния "
                "месец\r\nто поле 16 поз.1 трябва да е 0!",
                F::kP2),
          Fails(
              "kind 16 with code 1 and no days", [&](D d) { at(2016, 3, "16", 1, 0)(d); },
              "Ако поле 12=16 и поле 16 позиции 2 и 3 е 0 и поле 16  позиции 4 и 5 > 0, то поле 16 "
              "позиция 1 = 0!",
              F::kP2),
          Fails(
              "three days short without periods in 2018", at(2018, 3, "01", 0, wm2018 - 3),
              "Ако поле 12<>16 и 99 и поле 16 позиция 1 и 2 <( броя на работните дни в месеца "
              "-2),\r\nто 14.1>0 или 15.1>0 или 14.2>0 или 15.2>0 или 14.3>0 или 15.3>0 или 14.4>0 "
              "или 15.4>0 или 14.5>0 или 15.5>0!",
              F::kNone),
          Passes("kind 16 three days short in 2018", at(2018, 3, "16", 0, wm2018 - 3)),
          Fails(
              "three days short without periods", days(0, wm2019 - 3),
              "Ако поле 12<>16 и 99 и поле 16 позиция 1 и 2 <( броя на работните дни в месеца "
              "-2),\r\nто 14.1>0 или 15.1>0 или 14.2>0 или 15.2>0 или 14.3>0 или 15.3>0 или 14.4>0 "
              "или 15.4>0 или 14.5>0 или 15.5>0!",
              F::kNone),
          Passes("kind 99 three days short",
                 [&](D d) {
                   // Kind 99 passes with 19 of 22 days, the shortfall that the case just above
                   // rejects for kind 01.
                   d.C12 = "99";
                   days(0, wm2019 - 3)(d);
                 }),
          Fails(
              "three days short without periods in 2020", at(2020, 3, "01", 0, wm2020 - 3),
              "Ако поле 12<>16 и 99 и поле 16 позиция 1 и 2 <( броя на работните дни в месеца "
              "-2),то 14.1>0 или 15.1>0 или 14.2>0 или 15.2>0 или 14.3>0 или 15.3>0 или 14.4>0 или "
              "15.4>0 или 14.5>0 или 15.5>0!",
              F::kNone),
          Fails(
              "kind 99 six days short", at(2026, 3, "99", 0, WeekdayCount(2026, 3) - 6),
              "Ако поле 12 = 99 и поле 16 позиция 1 и 2 <( броя на работните дни в месеца -5), то "
              "14.1>0 или 15.1>0 или 14.2>0 или 15.2>0 или 14.3>0 или 15.3>0 или 14.4>0 или 15.4>0 "
              "или 14.5>0 или 15.5>0!",
              F::kNone),
          Passes("kind 99 five days short", at(2020, 3, "99", 0, wm2020 - 5)),
          Fails(
              "three days over the working days of the periods",
              [&](D d) {
                // Days 1 to 31 cover all of December. Then 25 days, three over the 22 working
                // days, fail, and 24 pass in the next case.
                d.starts[0] = 1;
                d.ends[0] = 31;
                days(0, wm2019 + 3)(d);
              },
              "Дните са повече от допустимите работни дни в месеца.", F::kP2),
          Passes("two days over the working days of the periods",
                 [&](D d) {
                   d.starts[0] = 1;
                   d.ends[0] = 31;
                   days(0, wm2019 + 2)(d);
                 }),
          Fails("incomplete month with code 1 and no periods", at(2016, 3, "01", 1, wm2016 - 1),
                "При непълен месец е необходимо да се попълва\r\nстойност за ден на прекр. или "
                "започване на осигуряването",
                F::kP1),
          Fails(
              "code 1 with a period and no days",
              [&](D d) {
                // With a start day and code 1, zero days fail on position 2, since an incomplete
                // month needs days.
                at(2016, 3, "01", 1, 0)(d);
                d.starts[0] = 10;
              },
              "При непълен месец не може Поле 16 поз.2 и 3 да са 0", F::kP2),
          // 1 March 2016 is a Tuesday: from the 2nd one working day is outside the period.
          Fails(
              "full working month with code 1",
              [&](D d) {
                // The period starts on the 2nd, yet field 16 claims every weekday of March 2016
                // with code 1, so the failure is reported on position 1. One day fewer passes in
                // the next case.
                at(2016, 3, "01", 1, wm2016)(d);
                d.starts[0] = 2;
              },
              "При пълен работен месец се попълва 0 в поле 12 поз.1", F::kP1),
          Passes("incomplete month",
                 [&](D d) {
                   at(2016, 3, "01", 1, wm2016 - 1)(d);
                   d.starts[0] = 2;
                 }),
      });
}

TEST(RulesPage3, Kind97) {
  RulesFixture fx;
  // Sets position 4 to the statutory hours and position 5 to the contract hours.
  auto hours = [](int p4, int p5) {
    return [=](D d) {
      d.days.c16.statutory_hours = p4;
      d.days.c16.contract_hours = p5;
    };
  };
  // at captures hours by reference, but the returned closure copies hours, so it does not depend
  // on at's frame.
  auto at = [&](int year, int month, int p4, int p5) {
    return [=](D d) {
      In(year, month, "97")(d);
      hours(p4, p5)(d);
    };
  };
  constexpr const char* kWrong = "Некоректна стойност в поле 16 позиция 3 и 4!";
  // Besides the day rules, kind 97 accepts contract hours by year. Four of eight pass in December
  // 2019 but not in 2017; six pass in April 2020 but not in April 2021; in 2016 both positions
  // must be 8.
  test::ExpectCases(
      fx, 3, WorkingMonth(2019, 12),
      {
          Fails(
              "kind 97 with more days than the month",
              [](D d) {
                // 32 days exceed the 31 days of December, and kind 97 gets its own message for
                // this.
                d.C12 = "97";
                Worked(d, 0, 32);
              },
              "Ако поле 12=97 или 71, то поле 16 поз.2 и 3 са <= на броя на\r\nдните в съответния "
              "месец!",
              F::kP2),
          Fails(
              "kind 71 of 2016 with more days than the month",
              [](D d) {
                // Kind 71 in March 2016 shares this rule and message with kind 97.
                In(2016, 3, "71")(d);
                Worked(d, 0, 32);
              },
              "Ако поле 12=97 или 71, то поле 16 поз.2 и 3 са <= на броя на\r\nдните в съответния "
              "месец!",
              F::kP2),
          Passes("four hours", at(2019, 12, 8, 4)),
          Fails("six hours", at(2019, 12, 8, 6), kWrong, F::kP5),
          Fails("statutory 7", at(2019, 12, 7, 4), kWrong, F::kP5),
          Passes("six hours in April 2020", at(2020, 4, 8, 6)),
          Fails("six hours in April 2021", at(2021, 4, 8, 6), kWrong, F::kP5),
          Fails("four hours in 2017", at(2017, 3, 8, 4), kWrong, F::kP5),
          Fails("four hours in 2016", at(2016, 3, 8, 4),
                "Ако поле 12=97, то поле 16 позиция 4 = поле 16 позиция 5 = 8!", F::kP5),
          Passes("eight hours in 2016", at(2016, 3, 8, 8)),
          Fails(
              "fewer days than the periods",
              [](D d) {
                // For kind 97 the days must equal the 10 days of the period 1 to 10. Nine days
                // fail here, while kind 01 passes with 8 in the earlier test.
                d.C12 = "97";
                d.starts[0] = 1;
                d.ends[0] = 10;
                Worked(d, 0, 9);
              },
              "Дните заключени между поле 14 и 15 следва да бъдат равни на дните в периода!",
              F::kP2),
          Passes("as many days as the periods",
                 [](D d) {
                   d.C12 = "97";
                   d.starts[0] = 1;
                   d.ends[0] = 10;
                   Worked(d, 0, 10);
                 }),
      });
}

TEST(RulesPage3, SumsAndWorkingTime) {
  RulesFixture fx;
  // Working days of the December 2019 base, used to keep the cell sums and hours consistent.
  const int wm = WeekdayCount(2019, 12);
  auto hours = [](int p4, int p5) {
    return [=](D d) {
      d.days.c16.statutory_hours = p4;
      d.days.c16.contract_hours = p5;
    };
  };
  // Keeps the base's 22 days and 16.1 and sets only kind 94, the hours and 16.7.
  auto k94 = [&](int p4, int p5, int c167) {
    return [=](D d) {
      d.C12 = "94";
      hours(p4, p5)(d);
      d.days.C167 = c167;
    };
  };
  test::ExpectCases(
      fx, 3, WorkingMonth(2019, 12),
      {
          Fails(
              "16.1 one short of the sum", [](D d) { d.days.C161 -= 1; },
              "Дните в поле 16-позиция 1 и 2 трябва да са равни на сборът от дните в полета "
              "16.1-16.5 и 16.А",
              F::kC161),
          Fails(
              "16.1 one short of the sum in 2018",
              [](D d) {
                // In gives 16.1 the full March 2018 count. One less in 16.1 plus 2 in 16.2 is one
                // day over field 16, and the 2018 message names the cells 16.1 to 16.4.
                In(2018, 3)(d);
                d.days.C161 -= 1;
                d.days.C162 = 2;
              },
              "Дните в поле 16-позиция 1 и 2 трябва да са равни на сборът от дните в полета "
              "16.1-16.4 и 16.А",
              F::kC161),
          Fails(
              "16.1 one short of the sum in 2016",
              [](D d) {
                // The 2016 and 2014 cases differ only in the message: which positions are named
                // and which cells are summed.
                In(2016, 3)(d);
                d.days.C161 -= 1;
              },
              "Дните в поле 16-позиция 2 и 3 трябва да са равни на сборът от дните в полета "
              "16.1-16.4 и 16.А",
              F::kC161),
          Fails(
              "16.1 one short of the sum in 2014",
              [](D d) {
                In(2014, 3)(d);
                d.days.C161 -= 1;
              },
              "Дните в поле 16-позиция 2 и 3 трябва да са равни на сборът от дните в полета "
              "16.1-16.6 и 16.А",
              F::kC161),
          Passes("days spread over the counts",
                 [](D d) {
                   // Three days move out of 16.1 into 2 in 16.2 and 1 in 16.A, so the sum stays at
                   // 22.
                   d.days.C161 -= 3;
                   d.days.C162 = 2;
                   d.days.C16A = 1;
                   d.days.C167 = 150;
                 }),
          Fails("statutory 5 hours", hours(5, 5), "Некоректни стойности в  поле 16 позиция 3",
                F::kP4),
          Fails(
              "statutory 5 hours in 2016",
              [&](D d) {
                // In 2016 the message names position 4 instead of 3.
                In(2016, 3)(d);
                hours(5, 5)(d);
              },
              "Некоректни стойности в  поле 16 позиция 4", F::kP4),
          Passes("kind 99 with statutory 5 hours",
                 [&](D d) {
                   // Kind 99 accepts the 5 statutory hours that kind 01 rejects, here with 100
                   // hours in 16.7.
                   d.C12 = "99";
                   hours(5, 5)(d);
                   d.days.C167 = 100;
                 }),
          Fails("no contract hours", hours(8, 0),
                "За Код осигурен-01 Позиция 4 на 16. трябва да е >0", F::kP5),
          Fails(
              "no contract hours in 2016",
              [&](D d) {
                // In 2016 the message names position 5 instead of 4.
                In(2016, 3)(d);
                hours(8, 0)(d);
              },
              "За Код осигурен-01 Позиция 5 на 16. трябва да е >0", F::kP5),
          Fails("contract above statutory hours", hours(6, 8),
                "За Код осигурен-01 Позиция 4 на 16. трябва да е <= от позиция 3", F::kP5),
          Passes("part time",
                 [&](D d) {
                   // Four contract hours of eight, with 16.7 lowered to 22 × 4 = 88, pass the
                   // part-time checks.
                   hours(8, 4)(d);
                   d.days.C167 = wm * 4;
                 }),
          Fails(
              "kind 12 with statutory hours", [](D d) { d.C12 = "12"; },
              "За Код осигурен-12 Позиция 3 на 16. трябва да е 0", F::kP4),
          Fails(
              "kind 12 with contract hours",
              [&](D d) {
                // Kind 12 needs both hour positions and 16.7 at zero. Each case clears one more of
                // them and fails on the next; clearing all three passes.
                d.C12 = "12";
                hours(0, 8)(d);
              },
              "За Код осигурен-12 Позиция 4 на 16. трябва да е 0", F::kP5),
          Fails(
              "kind 12 with hours worked",
              [&](D d) {
                d.C12 = "12";
                hours(0, 0)(d);
              },
              "За Код осигурен-12 Клетка 16.7 трябва да е 0", F::kC167),
          Passes("kind 12 without hours worked",
                 [&](D d) {
                   d.C12 = "12";
                   hours(0, 0)(d);
                   d.days.C167 = 0;
                 }),
          // 22 days of 8 hours: at least 22 * 8 - (8 + 22) / 2 = 161 hours.
          Fails(
              "one hour short of the least", [](D d) { d.days.C167 = 160; },
              "Некоректна стойност на поле 16.7", F::kC167),
          Passes("the least hours", [](D d) { d.days.C167 = 161; }),
          Fails(
              "kind 23 correction without 16.1",
              [&](D d) {
                // 16.1 is emptied and its days go to 16.4, so the sum still holds. Only correction
                // "1" makes the empty 16.1 fail; the same edit without it passes.
                d.C12 = "23";
                d.correction = "1";
                d.days.C161 = 0;
                d.days.C164 = wm;
              },
              "При корекция с вид 23 е задължително да има дни в поле 16.1", F::kC161),
          Passes("kind 23 regular without 16.1",
                 [&](D d) {
                   d.C12 = "23";
                   d.days.C161 = 0;
                   d.days.C164 = wm;
                 }),
          Fails("kind 94 with statutory hours only", k94(8, 0, 0),
                "Ако полета 12 = 94 и 16(3)>0 , то  16(4)>0", F::kP5),
          Fails(
              "kind 94 with statutory hours only in 2016",
              [&](D d) {
                // In 2016 the message names positions 4 and 5 where December 2019 names 3 and 4.
                In(2016, 3, "94")(d);
                hours(8, 0)(d);
              },
              "Ако полета 12 = 94 и 16(4)>0 , то  16(5)>0", F::kP5),
          Fails("kind 94 with contract hours only", k94(0, 8, 0),
                "Ако полета 12 = 94 и 16(3)=0 , то  16(4)=0", F::kP5),
          Fails("kind 94 contract above statutory hours", k94(6, 8, 176),
                "За Код осигурен-94 Позиция 4 на 16. трябва да е <= от позиция 3", F::kP5),
          Fails("kind 94 without hours worked", k94(8, 8, 0),
                "Ако полета 12 = 94 и 16(3)>0 и 16(4)>0 и 16.1>0 то поле 16.7>0", F::kC167),
          Fails("kind 94 with too few hours worked", k94(8, 8, 100),
                "Некоректна стойност на поле 16.7", F::kC167),
          Fails("kind 94 with hours worked and no working time", k94(0, 0, 5),
                "Ако полета 12 = 94 и 16(3)=0 то поле 16.7=0", F::kC167),
          Passes("kind 94 without working time", k94(0, 0, 0)),
          Passes("kind 94 full time", k94(8, 8, 176)),
      });
}

TEST(RulesPage3, DigitBoxes) {
  // An empty box reads as 0.
  EXPECT_EQ(ParseDigitBox("", 9), 0);
  EXPECT_EQ(ParseDigitBox("7", 9), 7);
  EXPECT_EQ(ParseDigitBox("2", 2), 2);
  // A digit above the given maximum, 3 for a maximum of 2, is rejected; so are a letter and two
  // digits.
  EXPECT_FALSE(ParseDigitBox("3", 2));
  EXPECT_FALSE(ParseDigitBox("x", 9));
  EXPECT_FALSE(ParseDigitBox("12", 9));
}

}  // namespace
}  // namespace tarv
