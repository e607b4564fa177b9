// The monthly form 1 report "REP_%s_D1_%02d.csv" that follows a form 1 export: the recap
// groups of the written declarations, per month and employer, as a spreadsheet of the six
// funds with the sums per kind of insured and the totals.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "form1/recap.h"

namespace tarv {

// The report's bytes (Windows-1251) for the groups in the order given. A block is a run of
// consecutive groups of one month, year and employer (the employer compared as a number);
// for each fund it has the label, the entries of the kinds other than "14" (the first beside
// the label, each further one on a line of its own after an empty column), the entry of kind
// "14" in the third column of the first line, and a totals line. A block with a correction
// ends with the paragraph about correcting declarations. Amounts name the currency of the
// block's period ("лв." up to December 2025, "евро" after). No groups: no bytes.
//
// Where a kind-14 entry comes before the first entry of another kind in a block, that entry
// goes on its own line after an empty column, as every further entry does, so the label
// column holds labels only.
std::string D1MonthlyReportBytes(const std::vector<RecapGroup>& groups);

// Writes the report as "REP_<identifier>_D1_NN.csv" in `folder` with the first free NN from
// 00 upwards, also when there are no groups (an empty file). Returns its path; "" when it could
// not be made (then nothing is left and nothing is said).
std::string WriteD1MonthlyReport(const std::string& folder, std::string_view identifier,
                                 const std::vector<RecapGroup>& groups);

}  // namespace tarv
