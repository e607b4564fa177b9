#include "form1/d1_year_constants.h"

#include <array>

namespace tarv {

namespace {

// The minimum monthly wage as the form 1 rules use it from 2017 (leva, euro from 2026).
constexpr std::array<PeriodConstant, 10> kMinimumWage2017 = {{
    {201701, 460},
    {201801, 510},
    {201901, 560},
    {202001, 610},
    {202101, 650},
    {202204, 710},
    {202308, 780},
    {202401, 933},
    {202501, 1077},
    {202601, 620.20},
}};

constexpr std::array<PeriodConstant, 2> kKind87Entry = {{
    {201108, 694.8},
    {201109, 420},
}};

// The maximum monthly insurable income of the budget laws (leva, euro from 2026).
constexpr std::array<PeriodConstant, 7> kSummedTimePerMonth = {{
    {201501, 2600},
    {201901, 3000},
    {202204, 3400},
    {202401, 3750},
    {202504, 4130},
    {202601, 2111.64},
    {202608, 2300},
}};

// The budget laws' minimum income of the self-insured. Where the promulgated amount of a
// period is not confirmed, the lower amount of the laws around it stands, so that a correct
// declaration is never refused (2023 before the budget law of August).
constexpr std::array<PeriodConstant, 9> kSelfInsuredMinimum = {{
    {201901, 560},
    {202001, 610},
    {202101, 650},
    {202204, 710},
    {202308, 780},
    {202401, 933},
    {202504, 1077},
    {202601, 550.66},
    {202608, 620.20},
}};

constexpr std::array<PeriodConstant, 3> kKind41 = {{
    {0, 933},
    {202501, 1077},
    {202601, 620.20},
}};

constexpr std::array<PeriodConstant, 2> kKind42 = {{
    {0, 933},
    {202601, 620.20},
}};

constexpr std::array<PeriodConstant, 18> kKind93Entry = {{
    {0, 290},
    {201101, 330},
    {201109, 270},
    {201206, 290},
    {201301, 310},
    {201401, 340},
    {201501, 360},
    {201507, 380},
    {201601, 420},
    {201701, 460},
    {201801, 510},
    {201901, 560},
    {202001, 610},
    {202101, 650},
    {202204, 710},
    {202308, 780},
    {202401, 933},
    {202601, 620.20},
}};

// 2017 and 2018 are outside the years the file checks give a wage for.
constexpr std::array<PeriodConstant, 18> kKind93File = {{
    {0, 290},
    {201101, 330},
    {201108, 270},
    {201201, 290},
    {201205, 270},
    {201301, 310},
    {201401, 340},
    {201501, 360},
    {201507, 380},
    {201601, 420},
    {201701, 290},
    {201901, 560},
    {202001, 610},
    {202101, 650},
    {202204, 710},
    {202308, 780},
    {202401, 933},
    {202601, 620.20},
}};

}  // namespace

std::optional<double> ConstantAt(std::span<const PeriodConstant> table, int period) {
  std::optional<double> value;
  for (const PeriodConstant& entry : table) {
    if (entry.from_period > period) break;
    value = entry.value;
  }
  return value;
}

double MinimumWageCeiling(int period) {
  return ConstantAt(kMinimumWage2017, period).value_or(kMinimumWage2017.front().value);
}

std::optional<double> Kind87Ceiling2011To2016(int period) {
  if (period > 201612) return std::nullopt;
  return ConstantAt(kKind87Entry, period);
}

std::optional<double> SummedTimeCeilingPerMonth(int period) {
  return ConstantAt(kSummedTimePerMonth, period);
}

double Kind41MinimumWage(int period) { return *ConstantAt(kKind41, period); }

double Kind42MinimumWage(int period) { return *ConstantAt(kKind42, period); }

std::optional<double> SelfInsuredMinimumIncome(int period) {
  return ConstantAt(kSelfInsuredMinimum, period);
}

double Kind93MinimumWage(int period) { return *ConstantAt(kKind93Entry, period); }

double Kind93MinimumWageForFileRecords(int period) { return *ConstantAt(kKind93File, period); }

}  // namespace tarv
