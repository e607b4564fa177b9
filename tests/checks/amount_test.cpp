#include "checks/amount.h"

#include <gtest/gtest.h>

#include <string>

namespace tarv {
namespace {

struct AmountCase {
  const char* text;
  int max_length;
  bool negative;
  bool accepted;
  const char* result;  // the text afterwards (unchanged when refused)
};

const AmountCase kAmountCases[] = {
    // Empty and blank texts pass untouched.
    {"", 10, false, true, ""},
    {"   ", 10, false, true, "   "},
    // Both separators, padding to two decimals, white space around.
    {"12", 10, false, true, "12.00"},
    {" 12 ", 10, false, true, "12.00"},
    {"7,5", 10, false, true, "7.50"},
    {"7.5", 10, false, true, "7.50"},
    {".5", 10, false, true, ".50"},
    {",5", 10, false, true, ".50"},
    {"12.", 10, false, true, "12.00"},
    {"12,34", 10, false, true, "12.34"},
    {"0", 10, false, true, "0.00"},
    // Lengths: whole numbers up to max - 3, "n." up to max - 2, one decimal up to max - 1,
    // so that the result never exceeds max.
    {"123456", 10, false, true, "123456.00"},
    {"1234567", 10, false, true, "1234567.00"},
    {"12345678", 10, false, false, "12345678"},
    {"1234567.", 10, false, true, "1234567.00"},
    {"12345678.", 10, false, false, "12345678."},
    {"1234567.5", 10, false, true, "1234567.50"},
    {"12345678.5", 10, false, false, "12345678.5"},
    {"1234567.50", 10, false, true, "1234567.50"},
    {"12345678.50", 10, false, false, "12345678.50"},  // longer than the field
    // Characters and points.
    {"1.234", 10, false, false, "1.234"},
    {"1.2.3", 10, false, false, "1.2.3"},
    {"1,2.3", 10, false, false, "1,2.3"},
    {".", 10, false, false, "."},
    {",", 10, false, false, ","},
    {"1 000", 10, false, false, "1 000"},
    {"+5", 10, false, false, "+5"},
    {"12лв", 10, false, false, "12лв"},
    {"5-", 10, true, false, "5-"},
    // Negative amounts.
    {"-5", 10, false, false, "-5"},
    {"-", 10, false, false, "-"},
    {"-5", 10, true, true, "-5.00"},
    {"-3.", 10, true, true, "-3.00"},
    {"-,5", 10, true, true, "-.50"},
    {" -1,25 ", 10, true, true, "-1.25"},
    {"-", 10, true, false, "-"},
    {"-.", 10, true, false, "-."},
    {"-,", 10, true, false, "-,"},
    {"--5", 10, true, false, "--5"},
    {"-123456", 10, true, true, "-123456.00"},  // the sign counts in the length
    {"-1234567", 10, true, false, "-1234567"},
};

TEST(NormalizeAmountTest, SeparatorsLengthsAndSigns) {
  for (const AmountCase& c : kAmountCases) {
    SCOPED_TRACE(std::string("'") + c.text + "' max " + std::to_string(c.max_length) +
                 (c.negative ? " negative allowed" : ""));
    std::string amount = c.text;
    EXPECT_EQ(NormalizeAmount(amount, c.max_length, c.negative), c.accepted);
    EXPECT_EQ(amount, c.result);
  }
}

}  // namespace
}  // namespace tarv
