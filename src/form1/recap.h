// The recap of computed contributions: declarations form 1 summed into groups per employer,
// kind of insured, month and year. The export sums every written declaration into them, the
// export's and the file checker's "Изчисли" sum the chosen ones; the recap window, the monthly
// report and the protocol show them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "form1/d1_record.h"

namespace tarv {

// The funds of a group, in the order every recap shows them.
enum RecapFund {
  kFundDOO,           // state social insurance
  kFundTeachers,      // teachers' pension fund
  kFundUniversal,     // universal pension fund
  kFundProfessional,  // professional pension fund
  kFundHealth,        // health insurance
  kFundGuarantee,     // guaranteed-receivables fund
  kRecapFundCount
};
// "ДОО", "Учит.ПФ", "ДЗПО-УПФ", "ДЗПО-ППФ", "НЗОК", "Фонд ГВРС".
extern const std::array<const char*, kRecapFundCount> kRecapFundNames;

struct RecapGroup {
  // The key: employer, kind (C12) and the period as numbers.
  std::string EIK, C12;
  int month = 0;
  int year = 0;

  int count = 0;             // declarations added
  bool corrections = false;  // some added declaration has K_KOR other than "0"
  int64_t income = 0;        // whole leva: each declaration's field 19 + field 21, rounded
  std::array<int64_t, kRecapFundCount> funds{};  // stotinki, each product rounded on its own
  int64_t tax = 0;  // each declaration's field 31.А in stotinki, times 10 / 100, rounded

  // The same sums in floating point without any rounding, for the protocol: field 19 + 21,
  // the fund products and field 31.А itself.
  double income_exact = 0;
  std::array<double, kRecapFundCount> funds_exact{};
  double tax_exact = 0;
};

// An amount or rate as integer hundredths: value x 1000 truncated, divided by 10, plus one
// when the dropped digit is 5 or more (8.375 -> 838, 1000.05 -> 100005). Negative values are
// rounded the same way away from zero. Values beyond any amount saturate.
int64_t RecapHundredths(double value);

// n / d rounded half away from zero (d > 0): "dividing and adding 1 when the remainder is half
// the divisor or more".
int64_t RecapRoundDiv(int64_t n, int64_t d);

// x x y / 100 in stotinki for two values in hundredths (a rate and an amount), rounded to the
// stotinka: 838 x 100005 -> 8380 (83.80419 leva).
int64_t RecapProduct(int64_t x, int64_t y);

// Whether a declaration of this kind and period belongs in the recap: the kinds "01" to "05",
// "08" to "11", "14", "16", "18" to "20", "25" to "28", "41", "42", "71", "72", "82", "87",
// "92" to "95", "97" to "99"; kind "42" only up to March 2024.
bool CountsInRecap(std::string_view kind, int year, int month);

// Adds one declaration to its group of `groups`, creating the group at the end when there is
// none: counts it, notes a correction code other than "0" and, when `add_amounts`, adds its
// amounts (the file checker counts deleting declarations without their amounts). Which
// declarations are summed at all is the caller's choice (CountsInRecap).
void SumIntoRecap(std::vector<RecapGroup>& groups, const D1Record& declaration,
                  bool add_amounts = true);

// Orders the groups for showing: by year and month, then employer EIK and kind, each
// compared as a number. Groups with equal keys keep their order.
void OrderRecapGroups(std::vector<RecapGroup>& groups);

}  // namespace tarv
