// Pages 1 and 2 of the form 1 entry pages: identity, kind, activity, field 13 and the periods.
#include <gtest/gtest.h>

#include "form1/d1_rules.h"
#include "form1/rules_fixture.h"

namespace tarv {
namespace {

using test::Fails;
using test::Passes;
using test::RulesFixture;
using test::WorkingMonth;
using F = D1Field;
using D = D1Declaration&;

TEST(RulesPage1, IdentityAndNames) {
  RulesFixture fx;
  test::ExpectCases(
      fx, 1, WorkingMonth(2019, 12),
      {
          Passes("complete", [](D) {}),
          Fails(
              "R1.1 no year", [](D d) { d.year = 0; }, "Годината трябва да е попълнена", F::kYear),
          Fails(
              "R1.2 no identifier", [](D d) { d.EGN.clear(); }, "ЕГН-то трябва да е попълнено",
              F::kIdentifier),
          Fails(
              "R1.3 no family name", [](D d) { d.FAMILY.clear(); },
              "Полето 'Фамилия' трябва да е попълнено", F::kFamily),
          Fails(
              "R1.4 Latin letters", [](D d) { d.FAMILY = "IVANOV"; },
              "В полето 'Фамилия' е допустимо само големи букви на кирилица и символа тире \"-\"",
              F::kFamily),
          Fails(
              "R1.4 small letters", [](D d) { d.FAMILY = "Иванов"; },
              "В полето 'Фамилия' е допустимо само големи букви на кирилица и символа тире \"-\"",
              F::kFamily),
          Passes("R1.4 hyphen", [](D d) { d.FAMILY = "ИВАНОВА-ПЕТРОВА"; }),
          Passes("R1.5 25 letters",
                 [](D d) {
                   d.FAMILY.clear();
                   for (int i = 0; i < 25; ++i) d.FAMILY += "Ш";
                 }),
          Fails(
              "R1.5 26 letters",
              [](D d) {
                d.FAMILY.clear();
                for (int i = 0; i < 26; ++i) d.FAMILY += "Ш";
              },
              "'Фамилия' трябва да е не повече от 25 символа", F::kFamily),
          Fails(
              "R1.6 no initials", [](D d) { d.INITIALS.clear(); },
              "Полето 'Инициали' трябва да е попълнено", F::kInitials),
          Fails(
              "R1.7 small initials", [](D d) { d.INITIALS = "Ип"; },
              "В полето 'Инициали' е допустимо само големи букви на кирилица", F::kInitials),
          Fails(
              "R1.7 hyphen in initials", [](D d) { d.INITIALS = "И-"; },
              "В полето 'Инициали' е допустимо само големи букви на кирилица", F::kInitials),
      });
}

TEST(RulesPage1, BirthDataOfForeignersUpTo2014) {
  RulesFixture fx;
  D1Declaration foreign = WorkingMonth(2014, 3);
  foreign.ident_kind = IdentKind::kForeign;
  foreign.EGN = "1234567890";
  foreign.birth_day = 15;
  foreign.birth_month = 6;
  foreign.birth_year = "1980";
  foreign.sex = "1";
  test::ExpectCases(
      fx, 1, foreign,
      {
          Passes("complete", [](D) {}),
          Fails(
              "R1.8 day", [](D d) { d.birth_day = 0; },
              "Полето 'Дата на раждане Ден' трябва да е попълнено", F::kBirthDay),
          Fails(
              "R1.9 month", [](D d) { d.birth_month = 0; },
              "Полето 'Дата на раждане Месец' трябва да е попълнено", F::kBirthMonth),
          Fails(
              "R1.10 year empty", [](D d) { d.birth_year.clear(); },
              "Полето 'Дата на раждане Година' трябва да е попълнено", F::kBirthYear),
          Fails(
              "R1.11 three digits", [](D d) { d.birth_year = "198"; },
              "Полето 'Дата на раждане Година' трябва да е 4 разрядно", F::kBirthYear),
          Fails(
              "R1.12 not digits", [](D d) { d.birth_year = "19x0"; },
              "Полето 'Дата на раждане Година' е невалидно", F::kBirthYear),
          Fails(
              "R1.12 before 1880", [](D d) { d.birth_year = "1879"; },
              "Полето 'Дата на раждане Година' е невалидно", F::kBirthYear),
          Fails(
              "R1.12 after 2014", [](D d) { d.birth_year = "2015"; },
              "Полето 'Дата на раждане Година' е невалидно", F::kBirthYear),
          Passes("R1.12 1880", [](D d) { d.birth_year = "1880"; }),
          Fails(
              "R1.13 February of a leap year",
              [](D d) {
                d.birth_month = 2;
                d.birth_day = 30;
                d.birth_year = "1980";
              },
              "Ден на раждане не може да е по-голям от 29", F::kBirthDay),
          Fails(
              "R1.13 1900 is no leap year",
              [](D d) {
                d.birth_month = 2;
                d.birth_day = 29;
                d.birth_year = "1900";
              },
              "Ден на раждане не може да е по-голям от 28", F::kBirthDay),
          Passes("R1.13 29 February 2000",
                 [](D d) {
                   d.birth_month = 2;
                   d.birth_day = 29;
                   d.birth_year = "2000";
                 }),
          Fails(
              "R1.13 April",
              [](D d) {
                d.birth_month = 4;
                d.birth_day = 31;
              },
              "Ден на раждане не може да е по-голям от 30", F::kBirthDay),
          Fails(
              "R1.14 sex", [](D d) { d.sex.clear(); }, "Полето 'Пол' трябва да е попълнено",
              F::kSex),
          Passes("an EGN needs no birth data",
                 [](D d) {
                   d.ident_kind = IdentKind::kEgn;
                   d.birth_day = 0;
                   d.sex.clear();
                 }),
          Passes("from 2015 no birth data",
                 [](D d) {
                   d.year = 2015;
                   d.birth_day = 0;
                 }),
          Passes("BULSTAT person from 2015",
                 [](D d) {
                   d.year = 2017;
                   d.ident_kind = IdentKind::kBulstat;
                   d.birth_year.clear();
                 }),
      });
}

TEST(RulesPage1, IdentifierFitsItsKind) {
  bool before1960 = true;
  EXPECT_TRUE(IdentifierFitsKind(IdentKind::kEgn, "7501010010", &before1960));
  EXPECT_FALSE(before1960);
  EXPECT_TRUE(IdentifierFitsKind(IdentKind::kEgn, "5501010016", &before1960));
  EXPECT_TRUE(before1960);
  EXPECT_FALSE(IdentifierFitsKind(IdentKind::kEgn, "7501010011", nullptr));  // check digit
  EXPECT_FALSE(IdentifierFitsKind(IdentKind::kEgn, "750101001", nullptr));
  EXPECT_TRUE(IdentifierFitsKind(IdentKind::kForeign, "1234567890", nullptr));
  EXPECT_FALSE(IdentifierFitsKind(IdentKind::kForeign, "123456789", nullptr));
  EXPECT_TRUE(IdentifierFitsKind(IdentKind::kBulstat, "123456789", nullptr));
  EXPECT_FALSE(IdentifierFitsKind(IdentKind::kBulstat, "1234567890", nullptr));
}

TEST(RulesPage2, KindEmployerAndActivity) {
  RulesFixture fx;
  auto kind = [](const char* k) { return [k](D d) { d.C12 = k; }; };
  constexpr const char* k94Tail =
      "\r\nЗа вид осигурен 94 кл.12.1,кл.12.2 и кл.12.3 трябва да са попълнени\r\nили и трите "
      "са празни.";
  test::ExpectCases(
      fx, 2, WorkingMonth(2019, 12),
      {
          Passes("complete", [](D) {}),
          Fails("R2.1 no kind", kind(""), "Клетка 12 трябва да е попълнена", F::kC12),
          Fails(
              "R2.1 also when deleting",
              [](D d) {
                d.C12.clear();
                d.correction = "3";
              },
              "Клетка 12 трябва да е попълнена", F::kC12),
          Passes("deleting needs field 12 only",
                 [](D d) {
                   d.correction = "3";
                   d.C121.clear();
                   d.C122 = "x";
                   d.ends = {0, 5, 0, 0, 0};
                 }),
          Fails(
              "R2.2 kind 15 of another employer",
              [](D d) {
                d.C12 = "15";
                d.EIK = "831641791";
              },
              "Некоректен Булстат при вид осигурен 15!", F::kC12),
          Passes("R2.2 kind 89 of its employer", kind("89")),
          Passes("R2.2 before 2009",
                 [](D d) {
                   d.C12 = "88";
                   d.EIK = "831641791";
                   d.year = 2008;
                 }),
          Fails("R2.3 kind 98 of another employer", kind("98"),
                "Некоректен Булстат при вид осигурен 98!", F::kC12),
          Passes("R2.3 kind 98 of its employer",
                 [](D d) {
                   d.C12 = "98";
                   d.EIK = "3076253705";
                 }),
          Fails(
              "R2.4 kind 94 with activity 99",
              [](D d) {
                d.C12 = "94";
                d.C123 = " 99 ";
              },
              "За вид осигурен 94, кл.12.3 не може да е 99!", F::kC123),
          Fails(
              "R2.5 no group", [](D d) { d.C121.clear(); }, "Клетка 12.1 трябва да е попълнена!",
              F::kC121),
          Passes("R2.5 kind 94 with all three empty",
                 [](D d) {
                   d.C12 = "94";
                   d.C121.clear();
                   d.C122.clear();
                   d.C123.clear();
                 }),
          Fails(
              "R2.5 kind 94 with only 12.2",
              [](D d) {
                d.C12 = "94";
                d.C121.clear();
                d.C123.clear();
              },
              std::string("Клетка 12.1 трябва да е попълнена!") + k94Tail, F::kC121),
          Passes("R2.5 inactive kind",
                 [](D d) {
                   d.C12 = "12";
                   d.C121.clear();
                   d.C122.clear();
                 }),
          Passes("R2.5 kind 93",
                 [](D d) {
                   d.C12 = "93";
                   d.C121.clear();
                 }),
          Fails(
              "R2.6 no 12.2", [](D d) { d.C122 = "  "; }, "Клетка 12.2 трябва да е попълнена!",
              F::kC122),
          Fails(
              "R2.7 no 12.3", [](D d) { d.C123.clear(); },
              "Не сте попълнили за този период 12.3.ПНИД на осигурителя!", F::kC122),
          Fails(
              "R2.8 unknown 12.2", [](D d) { d.C122 = "9999"; },
              "Клетка 12.2 - Липсва такъв код по НКИД", F::kC122),
          Fails(
              "R2.8 no change date: no message", [](D d) { d.year = 2002; }, "", F::kNone),
          Fails(
              "R2.9 group without a minimum", [](D d) { d.C121 = "4"; },
              "Клетка 12.1 - Липсва такъв код за ПНОИД = 01", F::kC121),
      });
}

TEST(RulesPage2, KindsWithoutInterruptionAndField13OfKind16) {
  RulesFixture fx;
  auto k16 = [](int year, int month, int a, int b) {
    return [=](D d) {
      d.C12 = "16";
      d.year = year;
      d.month = month;
      d.summed = {a, b};
    };
  };
  test::ExpectCases(
      fx, 2, WorkingMonth(2019, 12),
      {
          Fails(
              "R2.10 kind 22 ends",
              [](D d) {
                d.C12 = "22";
                d.starts[0] = 1;
                d.ends[0] = 10;
              },
              "При редовна декларация за вид осигурен 22 не може да има прекъсване на "
              "осигуряването!",
              F::kC15_1),
          Passes("R2.10 corrective",
                 [](D d) {
                   d.C12 = "22";
                   d.correction = "1";
                   d.starts[0] = 1;
                   d.ends[0] = 10;
                 }),
          Passes("R2.10 2008",
                 [](D d) {
                   d.C12 = "22";
                   d.year = 2008;
                   d.starts[0] = 1;
                   d.ends[0] = 10;
                 }),
          Fails(
              "R2.11 kind 23 starts later",
              [](D d) {
                d.C12 = "23";
                d.C13 = "1";
                d.starts[0] = 2;
              },
              "При редовна декларация за вид осигурен 23 и започване на осигуряването се попълва "
              "1 в поле 14.1!",
              F::kC15_1),
          Passes("R2.11 kind 23 starts on the 1st",
                 [](D d) {
                   d.C12 = "23";
                   d.C13 = "1";
                   d.starts[0] = 1;
                 }),
          Passes("kind 16 in 2019", k16(2019, 12, 4, 2)),
          Fails("R2.12", k16(2015, 5, 1, 1),
                "Ако поле 12=16 и поле 2 (месец) <=5 за 2015 година, то поле 13 позиция 1 е "
                "различна от 1!",
                F::kC13_1),
          Fails("R2.13", k16(2015, 5, 3, 0),
                "Ако поле 12=16 и поле 13 (позиция 1) <> 0 или празно,\r\nто и поле 13 (позиция 2) "
                "<= поле 13 (позиция 1), но различно от 0!",
                F::kC13_1),
          Passes("R2.13 both zero before June 2015", k16(2015, 5, 0, 0)),
          Fails(
              "R2.14", k16(2015, 6, 1, 1),
              "Ако поле 12=16 и поле 2 (месец) >5 за 2015 година, то поле 13 позиция 1 не може да "
              "< 2!",
              F::kC13_1),
          Fails(
              "R2.15", k16(2015, 6, 3, 0),
              "Ако поле 12=16 и поле 2 (месец) >5 за 2015 година, то поле 13 позиция 2 е различно "
              "от 0!",
              F::kC13_1),
          Fails("R2.16", k16(2016, 1, 1, 1), "Ако поле 12=16, то поле 13 позиция 1 не може да < 2!",
                F::kC13_1),
          Fails("R2.17", k16(2020, 1, 7, 1), "Ако поле 12=16 то поле 13 позиция 1 не може да > 6!",
                F::kC13_1),
          Fails("R2.18", k16(2020, 1, 6, 7), "Ако поле 12=16 то поле 13 позиция 2 не може да > 6!",
                F::kC13_2),
          Fails("R2.19", k16(2019, 12, 3, 4),
                "Ако поле 12=16 то поле 13 позиция 2 не може да > поле 13 позиция 1!", F::kC13_2),
          Passes("2014 is not checked", k16(2014, 12, 9, 9)),
          Fails("2021 below 2", k16(2021, 1, 1, 1),
                "Ако поле 12=16, то поле 13 позиция 1 не може да < 2!", F::kC13_1),
          Fails("2021 above 12", k16(2021, 1, 13, 1),
                "Ако поле 12=16 то поле 13 позиция 1 не може да > 12!", F::kC13_1),
          Fails("2021 second above 12", k16(2026, 1, 12, 13),
                "Ако поле 12=16 то поле 13 позиция 2 не може да > 12!", F::kC13_2),
          Fails("2021 second above first", k16(2021, 1, 4, 5),
                "Ако поле 12=16 то поле 13 позиция 2 не може да > поле 13 позиция 1!", F::kC13_2),
          Passes("2021 twelve months", k16(2021, 1, 12, 12)),
      });
}

TEST(RulesPage2, PeriodsOfInsurance) {
  RulesFixture fx;
  auto days = [](PeriodDays starts, PeriodDays ends) {
    return [=](D d) {
      d.starts = starts;
      d.ends = ends;
    };
  };
  // December 2019 has 31 days.
  test::ExpectCases(
      fx, 2, WorkingMonth(2019, 12),
      {
          Passes("two periods", days({2, 16, 0, 0, 0}, {13, 31, 0, 0, 0})),
          Fails("R2.22", days({1, 5, 32, 0, 0}, {3, 8, 0, 0, 0}),
                "Неправилен ден на възникване на осигуряване!", F::kC14_3),
          Fails("R2.29", days({0, 0, 0, 0, 0}, {0, 0, 0, 0, 32}),
                "Неправилен ден на прекъсване на осигуряване!", F::kC15_5),
          Fails(
              "R2.30", [](D d) { d.C13 = "1"; }, "Ако поле 13= 1, то 14.1>0 !", F::kC14_1),
          Fails("R2.31", days({10, 0, 0, 0, 0}, {5, 0, 0, 0, 0}),
                "Ако 14.1>0 и 15.1>0, то  поле 14.1=<15.1!", F::kC15_1),
          Fails("R2.34", days({1, 5, 10, 20, 0}, {3, 8, 12, 19, 0}),
                "Ако 14.4>0 и 15.4>0, то  поле 14.4=<15.4!", F::kC15_4),
          Fails("R2.36", days({1, 10, 0, 0, 0}, {12, 20, 0, 0, 0}),
                "Ако 14.2>0 и 15.1>0, то  поле 15.1<14.2!", F::kC15_1),
          Fails("R2.38", days({1, 5, 10, 15, 0}, {3, 8, 15, 20, 0}),
                "Ако 14.3>0 и 15.3>0, то  поле 15.3<14.4!", F::kC15_3),
          Fails("R2.40", days({0, 0, 0, 0, 0}, {0, 5, 0, 0, 0}), "Ако 15.1=0 то 15.2=0!",
                F::kC15_2),
          Fails("R2.43", days({0, 0, 0, 0, 0}, {0, 0, 0, 0, 5}), "Ако 15.1=0 то 15.5=0!",
                F::kC15_5),
          Fails("R2.44", days({10, 5, 0, 0, 0}, {0, 0, 0, 0, 0}),
                "Ако 14.1>0 и 14.2>0, то  поле 14.1<14.2!", F::kC14_1),
          Fails("R2.45", days({5, 10, 0, 0, 0}, {0, 0, 0, 0, 0}),
                "Ако 14.1>0 и 14.2>0, то  поле 15.1>0!", F::kC15_1),
          Fails("R2.46", days({1, 10, 10, 0, 0}, {5, 0, 0, 0, 0}),
                "Ако 14.1>0 и 14.2>0 и 14.3>0, то  поле 14.2<14.3!", F::kC14_2),
          Fails("R2.47", days({1, 10, 20, 0, 0}, {5, 0, 0, 0, 0}),
                "Ако 14.1>0 и 14.2>0 и 14.3>0, то  поле 15.2>0!", F::kC15_2),
          Fails("R2.49", days({1, 5, 10, 10, 0}, {3, 8, 0, 0, 0}),
                "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0, то  поле 14.3<14.4!", F::kC14_3),
          Fails("R2.50", days({1, 5, 10, 15, 0}, {3, 8, 0, 0, 0}),
                "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0, то  поле 15.3>0!", F::kC15_3),
          Fails("R2.52", days({1, 5, 10, 15, 15}, {3, 8, 12, 0, 0}),
                "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0 и 14.5>0, то  поле 14.4<14.5!", F::kC14_3),
          Fails("R2.53", days({1, 5, 10, 15, 20}, {3, 8, 12, 0, 0}),
                "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0 и 14.4>0, то  поле 15.4>0!", F::kC15_4),
          Passes("five periods", days({1, 5, 10, 15, 20}, {3, 8, 12, 17, 0})),
          // Period 1 left empty counts the whole month, period 2 adds its days again.
          Fails(
              "R2.55", days({0, 10, 0, 0, 0}, {0, 0, 0, 0, 0}),
              "Ако 14.1>0 или 14.2>0 или 14.3>0 или 14.4>0 или 14.5>0 или 15.1>0 или 15.2>0 или "
              "15.3>0 или 15.4>0 или 15.5>0, то 15.1-14.1+15.2-14.2+15.3-14.3+15.4-14.4+15.5-14.5 "
              "=< броя на календарните дни за месеца!",
              F::kC14_1),
      });
}

TEST(RulesPage2, GuaranteedReceivablesAndKind97) {
  RulesFixture fx;
  fx.Social("200301", "12", {{"C30", "0"}});
  test::ExpectCases(
      fx, 2, WorkingMonth(2019, 12),
      {
          Passes("R2.56 kind with a fund rate", [](D d) { d.C124 = "1"; }),
          Fails(
              "R2.56 kind without",
              [](D d) {
                d.C12 = "12";
                d.C124 = "1";
              },
              "При този вид осигурен няма задължение по ЗГВРС", F::kC124),
          Passes("R2.56 2004",
                 [](D d) {
                   d.C12 = "12";
                   d.C124 = "1";
                   d.year = 2004;
                 }),
          Fails(
              "R2.57",
              [](D d) {
                d.C12 = "97";
                d.year = 2015;
                d.month = 7;
                d.starts[0] = 19;
              },
              "Ако поле 12=97 и поле 1 и месеца е 7 и година 2015,  то  стойноста в поле 14 "
              "(позиция 1) >= 20",
              F::kC14_1),
          Passes("R2.57 from the 20th",
                 [](D d) {
                   d.C12 = "97";
                   d.year = 2015;
                   d.month = 7;
                   d.starts[0] = 20;
                 }),
      });
}

TEST(RulesPage2, CodeFieldsOnLeaving) {
  RulesFixture fx;
  ReferenceCache cache(fx.db());
  std::string code = "1";
  EXPECT_TRUE(CheckKindField(code, 2019, 12, cache).ok);
  EXPECT_EQ(code, "01");
  code = "55";
  CodeFieldVerdict verdict = CheckKindField(code, 2019, 12, cache);
  EXPECT_FALSE(verdict.ok);
  EXPECT_EQ(verdict.message, "Няма такъв код");
  EXPECT_TRUE(verdict.open_picker);
  EXPECT_EQ(code, "");
  code = "01";
  verdict = CheckKindField(code, 2002, 12, cache);
  EXPECT_EQ(verdict.message, "Има някаква грешка");
  EXPECT_FALSE(verdict.open_picker);
  EXPECT_EQ(code, "");
  code = "6";
  verdict = CheckActivityField(code, 2019, 12, cache);
  EXPECT_EQ(verdict.message, "Няма такъв код");
  code = "60";
  EXPECT_TRUE(CheckActivityField(code, 2019, 12, cache).ok);
}

}  // namespace
}  // namespace tarv
