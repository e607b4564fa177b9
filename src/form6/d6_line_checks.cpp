/*
 * Judges single lines of a form 6 file in two stages. Check splits a line into its fixed count of
 * comma-separated fields, checks each field alone, and records a bit for each field that passed
 * and a code for each failure. Only a line with no code goes on to CheckColumns, which checks the
 * payment columns against each other and against the rules of their year and kind. The first line
 * decides the fund-file state and the identifier later lines must repeat, so Reset must run before
 * a new file.
 */
#include "form6/d6_line_checks.h"

#include <algorithm>
#include <cstring>

#include "checks/identifiers.h"
#include "form6/d6_rules.h"
#include "text/format.h"

namespace tarv {
namespace {

using namespace d6code;

// The first year of the columns and of the payment dates.
constexpr int kD6FileFirstYear = 2005;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number of at most four digits and nothing else; false for an empty text.
bool ReadSmallNumber(std::string_view text, int& value) {
  // At most four digits, so the value stays within 9999; "0" passes and is left to the caller's
  // range check.
  if (text.empty() || text.size() > 4) return false;
  value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// Digits and spaces; for an amount also at most one "." or ",".
bool IsNumericText(std::string_view text, bool amount) {
  // Empty text passes. As an amount, "1 234,50" is numeric, while "1.2,3" fails on its second
  // separator.
  int separators = 0;
  for (char c : text) {
    if (IsDigit(c) || c == ' ') continue;
    if (amount && (c == '.' || c == ',') && ++separators == 1) continue;
    return false;
  }
  return true;
}

bool IsCyrillic(unsigned char c) { return c >= 0xC0; }

// A character of the DOS code page (866) in Windows-1251: the Cyrillic letters move, the rest
// stays.
unsigned char DosToWindows1251(unsigned char c) {
  // E.g. DOS 0x80 ("А") becomes 0xC0, and DOS 0xE0 ("р") becomes 0xF0.
  if (c >= 0x80 && c <= 0xAF) return static_cast<unsigned char>(c + 0x40);  // А..Я, а..п
  if (c >= 0xE0 && c <= 0xEF) return static_cast<unsigned char>(c + 0x10);  // р..я
  return c;
}

bool NeedsDosConversion(std::string_view name) {
  if (name.empty()) return false;
  const auto first = static_cast<unsigned char>(name.front());
  // The first byte decides for the whole name. Anything but a Windows-1251 letter (0xC0 and up) or
  // a digit marks it as DOS text, so a name starting with a digit is never converted.
  return !IsCyrillic(first) && !IsDigit(static_cast<char>(first));
}

bool NameValid(std::string_view name) {
  // The limit is in bytes, and an empty name passes. After conversion only letters, digits, space,
  // "-" and "." are allowed, so Latin letters fail.
  if (name.size() > 60) return false;
  const bool dos = NeedsDosConversion(name);
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (dos) c = DosToWindows1251(c);
    if (!IsCyrillic(c) && !IsDigit(static_cast<char>(c)) && c != ' ' && c != '-' && c != '.') {
      return false;
    }
  }
  return true;
}

// A date "d/m/y" taken apart at its first and second "/": at least one character before the
// first, a second one after it, at least one character after the second; every part digits.
bool SplitDate(std::string_view text, D6Date& date) {
  // E.g. "5/3/2020" gives day 5, month 3 and year 2020; "1//2020" fails on its empty month, and a
  // third "/" fails the year's digit check.
  const size_t first = text.find('/');
  if (first == std::string_view::npos || first == 0) return false;
  const size_t second = text.find('/', first + 1);
  if (second == std::string_view::npos || second + 1 >= text.size()) return false;
  return ReadSmallNumber(text.substr(0, first), date.day) &&
         ReadSmallNumber(text.substr(first + 1, second - first - 1), date.month) &&
         ReadSmallNumber(text.substr(second + 1), date.year);
}

bool DateFieldValid(std::string_view text, int last_year) {
  if (text.empty()) return true;
  // Only ranges are checked here, not month lengths, so "31/02/2020" passes as a field and is
  // refused later in CheckColumns; the year may run one past the last column year.
  if (text.size() > 10) return false;
  D6Date d;
  return SplitDate(text, d) && d.day >= 1 && d.day <= 31 && d.month >= 1 && d.month <= 12 &&
         d.year >= kD6FileFirstYear && d.year <= last_year + 1;
}

}  // namespace

const std::vector<int>& D6CheckCodes() {
  static const std::vector<int> codes = [] {
    // The codes the checks set: 11 line codes, then for each column 16 amount codes and 15 others,
    // 135 in all, sorted.
    std::vector<int> out = {kOtherIdentifier, kOtherFundFlag, kFieldCount, kNoColumn,
                            kMonth13Mixed,    kIdentifier,    kName,       kMobile,
                            kEmail,           kFundFlag,      kPhone};
    for (int n = 0; n < 4; ++n) {
      for (int f = 0; f < 8; ++f) {
        // Amount codes are base + 4 × amount + column, so amount 12 (index 2) of column 2 is base
        // + 9.
        out.push_back(kAmountField + 4 * f + n);
        out.push_back(kAmountNotAllowed + 4 * f + n);
      }
      for (int code : {kMonthField, kYearField, kDateField, kCorrectionField, kNoCorrection,
                       kMonth13, kKindMissing, kMonthEmpty, kYearEmpty, kKindOfYear, kDateInvalid,
                       kLastDay, kDateBefore, kDayOfMonth, kKind5Date}) {
        out.push_back(code + n);
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }();
  return codes;
}

std::vector<int> D6ErrorSet::List() const {
  std::vector<int> out;
  for (int code = 1; code <= kD6LastErrorCode; ++code) {
    if (Has(code)) out.push_back(code);
  }
  return out;
}

bool SplitD6Line(std::string_view line, std::array<std::string_view, kD6LineFieldCount>& fields) {
  const char* p = line.data();
  const char* const end = p + line.size();
  // Exactly kD6LineFieldCount − 1 commas are required; too few, or a comma in the last field,
  // fails the split. A comma separates fields wherever it stands, inside quotes or not. The views
  // point into `line`, which must outlive them.
  for (int i = 0; i < kD6LineFieldCount - 1; ++i) {
    const auto* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(end - p)));
    if (!comma) return false;
    fields[i] = std::string_view(p, static_cast<size_t>(comma - p));
    p = comma + 1;
  }
  if (std::memchr(p, ',', static_cast<size_t>(end - p))) return false;
  fields[kD6Tag] = std::string_view(p, static_cast<size_t>(end - p));
  return true;
}

std::string D6NameText(std::string_view name) {
  std::string out(name);
  // The whole name is converted or none of it, by the same first-byte rule NameValid uses, so the
  // list shows names as they were judged.
  if (NeedsDosConversion(name)) {
    for (char& c : out) c = static_cast<char>(DosToWindows1251(static_cast<unsigned char>(c)));
  }
  return out;
}

// The years start at 2005 even for an earlier last year. kinds_of_year_[year − 2005] has bit k set
// when kind k belongs to that year; e.g. kinds {1, 3} give 0b1010.
D6LineChecker::D6LineChecker(int last_year) : last_year_(std::max(last_year, kD6FileFirstYear)) {
  for (int year = kD6FileFirstYear; year <= last_year_; ++year) {
    uint16_t kinds = 0;
    for (int kind : D6KindsOfYear(year)) kinds = static_cast<uint16_t>(kinds | (1u << kind));
    kinds_of_year_.push_back(kinds);
  }
}

void D6LineChecker::Reset() {
  first_line_seen_ = false;
  fund_file_ = false;
  have_remembered_ = false;
  remembered_.clear();
  last_id_.clear();
  last_id_valid_ = false;
}

bool D6LineChecker::IdentifierValid(std::string_view id) {
  // Consecutive lines of one employer repeat the identifier, so its verdict is cached; an empty
  // identifier is never taken from the cache.
  if (id == last_id_ && !last_id_.empty()) return last_id_valid_;
  bool valid = false;
  if (IsNumericText(id, false)) {
    if (id.size() == 9 || id.size() == 13) {
      valid = JudgeEIK(id).valid;
    } else if (id.size() == 10) {
      valid = JudgeEGN(id, /*accept_service_number=*/true).result > kEgnRefused;
    }
  }
  last_id_.assign(id);
  last_id_valid_ = valid;
  return valid;
}

void D6LineChecker::Check(std::string_view line, D6LineVerdict& verdict) {
  // The verdict is cleared first because ProcessBatch reuses one buffer. A line that cannot be
  // split gets only the field-count code and no passed fields.
  verdict = D6LineVerdict{};
  D6ErrorSet& codes = verdict.codes;
  std::array<std::string_view, kD6LineFieldCount>& f = fields_;
  if (!SplitD6Line(line, f)) {
    codes.Set(kFieldCount);
    return;
  }
  for (std::string_view& field : f) field = TrimQuotedField(field);

  uint64_t passed = 0;
  auto judge = [&](int field, bool ok, int code) {
    if (ok) {
      passed |= uint64_t{1} << field;
    } else {
      codes.Set(code);
    }
  };

  const std::string_view id = f[kD6Identifier];
  const bool id_ok = IdentifierValid(id);
  judge(kD6Identifier, id_ok, kIdentifier);
  if (id_ok) {
    // The file's first valid identifier becomes the one each later line of a non-fund file must
    // repeat.
    if (!have_remembered_) {
      remembered_.assign(id);
      have_remembered_ = true;
    } else if (!fund_file_ && id != remembered_) {
      codes.Set(kOtherIdentifier);
    }
  }
  judge(kD6Name, NameValid(f[kD6Name]), kName);
  const std::string_view flag = f[kD6FundFlag];
  const bool flag_ok = flag == "0" || flag == "1";
  if (!first_line_seen_) {
    // The first line read decides the kind of file: "1" a fund file, anything else a file of
    // one employer, whose lines must all carry "0".
    first_line_seen_ = true;
    fund_file_ = flag == "1";
  }
  judge(kD6FundFlag, flag_ok, kFundFlag);
  // An invalid flag gets only kFundFlag. A valid one that disagrees with the first line's kind
  // gets kOtherFundFlag, e.g. "0" in a file whose first line had "1".
  if (flag_ok && (flag == "1") != fund_file_) codes.Set(kOtherFundFlag);
  judge(kD6Email, f[kD6Email].size() <= 50, kEmail);
  judge(kD6Phone, f[kD6Phone].size() <= 20, kPhone);
  judge(kD6Mobile, f[kD6Mobile].size() <= 20, kMobile);

  for (int n = 1; n <= 4; ++n) {
    const int c = n - 1;
    int value = 0;
    const std::string_view month = f[D6ColumnField(n, kD6Month)];
    judge(D6ColumnField(n, kD6Month),
          month.empty() ||
              (month.size() <= 2 && ReadSmallNumber(month, value) && value >= 1 && value <= 13),
          kMonthField + c);
    const std::string_view year = f[D6ColumnField(n, kD6Year)];
    // Unlike a payment date, the column year may not go past the last year; this also keeps the
    // year index in CheckColumns within kinds_of_year_.
    judge(D6ColumnField(n, kD6Year),
          year.empty() ||
              (ReadSmallNumber(year, value) && value >= kD6FileFirstYear && value <= last_year_),
          kYearField + c);
    judge(D6ColumnField(n, kD6Date), DateFieldValid(f[D6ColumnField(n, kD6Date)], last_year_),
          kDateField + c);
    const std::string_view correction = f[D6ColumnField(n, kD6Correction)];
    judge(D6ColumnField(n, kD6Correction),
          correction.empty() || correction == "0" || correction == "1", kCorrectionField + c);
    // The kind is not judged here; its bit is set so the list shows it, and CheckColumns judges it
    // against the year.
    passed |= uint64_t{1} << D6ColumnField(n, kD6Kind);
    for (int a = 0; a < kD6AmountCount; ++a) {
      const std::string_view amount = f[D6ColumnField(n, kD6FirstAmount + a)];
      judge(D6ColumnField(n, kD6FirstAmount + a),
            amount.size() <= 13 && IsNumericText(amount, true), kAmountField + 4 * a + c);
    }
  }
  verdict.passed = passed;
  if (codes.Empty()) CheckColumns(f, codes);
}

// The line as a whole, for a line whose every field passed: the columns in order until one
// fails, then the rule that month 13 stands alone. Within a column the missing month or year,
// the payment kind and an unreadable date each end its check (what follows needs them); the
// amounts not allowed and the date rules are all reported.
void D6LineChecker::CheckColumns(const std::array<std::string_view, kD6LineFieldCount>& f,
                                 D6ErrorSet& codes) {
  bool any_correction = false;
  // A column takes part only through its correction field; when none is filled, the line names no
  // column.
  for (int n = 1; n <= 4; ++n) any_correction |= !f[D6ColumnField(n, kD6Correction)].empty();
  if (!any_correction) {
    codes.Set(kNoColumn);
    return;
  }
  const bool person = f[kD6Identifier].size() == 10;
  int filled = 0, month13 = 0;
  for (int n = 1; n <= 4; ++n) {
    const int c = n - 1;
    auto at = [&](int offset) { return f[D6ColumnField(n, offset)]; };
    auto amount = [&](int field) { return at(kD6FirstAmount + field - kD6FirstAmountField); };
    const std::string_view kind = at(kD6Kind), date = at(kD6Date);
    if (at(kD6Correction).empty()) {
      bool data = !kind.empty() || !date.empty() || !at(kD6Month).empty() || !at(kD6Year).empty();
      for (int field = 10; field <= 17; ++field) data |= !amount(field).empty();
      // A wholly empty column is skipped, so columns 1 and 3 may be used with column 2 empty; a
      // column with data but no correction flag stops the line.
      if (!data) continue;  // a wholly empty column
      codes.Set(kNoCorrection + c);
      break;
    }
    if (at(kD6Month).empty()) codes.Set(kMonthEmpty + c);
    if (at(kD6Year).empty()) codes.Set(kYearEmpty + c);
    // Both missing codes are set before the stop, so one column may report month and year
    // together.
    if (at(kD6Month).empty() || at(kD6Year).empty()) break;
    ++filled;
    int month = 0, year = 0;
    ReadSmallNumber(at(kD6Month), month);
    ReadSmallNumber(at(kD6Year), year);
    if (kind.empty()) {
      if (month != kD6Month13) {
        codes.Set(kKindMissing + c);
        break;
      }
      // Without a kind, only month 13 is allowed: only for a 10-character identifier, without a
      // date, and with amounts only in fields 10, 12 and 14.
      bool ok = person && date.empty();
      for (int field : {11, 13, 15, 16, 17}) ok = ok && amount(field).empty();
      if (!ok) {
        codes.Set(kMonth13 + c);
        break;
      }
      ++month13;
      continue;
    }
    if (month == kD6Month13) {
      // Month 13 is a yearly amount without a payment kind, as the entry screen requires.
      codes.Set(kKindMissing + c);
      break;
    }
    // One character, one of the kinds of the column's year.
    const int kind_code = kind.size() == 1 && IsDigit(kind.front()) ? kind.front() - '0' : 0;
    // A kind is one digit, 1 .. 9; the year is already known to be within 2005 .. last year,
    // because Check passed it.
    if (kind_code == 0 || !((kinds_of_year_[year - kD6FileFirstYear] >> kind_code) & 1)) {
      codes.Set(kKindOfYear + c);
      break;
    }
    bool failed = false;
    // Each amount that is not allowed is reported, and the date checks still run.
    const D6Allowed allowed = D6AllowedFields(year, kind_code, month);
    for (int field = 10; field <= 17; ++field) {
      if (!allowed.amount[field - kD6FirstAmountField] && !amount(field).empty()) {
        codes.Set(kAmountNotAllowed + 4 * (field - 10) + c);
        failed = true;
      }
    }
    // Here the day is checked against the real month length, so 29/2/2021 fails though
    // DateFieldValid took it.
    D6Date paid;
    if (date.empty() || !SplitDate(date, paid) || paid.month < 1 || paid.month > 12 ||
        paid.day < 1 || paid.day > D6DaysInMonth(paid.year, paid.month)) {
      codes.Set(kDateInvalid + c);
      break;
    }
    auto fail = [&](int code) {
      codes.Set(code + c);
      failed = true;
    };
    // Compares year × 100 + month: column 3/2020 paid on 15/2/2020 gives 202002 < 202003, too
    // early; kind 6 is exempt.
    if (kind_code != 6 && paid.year * 100 + paid.month < year * 100 + month) fail(kDateBefore);
    const int month_days = D6DaysInMonth(year, month);
    switch (kind_code) {
      case 4:
        if (paid.year >= 2015 && !IsLastDayOfMonth(paid)) fail(kLastDay);
        break;
      case 5:
        if (paid.year >= 2016) {
          // E.g. column 12/2019 may be paid on 25/1/2020 or on the last day of any month.
          const int next_year = month == 12 ? year + 1 : year;
          const int next_month = month == 12 ? 1 : month + 1;
          const bool the_25th =
              paid.year == next_year && paid.month == next_month && paid.day == 25;
          if (!IsLastDayOfMonth(paid) && !the_25th) fail(kKind5Date);
        }
        break;
      case 7:
        // Kind 7 is paid on the last day of the column's own month, e.g. 29/2/2020 for 2/2020.
        if (paid.year != year || paid.month != month || paid.day != month_days) fail(kLastDay);
        break;
      case 8:
        // Only the day is compared: the file of another program may date the tax of a month
        // in a later month.
        if (paid.day != month_days) fail(kDayOfMonth);
        break;
      default:
        break;
    }
    // A failing column stops the line, so later columns are not checked.
    if (failed) break;
  }
  // Month 13 must hold for all of the columns with month and year, or for none, counted over the
  // columns checked; e.g. a month-13 column beside a month-5 one sets kMonth13Mixed.
  if (month13 > 0 && month13 != filled) codes.Set(kMonth13Mixed);
}

}  // namespace tarv
