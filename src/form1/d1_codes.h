// The encodings of the coded TARV1 columns and the codes every form 1 part shares.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "form1/d1_record.h"

namespace tarv {

// Correction code (field 1, K_KOR). The deleting code is stored, and written to files, as
// "8"; the user sees it as "3" everywhere.
inline constexpr std::string_view kRegularDeclaration = "0";
inline constexpr std::string_view kCorrectiveDeclaration = "1";
inline constexpr std::string_view kDeletingDeclaration = "8";
inline constexpr std::string_view kDeletingDeclarationShown = "3";

// "8" -> "3"; any other code as stored.
std::string ShownCorrectionCode(std::string_view stored);
// "3" -> "8"; any other code as shown.
std::string StoredCorrectionCode(std::string_view shown);

// Identifier kind of the person (TYPE_IDENT of PEOPLE as form 1 writes it).
enum class IdentKind {
  kEgn = 0,      // EGN
  kForeign = 1,  // LNCh or service number
  kBulstat = 2,  // natural person with BULSTAT
};

// The kind as submission files write it: 0 EGN, 2 LNCh or service number, 3 BULSTAT
// (a stored value v > 0 becomes v + 1).
int FileIdentKind(int type_ident);
// The stored kind for a kind read from a file: 0 -> 0, 2 -> 1, 3 -> 2; none for any other.
std::optional<int> TypeIdentFromFile(int file_kind);

// Field 13 of kind 16 (C131): the length of the reference period of summed working time in
// months and the ordinal month within it. One digit each ("%01d%01d") up to 2020, two digits
// each ("%02d%02d") from 2021: period 4, month 2 is "42" in 2020 and "0402" in 2021.
struct SummedWorkingTime {
  int period_months = 0;
  int month_in_period = 0;
  bool operator==(const SummedWorkingTime&) const = default;
};
std::string EncodeC131(int year, const SummedWorkingTime& time);
// Up to 2020 the first and second digit; from 2021 the number's hundreds and its remainder.
SummedWorkingTime DecodeC131(int year, std::string_view text);

// Fields 14 and 15 (C14, C15): the first and last day of each of five periods, "00" for a
// period left empty, "%02d%02d%02d%02d%02d". Period k runs from day k of C14 to day k of C15.
using PeriodDays = std::array<int, 5>;
std::string EncodePeriodDays(const PeriodDays& days);
// A missing or non-digit position reads as 0.
PeriodDays DecodePeriodDays(std::string_view text);

// Field 16 (C16), five one-digit positions: position 1 the code (up to 2016 the code of the
// month, from 2017 the code 15.1 of termination), positions 2 and 3 the days in insurance,
// position 4 the statutory daily working time and position 5 the person's daily working time.
struct Field16 {
  int code = 0;             // P1
  int days = 0;             // P2 * 10 + P3
  int statutory_hours = 0;  // P4
  int contract_hours = 0;   // P5
  bool operator==(const Field16&) const = default;
};
std::string EncodeC16(const Field16& field);
// A missing or non-digit position reads as 0 (a deleting declaration stores "0").
Field16 DecodeC16(std::string_view text);

// Fields 16.1 to 16.6 and 16.А (two digits) and 16.7, 16.8 (three digits).
std::string EncodeDayCount(int days);
std::string EncodeHourCount(int hours);
// The number the digits give; "" reads as 0, a non-digit ends the number.
int DecodeCount(std::string_view text);

// Fields 12.1 to 12.3 when they do not apply to the kind: C121 "0", C122 empty, C123 "0".
void ClearActivityFields(D1Record& record);

}  // namespace tarv
