/*
 * Validates a form 1 declaration page by page and holds the field-level parsers and checks the
 * entry pages use. ValidateDeclarationPage builds one RuleFacts per call for pages 2 to 5; the
 * page functions and their helpers read the period, calendar and day facts from it and run their
 * rules in a fixed order. The first rule that fails returns its message and the field to focus, so
 * moving a rule changes which fault the user sees first. The combination checks, rate lists,
 * ceilings and minimum income come from the rule pieces, with the declaration's own fields passed
 * in.
 */
#include "form1/d1_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "checks/characters.h"
#include "checks/identifiers.h"
#include "form1/d1_field_facts.h"
#include "form1/d1_rule_pieces.h"
#include "form1/d1_year_constants.h"
#include "text/cp1251.h"
#include "text/currency.h"
#include "text/format.h"

namespace tarv {

namespace {

// Every rule reports through this. Each page function's first returned failure becomes its verdict
// and ends that page's checks. The `limit` member stays default here and is filled only by the
// income rule of page 4.
D1RuleFailure Fail(std::string message, D1Field focus) {
  D1RuleFailure failure;
  failure.message = std::move(message);
  failure.focus = focus;
  return failure;
}

// The page stays without a message: a change date the rule needs is missing.
D1RuleFailure Silent() { return Fail("", D1Field::kNone); }

// `text` with its first "%s" replaced by `value`.
std::string WithValue(std::string_view text, std::string_view value) {
  // Only the first "%s" is replaced, so nested calls fill several placeholders left to right. A
  // text without "%s" comes back unchanged; for example, WithValue("kind %s!", "15") gives "kind
  // 15!".
  std::string result(text);
  const size_t at = result.find("%s");
  if (at != std::string::npos) result.replace(at, 2, value);
  return result;
}

// `text` with its "%.2f" replaced by the amount and its "%s" by the currency of the period.
std::string WithAmount(std::string_view text, double amount, std::string_view currency = {}) {
  // The amount goes through FormatAmount, not printf, and only then is the first "%s" replaced.
  // With the default empty currency, the "%s" is removed rather than left in the text.
  std::string result(text);
  const size_t at = result.find("%.2f");
  if (at != std::string::npos) result.replace(at, 4, FormatAmount(amount));
  return WithValue(result, currency);
}

// Only the space character is stripped. An empty or all-space text gives "", which the callers
// treat as an unfilled field.
std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The day counts as the rules read them: position 1 of field 16 is hidden from 2017 and
// counts as 0.
D1DayCounts RuleDays(const D1Declaration& d) {
  // Works on a copy, so the declaration itself keeps the code the user typed. Because the code is
  // zeroed from 2017, P1 = 2 can only reach the page 3 rules up to 2016.
  D1DayCounts days = d.days;
  if (d.year >= 2017) days.c16.code = 0;
  return days;
}

// Everything the rules of one declaration share.
struct RuleFacts {
  // Members are initialised in declaration order, not list order. Dm and Wm read `calendar`, and
  // Wp and Cp need it too, so `calendar` must stay declared before them.
  RuleFacts(const D1Declaration& declaration, ReferenceCache& reference)
      : d(declaration),
        cache(reference),
        Y(declaration.year),
        M(declaration.month),
        PK(PeriodNumber(declaration.year, declaration.month)),
        key(PeriodKey(declaration.year, declaration.month)),
        K(declaration.C12),
        days(RuleDays(declaration)),
        calendar(reference.Calendar(declaration.year, declaration.month)),
        Dm(calendar.Days()),
        Wm(calendar.WorkingDays()),
        Wp(WorkingDaysInPeriods(calendar, declaration.starts, declaration.ends)),
        Cp(CalendarDaysInPeriods(calendar, declaration.starts, declaration.ends)),
        periods(AnyPeriodDay(declaration.starts, declaration.ends)) {}

  // Resolved anew on each call. An empty ChangeDate means the SOCIAL family has no date for the
  // period; callers then return Silent or, on page 4, a combination failure.
  ChangeDate Social() const { return cache.ResolveChangeDate(ChangeFamily::kSocial, key); }
  // Picks the VT01 variant by the born-before-1960 flag, so the same kind can match different rows
  // for two people.
  RuleTable SocialTableOf() const { return SocialTable(d.born_before_1960); }

  // RuleFacts holds references into the declaration and the cache. It lives only for the one
  // ValidateDeclarationPage call that builds it.
  const D1Declaration& d;
  ReferenceCache& cache;
  int Y, M, PK;
  std::string key;
  // K refers to d.C12, the kind as typed; none of the rules here trims it.
  const std::string& K;
  // The rule view of the day counts: from 2017, P1 reads as 0 here even when d.days holds a code.
  D1DayCounts days;
  const MonthCalendar& calendar;
  // Dm and Wm are the calendar and working days of the month. Wp and Cp are the working and
  // calendar days inside the periods of fields 14 and 15.
  int Dm, Wm, Wp, Cp;
  // True when any of the ten period days is filled. Several rules of page 3 branch on it.
  bool periods;
};

// ---------------------------------------------------------------------------------------------
// Page 1

int DaysOfMonth(int month, int year) {
  // Gregorian leap years: 1900 gives 28 and 2000 gives 29. Any month outside 2, 4, 6, 9 and 11
  // gives 31, including values outside 1..12.
  switch (month) {
    case 2: {
      const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
      return leap ? 29 : 28;
    }
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

// Needs no reference data, so no RuleFacts is built for it. The birth date and sex are required
// only up to 2014 and only for identifiers that are not an EGN.
D1Verdict ValidatePage1(const D1Declaration& d) {
  if (d.year == 0) return Fail("Годината трябва да е попълнена", D1Field::kYear);
  if (d.EGN.empty()) return Fail("ЕГН-то трябва да е попълнено", D1Field::kIdentifier);
  if (d.FAMILY.empty()) {
    return Fail("Полето 'Фамилия' трябва да е попълнено", D1Field::kFamily);
  }
  if (!FitsCharacterRule(d.FAMILY, CharacterRule::kFamilyName)) {
    return Fail(std::string(kFamilyNameCharsMessage), D1Field::kFamily);
  }
  // The limit counts code points, not bytes: Cyrillic letters take two bytes each in UTF-8.
  if (Utf8CodePointCount(d.FAMILY) > 25) {
    return Fail("'Фамилия' трябва да е не повече от 25 символа", D1Field::kFamily);
  }
  if (d.INITIALS.empty()) {
    return Fail("Полето 'Инициали' трябва да е попълнено", D1Field::kInitials);
  }
  if (!FitsCharacterRule(d.INITIALS, CharacterRule::kInitials)) {
    return Fail(std::string(kInitialsCharsMessage), D1Field::kInitials);
  }
  if (d.year <= 2014 && d.ident_kind != IdentKind::kEgn) {
    if (d.birth_day == 0) {
      return Fail("Полето 'Дата на раждане Ден' трябва да е попълнено", D1Field::kBirthDay);
    }
    if (d.birth_month == 0) {
      return Fail("Полето 'Дата на раждане Месец' трябва да е попълнено", D1Field::kBirthMonth);
    }
    if (d.birth_year.empty()) {
      return Fail("Полето 'Дата на раждане Година' трябва да е попълнено", D1Field::kBirthYear);
    }
    if (Utf8CodePointCount(d.birth_year) != 4) {
      return Fail("Полето 'Дата на раждане Година' трябва да е 4 разрядно", D1Field::kBirthYear);
    }
    // The text is already four digits, so comparing the strings orders them as numbers: "1879" is
    // below "1880" and fails, and "2015" fails as above "2014".
    if (!AllDigits(d.birth_year) || d.birth_year < "1880" || d.birth_year > "2014") {
      return Fail("Полето 'Дата на раждане Година' е невалидно", D1Field::kBirthYear);
    }
    // atoi cannot meet a non-digit here. For example, birth month 2 of "1900" gives a limit of 28,
    // so day 29 fails.
    const int length = DaysOfMonth(d.birth_month, std::atoi(d.birth_year.c_str()));
    if (d.birth_day > length) {
      return Fail("Ден на раждане не може да е по-голям от " + std::to_string(length),
                  D1Field::kBirthDay);
    }
    if (d.sex.empty()) return Fail("Полето 'Пол' трябва да е попълнено", D1Field::kSex);
  }
  // An empty verdict means the page passes.
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Page 2

D1Verdict ValidateActivityFields(const RuleFacts& f) {
  // 12.1 holding "0" counts as no group chosen. The three activity fields are compared after
  // trimming spaces.
  const D1Declaration& d = f.d;
  const std::string c121 = Trim(d.C121);
  const std::string c122 = Trim(d.C122);
  const std::string c123 = Trim(d.C123);
  const bool group_chosen = !c121.empty() && c121 != "0";
  // Checked before the requirement test, so this holds for kind 94 even when its activity fields
  // are otherwise optional.
  if (f.K == "94" && c123 == "99") {
    return Fail("За вид осигурен 94, кл.12.3 не може да е 99!", D1Field::kC123);
  }
  // Kind 93 and the kinds the cache does not report as active never need 12.1 to 12.3.
  bool required = f.K != "93" && f.cache.IsActiveKind(f.K);
  // For kind 94 the fields are all or nothing. Filling any one of the three makes all three
  // required, and the suffix added to the message says so.
  if (f.K == "94") required = required && (group_chosen || !c122.empty() || !c123.empty());
  if (!required) return std::nullopt;
  const std::string suffix = f.K == "94"
                                 ? "\r\nЗа вид осигурен 94 кл.12.1,кл.12.2 и кл.12.3 трябва да са "
                                   "попълнени\r\nили и трите са празни."
                                 : "";
  if (!group_chosen) return Fail("Клетка 12.1 трябва да е попълнена!" + suffix, D1Field::kC121);
  if (c122.empty()) return Fail("Клетка 12.2 трябва да е попълнена!" + suffix, D1Field::kC122);
  if (c123.empty()) {
    return Fail("Не сте попълнили за този период 12.3.ПНИД на осигурителя!" + suffix,
                D1Field::kC122);
  }
  // Each lookup below needs its own change date. A period without one leaves the page silent
  // instead of reporting the code as unknown.
  const ChangeDate c122_date = f.cache.ResolveChangeDate(ChangeFamily::kC122, f.key);
  if (c122_date.empty()) return Silent();
  if (!f.cache.Cell122Exists(c122_date, c122)) {
    return Fail("Клетка 12.2 - Липсва такъв код по НКИД", D1Field::kC122);
  }
  const ChangeDate vt23_date = f.cache.ResolveChangeDate(ChangeFamily::kC21MinMax, f.key);
  if (vt23_date.empty()) return Silent();
  // The group 12.1 must have a minimum-income entry for activity 12.3 under the C21
  // minimum/maximum change date. A pair without one fails with 12.3 named in the message.
  if (!f.cache.MinimumIncome(vt23_date, c123, c121)) {
    return Fail(WithValue("Клетка 12.1 - Липсва такъв код за ПНОИД = %s", c123), D1Field::kC121);
  }
  return std::nullopt;
}

// `a` is 13.1, the months of the summed period, and `b` is 13.2, the month within it. Before 2015
// nothing is checked. From 2015 to 2020 both may be at most 6, and from 2021 at most 12; in every
// year checked, b may not exceed a.
D1Verdict ValidateSummedTime(const RuleFacts& f) {
  const int a = f.d.summed.period_months;
  const int b = f.d.summed.month_in_period;
  constexpr std::string_view kBelow2 = "Ако поле 12=16, то поле 13 позиция 1 не може да < 2!";
  constexpr std::string_view kSecondAboveFirst =
      "Ако поле 12=16 то поле 13 позиция 2 не може да > поле 13 позиция 1!";
  if (f.Y >= 2015 && f.Y <= 2020) {
    // From January to May 2015, a = 0 passes and a = 1 fails. For example, a = 3 with b = 0 fails
    // here, while a = 0 with b = 0 passes.
    if (f.Y == 2015 && f.M <= 5) {
      if (a == 1) {
        return Fail(
            "Ако поле 12=16 и поле 2 (месец) <=5 за 2015 година, то поле 13 позиция 1 е "
            "различна от 1!",
            D1Field::kC13_1);
      }
      if (a > 0 && b == 0) {
        return Fail(
            "Ако поле 12=16 и поле 13 (позиция 1) <> 0 или празно,\r\nто и поле 13 (позиция 2) "
            "<= поле 13 (позиция 1), но различно от 0!",
            D1Field::kC13_1);
      }
    }
    // From June 2015, a must be at least 2 and b must be nonzero.
    if (f.Y == 2015 && f.M >= 6) {
      if (a < 2) {
        return Fail(
            "Ако поле 12=16 и поле 2 (месец) >5 за 2015 година, то поле 13 позиция 1 не може да "
            "< 2!",
            D1Field::kC13_1);
      }
      if (b == 0) {
        return Fail(
            "Ако поле 12=16 и поле 2 (месец) >5 за 2015 година, то поле 13 позиция 2 е различно "
            "от 0!",
            D1Field::kC13_1);
      }
    }
    // From 2016 the lower bound of 2 holds in every month, but b = 0 is no longer rejected.
    if (f.Y >= 2016 && a < 2) return Fail(std::string(kBelow2), D1Field::kC13_1);
    if (a > 6) return Fail("Ако поле 12=16 то поле 13 позиция 1 не може да > 6!", D1Field::kC13_1);
    if (b > 6) return Fail("Ако поле 12=16 то поле 13 позиция 2 не може да > 6!", D1Field::kC13_2);
    if (b > a) return Fail(std::string(kSecondAboveFirst), D1Field::kC13_2);
  } else if (f.Y >= 2021) {
    if (a < 2) return Fail(std::string(kBelow2), D1Field::kC13_1);
    if (a > 12) {
      return Fail("Ако поле 12=16 то поле 13 позиция 1 не може да > 12!", D1Field::kC13_1);
    }
    if (b > 12) {
      return Fail("Ако поле 12=16 то поле 13 позиция 2 не може да > 12!", D1Field::kC13_2);
    }
    if (b > a) return Fail(std::string(kSecondAboveFirst), D1Field::kC13_2);
  }
  return std::nullopt;
}

// Turns the first period fault into its message and focus; k is the period the fault names. A
// finding of kNone gives an empty failure, so callers test for kNone before calling.
D1RuleFailure PeriodFailure(const PeriodFinding& finding) {
  const int k = finding.period;
  const std::string n = std::to_string(k);
  switch (finding.fault) {
    case PeriodFault::kStartAfterMonth:
      return Fail("Неправилен ден на възникване на осигуряване!", StartDayField(k));
    case PeriodFault::kEndAfterMonth:
      return Fail("Неправилен ден на прекъсване на осигуряване!", EndDayField(k));
    case PeriodFault::kContinuationWithoutStart:
      return Fail("Ако поле 13= 1, то 14.1>0 !", D1Field::kC14_1);
    case PeriodFault::kEndBeforeStart:
      return Fail("Ако 14." + n + ">0 и 15." + n + ">0, то  поле 14." + n + "=<15." + n + "!",
                  EndDayField(k));
    // k runs 1..4 for this fault, so kTexts[k - 1] stays in range.
    case PeriodFault::kEndNotBeforeNextStart: {
      static constexpr std::string_view kTexts[] = {
          "Ако 14.2>0 и 15.1>0, то  поле 15.1<14.2!",
          "Ако 14.3>0 и 15.2>0, то  поле 15.2<14.3!",
          "Ако 14.3>0 и 15.3>0, то  поле 15.3<14.4!",
          "Ако 14.4>0 и 15.4>0, то  поле 15.4<14.5!",
      };
      return Fail(std::string(kTexts[k - 1]), EndDayField(k));
    }
    case PeriodFault::kEndAfterNoFirstEnd:
      return Fail("Ако 15.1=0 то 15." + n + "=0!", EndDayField(k));
    case PeriodFault::kStartsNotAscending: {
      static constexpr std::string_view kTexts[] = {
          "Ако 14.1>0 и 14.2>0, то  поле 14.1<14.2!",
          "Ако 14.1>0 и 14.2>0 и 14.3>0, то  поле 14.2<14.3!",
          "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0, то  поле 14.3<14.4!",
          "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0 и 14.5>0, то  поле 14.4<14.5!",
      };
      // The focus is chosen per k from this table, not through StartDayField.
      static constexpr D1Field kFocus[] = {D1Field::kC14_1, D1Field::kC14_2, D1Field::kC14_3,
                                           D1Field::kC14_3};
      return Fail(std::string(kTexts[k - 1]), kFocus[k - 1]);
    }
    case PeriodFault::kEndMissing: {
      static constexpr std::string_view kTexts[] = {
          "Ако 14.1>0 и 14.2>0, то  поле 15.1>0!",
          "Ако 14.1>0 и 14.2>0 и 14.3>0, то  поле 15.2>0!",
          "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0, то  поле 15.3>0!",
          "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0 и 14.4>0, то  поле 15.4>0!",
      };
      return Fail(std::string(kTexts[k - 1]), EndDayField(k));
    }
    // This fault starts at period 2, hence the index k - 2.
    case PeriodFault::kEndsNotAscending: {
      static constexpr std::string_view kTexts[] = {
          "Ако 14.1>0 и 14.2>0 и 14.3>0, то  поле 15.2>15.1!",
          "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0, то  поле 15.3>15.2!",
          "Ако 14.1>0 и 14.2>0 и 14.3>0 и 14.4>0 и 14.4>0, то  поле 15.4>15.3!",
      };
      static constexpr D1Field kFocus[] = {D1Field::kC15_2, D1Field::kC15_2, D1Field::kC15_3};
      return Fail(std::string(kTexts[k - 2]), kFocus[k - 2]);
    }
    case PeriodFault::kDaysExceedMonth:
      return Fail(
          "Ако 14.1>0 или 14.2>0 или 14.3>0 или 14.4>0 или 14.5>0 или 15.1>0 или 15.2>0 или "
          "15.3>0 или 15.4>0 или 15.5>0, то 15.1-14.1+15.2-14.2+15.3-14.3+15.4-14.4+15.5-14.5 "
          "=< броя на календарните дни за месеца!",
          D1Field::kC14_1);
    case PeriodFault::kNone:
      break;
  }
  return Fail("", D1Field::kNone);
}

// Rule order: kind filled, deletion, EIK of fixed kinds, activity fields, kinds 22 and 23, kind 16
// summed time, periods, 12.4 against VT01, and kind 97 in July 2015.
D1Verdict ValidatePage2(const RuleFacts& f) {
  const D1Declaration& d = f.d;
  if (f.K.empty()) return Fail("Клетка 12 трябва да е попълнена", D1Field::kC12);
  // A deleting declaration passes page 2 once the kind is filled.
  if (IsDeleting(d)) return std::nullopt;
  constexpr std::string_view kWrongBulstat = "Некоректен Булстат при вид осигурен %s!";
  // From 2009, kinds 15, 88 and 89 must carry one fixed EIK. Kind 98 must carry another in every
  // year.
  if (f.Y > 2008 && IsOneOf(f.K, {"15", "88", "89"}) && d.EIK != "121082521") {
    return Fail(WithValue(kWrongBulstat, f.K), D1Field::kC12);
  }
  if (f.K == "98" && d.EIK != "3076253705") {
    return Fail(WithValue(kWrongBulstat, f.K), D1Field::kC12);
  }
  if (auto failure = ValidateActivityFields(f)) return failure;

  // A regular declaration (correction "0") of kinds 22 and 23 from 2009 may fill no end day. When
  // field 13 is "1", the starts must be exactly {1, 0, 0, 0, 0}; {3, 0, 0, 0, 0} fails.
  if (IsOneOf(f.K, {"22", "23"}) && f.Y > 2008 && d.correction == "0") {
    for (int end : d.ends) {
      if (end != 0) {
        return Fail(WithValue("При редовна декларация за вид осигурен %s не може да има "
                              "прекъсване на осигуряването!",
                              f.K),
                    D1Field::kC15_1);
      }
    }
    if (d.C13 == "1" && (d.starts[0] != 1 || d.starts[1] != 0 || d.starts[2] != 0 ||
                         d.starts[3] != 0 || d.starts[4] != 0)) {
      return Fail(WithValue("При редовна декларация за вид осигурен %s и започване на "
                            "осигуряването се попълва 1 в поле 14.1!",
                            f.K),
                  D1Field::kC15_1);
    }
  }
  if (f.K == "16") {
    if (auto failure = ValidateSummedTime(f)) return failure;
  }
  // Field 13 = "1" marks continuation from the month before. This makes an empty 14.1 a fault.
  const PeriodFinding finding = FindPeriodFault(d.starts, d.ends, d.C13 == "1", f.calendar);
  if (finding.fault != PeriodFault::kNone) return PeriodFailure(finding);

  // From 2005, 12.4 = 1 needs at least one VT01 row of the kind whose C30 is not the zero pattern.
  if (f.Y > 2004 && d.C124 == "1") {
    const ChangeDate social = f.Social();
    if (social.empty()) return Silent();
    if (!f.cache.HasMatchingRuleRow(f.SocialTableOf(), social, f.K,
                                    {NotEquals(RuleColumn::kC30, kPatternZero)})) {
      return Fail("При този вид осигурен няма задължение по ЗГВРС", D1Field::kC124);
    }
  }
  // 14.1 <= 19 also holds for an empty 14.1 (0), so kind 97 in July 2015 needs a start day of 20
  // or later.
  if (f.K == "97" && f.Y == 2015 && f.M == 7 && d.starts[0] <= 19) {
    return Fail(
        "Ако поле 12=97 и поле 1 и месеца е 7 и година 2015,  то  стойноста в поле 14 (позиция "
        "1) >= 20",
        D1Field::kC14_1);
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Page 3

D1Verdict ValidateKind16Code2(const RuleFacts& f) {
  // Reached only when P1 = 2, which RuleDays allows only up to 2016. Code 2 is accepted only for
  // kind 16 with 13.2 = 0, before month 6 from 2015, and with every other position and count zero.
  const D1DayCounts& p = f.days;
  if (f.K != "16") {
    return Fail("Ако поле 12<>16, то допустимите стойности за поле 16 позиция 1 са 0 или 1!",
                D1Field::kP2);
  }
  if (f.d.summed.month_in_period != 0) {
    return Fail(
        "Ако поле 13 позиция 1 и позиция 2 са >0 и поле 12=16, то допустимите стойности за поле "
        "16 позиция 1 са 0 или 1!",
        D1Field::kP1);
  }
  // The month is tested on its own: from 2015, months 6 to 12 fail, so 2016/03 passes this step
  // while 2016/07 does not.
  if (f.Y >= 2015 && f.M >= 6) {
    return Fail(
        "Ако поле 2 (месец) > 5 , то допустимите стойности за поле 16 позиция 1 са 0 или 1!",
        D1Field::kP2);
  }
  // The message names positions 2 to 5; position 5 is held to it as well.
  if (p.c16.days != 0 || p.c16.statutory_hours != 0 || p.c16.contract_hours != 0) {
    return Fail("Ако поле 16 позиция 1=2, то позиция 2,3,4,5 = 0!", D1Field::kP2);
  }
  if (!p.CountsAreZero()) {
    return Fail("При 'Вид осигурен'=16 Клетки от 16.1-16.8 и 16А могат да са само 0",
                D1Field::kC161);
  }
  return std::nullopt;
}

// Called only for kinds 28 and 85; the code after the kind 28 block handles 85. The 4- and 5-digit
// message texts follow the hidden P1 from 2017.
D1Verdict ValidateKind28Or85(const RuleFacts& f) {
  const D1DayCounts& p = f.days;
  const bool from2017 = f.Y >= 2017;
  if (f.K == "28") {
    if (!p.Field16IsZero()) {
      return Fail(from2017 ? "При 'Вид осигурен'=28 16. може да бъде само 0000"
                           : "При 'Вид осигурен'=28 16. може да бъде само 00000",
                  D1Field::kP1);
    }
    if (!p.CountsAreZero()) {
      return Fail("При 'Вид осигурен'=28 от Кл.16.1-16.8 и Кл.16.А трябва да бъдат само 0",
                  D1Field::kC161);
    }
    return std::nullopt;
  }
  if (!p.Field16IsZero()) {
    return Fail(from2017 ? "При 'Вид осигурен'=85 16. може да бъде само 0000"
                         : "При 'Вид осигурен'=85 16. може да бъде само 00000",
                D1Field::kP1);
  }
  if (p.C161 != 0) return Fail("При 'Вид осигурен'=85 16.1. може да бъде само 00", D1Field::kC161);
  if (p.C163 != 0) return Fail("При 'Вид осигурен'=85 16.3. може да бъде само 00", D1Field::kC163);
  if (p.C164 != 0) return Fail("При 'Вид осигурен'=85 16.4. може да бъде само 00", D1Field::kC164);
  // For kind 85 the days of 16.2, 16.5 and 16.6 may differ from Wp by at most 2. With Wp = 21, a
  // sum of 19 passes and 18 fails.
  if (std::abs(f.Wp - (p.C162 + p.C165 + p.C166)) >= 3) {
    return Fail(
        "При 'Вид осигурен'=85 Сумата от 16.2, 16.5 и 16.6. трябва да е равна на ос.дни от 14 и "
        "15",
        D1Field::kC162);
  }
  if (p.C16A != 0) return Fail("При 'Вид осигурен'=85 16.A. може да бъде само 00", D1Field::kC16A);
  if (p.C167 != 0) return Fail("При 'Вид осигурен'=85 16.7. може да бъде само 00", D1Field::kC167);
  if (p.C168 != 0) return Fail("При 'Вид осигурен'=85 16.8. може да бъде само 00", D1Field::kC168);
  return std::nullopt;
}

// Reached when P1 to P5 all read 0. The kind needs a VT01 row whose C16 pattern is zero, and then
// every day and hour count must be 0.
D1Verdict ValidateZeroField16(const RuleFacts& f) {
  const D1DayCounts& p = f.days;
  const ChangeDate social = f.Social();
  if (social.empty()) return Silent();
  const bool from2017 = f.Y >= 2017;
  if (!f.cache.HasMatchingRuleRow(f.SocialTableOf(), social, f.K,
                                  {Equals(RuleColumn::kC16, kPatternZero)})) {
    return Fail(WithValue(from2017 ? "При Вид осигурен %s Поле 16 не може да е 0000"
                                   : "При Вид осигурен %s Поле 16 не може да е 00000",
                          f.K),
                D1Field::kP1);
  }
  // The first nonzero count in this order is the one named and focused.
  const struct {
    int value;
    std::string_view name;
    D1Field field;
  } counts[] = {
      {p.C161, "16.1", D1Field::kC161}, {p.C162, "16.2", D1Field::kC162},
      {p.C163, "16.3", D1Field::kC163}, {p.C164, "16.4", D1Field::kC164},
      {p.C165, "16.5", D1Field::kC165}, {p.C166, "16.6", D1Field::kC166},
      {p.C16A, "16.A", D1Field::kC16A}, {p.C167, "16.7", D1Field::kC167},
      {p.C168, "16.8", D1Field::kC168},
  };
  for (const auto& count : counts) {
    if (count.value != 0) {
      const std::string zero = from2017 ? "0000" : "00000";
      return Fail(WithValue("При Вид осигурен %s и Поле 16 = " + zero + "\r\nПоле " +
                                std::string(count.name) + " трябва да е 0",
                            f.K),
                  count.field);
    }
  }
  return std::nullopt;
}

// Not called for kind 97. A difference of 3 or more fails, so ±2 days pass: with Wm = 22, D16 = 24
// passes and 25 fails.
D1Verdict ValidateDaysAgainstMonth(const RuleFacts& f) {
  const D1DayCounts& p = f.days;
  const int P1 = p.c16.code;
  const int D16 = p.c16.days;
  const int Y = f.Y;
  const int days_with_rest = p.C161 + p.C162 + p.C163 + p.C164 + p.C16A;
  // Applies to every kind but 16 when the periods are filled and some of 16.1 to 16.4 or 16.A has
  // days. With Cp = 10, D16 = 11 fails.
  if (days_with_rest > 0 && f.periods && f.K != "16" && f.Cp < D16) {
    return Fail("Дните заключени между поле 14 и 15 не могат да бъдат повече от дните в периода!",
                D1Field::kP2);
  }
  // Kind 16 from 2015 is judged against the calendar days Dm in the else branch. Every other case
  // is judged against the working days here.
  if (f.K != "16" || Y < 2015) {
    if (D16 - f.Wm >= 3 && Y < 2015) {
      return Fail("Дните не може да са повече от дните в съответния месец!", D1Field::kP2);
    }
    if (D16 - f.Wm >= 3 && Y == 2015) {
      return Fail(
          "Ако поле 12<>(16 и 97) дните не може да са \r\nповече от дните в съответния месец!",
          D1Field::kP2);
    }
    // Up to 2016, a nonzero P1 with D16 = Wm = Wp is a full month and must carry code 0.
    if (P1 != 0 && Y < 2017 && f.Wm == f.Wp && f.Wp == D16) {
      return Fail(Y >= 2015 ? "Ако поле 12<>16 и дните от поле 16 поз.2 и 3 са равни \r\nна "
                              "дните в съответния месец\r\nто поле 16 поз.1 трябва да е 0!"
                            : "Ако дните от поле 16 поз.2 и 3 са равни \r\nна дните в "
                              "съответния месец\r\nто поле 16 поз.1 трябва да е 0!",
                  D1Field::kP2);
    }
    // From 2015, kinds 71 and 99 are spared the shortfall and excess rules below.
    const bool not71or99 = !IsOneOf(f.K, {"71", "99"});
    if (P1 == 0 && f.Wp - D16 >= 3 && Y < 2015) {
      return Fail(
          "Ако поле 16 позиция 1=0 дните не може да са \r\nпо-малко от дните в съответния "
          "месец!",
          D1Field::kP2);
    }
    if (P1 == 0 && f.Wp - D16 >= 3 && Y >= 2015 && Y < 2017 && not71or99) {
      return Fail(
          "Ако поле 16 позиция 1=0 и поле 12<>(16, 97 и 71) дните не може да са \r\nпо-малко от "
          "дните в съответния месец!",
          D1Field::kP2);
    }
    if (P1 == 0 && D16 - f.Wp >= 3 && !f.periods && Y < 2015) {
      return Fail(
          "Ако поле 16 позиция 1=0 дните не може да са \r\nповече от дните в съответния месец!",
          D1Field::kP2);
    }
    if (P1 == 0 && D16 - f.Wp >= 3 && !f.periods && Y >= 2015 && not71or99) {
      return Fail(Y >= 2017 ? "Ако поле 12<>16 дните не може да са \r\nповече от дните в "
                              "съответния месец!"
                            : "Ако поле 16 позиция 1=0 и поле 12<>16 дните не може да са "
                              "\r\nповече от дните в съответния месец!",
                  D1Field::kP2);
    }
  } else {
    // For kind 16 from 2015, D16 may reach Dm + 2 calendar days.
    if (D16 - f.Dm >= 3) {
      return Fail(Y >= 2017 ? "Ако поле 16 позиции 1 и 2>0 и поле 12=16 дните не може да са "
                              "\r\nповече от дните в съответния месец!"
                            : "Ако поле 16 позиции 2 и 3>0 и поле 12=16 дните не може да са "
                              "\r\nповече от дните в съответния месец!",
                  D1Field::kP2);
    }
    if (P1 == 1 && f.Dm == D16) {
      return Fail(
          "Ако поле 12<>16 и дните от поле 16 поз.2 и 3 са равни \r\nна дните в съответния "
          "месец\r\nто поле 16 поз.1 трябва да е 0!",
          D1Field::kP2);
    }
    if (P1 == 1 && D16 == 0 && p.c16.statutory_hours != 0 && p.c16.contract_hours != 0) {
      return Fail(
          "Ако поле 12=16 и поле 16 позиции 2 и 3 е 0 и поле 16  позиции 4 и 5 > 0, то поле 16 "
          "позиция 1 = 0!",
          D1Field::kP2);
    }
  }
  return std::nullopt;
}

// Called only when no period day is filled. The shortfall is Wp minus D16. The check starts in
// 2017, spares kind 16, and from 2019 also kind 99 for the 3-day rule.
D1Verdict ValidateShortfall(const RuleFacts& f) {
  const int shortfall = f.Wp - f.days.c16.days;
  const int Y = f.Y;
  constexpr std::string_view kUpTo2019 =
      "Ако поле 12<>16 и 99 и поле 16 позиция 1 и 2 <( броя на работните дни в месеца -2),\r\nто "
      "14.1>0 или 15.1>0 или 14.2>0 или 15.2>0 или 14.3>0 или 15.3>0 или 14.4>0 или 15.4>0 или "
      "14.5>0 или 15.5>0!";
  // A shortfall of 3 or more fails: with Wp = 22, D16 = 19 fails and 20 passes.
  if (Y >= 2017 && Y <= 2018 && f.K != "16" && shortfall >= 3) {
    return Fail(std::string(kUpTo2019), D1Field::kNone);
  }
  const bool not16or99 = !IsOneOf(f.K, {"16", "99"});
  if (Y == 2019 && not16or99 && shortfall >= 3) {
    return Fail(std::string(kUpTo2019), D1Field::kNone);
  }
  if (Y >= 2020 && not16or99 && shortfall >= 3) {
    return Fail(
        "Ако поле 12<>16 и 99 и поле 16 позиция 1 и 2 <( броя на работните дни в месеца -2),то "
        "14.1>0 или 15.1>0 или 14.2>0 или 15.2>0 или 14.3>0 или 15.3>0 или 14.4>0 или 15.4>0 или "
        "14.5>0 или 15.5>0!",
        D1Field::kNone);
  }
  // Kind 99 from 2020 gets a wider margin: with Wp = 22, D16 = 17 passes and 16 fails.
  if (Y >= 2020 && f.K == "99" && shortfall >= 6) {
    return Fail(
        "Ако поле 12 = 99 и поле 16 позиция 1 и 2 <( броя на работните дни в месеца -5), то "
        "14.1>0 или 15.1>0 или 14.2>0 или 15.2>0 или 14.3>0 или 15.3>0 или 14.4>0 или 15.4>0 или "
        "14.5>0 или 15.5>0!",
        D1Field::kNone);
  }
  return std::nullopt;
}

// PK is year * 100 + month. From 201805, P4 must be 8 and P5 4 or 8, and also 6 from 202003 to
// 202010: 202005 with P5 = 6 passes, 202011 fails. Earlier periods need P4 = P5 = 8.
D1Verdict ValidateKind97(const RuleFacts& f) {
  const D1DayCounts& p = f.days;
  const int P4 = p.c16.statutory_hours;
  const int P5 = p.c16.contract_hours;
  constexpr std::string_view kWrong34 = "Некоректна стойност в поле 16 позиция 3 и 4!";
  if (f.PK >= 201805) {
    const bool six_allowed = f.PK >= 202003 && f.PK <= 202010;
    if (P4 != 8 || !(P5 == 4 || P5 == 8 || (six_allowed && P5 == 6))) {
      return Fail(std::string(kWrong34), D1Field::kP5);
    }
  } else if (P4 != 8 || P5 != 8) {
    // Only the wording depends on the period: 201700 and later is any month of 2017 onward.
    return Fail(f.PK >= 201700 ? std::string(kWrong34)
                               : "Ако поле 12=97, то поле 16 позиция 4 = поле 16 позиция 5 = 8!",
                D1Field::kP5);
  }
  // For kind 97 the period days must match D16 exactly, without the ±2 margin other kinds get.
  if (p.C161 + p.C164 > 0 && f.periods && f.Cp != p.c16.days) {
    return Fail("Дните заключени между поле 14 и 15 следва да бъдат равни на дните в периода!",
                D1Field::kP2);
  }
  return std::nullopt;
}

// Kinds other than 94 follow the NOT_NULL C16_4 list. Listed kinds must leave P4 and P5 at 0, and
// unlisted kinds need 0 < P5 <= P4. Kind 94 instead needs P4 and P5 both zero or both set.
D1Verdict ValidateWorkingTime(const RuleFacts& f) {
  const D1DayCounts& p = f.days;
  const int P4 = p.c16.statutory_hours;
  const int P5 = p.c16.contract_hours;
  const bool from2017 = f.Y >= 2017;
  // Position numbers in the texts drop by one from 2017, because P1 is hidden then.
  const std::string p5_not_above_p4 =
      WithValue(from2017 ? "За Код осигурен-%s Позиция 4 на 16. трябва да е <= от позиция 3"
                         : "За Код осигурен-%s Позиция 5 на 16. трябва да е <= от позиция 4",
                f.K);
  constexpr std::string_view kWrong167 = "Некоректна стойност на поле 16.7";
  if (f.K != "94") {
    const bool listed = f.cache.NotNullListed(NotNullColumn::kC16_4, f.K);
    if (!listed && P5 == 0) {
      return Fail(WithValue(from2017 ? "За Код осигурен-%s Позиция 4 на 16. трябва да е >0"
                                     : "За Код осигурен-%s Позиция 5 на 16. трябва да е >0",
                            f.K),
                  D1Field::kP5);
    }
    if (!listed && P4 < P5) return Fail(p5_not_above_p4, D1Field::kP5);
    if (listed && P4 > 0) {
      return Fail(WithValue(from2017 ? "За Код осигурен-%s Позиция 3 на 16. трябва да е 0"
                                     : "За Код осигурен-%s Позиция 4 на 16. трябва да е 0",
                            f.K),
                  D1Field::kP4);
    }
    if (listed && P5 > 0) {
      return Fail(WithValue(from2017 ? "За Код осигурен-%s Позиция 4 на 16. трябва да е 0"
                                     : "За Код осигурен-%s Позиция 5 на 16. трябва да е 0",
                            f.K),
                  D1Field::kP5);
    }
    if (f.Y >= 2005) {
      const bool listed167 = f.cache.NotNullListed(NotNullColumn::kC167, f.K);
      if (listed167 && p.C167 > 0) {
        return Fail(WithValue("За Код осигурен-%s Клетка 16.7 трябва да е 0", f.K), D1Field::kC167);
      }
      // LeastHoursWorked with 16.1 = 10 and P5 = 8 is 80 - floor(18 / 2) = 71, so a 16.7 below 71
      // fails.
      if (!listed167 && p.C161 > 0 && p.C167 < p.LeastHoursWorked()) {
        return Fail(std::string(kWrong167), D1Field::kC167);
      }
    }
    // A correction ("1") of kind 23 from 2009 must have days in 16.1.
    if (f.K == "23" && f.Y >= 2009 && f.d.correction == "1" && p.C161 == 0) {
      return Fail("При корекция с вид 23 е задължително да има дни в поле 16.1", D1Field::kC161);
    }
    return std::nullopt;
  }
  if (P4 > 0 && P5 == 0) {
    return Fail(from2017 ? "Ако полета 12 = 94 и 16(3)>0 , то  16(4)>0"
                         : "Ако полета 12 = 94 и 16(4)>0 , то  16(5)>0",
                D1Field::kP5);
  }
  if (P4 == 0 && P5 > 0) {
    return Fail(from2017 ? "Ако полета 12 = 94 и 16(3)=0 , то  16(4)=0"
                         : "Ако полета 12 = 94 и 16(4)=0 , то  16(5)=0",
                D1Field::kP5);
  }
  if (P4 < P5) return Fail(p5_not_above_p4, D1Field::kP5);
  if (P4 > 0 && p.C161 > 0 && p.C167 == 0) {
    return Fail(from2017 ? "Ако полета 12 = 94 и 16(3)>0 и 16(4)>0 и 16.1>0 то поле 16.7>0"
                         : "Ако полета 12 = 94 и 16(4)>0 и 16(5)>0 и 16.1>0 то поле 16.7>0",
                D1Field::kC167);
  }
  // The same lower bound on 16.7 as for the other kinds, applied to kind 94 once hours are
  // declared.
  if (P4 > 0 && p.C161 > 0 && p.C167 < p.LeastHoursWorked()) {
    return Fail(std::string(kWrong167), D1Field::kC167);
  }
  if ((P4 == 0 || p.C161 == 0) && p.C167 > 0) {
    return Fail(from2017 ? "Ако полета 12 = 94 и 16(3)=0 то поле 16.7=0"
                         : "Ако полета 12 = 94 и 16(4)=0 то поле 16.7=0",
                D1Field::kC167);
  }
  return std::nullopt;
}

// Skipped for deletions and for declarations marked health only or ZGVRS only. The helpers run in
// this order, and each returns on its first fault.
D1Verdict ValidatePage3(const RuleFacts& f) {
  const D1Declaration& d = f.d;
  if (IsDeleting(d) || d.only_health || d.only_zgvrs) return std::nullopt;
  const D1DayCounts& p = f.days;
  const int P1 = p.c16.code;
  const int D16 = p.c16.days;
  const int P4 = p.c16.statutory_hours;
  const int Y = f.Y;
  if (P1 > 2) return Fail("Кл.16. поз.1 не може да е > 2", D1Field::kP1);
  // Code 2 is judged wholly by its own rules; nothing below runs for it.
  if (P1 == 2) return ValidateKind16Code2(f);
  if (f.K == "90") {
    return Fail("При 'Вид осигурен'=90 трябва да е маркирано без социална част!",
                D1Field::kOnlyHealth);
  }
  if (f.K == "28" || f.K == "85") return ValidateKind28Or85(f);
  // An all-zero field 16 is judged wholly by ValidateZeroField16.
  if (p.Field16IsZero()) return ValidateZeroField16(f);

  // From 2017 position 1 of field 16 holds the code 15.1 of termination, typed on page 2.
  if (f.K == "98" && Y >= 2017 && d.code15_1 != 0) {
    return Fail("Ако поле 12 = 98, то  16(1)=0", D1Field::kP1);
  }
  // Kind 41 needs D16 equal to Wp or Wp - 1. With Wp = 20, 19 and 20 pass.
  if (f.K == "41" && (D16 > f.Wp || D16 < f.Wp - 1)) {
    return Fail("Грешка в дните в поле 16-позиция 2 и 3!", D1Field::kP2);
  }
  if (f.K != "97") {
    if (auto failure = ValidateDaysAgainstMonth(f)) return failure;
  }
  if (!f.periods) {
    if (auto failure = ValidateShortfall(f)) return failure;
  }
  if ((f.K == "97" || (f.K == "71" && Y == 2016)) && D16 > f.Dm) {
    return Fail(
        "Ако поле 12=97 или 71, то поле 16 поз.2 и 3 са <= на броя на\r\nдните в съответния "
        "месец!",
        D1Field::kP2);
  }
  if (f.K == "97") {
    if (auto failure = ValidateKind97(f)) return failure;
  }
  // The general cap is Wm + 2 working days. It spares kinds 16, 97 and 99 and kind 71 in 2016,
  // which are capped by calendar days above or not at all.
  if (D16 > f.Wm + 2 && !IsOneOf(f.K, {"16", "97", "99"}) && !(f.K == "71" && Y == 2016)) {
    return Fail("Дните са повече от допустимите работни дни в месеца.", D1Field::kP2);
  }
  if (D16 > f.Dm + 2 && f.K == "16") {
    return Fail(
        "Ако поле 16 позиция 1=0 и поле 12=16,\r\n то поле 16 позиции 2 и 3 <= на  броя на дните "
        "в съответния месец + 2!",
        D1Field::kP2);
  }
  // P1 = 1 marks an incomplete month. It needs a filled period, nonzero days, and days different
  // from Wm.
  if (P1 == 1 && !f.periods) {
    return Fail(
        "При непълен месец е необходимо да се попълва\r\nстойност за ден на прекр. или започване "
        "на осигуряването",
        D1Field::kP1);
  }
  if (P1 == 1 && D16 == 0) {
    return Fail("При непълен месец не може Поле 16 поз.2 и 3 да са 0", D1Field::kP2);
  }
  if (P1 == 1 && D16 == f.Wm) {
    return Fail("При пълен работен месец се попълва 0 в поле 12 поз.1", D1Field::kP1);
  }
  // SumOfDays adds 16.1 to 16.6 and 16.A in every year; only the wording of the message changes
  // with the year.
  if (D16 != p.SumOfDays()) {
    std::string message;
    if (Y < 2015) {
      message =
          "Дните в поле 16-позиция 2 и 3 трябва да са равни на сборът от дните в полета "
          "16.1-16.6 и 16.А";
    } else if (Y <= 2016) {
      message =
          "Дните в поле 16-позиция 2 и 3 трябва да са равни на сборът от дните в полета "
          "16.1-16.4 и 16.А";
    } else if (Y <= 2018) {
      message =
          "Дните в поле 16-позиция 1 и 2 трябва да са равни на сборът от дните в полета "
          "16.1-16.4 и 16.А";
    } else {
      message =
          "Дните в поле 16-позиция 1 и 2 трябва да са равни на сборът от дните в полета "
          "16.1-16.5 и 16.А";
    }
    return Fail(message, D1Field::kC161);
  }
  // P4 may be 0, 6, 7 or 8; kind 99 may hold any value.
  if (P4 != 0 && P4 != 6 && P4 != 7 && P4 != 8 && f.K != "99") {
    return Fail(Y < 2017 ? "Некоректни стойности в  поле 16 позиция 4"
                         : "Некоректни стойности в  поле 16 позиция 3",
                D1Field::kP4);
  }
  return ValidateWorkingTime(f);
}

// ---------------------------------------------------------------------------------------------
// Page 4

D1Verdict ValidateSocialAndHealth(const RuleFacts& f) {
  // Social is judged first, so the health message appears only when the social combination passes.
  const D1Declaration& d = f.d;
  const std::vector<RuleCondition> social =
      SocialConditions(SocialCheck::kPage4, f.Y, f.days, d.amounts, d.rates);
  const ChangeDate social_date = f.Social();
  // Without a change date no combination is allowed.
  if (social_date.empty() ||
      !f.cache.HasMatchingRuleRow(f.SocialTableOf(), social_date, f.K, social)) {
    return Fail("Има грешка в социалните осигуровки!", D1Field::kNone);
  }
  // As with social, a missing HEALTH change date counts as a failed combination.
  const ChangeDate health_date = f.cache.ResolveChangeDate(ChangeFamily::kHealth, f.key);
  if (health_date.empty() || !f.cache.HasMatchingRuleRow(RuleTable::kHealth, health_date, f.K,
                                                         HealthConditions(d.amounts, d.rates))) {
    return Fail("Има грешка в здравните осигуровки!", D1Field::kNone);
  }
  return std::nullopt;
}

// Rule order: kind 98 in 2016, field 17, 17.1 and 17.2, field 19, the income against the minimum
// and the ceiling, field 27, the sums, and the combination check. Up to 2004 (old_form) the page
// ends before the combination check.
D1Verdict ValidatePage4(const RuleFacts& f) {
  const D1Declaration& d = f.d;
  if (IsDeleting(d)) return std::nullopt;
  const D1Amounts& a = d.amounts;
  const D1Ceilings l = DeclarationCeilings(d, f.cache);
  const double income = a.C21;
  const std::string_view money = CurrencyName(f.Y, f.M);
  const int Y = f.Y;
  const bool old_form = Y <= 2004;
  // Kind 98 with income in 2016 needs P1 = 0 and D16 within 2 of Wm.
  if (!old_form && f.K == "98" && Y == 2016 && income > 0) {
    if (f.days.c16.code != 0) {
      return Fail("Ако поле 12 = 98 и поле 21>0, то  16(1)=0", D1Field::kC21);
    }
    if (std::abs(f.days.c16.days - f.Wm) > 2) {
      return Fail(
          "Ако поле 12 = 98 и поле 21>0, то  поле 16 позиция (2 и 3) = работните дни в месеца "
          "+-2",
          D1Field::kC21);
    }
  }
  if (a.C17 < 0 || a.C17 > l.L17) return Fail("Некоректна стойност на поле 17", D1Field::kC17);
  // 17.1 and 17.2 are checked only up to 2014, against the ceilings of that period.
  if (Y <= 2014) {
    if (a.C171 < 0) {
      return Fail("Стойността на поле 17.1 не може да е по-малка от 0", D1Field::kC171);
    }
    if (a.C171 > l.L171) {
      return Fail(WithAmount("Стойността на поле 17.1 не може да надвишава %.2f %s", l.L171, money),
                  D1Field::kC171);
    }
    if (a.C172 < 0) {
      return Fail("Стойността на поле 17.2 не може да е по-малка от 0", D1Field::kC172);
    }
    if (a.C172 > l.L172) {
      return Fail(WithAmount("Стойността на поле 17.2 не може да надвишава %.2f %s", l.L172, money),
                  D1Field::kC172);
    }
  }
  // Field 19 is checked up to 2016. Only the old form shows the ceiling in the message.
  if (Y <= 2016) {
    if (a.C19 < 0) {
      return Fail("Сумата за социални разходи не може да е по-малka от 0", D1Field::kC19);
    }
    if (a.C19 > l.L19) {
      return Fail(old_form ? WithAmount("Сумата за социални разходи не може да надвишава %.2f %s",
                                        l.L19, money)
                           : "Сумата за социални разходи е грешна",
                  D1Field::kC19);
    }
  }
  const double minimum = DeclarationMinimumIncome(d, f.cache);
  if (old_form) {
    const int days = f.days.DaysWithContributions();
    // The per-day minimum is compared with (income + 1) / days. With minimum 220 and Wm 22 that is
    // 10 a day; at 20 days, income 199 gives 10 and passes, while 198 gives 9.95 and fails, naming
    // 200. With Wm = 0, Quotient gives +infinity, so any positive minimum fails.
    if (minimum > 0 && days > 0 && Quotient(minimum, f.Wm) > (income + 1) / days) {
      return Fail(WithAmount("Осигурителният доход не може да е по-малък от %.2f",
                             Quotient(days * minimum, f.Wm)),
                  D1Field::kC21);
    }
    if (income > l.L21) {
      return Fail(WithAmount("Осигурителният доход не може да надвишава %.2f %s", l.L21, money),
                  D1Field::kC21);
    }
  } else {
    // own_kind_rules keeps its default, so kinds 41, 42 and 12 are judged by their own rules on
    // the entry pages.
    MinimumIncomeTest test;
    test.kind = f.K;
    test.year = Y;
    test.month = f.M;
    test.income = income;
    test.days = f.days;
    test.working_days = f.Wm;
    test.minimum = minimum;
    test.kind93_wage = Kind93MinimumWage(f.PK);
    // Both faults share one message. The limit text names the ceiling when the income is above it,
    // otherwise the minimum when one applies.
    const bool above = income > l.L21;
    if (above || IncomeBelowMinimum(test)) {
      D1RuleFailure failure = Fail("Грешен осигурителен доход", D1Field::kC21);
      if (above) {
        failure.limit = WithAmount("максималният осигурителен доход е %.2f %s", l.L21, money);
      } else if (minimum > 0) {
        // The inner WithValue fills the first %s with 12.3 and the outer the next with 12.1.
        // WithAmount then fills %.2f and the last %s with the currency.
        failure.limit = WithAmount(WithValue(WithValue("минималният осигурителен доход за "
                                                       "дейност %s и група %s е %.2f %s за месеца",
                                                       d.C123),
                                             d.C121),
                                   minimum, money);
      } else {
        failure.limit = "доходът е под минималния за вида осигурен";
      }
      return failure;
    }
  }
  if (a.C27 < 0) return Fail("Доходът в поле 27 не може да e по-малък от 0", D1Field::kC27);
  // The old form checks 27 against its own ceilings and the sum of 17, 19, 21 and 27 against L21,
  // then passes without a combination check.
  if (old_form) {
    if (f.K != "15" && a.C27 > l.L27) {
      return Fail(WithAmount("Доходът в поле 27 не може да надвишава %.2f %s", l.L27, money),
                  D1Field::kC27);
    }
    if (f.K == "15" && a.C27 > l.L27_15) {
      return Fail(WithAmount("Ако поле 12=15, то поле 27>0 и <=%.2f", l.L27_15), D1Field::kC27);
    }
    if (a.C17 + a.C19 + income + a.C27 > l.L21) {
      return Fail(WithAmount("Сумата от полета 21, 19, 27 и 17 не трябва да надвишава %.2f %s",
                             l.L21, money),
                  D1Field::kC21);
    }
    return std::nullopt;
  }
  // In the new form, field 27 has a ceiling up to 2014, and up to 2013 for kind 15.
  if ((f.K != "15" && Y <= 2014 && a.C27 > l.L27) ||
      (f.K == "15" && Y <= 2013 && a.C27 > l.L27_15)) {
    return Fail("Доходът в поле 27 е грешен", D1Field::kC27);
  }
  // 2005 and 2006 cap only 19 + 21. From 2007 the cap covers all four fields; the message drops 19
  // from 2017, when its ceiling is 0.
  if ((Y == 2005 || Y == 2006) && a.C19 + income > l.L21) {
    return Fail(
        WithAmount("Сумата от полета 21 и 19  не трябва да надвишава %.2f %s", l.L21, money),
        D1Field::kC21);
  }
  if (Y >= 2007 && a.C17 + a.C19 + income + a.C27 > l.L21) {
    return Fail(
        WithAmount(Y >= 2017 ? "Сумата от полета 21, 27 и 17 не трябва да надвишава %.2f %s"
                             : "Сумата от полета 21, 19, 27 и 17 не трябва да надвишава %.2f %s",
                   l.L21, money),
        D1Field::kC21);
  }
  // The combination check runs last, only after every amount rule passes.
  return ValidateSocialAndHealth(f);
}

// ---------------------------------------------------------------------------------------------
// Page 5

D1Verdict ValidatePage5(const RuleFacts& f) {
  // From 2005 only. The field 30 rules apply up to 2011, and only to kinds listed in NOT_NULL C29.
  const D1Declaration& d = f.d;
  if (IsDeleting(d) || f.Y <= 2004) return std::nullopt;
  const D1Amounts& a = d.amounts;
  if (f.Y <= 2011 && f.cache.NotNullListed(NotNullColumn::kC29, f.K)) {
    const std::vector<std::string> entries = DeclarationRateEntries(d, f.cache, D1Field::kC30);
    // An empty choice or the list's first entry (lowest text) counts as a zero field 30. A list
    // with a single entry offers nothing else, so 12.4 must then be 0.
    const bool zero30 = d.rates.C30.empty() || (!entries.empty() && d.rates.C30 == entries.front());
    if (d.C124 == "1" && entries.size() == 1) {
      return Fail(
          "При така попълнена декларация би трябвало поле 12.4 да е 0, а не 1.\r\nВърнете се на "
          "страница 2, за да го промените! ",
          D1Field::kC29);
    }
    if (d.C124 == "1" && (a.C29 <= 0 || zero30)) {
      return Fail("Когато поле 12.4=1 стойността на поле 29>0 и поле 30 >0.", D1Field::kC29);
    }
    if (d.C124 == "0" && !zero30) {
      return Fail("Когато поле 12.4=0, стойността на поле 30=0!", D1Field::kC30);
    }
  }
  // Without field 31, fields 32 and 33 must be 0, and so must 31A except for kind 41. Kind 90 must
  // fill 31.
  if (a.C31 == 0) {
    if (f.K == "90") return Fail("За вид осигурен 90 поле 31 трябва да е > 0.", D1Field::kC31);
    if (f.K != "41" && a.C31A > 0) {
      return Fail("Ако поле 31=0 то поле 31А трябва да е 0.", D1Field::kC31A);
    }
    if (a.C32 > 0) return Fail("Ако поле 31=0 то поле 32 трябва да е 0.", D1Field::kC32);
    if (a.C33 > 0) return Fail("Ако поле 31=0 то поле 33 трябва да е 0.", D1Field::kC33);
  }
  return std::nullopt;
}

}  // namespace

// Maps period k to field 14.k; any k outside 1..5 gives kNone.
D1Field StartDayField(int k) {
  static constexpr D1Field kFields[] = {D1Field::kC14_1, D1Field::kC14_2, D1Field::kC14_3,
                                        D1Field::kC14_4, D1Field::kC14_5};
  return k >= 1 && k <= 5 ? kFields[k - 1] : D1Field::kNone;
}

// Maps period k to field 15.k; any k outside 1..5 gives kNone.
D1Field EndDayField(int k) {
  static constexpr D1Field kFields[] = {D1Field::kC15_1, D1Field::kC15_2, D1Field::kC15_3,
                                        D1Field::kC15_4, D1Field::kC15_5};
  return k >= 1 && k <= 5 ? kFields[k - 1] : D1Field::kNone;
}

// A declaration counts as deleting when its correction equals kDeletingDeclarationShown. Each page
// then skips its rules.
bool IsDeleting(const D1Declaration& declaration) {
  return declaration.correction == kDeletingDeclarationShown;
}

// Page 1 needs no reference data, so RuleFacts is built, with its calendar lookup, only for pages
// 2 to 5. Any other page number passes.
D1Verdict ValidateDeclarationPage(int page, const D1Declaration& declaration,
                                  ReferenceCache& cache) {
  if (page == 1) return ValidatePage1(declaration);
  const RuleFacts facts(declaration, cache);
  switch (page) {
    case 2:
      return ValidatePage2(facts);
    case 3:
      return ValidatePage3(facts);
    case 4:
      return ValidatePage4(facts);
    case 5:
      return ValidatePage5(facts);
    default:
      return std::nullopt;
  }
}

// Up to 2004 the 2003 variant of the social conditions applies, otherwise the final one. The days
// go through RuleDays, so from 2017 P1 reads as 0 as on the pages.
CombinationFailure FinalCombinationCheck(const D1Declaration& declaration, ReferenceCache& cache) {
  if (IsDeleting(declaration)) return CombinationFailure::kNone;
  const int year = declaration.year;
  const SocialCheck check = year <= 2004 ? SocialCheck::kPage4Of2003 : SocialCheck::kFinal;
  const D1DayCounts days = RuleDays(declaration);
  return CheckCombination(
      cache, year, declaration.month, declaration.C12, declaration.born_before_1960,
      SocialConditions(check, year, days, declaration.amounts, declaration.rates),
      HealthConditions(declaration.amounts, declaration.rates));
}

// kNone and kNoChangeDate get only the general text, followed by the question.
std::string CombinationQuestion(CombinationFailure failure) {
  std::string text = "Има грешка";
  switch (failure) {
    case CombinationFailure::kSocial:
      text += " при Социалните осигуровки";
      break;
    case CombinationFailure::kHealth:
      text += " при Здравните осигуровки";
      break;
    case CombinationFailure::kBoth:
      text += " при Социалните  и Здравните осигуровки";
      break;
    default:
      break;
  }
  return text + "\r\n Да се запишат ли все пак?";
}

// Returns nothing for fields that are not rates. The health list takes every row of the kind,
// while the social list is filtered by the day pattern of the declaration.
std::vector<std::string> DeclarationRateEntries(const D1Declaration& declaration,
                                                ReferenceCache& cache, D1Field field) {
  const D1FieldFacts* facts = D1FieldFactsOf(field);
  if (!facts || facts->kind != D1ValueKind::kRate) return {};
  const RuleColumn column = *facts->rule_column;
  const std::string key = PeriodKey(declaration.year, declaration.month);
  std::vector<std::string> entries;
  if (facts->rate_table == D1RateTable::kHealth) {
    const ChangeDate date = cache.ResolveChangeDate(ChangeFamily::kHealth, key);
    entries = RateListEntries(cache, RuleTable::kHealth, date, column, declaration.C12, {});
  } else {
    const ChangeDate date = cache.ResolveChangeDate(ChangeFamily::kSocial, key);
    entries = RateListEntries(cache, SocialTable(declaration.born_before_1960), date, column,
                              declaration.C12,
                              DayPatternConditions(declaration.year, RuleDays(declaration)));
  }
  // Kind 92's list for 22.21 always includes kPatternC222Kind92. When the table lacks it, it is
  // appended last, after the sorted entries.
  if (field == D1Field::kC2221 && declaration.C12 == "92" &&
      std::find(entries.begin(), entries.end(), kPatternC222Kind92) == entries.end()) {
    entries.emplace_back(kPatternC222Kind92);
  }
  return entries;
}

// 13.1 is passed as the summed months of kind 16.
D1Ceilings DeclarationCeilings(const D1Declaration& declaration, ReferenceCache& cache) {
  return EntryPageCeilings(cache, declaration.year, declaration.month, declaration.C12,
                           declaration.summed.period_months);
}

// 12.3, 12.1 and 12.2 are trimmed before lookup. kind16_day_limit keeps its default, as the entry
// pages need.
double DeclarationMinimumIncome(const D1Declaration& declaration, ReferenceCache& cache) {
  const MonthCalendar& calendar = cache.Calendar(declaration.year, declaration.month);
  return KindMinimumIncome(cache, declaration.year, declaration.month, declaration.C12,
                           Trim(declaration.C123), Trim(declaration.C121), Trim(declaration.C122),
                           RuleDays(declaration), calendar.WorkingDays());
}

// ---------------------------------------------------------------------------------------------
// Field-level checks

bool IdentifierFitsKind(IdentKind kind, std::string_view identifier, bool* born_before_1960) {
  // An EGN must be 10 code points and valid by JudgeEGN. *born_before_1960 is written only when a
  // pointer is given and the verdict carries the flag. Foreign identifiers need only 10 code
  // points, and a Bulstat 9.
  const size_t length = Utf8CodePointCount(identifier);
  switch (kind) {
    case IdentKind::kEgn: {
      if (length != 10) return false;
      const EgnVerdict verdict = JudgeEGN(identifier, false);
      if (verdict.result != kEgnValid) return false;
      if (born_before_1960 && verdict.born_before_1960) {
        *born_before_1960 = *verdict.born_before_1960 != 0;
      }
      return true;
    }
    case IdentKind::kForeign:
      return length == 10;
    case IdentKind::kBulstat:
      return length == 9;
  }
  return false;
}

namespace {

// Changes the caller's code: one character is padded with a leading 0 ("5" becomes "05"), and the
// code is cleared on any failure. The last member separates an unknown code (true) from a missing
// change date (false). An empty code passes.
CodeFieldVerdict CheckCodeField(std::string& code, int year, int month, ReferenceCache& cache,
                                ChangeFamily family) {
  if (code.empty()) return {};
  if (code.size() == 1) code.insert(code.begin(), '0');
  const ChangeDate date = cache.ResolveChangeDate(family, PeriodKey(year, month));
  if (date.empty()) {
    code.clear();
    return {false, "Има някаква грешка", false};
  }
  // Kinds are looked up in the 12.0 table; any other family uses the 12.3 table.
  const bool known = family == ChangeFamily::kC120 ? cache.Cell120Exists(date, code)
                                                   : cache.Cell123Exists(date, code);
  if (!known) {
    code.clear();
    return {false, "Няма такъв код", true};
  }
  return {};
}

}  // namespace

CodeFieldVerdict CheckKindField(std::string& code, int year, int month, ReferenceCache& cache) {
  return CheckCodeField(code, year, month, cache, ChangeFamily::kC120);
}

CodeFieldVerdict CheckActivityField(std::string& code, int year, int month, ReferenceCache& cache) {
  return CheckCodeField(code, year, month, cache, ChangeFamily::kC123);
}

// Accepts digits with at most one separator, and a comma becomes a dot: "12,50" is read as
// "12.50". Any sign, space or second separator, as in "1.2.3", gives none.
std::optional<double> ParseAmountField(std::string_view text) {
  std::string normal;
  bool separator = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      normal.push_back(c);
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
      normal.push_back('.');
    } else {
      return std::nullopt;
    }
  }
  return ParseCDouble(normal);
}

// Returns an empty text for fields that are not amounts.
std::string AmountFieldMessage(D1Field field) {
  const D1FieldFacts* facts = D1FieldFactsOf(field);
  if (!facts || facts->kind != D1ValueKind::kAmount) return {};
  // The message names field 31.А with a Latin A.
  if (field == D1Field::kC31A) return "Некоректна стойност на поле 31.A";
  return "Некоректна стойност на поле " + std::string(facts->number);
}

// An empty box reads as 0. Otherwise it must be one digit no higher than `highest`: with 2, "3"
// gives none.
std::optional<int> ParseDigitBox(std::string_view text, int highest) {
  if (text.empty()) return 0;
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') return std::nullopt;
  const int digit = text[0] - '0';
  if (digit > highest) return std::nullopt;
  return digit;
}

}  // namespace tarv
