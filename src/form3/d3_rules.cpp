/*
 * Validates the person fields of a form 3 entry and converts correction codes between stored and
 * shown values. CheckD3Person runs its checks in a fixed order (identifier, family, initials,
 * income, days) and returns the first refusal with the field to focus. The field-leave checks
 * reuse ParseD3Day and ParseD3Income, so they agree with the add check, and day ranges come from
 * D3DaysInMonth.
 */
#include "form3/d3_rules.h"

#include <cstdio>

#include "checks/identifiers.h"
#include "form3/d3_record.h"
#include "store/reference_tables.h"
#include "text/cp1251.h"
#include "text/format.h"

namespace tarv {

namespace {

// Only the uppercase Cyrillic range А..Я counts; Ё and Latin capitals are refused.
bool D3CyrillicCapital(char32_t c) { return c >= U'А' && c <= U'Я'; }

std::optional<D3Refusal> D3Refuse(const char* message, D3Field field) {
  return D3Refusal{message, field};
}


// The family name: capitals and hyphens, at most 25, beginning with a capital (a name that
// begins otherwise would be read by the file checker as a DOS text).
std::optional<D3Refusal> CheckD3Family(const std::string& family) {
  if (family.empty()) return D3Refuse(kD3FamilyEmptyMessage, D3Field::kFamily);
  const std::u32string cps = Utf8ToCodePoints(family);
  // Every code point must be a capital or hyphen; this runs before the length check.
  for (auto it = cps.rbegin(); it != cps.rend(); ++it) {
    if (!D3CyrillicCapital(*it) && *it != U'-') {
      return D3Refuse(kD3FamilyLettersMessage, D3Field::kFamily);
    }
  }
  if (cps.size() > kD3FamilyMax) return D3Refuse(kD3FamilyLengthMessage, D3Field::kFamily);
  // A hyphen may appear inside but not first: "-ИВАНОВ" passes the loop and is refused here.
  if (!D3CyrillicCapital(cps.front())) return D3Refuse(kD3FamilyLettersMessage, D3Field::kFamily);
  return std::nullopt;
}

std::optional<D3Refusal> CheckD3Days(const D3PersonInput& in, std::string_view kind, int days) {
  // Kind 58 may leave a day box empty or zero; that bound then stays unset and the order check is
  // skipped.
  const bool free_days = kind == kD3KindWithoutDays;
  std::optional<int> from, to;
  if (!(free_days && D3NoDayText(in.day_from))) {
    from = ParseD3Day(in.day_from, days);
    if (!from) return D3Refuse(kD3DayFromMessage, D3Field::kDayFrom);
  }
  if (!(free_days && D3NoDayText(in.day_to))) {
    to = ParseD3Day(in.day_to, days);
    if (!to) return D3Refuse(kD3DayToMessage, D3Field::kDayTo);
  }
  if (from && to && *to < *from) return D3Refuse(kD3DayOrderMessage, D3Field::kDayTo);
  return std::nullopt;
}

}  // namespace

int D3CalendarDays(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

int D3DaysInMonth(Database& db, int year, int month) {
  if (month < 1 || month > 12) return 0;
  const MonthCalendar calendar = LoadMonthCalendar(db, year, month);
  // A month the calendar table gives no days for falls back to the computed length.
  return calendar.Days() > 0 ? calendar.Days() : D3CalendarDays(year, month);
}

std::optional<double> ParseD3Income(std::string_view text) {
  std::string t(text);
  int separators = 0, digits = 0;
  for (char& c : t) {
    // Commas become dots before counting, so "12,50" and "12.50" both parse to 12.5; "1,2.3" has
    // two separators and is refused.
    if (c == ',') c = '.';
    if (c == '.') {
      ++separators;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  // A lone "." has no digits and is refused; ".5" and "5." pass this test.
  if (separators > 1 || digits == 0) return std::nullopt;
  return ParseCDouble(t);
}

bool D3IncomeAcceptable(std::string_view text, double maximum) {
  if (text.empty()) return true;
  const std::optional<double> value = ParseD3Income(text);
  if (!value) return false;
  if (maximum > -1 && *value > maximum) return false;
  // The text FormatAmount gives for the value must fit the file's eight characters.
  return FormatAmount(*value).size() <= kD3IncomeFileWidth;
}

std::optional<int> ParseD3Day(std::string_view text, int days) {
  // At most two digits, so "007" is refused even though it would be day 7.
  if (text.empty() || text.size() > 2 || !AllDigits(text)) return std::nullopt;
  int day = 0;
  for (char c : text) day = day * 10 + (c - '0');
  if (day < 1 || day > days) return std::nullopt;
  return day;
}

bool D3NoDayText(std::string_view text) {
  return text.empty() || text == " " || text == "0" || text == "  " || text == "00";
}

std::optional<D3Refusal> CheckD3Person(const D3PersonInput& in, std::string_view kind,
                                       double maximum, int days) {
  // 1. Ten digits; an EGN when ticked. The file checker takes nothing but digits here.
  if (in.egn.size() != 10 || !AllDigits(in.egn) ||
      (in.is_egn && JudgeEGN(in.egn, false).result != kEgnValid)) {
    return D3Refuse(kD3BadEgnMessage, D3Field::kEgn);
  }
  if (auto refusal = CheckD3Family(in.family)) return refusal;
  // 3. Two capitals for an EGN; one or two otherwise (the file needs at least one).
  const std::u32string initials = Utf8ToCodePoints(in.initials);
  // Non-EGN identifiers may have a single initial; an EGN needs exactly two. Counted in code
  // points, since each Cyrillic letter is two UTF-8 bytes.
  const bool length_ok =
      in.is_egn ? initials.size() == 2 : (initials.size() == 1 || initials.size() == 2);
  if (!length_ok) return D3Refuse(kD3InitialsEmptyMessage, D3Field::kInitials);
  for (char32_t c : initials) {
    if (!D3CyrillicCapital(c)) return D3Refuse(kD3InitialsLettersMessage, D3Field::kInitials);
  }
  // 4. A positive income within the maximum and the file's eight characters.
  const std::optional<double> income = ParseD3Income(in.income);
  // Parsing first refuses the empty box, which D3IncomeAcceptable lets through; "0" and "0.00"
  // parse but are not positive.
  if (!income || *income <= 0 || !D3IncomeAcceptable(in.income, maximum)) {
    return D3Refuse(kD3IncomeMessage, D3Field::kIncome);
  }
  // 5. Days of the month, in order; the kind without days may leave them empty.
  return CheckD3Days(in, kind, days);
}

// Only day-from is judged here: an empty or unparseable day-to skips the order check, so leaving
// day-from never blames the other box.
std::optional<D3Refusal> CheckD3DayFrom(std::string_view from, std::string_view to, int days) {
  if (from.empty()) return std::nullopt;
  const std::optional<int> f = ParseD3Day(from, days);
  if (!f) return D3Refuse(kD3DayFromMessage, D3Field::kDayFrom);
  const std::optional<int> t = ParseD3Day(to, days);
  if (t && *t < *f) return D3Refuse(kD3DayOrderMessage, D3Field::kDayFrom);
  return std::nullopt;
}

std::optional<D3Refusal> CheckD3DayTo(std::string_view from, std::string_view to, int days) {
  if (to.empty()) return std::nullopt;
  const std::optional<int> t = ParseD3Day(to, days);
  if (!t) return D3Refuse(kD3DayToMessage, D3Field::kDayTo);
  const std::optional<int> f = ParseD3Day(from, days);
  if (f && *t < *f) return D3Refuse(kD3DayOrderMessage, D3Field::kDayTo);
  return std::nullopt;
}

std::string D3TwoDigits(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", value);
  return buf;
}

std::string D3NoPercentText(const std::string& kind) {
  std::string text = kD3NoPercentMessage;
  text.replace(text.find("%s"), 2, kind);
  return text;
}

// Index 2 of the screen stores "8"; any index other than 1 or 2 gives "0".
std::string D3StoredCorrection(int index) {
  switch (index) {
    case 1:
      return "1";
    case 2:
      return kD3StoredCorrection3;
    default:
      return "0";
  }
}

int D3CorrectionIndex(std::string_view stored) {
  if (stored == "1") return 1;
  if (stored == kD3StoredCorrection3) return 2;
  return 0;
}

std::string D3ShownCorrection(std::string_view stored) {
  // Only "8" is translated, to "3"; other codes are shown as stored.
  return stored == kD3StoredCorrection3 ? kD3ShownCorrection3 : std::string(stored);
}

}  // namespace tarv
