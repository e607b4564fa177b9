// The currency of an amount follows the period it belongs to: Bulgaria's lev up to December
// 2025, the euro from January 2026 (1 EUR = 1.95583 BGN). Every text that names the currency of
// an amount asks here; file number formats do not change with it.
#pragma once

#include <string_view>

namespace tarv {

// The first period whose amounts are euro.
inline constexpr int kEuroFirstYear = 2026;
inline constexpr int kEuroFirstMonth = 1;

// The amounts of this period (month 1..12) are euro.
bool IsEuroPeriod(int year, int month);

// The currency as the program's texts write it after an amount: "лв." or "евро".
std::string_view CurrencyName(int year, int month);

// The short code where a column or a narrow cell names it: "BGN" or "EUR".
std::string_view CurrencyCode(int year, int month);

}  // namespace tarv
