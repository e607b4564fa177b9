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
  d.days = {};
  d.days.c16 = {code, days, p4, p5};
  d.days.C161 = days;
  d.days.C167 = days * p5;
}

// A different year and month with a full working month.
std::function<void(D)> In(int year, int month, const char* kind = "01") {
  return [=](D d) {
    d.year = year;
    d.month = month;
    d.C12 = kind;
    Worked(d, 0, WeekdayCount(year, month));
  };
}

TEST(RulesPage3, PassThroughAndCodeOfTheMonth) {
  RulesFixture fx;
  auto k16 = [](int year, int month) {
    return [=](D d) {
      d.year = year;
      d.month = month;
      d.C12 = "16";
      d.days = {};
      d.days.c16.code = 2;
    };
  };
  test::ExpectCases(
      fx, 3, WorkingMonth(2019, 12),
      {
          Passes("full month", [](D) {}),
          Passes("only health",
                 [](D d) {
                   d.only_health = true;
                   d.days.c16.code = 7;
                 }),
          Passes("only ZGVRS",
                 [](D d) {
                   d.only_zgvrs = true;
                   d.days.c16.days = 99;
                 }),
          Passes("deleting",
                 [](D d) {
                   d.correction = "3";
                   d.days.c16.days = 99;
                 }),
          Fails(
              "R3.1",
              [](D d) {
                In(2016, 3)(d);
                d.days.c16.code = 3;
              },
              "Кл.16. поз.1 не може да е > 2", F::kP1),
          Passes("from 2017 position 1 counts as 0", [](D d) { d.days.c16.code = 3; }),
          Fails(
              "R3.2",
              [](D d) {
                In(2016, 3)(d);
                d.days.c16.code = 2;
              },
              "Ако поле 12<>16, то допустимите стойности за поле 16 позиция 1 са 0 или 1!", F::kP2),
          Passes("kind 16 with code 2 alone", k16(2014, 3)),
          Fails(
              "R3.3",
              [&](D d) {
                k16(2014, 3)(d);
                d.summed = {3, 1};
              },
              "Ако поле 13 позиция 1 и позиция 2 са >0 и поле 12=16, то допустимите стойности за "
              "поле 16 позиция 1 са 0 или 1!",
              F::kP1),
          Fails(
              "R3.4", k16(2015, 6),
              "Ако поле 2 (месец) > 5 , то допустимите стойности за поле 16 позиция 1 са 0 или 1!",
              F::kP2),
          Fails(
              "R3.5 days",
              [&](D d) {
                k16(2014, 3)(d);
                d.days.c16.days = 5;
              },
              "Ако поле 16 позиция 1=2, то позиция 2,3,4,5 = 0!", F::kP2),
          Fails(
              "R3.5 position 5",
              [&](D d) {
                k16(2014, 3)(d);
                d.days.c16.contract_hours = 8;
              },
              "Ако поле 16 позиция 1=2, то позиция 2,3,4,5 = 0!", F::kP2),
          Fails(
              "R3.6",
              [&](D d) {
                k16(2014, 3)(d);
                d.days.C168 = 1;
              },
              "При 'Вид осигурен'=16 Клетки от 16.1-16.8 и 16А могат да са само 0", F::kC161),
          Fails(
              "R3.7", [](D d) { d.C12 = "90"; },
              "При 'Вид осигурен'=90 трябва да е маркирано без социална част!", F::kOnlyHealth),
      });
}

TEST(RulesPage3, Kinds28And85AndZeroField16) {
  RulesFixture fx;
  auto zero = [](const char* kind) {
    return [=](D d) {
      d.C12 = kind;
      d.days = {};
    };
  };
  // Kind 85 with its days in 16.2; December 2019 has 22 working days.
  auto k85 = [](int sick) {
    return [=](D d) {
      d.C12 = "85";
      d.days = {};
      d.days.C162 = sick;
    };
  };
  test::ExpectCases(
      fx, 3, WorkingMonth(2019, 12),
      {
          Fails(
              "R3.8", [](D d) { d.C12 = "28"; }, "При 'Вид осигурен'=28 16. може да бъде само 0000",
              F::kP1),
          Fails(
              "R3.8 2016", [](D d) { In(2016, 3, "28")(d); },
              "При 'Вид осигурен'=28 16. може да бъде само 00000", F::kP1),
          Fails(
              "R3.9",
              [&](D d) {
                zero("28")(d);
                d.days.C166 = 1;
              },
              "При 'Вид осигурен'=28 от Кл.16.1-16.8 и Кл.16.А трябва да бъдат само 0", F::kC161),
          Passes("kind 28 all zero", zero("28")),
          Fails(
              "R3.10", [](D d) { d.C12 = "85"; },
              "При 'Вид осигурен'=85 16. може да бъде само 0000", F::kP1),
          Fails(
              "R3.11",
              [&](D d) {
                k85(22)(d);
                d.days.C161 = 1;
              },
              "При 'Вид осигурен'=85 16.1. може да бъде само 00", F::kC161),
          Fails(
              "R3.12",
              [&](D d) {
                k85(22)(d);
                d.days.C163 = 1;
              },
              "При 'Вид осигурен'=85 16.3. може да бъде само 00", F::kC163),
          Fails(
              "R3.13",
              [&](D d) {
                k85(22)(d);
                d.days.C164 = 1;
              },
              "При 'Вид осигурен'=85 16.4. може да бъде само 00", F::kC164),
          Fails("R3.14 three days short", k85(19),
                "При 'Вид осигурен'=85 Сумата от 16.2, 16.5 и 16.6. трябва да е равна на ос.дни от "
                "14 "
                "и 15",
                F::kC162),
          Passes("R3.14 two days short", k85(20)),
          Passes("R3.14 spread over 16.5 and 16.6",
                 [&](D d) {
                   k85(10)(d);
                   d.days.C165 = 6;
                   d.days.C166 = 6;
                 }),
          Fails(
              "R3.15",
              [&](D d) {
                k85(22)(d);
                d.days.C16A = 1;
              },
              "При 'Вид осигурен'=85 16.A. може да бъде само 00", F::kC16A),
          Fails(
              "R3.16",
              [&](D d) {
                k85(22)(d);
                d.days.C167 = 1;
              },
              "При 'Вид осигурен'=85 16.7. може да бъде само 00", F::kC167),
          Fails(
              "R3.17",
              [&](D d) {
                k85(22)(d);
                d.days.C168 = 1;
              },
              "При 'Вид осигурен'=85 16.8. може да бъде само 00", F::kC168),
          Passes("kind 01 may have field 16 zero", zero("01")),
          Fails("R3.18", zero("99"), "При Вид осигурен 99 Поле 16 не може да е 0000", F::kP1),
          Fails(
              "R3.18 2016",
              [&](D d) {
                zero("99")(d);
                d.year = 2016;
              },
              "При Вид осигурен 99 Поле 16 не може да е 00000", F::kP1),
          Fails(
              "R3.20",
              [&](D d) {
                zero("01")(d);
                d.days.C162 = 3;
              },
              "При Вид осигурен 01 и Поле 16 = 0000\r\nПоле 16.2 трябва да е 0", F::kC162),
          Fails(
              "R3.25",
              [&](D d) {
                zero("01")(d);
                d.days.C16A = 3;
                d.days.C167 = 2;
              },
              "При Вид осигурен 01 и Поле 16 = 0000\r\nПоле 16.A трябва да е 0", F::kC16A),
          Fails(
              "R3.27 2014",
              [&](D d) {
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
  auto days = [](int code, int n) { return [=](D d) { Worked(d, code, n); }; };
  auto at = [](int year, int month, const char* kind, int code, int n) {
    return [=](D d) {
      In(year, month, kind)(d);
      Worked(d, code, n);
    };
  };
  const int wm2014 = WeekdayCount(2014, 3);
  const int wm2016 = WeekdayCount(2016, 3);
  const int wm2018 = WeekdayCount(2018, 3);
  const int wm2020 = WeekdayCount(2020, 3);
  test::ExpectCases(
      fx, 3, WorkingMonth(2019, 12),
      {
          Fails(
              "R3.28",
              [](D d) {
                d.C12 = "98";
                d.code15_1 = 1;
              },
              "Ако поле 12 = 98, то  16(1)=0", F::kP1),
          Passes("R3.28 code 0", [](D d) { d.C12 = "98"; }),
          Fails(
              "R3.29",
              [&](D d) {
                d.C12 = "41";
                days(0, wm2019 - 2)(d);
              },
              "Грешка в дните в поле 16-позиция 2 и 3!", F::kP2),
          Passes("R3.29 one day less",
                 [&](D d) {
                   d.C12 = "41";
                   days(0, wm2019 - 1)(d);
                 }),
          Fails(
              "R3.30",
              [&](D d) {
                d.starts[0] = 1;
                d.ends[0] = 10;
                days(0, 11)(d);
              },
              "Дните заключени между поле 14 и 15 не могат да бъдат повече от дните в периода!",
              F::kP2),
          Passes("R3.30 equal",
                 [&](D d) {
                   d.starts[0] = 1;
                   d.ends[0] = 10;
                   days(0, 8)(d);
                 }),
          Fails("R3.31", at(2014, 3, "01", 0, wm2014 + 3),
                "Дните не може да са повече от дните в съответния месец!", F::kP2),
          Fails(
              "R3.32", at(2015, 3, "01", 0, WeekdayCount(2015, 3) + 3),
              "Ако поле 12<>(16 и 97) дните не може да са \r\nповече от дните в съответния месец!",
              F::kP2),
          Fails("R3.33 2016", at(2016, 3, "01", 1, wm2016),
                "Ако поле 12<>16 и дните от поле 16 поз.2 и 3 са равни \r\nна дните в съответния "
                "месец\r\nто поле 16 поз.1 трябва да е 0!",
                F::kP2),
          Fails(
              "R3.33 2014", at(2014, 3, "01", 1, wm2014),
              "Ако дните от поле 16 поз.2 и 3 са равни \r\nна дните в съответния месец\r\nто поле "
              "16 поз.1 трябва да е 0!",
              F::kP2),
          Fails("R3.34", at(2014, 3, "01", 0, wm2014 - 3),
                "Ако поле 16 позиция 1=0 дните не може да са \r\nпо-малко от дните в съответния "
                "месец!",
                F::kP2),
          Passes("R3.34 two days less", at(2014, 3, "01", 0, wm2014 - 2)),
          Fails("R3.35", at(2016, 3, "01", 0, wm2016 - 3),
                "Ако поле 16 позиция 1=0 и поле 12<>(16, 97 и 71) дните не може да са \r\nпо-малко "
                "от дните в съответния месец!",
                F::kP2),
          Passes("R3.35 kind 71", at(2016, 3, "71", 0, wm2016 - 3)),
          Fails("R3.37 2016", at(2016, 3, "01", 0, wm2016 + 3),
                "Ако поле 16 позиция 1=0 и поле 12<>16 дните не може да са \r\nповече от дните в "
                "съответния месец!",
                F::kP2),
          Fails("R3.37", days(0, wm2019 + 3),
                "Ако поле 12<>16 дните не може да са \r\nповече от дните в съответния месец!",
                F::kP2),
          Fails(
              "R3.38", at(2019, 12, "16", 0, 34),
              "Ако поле 16 позиции 1 и 2>0 и поле 12=16 дните не може да са \r\nповече от дните в "
              "съответния месец!",
              F::kP2),
          Fails(
              "R3.38 2016", at(2016, 3, "16", 0, 34),
              "Ако поле 16 позиции 2 и 3>0 и поле 12=16 дните не може да са \r\nповече от дните в "
              "съответния месец!",
              F::kP2),
          Fails("R3.39", at(2016, 3, "16", 1, 31),
                "Ако поле 12<>16 и дните от поле 16 поз.2 и 3 са равни \r\nна дните в съответния "
                "месец\r\nто поле 16 поз.1 трябва да е 0!",
                F::kP2),
          Fails(
              "R3.40", [&](D d) { at(2016, 3, "16", 1, 0)(d); },
              "Ако поле 12=16 и поле 16 позиции 2 и 3 е 0 и поле 16  позиции 4 и 5 > 0, то поле 16 "
              "позиция 1 = 0!",
              F::kP2),
          Fails(
              "R3.41", at(2018, 3, "01", 0, wm2018 - 3),
              "Ако поле 12<>16 и 99 и поле 16 позиция 1 и 2 <( броя на работните дни в месеца "
              "-2),\r\nто 14.1>0 или 15.1>0 или 14.2>0 или 15.2>0 или 14.3>0 или 15.3>0 или 14.4>0 "
              "или 15.4>0 или 14.5>0 или 15.5>0!",
              F::kNone),
          Passes("R3.41 kind 16", at(2018, 3, "16", 0, wm2018 - 3)),
          Fails(
              "R3.42", days(0, wm2019 - 3),
              "Ако поле 12<>16 и 99 и поле 16 позиция 1 и 2 <( броя на работните дни в месеца "
              "-2),\r\nто 14.1>0 или 15.1>0 или 14.2>0 или 15.2>0 или 14.3>0 или 15.3>0 или 14.4>0 "
              "или 15.4>0 или 14.5>0 или 15.5>0!",
              F::kNone),
          Passes("R3.42 kind 99",
                 [&](D d) {
                   d.C12 = "99";
                   days(0, wm2019 - 3)(d);
                 }),
          Fails(
              "R3.43", at(2020, 3, "01", 0, wm2020 - 3),
              "Ако поле 12<>16 и 99 и поле 16 позиция 1 и 2 <( броя на работните дни в месеца "
              "-2),то 14.1>0 или 15.1>0 или 14.2>0 или 15.2>0 или 14.3>0 или 15.3>0 или 14.4>0 или "
              "15.4>0 или 14.5>0 или 15.5>0!",
              F::kNone),
          Fails(
              "R3.44", at(2026, 3, "99", 0, WeekdayCount(2026, 3) - 6),
              "Ако поле 12 = 99 и поле 16 позиция 1 и 2 <( броя на работните дни в месеца -5), то "
              "14.1>0 или 15.1>0 или 14.2>0 или 15.2>0 или 14.3>0 или 15.3>0 или 14.4>0 или 15.4>0 "
              "или 14.5>0 или 15.5>0!",
              F::kNone),
          Passes("R3.44 five days less", at(2020, 3, "99", 0, wm2020 - 5)),
          Fails(
              "R3.49",
              [&](D d) {
                d.starts[0] = 1;
                d.ends[0] = 31;
                days(0, wm2019 + 3)(d);
              },
              "Дните са повече от допустимите работни дни в месеца.", F::kP2),
          Passes("R3.49 two days more",
                 [&](D d) {
                   d.starts[0] = 1;
                   d.ends[0] = 31;
                   days(0, wm2019 + 2)(d);
                 }),
          Fails("R3.51", at(2016, 3, "01", 1, wm2016 - 1),
                "При непълен месец е необходимо да се попълва\r\nстойност за ден на прекр. или "
                "започване на осигуряването",
                F::kP1),
          Fails(
              "R3.52",
              [&](D d) {
                at(2016, 3, "01", 1, 0)(d);
                d.starts[0] = 10;
              },
              "При непълен месец не може Поле 16 поз.2 и 3 да са 0", F::kP2),
          // 1 March 2016 is a Tuesday: from the 2nd one working day is outside the period.
          Fails(
              "R3.53",
              [&](D d) {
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
  auto hours = [](int p4, int p5) {
    return [=](D d) {
      d.days.c16.statutory_hours = p4;
      d.days.c16.contract_hours = p5;
    };
  };
  auto at = [&](int year, int month, int p4, int p5) {
    return [=](D d) {
      In(year, month, "97")(d);
      hours(p4, p5)(d);
    };
  };
  constexpr const char* kWrong = "Некоректна стойност в поле 16 позиция 3 и 4!";
  test::ExpectCases(
      fx, 3, WorkingMonth(2019, 12),
      {
          Fails(
              "R3.45",
              [](D d) {
                d.C12 = "97";
                Worked(d, 0, 32);
              },
              "Ако поле 12=97 или 71, то поле 16 поз.2 и 3 са <= на броя на\r\nдните в съответния "
              "месец!",
              F::kP2),
          Fails(
              "R3.45 kind 71 in 2016",
              [](D d) {
                In(2016, 3, "71")(d);
                Worked(d, 0, 32);
              },
              "Ако поле 12=97 или 71, то поле 16 поз.2 и 3 са <= на броя на\r\nдните в съответния "
              "месец!",
              F::kP2),
          Passes("R3.46 four hours", at(2019, 12, 8, 4)),
          Fails("R3.46 six hours", at(2019, 12, 8, 6), kWrong, F::kP5),
          Fails("R3.46 statutory 7", at(2019, 12, 7, 4), kWrong, F::kP5),
          Passes("R3.46 six hours in April 2020", at(2020, 4, 8, 6)),
          Fails("R3.46 six hours in April 2021", at(2021, 4, 8, 6), kWrong, F::kP5),
          Fails("R3.47 2017", at(2017, 3, 8, 4), kWrong, F::kP5),
          Fails("R3.47 2016", at(2016, 3, 8, 4),
                "Ако поле 12=97, то поле 16 позиция 4 = поле 16 позиция 5 = 8!", F::kP5),
          Passes("R3.47 eight hours in 2016", at(2016, 3, 8, 8)),
          Fails(
              "R3.48",
              [](D d) {
                d.C12 = "97";
                d.starts[0] = 1;
                d.ends[0] = 10;
                Worked(d, 0, 9);
              },
              "Дните заключени между поле 14 и 15 следва да бъдат равни на дните в периода!",
              F::kP2),
          Passes("R3.48 equal",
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
  const int wm = WeekdayCount(2019, 12);
  auto hours = [](int p4, int p5) {
    return [=](D d) {
      d.days.c16.statutory_hours = p4;
      d.days.c16.contract_hours = p5;
    };
  };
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
              "R3.54", [](D d) { d.days.C161 -= 1; },
              "Дните в поле 16-позиция 1 и 2 трябва да са равни на сборът от дните в полета "
              "16.1-16.5 и 16.А",
              F::kC161),
          Fails(
              "R3.54 2018",
              [](D d) {
                In(2018, 3)(d);
                d.days.C161 -= 1;
                d.days.C162 = 2;
              },
              "Дните в поле 16-позиция 1 и 2 трябва да са равни на сборът от дните в полета "
              "16.1-16.4 и 16.А",
              F::kC161),
          Fails(
              "R3.54 2016",
              [](D d) {
                In(2016, 3)(d);
                d.days.C161 -= 1;
              },
              "Дните в поле 16-позиция 2 и 3 трябва да са равни на сборът от дните в полета "
              "16.1-16.4 и 16.А",
              F::kC161),
          Fails(
              "R3.54 2014",
              [](D d) {
                In(2014, 3)(d);
                d.days.C161 -= 1;
              },
              "Дните в поле 16-позиция 2 и 3 трябва да са равни на сборът от дните в полета "
              "16.1-16.6 и 16.А",
              F::kC161),
          Passes("R3.54 days spread",
                 [](D d) {
                   d.days.C161 -= 3;
                   d.days.C162 = 2;
                   d.days.C16A = 1;
                   d.days.C167 = 150;
                 }),
          Fails("R3.55", hours(5, 5), "Некоректни стойности в  поле 16 позиция 3", F::kP4),
          Fails(
              "R3.55 2016",
              [&](D d) {
                In(2016, 3)(d);
                hours(5, 5)(d);
              },
              "Некоректни стойности в  поле 16 позиция 4", F::kP4),
          Passes("R3.55 kind 99",
                 [&](D d) {
                   d.C12 = "99";
                   hours(5, 5)(d);
                   d.days.C167 = 100;
                 }),
          Fails("R3.56", hours(8, 0), "За Код осигурен-01 Позиция 4 на 16. трябва да е >0", F::kP5),
          Fails(
              "R3.56 2016",
              [&](D d) {
                In(2016, 3)(d);
                hours(8, 0)(d);
              },
              "За Код осигурен-01 Позиция 5 на 16. трябва да е >0", F::kP5),
          Fails("R3.57", hours(6, 8),
                "За Код осигурен-01 Позиция 4 на 16. трябва да е <= от позиция 3", F::kP5),
          Passes("R3.57 part time",
                 [&](D d) {
                   hours(8, 4)(d);
                   d.days.C167 = wm * 4;
                 }),
          Fails(
              "R3.58", [](D d) { d.C12 = "12"; },
              "За Код осигурен-12 Позиция 3 на 16. трябва да е 0", F::kP4),
          Fails(
              "R3.59",
              [&](D d) {
                d.C12 = "12";
                hours(0, 8)(d);
              },
              "За Код осигурен-12 Позиция 4 на 16. трябва да е 0", F::kP5),
          Fails(
              "R3.60",
              [&](D d) {
                d.C12 = "12";
                hours(0, 0)(d);
              },
              "За Код осигурен-12 Клетка 16.7 трябва да е 0", F::kC167),
          Passes("R3.60 no hours",
                 [&](D d) {
                   d.C12 = "12";
                   hours(0, 0)(d);
                   d.days.C167 = 0;
                 }),
          // 22 days of 8 hours: at least 22 * 8 - (8 + 22) / 2 = 161 hours.
          Fails(
              "R3.61", [](D d) { d.days.C167 = 160; }, "Некоректна стойност на поле 16.7",
              F::kC167),
          Passes("R3.61 least hours", [](D d) { d.days.C167 = 161; }),
          Fails(
              "R3.62",
              [&](D d) {
                d.C12 = "23";
                d.correction = "1";
                d.days.C161 = 0;
                d.days.C164 = wm;
              },
              "При корекция с вид 23 е задължително да има дни в поле 16.1", F::kC161),
          Passes("R3.62 regular",
                 [&](D d) {
                   d.C12 = "23";
                   d.days.C161 = 0;
                   d.days.C164 = wm;
                 }),
          Fails("R3.63", k94(8, 0, 0), "Ако полета 12 = 94 и 16(3)>0 , то  16(4)>0", F::kP5),
          Fails(
              "R3.63 2016",
              [&](D d) {
                In(2016, 3, "94")(d);
                hours(8, 0)(d);
              },
              "Ако полета 12 = 94 и 16(4)>0 , то  16(5)>0", F::kP5),
          Fails("R3.64", k94(0, 8, 0), "Ако полета 12 = 94 и 16(3)=0 , то  16(4)=0", F::kP5),
          Fails("R3.65", k94(6, 8, 176),
                "За Код осигурен-94 Позиция 4 на 16. трябва да е <= от позиция 3", F::kP5),
          Fails("R3.66", k94(8, 8, 0),
                "Ако полета 12 = 94 и 16(3)>0 и 16(4)>0 и 16.1>0 то поле 16.7>0", F::kC167),
          Fails("R3.67", k94(8, 8, 100), "Некоректна стойност на поле 16.7", F::kC167),
          Fails("R3.68", k94(0, 0, 5), "Ако полета 12 = 94 и 16(3)=0 то поле 16.7=0", F::kC167),
          Passes("kind 94 without working time", k94(0, 0, 0)),
          Passes("kind 94 full time", k94(8, 8, 176)),
      });
}

TEST(RulesPage3, DigitBoxes) {
  EXPECT_EQ(ParseDigitBox("", 9), 0);
  EXPECT_EQ(ParseDigitBox("7", 9), 7);
  EXPECT_EQ(ParseDigitBox("2", 2), 2);
  EXPECT_FALSE(ParseDigitBox("3", 2));
  EXPECT_FALSE(ParseDigitBox("x", 9));
  EXPECT_FALSE(ParseDigitBox("12", 9));
}

}  // namespace
}  // namespace tarv
