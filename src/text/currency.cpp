/*
 * Picks the currency of a year and month: periods from kEuroFirstYear and kEuroFirstMonth onward
 * use the euro name and code, and their leva amounts are converted to euro cents.
 */
#include "text/currency.h"

namespace tarv {

bool IsEuroPeriod(int year, int month) {
  return year > kEuroFirstYear || (year == kEuroFirstYear && month >= kEuroFirstMonth);
}

std::string_view CurrencyName(int year, int month) {
  return IsEuroPeriod(year, month) ? "евро" : "лв.";
}

int64_t LevaToEuroCents(int64_t stotinki) {
  // amount × 100000 / 195583, half away from zero; 128 bits keep every 64-bit amount exact.
  const __int128 scaled = static_cast<__int128>(stotinki) * 200000;
  const __int128 divisor = 195583 * 2;
  // Doubling both numerator and divisor makes half the divisor the whole number 195583, and
  // shifting by it before the truncating division rounds the result: 100 stotinki gives (20000000
  // + 195583) / 391166 = 51 cents.
  const __int128 rounded = stotinki < 0 ? (scaled - 195583) / divisor : (scaled + 195583) / divisor;
  return static_cast<int64_t>(rounded);
}

int64_t LawAmountOfPeriod(int64_t leva_stotinki, int year, int month) {
  return IsEuroPeriod(year, month) ? LevaToEuroCents(leva_stotinki) : leva_stotinki;
}

std::string_view CurrencyCode(int year, int month) {
  return IsEuroPeriod(year, month) ? "EUR" : "BGN";
}

}  // namespace tarv
