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

// Page 1 from the December 2019 base: required fields, Cyrillic capitals only, a hyphen allowed in
// the family name but not in initials, and a 25-letter limit.
TEST(RulesPage1, IdentityAndNames) {
  RulesFixture fx;
  test::ExpectCases(
      fx, 1, WorkingMonth(2019, 12),
      {
          Passes("complete", [](D) {}),
          Fails(
              "no year", [](D d) { d.year = 0; }, "Годината трябва да е попълнена", F::kYear),
          Fails(
              "no identifier", [](D d) { d.EGN.clear(); }, "ЕГН-то трябва да е попълнено",
              F::kIdentifier),
          Fails(
              "no family name", [](D d) { d.FAMILY.clear(); },
              "Полето 'Фамилия' трябва да е попълнено", F::kFamily),
          Fails(
              "Latin letters in the family name", [](D d) { d.FAMILY = "IVANOV"; },
              "В полето 'Фамилия' е допустимо само големи букви на кирилица и символа тире \"-\"",
              F::kFamily),
          Fails(
              "small letters in the family name", [](D d) { d.FAMILY = "Иванов"; },
              "В полето 'Фамилия' е допустимо само големи букви на кирилица и символа тире \"-\"",
              F::kFamily),
          Passes("hyphen in the family name", [](D d) { d.FAMILY = "ИВАНОВА-ПЕТРОВА"; }),
          Passes("family name of 25 letters",
                 [](D d) {
                   // 25 letters is the longest family name that passes; the next case, with 26,
                   // fails.
                   d.FAMILY.clear();
                   for (int i = 0; i < 25; ++i) d.FAMILY += "Ш";
                 }),
          Fails(
              "family name of 26 letters",
              [](D d) {
                d.FAMILY.clear();
                for (int i = 0; i < 26; ++i) d.FAMILY += "Ш";
              },
              "'Фамилия' трябва да е не повече от 25 символа", F::kFamily),
          Fails(
              "no initials", [](D d) { d.INITIALS.clear(); },
              "Полето 'Инициали' трябва да е попълнено", F::kInitials),
          Fails(
              "small initials", [](D d) { d.INITIALS = "Ип"; },
              "В полето 'Инициали' е допустимо само големи букви на кирилица", F::kInitials),
          Fails(
              "hyphen in initials", [](D d) { d.INITIALS = "И-"; },
              "В полето 'Инициали' е допустимо само големи букви на кирилица", F::kInitials),
      });
}

// Up to 2014 a foreign identifier needs birth day, month and year and sex. The base is March 2014
// with a complete set. The cases bound the birth year from 1880 to 2014 and check the day against
// the month.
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
              "no birth day", [](D d) { d.birth_day = 0; },
              "Полето 'Дата на раждане Ден' трябва да е попълнено", F::kBirthDay),
          Fails(
              "no birth month", [](D d) { d.birth_month = 0; },
              "Полето 'Дата на раждане Месец' трябва да е попълнено", F::kBirthMonth),
          Fails(
              "no birth year", [](D d) { d.birth_year.clear(); },
              "Полето 'Дата на раждане Година' трябва да е попълнено", F::kBirthYear),
          Fails(
              "birth year of three digits", [](D d) { d.birth_year = "198"; },
              "Полето 'Дата на раждане Година' трябва да е 4 разрядно", F::kBirthYear),
          Fails(
              "birth year not digits", [](D d) { d.birth_year = "19x0"; },
              "Полето 'Дата на раждане Година' е невалидно", F::kBirthYear),
          Fails(
              "birth year before 1880", [](D d) { d.birth_year = "1879"; },
              "Полето 'Дата на раждане Година' е невалидно", F::kBirthYear),
          Fails(
              "birth year after 2014", [](D d) { d.birth_year = "2015"; },
              "Полето 'Дата на раждане Година' е невалидно", F::kBirthYear),
          Passes("birth year 1880", [](D d) { d.birth_year = "1880"; }),
          Fails(
              "30 February of a leap year",
              [](D d) {
                // 1980 is a leap year, so the bound on a February day is 29.
                d.birth_month = 2;
                d.birth_day = 30;
                d.birth_year = "1980";
              },
              "Ден на раждане не може да е по-голям от 29", F::kBirthDay),
          Fails(
              "29 February 1900: no leap year",
              [](D d) {
                // 1900 is divisible by 100 but not by 400, so it is no leap year and the bound is
                // 28.
                d.birth_month = 2;
                d.birth_day = 29;
                d.birth_year = "1900";
              },
              "Ден на раждане не може да е по-голям от 28", F::kBirthDay),
          Passes("29 February 2000",
                 [](D d) {
                   // 2000 is divisible by 400, so 29 February passes.
                   d.birth_month = 2;
                   d.birth_day = 29;
                   d.birth_year = "2000";
                 }),
          Fails(
              "31 April",
              [](D d) {
                // The year stays 1980 from the base; April has 30 days, so day 31 fails.
                d.birth_month = 4;
                d.birth_day = 31;
              },
              "Ден на раждане не може да е по-голям от 30", F::kBirthDay),
          Fails(
              "no sex", [](D d) { d.sex.clear(); }, "Полето 'Пол' трябва да е попълнено", F::kSex),
          Passes("an EGN needs no birth data",
                 [](D d) {
                   // With an EGN, the birth day and sex may be empty.
                   d.ident_kind = IdentKind::kEgn;
                   d.birth_day = 0;
                   d.sex.clear();
                 }),
          Passes("from 2015 no birth data",
                 [](D d) {
                   // From 2015 the birth data are not required, even for a foreign identifier.
                   d.year = 2015;
                   d.birth_day = 0;
                 }),
          Passes("BULSTAT person from 2015",
                 [](D d) {
                   // A BULSTAT identifier in 2017 needs no birth year.
                   d.year = 2017;
                   d.ident_kind = IdentKind::kBulstat;
                   d.birth_year.clear();
                 }),
      });
}

// Checks the identifier against its kind without the database. The optional out pointer receives
// the before1960 flag and may be null.
TEST(RulesPage1, IdentifierFitsItsKind) {
  // Preset to true to show that the call overwrites it: 7501010010 yields false, and 5501010016
  // yields true.
  bool before1960 = true;
  EXPECT_TRUE(IdentifierFitsKind(IdentKind::kEgn, "7501010010", &before1960));
  EXPECT_FALSE(before1960);
  EXPECT_TRUE(IdentifierFitsKind(IdentKind::kEgn, "5501010016", &before1960));
  EXPECT_TRUE(before1960);
  // Differs from the valid 7501010010 only in the last digit.
  EXPECT_FALSE(IdentifierFitsKind(IdentKind::kEgn, "7501010011", nullptr));  // check digit
  EXPECT_FALSE(IdentifierFitsKind(IdentKind::kEgn, "750101001", nullptr));
  // A foreign identifier must have 10 digits and a BULSTAT one 9; one digit more or less fails.
  EXPECT_TRUE(IdentifierFitsKind(IdentKind::kForeign, "1234567890", nullptr));
  EXPECT_FALSE(IdentifierFitsKind(IdentKind::kForeign, "123456789", nullptr));
  EXPECT_TRUE(IdentifierFitsKind(IdentKind::kBulstat, "123456789", nullptr));
  EXPECT_FALSE(IdentifierFitsKind(IdentKind::kBulstat, "1234567890", nullptr));
}

// Page 2 from the December 2019 base of kind 01, group 3, 12.2 0111 and 12.3 01. Year 2002
// precedes every change date, and the expected verdict has an empty message and no focus. Group 4
// fails because activity 01 has a minimum only for group 3.
TEST(RulesPage2, KindEmployerAndActivity) {
  RulesFixture fx;
  // Builds an edit that only sets field 12.
  auto kind = [](const char* k) { return [k](D d) { d.C12 = k; }; };
  // Lines appended, after CR LF, to the group message when the kind is 94 and the three group
  // fields are only partly filled.
  constexpr const char* k94Tail =
      "\r\nЗа вид осигурен 94 кл.12.1,кл.12.2 и кл.12.3 трябва да са попълнени\r\nили и трите "
      "са празни.";
  test::ExpectCases(fx, 2, WorkingMonth(2019, 12),
                    {
                        Passes("complete", [](D) {}),
                        Fails("no kind", kind(""), "Клетка 12 трябва да е попълнена", F::kC12),
                        Fails(
                            "no kind when deleting",
                            [](D d) {
                              d.C12.clear();
                              d.correction = "3";
                            },
                            "Клетка 12 трябва да е попълнена", F::kC12),
                        Passes("deleting needs field 12 only",
                               [](D d) {
                                 // With correction 3 only field 12 is checked, so an empty group,
                                 // an unknown 12.2 and an end day all pass.
                                 d.correction = "3";
                                 d.C121.clear();
                                 d.C122 = "x";
                                 d.ends = {0, 5, 0, 0, 0};
                               }),
                        Fails(
                            "kind 15 of another employer",
                            [](D d) {
                              // Kind 15 fails with this EIK, while kind 88 with the same EIK
                              // passes in 2008.
                              d.C12 = "15";
                              d.EIK = "831641791";
                            },
                            "Некоректен Булстат при вид осигурен 15!", F::kC12),
                        Passes("kind 89 of its employer", kind("89")),
                        Passes("kind 88 of another employer before 2009",
                               [](D d) {
                                 d.C12 = "88";
                                 d.EIK = "831641791";
                                 d.year = 2008;
                               }),
                        Fails("kind 98 of another employer", kind("98"),
                              "Некоректен Булстат при вид осигурен 98!", F::kC12),
                        Passes("kind 98 of its employer",
                               [](D d) {
                                 // Kind 98 passes with this EIK and fails with the base one.
                                 d.C12 = "98";
                                 d.EIK = "3076253705";
                               }),
                        Fails(
                            "kind 94 with activity 99",
                            [](D d) {
                              d.C12 = "94";
                              // Spaces around 99 still fail, so 12.3 is compared without them.
                              d.C123 = " 99 ";
                            },
                            "За вид осигурен 94, кл.12.3 не може да е 99!", F::kC123),
                        Fails(
                            "no group", [](D d) { d.C121.clear(); },
                            "Клетка 12.1 трябва да е попълнена!", F::kC121),
                        Passes("kind 94 with all three empty",
                               [](D d) {
                                 // For kind 94 all three group fields may be empty. Clearing only
                                 // two of them, as in the next case, fails with k94Tail appended.
                                 d.C12 = "94";
                                 d.C121.clear();
                                 d.C122.clear();
                                 d.C123.clear();
                               }),
                        Fails(
                            "kind 94 with only 12.2",
                            [](D d) {
                              d.C12 = "94";
                              d.C121.clear();
                              d.C123.clear();
                            },
                            std::string("Клетка 12.1 трябва да е попълнена!") + k94Tail, F::kC121),
                        Passes("inactive kind without a group",
                               [](D d) {
                                 // Kind 12 is not in ACTIVE_CELL12, so it needs neither a group
                                 // nor 12.2.
                                 d.C12 = "12";
                                 d.C121.clear();
                                 d.C122.clear();
                               }),
                        Passes("kind 93 without a group",
                               [](D d) {
                                 // Kind 93 is not active either; only the group is cleared here.
                                 d.C12 = "93";
                                 d.C121.clear();
                               }),
                        Fails(
                            "no 12.2", [](D d) { d.C122 = "  "; },
                            "Клетка 12.2 трябва да е попълнена!", F::kC122),
                        Fails(
                            "no 12.3", [](D d) { d.C123.clear(); },
                            "Не сте попълнили за този период 12.3.ПНИД на осигурителя!", F::kC122),
                        Fails(
                            "unknown 12.2", [](D d) { d.C122 = "9999"; },
                            "Клетка 12.2 - Липсва такъв код по НКИД", F::kC122),
                        Fails(
                            "no change date of the code lists: no message",
                            [](D d) { d.year = 2002; }, "", F::kNone),
                        Fails(
                            "group without a minimum", [](D d) { d.C121 = "4"; },
                            "Клетка 12.1 - Липсва такъв код за ПНОИД = 01", F::kC121),
                    });
}

// Kinds 22 and 23 may not interrupt or start late in a regular declaration, and field 13 of kind
// 16 has limits that change over the years.
TEST(RulesPage2, KindsWithoutInterruptionAndField13OfKind16) {
  RulesFixture fx;
  // Edit for kind 16 of a given month, with summed holding the two positions of field 13. As the
  // cases show, 2014 is not checked. Up to May 2015, position 1 may not be 1, and unless both are
  // 0, position 2 must be nonzero and not above position 1. From June 2015 position 1 is at least
  // 2 and position 2 is nonzero. Up to 2020 both stay at most 6, and from 2021 at most 12.
  // Position 2 never exceeds position 1.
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
              "kind 22 ends",
              [](D d) {
                // In a regular declaration kind 22 may not end within the month. The same days
                // pass in a correction (1) or in 2008.
                d.C12 = "22";
                d.starts[0] = 1;
                d.ends[0] = 10;
              },
              "При редовна декларация за вид осигурен 22 не може да има прекъсване на "
              "осигуряването!",
              F::kC15_1),
          Passes("kind 22 ends in a correction",
                 [](D d) {
                   d.C12 = "22";
                   d.correction = "1";
                   d.starts[0] = 1;
                   d.ends[0] = 10;
                 }),
          Passes("kind 22 ends in 2008",
                 [](D d) {
                   d.C12 = "22";
                   d.year = 2008;
                   d.starts[0] = 1;
                   d.ends[0] = 10;
                 }),
          Fails(
              "kind 23 starts later",
              [](D d) {
                // Kind 23 with field 13 at 1 must start on day 1.
                d.C12 = "23";
                d.C13 = "1";
                d.starts[0] = 2;
              },
              "При редовна декларация за вид осигурен 23 и започване на осигуряването се попълва "
              "1 в поле 14.1!",
              F::kC15_1),
          Passes("kind 23 starts on the 1st",
                 [](D d) {
                   d.C12 = "23";
                   d.C13 = "1";
                   d.starts[0] = 1;
                 }),
          Passes("kind 16 in 2019", k16(2019, 12, 4, 2)),
          Fails("kind 16 up to May 2015 with a period of one month", k16(2015, 5, 1, 1),
                "Ако поле 12=16 и поле 2 (месец) <=5 за 2015 година, то поле 13 позиция 1 е "
                "различна от 1!",
                F::kC13_1),
          Fails("kind 16 up to May 2015 with month 0 of the period", k16(2015, 5, 3, 0),
                "Ако поле 12=16 и поле 13 (позиция 1) <> 0 или празно,\r\nто и поле 13 (позиция 2) "
                "<= поле 13 (позиция 1), но различно от 0!",
                F::kC13_1),
          Passes("kind 16 with both zero before June 2015", k16(2015, 5, 0, 0)),
          Fails(
              "kind 16 from June 2015 with a period below 2", k16(2015, 6, 1, 1),
              "Ако поле 12=16 и поле 2 (месец) >5 за 2015 година, то поле 13 позиция 1 не може да "
              "< 2!",
              F::kC13_1),
          Fails(
              "kind 16 from June 2015 with month 0 of the period", k16(2015, 6, 3, 0),
              "Ако поле 12=16 и поле 2 (месец) >5 за 2015 година, то поле 13 позиция 2 е различно "
              "от 0!",
              F::kC13_1),
          Fails("kind 16 of 2016 with a period below 2", k16(2016, 1, 1, 1),
                "Ако поле 12=16, то поле 13 позиция 1 не може да < 2!", F::kC13_1),
          Fails("kind 16 with a period above 6", k16(2020, 1, 7, 1),
                "Ако поле 12=16 то поле 13 позиция 1 не може да > 6!", F::kC13_1),
          Fails("kind 16 with a month of the period above 6", k16(2020, 1, 6, 7),
                "Ако поле 12=16 то поле 13 позиция 2 не може да > 6!", F::kC13_2),
          Fails("kind 16 with the month beyond the period", k16(2019, 12, 3, 4),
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

// Starts 14.1 to 14.5 and ends 15.1 to 15.5 in December 2019, which has 31 days. Each day is at
// most 31, and a start is not after its end. Each end lies before the next start, and a later
// field needs the earlier ones. The total may not exceed the month: the two periods 2 to 13 and 16
// to 31 give 13-2+31-16 = 26.
TEST(RulesPage2, PeriodsOfInsurance) {
  RulesFixture fx;
  // Builds an edit that replaces both five-day arrays.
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
          Fails("start day 32", days({1, 5, 32, 0, 0}, {3, 8, 0, 0, 0}),
                "Неправилен ден на възникване на осигуряване!", F::kC14_3),
          Fails("end day 32", days({0, 0, 0, 0, 0}, {0, 0, 0, 0, 32}),
                "Неправилен ден на прекъсване на осигуряване!", F::kC15_5),
          Fails(
              "field 13 is 1 without 14.1", [](D d) { d.C13 = "1"; }, "Ако поле 13= 1, то 14.1>0 !",
              F::kC14_1),
          Fails("14.1 after 15.1", days({10, 0, 0, 0, 0}, {5, 0, 0, 0, 0}),
                "Ако 14.1>0 и 15.1>0, то  поле 14.1=<15.1!", F::kC15_1),
          Fails("14.4 after 15.4", days({1, 5, 10, 20, 0}, {3, 8, 12, 19, 0}),
                "Ако 14.4>0 и 15.4>0, то  поле 14.4=<15.4!", F::kC15_4),
          Fails("15.1 not before 14.2", days({1, 10, 0, 0, 0}, {12, 20, 0, 0, 0}),
                "Ако 14.2>0 и 15.1>0, то  поле 15.1<14.2!", F::kC15_1),
          Fails("15.3 not before 14.4", days({1, 5, 10, 15, 0}, {3, 8, 15, 20, 0}),
                "Ако 14.3>0 и 15.3>0, то  поле 15.3<14.4!", F::kC15_3),
          Fails("15.2 without 15.1", days({0, 0, 0, 0, 0}, {0, 5, 0, 0, 0}),
                "Ако 15.1=0 то 15.2=0!", F::kC15_2),
          Fails("15.5 without 15.1", days({0, 0, 0, 0, 0}, {0, 0, 0, 0, 5}),
                "Ако 15.1=0 то 15.5=0!", F::kC15_5),
          Fails("14.1 after 14.2", days({10, 5, 0, 0, 0}, {0, 0, 0, 0, 0}),
                "Ако 14.1>0 и 14.2>0, то  поле 14.1<14.2!", F::kC14_1),
          Fails("14.2 without 15.1", days({5, 10, 0, 0, 0}, {0, 0, 0, 0, 0}),
                "Ако 14.1>0 и 14.2>0, то  поле 15.1>0!", F::kC15_1),
          Fails("14.3 not after 14.2", days({1, 10, 10, 0, 0}, {5, 0, 0, 0, 0}),
                "Ако 14.1>0 и 14.2>0 и 14.3>0, то  поле 14.2<14.3!", F::kC14_2),
          Fails("14.3 without 15.2", days({1, 10, 20, 0, 0}, {5, 0, 0, 0, 0}),
                "Ако 14.1>0 и 14.2>0 и 14.3>0, то  поле 15.2>0!", F::kC15_2),
          Fails("14.4 not after 14.3", days({1, 5, 10, 10, 0}, {3, 8, 0, 0, 0}),
                "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0, то  поле 14.3<14.4!", F::kC14_3),
          Fails("14.4 without 15.3", days({1, 5, 10, 15, 0}, {3, 8, 0, 0, 0}),
                "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0, то  поле 15.3>0!", F::kC15_3),
          Fails("14.5 not after 14.4", days({1, 5, 10, 15, 15}, {3, 8, 12, 0, 0}),
                "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0 и 14.5>0, то  поле 14.4<14.5!", F::kC14_3),
          Fails("14.5 without 15.4", days({1, 5, 10, 15, 20}, {3, 8, 12, 0, 0}),
                "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0 и 14.4>0, то  поле 15.4>0!", F::kC15_4),
          Passes("five periods", days({1, 5, 10, 15, 20}, {3, 8, 12, 17, 0})),
          // Period 1 left empty counts the whole month, period 2 adds its days again.
          Fails(
              "more days than the month has", days({0, 10, 0, 0, 0}, {0, 0, 0, 0, 0}),
              "Ако 14.1>0 или 14.2>0 или 14.3>0 или 14.4>0 или 14.5>0 или 15.1>0 или 15.2>0 или "
              "15.3>0 или 15.4>0 или 15.5>0, то 15.1-14.1+15.2-14.2+15.3-14.3+15.4-14.4+15.5-14.5 "
              "=< броя на календарните дни за месеца!",
              F::kC14_1),
      });
}

// Adds kind 12 rows with C30 at 0 to both VT01_200301 tables, unlike the 0/0.1 default of the kind
// 01 rows. This happens before any case builds its cache.
TEST(RulesPage2, GuaranteedReceivablesAndKind97) {
  RulesFixture fx;
  fx.Social("200301", "12", {{"C30", "0"}});
  test::ExpectCases(
      fx, 2, WorkingMonth(2019, 12),
      {
          Passes("12.4 of a kind with a fund rate", [](D d) { d.C124 = "1"; }),
          Fails(
              "12.4 of a kind without a fund rate",
              [](D d) {
                // In December 2019 kind 12 reads that row, so 12.4 fails. The same edit dated 2004
                // passes.
                d.C12 = "12";
                d.C124 = "1";
              },
              "При този вид осигурен няма задължение по ЗГВРС", F::kC124),
          Passes("12.4 of a kind without a fund rate in 2004",
                 [](D d) {
                   d.C12 = "12";
                   d.C124 = "1";
                   d.year = 2004;
                 }),
          Fails(
              "kind 97 of July 2015 from the 19th",
              [](D d) {
                // For kind 97 in July 2015 the first start must be day 20 or later: 19 fails and
                // 20 passes.
                d.C12 = "97";
                d.year = 2015;
                d.month = 7;
                d.starts[0] = 19;
              },
              "Ако поле 12=97 и поле 1 и месеца е 7 и година 2015,  то  стойноста в поле 14 "
              "(позиция 1) >= 20",
              F::kC14_1),
          Passes("kind 97 of July 2015 from the 20th",
                 [](D d) {
                   d.C12 = "97";
                   d.year = 2015;
                   d.month = 7;
                   d.starts[0] = 20;
                 }),
      });
}

// The leaving checks of single code fields, with one cache shared by every call.
TEST(RulesPage2, CodeFieldsOnLeaving) {
  RulesFixture fx;
  ReferenceCache cache(fx.db());
  // The code is passed by reference: "1" comes back as "01", and a rejected code comes back empty.
  std::string code = "1";
  EXPECT_TRUE(CheckKindField(code, 2019, 12, cache).ok);
  EXPECT_EQ(code, "01");
  code = "55";
  // 55 is not in CELL120_200301, so the verdict asks to open the picker.
  CodeFieldVerdict verdict = CheckKindField(code, 2019, 12, cache);
  EXPECT_FALSE(verdict.ok);
  EXPECT_EQ(verdict.message, "Няма такъв код");
  EXPECT_TRUE(verdict.open_picker);
  EXPECT_EQ(code, "");
  code = "01";
  // A valid code fails in 2002, which precedes every change date, with another message and no
  // picker.
  verdict = CheckKindField(code, 2002, 12, cache);
  EXPECT_EQ(verdict.message, "Има някаква грешка");
  EXPECT_FALSE(verdict.open_picker);
  EXPECT_EQ(code, "");
  code = "6";
  // Activity "6" is rejected, while the listed "60" is accepted.
  verdict = CheckActivityField(code, 2019, 12, cache);
  EXPECT_EQ(verdict.message, "Няма такъв код");
  code = "60";
  EXPECT_TRUE(CheckActivityField(code, 2019, 12, cache).ok);
}

}  // namespace
}  // namespace tarv
