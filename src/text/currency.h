// The currency of an amount follows the period it belongs to: Bulgaria's lev up to December
// 2025, the euro from January 2026 (1 EUR = 1.95583 BGN). Every text that names the currency of
// an amount asks here; file number formats do not change with it.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarv {

// The first period whose amounts are euro.
inline constexpr int kEuroFirstYear = 2026;
inline constexpr int kEuroFirstMonth = 1;

// The amounts of this period (month 1..12) are euro.
bool IsEuroPeriod(int year, int month);

// The currency as the program's texts write it after an amount: "лв." or "евро".
std::string_view CurrencyName(int year, int month);

// Leva hundredths converted to euro cents: ÷ 1.95583, rounded half away from zero to the cent,
// exact for every 64-bit amount.
int64_t LevaToEuroCents(int64_t stotinki);

// An amount the law sets in leva (hundredths), in hundredths of the currency of the period:
// unchanged up to December 2025, converted by LevaToEuroCents from January 2026.
int64_t LawAmountOfPeriod(int64_t leva_stotinki, int year, int month);

// The short code where a column or a narrow cell names it: "BGN" or "EUR".
std::string_view CurrencyCode(int year, int month);

}  // namespace tarv
