// The pieces of the form 1 rules that only the checks of records read from a file apply: their
// own income ceilings of some kinds and their bound on the hours of field 16.7. The pieces the
// entry pages share are in d1_rule_pieces.h and d1_year_constants.h.
#pragma once

#include <optional>
#include <string_view>

namespace tarv {

// The least number of hours of field 16.7 for `days` days of 16.1 at `contract_hours` a day,
// as the file checks bound it: |16.1 x P5 - floor((P5 + 16.1) / 2)|.
int FileLeastHoursWorked(int days, int contract_hours);

// The ceiling of field 21 that the file checks put in place of the ADD_VAL value, or none when
// the ADD_VAL value stands. `variant` is the file layout (1 to 5) and `summed_months` the first
// position of field 13 of kind 16 (13.1). Kinds 87 and 91: 694.8 in July 2011, 420 from August
// 2011 to 2016; kind 96: 420 up to 2016; kinds 87, 91 and 96 the minimum wage from 2017;
// kind 98: 1200 in every year; kind 16 with 13.1 > 0: 13.1 times the monthly amount of the
// period.
std::optional<double> FileIncomeCeiling(int variant, std::string_view kind, int year, int month,
                                        int summed_months);

}  // namespace tarv
