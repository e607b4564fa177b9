/*
 * Computes two bounds that the file checks use in place of shared ones: the least hours of field
 * 16.7, and the ceiling of field 21 for some kinds of insurance.
 */
#include "form1/d1_file_rules.h"

#include <cstdlib>

#include "form1/d1_rule_pieces.h"
#include "form1/d1_year_constants.h"

namespace tarv {

int FileLeastHoursWorked(int days, int contract_hours) {
  // Example: 20 days at 8 hours give |160 - (8 + 20) / 2| = |160 - 14| = 146.
  return std::abs(days * contract_hours - (contract_hours + days) / 2);
}

std::optional<double> FileIncomeCeiling(int variant, std::string_view kind, int year, int month,
                                        int summed_months) {
  // period is year * 100 + month, so July 2011 is 201107, which is the form the comparisons below
  // use.
  const int period = PeriodNumber(year, month);
  if (kind == "98") return kKind98Ceiling2016;
  if (kind == "16" && summed_months > 0 && year >= 2015) {
    if (const auto per_month = SummedTimeCeilingPerMonth(period)) return summed_months * *per_month;
  }
  if (variant <= 2) {
    if (kind == "87" || kind == "91") {
      if (period == 201107) return 694.8;
      if (period >= 201108) return kKind91And96CeilingTo2016;
      return std::nullopt;
    }
    if (kind == "96") return kKind91And96CeilingTo2016;
    return std::nullopt;
  }
  if (kind == "87" || kind == "91" || kind == "96") return MinimumWageCeiling(period);
  return std::nullopt;
}

}  // namespace tarv
