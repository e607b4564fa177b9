// A person of an Art. 73 paragraph 6 statement in memory: the person row, its income rows, and
// the computed columns of the annual tax reconciliation (8.1, 8.2, 8.3, 17, 18, 19, 22).
//
// Every amount is a signed 64-bit count of hundredths (stotinki; euro cents for the years paid
// in euro). Arithmetic never goes through a double: sums are exact, every division truncates
// toward zero, and "rounded to the stotinka" means adding half a unit before that division.
// The entry screen, the file check and the export all take their figures from here, so a
// statement computes the same wherever it is judged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarv {

// One income row: one income code paid by one employer (form fields 1 to 10 and 23).
struct Chl736Income {
  std::string code;           // "101".."111"
  std::string payerEik;       // 2.1
  std::string payerName;      // 2.2
  int64_t income = 0;         // 3
  int64_t contribBg = 0;      // 4
  int64_t contribAbroad = 0;  // 5
  int64_t advanceTax = 0;     // 7
  int64_t refund = 0;         // 7a (2022 only)
  int64_t withheldTax = 0;    // 7б = 7 − 7a (2022 only)
  int64_t relief8 = 0, relief9 = 0, relief10 = 0;
  std::string transformEik;  // 23: empty or 9 characters
};

// One person row (form fields 1 to 7 and columns 8.1 to 22) with its income rows.
struct Chl736Person {
  int correction = 0;  // 0, 1 or 8
  bool isEgn = true;   // the identifier is an ЕГН
  std::string identifier;
  std::string firstName, middleName, familyName;
  bool isMainEmployer = false;        // field 7; meaningless when correction is 8
  int64_t c81 = 0, c82 = 0, c83 = 0;  // computed
  int64_t c8 = 0, c9 = 0, c10 = 0, c11 = 0, c12 = 0, c13 = 0, c14 = 0;  // typed reliefs
  int64_t c15 = 0, c16 = 0;                                             // typed reliefs
  int64_t c17 = 0, c18 = 0, c19 = 0;                                    // computed
  int64_t c20 = 0, c21 = 0;                                             // typed
  int64_t c22 = 0;                                                      // computed
  std::vector<Chl736Income> incomes;                                    // newest first, as entered
};

// ---- Amount texts

// The amount of a normalised text (NormalizeAmount: digits, optional "-", "." and decimals):
// whole part × 100, plus the first decimal digit × 10 when one digit follows the point or the
// first two decimal digits when more follow (further digits are ignored), taken with the sign
// of the text ("-0.50" is −50). The empty text is 0. A text that is not a number reads as far
// as it is one; a whole part beyond the 64-bit range saturates.
int64_t AmountToStotinki(std::string_view text);
// "%.2f" of amount × 0.01, exact: "1234.50", "-0.07", "0.00".
std::string StotinkiText(int64_t amount);
// "%.0f" of amount × 0.01, the whole units rounded half away from zero (column 19).
std::string WholeUnitsText(int64_t amount);

// ---- Computed columns (pure functions over stotinki)

// w(r): the tax withheld on an income row — 7б in the year 2022, 7 in every other year.
int64_t WithheldTax736(const Chl736Income& row, int year);
// 8.1 before clamping: Σ over code "101" rows of income − contribBg − contribAbroad.
int64_t Base251(const std::vector<Chl736Income>& incomes);
// 8.2 before clamping: Σ over code "103" rows of (income − contribBg − contribAbroad + 5) / 10,
// each row rounded to the stotinka on its own.
int64_t Base253(const std::vector<Chl736Income>& incomes);
// S: Σ w(r) over rows of codes "101" and "103".
int64_t WithheldOnMainIncome(const std::vector<Chl736Income>& incomes, int year);
// T: Σ w(r) over every row.
int64_t WithheldTotal(const std::vector<Chl736Income>& incomes, int year);
// c8 + c9 + … + c16.
int64_t ReliefSum(const Chl736Person& person);
// 18: 10 % of column 17 rounded to the stotinka, (c17 + 5) / 10.
int64_t AnnualTax(int64_t c17);
// 19: c18 − S truncated toward zero to whole units (leva or euro), × 100.
int64_t TaxDifference(int64_t c18, int64_t withheld_main);
// The largest amount that is not above `percent` % of `base` plus half a stotinka:
// (base × percent + 50) / 100. An amount v is within the limit when v <= PercentCap(...).
int64_t PercentCap(int64_t base, int percent);

// Recomputes the computed columns of `person` for the statement `year`; `main_employer` is
// the state of box 7. Without box 7 only column 22 is computed (8.1 … 19 become 0). With it:
// 8.1 and 8.2 (below 0 count as 0), 8.3 = 8.1 + 8.2, 17 = 8.3 − reliefs, 18, 19; when 19 is
// below 0 column 20 becomes 0 and when it is above 0 column 21 becomes 0, since the screen
// empties that field; then 22 = 20 + T − 21.
// Returns false, leaving `person` untouched, when column 17 would be negative.
bool RecomputePerson736(Chl736Person& person, int year, bool main_employer);

// ---- Statutory limits of the typed columns

// Column 8 (relief for reduced working capacity): 7920 leva; from the first euro year the
// same amount converted (÷ 1.95583, rounded to the cent).
int64_t Relief8Limit(int year);
// Column 15 (relief for children, art. 22в): 18000 leva from 2022, 13500 in 2021, 600 before;
// converted to euro as column 8 from the first euro year.
int64_t ChildRelief15Limit(int year);
// A limit as the messages name it: "7920 лв." in leva years (whole leva without decimals),
// "4049.43 евро" in euro years. The currency word comes from CurrencyName.
std::string LimitText(int64_t limit, int year);

}  // namespace tarv
