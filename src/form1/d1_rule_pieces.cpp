/*
 * Helpers for the record checks: the day ranges of up to five periods and their faults, the day
 * and hour counts of field 16, the conditions that match a record against the social and health
 * rule tables, and the income ceilings and minimum insurable income. The period functions read
 * only the days given and a MonthCalendar. The combination, ceiling and minimum functions turn the
 * record's year and month into a key (PeriodKey), resolve it to a change date through the
 * ReferenceCache and query that date's tables. SocialConditions builds on DayPatternConditions,
 * and CheckCombination takes the finished lists. KindMinimumIncome gives the minimum that
 * IncomeBelowMinimum then compares the income with.
 */
#include "form1/d1_rule_pieces.h"

#include <cstdio>
#include <limits>

#include "form1/d1_year_constants.h"
#include "text/format.h"

namespace tarv {

// A division that never traps on a zero divisor: a positive value over zero gives +infinity, a
// negative one -infinity and 0/0 NaN. A "less than" on the result is then false for NaN, and false
// for +infinity on the left, e.g. Quotient(income + 1, 0) is never below a finite minimum.
double Quotient(double a, double b) {
  if (b != 0) return a / b;
  if (a > 0) return std::numeric_limits<double>::infinity();
  if (a < 0) return -std::numeric_limits<double>::infinity();
  return std::numeric_limits<double>::quiet_NaN();
}

// Compares `kind` with each text in turn; an empty list gives false.
bool IsOneOf(std::string_view kind, std::initializer_list<std::string_view> kinds) {
  for (std::string_view k : kinds) {
    if (kind == k) return true;
  }
  return false;
}

namespace {

// Visits period k (0-based) as the day range it covers: 14.k or day 1, 15.k or the last day.
// Periods 2 to 5 with both days 0 are skipped.
template <typename Visit>
void ForEachPeriod(const MonthCalendar& calendar, const PeriodDays& starts, const PeriodDays& ends,
                   Visit visit) {
  for (size_t k = 0; k < starts.size(); ++k) {
    // Only periods 2 to 5 are skipped when empty, so period 1 with both days 0 is still visited as
    // the whole month: 1 to 30 in a 30-day month.
    if (k > 0 && starts[k] == 0 && ends[k] == 0) continue;
    const int from = starts[k] == 0 ? 1 : starts[k];
    const int to = ends[k] == 0 ? calendar.Days() : ends[k];
    visit(from, to);
  }
}

}  // namespace

std::string PeriodKey(int year, int month) {
  char key[32];
  // The year, then the month padded to two digits: 2019 and 3 give "201903".
  std::snprintf(key, sizeof key, "%d%02d", year, month);
  return key;
}

// ---------------------------------------------------------------------------------------------
// Periods

bool AnyPeriodDay(const PeriodDays& starts, const PeriodDays& ends) {
  for (size_t k = 0; k < starts.size(); ++k) {
    if (starts[k] != 0 || ends[k] != 0) return true;
  }
  return false;
}

int WorkingDaysInPeriods(const MonthCalendar& calendar, const PeriodDays& starts,
                         const PeriodDays& ends) {
  int sum = 0;
  ForEachPeriod(calendar, starts, ends,
                [&](int from, int to) { sum += calendar.WorkingDays(from, to); });
  // With no day given, period 1 already covered the whole month; only when that holds no working
  // day does the count fall back to the month's days. A record with days given but none of them
  // working days keeps 0.
  if (sum == 0 && !AnyPeriodDay(starts, ends)) return calendar.Days();
  return sum;
}

int CalendarDaysInPeriods(const MonthCalendar& calendar, const PeriodDays& starts,
                          const PeriodDays& ends) {
  // No day given counts the whole month without visiting the periods.
  if (!AnyPeriodDay(starts, ends)) return calendar.Days();
  int sum = 0;
  ForEachPeriod(calendar, starts, ends,
                [&](int from, int to) { sum += calendar.CalendarDays(from, to); });
  return sum;
}

// The rules are tried in this order and the first that fails is returned with its 1-based period
// number, or 0 when only the total is wrong; reordering them changes which fault a record reports.
PeriodFinding FindPeriodFault(const PeriodDays& starts, const PeriodDays& ends, bool continuation,
                              const MonthCalendar& calendar) {
  const int days = calendar.Days();
  for (int k = 0; k < 5; ++k) {
    // A start of 31 in a 30-day month gives kStartAfterMonth for that period.
    if (starts[k] > days) return {PeriodFault::kStartAfterMonth, k + 1};
  }
  for (int k = 0; k < 5; ++k) {
    if (ends[k] > days) return {PeriodFault::kEndAfterMonth, k + 1};
  }
  // A continued period must give the start of period 1.
  if (continuation && starts[0] == 0) return {PeriodFault::kContinuationWithoutStart, 1};
  for (int k = 0; k < 5; ++k) {
    if (starts[k] > 0 && ends[k] > 0 && ends[k] < starts[k]) {
      return {PeriodFault::kEndBeforeStart, k + 1};
    }
  }
  for (int k = 0; k < 4; ++k) {
    // Each end must fall before the next period's start: ends 10 and next start 10 give
    // kEndNotBeforeNextStart for the first of the two.
    if (starts[k + 1] > 0 && ends[k] > 0 && ends[k] >= starts[k + 1]) {
      return {PeriodFault::kEndNotBeforeNextStart, k + 1};
    }
  }
  // Without an end for period 1, no later period may have one.
  if (ends[0] == 0) {
    for (int k = 1; k < 5; ++k) {
      if (ends[k] > 0) return {PeriodFault::kEndAfterNoFirstEnd, k + 1};
    }
  }
  // The order of starts and ends is judged only once periods 1 and 2 both have a start.
  if (starts[0] > 0 && starts[1] > 0) {
    if (starts[0] >= starts[1]) return {PeriodFault::kStartsNotAscending, 1};
    if (ends[0] == 0) return {PeriodFault::kEndMissing, 1};
    // Period k (1-based 2..4) is judged while the period after it has a start.
    for (int k = 2; k <= 4 && starts[k] > 0; ++k) {
      if (starts[k - 1] >= starts[k]) return {PeriodFault::kStartsNotAscending, k};
      if (ends[k - 1] == 0) return {PeriodFault::kEndMissing, k};
      // Ends must not fall back: period 1 ending on 12 and period 2 ending on 8 give
      // kEndsNotAscending for period 2.
      if (ends[k - 1] < ends[k - 2]) return {PeriodFault::kEndsNotAscending, k};
    }
  }
  // The working days of all periods together may not exceed the month's days.
  if (AnyPeriodDay(starts, ends) && WorkingDaysInPeriods(calendar, starts, ends) > days) {
    return {PeriodFault::kDaysExceedMonth, 0};
  }
  // A value-initialised finding when no rule fails.
  return {};
}

// ---------------------------------------------------------------------------------------------
// Field 16

bool D1DayCounts::Field16IsZero() const {
  // Field 16 counts as zero only when its code and all three of its numbers are 0.
  return c16.code == 0 && c16.days == 0 && c16.statutory_hours == 0 && c16.contract_hours == 0;
}

bool D1DayCounts::Field16IsCode2Only() const {
  return c16.code == 2 && c16.days == 0 && c16.statutory_hours == 0 && c16.contract_hours == 0;
}

bool D1DayCounts::CountsAreZero() const {
  return C161 == 0 && C162 == 0 && C163 == 0 && C164 == 0 && C165 == 0 && C166 == 0 && C16A == 0 &&
         C167 == 0 && C168 == 0;
}

int D1DayCounts::SumOfDays() const { return C161 + C162 + C163 + C164 + C165 + C166 + C16A; }

// The contract hours per day over the days of 16A, plus 16.7, minus 16.8: 8 hours, 20 days, 4 and
// 2 give 160 + 4 - 2 = 162.
int D1DayCounts::HoursWorked() const { return c16.contract_hours * C16A + C167 - C168; }

int D1DayCounts::PlannedHours(int working_days_of_month) const {
  // 21 working days at 8 statutory hours give 168.
  return working_days_of_month * c16.statutory_hours;
}

int D1DayCounts::LeastHoursWorked() const {
  // Integer arithmetic: 20 days at 8 hours give 160 - (8 + 20) / 2 = 160 - 14 = 146.
  return C161 * c16.contract_hours - (c16.contract_hours + C161) / 2;
}

D1DayCounts DayCountsFromRecord(const D1Record& record) {
  D1DayCounts days;
  // Each field's text is decoded on its own, so the counts reflect only what DecodeC16 and
  // DecodeCount make of the texts.
  days.c16 = DecodeC16(record.C16);
  days.C161 = DecodeCount(record.C161);
  days.C162 = DecodeCount(record.C162);
  days.C163 = DecodeCount(record.C163);
  days.C164 = DecodeCount(record.C164);
  days.C165 = DecodeCount(record.C165);
  days.C166 = DecodeCount(record.C166);
  days.C16A = DecodeCount(record.C16A);
  days.C167 = DecodeCount(record.C167);
  days.C168 = DecodeCount(record.C168);
  return days;
}

// ---------------------------------------------------------------------------------------------
// Combinations

std::vector<RuleCondition> DayPatternConditions(int year, const D1DayCounts& days) {
  std::vector<RuleCondition> conditions;
  // Field 16 falls in exactly one of three patterns, tried in this order: all zero, code 2 alone,
  // anything else.
  if (days.Field16IsZero()) {
    conditions.push_back(Equals(RuleColumn::kC16, kPatternZero));
  } else if (days.Field16IsCode2Only()) {
    conditions.push_back(Equals(RuleColumn::kC16, kPatternC16Code2));
  } else {
    conditions.push_back(Equals(RuleColumn::kC16, kPatternPositive));
  }
  conditions.push_back(ZeroOrPositive(RuleColumn::kC161_16A, days.DaysWithContributions() > 0));
  conditions.push_back(ZeroOrPositive(RuleColumn::kC162, days.C162 > 0));
  conditions.push_back(ZeroOrPositive(RuleColumn::kC163, days.C163 > 0));
  conditions.push_back(ZeroOrPositiveOrAny(RuleColumn::kC164, days.C164 > 0));
  // Years 2015 to 2018 add no condition for 16.5 and 16.6; up to 2014 their sum is matched in a
  // combined column, from 2019 in kC165, where a row of any value also matches.
  if (year <= 2014) {
    conditions.push_back(ZeroOrPositive(RuleColumn::kC165_166, days.C165 + days.C166 > 0));
  } else if (year >= 2019) {
    conditions.push_back(ZeroOrPositiveOrAny(RuleColumn::kC165, days.C165 + days.C166 > 0));
  }
  return conditions;
}

std::vector<RuleCondition> SocialConditions(SocialCheck check, int year, const D1DayCounts& days,
                                            const D1Amounts& amounts, const D1RateTexts& rates) {
  // The social conditions start from the day pattern, so both tables see field 16 alike.
  std::vector<RuleCondition> conditions = DayPatternConditions(year, days);
  const bool final_check = check == SocialCheck::kFinal;
  if (amounts.C17 > 0) {
    conditions.push_back(EqualsEither(RuleColumn::kC17, kPatternAny, kPatternPositive));
  }
  // Fields 17.1 and 17.2 are conditions only up to 2014; 17.1 matches a positive row only in the
  // final check, the other checks take a row of any value alone.
  if (year <= 2014 && amounts.C171 > 0) {
    conditions.push_back(final_check
                             ? EqualsEither(RuleColumn::kC171, kPatternAny, kPatternPositive)
                             : Equals(RuleColumn::kC171, kPatternAny));
  }
  if (year <= 2014 && amounts.C172 > 0) {
    conditions.push_back(EqualsEither(RuleColumn::kC172, kPatternAny, kPatternPositive));
  }
  // Field 19 is a condition in the final check in every year, in the other checks only up to 2016.
  if (final_check || year <= 2016) {
    conditions.push_back(ZeroOrPositive(RuleColumn::kC19, amounts.C19 > 0));
  }
  conditions.push_back(ZeroOrPositive(RuleColumn::kC21, amounts.C21 > 0));
  conditions.push_back(ListsRate(RuleColumn::kC2001, rates.C2001));
  conditions.push_back(ListsRate(RuleColumn::kC2002, rates.C2002));
  conditions.push_back(ListsRate(RuleColumn::kC2201, rates.C2201));
  conditions.push_back(ListsRate(RuleColumn::kC2202, rates.C2202));
  conditions.push_back(ListsRate(RuleColumn::kC23, rates.C2301));
  conditions.push_back(ListsRate(RuleColumn::kC25, rates.C2501));
  conditions.push_back(ListsRate(RuleColumn::kC2601, rates.C2601));
  conditions.push_back(ListsRate(RuleColumn::kC2602, rates.C2602));
  // The 2003 page 4 check adds rates 18.01 and 18.02 and field 24 and leaves field 22.2 out; the
  // others tie 22.2 to whether rate 22.21 reads as positive.
  if (check == SocialCheck::kPage4Of2003) {
    conditions.push_back(ListsRate(RuleColumn::kC1801, rates.C1801));
    conditions.push_back(ListsRate(RuleColumn::kC1802, rates.C1802));
    conditions.push_back(ZeroOrPositive(RuleColumn::kC24, amounts.C24 > 0));
  } else if (ParseCDouble(rates.C2221) > 0) {
    conditions.push_back(NotEquals(RuleColumn::kC222, kPatternZero));
  } else {
    conditions.push_back(Equals(RuleColumn::kC222, kPatternZero));
  }
  if (final_check) {
    if (amounts.C29 > 0) {
      conditions.push_back(EqualsEither(RuleColumn::kC29, kPatternAny, kPatternPositive));
    }
    conditions.push_back(amounts.C34 > 0
                             ? EqualsEither(RuleColumn::kC34, kPatternAny, kPatternPositive)
                             : EqualsEither(RuleColumn::kC34, kPatternAny, kPatternZero));
    // Rate 30 binds only when it is given and reads as positive.
    if (!rates.C30.empty() && ParseCDouble(rates.C30) > 0) {
      conditions.push_back(NotEquals(RuleColumn::kC30, kPatternZero));
    }
  }
  return conditions;
}

std::vector<RuleCondition> HealthConditions(const D1Amounts& amounts, const D1RateTexts& rates) {
  // The health table is matched on a fixed set of seven conditions, in every year.
  return {
      ZeroOrPositiveOrAny(RuleColumn::kC19_21, amounts.C19 + amounts.C21 > 0),
      ZeroOrPositive(RuleColumn::kC17_171, amounts.C17 + amounts.C171 > 0),
      ZeroOrPositive(RuleColumn::kC27, amounts.C27 > 0),
      ListsRate(RuleColumn::kC2211, rates.C2211),
      ListsRate(RuleColumn::kC2212, rates.C2212),
      ListsRate(RuleColumn::kC18, rates.C18),
      ListsRate(RuleColumn::kC28, rates.C2801),
  };
}

CombinationFailure CheckCombination(ReferenceCache& cache, int year, int month,
                                    std::string_view kind, bool born_before_1960,
                                    const std::vector<RuleCondition>& social,
                                    const std::vector<RuleCondition>& health) {
  const std::string key = PeriodKey(year, month);
  const ChangeDate social_date = cache.ResolveChangeDate(ChangeFamily::kSocial, key);
  const ChangeDate health_date = cache.ResolveChangeDate(ChangeFamily::kHealth, key);
  // Without both change dates neither table is asked.
  if (social_date.empty() || health_date.empty()) return CombinationFailure::kNoChangeDate;
  int failure = 0;
  // Bit 1 marks the social table and bit 2 the health table, so 0 means both matched and 3 that
  // neither did; the social table follows the birth-before-1960 flag.
  if (!cache.HasMatchingRuleRow(SocialTable(born_before_1960), social_date, kind, social)) {
    failure |= 1;
  }
  if (!cache.HasMatchingRuleRow(RuleTable::kHealth, health_date, kind, health)) failure |= 2;
  return static_cast<CombinationFailure>(failure);
}

std::vector<std::string> RateListEntries(ReferenceCache& cache, RuleTable table,
                                         const ChangeDate& date, RuleColumn column,
                                         std::string_view kind,
                                         const std::vector<RuleCondition>& conditions) {
  // No change date gives no entries without asking the cache.
  if (date.empty()) return {};
  return RateEntries(cache.RuleColumnTexts(table, date, column, kind, conditions));
}

// ---------------------------------------------------------------------------------------------
// Ceilings

D1Ceilings AddValBaseCeilings(ReferenceCache& cache, int year, int month, std::string_view kind) {
  const ChangeDate date = cache.ResolveChangeDate(ChangeFamily::kAddVal, PeriodKey(year, month));
  // Without a change date every ceiling is that of a value-initialised row.
  const AddValCeilings row = date.empty() ? AddValCeilings{} : cache.Ceilings(date);
  D1Ceilings ceilings;
  // Kind "12" takes the C17_12 ceiling for field 17 from 2011 on, and for 17.1 only from 2011 to
  // 2014.
  ceilings.L17 = TextIs(kind, "12") && year >= 2011 ? row.C17_12 : row.C17;
  ceilings.L171 = TextIs(kind, "12") && year >= 2011 && year <= 2014 ? row.C17_12 : row.C171;
  ceilings.L172 = row.C172;
  ceilings.L19 = row.C19;
  ceilings.L21 = row.C21;
  ceilings.L27 = row.C27;
  ceilings.L27_15 = row.C27_15;
  return ceilings;
}

D1Ceilings EntryPageCeilings(ReferenceCache& cache, int year, int month, std::string_view kind,
                             int summed_months) {
  D1Ceilings ceilings = AddValBaseCeilings(cache, year, month, kind);
  // The overrides below run in order and a later one wins, e.g. kind 87 in 2017 takes the minimum
  // wage ceiling whatever the 2011-2016 lookup gave.
  if (year >= 2017) ceilings.L19 = 0;
  const int period = PeriodNumber(year, month);
  if (TextIs(kind, "87")) {
    if (const auto ceiling = Kind87Ceiling2011To2016(period)) ceilings.L21 = *ceiling;
  }
  if (IsOneOf(kind, {"87", "96", "91"}) && year >= 2017) {
    ceilings.L21 = MinimumWageCeiling(period);
  }
  if (IsOneOf(kind, {"96", "91"}) && year <= 2016) ceilings.L21 = kKind91And96CeilingTo2016;
  if (TextIs(kind, "98") && year == 2016) ceilings.L21 = kKind98Ceiling2016;
  // Kind 16 with summed working time multiplies the per-month ceiling by the months summed: 3
  // months give three times that ceiling; without a per-month ceiling the earlier value stays.
  if (TextIs(kind, "16") && summed_months > 0) {
    if (const auto per_month = SummedTimeCeilingPerMonth(period)) {
      ceilings.L21 = summed_months * *per_month;
    }
  }
  return ceilings;
}

// ---------------------------------------------------------------------------------------------
// Minimum insurable income

std::string MinimumIncomeActivity(int year, int month, std::string_view activity,
                                  std::string_view nkid) {
  constexpr std::string_view kHospitality = "5510,5520,5530,5590,5610,5621,5629,5630,";
  const int period = PeriodNumber(year, month);
  // Only from July to December 2020: activity "60" with an NKID code in the list becomes "90",
  // e.g. NKID "5610" in 202009. The code is matched together with the comma after it.
  if (period > 202006 && period < 202101 && TextIs(activity, "60") &&
      kHospitality.find(std::string(nkid) + ",") != std::string_view::npos) {
    return "90";
  }
  return std::string(activity);
}

std::optional<double> FindMinimumIncome(ReferenceCache& cache, int year, int month,
                                        std::string_view activity, std::string_view group,
                                        std::string_view nkid) {
  const ChangeDate date = cache.ResolveChangeDate(ChangeFamily::kC21MinMax, PeriodKey(year, month));
  // No change date for the period means no minimum at all, not a minimum of 0.
  if (date.empty()) return std::nullopt;
  return cache.MinimumIncome(date, MinimumIncomeActivity(year, month, activity, nkid), group);
}

double KindMinimumIncome(ReferenceCache& cache, int year, int month, std::string_view kind,
                         std::string_view activity, std::string_view group, std::string_view nkid,
                         const D1DayCounts& days, int working_days, bool kind16_day_limit) {
  const Field16& c16 = days.c16;
  // Only kinds NOT_NULL lists for field 21, or kind 16 from 2015 with equal statutory and contract
  // hours, have a minimum; any other kind gets 0 without a lookup.
  const bool applies =
      cache.NotNullListed(NotNullColumn::kC21, kind) ||
      (year >= 2015 && TextIs(kind, "16") && c16.statutory_hours == c16.contract_hours);
  if (!applies) return 0;
  return KindMinimumIncome(cache, FindMinimumIncome(cache, year, month, activity, group, nkid),
                           year, month, kind, activity, group, nkid, days, working_days,
                           kind16_day_limit);
}

double KindMinimumIncome(ReferenceCache& cache, std::optional<double> found, int year, int month,
                         std::string_view kind, std::string_view activity, std::string_view group,
                         std::string_view nkid, const D1DayCounts& days, int working_days,
                         bool kind16_day_limit) {
  const Field16& c16 = days.c16;
  const bool applies =
      cache.NotNullListed(NotNullColumn::kC21, kind) ||
      (year >= 2015 && TextIs(kind, "16") && c16.statutory_hours == c16.contract_hours);
  // The same gate as the other overload, so a caller that looked the minimum up itself gets 0 for
  // the same kinds.
  if (!applies) return 0;
  double minimum = found.value_or(0);
  // Kind 26 has its own change-date family; without its date it takes half the general minimum
  // (600 gives 300), with it that table's value or 0.
  if (TextIs(kind, "26")) {
    const ChangeDate date26 =
        cache.ResolveChangeDate(ChangeFamily::kC21MinMax26, PeriodKey(year, month));
    minimum =
        date26.empty()
            ? minimum / 2
            : cache.MinimumIncome(date26, MinimumIncomeActivity(year, month, activity, nkid), group)
                  .value_or(0);
  }
  // With the day limit on, kind 16 loses its minimum when it works below statutory hours or when
  // the month's working days reach field 16's days.
  if (kind16_day_limit && TextIs(kind, "16") &&
      (c16.contract_hours < c16.statutory_hours || working_days >= c16.days)) {
    minimum = 0;
  }
  return minimum;
}

bool IncomeBelowMinimum(const MinimumIncomeTest& test) {
  const D1DayCounts& d = test.days;
  const double income = test.income;
  const int period = PeriodNumber(test.year, test.month);
  const int days = d.DaysWithContributions();
  const double hours_worked = d.HoursWorked();
  const double planned_hours = d.PlannedHours(test.working_days);
  const bool own = test.own_kind_rules;
  if (own && TextIs(test.kind, "41")) return d.C161 > 0 && income > Kind41MinimumWage(period) / 2;
  if (own && TextIs(test.kind, "42")) {
    return days > 0 &&
           Quotient(income + 1, hours_worked) < Quotient(Kind42MinimumWage(period), planned_hours);
  }
  // Kind 93 compares the income per insured day with the wage per working day, with or without own
  // kind rules: a wage of 1000 over 20 working days is 50 a day, and 900 over 20 days gives 901 /
  // 20 = 45.05, so it is below.
  if (TextIs(test.kind, "93")) {
    return days > 0 && (income + 1) / days < Quotient(test.kind93_wage, test.working_days);
  }
  // A missing self-insured minimum or no insured day never counts as below.
  if (own && TextIs(test.kind, "12")) {
    // The self-insured: the monthly minimum in proportion to the days insured.
    const std::optional<double> minimum = SelfInsuredMinimumIncome(period);
    return minimum && days > 0 &&
           Quotient(income + 1, days) < Quotient(*minimum, test.working_days);
  }
  // For the remaining kinds a minimum of 0 or less is never undercut.
  if (test.minimum <= 0) return false;
  // Kind 16 from 2015, at full hours and having worked at least the planned hours, compares the
  // whole month's income with the minimum.
  if (TextIs(test.kind, "16") && test.year >= 2015 &&
      d.c16.statutory_hours == d.c16.contract_hours && planned_hours <= hours_worked && days > 0) {
    return test.minimum > income;
  }
  // Kinds 19 and 20 count hours as insured days times contract hours; the others use the hours
  // worked.
  const double hours = TextIs(test.kind, "19") || TextIs(test.kind, "20")
                           ? static_cast<double>(days) * d.c16.contract_hours
                           : hours_worked;
  // Income per hour against the minimum per planned hour, with 1 added to the income: a minimum of
  // 1680 over 168 hours is 10, and 1500 over 160 hours gives 1501 / 160 = 9.38, so it is below. No
  // hours never count as below.
  if (hours > 0) return (income + 1) / hours < Quotient(test.minimum, planned_hours);
  return false;
}

}  // namespace tarv
