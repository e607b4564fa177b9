/*
 * Splits a submission file into lines in one scan at Load, then judges them a batch (about 1% of
 * the lines) at a time, each line's first 13 comma-separated fields collecting error codes in an
 * ordered set. Accepted lines add their income to the sum, and unread lines are counted apart.
 * CheckLine carries state from line to line: the first line's period, kind, employer and
 * correction, every identifier seen so far, and the verdict on the last employer. Lines must
 * therefore be judged in file order. RecordCheck compares each line with the VIDOSIGR row in force
 * for its period, and the report, code text and import functions read the finished check.
 */
#include "form3/d3_file_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "checks/identifiers.h"
#include "form3/d3_record.h"
#include "form3/d3_rules.h"
#include "text/cp1251.h"
#include "text/format.h"

namespace tarv {

namespace {

bool D3Digit(char c) { return c >= '0' && c <= '9'; }
// Bytes 0xC0 and above are the Cyrillic letters of Windows-1251, the code page the checks work in.
bool D3CyrillicByte(char c) { return static_cast<unsigned char>(c) >= 0xC0; }

// Digits and spaces; with `amount` also at most one "." or ",".
bool D3NumericText(std::string_view t, bool amount) {
  // Only the first separator is let through by the `++separators == 1` test; a second one falls
  // through to false, so "1.2,3" fails. Empty text passes.
  int separators = 0;
  for (char c : t) {
    if (D3Digit(c) || c == ' ') continue;
    if (amount && (c == '.' || c == ',') && ++separators == 1) continue;
    return false;
  }
  return true;
}

// Non-digits are skipped, so "1 2" gives 12 and "ab" gives 0. The cap at 1000000 keeps a long
// digit run from overflowing int.
int D3Number(std::string_view t) {
  int value = 0;
  for (char c : t) {
    if (D3Digit(c)) value = std::min(value * 10 + (c - '0'), 1000000);
  }
  return value;
}

// The comma becomes a point and spaces are dropped before parsing, so "1 234,50" is parsed as
// "1234.50".
double D3Decimal(std::string_view t) {
  std::string s;
  for (char c : t) {
    if (c == ',') c = '.';
    if (c != ' ') s += c;
  }
  return ParseCDouble(s);
}

// DOS code page 866 to Windows-1251 for the Cyrillic letters; the rest stays.
char D3DosLetter(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  // 0x80..0xAF moves up to 0xC0..0xEF, and 0xE0..0xEF moves up to 0xF0..0xFF; every other byte,
  // ASCII included, is kept.
  if (c >= 0x80 && c <= 0xAF) return static_cast<char>(c + 0x40);
  if (c >= 0xE0 && c <= 0xEF) return static_cast<char>(c + 0x10);
  return ch;
}

std::string D3Dos(std::string_view t) {
  std::string out(t);
  for (char& c : out) c = D3DosLetter(c);
  return out;
}

// Absolute tolerance, used when comparing the file's percent with the table's.
bool D3SameValue(double a, double b) { return std::fabs(a - b) < 1e-9; }

std::string D3Percent(double value) {
  char buf[32];
  // %g drops trailing zeros, so "12,00" is shown as "12" and "3,50" as "3.5".
  std::snprintf(buf, sizeof buf, "%g", value);
  return buf;
}


}  // namespace

D3CheckTables D3CheckTables::Load(Database& db) {
  D3CheckTables t;
  for (Recordset rs = db.Query("SELECT N_DATE, C120, PROCVN, S_MAX FROM VIDOSIGR "
                               "WHERE N_DATE IS NOT NULL ORDER BY N_DATE, rowid");
       !rs.IsEOF(); rs.MoveNext()) {
    // emplace keeps an existing entry, so for a kind listed twice under one N_DATE the row read
    // first, the lower rowid, wins.
    t.kinds[rs.Text("N_DATE")].emplace(rs.Text("C120"),
                                       std::make_pair(rs.Text("PROCVN"), rs.Text("S_MAX")));
  }
  for (Recordset rs = db.Query("SELECT * FROM KALENDAR"); !rs.IsEOF(); rs.MoveNext()) {
    // A year read twice overwrites its months with the later row; each month's text comes from the
    // column named by D3TwoDigits(m).
    const int year = D3Number(rs.Text("YEAR"));
    auto& months = t.calendar[year];
    for (int m = 1; m <= 12; ++m) months[m - 1] = rs.Text(D3TwoDigits(m));
  }
  return t;
}

int D3CheckTables::Days(int year, int month) const {
  // A month outside 1..12 gives 0 days, so any day field of such a line fails its range check.
  if (month < 1 || month > 12) return 0;
  auto it = calendar.find(year);
  if (it != calendar.end() && !it->second[month - 1].empty()) {
    // The length of KALENDAR's month text is the day count; an empty text or an unknown year falls
    // back to D3CalendarDays.
    return static_cast<int>(it->second[month - 1].size());
  }
  return D3CalendarDays(year, month);
}

D3FileCheck::D3FileCheck(D3CheckTables tables, int last_year)
    : tables_(std::move(tables)), last_year_(std::max(last_year, kD3FirstYear)) {}

void D3FileCheck::Load(std::string bytes) {
  *this = D3FileCheck(std::move(tables_), last_year_);
  bytes_ = std::move(bytes);
  // The separator is chosen once for the whole file: with any CR LF present, a lone LF stays
  // inside its line.
  const bool crlf = bytes_.find("\r\n") != std::string::npos;
  const std::string_view sep = crlf ? "\r\n" : "\n";
  size_t begin = 0;
  for (;;) {
    const size_t end = bytes_.find(sep, begin);
    if (end == std::string::npos) break;
    ends_.emplace_back(begin, end - begin);
    begin = end + sep.size();
  }
  std::string_view rest(bytes_.data() + begin, bytes_.size() - begin);
  // "a\r\nb\r\n\x1A" gives two lines; "a\r\nb" gives two as well, the unterminated text being a
  // line of its own.
  if (!rest.empty() && rest.back() == '\x1A') rest.remove_suffix(1);
  if (!rest.empty()) ends_.emplace_back(begin, rest.size());
  // Every line gets its checked row: room for all of them at once, never moved while growing.
  lines_.reserve(ends_.size());
}

bool D3FileCheck::ProcessBatch() {
  if (Done()) return false;
  // 250 lines give batches of 2, 125 batches in all; fewer than 200 lines give batches of 1.
  const size_t batch = std::max<size_t>(1, ends_.size() / 100);
  for (size_t i = 0; i < batch && !Done(); ++i) {
    // lines_.size() is the index of the next line still to judge.
    const auto [begin, length] = ends_[lines_.size()];
    D3CheckedLine line = CheckLine(std::string_view(bytes_.data() + begin, length),
                                   static_cast<int64_t>(lines_.size()) + 1);
    if (line.unread) {
      ++unread_;
    } else if (line.codes.empty()) {
      ++accepted_;
      sum_ += line.income;
    } else {
      ++rejected_;
    }
    lines_.push_back(std::move(line));
  }
  return !Done();
}

void D3FileCheck::ProcessAll() {
  while (ProcessBatch()) {
  }
}

int D3FileCheck::Percent() const {
  if (ends_.empty()) return 100;
  // Integer division floors: 1 line judged of 3 reports 33. An empty file reports 100.
  return static_cast<int>(lines_.size() * 100 / ends_.size());
}

bool D3FileCheck::AnyCodes() const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [](const D3CheckedLine& l) { return !l.codes.empty(); });
}

D3CheckedLine D3FileCheck::CheckLine(std::string_view line, int64_t number) {
  D3CheckedLine out;
  out.number = number;
  const auto commas = std::count(line.begin(), line.end(), ',');
  // Too few fields to judge at all: the line is marked unread and counts as neither accepted nor
  // rejected.
  if (commas < 10) {
    out.codes.insert(d3code::kFieldCount);
    out.unread = true;
    return out;
  }
  // 10 to 12 commas: the line is rejected with code 1 alone and no field is split.
  if (commas < kD3FieldsRead) {
    // Fields 11 to 13 are missing: nothing is read past the line's end; the line is rejected.
    out.codes.insert(d3code::kFieldCount);
    return out;
  }
  std::array<std::string_view, kD3FieldsRead> f;
  size_t pos = 0;
  // At least 13 commas are present here, so each of the 13 fields ends at a comma and anything
  // after the 13th comma is ignored.
  for (int i = 0; i < kD3FieldsRead; ++i) {
    const size_t comma = line.find(',', pos);
    const size_t end = comma == std::string_view::npos ? line.size() : comma;
    f[i] = line.substr(pos, end - pos);
    pos = end + 1;
  }
  auto& codes = out.codes;
  // Only fields that pass are stored, so the import later reads checked values only.
  auto shown = [&](int i, std::string_view text) { out.shown[i] = std::string(text); };

  // 1 month, 2 year.
  const std::string_view month_text = f[0];
  const int month = D3Number(month_text);
  if (month_text.size() <= 2 && !month_text.empty() && AllDigits(month_text) && month >= 1 &&
      month <= 12) {
    shown(0, month_text);
  } else {
    codes.insert(d3code::kMonth);
  }
  const std::string_view year_text = f[1];
  const int year = D3Number(year_text);
  if (year_text.size() <= 4 && !year_text.empty() && AllDigits(year_text) &&
      year >= kD3FirstYear && year <= last_year_) {
    shown(1, year_text);
  } else {
    codes.insert(d3code::kYear);
  }
  // Extra commas add code 1 too, but unlike a short line the fields are still judged.
  if (commas != kD3FieldsRead) codes.insert(d3code::kFieldCount);

  // 3 employer.
  const std::string_view employer = TrimQuotedField(f[2]);
  // A file names the same employer line after line: judged once.
  if (!have_last_employer_ || employer != last_employer_) {
    last_employer_ok_ = false;
    if (D3NumericText(employer, false)) {
      if (employer.size() == 9 || employer.size() == 13) {
        last_employer_ok_ = JudgeEIK(employer).valid;
      } else if (employer.size() == 10) {
        last_employer_ok_ = JudgeEGN(employer, true).result >= kEgnValid;
      }
    }
    last_employer_.assign(employer);
    have_last_employer_ = true;
  }
  const bool employer_ok = last_employer_ok_;
  if (employer_ok) shown(2, employer); else codes.insert(d3code::kEmployer);

  // 4 kind.
  std::string kind;
  if (D3NumericText(f[3], false) && f[3].size() <= 4) {
    // The kind is normalised through D3Number, so "5" and "05" find the same table row. The
    // first-line comparison below uses the raw text, though, so those two on different lines add
    // code 5.
    kind = D3TwoDigits(D3Number(f[3]));
    shown(3, kind);
  } else {
    codes.insert(d3code::kKind);
  }

  // 5 identifier, 6 its kind.
  const std::string_view egn = TrimQuotedField(f[4]);
  if (D3NumericText(egn, false)) shown(4, egn); else codes.insert(d3code::kIdentifier);
  const std::string_view ident = TrimQuotedField(f[5]);
  int ident_kind = -1;
  // An empty field counts as kind 0. Kind 0 needs a valid EGN, kind 2 needs a 10-character
  // identifier, and every other value gets code 12.
  if (ident.size() <= 1 && AllDigits(ident)) ident_kind = ident.empty() ? 0 : ident[0] - '0';
  if (ident_kind == 0) {
    if (JudgeEGN(egn, false).result == kEgnValid) shown(5, "0"); else codes.insert(d3code::kNotEgn);
  } else if (ident_kind == 2 && egn.size() == 10) {
    shown(5, "2");
  } else {
    codes.insert(d3code::kIdentKind);
  }

  // 7 family, 8 initials.
  std::string family(TrimQuotedField(f[6]));
  // Only the family's first byte decides: below 0xC0, the family and initials are both converted
  // from DOS. An empty family passes.
  if (!family.empty() && !D3CyrillicByte(family.front())) {
    family = D3Dos(family);
    out.dos = true;
  }
  const bool family_ok =
      family.size() <= kD3FamilyMax &&
      std::all_of(family.begin(), family.end(), [](char c) {
        return D3CyrillicByte(c) || c == ' ' || c == '-' || c == '.';
      });
  if (family_ok) shown(6, family); else codes.insert(d3code::kFamily);
  std::string initials(TrimQuotedField(f[7]));
  if (out.dos) initials = D3Dos(initials);
  const bool initials_ok =
      (initials.size() == 2 || (initials.size() == 1 && ident_kind == 2)) &&
      std::all_of(initials.begin(), initials.end(), D3CyrillicByte);
  if (initials_ok) shown(7, initials); else codes.insert(d3code::kInitials);

  // 9, 10 days.
  const int days = tables_.Days(year, month);
  const bool free_days = kind == kD3KindWithoutDays;
  int from = 0;  // a day from that failed its check bounds nothing
  if (free_days && D3NoDayText(f[8])) {
    shown(8, "00");
  } else if (f[8].size() > 2 || f[8].empty() || !AllDigits(f[8])) {
    codes.insert(d3code::kDayFromText);
  } else if (const int day = D3Number(f[8]); day < 1 || day > days) {
    codes.insert(d3code::kDayFrom);
  } else {
    from = day;
    shown(8, D3TwoDigits(from));
  }
  if (free_days && D3NoDayText(f[9])) {
    shown(9, "00");
  } else if (f[9].size() > 2 || f[9].empty() || !AllDigits(f[9])) {
    codes.insert(d3code::kDayToText);
  } else if (const int to = D3Number(f[9]); to < 1 || to > days || to < from) {
    codes.insert(d3code::kDayTo);
  } else {
    shown(9, D3TwoDigits(to));
  }

  // 11 income, 12 percent, 13 correction code.
  if (f[10].size() <= kD3IncomeFileWidth && D3NumericText(f[10], true)) {
    // The income is set only when the field passes; otherwise it stays 0.
    out.income = D3Decimal(f[10]);
    shown(10, f[10]);
  } else {
    codes.insert(d3code::kIncome);
  }
  const bool percent_ok = f[11].size() <= 6 && D3NumericText(f[11], true);
  if (percent_ok) shown(11, D3Percent(D3Decimal(f[11]))); else codes.insert(d3code::kPercent);
  const std::string_view correction = f[12];
  // Only these three texts pass, compared exactly, so " 1" fails.
  if (correction == "0" || correction == "1" || correction == "8") {
    shown(12, correction);
  } else {
    codes.insert(d3code::kCorrection);
  }

  // Against the first line of the file.
  if (!have_first_) {
    have_first_ = true;
    first_year_ = year;
    first_month_ = month_text;
    first_correction_ = correction;
    first_kind_ = f[3];
    first_employer_ = employer;
  } else {
    if (year != first_year_) codes.insert(d3code::kOtherYear);
    if (month_text != first_month_) codes.insert(d3code::kOtherMonth);
    if (correction != first_correction_) codes.insert(d3code::kOtherCorrection);
    if (f[3] != first_kind_) codes.insert(d3code::kOtherKind);
    if (employer != first_employer_) codes.insert(d3code::kOtherEmployer);
  }
  // Every identifier text is remembered, empty or invalid ones too; the second and later lines
  // with the same text get code 27.
  if (!identifiers_.insert(std::string(egn)).second) codes.insert(d3code::kRepeated);

  // The table check runs even when earlier codes were already set.
  RecordCheck(out, year, month, kind, f[11], out.income, correction);
  return out;
}

void D3FileCheck::RecordCheck(D3CheckedLine& out, int year, int month, const std::string& kind,
                              std::string_view percent, double income,
                              std::string_view correction) {
  if (correction == kD3StoredCorrection3) return;
  // upper_bound then one step back picks the greatest N_DATE not above the key as text: with dates
  // "202001" and "202307", the key "202403" finds "202307". With no such date, code 26 is set.
  const std::string key = std::to_string(year) + D3TwoDigits(month);
  auto date = tables_.kinds.upper_bound(key);
  if (date == tables_.kinds.begin()) {
    out.codes.insert(d3code::kNoKindsTable);
    return;
  }
  --date;
  auto row = date->second.find(kind);
  if (row == date->second.end()) {
    out.codes.insert(d3code::kNoKind);
    return;
  }
  if (!D3SameValue(D3Decimal(percent), ParseCDouble(row->second.first))) {
    out.codes.insert(d3code::kOtherPercent);
  }
  const std::string& s_max = row->second.second;
  // An empty S_MAX means no maximum, marked by -1; an income above the maximum by more than 1e-9
  // gets code 25.
  const double maximum = s_max.empty() ? -1 : ParseCDouble(s_max);
  if (maximum > -1 && income > maximum + 1e-9) out.codes.insert(d3code::kAboveMaximum);
}

std::string D3ReportText(const D3FileCheck& check) {
  char buf[200];
  // Unread lines are in neither count, and the sum covers accepted incomes only.
  std::snprintf(buf, sizeof buf, "%zu", check.Accepted());
  std::string text = "Брой приети записи=" + std::string(buf) + "\r\n";
  std::snprintf(buf, sizeof buf, "%zu", check.Rejected());
  text += "Брой отхвърлени записи=" + std::string(buf) + "\r\n";
  text += "Обща сума на приетите=" + FormatFixed(check.Sum(), 2) + "\r\n";
  return text;
}

std::map<int, std::string> LoadD3CodeTexts(Database& db) {
  std::map<int, std::string> texts;
  for (Recordset rs = db.Query("SELECT * FROM ERRORSD3"); !rs.IsEOF(); rs.MoveNext()) {
    // A Kod listed twice keeps its later Descr.
    texts[static_cast<int>(rs.GetField("Kod").AsInt())] = rs.Text("Descr");
  }
  return texts;
}

std::string D3CodeText(const std::map<int, std::string>& texts, int code) {
  auto it = texts.find(code);
  return it != texts.end() ? it->second : "Грешка " + std::to_string(code);
}

// Unread lines carry code 1, so they are listed too. Their codes come out ascending because they
// are held in a std::set.
std::string D3ErrorReportText(const D3FileCheck& check, const std::map<int, std::string>& texts) {
  std::string text;
  for (const D3CheckedLine& line : check.Lines()) {
    if (line.codes.empty()) continue;
    text += "Запис №" + std::to_string(line.number) + "\r\n";
    for (int code : line.codes) text += D3CodeText(texts, code) + "\r\n";
  }
  return text;
}

std::string D3FileProblem(const D3FileCheck& check) {
  if (check.LineCount() == 0) return kD3NoLinesMessage;
  // "" is returned while reading is unfinished as well, unless the file has no lines.
  if (check.Done() && check.Accepted() + check.Rejected() == 0) return kD3OnlyMalformedMessage;
  return "";
}

D3ImportResult ImportD3Lines(Database& db, const D3FileCheck& check) {
  D3ImportResult result;
  // One timestamp is taken, so every row of this import shares DATE_CREATE.
  const std::string now = RecordTimeStampNow();
  Transaction tx(db);
  for (const D3CheckedLine& line : check.Lines()) {
    if (!line.Accepted()) continue;
    const auto& s = line.shown;
    D3Record r;
    // The month is stored with two digits: "7" becomes "07".
    r.MONTH = D3TwoDigits(D3Number(s[0]));
    r.YEAR = s[1];
    r.EIK = s[2];
    r.C5 = s[3];
    r.EGN = s[4];
    r.C9 = s[8];
    r.C10 = s[9];
    r.C11 = line.income;
    // The percent comes from its %g text, so "12,00" is stored as 12.
    r.C12 = ParseCDouble(s[11]);
    r.K_KOR = s[12];
    r.DATE_CREATE = now;
    if (FindD3Row(db, DeclarationOf(r), r.EGN)) {
      ++result.skipped;  // already stored: neither the row nor the person changes
      continue;
    }
    // Names are stored as UTF-8 converted from Windows-1251. Identifier kind "0" stays "0", and
    // "2" is stored as "1".
    SaveD3Person(db, {r.EGN, Cp1251ToUtf8(s[6]), Cp1251ToUtf8(s[7]), s[5] == "0" ? "0" : "1"});
    InsertD3Record(db, r);
    ++result.inserted;
  }
  // The commit comes after the loop, so every person and row of the file is written in the one
  // transaction.
  tx.Commit();
  return result;
}

}  // namespace tarv
