/*
 * Keeps the editor state for Part 1 rows of an Art. 73 statement: the header year and term flag,
 * the row list, and an entry form whose fields 2–15 live in text_ and on_ beside corr_, type_,
 * foreign_ and country_. The income code drives the form. ApplyCodeRules and ApplyTypeRules read
 * rule cells for the code and year and enable or clear fields, so choosing a code, type or foreign
 * flag reshapes what may be filled. Leave checks one field as focus moves, Add checks the whole
 * row and then appends it or replaces the edited row, and Save writes everything through
 * SaveChl731. Open must run first, and the header is locked once a stored statement is loaded or a
 * row is added.
 */
#include "art73/add_chl731.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "checks/identifiers.h"
#include "text/currency.h"
#include "text/format.h"

namespace tarv {

namespace {

// Strips spaces, tabs, CR and LF from both ends; all-blank text becomes "".
std::string Trimmed731(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Code points of a UTF-8 text (a broken sequence counts as one replacement character).
std::vector<char32_t> CodePoints731(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xxxxxxx is 1 byte, 110xxxxx 2, 1110xxxx 3 and 11110xxx 4;
    // continuation bytes are not checked.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A bad lead byte or a sequence cut off by the end yields U+FFFD and advances one byte, so the
    // count never stalls.
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte. For "Ж" (D0 96), the length is 2 and the
    // mask is 0x1F, giving 0x10; then (0x10 << 6) | 0x16 = 0x416.
    char32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

// A rule cell that is empty or "N" means the field is off.
bool IsOff(const std::string& cell) { return cell.empty() || cell == "N"; }

// Turns "5" into "05" and leaves longer or empty text unchanged.
std::string Pad2(const std::string& s) { return s.size() == 1 ? "0" + s : s; }

constexpr const char* kGrossLabel = "Брутен размер на дохода";

}  // namespace

const std::array<const char*, 3> CAddChl731::kCorrections = {"0", "1", "8"};
const std::array<const char*, 4> CAddChl731::kTypes = {
    "0-ЕГН", "1-ЛН, ЛНЧ или „Сл. № от регистъра на ГЪФ“", "2-физическо лице с БУЛСТАТ",
    "3-ЧФЛ без посочените идентификатори"};
const std::array<const char*, kP1ColumnCount + 1> CAddChl731::kHeaders = {
    "Пор.№",         "Кор.",           "ЧФЛ",          "Тип И",
    "Идентификатор", "Дата на раждане", "Собствено име", "Презиме",
    "Фамилно име",   "Държава",        "Код доход",    "Бр.размер доход",
    "Удържани ЗОВ",  "Удържан ЗДФЛ",   "Брой лица",    "ЕИК на преобр.предприятие",
    ""};

std::vector<CountryEntry> Chl73Countries(Database& db) {
  std::vector<CountryEntry> list;
  // At most 245 countries are read, in ID order; a country's position in this list is what
  // country_ stores.
  Recordset rs = db.Query("SELECT NAME_C, KOD FROM Countries ORDER BY ID LIMIT 245");
  for (; !rs.IsEOF(); rs.MoveNext()) list.push_back({rs.Text("NAME_C"), rs.Text("KOD")});
  return list;
}

CAddChl731::CAddChl731(Database& db, Prompter& prompter, std::string employer_eik,
                       int current_year, int64_t id, std::string year, bool is_term)
    : db_(db),
      prompter_(prompter),
      eik_(std::move(employer_eik)),
      current_year_(current_year),
      id_(id),
      year_(std::move(year)),
      is_term_(is_term) {
  // The offered years depend on the term flag. A stored statement's year is appended when it falls
  // outside them, so that it can still be shown.
  years_ = StatementYears(current_year_, is_term_);
  if (!year_.empty() && std::find(years_.begin(), years_.end(), year_) == years_.end()) {
    years_.push_back(year_);  // a stored statement keeps the year it was made for
  }
}

// Returns false after showing any store error. A stored statement loads its rows, locks the header
// and enables field 1 at once.
bool CAddChl731::Open() {
  try {
    countries_ = Chl73Countries(db_);
    if (id_ >= 0) {
      rows_ = LoadChl731Rows(db_, id_);
      header_on_ = false;
      on_[1] = true;
    }
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kCaption);
    return false;
  }
  return true;
}

// std::atoi makes an empty year 0.
int CAddChl731::YearNumber() const { return std::atoi(year_.c_str()); }

// Once the header is locked this does nothing; if the chosen year is no longer offered, it is
// cleared, which disables field 1.
void CAddChl731::SetTerm(bool on) {
  if (!header_on_) return;
  is_term_ = on;
  years_ = StatementYears(current_year_, on);
  if (std::find(years_.begin(), years_.end(), year_) == years_.end()) SetYear({});
}

void CAddChl731::SetYear(const std::string& year) {
  if (!header_on_) return;
  year_ = year;
  on_[1] = !year_.empty();
}

// A negative index only records the choice. Any real correction opens the code field and its pick
// button and moves focus there.
void CAddChl731::SetCorrection(int index) {
  corr_ = index;
  if (index < 0) return;
  on_[10] = on_[kPick] = true;
  focus_ = 10;
}

void CAddChl731::ClearField(int field) {
  on_[field] = false;
  switch (field) {
    // Clearing the foreign flag also drops type 3, and clearing field 3 resets the type.
    case 2: foreign_ = false; if (type_ == 3) type_ = -1; break;
    case 3: type_ = -1; break;
    case 9: country_ = -1; break;
    default: text_[field].clear();
  }
}

// Fields 2, 3 and 14 are enabled when their rule is on. Fields 4–9, 12 and 15 are only cleared
// here and wait for the type rules to enable them.
void CAddChl731::ApplyCodeRules() {
  const V73Cells c = CodeRules(db_, Trimmed731(text_[10]), RuleYear(year_));
  if (IsOff(c[2])) ClearField(2); else on_[2] = true;
  if (IsOff(c[3])) ClearField(3); else on_[3] = true;
  for (int f : {4, 5, 6, 7, 8, 9, 12, 15}) {
    if (IsOff(c[f])) ClearField(f);
  }
  // Field 13 is enabled by the code alone only when the foreign field is off; otherwise the type
  // rules decide.
  if (IsOff(c[13])) ClearField(13); else if (c[2] == "N") on_[13] = true;
  if (IsOff(c[14])) ClearField(14); else on_[14] = true;
  if (IsOff(c[11])) {
    ClearField(11);
    on_[kAdd] = false;
  } else {
    on_[11] = on_[kAdd] = true;
  }
}

// Field 11 and Add start enabled and are disabled when the type rules give no cell for field 3.
// Person fields are enabled only once a type is chosen.
void CAddChl731::ApplyTypeRules() {
  on_[11] = on_[kAdd] = true;
  const V73Cells c = TypeRules(db_, Trimmed731(text_[10]), RuleYear(year_), foreign_, type_);
  if (c[3].empty()) on_[11] = on_[kAdd] = false;
  if (c[3] == "N") ClearField(3); else on_[3] = true;
  for (int f : {4, 5, 6, 7, 8, 9, 12, 13, 15}) {
    if (IsOff(c[f])) ClearField(f);
    else if (type_ >= 0) on_[f] = true;
  }
  if (IsOff(c[14])) ClearField(14); else on_[14] = true;
}

void CAddChl731::SetForeign(bool on) {
  foreign_ = on;
  // Unchecking foreign while type 3 is chosen wipes every field from 3 to 15 except the code,
  // which also resets the type through ClearField(3). Only the foreign and type fields stay open,
  // and Add is disabled.
  if (!on && type_ == 3) {
    for (int f = 3; f <= 15; ++f) {
      if (f != 10) ClearField(f);
    }
    on_[2] = on_[3] = true;
    on_[kAdd] = false;
    return;
  }
  ApplyTypeRules();
}

void CAddChl731::SetType(int type) {
  // An out-of-range index becomes "no type". The identity fields and country are reset so that
  // values entered under the previous type do not carry over.
  type_ = type < TypeCount() ? type : -1;
  for (int f : {4, 5, 6, 7, 8}) text_[f].clear();
  country_ = -1;
  ApplyTypeRules();
}

// Returns false so that callers can write "return Fail(...)", and moves focus to the offending
// field; field 0 moves it nowhere specific.
bool CAddChl731::Fail(const std::string& text, int field) {
  prompter_.Message(text, kCaption, MessageIcon::kError);
  focus_ = field;
  return false;
}

// A false result keeps focus on the field.
bool CAddChl731::Leave(int field) {
  switch (field) {
    case 4: return CheckIdentifier();
    case 5: return CheckBirth();
    case 6: case 7: case 8: return CheckName(field);
    case 11: return CheckAmount(11) && CheckGross();
    case 12: case 13: return CheckAmount(field);
    case 10: {
      const std::string code = Trimmed731(text_[10]);
      if (code.empty()) return true;
      // An unknown code is cleared and the picker opened, yet leaving still succeeds.
      if (!IncomeCodeExists(db_, code, YearNumber())) {
        prompter_.Message("Няма такъв код", kCaption, MessageIcon::kError);
        text_[10].clear();
        PickCode();
        return true;
      }
      ApplyCodeRules();
      return true;
    }
    default: return true;
  }
}

// Without a year, neither the picker nor the rules run. A cancelled pick keeps the text, and the
// rules are reapplied either way: the type rules once a type exists, otherwise the code rules.
void CAddChl731::PickCode() {
  if (year_.empty()) return;
  if (pick_) {
    if (auto chosen = pick_(TypeIncomeOfYear(db_, YearNumber()), Trimmed731(text_[10]))) {
      text_[10] = *chosen;
    }
  }
  if (type_ >= 0) ApplyTypeRules(); else ApplyCodeRules();
}

bool CAddChl731::CheckIdentifier() {
  const std::string id = text_[4];
  if (id.empty()) return true;
  // Length is counted in code points, so a 10-character Cyrillic identifier passes although it is
  // longer in bytes.
  const size_t n = CodePoints731(id).size();
  if (n != 9 && n != 10) return Fail("Невалидна дължина на поле 4!", 4);
  // Fields 5–8 are cleared before the lookup, so no names from a previous person survive a miss.
  for (int f : {5, 6, 7, 8}) text_[f].clear();
  Recordset rs = db_.Query(
      "SELECT FAMILY, NAME_P, SURNAME, YEAR_B, MONTH_B, DAY_B, CODE_COUNTRY FROM PEOPLE "
      "WHERE EGN = ? AND TYPE_IDENT = ?",
      {id, type_ >= 0 ? std::to_string(type_) : std::string()});
  if (!rs.IsEOF()) {
    text_[8] = rs.Text("FAMILY");
    text_[6] = rs.Text("NAME_P");
    if (!rs.GetField("SURNAME").IsNull()) text_[7] = rs.Text("SURNAME");
    const std::string y = rs.Text("YEAR_B"), m = rs.Text("MONTH_B"), d = rs.Text("DAY_B");
    // Form 1 keeps the month without a leading zero; the date field takes two digits.
    if (on_[5] && !y.empty() && !m.empty() && !d.empty()) text_[5] = y + "/" + Pad2(m) + "/" + Pad2(d);
    country_ = -1;
    const std::string kod = rs.Text("CODE_COUNTRY");
    // The country is filled only when field 9 is enabled, and the last matching entry wins.
    for (size_t i = 0; i < countries_.size() && on_[9]; ++i) {
      if (countries_[i].KOD == kod) country_ = static_cast<int>(i);
    }
    return true;
  }
  // When PEOPLE has no match, only a domestic EGN (type 0) is checked; other identifiers are
  // accepted as typed.
  if (!foreign_ && type_ == 0 && CheckEGN(prompter_, id, nullptr, true) == kEgnRefused) {
    return Fail("Невалидно ЕГН!", 4);
  }
  return true;
}

bool CAddChl731::CheckName(int field) {
  const bool latin = type_ == 3;
  for (char32_t c : CodePoints731(text_[field])) {
    // Allows capital Cyrillic А–Я (U+0410–U+042F), hyphen and space, plus capital Latin letters
    // only for type 3; empty text passes.
    const bool ok = (c >= 0x410 && c <= 0x42F) || c == '-' || c == ' ' ||
                    (latin && c >= 'A' && c <= 'Z');
    if (ok) continue;
    const char* label = field == 6 ? "6.Собствено име" : field == 7 ? "7.Презиме" : "8.Фамилно име";
    return Fail(std::string("В полето '") + label +
                    (latin ? "' е допустимо само големи букви на кирилица или латиница, символа "
                             "тире \"-\" и интервал"
                           : "' е допустимо само големи букви на кирилица и символа тире \"-\" и "
                             "интервал"),
                field);
  }
  return true;
}

bool CAddChl731::CheckBirth() {
  const std::string t = Trimmed731(text_[5]);
  // The trimmed text is stored back, so the row keeps it without surrounding blanks.
  text_[5] = t;
  if (t.empty()) return true;
  bool shape = t.size() == 10;
  for (size_t i = 0; shape && i < 10; ++i) {
    // The text must have exactly 10 characters, with '-' or '/' at positions 4 and 7 and digits
    // everywhere else.
    shape = (i == 4 || i == 7) ? (t[i] == '-' || t[i] == '/') : (t[i] >= '0' && t[i] <= '9');
  }
  if (!shape) return Fail("Датата трябва да е във формат 'ГГГГ-ММ-ДД'", 5);
  const int y = std::atoi(t.substr(0, 4).c_str());
  const int m = std::atoi(t.substr(5, 2).c_str());
  const int d = std::atoi(t.substr(8, 2).c_str());
  // The latest birth year: 2022, or the statement's year for later statements (a person born
  // after 2022 can receive income in them).
  const int last_year = std::max(2022, YearNumber());
  int days = 31;
  if (m == 4 || m == 6 || m == 9 || m == 11) days = 30;
  // February is given 29 days whenever the year divides by 4, so "2023-04-31" fails on the 30-day
  // April while "2024-02-29" passes.
  if (m == 2) days = y % 4 == 0 ? 29 : 28;
  if (m < 1 || m > 12 || y < 1900 || y > last_year || d < 1 || d > days) {
    return Fail("Невалидна дата", 5);
  }
  return true;
}

bool CAddChl731::CheckAmount(int field) {
  std::string& t = text_[field];
  // The comma is replaced in place, so "12,50" is stored as "12.50".
  std::replace(t.begin(), t.end(), ',', '.');
  int separators = 0;
  bool ok = true;
  for (char c : t) {
    if (c == '.') ++separators;
    else if (c < '0' || c > '9') ok = false;
  }
  // Only digits and at most one point pass, so "1.2.3" fails; empty text passes.
  if (ok && separators <= 1) return true;
  const char* label = field == 11 ? kGrossLabel : field == 12 ? "Удържани ЗОВ" : "Удържан данък по ЗДФЛ";
  return Fail(std::string("Некоректна стойност на поле '") + label + "'", field);
}

bool CAddChl731::CheckGross() {
  if (text_[11].empty()) return true;
  const double x = ParseCDouble(text_[11]);
  // std::atoi reads the code, so "0907" counts as 907.
  const int c = std::atoi(Trimmed731(text_[10]).c_str());
  const int year = YearNumber();
  // Leva thresholds of the law; from 2026 the amounts converted to euro by law.
  const bool euro = IsEuroPeriod(year, 12);
  double limit = 0;
  bool line_break = true;
  // Before 2023, codes 901–907 except 903 need 5000 and the message ends without CRLF. In 2023,
  // 905 needs 5000 and 907 needs 3000. Later years use 907 and 915 with euro equivalents.
  if (year < 2023) {
    if (c >= 901 && c <= 907 && c != 903) limit = 5000, line_break = false;
  } else if (year == 2023) {
    if (c == 905) limit = 5000;
    if (c == 907) limit = 3000;
  } else {
    if (c == 907) limit = euro ? 1533.88 : 3000;
    if (c == 915) limit = euro ? 511.29 : 1000;
  }
  // An amount equal to the limit passes. For example, a 2024 code 907 row with 2500 fails against
  // 3000.
  if (limit == 0 || x >= limit) return true;
  return Fail(std::string("Стойноста на поле '") + kGrossLabel +
                  "' при този вид доход трябва да превишава " + FormatFixed(limit, 2) + " " +
                  std::string(CurrencyName(year, 12)) + (line_break ? "\r\n" : ""),
              11);
}

Chl731Row CAddChl731::RowFromEditor() const {
  Chl731Row r;
  // Both the foreign and type columns stay empty when no type is chosen.
  r[kP1Corr] = corr_ >= 0 ? kCorrections[corr_] : "";
  if (type_ >= 0) {
    r[kP1Foreign] = foreign_ ? "1" : "0";
    r[kP1Type] = std::to_string(type_);
  }
  for (auto [col, field] : {std::pair{kP1Ident, 4}, {kP1Birth, 5}, {kP1First, 6},
                            {kP1Middle, 7}, {kP1Family, 8}, {kP1Code, 10}, {kP1Gross, 11},
                            {kP1Contrib, 12}, {kP1Tax, 13}, {kP1Persons, 14}, {kP1Eik, 15}}) {
    r[col] = text_[field];
  }
  // The country is saved as its code KOD, taken through the index.
  if (country_ >= 0 && country_ < static_cast<int>(countries_.size())) {
    r[kP1Country] = countries_[country_].KOD;
  }
  return r;
}

bool CAddChl731::Add() {
  if (Trimmed731(text_[10]).empty()) return Fail("Не сте избрали код на дохода", 10);
  // Index 2 is correction "8", which alone allows a gross of zero; no correction at all counts as
  // not 8.
  const bool corr8 = corr_ == 2;
  if (!corr8 && !text_[11].empty() && ParseCDouble(text_[11]) == 0) {
    return Fail("За код корекция 0 и 1 Брутния размер на дохода не може да бъде равен на 0.00", 11);
  }
  const std::string& eik15 = text_[15];
  // The length is counted in bytes and must be 9, and the EIK may not equal the filer's own.
  if (!eik15.empty() && eik15.size() != 9) {
    return Fail("Некоректна стойност на поле '15.ЕИК на преобразуващото се предприятие'", 15);
  }
  if (!eik15.empty() && eik15 == eik_) {
    return Fail("Поле '15.ЕИК на преобразуващото се предприятие съвпада с ЕИК на подаващия данните'",
                15);
  }
  // Trimming before the facts are taken means blank-only text counts as not filled.
  for (int f : {4, 5, 6, 7, 8, 11, 13, 14}) text_[f] = Trimmed731(text_[f]);
  text_[10] = Trimmed731(text_[10]);
  const std::string& code = text_[10];

  V73RowFacts facts;
  facts.foreign_enabled = on_[2];
  facts.foreign = foreign_;
  facts.type = type_;
  facts.ident = !text_[4].empty();
  facts.birth = !text_[5].empty();
  facts.first = !text_[6].empty();
  facts.middle = !text_[7].empty();
  facts.family = !text_[8].empty();
  facts.country = country_ >= 0;
  facts.correction8 = corr8;
  facts.gross = !text_[11].empty();
  facts.contrib = !text_[12].empty();
  facts.tax = !text_[13].empty();
  facts.persons = !text_[14].empty();
  facts.eik = !eik15.empty();
  int64_t count = 0;
  try {
    count = FieldRuleQuery(db_, code, RuleYear(year_), facts);
  } catch (const DbError&) {
    // A failed rule query gives count 0, which refuses the row below.
    count = 0;  // no answer counts as no rule
  }
  if (count == 0) return Fail("Не сте попълнили всички необходими полета!", 0);

  if (code == "8141" || code == "8181") {
    const bool euro = IsEuroPeriod(YearNumber(), 12);
    // The gross per person is capped at 100 for code 8141 and 10 for 8181 (51.13 and 5.11 in euro
    // years). For example, gross 450 for 5 persons is 90 and passes; no persons gives infinity and
    // always fails.
    const double limit = code == "8141" ? (euro ? 51.13 : 100) : (euro ? 5.11 : 10);
    const double persons = text_[14].empty() ? 0 : ParseCDouble(text_[14]);
    const double quotient = persons == 0 ? std::numeric_limits<double>::infinity()
                                         : ParseCDouble(text_[11]) / persons;
    if (quotient > limit) {
      return Fail(std::string("Стойноста на поле '") + kGrossLabel +
                      "' разделен на броя лица от колона 14 не трябва да превишава " +
                      FormatFixed(limit, 2) + " " +
                      std::string(CurrencyName(YearNumber(), 12)) + "\r\n",
                  0);
    }
  }

  const Chl731Row row = RowFromEditor();
  // The edited row is skipped. Without a type any other row with the same code is a duplicate;
  // with a type, a row matches by identifier and EIK, or, when there is no identifier, by birth
  // date, names and EIK.
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (static_cast<int>(i) == edit_row_) continue;
    const Chl731Row& o = rows_[i];
    if (o[kP1Code] != row[kP1Code]) continue;
    if (type_ < 0) return Fail("Вече има въведен ред с този доход!", 0);
    if (o[kP1Foreign] != row[kP1Foreign] || o[kP1Type] != row[kP1Type]) continue;
    const bool same = !row[kP1Ident].empty()
                          ? o[kP1Ident] == row[kP1Ident] && o[kP1Eik] == row[kP1Eik]
                          : o[kP1Birth] == row[kP1Birth] && o[kP1First] == row[kP1First] &&
                                o[kP1Family] == row[kP1Family] &&
                                o[kP1Middle] == row[kP1Middle] && o[kP1Eik] == row[kP1Eik];
    if (same) return Fail("Вече има въведен ред с този доход и това ЗЛ!", 0);
  }

  // An edited row keeps its POR, while a new row gets the count as POR, so the third row is "3".
  if (Editing()) {
    Chl731Row& target = rows_[edit_row_];
    const std::string por = target[kP1Por];
    target = row;
    target[kP1Por] = por;
    edit_row_ = -1;
  } else {
    rows_.push_back(row);
    rows_.back()[kP1Por] = std::to_string(rows_.size());
  }
  // The first accepted row locks the header fields.
  header_on_ = false;
  ClearEditor();
  focus_ = 1;
  return true;
}

void CAddChl731::ClearEditor() {
  corr_ = -1;
  // The code field is cleared and disabled too, through the default branch of ClearField.
  for (int f = 2; f <= 15; ++f) ClearField(f);
  on_[kAdd] = on_[kPick] = false;
}

void CAddChl731::LoadRow(const Chl731Row& row) {
  corr_ = -1;
  for (size_t i = 0; i < kCorrections.size(); ++i) {
    if (row[kP1Corr] == kCorrections[i]) corr_ = static_cast<int>(i);
  }
  text_[10] = row[kP1Code];
  on_[10] = on_[kPick] = true;
  // The rules run before the texts are copied, because ClearField inside the rules would wipe
  // them.
  ApplyCodeRules();
  // The type rules are applied only when the row names a person.
  if (HasPerson(row)) {
    foreign_ = row[kP1Foreign] == "1";
    type_ = std::atoi(row[kP1Type].c_str());
    ApplyTypeRules();
  }
  for (auto [col, field] : {std::pair{kP1Ident, 4}, {kP1Birth, 5}, {kP1First, 6},
                            {kP1Middle, 7}, {kP1Family, 8}, {kP1Gross, 11}, {kP1Contrib, 12},
                            {kP1Tax, 13}, {kP1Persons, 14}, {kP1Eik, 15}}) {
    text_[field] = row[col];
  }
  country_ = -1;
  for (size_t i = 0; i < countries_.size(); ++i) {
    if (!row[kP1Country].empty() && countries_[i].KOD == row[kP1Country]) {
      country_ = static_cast<int>(i);
    }
  }
}

void CAddChl731::Edit(int selected) {
  // Calling this while editing cancels the edit instead.
  if (Editing()) {
    ClearEditor();
    on_[10] = false;
    edit_row_ = -1;
    return;
  }
  if (selected < 0 || selected >= static_cast<int>(rows_.size())) return;
  // The user is asked before text in the identifier or birth field is overwritten.
  if (!text_[4].empty() || !text_[5].empty()) {
    if (prompter_.Message("Имате въведени данни! При редакция на въведения запис ще ги "
                          "загубите!\r\nДа редактирам ли въведния запис?",
                          kCaption, MessageIcon::kQuestion,
                          MessageButtons::kYesNo) != Answer::kYes) {
      return;
    }
  }
  ClearEditor();
  LoadRow(rows_[selected]);
  edit_row_ = selected;
}

bool CAddChl731::Remove(int selected) {
  // Removal is refused during an edit, since erasing would shift edit_row_. Rows are renumbered
  // 1..n afterwards.
  if (selected < 0 || selected >= static_cast<int>(rows_.size()) || Editing()) return false;
  if (prompter_.Message("Потвърждавате ли изтриването на записа?", kCaption,
                        MessageIcon::kQuestion, MessageButtons::kYesNo) != Answer::kYes) {
    return false;
  }
  rows_.erase(rows_.begin() + selected);
  for (size_t i = 0; i < rows_.size(); ++i) rows_[i][kP1Por] = std::to_string(i + 1);
  return true;
}

bool CAddChl731::Save() {
  if (!SaveEnabled()) return false;
  try {
    // id_ takes the returned ID, so a later save replaces this statement instead of adding
    // another.
    id_ = SaveChl731(db_, id_, eik_, year_, is_term_, rows_);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kCaption);
    return false;
  }
  return true;
}

}  // namespace tarv
