// The amounts of the form 1 rules that change with the period and are not in the reference
// tables: minimum wages and fixed income ceilings of some kinds of insured. Every such number
// lives in the tables of d1_year_constants.cpp and nowhere else.
//
// A table is a step function over the period YYYYMM: an entry applies from its period until
// the next entry, and the last entry goes on for every later period (a year after the last one
// the tables know uses the latest value).
#pragma once

#include <optional>
#include <span>

namespace tarv {

struct PeriodConstant {
  int from_period;  // YYYYMM
  double value;
};

// The value of the last entry whose from_period is not after `period`; none before the first.
std::optional<double> ConstantAt(std::span<const PeriodConstant> table, int period);

// Income ceiling (L21) of kinds 87, 91 and 96 from 2017: the minimum monthly wage.
double MinimumWageCeiling(int period);

// Income ceiling (L21) of kind 87 on the entry pages from August 2011 to December 2016; none
// outside those months (the ADD_VAL ceiling or MinimumWageCeiling applies).
std::optional<double> Kind87Ceiling2011To2016(int period);

// Income ceiling (L21) of kinds 91 and 96 on the entry pages up to 2016.
inline constexpr double kKind91And96CeilingTo2016 = 420;

// Income ceiling (L21) of kind 98 in 2016 (that year only).
inline constexpr double kKind98Ceiling2016 = 1200;

// Kind 16 with summed working time (field 13.1 > 0) from 2015: the income ceiling per month
// of the reference period; L21 = 13.1 times this. None before 2015.
std::optional<double> SummedTimeCeilingPerMonth(int period);

// The monthly minimum wage m of the minimum-income rule of kind 41 (half of it is the most a
// kind 41 income may be when 16.1 > 0).
double Kind41MinimumWage(int period);

// The monthly minimum wage of the hourly minimum-income rule of kind 42.
double Kind42MinimumWage(int period);

// The minimum monthly insurable income of the self-insured (kind 12) from 2019, in leva, euro
// from 2026; none before 2019.
std::optional<double> SelfInsuredMinimumIncome(int period);

// The monthly minimum wage m of the minimum-income rule of kind 93, as the entry pages apply
// it (2011: 330 January to August; 2012: 270 January to May).
double Kind93MinimumWage(int period);

// The same as file record checks apply it (2011: 330 January to July; 2012: 290 January to
// April, 270 May to December).
double Kind93MinimumWageForFileRecords(int period);

}  // namespace tarv
