// The rules of the form 1 entry pages: what each page checks before the user may go on, the
// checks of single fields when the user leaves them, and the combination check of the save.
//
// One engine judges a D1Declaration (the current values of all five pages) against the
// reference tables through a ReferenceCache. A page check stops at the first failing rule and
// returns its message, its caption and the field that gets the focus; a failure with an empty
// message keeps the user on the page without a message (a change date that the rule needs is
// missing). A DbError of a reference lookup passes through to the page, which shows its text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form1/d1_codes.h"
#include "form1/d1_rule_pieces.h"
#include "store/reference_tables.h"

namespace tarv {

// The caption of every message of the entry pages.
inline constexpr std::string_view kD1Caption = "Декларация Обр.1";
// The caption of the question asked when the combination check of the save fails.
inline constexpr std::string_view kD1ErrorQuestionCaption = "Декларация Обр.1 - грешка";

// The controls of the five pages a failing rule can put the focus on.
enum class D1Field {
  kNone,  // the message box changes no focus
  // Page 1
  kCorrection,
  kMonth,
  kYear,
  kEik,
  kIdentKind,
  kIdentifier,
  kBirthDay,
  kBirthMonth,
  kBirthYear,
  kSex,
  kFamily,
  kInitials,
  // Page 2
  kC12,
  kC121,
  kC122,
  kC123,
  kC124,
  kC13,
  kC13_1,
  kC13_2,
  kC14_1,
  kC14_2,
  kC14_3,
  kC14_4,
  kC14_5,
  kC15_1,
  kC15_2,
  kC15_3,
  kC15_4,
  kC15_5,
  kCode15_1,
  // Page 3
  kOnlyHealth,
  kOnlyZgvrs,
  kP1,
  kP2,
  kP3,
  kP4,
  kP5,
  kC161,
  kC162,
  kC163,
  kC164,
  kC165,
  kC166,
  kC16A,
  kC167,
  kC168,
  // Page 4
  kC17,
  kC171,
  kC172,
  kC18,
  kC1801,
  kC1802,
  kC19,
  kC2001,
  kC2002,
  kC21,
  kC2201,
  kC2202,
  kC2211,
  kC2212,
  kC2221,
  kC2301,
  kC24,
  kC2501,
  kC2601,
  kC2602,
  kC27,
  kC2801,
  // Page 5
  kC29,
  kC30,
  kC31,
  kC31A,
  kC32,
  kC33,
  kC34,
};

// Field 14.k and 15.k, k = 1..5.
D1Field StartDayField(int k);
D1Field EndDayField(int k);

// The values of all pages of one declaration, as the controls hold them. Numbers are what the
// field-level checks let through; an empty field is 0.
struct D1Declaration {
  // Page 1
  std::string correction = "0";  // field 1 as shown: "0", "1" or "3" (deleting)
  int month = 0;                 // field 2: 1..12
  int year = 0;                  // field 3: 0 when none is chosen
  std::string EIK;               // field 4
  IdentKind ident_kind = IdentKind::kEgn;
  std::string EGN;               // field 5
  int birth_day = 0;             // field 5.1 (up to 2014, not an EGN): 0 when not chosen
  int birth_month = 0;           // 0 when not chosen
  std::string birth_year;        // as typed
  std::string sex;               // field 5.2: "0", "1"; "" when not chosen
  bool invalid = false;          // field 5.3
  bool universal_fund = false;   // the pension-fund box (from 2015, not an EGN)
  std::string FAMILY, INITIALS;  // fields 6 and 7
  // Sheet state: the person was born before 1960 (or, a foreigner from 2015, is not insured
  // for a universal pension fund); selects VT01_d_1, else VT01_d_2.
  bool born_before_1960 = false;

  // Page 2
  std::string C12;           // field 12, two digits
  std::string C121;          // field 12.1: "1".."9"; "" when none is chosen
  std::string C122, C123;    // fields 12.2 and 12.3 as typed
  std::string C124 = "0";    // field 12.4: "0" or "1"
  std::string C13 = "0";     // field 13 up to 2014: "0" or "1"
  SummedWorkingTime summed;  // fields 13.1 and 13.2 (kind 16 from 2015)
  PeriodDays starts{};       // 14.1 .. 14.5
  PeriodDays ends{};         // 15.1 .. 15.5
  int code15_1 = 0;          // field 15.1 (2017 to 2020)

  // Page 3
  bool only_health = false;  // "Само за здравно" ("Без социална част" for kind 90)
  bool only_zgvrs = false;  // "Само за ЗГВРС"
  D1DayCounts days;         // field 16 (P1..P5) and 16.1 .. 16.8, 16.А

  // Pages 4 and 5
  D1Amounts amounts;
  D1RateTexts rates;  // the chosen entries of the rate lists, C30 included
};

// The result of a failing rule.
struct D1RuleFailure {
  std::string message;  // "" keeps the user on the page without a message
  D1Field focus = D1Field::kNone;
  std::string caption = std::string(kD1Caption);
  // The limit that was broken, as the sheet shows it after the message ("" when the message
  // says it already).
  std::string limit;
  bool operator==(const D1RuleFailure&) const = default;
};
using D1Verdict = std::optional<D1RuleFailure>;

// Field 1 is "3": a deleting declaration (stored as "8").
bool IsDeleting(const D1Declaration& declaration);

// The page checks: page 1 to 3 on "Следващ" (page 2 also on "Запази" of a deleting
// declaration, which needs field 12 only), page 4 on "Следващ" from 2005 and on "Запази" in
// 2003 and 2004, page 5 on "Запази". A deleting declaration passes pages 3 to 5 unchecked.
D1Verdict ValidateDeclarationPage(int page, const D1Declaration& declaration,
                                  ReferenceCache& cache);

// The combination check of the save (page 5 from 2005, page 4 in 2003 and 2004); it never
// blocks, the user is asked CombinationQuestion.
CombinationFailure FinalCombinationCheck(const D1Declaration& declaration, ReferenceCache& cache);

// "Има грешка" with the failure's words and "\r\n Да се запишат ли все пак?".
std::string CombinationQuestion(CombinationFailure failure);

// ---------------------------------------------------------------------------------------------
// Lists and limits the pages show

// The entries of the rate list of `field` (kC18 .. kC2801 of page 4, kC30 of page 5) for the
// declaration's kind and day pattern; kind 92 also has "1.1" in the list of 22.2.
std::vector<std::string> DeclarationRateEntries(const D1Declaration& declaration,
                                                ReferenceCache& cache, D1Field field);

// The ceilings of page 4 for the declaration.
D1Ceilings DeclarationCeilings(const D1Declaration& declaration, ReferenceCache& cache);

// MIN of page 4 (MIN26 for kind 26): 0 when the minimum does not apply.
double DeclarationMinimumIncome(const D1Declaration& declaration, ReferenceCache& cache);

// ---------------------------------------------------------------------------------------------
// Field-level checks (when the user leaves a field)

// Field 5: whether the identifier fits the identifier kind (an EGN of 10 characters that
// passes the EGN check, 10 characters for an LNCh, 9 for a natural person with BULSTAT).
// Sets *born_before_1960 for a valid EGN. No message: the focus stays on field 5 when false.
bool IdentifierFitsKind(IdentKind kind, std::string_view identifier, bool* born_before_1960);

// Fields 12 and 12.3: a one-character code gets a leading "0" (`code` is rewritten); then the
// code must be in the period's CELL120 (CELL123). The failure clears the field: "Има някаква
// грешка" without a change date, "Няма такъв код" (and the picker opens) for an unknown code.
struct CodeFieldVerdict {
  bool ok = true;
  std::string message;
  bool open_picker = false;
};
CodeFieldVerdict CheckKindField(std::string& code, int year, int month, ReferenceCache& cache);
CodeFieldVerdict CheckActivityField(std::string& code, int year, int month, ReferenceCache& cache);

// The amount fields of pages 4 and 5: digits with at most one "." or ","; an empty text is 0.
// None when the text is refused.
std::optional<double> ParseAmountField(std::string_view text);
// "Некоректна стойност на поле 17" and the like; kC31A reads "31.A" with a Latin A.
std::string AmountFieldMessage(D1Field field);

// A digit box of field 16: one digit at most `highest` (2 for P1, else 9); empty is 0.
std::optional<int> ParseDigitBox(std::string_view text, int highest);

}  // namespace tarv
