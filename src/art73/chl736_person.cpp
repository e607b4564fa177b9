/*
 * Converts amount texts to signed hundredths and back, and computes the derived columns of a
 * paragraph 6 person from its income rows and typed reliefs. The per-row helpers (WithheldTax736,
 * Base251, Base253 and the two withheld sums) feed RecomputePerson736, which fills 8.1 to 22 on a
 * copy and commits it only when column 17 is not negative. The relief limits are leva amounts
 * passed through LawAmountOfPeriod for period 12 of the year, and LimitText phrases them for
 * messages.
 */
#include "art73/chl736_person.h"

#include <algorithm>
#include <limits>

#include "text/currency.h"

namespace tarv {

namespace {

// The ceiling of the whole part: kMaxWhole736 × 100 + 99 still fits in int64_t, so a pinned whole
// part keeps whole × 100 + cents in range.
constexpr int64_t kMaxWhole736 = std::numeric_limits<int64_t>::max() / 100 - 1;

bool IsDigit736(char c) { return c >= '0' && c <= '9'; }

// income − contribBg − contribAbroad of one row.
int64_t NetIncome736(const Chl736Income& r) { return r.income - r.contribBg - r.contribAbroad; }

}  // namespace

int64_t AmountToStotinki(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // A "+" is consumed and leaves the amount positive; "-12.5" reads whole 12 and cents 50, giving
  // −1250.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t whole = 0;
  for (; i < text.size() && IsDigit736(text[i]); ++i) {
    // Once whole is past kMaxWhole736 / 10, each further digit pins it at kMaxWhole736 instead of
    // multiplying.
    whole = whole > kMaxWhole736 / 10 ? kMaxWhole736 : whole * 10 + (text[i] - '0');
  }
  int64_t cents = 0;
  // Decimals are read only when a digit follows the point: "7." gives 700, "7.5" gives 750,
  // "7.567" gives 756.
  if (i + 1 < text.size() && text[i] == '.' && IsDigit736(text[i + 1])) {
    cents = (text[i + 1] - '0') * 10;
    if (i + 2 < text.size() && IsDigit736(text[i + 2])) cents += text[i + 2] - '0';
  }
  const int64_t value = whole * 100 + cents;
  return negative ? -value : value;
}

std::string StotinkiText(int64_t amount) {
  // The magnitude as unsigned so that the smallest int64_t prints too.
  const uint64_t magnitude = amount < 0 ? 0 - static_cast<uint64_t>(amount) : amount;
  std::string out = amount < 0 ? "-" : "";
  out += std::to_string(magnitude / 100);
  out += '.';
  // Two decimal digits every time: magnitude 7 gives "0" then "07", so −7 prints "-0.07".
  out += static_cast<char>('0' + magnitude % 100 / 10);
  out += static_cast<char>('0' + magnitude % 10);
  return out;
}

std::string WholeUnitsText(int64_t amount) {
  const uint64_t magnitude = amount < 0 ? 0 - static_cast<uint64_t>(amount) : amount;
  // Half a unit rounds away from zero: 150 gives 2 and −149 gives 1; a magnitude below 50 gives 0,
  // which prints without a minus.
  const uint64_t units = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
  return (amount < 0 && units != 0 ? "-" : "") + std::to_string(units);
}

int64_t WithheldTax736(const Chl736Income& row, int year) {
  return year == 2022 ? row.withheldTax : row.advanceTax;
}

int64_t Base251(const std::vector<Chl736Income>& incomes) {
  int64_t sum = 0;
  for (const auto& r : incomes) {
    if (r.code == "101") sum += NetIncome736(r);
  }
  return sum;
}

int64_t Base253(const std::vector<Chl736Income>& incomes) {
  int64_t sum = 0;
  for (const auto& r : incomes) {
    if (r.code == "103") sum += (NetIncome736(r) + 5) / 10;
  }
  return sum;
}

int64_t WithheldOnMainIncome(const std::vector<Chl736Income>& incomes, int year) {
  int64_t sum = 0;
  for (const auto& r : incomes) {
    if (r.code == "101" || r.code == "103") sum += WithheldTax736(r, year);
  }
  return sum;
}

int64_t WithheldTotal(const std::vector<Chl736Income>& incomes, int year) {
  int64_t sum = 0;
  for (const auto& r : incomes) sum += WithheldTax736(r, year);
  return sum;
}

int64_t ReliefSum(const Chl736Person& p) {
  return p.c8 + p.c9 + p.c10 + p.c11 + p.c12 + p.c13 + p.c14 + p.c15 + p.c16;
}

int64_t AnnualTax(int64_t c17) { return (c17 + 5) / 10; }

int64_t TaxDifference(int64_t c18, int64_t withheld_main) {
  // Truncation comes after the subtraction: c18 12345 and S 2000 give 10345 / 100 × 100 = 10300,
  // and a difference of −150 gives −100.
  return (c18 - withheld_main) / 100 * 100;
}

int64_t PercentCap(int64_t base, int percent) { return (base * percent + 50) / 100; }

bool RecomputePerson736(Chl736Person& person, int year, bool main_employer) {
  Chl736Person next = person;
  // The typed reliefs and columns 20 and 21 are carried over from the person unchanged.
  next.c81 = next.c82 = next.c83 = next.c17 = next.c18 = next.c19 = next.c22 = 0;
  if (main_employer) {
    next.c81 = std::max<int64_t>(Base251(next.incomes), 0);
    next.c82 = std::max<int64_t>(Base253(next.incomes), 0);
    next.c83 = next.c81 + next.c82;
    // Example: 8.3 of 500000 with reliefs of 120000 gives 17 = 380000 and 18 = 38000.
    next.c17 = next.c83 - ReliefSum(next);
    if (next.c17 < 0) return false;
    next.c18 = AnnualTax(next.c17);
    next.c19 = TaxDifference(next.c18, WithheldOnMainIncome(next.incomes, year));
    // The screen empties and disables the column that does not apply to the sign of 19.
    if (next.c19 < 0) next.c20 = 0;
    if (next.c19 > 0) next.c21 = 0;
  }
  next.c22 = next.c20 + WithheldTotal(next.incomes, year) - next.c21;
  person = std::move(next);
  return true;
}

namespace {

int64_t InCurrencyOf736(int64_t leva_stotinki, int year) {
  return LawAmountOfPeriod(leva_stotinki, year, 12);
}

}  // namespace

int64_t Relief8Limit(int year) { return InCurrencyOf736(792000, year); }

int64_t ChildRelief15Limit(int year) {
  // Whole leva in stotinki: 1800000 is 18000 лв.
  const int64_t leva = year >= 2022 ? 1800000 : year == 2021 ? 1350000 : 60000;
  return InCurrencyOf736(leva, year);
}

std::string LimitText(int64_t limit, int year) {
  // 792000 prints as "7920"; an amount with stotinki such as 404943 prints "4049.43".
  std::string out = limit % 100 == 0 ? std::to_string(limit / 100) : StotinkiText(limit);
  out += ' ';
  out += CurrencyName(year, 12);
  return out;
}

}  // namespace tarv
