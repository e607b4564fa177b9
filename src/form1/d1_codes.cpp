/*
 * Converts correction codes between their stored and shown forms, maps identifier kinds between
 * storage and submission files, and packs or unpacks the fixed-width digit strings of fields 13,
 * 14, 15 and 16 and the day and hour counts. Decoders read a missing or non-digit position as
 * zero, so a short or empty string gives zeros instead of failing. For C131 the year picks the
 * one-digit or the two-digit layout, so text must be decoded with the same year it was encoded
 * with.
 */
#include "form1/d1_codes.h"

#include <cstdio>

namespace tarv {
namespace {

// Reads one digit. A position past the end or holding a non-digit gives 0, so DigitAt("4", 1) is
// 0.
int DigitAt(std::string_view text, size_t pos) {
  if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return 0;
  return text[pos] - '0';
}

std::string Format(const char* format, int a, int b) {
  char buf[32];
  // snprintf never writes past buf and always ends it with a terminator.
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

}  // namespace

std::string ShownCorrectionCode(std::string_view stored) {
  return std::string(stored == kDeletingDeclaration ? kDeletingDeclarationShown : stored);
}

std::string StoredCorrectionCode(std::string_view shown) {
  return std::string(shown == kDeletingDeclarationShown ? kDeletingDeclaration : shown);
}

// Stored 1 becomes 2 and 2 becomes 3, while 0 and any negative value pass through unchanged.
int FileIdentKind(int type_ident) { return type_ident > 0 ? type_ident + 1 : type_ident; }

std::optional<int> TypeIdentFromFile(int file_kind) {
  switch (file_kind) {
    case 0:
      return 0;
    case 2:
      return 1;
    case 3:
      return 2;
    default:
      return std::nullopt;
  }
}

std::string EncodeC131(int year, const SummedWorkingTime& time) {
  return Format(year <= 2020 ? "%01d%01d" : "%02d%02d", time.period_months, time.month_in_period);
}

SummedWorkingTime DecodeC131(int year, std::string_view text) {
  // Up to 2020 each part is one digit, so "42" gives period 4, month 2.
  if (year <= 2020) return {DigitAt(text, 0), DigitAt(text, 1)};
  // From 2021 "0402" reads as 402, which splits into 402 / 100 = 4 and 402 % 100 = 2.
  const int value = DecodeCount(text);
  return {value / 100, value % 100};
}

std::string EncodePeriodDays(const PeriodDays& days) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d%02d%02d", days[0], days[1], days[2], days[3],
                days[4]);
  return buf;
}

PeriodDays DecodePeriodDays(std::string_view text) {
  PeriodDays days{};
  for (size_t k = 0; k < days.size(); ++k) {
    // Each day takes two characters. For "0115000000", period 0 reads positions 0 and 1 as 1, and
    // period 1 reads positions 2 and 3 as 15.
    days[k] = DigitAt(text, 2 * k) * 10 + DigitAt(text, 2 * k + 1);
  }
  return days;
}

std::string EncodeC16(const Field16& field) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%1d%02d%1d%1d", field.code, field.days, field.statutory_hours,
                field.contract_hours);
  return buf;
}

Field16 DecodeC16(std::string_view text) {
  // For "12083" this gives code 1, days 2 * 10 + 0 = 20, statutory 8 and contract 3.
  return {DigitAt(text, 0), DigitAt(text, 1) * 10 + DigitAt(text, 2), DigitAt(text, 3),
          DigitAt(text, 4)};
}

std::string EncodeDayCount(int days) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d", days);
  return buf;
}

std::string EncodeHourCount(int hours) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%03d", hours);
  return buf;
}

int DecodeCount(std::string_view text) {
  int value = 0;
  for (char c : text) {
    // Stops before a further digit could overflow. Any value that passes the check is at most
    // 99999999, so value * 10 + 9 still fits in an int.
    if (c < '0' || c > '9' || value > 99999999) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

void ClearActivityFields(D1Record& record) {
  // The two numeric fields get "0" and 12.2 is left empty.
  record.C121 = "0";
  record.C122.clear();
  record.C123 = "0";
}

}  // namespace tarv
