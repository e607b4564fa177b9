/*
 * Adds declarations into recap groups, one per employer, field 12 code, year and month. Each group
 * keeps a count, a corrections flag and totals kept twice: once rounded in integer hundredths and
 * once as plain doubles. SumIntoRecap is called once per record and creates a group on first
 * sight. OrderRecapGroups then sorts the groups for display. CountsInRecap checks a kind code
 * against a fixed list, with a period limit on "42". The integer helpers round every half away
 * from zero.
 */
#include "form1/recap.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "text/format.h"

namespace tarv {

const std::array<const char*, kRecapFundCount> kRecapFundNames = {
    "ДОО", "Учит.ПФ", "ДЗПО-УПФ", "ДЗПО-ППФ", "НЗОК", "Фонд ГВРС"};

namespace {

// The number a stored text starts with ("01" -> 1, "" -> 0), as the C library reads it.
int64_t NumberOf(std::string_view text) {
  // Non-finite results and magnitudes above 9e15 give 0, which keeps the conversion to int64_t in
  // range.
  const double v = ParseCDouble(text);
  if (!std::isfinite(v) || std::fabs(v) > 9e15) return 0;
  return static_cast<int64_t>(v);
}

}  // namespace

int64_t RecapHundredths(double value) {
  // Far beyond any amount: saturate instead of overflowing the conversion.
  constexpr double kLimit = 9e15;
  if (std::isnan(value)) return 0;
  // Only the thousandths digit left after truncation decides the rounding. For example, 0.0157
  // gives t=15, which rounds up to 2; 0.0149 gives t=14, which stays 1; -0.0157 gives -2.
  const double thousandths = std::clamp(value * 1000.0, -kLimit, kLimit);
  const auto t = static_cast<int64_t>(thousandths);  // truncated toward zero
  int64_t q = t / 10;
  const int64_t dropped = t % 10;
  if (dropped >= 5) ++q;
  if (dropped <= -5) --q;
  return q;
}

// Rounds n/d half away from zero for a positive d. For example, 250/100 gives 3 and -250/100 gives
// -3.
int64_t RecapRoundDiv(int64_t n, int64_t d) {
  int64_t q = n / d;
  const int64_t r = n % d;
  if (2 * r >= d) ++q;
  if (2 * r <= -d) --q;
  return q;
}

int64_t RecapProduct(int64_t x, int64_t y) {
  // x and y are hundredths, so x * y / 100 is in hundredths of a stotinka; the second
  // division brings it to stotinki. Truncating first and rounding then is the same as
  // rounding the exact product once.
  constexpr int64_t kSmall = int64_t{1} << 31;
  // Both operands below 2^31 keep the product below 2^62. For example, a rate of 13.78 (1378)
  // times 1000.00 (100000) gives 1378000, then 13780, which is 137.80.
  if (x > -kSmall && x < kSmall && y > -kSmall && y < kSmall) {
    // The usual amounts: the same steps in 64 bits, which the product cannot overflow.
    const int64_t p = x * y / 100;
    int64_t q = p / 100;
    const int64_t r = p % 100;
    if (r >= 50) ++q;
    if (r <= -50) --q;
    return q;
  }
  const __int128 p = static_cast<__int128>(x) * y / 100;
  __int128 q = p / 100;
  const __int128 r = p % 100;
  if (r >= 50) ++q;
  if (r <= -50) --q;
  constexpr __int128 kMax = INT64_MAX;
  // A result beyond the int64_t range is clamped to ±INT64_MAX.
  return static_cast<int64_t>(std::clamp<__int128>(q, -kMax, kMax));
}

bool CountsInRecap(std::string_view kind, int year, int month) {
  static constexpr std::string_view kKinds[] = {"01", "02", "03", "04", "05", "08", "09", "10",
                                                "11", "16", "18", "19", "20", "25", "26", "27",
                                                "28", "41", "42", "71", "72", "82", "87", "92",
                                                "93", "94", "95", "97", "98", "99", "14"};
  if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds)) return false;
  // Kind "42" is dropped from April 2024 on. For example, 2024/4 gives 202404, which is past
  // 202403.
  return !(kind == "42" && year * 100 + month > 202403);
}

void SumIntoRecap(std::vector<RecapGroup>& groups, const D1Record& d, bool add_amounts) {
  const int month = static_cast<int>(NumberOf(d.MONTH));
  const int year = static_cast<int>(NumberOf(d.YEAR));
  // A linear search. Groups stay in first-seen order until OrderRecapGroups sorts them.
  auto it = std::find_if(groups.begin(), groups.end(), [&](const RecapGroup& g) {
    return g.EIK == d.EIK && g.C12 == d.C12 && g.month == month && g.year == year;
  });
  if (it == groups.end()) {
    RecapGroup g;
    g.EIK = d.EIK;
    g.C12 = d.C12;
    g.month = month;
    g.year = year;
    groups.push_back(std::move(g));
    // Set again after push_back, because the old iterator was end() and push_back may move the
    // storage.
    it = groups.end() - 1;
  }
  RecapGroup& g = *it;
  // The count and the corrections flag grow even when `add_amounts` is false, so such records
  // count without adding money.
  ++g.count;
  if (d.K_KOR != "0") g.corrections = true;
  if (!add_amounts) return;

  const int64_t a19 = RecapHundredths(d.C19), a21 = RecapHundredths(d.C21);
  const int64_t a17 = RecapHundredths(d.C17), a171 = RecapHundredths(d.C171);
  const int64_t a27 = RecapHundredths(d.C27), a31a = RecapHundredths(d.C31A);
  const auto r = [](double rate) { return RecapHundredths(rate); };
  const auto P = RecapProduct;
  const int64_t base = a19 + a21;

  // `base` is in hundredths, so this adds whole units. For example, 1234.50 (123450) adds 1235.
  g.income += RecapRoundDiv(base, 100);
  g.funds[kFundDOO] += P(r(d.C2202), a21) + P(r(d.C2221), a21) + P(r(d.C2201), a21) +
                       P(r(d.C2002), a19) + P(r(d.C2001), a19);
  g.funds[kFundTeachers] += P(r(d.C2301), a21);
  g.funds[kFundUniversal] += P(base, r(d.C2602)) + P(base, r(d.C2601));
  g.funds[kFundProfessional] += P(base, r(d.C2501));
  g.funds[kFundHealth] +=
      P(base, r(d.C2212)) + P(base, r(d.C2211)) + P(a171 + a17, r(d.C18)) + P(r(d.C2801), a27);
  g.funds[kFundGuarantee] += P(r(d.C30), a21);
  // Adds the tax in tenths. For example, 12.34 (1234) gives 12340/100, which is 123.
  g.tax += RecapRoundDiv(a31a * 10, 100);

  // The same formulas without per-term rounding, so each group carries its unrounded totals beside
  // the rounded ones.
  const double b = d.C19 + d.C21;
  g.income_exact += b;
  g.funds_exact[kFundDOO] += d.C21 * d.C2202 / 100 + d.C21 * d.C2221 / 100 + d.C21 * d.C2201 / 100 +
                             d.C19 * d.C2002 / 100 + d.C19 * d.C2001 / 100;
  g.funds_exact[kFundTeachers] += d.C21 * d.C2301 / 100;
  g.funds_exact[kFundUniversal] += b * (d.C2602 + d.C2601) / 100;
  g.funds_exact[kFundProfessional] += b * d.C2501 / 100;
  g.funds_exact[kFundHealth] +=
      (d.C171 + d.C17) * d.C18 / 100 + b * (d.C2211 + d.C2212) / 100 + d.C2801 * d.C27 / 100;
  g.funds_exact[kFundGuarantee] += d.C21 * d.C30 / 100;
  g.tax_exact += d.C31A;
}

void OrderRecapGroups(std::vector<RecapGroup>& groups) {
  // EIK and code compare as numbers. Stability keeps first-seen order for groups whose keys are
  // numerically equal, such as texts that differ only in leading zeros.
  std::stable_sort(groups.begin(), groups.end(), [](const RecapGroup& a, const RecapGroup& b) {
    return std::make_tuple(a.year, a.month, NumberOf(a.EIK), NumberOf(a.C12)) <
           std::make_tuple(b.year, b.month, NumberOf(b.EIK), NumberOf(b.C12));
  });
}

}  // namespace tarv
