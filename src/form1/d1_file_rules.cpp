#include "form1/d1_file_rules.h"

#include <cstdlib>

namespace tarv {

bool InsurancePeriods::AnyFilled() const {
  for (int k = 0; k < 5; ++k) {
    if (first[k] > 0 || last[k] > 0) return true;
  }
  return false;
}

namespace {

// Adds up `count(from, to)` over the periods as Wp and Cp define them.
template <typename Count>
int SumOverPeriods(const MonthCalendar& month, const InsurancePeriods& p, Count count) {
  int sum = 0;
  for (int k = 0; k < 5; ++k) {
    if (k > 0 && p.first[k] == 0 && p.last[k] == 0) continue;
    const int from = p.first[k] == 0 ? 1 : p.first[k];
    const int to = p.last[k] == 0 ? month.Days() : p.last[k];
    sum += count(from, to);
  }
  return sum;
}

}  // namespace

int WorkingDaysInPeriods(const MonthCalendar& month, const InsurancePeriods& periods) {
  const int sum = SumOverPeriods(month, periods,
                                 [&](int from, int to) { return month.WorkingDays(from, to); });
  if (sum == 0 && !periods.AnyFilled()) return month.Days();
  return sum;
}

int CalendarDaysInPeriods(const MonthCalendar& month, const InsurancePeriods& periods) {
  if (!periods.AnyFilled()) return month.Days();
  return SumOverPeriods(month, periods,
                        [&](int from, int to) { return month.CalendarDays(from, to); });
}

bool PeriodsOutOfOrder(const InsurancePeriods& p, int field13, int days_in_month,
                       int working_days_in_periods) {
  const PeriodDays& f = p.first;
  const PeriodDays& l = p.last;
  for (int k = 0; k < 5; ++k) {
    if (f[k] > days_in_month || l[k] > days_in_month) return true;
  }
  if (field13 == 1 && f[0] == 0) return true;
  for (int k = 0; k < 5; ++k) {
    if (f[k] > 0 && l[k] > 0 && l[k] < f[k]) return true;
  }
  for (int k = 0; k < 4; ++k) {
    if (f[k + 1] > 0 && l[k] > 0 && l[k] >= f[k + 1]) return true;
  }
  if (l[0] == 0) {
    for (int k = 1; k < 5; ++k) {
      if (l[k] > 0) return true;
    }
  }
  if (f[0] > 0 && f[1] > 0) {
    if (f[0] >= f[1] || l[0] == 0) return true;
    for (int k = 1; k < 4 && f[k + 1] > 0; ++k) {
      if (f[k] >= f[k + 1] || l[k] == 0 || l[k] < l[k - 1]) return true;
    }
  }
  return p.AnyFilled() && working_days_in_periods > days_in_month;
}

int MinimumHoursWorked(int days, int contract_hours) {
  return std::abs(days * contract_hours - (contract_hours + days) / 2);
}

double FileKind93Minimum(int year, int month) {
  switch (year) {
    case 2011:
      return month <= 7 ? 330 : 270;
    case 2012:
      return month <= 4 ? 290 : 270;
    case 2013:
      return 310;
    case 2014:
      return 340;
    case 2015:
      return month <= 6 ? 360 : 380;
    case 2016:
      return 420;
    case 2019:
      return 560;
    case 2020:
      return 610;
    case 2021:
      return 650;
    case 2022:
      return month <= 3 ? 650 : 710;
    case 2023:
      return month <= 7 ? 710 : 780;
    default:
      // 2024 and 2025 are 933 and a later year keeps it; 2017, 2018 and the years before
      // 2011 have no value of their own.
      return year >= 2024 ? 933 : 290;
  }
}

double FileKind41Limit(int year) { return year >= 2025 ? 1077 : 933; }

std::optional<double> FileIncomeCeiling(int variant, std::string_view kind, int year, int month,
                                        int summed_period) {
  const int period = year * 100 + month;
  if (kind == "98") return 1200;
  if (variant <= 2) {
    if (kind == "87" || kind == "91") {
      if (period == 201107) return 694.8;
      if (period >= 201108 && year <= 2016) return 420;
      return std::nullopt;
    }
    if (kind == "96") return 420;
    if (kind == "16" && summed_period > 0 && year >= 2015) return summed_period * 2600.0;
    return std::nullopt;
  }
  if (kind == "87" || kind == "91" || kind == "96") {
    if (year <= 2017) return 460;
    if (year == 2018) return 510;
    if (year == 2019) return 560;
    if (year == 2020) return 610;
    if (period <= 202203) return 650;
    if (period <= 202307) return 710;
    if (year == 2023) return 780;
    return 933;
  }
  if (kind == "16" && summed_period > 0) {
    if (year <= 2018) return summed_period * 2600.0;
    if (year <= 2021) return summed_period * 3000.0;
    if (year <= 2023) return summed_period * 3400.0;
    return summed_period * 3750.0;
  }
  return std::nullopt;
}

std::string_view MinimumIncomeActivity(std::string_view activity, std::string_view nkid, int year,
                                       int month) {
  static constexpr std::string_view kHotelsAndRestaurants =
      "5510,5520,5530,5590,5610,5621,5629,5630,";
  if (year == 2020 && month >= 7 && activity == "60" && nkid.size() == 4 &&
      kHotelsAndRestaurants.find(std::string(nkid) + ",") != std::string_view::npos) {
    return "90";
  }
  return activity;
}

}  // namespace tarv
