// Small pure pieces of the form 1 rules as the file record checks apply them: the working days
// and calendar days inside the periods of fields 14 and 15, the order of the periods, the
// hours bound of field 16.7, the minimum and ceiling constants of the file checks and the
// activity used for the minimum income.
#pragma once

#include <optional>
#include <string_view>

#include "form1/d1_codes.h"
#include "store/reference_tables.h"

namespace tarv {

// Fields 14 and 15 of one declaration: first and last day of each of five periods (0 = empty).
struct InsurancePeriods {
  PeriodDays first{};  // 14.1 .. 14.5
  PeriodDays last{};   // 15.1 .. 15.5

  // Some day of fields 14 and 15 is not 0.
  bool AnyFilled() const;
};

// Wp: the working days inside the periods. Period k runs from 14.k (day 1 when 0) to 15.k (the
// end of the month when 0); a period whose two days are 0 is skipped, except period 1. When the
// sum is 0 and no day is filled, Wp is the number of days of the month.
int WorkingDaysInPeriods(const MonthCalendar& month, const InsurancePeriods& periods);

// Cp: the calendar days inside the periods, counted like Wp; the days of the month when no day
// is filled.
int CalendarDaysInPeriods(const MonthCalendar& month, const InsurancePeriods& periods);

// The periods are out of order or out of the month (code 96 of the file checks): a day after
// the month's end; field 13 = 1 without 14.1; a period ending before it starts; a period
// starting on or before the end of the previous one; an end in 15.2..15.5 without 15.1; periods
// 2 to 5 starting in the wrong order or after a missing end; more working days than days.
bool PeriodsOutOfOrder(const InsurancePeriods& periods, int field13, int days_in_month,
                       int working_days_in_periods);

// The least number of hours of field 16.7 for `days` days of 16.1 at `contract_hours` a day:
// |16.1 x P5 - floor((P5 + 16.1) / 2)|.
int MinimumHoursWorked(int days, int contract_hours);

// The monthly minimum of kind 93 used by the file checks (2011 to 2025; a later year keeps the
// 2025 value, any earlier year 290).
double FileKind93Minimum(int year, int month);

// The income limit of kind 41 in the file checks: 1077 from 2025, 933 before.
double FileKind41Limit(int year);

// The ceiling of field 21 that the file checks put in place of the ADD_VAL value for a kind, or
// none when the ADD_VAL value stands. `variant` is the file variant (1 to 5) and
// `summed_period` the first position of field 13 for kind 16 (13.1).
std::optional<double> FileIncomeCeiling(int variant, std::string_view kind, int year, int month,
                                        int summed_period);

// The activity of field 12.3 under which the minimum income is looked up: for July to
// December 2020 activity "60" becomes "90" when the economic activity code of field 12.2 is one
// of the hotel and restaurant classes 5510, 5520, 5530, 5590, 5610, 5621, 5629, 5630.
std::string_view MinimumIncomeActivity(std::string_view activity, std::string_view nkid, int year,
                                       int month);

}  // namespace tarv
