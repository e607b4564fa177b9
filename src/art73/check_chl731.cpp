/*
 * Checks an article 73 paragraph 1 statement file: its header, then each part 2 row, appending
 * every finding as a text line to errors_. OpenFile or OpenBytes reads the file and, if the read
 * is accepted, calls Start, which resets all per-file state, checks the header, takes the part 2
 * rows and loads the income codes of the statement year. ProcessStep then checks one paced batch
 * of rows per call until StepLeavesRows ends the run, and ReadToEnd drives the remaining steps. A
 * row passes field checks, then the rule table V73_2019 through RuleSetAllows (whose counts are
 * cached by condition key), then the amount limits of its year, and finally a duplicate count
 * against earlier rows kept in three key maps.
 */
#include "art73/check_chl731.h"

#include <cmath>

#include "art73/chl73_store.h"
#include "checks/identifiers.h"
#include "platform/staged_file.h"
#include "text/cp1251.h"
#include "text/currency.h"
#include "text/format.h"

namespace tarv {
namespace {

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so "Член" is 8 bytes but 4
// characters; every length limit below is in characters.
size_t CharCount731(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

bool IsIdentifierText(const std::string& text) {
  // Only the length and the digits are tested; the same test serves the ЕИК, the row identifier
  // and the transforming enterprise's ЕИК.
  return (text.size() == 9 || text.size() == 10) && AllDigits(text);
}

// Digits with at most one "." (an empty text passes).
bool PlainAmountText(const std::string& text) {
  // For example "12.50" passes, "1.2.3" fails at the second point and "-5" fails at the sign; a
  // lone "." passes too.
  int points = 0;
  for (char c : text) {
    if (c == '.') {
      if (++points > 1) return false;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

// Cyrillic letters of either case (the Windows-1251 letters А..я), "-" and space; with
// `latin` also A-Z and a-z.
bool StatementNameCharacters(const std::string& utf8, bool latin) {
  for (char32_t c : Utf8ToCodePoints(utf8)) {
    // The range U+0410..U+044F does not include Ё (U+0401) or ё (U+0451), so names holding them
    // fail.
    if ((c >= U'А' && c <= U'я') || c == U'-' || c == U' ') continue;
    if (latin && ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'))) continue;
    return false;
  }
  return true;
}

// "(col = '*' OR col = ? ...)": a rule cell holding one of the markers, or the marker of an
// unknown rule.
std::string RuleCellAmong(const char* column, std::initializer_list<std::string> markers,
                          Params& params, std::string& key) {
  // A rule cell of '*' matches any value. Each marker adds one placeholder and one parameter in
  // the same order, and the key records the column and its markers so identical condition sets map
  // to one cached count.
  std::string sql = std::string(" AND (") + column + " = '*'";
  key += column;
  key += ':';
  for (const std::string& m : markers) {
    sql += std::string(" OR ") + column + " = ?";
    params.emplace_back(m);
    key += m + '|';
  }
  key += ';';
  return sql + ")";
}

int CodeNumber(const std::string& code) {
  // Gives -1 for an empty code, one longer than six characters or one with a non-digit, so no
  // limit check below matches it; "0905" gives 905.
  if (code.empty() || code.size() > 6 || !AllDigits(code)) return -1;
  return std::atoi(code.c_str());
}

}  // namespace

// ---- Shared header checks

void CheckStatementHeader(const XmlElement& root, StatementKind kind, int current_year,
                          StatementHeader& header, std::string& errors) {
  // The header is reset first so fields whose elements are absent stay empty; a missing isterm
  // element leaves term false and only "1" sets it.
  header = StatementHeader();
  if (const XmlElement isterm = root.Child("isterm")) {
    const std::string t = isterm.Text();
    if (t == "1") {
      header.term = true;
    } else if (t != "0") {
      errors += "некоректна стойност в поле Заличаване\r\n";
    }
  }
  const XmlElement year = root.Child("year");
  header.year = year.Text();
  // The year must be four digits and allowed for the current year and the term flag; the term flag
  // is read first because it takes part in this test.
  const bool year_ok = year && header.year.size() == 4 && AllDigits(header.year) &&
                       StatementYearAllowed(std::atoi(header.year.c_str()), current_year,
                                            header.term);
  if (!year_ok) errors += "Липсва/некоректна стойност в поле година, за която се подава справката\r\n";

  const XmlElement part1 = root.Child("part1");
  // Without part1 the checks stop here; TakeArt73Part2Rows reports the missing part1 afterwards.
  if (!part1) return;
  const XmlElement eik = part1.Child("eik");
  header.eik = eik.Text();
  if (!eik || !IsIdentifierText(header.eik)) {
    errors += "Липсва/некоректна стойност в поле ЕИК/Служебен № от регистъра на ГЪФ\r\n";
  }
  const XmlElement name = part1.Child("name");
  // The name is trimmed before the test, so a name of spaces counts as missing; 201 characters or
  // more is too long.
  header.name = TrimSpaces(name.Text());
  if (!name || header.name.empty()) {
    errors += "Липсва стойност в поле Наименование на предприятието /име на "
              "самоосигуряващото се лице\r\n";
  } else if (CharCount731(header.name) >= 201) {
    errors += "Некоректна дължина на стойност в поле Наименование на предприятието /име на "
              "самоосигуряващото се лице\r\n";
  }
  if (const XmlElement phone = part1.Child("phone")) {
    header.phone = TrimSpaces(phone.Text());
    if (CharCount731(header.phone) > 20) {
      errors += "Некоректна дължина на стойност в поле Телефон\r\n";
    }
  }
  if (const XmlElement mail = part1.Child("mail")) {
    header.mail = TrimSpaces(mail.Text());
    if (CharCount731(header.mail) > 200) {
      errors += "Некоректна дължина на стойност в поле e-mail\r\n";
    }
  }
  if (const XmlElement repr = part1.Child("reprname")) {
    header.reprname = TrimSpaces(repr.Text());
    if (CharCount731(header.reprname) > 600) {
      errors += "Некоректна дължина на стойност в поле Собствено име, презиме и фамилно име на "
                "представляващия\r\n";
    }
  }
  if (const XmlElement ident = part1.Child("reprident")) {
    header.reprident = TrimSpaces(ident.Text());
    // When present, the representative's identifier must be exactly 10 digits; form 1 names field
    // 4.2 in its message.
    if (header.reprident.size() != 10 || !AllDigits(header.reprident)) {
      errors += kind == StatementKind::k731
                    ? "Некоректна стойност в поле Данни за представляващия: 4.2. "
                      "ЕГН/ЛН/ЛНЧ/Служебен № от регистъра на ГЪФ\r\n"
                    : "Некоректна стойност в поле ЕГН/ЛН/ЛНЧ/Служебен № от регистъра на ГЪФ\r\n";
    }
  }
}

bool WriteStatementErrorReport(const std::string& path, const std::string& utf8_text,
                               std::string& error) {
  StagedFile file(path);
  // The text is stored as Windows-1251 followed by a 0x1A byte, and it replaces the file only when
  // the write and Commit both succeed.
  std::string bytes = Utf8ToCp1251(utf8_text);
  bytes += '\x1A';
  if (file.ok() && file.Write(bytes) && file.Commit()) return true;
  // On any failure the caller gets the path followed by the file's own error text.
  error = path + ": " + file.error();
  return false;
}

int64_t LawThresholdCents(int64_t leva, const std::string& year) {
  // A year that does not start with digits gives atoi 0 as the year passed on.
  return LawAmountOfPeriod(leva * 100, std::atoi(year.c_str()), 12);
}

std::string LawThresholdText(int64_t leva, const std::string& year) {
  const int y = std::atoi(year.c_str());
  // The hundredths are shown with two decimals, followed by the currency name the year's month 12
  // gives.
  return FormatFixed(static_cast<double>(LawThresholdCents(leva, year)) / 100.0, 2) + " " +
         std::string(CurrencyName(y, 12));
}

const std::vector<std::string>& Check731Headers() {
  // The last header is an empty string after the 16 named columns.
  static const std::vector<std::string> headers = {
      "Пор.№",        "Кор.",          "ЧФЛ",          "Тип И",           "Идентификатор",
      "Дата на раждане", "Собствено име", "Презиме",   "Фамилно име",     "Държава",
      "Код доход",    "Бр.размер доход", "Удържани ЗОВ", "Удържан ЗДФЛ",   "Брой лица",
      "ЕИК на преобр.предприятие", ""};
  return headers;
}

bool ValidStatementBirthDate(const std::string& text, int current_year) {
  // Accepts YYYY-MM-DD with '-' or '/' at positions 4 and 7, the two may differ ("2000/02-29"
  // passes), and the year must lie between 1900 and the current year.
  if (text.size() != 10) return false;
  for (size_t i = 0; i < 10; ++i) {
    if (i == 4 || i == 7) {
      if (text[i] != '-' && text[i] != '/') return false;
    } else if (text[i] < '0' || text[i] > '9') {
      return false;
    }
  }
  const int year = std::atoi(text.substr(0, 4).c_str());
  const int month = std::atoi(text.substr(5, 2).c_str());
  const int day = std::atoi(text.substr(8, 2).c_str());
  if (month < 1 || month > 12 || year < 1900 || year > current_year) return false;
  int length = 31;
  if (month == 4 || month == 6 || month == 9 || month == 11) length = 30;
  // February has 29 days in every year divisible by 4, 28 otherwise.
  if (month == 2) length = year % 4 == 0 ? 29 : 28;
  return day >= 1 && day <= length;
}

// ---- CCheck731Dlg

bool TakeArt73Part2Rows(const XmlElement& root, Prompter& prompter, std::vector<XmlElement>& rows) {
  // The order is part1, then part2, then at least one rowsenum child; each failure shows its own
  // message and returns false.
  if (!root.Child("part1")) {
    prompter.Error(kMissingPart1Message, kArt73Caption);
    return false;
  }
  const XmlElement part2 = root.Child("part2");
  if (!part2) {
    prompter.Error(kMissingPart2Message, kArt73Caption);
    return false;
  }
  rows = part2.Children("rowsenum");
  if (rows.empty()) {
    prompter.Error(kNoPart2RowsMessage, kArt73Caption);
    return false;
  }
  return true;
}

CCheck731Dlg::CCheck731Dlg(Database& db, Prompter& prompter, int current_year)
    : db_(db), prompter_(prompter), current_year_(current_year) {}

bool CCheck731Dlg::ChooseFile(const std::string& folder) {
  const auto path = prompter_.OpenFileName("Open", kStatementOpenFilter, folder);
  // A cancelled dialog returns false without touching the current results.
  if (!path) return false;
  return OpenFile(*path);
}

void CCheck731Dlg::Reset() {
  // Every per-file container and cache is emptied so a second file cannot see the codes, rule
  // counts or duplicate keys of the first.
  header_ = StatementHeader();
  errors_.clear();
  rows_.clear();
  row_elements_.clear();
  codes_.clear();
  rule_counts_.clear();
  seen_code_.clear();
  seen_ident_.clear();
  seen_names_.clear();
  flagged_.clear();
  pacing_.Start(0);
  checking_ = finished_ = false;
}

bool CCheck731Dlg::OpenFile(const std::string& path) {
  // Start runs only when the read was accepted.
  return StatementReadAccepted(file_.Read(path), prompter_, kArt73Caption) && Start();
}

bool CCheck731Dlg::OpenBytes(std::string_view bytes) {
  return StatementReadAccepted(file_.ReadBytes(bytes), prompter_, kArt73Caption) && Start();
}

bool CCheck731Dlg::Start() {
  Reset();
  const XmlElement root = file_.Root();
  // Header errors are only collected; only a structural problem in the rows or a database error
  // stops Start.
  CheckStatementHeader(root, StatementKind::k731, current_year_, header_, errors_);
  if (!TakeArt73Part2Rows(root, prompter_, row_elements_)) return false;
  try {
    // The year's codes are loaded only for a four-digit year; otherwise codes_ stays empty and
    // every code of three to five characters is reported as unknown.
    if (header_.year.size() == 4 && AllDigits(header_.year)) {
      for (const TypeIncomeRow& r : TypeIncomeOfYear(db_, std::atoi(header_.year.c_str()))) {
        codes_[r.TYPE] = true;
      }
    }
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kArt73Caption);
    return false;
  }
  rows_.reserve(row_elements_.size());
  // checking_ is set last, so ProcessStep does nothing after a Start that failed.
  pacing_.Start(row_elements_.size());
  checking_ = true;
  return true;
}

bool CCheck731Dlg::ProcessStep() {
  if (!checking_) return false;
  // Next gives the half-open range of rows for this step; flagged_ grows to its end so each row
  // can be marked by whether it added error text.
  const auto [first, end] = pacing_.Next();
  flagged_.resize(end, 0);
  try {
    for (size_t i = first; i < end; ++i) {
      const size_t before = errors_.size();
      CheckRow(row_elements_[i], i + 1);
      flagged_[i] = errors_.size() != before;
    }
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kArt73Caption);
    checking_ = false;
    return false;
  }
  return StepLeavesRows(pacing_, checking_, finished_, errors_);
}

void CCheck731Dlg::ReadToEnd() {
  // Only runs while a check is in progress.
  if (checking_) RunCheckSteps(prompter_, kCaption, pacing_, [this] { return ProcessStep(); });
}

void CCheck731Dlg::RowLine(size_t r, const char* field) { AppendRowFieldLine(errors_, r, field); }

void CCheck731Dlg::RowColonLine(size_t r, const char* field) {
  AppendRowFieldLine(errors_, r, field, true);
}

void CCheck731Dlg::RowText(size_t r, const std::string& text) { AppendRowText(errors_, r, text); }

void CCheck731Dlg::CheckRow(const XmlElement& row, size_t r) {
  // A cell row is appended for every row, failed or not, so rows_[r - 1] is row r; r counts from
  // 1.
  Check731Row& cells = rows_.emplace_back();
  cells[kC1Number] = std::to_string(r);
  // e records a hard error; the ЕГН test, the rule table, the amount limits and the duplicate
  // search run only while it is still false.
  bool e = false;

  const XmlElement corr = row.Child("correctioncode");
  cells[kC1Corr] = corr.Text();
  if (!corr || (cells[kC1Corr] != "0" && cells[kC1Corr] != "1" && cells[kC1Corr] != "8")) {
    RowLine(r, "Код корекция");
    e = true;
  }

  const XmlElement code = row.Child("incomecode");
  cells[kC1Code] = code.Text();
  const size_t code_length = CharCount731(cells[kC1Code]);
  // A missing code is an error; an unknown one is tested only when it is three to five characters
  // long, so other lengths reach the rule table unflagged here.
  if (!code) {
    RowLine(r, "Код на доход");
    e = true;
  } else if (code_length >= 3 && code_length <= 5 && !codes_.count(cells[kC1Code])) {
    RowColonLine(r, "Код на доход");
    e = true;
  }

  const XmlElement foreign = row.Child("foreign");
  cells[kC1Foreign] = foreign.Text();
  if (foreign && !cells[kC1Foreign].empty() && cells[kC1Foreign] != "0" &&
      cells[kC1Foreign] != "1") {
    RowLine(r, "ЧФЛ");
    e = true;
  }

  const XmlElement type = row.Child("identtype");
  cells[kC1Type] = type.Text();
  const std::string& t = cells[kC1Type];
  // A non-empty type must be a single digit from 0 to 3.
  if (type && !t.empty() && !(t.size() == 1 && t[0] >= '0' && t[0] <= '3')) {
    RowLine(r, "Тип идентификатор");
    e = true;
  }

  const XmlElement ident = row.Child("ident");
  cells[kC1Ident] = ident.Text();
  if (ident) {
    if (!IsIdentifierText(cells[kC1Ident])) {
      RowLine(r, "ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ/ЕИК/ ");
      e = true;
    } else if (!e && t == "0" && CheckEGN(prompter_, cells[kC1Ident], nullptr, false) != kEgnValid) {
      RowLine(r, "ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ/ЕИК/ ");
      e = true;
    }
  }

  const XmlElement birth = row.Child("birthdate");
  cells[kC1Birth] = birth.Text();
  if (birth && !ValidStatementBirthDate(cells[kC1Birth], current_year_)) {
    RowLine(r, "Дата на раждане");
    e = true;
  }

  static constexpr struct {
    const char* element;
    int column;
    const char* field;
  } kNames[] = {{"firstname", kC1First, "Собствено име"},
                {"secondname", kC1Middle, "Презиме"},
                {"thirdname", kC1Family, "Фамилно име"}};
  for (const auto& n : kNames) {
    cells[n.column] = TrimSpaces(row.Child(n.element).Text());
    if (CharCount731(cells[n.column]) >= 201) {
      RowLine(r, n.field);
      e = true;
    } else if (!StatementNameCharacters(cells[n.column], t == "3")) {
      RowLine(r, n.field);
    }
  }

  const XmlElement country = row.Child("countrycode");
  cells[kC1Country] = country.Text();
  if (country && CharCount731(cells[kC1Country]) > 2) {
    RowLine(r, "Код на държава");
    e = true;
  }

  static constexpr struct {
    const char* element;
    int column;
    const char* field;
  } kAmounts[] = {{"income", kC1Gross, "Брутен размер на дохода"},
                  {"healthins", kC1Contrib, "Удържани задължителни осигурителни вноски"},
                  {"tax", kC1Tax, "Удържан данък по ЗДДФЛ"}};
  for (const auto& a : kAmounts) {
    cells[a.column] = TrimSpaces(row.Child(a.element).Text());
    if (!PlainAmountText(cells[a.column])) {
      RowLine(r, a.field);
      e = true;
    }
  }
  cells[kC1Persons] = TrimSpaces(row.Child("persons").Text());
  if (!AllDigits(cells[kC1Persons])) {
    RowLine(r, "Брой лица");
    e = true;
  }

  const XmlElement transform = row.Child("eiktransfrom");
  cells[kC1Eik] = transform.Text();
  // When the element is present it must be non-empty, 9 or 10 digits, and differ from the
  // submitter's ЕИК in the header.
  if (transform) {
    if (cells[kC1Eik].empty()) {
      RowLine(r, "'ЕИК на преобразуващото се предприятие'");
      e = true;
    } else if (!IsIdentifierText(cells[kC1Eik])) {
      RowText(r, "Некоректен ЕИК на преобразуващото се предприятие");
      e = true;
    } else if (cells[kC1Eik] == header_.eik) {
      RowText(r, "ЕИК на преобразуващото се предприятие е равен на ЕИК, подаващ данните");
      e = true;
    }
  }

  // The table check sees the same cells the list shows, with the transforming ЕИК passed
  // separately.
  if (!e && !RuleSetAllows(cells, cells[kC1Eik])) {
    RowText(r, "има некоректно попълнени данни!");
    e = true;
  }

  const double g = ParseCDouble(cells[kC1Gross]);
  const std::string& year = header_.year;
  if (!e) {
    const int n = CodeNumber(cells[kC1Code]);
    const double p = ParseCDouble(cells[kC1Persons]);
    // The quotient per person: no persons (an empty or zero column 14) exceeds every limit.
    auto per_person_above = [&](double limit) { return p <= 0 || g / p > limit; };
    auto below = [&](int64_t leva) {
      // g is rounded to hundredths before the comparison: if the threshold were 500000, a gross of
      // 4999.99 gives 499999 and fails.
      return std::llround(g * 100) < LawThresholdCents(leva, year);
    };
    auto limit_line = [&](int64_t leva) {
      RowText(r, "sтойноста на поле 'Брутен размер на дохода' при този вид доход трябва да "
                 "превишава " + LawThresholdText(leva, year));
      e = true;
    };
    // The year is compared as text, which orders four-digit years as numbers.
    if (year < "2023") {
      if (n >= 901 && n <= 907 && n != 903 && below(5000)) limit_line(5000);
    } else if (year == "2023") {
      if (n == 8181 && per_person_above(10)) {
        RowText(r, "sтойноста на поле 'Брутен размер на дохода' разделен на броя лица от колона "
                   "14 не трябва да превишава 10.00 лв.");
        e = true;
      } else if (n == 8141 && per_person_above(100)) {
        RowText(r, "sтойноста на поле 'Брутен размер на дохода' разделен на броя лица от колона "
                   "14 не трябва да превишава 100.00 лв.");
        e = true;
      } else if (n == 905 && below(5000)) {
        limit_line(5000);
      } else if (n == 907 && below(3000)) {
        limit_line(3000);
      }
    } else {
      // From 2024 both tests are independent ifs, unlike the chain used for 2023.
      if (n == 907 && below(3000)) limit_line(3000);
      if (n == 915 && below(1000)) limit_line(1000);
    }
  }

  // This runs even after earlier errors; a gross that parses to zero is refused for every
  // correction code but "8", while an empty gross is skipped.
  if (cells[kC1Corr] != "8" && !cells[kC1Gross].empty() && g == 0) {
    RowText(r, "за код корекция 0 и 1 Брутния размер на дохода не може да бъде равен на 0.00");
    e = true;
  }

  // Earlier rows are found by keys of the compared list texts; one line per earlier match.
  constexpr char kSep = '\x1F';
  // The 0x1F separator keeps field boundaries apart, so "1"+"23" and "12"+"3" give different keys.
  const std::string code_key = cells[kC1Code];
  const std::string person_key = code_key + kSep + cells[kC1Foreign] + kSep + t + kSep;
  const std::string ident_key = person_key + cells[kC1Ident] + kSep + cells[kC1Eik];
  const std::string names_key = person_key + cells[kC1Birth] + kSep + cells[kC1First] + kSep +
                                cells[kC1Middle] + kSep + cells[kC1Family] + kSep +
                                cells[kC1Eik];
  if (!e && r > 1) {
    int matches = 0;
    const char* text = "вече има въведен ред с този доход и това ЗЛ!";
    // With no type only the code is compared; with an identifier the identifier key is used;
    // otherwise birth date and names. The third identical row gets two lines, one per earlier
    // match.
    if (t.empty()) {
      text = "вече има въведен ред с този доход!";
      auto it = seen_code_.find(code_key);
      matches = it == seen_code_.end() ? 0 : it->second;
    } else if (!cells[kC1Ident].empty()) {
      auto it = seen_ident_.find(ident_key);
      matches = it == seen_ident_.end() ? 0 : it->second;
    } else {
      auto it = seen_names_.find(names_key);
      matches = it == seen_names_.end() ? 0 : it->second;
    }
    for (int i = 0; i < matches; ++i) RowText(r, text);
  }
  // Every row is counted, including rows with errors, so a later duplicate is reported against
  // them as well.
  ++seen_code_[code_key];
  ++seen_ident_[ident_key];
  ++seen_names_[names_key];
}

bool CCheck731Dlg::RuleSetAllows(const Check731Row& row, const std::string& eiktransfrom) {
  // Builds one COUNT over V73_2019 for the code and rule year with a condition per column, and the
  // row is allowed when at least one rule matches.
  const std::string rule_year = RuleYear(header_.year);
  Params params{row[kC1Code], rule_year};
  std::string key = row[kC1Code] + '|' + rule_year + ';';
  std::string sql = "SELECT COUNT(*) FROM V73_2019 WHERE C10 = ? AND CYEAR = ?";
  const std::string& type = row[kC1Type];
  sql += RuleCellAmong("c2", {row[kC1Foreign].empty() ? "N" : "X=" + row[kC1Foreign]}, params, key);
  if (type == "0") {
    sql += RuleCellAmong("c3", {"X-0/1", "X-0"}, params, key);
  } else if (type == "1") {
    sql += RuleCellAmong("c3", {"X-0/1", "X-1"}, params, key);
  } else if (type == "2" || type == "3") {
    sql += RuleCellAmong("c3", {"X-" + type}, params, key);
  } else {
    sql += RuleCellAmong("c3", {"N"}, params, key);
  }
  auto filled = [](const std::string& s) { return std::string(s.empty() ? "N" : "X"); };
  sql += RuleCellAmong("c4", {filled(row[kC1Ident])}, params, key);
  sql += RuleCellAmong("c5", {filled(row[kC1Birth])}, params, key);
  sql += RuleCellAmong("c6", {filled(row[kC1First])}, params, key);
  sql += RuleCellAmong("c7", {"V", row[kC1Middle].empty() ? "N" : "X"}, params, key);
  sql += RuleCellAmong("c8", {"V", row[kC1Family].empty() ? "N" : "X"}, params, key);
  sql += RuleCellAmong("c9", {filled(row[kC1Country])}, params, key);
  sql += RuleCellAmong("c11", {filled(row[kC1Gross])}, params, key);
  // Contributions add a c12 condition only when above 0.0002; empty or zero contributions leave
  // c12 unconstrained.
  if (!row[kC1Contrib].empty() && ParseCDouble(row[kC1Contrib]) > 0.0002) {
    sql += RuleCellAmong("c12", {"V"}, params, key);
  }
  // Tax has three cases: empty requires N or V, positive requires X or V, and zero or negative
  // adds no condition.
  if (row[kC1Tax].empty()) {
    sql += RuleCellAmong("c13", {"N", "V"}, params, key);
  } else if (ParseCDouble(row[kC1Tax]) > 0.0002) {
    sql += RuleCellAmong("c13", {"X", "V"}, params, key);
  }
  // Persons work alike: empty requires N, positive requires X, and zero adds nothing.
  if (row[kC1Persons].empty()) {
    sql += RuleCellAmong("c14", {"N"}, params, key);
  } else if (ParseCDouble(row[kC1Persons]) > 0) {
    sql += RuleCellAmong("c14", {"X"}, params, key);
  }
  if (!eiktransfrom.empty()) sql += RuleCellAmong("c15", {"V"}, params, key);
  // The count for a key is queried once per file; rows with the same condition set reuse it from
  // rule_counts_.
  auto it = rule_counts_.find(key);
  if (it == rule_counts_.end()) {
    const int count = static_cast<int>(db_.Scalar(sql, params).AsInt());
    it = rule_counts_.emplace(key, count).first;
  }
  return it->second > 0;
}

}  // namespace tarv
