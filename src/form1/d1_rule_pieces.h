// The pieces of the form 1 rules that the entry pages and the checks of records read from a
// file judge alike: the days of the periods of insurance and their order, the day counts of
// field 16, the pattern conditions of the combination checks, the income ceilings and the
// minimum insurable income. They say what is wrong, never how it is shown: no message, no
// prompter. Reference data come only through ReferenceCache.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form1/d1_codes.h"
#include "store/reference_tables.h"

namespace tarv {

// a / b as IEEE arithmetic gives it, spelled out so that a zero divisor is a decision of this
// code: a positive numerator gives +infinity, a negative one -infinity, 0 / 0 gives NaN (which
// compares false with everything).
double Quotient(double a, double b);

// `kind` is one of `kinds`.
bool IsOneOf(std::string_view kind, std::initializer_list<std::string_view> kinds);

// Y * 100 + M, the period as a number.
inline int PeriodNumber(int year, int month) { return year * 100 + month; }
// "%d%02d", the period key of the reference tables.
std::string PeriodKey(int year, int month);

// ---------------------------------------------------------------------------------------------
// Periods of insurance (fields 14 and 15): starts[k] and ends[k] are 14.(k+1) and 15.(k+1),
// 0 when empty.

// Whether any of the ten days is filled ("periods").
bool AnyPeriodDay(const PeriodDays& starts, const PeriodDays& ends);

// Wp: the working days inside the periods. Period k runs from 14.k (day 1 when 0) to 15.k (the
// end of the month when 0); a period whose two days are 0 is skipped, except period 1. When
// the sum is 0 and no day is filled, Wp is the number of days of the month.
int WorkingDaysInPeriods(const MonthCalendar& calendar, const PeriodDays& starts,
                         const PeriodDays& ends);

// Cp: the calendar days inside the periods, counted the same way; the number of days of the
// month when no day is filled.
int CalendarDaysInPeriods(const MonthCalendar& calendar, const PeriodDays& starts,
                          const PeriodDays& ends);

// The first fault of the periods, in the order the entry pages judge them. `period` is the k
// (1..5) the fault names, as described with each value.
enum class PeriodFault {
  kNone,
  kStartAfterMonth,           // 14.k > days of the month
  kEndAfterMonth,             // 15.k > days of the month
  kContinuationWithoutStart,  // field 13 is 1 and 14.1 = 0 (period 1)
  kEndBeforeStart,            // 14.k > 0, 15.k > 0 and 15.k < 14.k
  kEndNotBeforeNextStart,     // 14.(k+1) > 0, 15.k > 0 and 15.k >= 14.(k+1), k = 1..4
  kEndAfterNoFirstEnd,        // 15.1 = 0 and 15.k > 0, k = 2..5
  kStartsNotAscending,        // 14.1 .. 14.(k+1) > 0 and 14.k >= 14.(k+1), k = 1..4
  kEndMissing,                // 14.1 .. 14.(k+1) > 0 and 15.k = 0, k = 1..4
  kEndsNotAscending,          // 14.1 .. 14.(k+1) > 0 and 15.k < 15.(k-1), k = 2..4
  kDaysExceedMonth,           // some day is filled and Wp > the days of the month
};
struct PeriodFinding {
  PeriodFault fault = PeriodFault::kNone;
  int period = 0;
  bool operator==(const PeriodFinding&) const = default;
};
// `continuation`: field 13 is 1 (the insurance continues from the month before).
PeriodFinding FindPeriodFault(const PeriodDays& starts, const PeriodDays& ends, bool continuation,
                              const MonthCalendar& calendar);

// ---------------------------------------------------------------------------------------------
// Field 16 and its day and hour counts

struct D1DayCounts {
  // Field 16: code = P1, days = D16 (P2 * 10 + P3), statutory_hours = P4, contract_hours = P5.
  Field16 c16;
  int C161 = 0, C162 = 0, C163 = 0, C164 = 0, C165 = 0, C166 = 0, C16A = 0;  // days
  int C167 = 0, C168 = 0;                                                    // hours

  // P1..P5 all 0.
  bool Field16IsZero() const;
  // P1 = 2 and P2..P5 all 0.
  bool Field16IsCode2Only() const;
  // 16.1 .. 16.8 and 16.A all 0.
  bool CountsAreZero() const;
  // 16.1 + 16.A: days worked with contributions.
  int DaysWithContributions() const { return C161 + C16A; }
  // 16.1 + 16.2 + 16.3 + 16.4 + 16.5 + 16.6 + 16.A, which must equal D16.
  int SumOfDays() const;
  // H = P5 * 16.A + 16.7 - 16.8.
  int HoursWorked() const;
  // HP = Wm * P4.
  int PlannedHours(int working_days_of_month) const;
  // The least credible 16.7: 16.1 * P5 - floor((P5 + 16.1) / 2).
  int LeastHoursWorked() const;
};

// The day counts of a record: field 16 decoded as stored, the counts as their digits give.
D1DayCounts DayCountsFromRecord(const D1Record& record);

// ---------------------------------------------------------------------------------------------
// Combination checks (pattern rows of VT01 and VT02)

// The amounts fields 17 to 34 hold (an empty field is 0).
struct D1Amounts {
  double C17 = 0, C171 = 0, C172 = 0, C19 = 0, C21 = 0, C24 = 0, C27 = 0;
  double C29 = 0, C31 = 0, C31A = 0, C32 = 0, C33 = 0, C34 = 0;
};

// The rates chosen in the rate lists, as the list shows them ("" when none is chosen).
struct D1RateTexts {
  std::string C18, C1801, C1802, C2001, C2002, C2201, C2202, C2211, C2212, C2221;
  std::string C2301, C2501, C2601, C2602, C2801, C30;
};

// The conditions of the day pattern (field 16 and 16.1 to 16.6, 16.A) that every rate list and
// every social combination check of the year includes: C16, C161_16A, C162, C163, C164, and
// C165_166 up to 2014 or C165 from 2019. `days.c16.code` must already be 0 where P1 counts as 0.
std::vector<RuleCondition> DayPatternConditions(int year, const D1DayCounts& days);

enum class SocialCheck {
  kPage4,        // "Следващ" of page 4 (from 2005)
  kFinal,        // "Запази" of page 5 (from 2005): adds C29, C34, C30, always C19
  kPage4Of2003,  // "Запази" of page 4 in 2003 and 2004: adds C1801, C1802, C24, no C222
};

// The conditions a VT01 row of the kind must meet for the social combination to be allowed.
// A chosen rate must be one of the rates of the row's list in its column (ListsRate).
std::vector<RuleCondition> SocialConditions(SocialCheck check, int year, const D1DayCounts& days,
                                            const D1Amounts& amounts, const D1RateTexts& rates);

// The conditions a VT02 row of the kind must meet for the health combination to be allowed:
// C19_21, C17_171, C27 by the amounts and C2211, C2212, C18, C28 listing the chosen rates.
std::vector<RuleCondition> HealthConditions(const D1Amounts& amounts, const D1RateTexts& rates);

// The result of a combination check on saving.
enum class CombinationFailure {
  kNone = 0,
  kSocial = 1,
  kHealth = 2,
  kBoth = 3,
  kNoChangeDate = 4,  // no SOCIAL or no HEALTH change date for the period
};

// Looks the two condition lists up in VT01 (suffix by `born_before_1960`) and VT02 of the
// period.
CombinationFailure CheckCombination(ReferenceCache& cache, int year, int month,
                                    std::string_view kind, bool born_before_1960,
                                    const std::vector<RuleCondition>& social,
                                    const std::vector<RuleCondition>& health);

// The entries of a rate drop-down: every "/"-separated piece of the distinct texts of `column`
// over the kind's rows matching `conditions`, lowest text first, each once. Empty without a
// change date.
std::vector<std::string> RateListEntries(ReferenceCache& cache, RuleTable table,
                                         const ChangeDate& date, RuleColumn column,
                                         std::string_view kind,
                                         const std::vector<RuleCondition>& conditions);

// ---------------------------------------------------------------------------------------------
// Ceilings

struct D1Ceilings {
  double L17 = 0, L171 = 0, L172 = 0, L19 = 0, L21 = 0, L27 = 0, L27_15 = 0;
};

// The ceilings of the period's ADD_VAL row (all 0 without one), with the kind 12 ceiling of
// field 17 from 2011 (and of 17.1 from 2011 to 2014).
D1Ceilings AddValBaseCeilings(ReferenceCache& cache, int year, int month, std::string_view kind);

// The ceilings of the entry pages: the base ceilings with L19 = 0 from 2017 and the fixed L21
// of kinds 87, 91, 96, 98 and of kind 16 with summed working time (`summed_months` = 13.1).
D1Ceilings EntryPageCeilings(ReferenceCache& cache, int year, int month, std::string_view kind,
                             int summed_months);

// ---------------------------------------------------------------------------------------------
// Minimum insurable income

// The activity whose minimum applies: from July to December 2020 an activity "60" is read as
// "90" when the economic activity code followed by a comma occurs in
// "5510,5520,5530,5590,5610,5621,5629,5630,".
std::string MinimumIncomeActivity(int year, int month, std::string_view activity,
                                  std::string_view nkid);

// C21MIN of the VT23 row of the period for the activity (12.3, after MinimumIncomeActivity)
// and the group (12.1); none without a change date or a row.
std::optional<double> FindMinimumIncome(ReferenceCache& cache, int year, int month,
                                        std::string_view activity, std::string_view group,
                                        std::string_view nkid);

// MIN (MIN26 for kind 26) as the rules apply it, 0 when it does not apply: looked up when the
// kind is listed in NOT_NULL.C21, or from 2015 for kind 16 with P4 = P5; kind 26 reads
// VT23_d_26 (MIN / 2 without a C21_MIN_MAX_26 change date). With `kind16_day_limit` kind 16
// has none when P5 < P4 or Wm >= D16: the entry pages apply that limit in every year, the
// checks of file records in the layouts from 2017 only.
double KindMinimumIncome(ReferenceCache& cache, int year, int month, std::string_view kind,
                         std::string_view activity, std::string_view group, std::string_view nkid,
                         const D1DayCounts& days, int working_days, bool kind16_day_limit = true);
// The same from `found`, the C21MIN that FindMinimumIncome gives for the period, activity and
// group, for a caller that looks it up anyway.
double KindMinimumIncome(ReferenceCache& cache, std::optional<double> found, int year, int month,
                         std::string_view kind, std::string_view activity, std::string_view group,
                         std::string_view nkid, const D1DayCounts& days, int working_days,
                         bool kind16_day_limit);

// The minimum-income test of one declaration (all divisions in floating point).
struct MinimumIncomeTest {
  std::string_view kind;
  int year = 0, month = 0;
  double income = 0;  // field 21
  D1DayCounts days;
  int working_days = 0;    // Wm
  double minimum = 0;      // KindMinimumIncome
  double kind93_wage = 0;  // Kind93MinimumWage or Kind93MinimumWageForFileRecords
  // Kinds 41, 42 and 12 are judged by rules of their own: on the entry pages in every year, in
  // file records in the layouts from 2017. False judges them like any other kind, as the
  // checks of the file layouts up to 2016 do.
  bool own_kind_rules = true;
};
// True when the income is below the minimum: kind 41 above half the wage with 16.1 > 0;
// kind 42 and other kinds with a minimum by hours; kind 93 by days worked; the self-insured
// (kind 12) by days insured against their own monthly minimum; kind 16 from 2015 with P4 = P5
// and a full month's hours against the monthly minimum itself.
bool IncomeBelowMinimum(const MinimumIncomeTest& test);

}  // namespace tarv
