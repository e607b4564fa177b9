/*
 * Checks where the currency changes: every month through December 2025 gives leva (BGN) and every
 * month from January 2026 gives euro (EUR), and IsEuroPeriod agrees with the code in each case.
 */
#include "text/currency.h"

#include <gtest/gtest.h>

namespace tarv {
namespace {

TEST(Currency, LevaUpToDecember2025EuroFromJanuary2026) {
  struct Case {
    int year, month;
    std::string_view name, code;
  };
  // Cases sit on both sides of the boundary, plus early and late dates.
  const Case cases[] = {
      {2003, 1, "лв.", "BGN"},  {2025, 1, "лв.", "BGN"},   {2025, 12, "лв.", "BGN"},
      {2026, 1, "евро", "EUR"}, {2026, 12, "евро", "EUR"}, {2027, 3, "евро", "EUR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CurrencyName(c.year, c.month), c.name) << c.year << "/" << c.month;
    EXPECT_EQ(CurrencyCode(c.year, c.month), c.code) << c.year << "/" << c.month;
    EXPECT_EQ(IsEuroPeriod(c.year, c.month), c.code == "EUR");
  }
}

}  // namespace
}  // namespace tarv
