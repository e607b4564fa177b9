/*
 * Validates personal and company identifiers digit by digit. JudgeEGN requires ten digits and
 * tries the last one first as an EGN check digit, going on to judge the encoded date in
 * JudgeEgnDate. If that fails it tries an LNCh check digit, and then, when asked, a service-number
 * check digit. JudgeEIK computes the ninth check digit and, for 13 digits, a second one. The
 * Check* wrappers call the matching Judge* and pass any message to the Prompter through ShowError.
 */
#include "checks/identifiers.h"

#include <array>
#include <string>

#include "text/cp1251.h"

namespace tarv {
namespace {

bool IsDigitChar(char32_t c) { return c >= U'0' && c <= U'9'; }

bool IsWhiteSpaceChar(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f';
}

template <size_t N>
int WeightedSum(const std::array<int, N>& digits, const std::array<int, N>& weights) {
  int sum = 0;
  for (size_t i = 0; i < N; ++i) sum += digits[i] * weights[i];
  return sum;
}

// The date part of a value whose EGN check digit is right.
EgnVerdict JudgeEgnDate(const std::array<int, 10>& d) {
  EgnVerdict v;
  v.result = kEgnRefused;
  // The first six digits hold year, month and day, with the month raised by 20 for the 1800s and
  // by 40 for the 2000s.
  const int yy = d[0] * 10 + d[1];
  const int mm = d[2] * 10 + d[3];
  const int dd = d[4] * 10 + d[5];
  const bool born_1900s = mm >= 1 && mm <= 12;
  const bool born_1800s = mm >= 21 && mm <= 32;
  const bool born_2000s = mm >= 41 && mm <= 52;
  if (!born_1900s && !born_1800s && !born_2000s) {
    v.message = kEgnMonthMessage;
    return v;
  }
  if (dd == 0) {
    v.message = kEgnDayZeroMessage;
    return v;
  }
  // The mm <= 32 condition takes in the 1800s and 1900s only; for 7501010010, yy is 75, so the
  // value is 0.
  v.born_before_1960 = (yy < 60 && mm <= 32) ? 1 : 0;
  // mm % 20 turns all three month ranges back into 1..12 (41 becomes 1, 52 becomes 12), so
  // February reaches the default case.
  switch (mm % 20) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      if (dd > 31) v.message = kEgnDay31Message;
      break;
    case 4:
    case 6:
    case 9:
    case 11:
      if (dd > 30) v.message = kEgnDay30Message;
      break;
    default: {  // February
      // 1900 was no leap year; every other year divisible by 4 in these ranges is taken as one.
      const bool leap = yy % 4 == 0 && !(yy == 0 && born_1900s);
      if (leap && dd > 29) v.message = kEgnDay29Message;
      if (!leap && dd > 28) v.message = kEgnDay28Message;
      break;
    }
  }
  // The result stays kEgnRefused whenever a day limit set a message.
  if (v.message.empty()) v.result = kEgnValid;
  return v;
}

Answer ShowError(Prompter& prompter, std::string_view text) {
  return prompter.Message(std::string(text), kMainCaption, MessageIcon::kError);
}

}  // namespace

EgnVerdict JudgeEGN(std::string_view egn, bool accept_service_number) {
  EgnVerdict v;
  if (Utf8CodePointCount(egn) != 10) {
    v.message = kEgnLengthMessage;
    return v;
  }
  std::array<char32_t, 10> chars{};
  // DecodeUtf8At moves `at` forward; the count checked above guarantees ten characters to read.
  for (size_t i = 0, at = 0; i < 10; ++i) chars[i] = DecodeUtf8At(egn, at);
  std::array<int, 10> d{};
  for (size_t i = 0; i < 10; ++i) {
    if (!IsDigitChar(chars[i])) {
      v.message = kEgnNotDigitsMessage;
      return v;
    }
    d[i] = static_cast<int>(chars[i] - U'0');
  }
  std::array<int, 9> first9{};
  for (size_t i = 0; i < 9; ++i) first9[i] = d[i];

  // The EGN check digit is the weighted sum mod 11, with 10 taken as 0. For 7501010010 the sum is
  // 14+20+5+9+6 = 54, and 54 % 11 = 10, so c1 is 0 and matches the last digit.
  int c1 = WeightedSum(first9, {2, 4, 8, 5, 10, 9, 7, 3, 6}) % 11;
  if (c1 == 10) c1 = 0;
  if (d[9] == c1) return JudgeEgnDate(d);

  // From here on, a passing LNCh or service number returns with no message and with
  // born_before_1960 unset.
  v.result = kEgnRefused;
  const int c2 = WeightedSum(first9, {21, 19, 17, 13, 11, 9, 7, 3, 1}) % 10;
  if (d[9] == c2) {
    v.result = kLnchValid;
    return v;
  }
  if (accept_service_number) {
    const int r3 = WeightedSum(first9, {4, 3, 2, 7, 6, 5, 4, 3, 2}) % 11;
    // A remainder of 1 would need the check digit 10, which one digit cannot hold, so that case
    // never passes.
    if (r3 != 1) {
      const int expected = r3 == 0 ? 0 : 11 - r3;
      if (d[9] == expected) {
        v.result = kServiceNumberValid;
        return v;
      }
    }
  }
  v.message = kEgnInvalidMessage;
  return v;
}

int CheckEGN(Prompter& prompter, std::string_view egn, int* BornBefore1960, bool silent,
             bool accept_service_number) {
  const EgnVerdict v = JudgeEGN(egn, accept_service_number);
  if (BornBefore1960 && v.born_before_1960) *BornBefore1960 = *v.born_before_1960;
  if (!silent && !v.message.empty()) ShowError(prompter, v.message);
  return v.result;
}

EikVerdict JudgeEIK(std::string_view eik) {
  EikVerdict v;
  // The white space is ASCII, which UTF-8 never uses inside a longer sequence: trimming the
  // bytes trims the characters, and nothing is decoded onto the heap (a file check judges an
  // EIK on every record).
  std::string_view s = eik;
  auto white = [](char c) { return IsWhiteSpaceChar(static_cast<unsigned char>(c)); };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  const size_t n = Utf8CodePointCount(s);
  if (n != 9 && n != 13) {
    v.message = kEikLengthMessage;
    return v;
  }
  std::array<int, 13> d{};
  for (size_t i = 0, at = 0; i < n; ++i) {
    const char32_t c = DecodeUtf8At(s, at);
    if (!IsDigitChar(c)) {
      v.message = kEikNotDigitsMessage;
      return v;
    }
    d[i] = static_cast<int>(c - U'0');
  }
  int sum = 0;
  // The first check digit uses weights 1..8; a remainder of 10 is retried with weights 3..10, and
  // a second 10 becomes 0. For 12345678 the sum is 204 and 204 % 11 = 6, so 123456786 passes.
  for (int i = 0; i < 8; ++i) sum += d[i] * (i + 1);
  int r = sum % 11;
  if (r == 10) {
    sum = 0;
    for (int i = 0; i < 8; ++i) sum += d[i] * (i + 3);
    r = sum % 11;
    if (r == 10) r = 0;
  }
  // A wrong check digit returns with an empty message, leaving the wording to the caller.
  if (d[8] != r) return v;
  if (n == 13) {
    // Indices 8..11 give the 13-digit check digit, using the same retry-on-10 scheme.
    r = (2 * d[8] + 7 * d[9] + 3 * d[10] + 5 * d[11]) % 11;
    if (r == 10) {
      r = (4 * d[8] + 9 * d[9] + 5 * d[10] + 7 * d[11]) % 11;
      if (r == 10) r = 0;
    }
    if (d[12] != r) return v;
  }
  v.valid = true;
  return v;
}

bool CheckEIK(Prompter& prompter, std::string_view eik, bool silent) {
  const EikVerdict v = JudgeEIK(eik);
  if (!silent && !v.message.empty()) ShowError(prompter, v.message);
  return v.valid;
}

std::vector<std::string_view> JudgeEmployerEIK(std::string_view eik, bool saving) {
  // The length is counted on the text as given; JudgeEIK trims white space only in the 9- and
  // 13-character cases.
  const size_t n = Utf8CodePointCount(eik);
  if (n == 0) {
    if (saving) return {kEmployerEikLengthMessage};
    return {};
  }
  // Ten characters are taken as a personal identifier and accepted without any check.
  if (n == 10) return {};
  if (n == 9 || n == 13) {
    const EikVerdict v = JudgeEIK(eik);
    if (v.valid) return {};
    // CheckEIK's own message (length or digits) comes first, then the screen's.
    if (!v.message.empty()) return {v.message, kWrongEikMessage};
    return {kWrongEikMessage};
  }
  return {kEmployerEikLengthMessage};
}

bool CheckEmployerEIK(Prompter& prompter, std::string_view eik, bool saving) {
  const auto messages = JudgeEmployerEIK(eik, saving);
  for (std::string_view m : messages) ShowError(prompter, m);
  return messages.empty();
}

std::string_view JudgeRepresentativeId(std::string_view id) {
  const std::u32string chars = Utf8ToCodePoints(id);
  // An empty identifier is accepted.
  if (chars.empty()) return {};
  if (chars.size() != 10) return kRepresentativeLengthMessage;
  for (char32_t c : chars) {
    if (!IsDigitChar(c)) return kRepresentativeDigitsMessage;
  }
  return {};
}

bool CheckRepresentativeId(Prompter& prompter, std::string_view id) {
  const std::string_view message = JudgeRepresentativeId(id);
  if (message.empty()) return true;
  ShowError(prompter, message);
  return false;
}

}  // namespace tarv
