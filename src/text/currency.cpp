#include "text/currency.h"

namespace tarv {

bool IsEuroPeriod(int year, int month) {
  return year > kEuroFirstYear || (year == kEuroFirstYear && month >= kEuroFirstMonth);
}

std::string_view CurrencyName(int year, int month) {
  return IsEuroPeriod(year, month) ? "евро" : "лв.";
}

std::string_view CurrencyCode(int year, int month) {
  return IsEuroPeriod(year, month) ? "EUR" : "BGN";
}

}  // namespace tarv
