/*
 * Checks a paragraph 6 statement file of Art. 73. The shared reading and header check run first,
 * then each Part II person is checked in steps. Start resets all state, checks the header into
 * `header_` and `errors_`, and queues the person elements. Each ProcessStep passes a range from
 * `pacing_` to CheckPerson, which appends one list row and one `Chl736Person` per element, so
 * `rows_` and `persons_` stay in file order. DetailsOf looks up a person for a list row.
 * PrintErrors writes the collected text to the report file.
 */
#include "art73/check_chl736.h"

#include "checks/identifiers.h"
#include "platform/settings.h"
#include "text/cp1251.h"
#include "text/format.h"

namespace tarv {
namespace {

// True only when every code point lies between U+0410 and U+044F (the basic Cyrillic letters), or
// is a hyphen or a space; the letters outside that range, such as Ё, fail.
bool CyrillicNameCharacters(const std::string& utf8) {
  for (char32_t c : Utf8ToCodePoints(utf8)) {
    if (!((c >= U'А' && c <= U'я') || c == U'-' || c == U' ')) return false;
  }
  return true;
}

// The highest income code of a year: 103 up to 2021, 109 in 2022 and 2023, 111 from 2024.
int HighestIncomeCode(const std::string& year) {
  // The years are compared as strings, which for four-digit years orders them like numbers: "2022"
  // is above "2021" and not above "2023", so it gets 109.
  if (year <= "2021") return 103;
  if (year <= "2023") return 109;
  return 111;
}

// An income code is three digits, compared as a number (so "1025" is no code between "101"
// and "103").
bool IncomeCodeOfYear(const std::string& code, const std::string& year) {
  // The size test comes first, so "1025" and "10" fail before atoi; "099" passes the digit test
  // but gives 99, below 101.
  if (code.size() != 3 || !AllDigits(code)) return false;
  const int n = std::atoi(code.c_str());
  return n >= 101 && n <= HighestIncomeCode(year);
}

// One person amount: the XML element name, the list column it fills, the field name its messages
// use, and whether it is read under `taxbase49` rather than directly under `incomedata`.
struct PersonAmount {
  const char* element;
  int column;
  const char* field;
  bool in_taxbase49;
};

// The person amounts in the order of the person list, with their field names.
constexpr PersonAmount kPersonAmounts[] = {
    {"taxbase251", kC6Base251, "Годишна данъчна основа по чл. 25, ал. 1 от ЗДДФЛ", false},
    {"taxbase253", kC6Base253, "Годишна данъчна основа по чл. 25, ал. 3 от ЗДДФЛ", false},
    {"taxbase", kC6Base49, "Годишна данъчна основа", true},
    {"taxreductiondisabled", kC6Relief8, "ДО за намал.работоспособност", true},
    {"taxreductionins", kC6Relief9, "ДО за добр.осигуряване", true},
    {"taxreductionhealthins", kC6Relief10, "ДО за добр.здравно осигуряване", true},
    {"taxreductionretire", kC6Relief11, "ДО за ЛВ за пенсиониране", true},
    {"taxreductiondonation01", kC6Relief12, "ДО за дарения по чл. 22 от ЗДДФЛ код 01", true},
    {"taxreductiondonation02", kC6Relief13, "ДО за дарения по чл. 22 от ЗДДФЛ код 02", true},
    {"taxreductiondonation03", kC6Relief14, "ДО за дарения по чл. 22 от ЗДДФЛ код 03", true},
    {"taxreductionchildren", kC6Relief15, "ДО за деца по чл. 22в от ЗДДФЛ", true},
    {"taxreductionchildrendisab", kC6Relief16, "ДО за деца с увреждания по чл. 22г от ЗДДФЛ",
     true},
    {"taxbase491", kC6Base491, "ГДО по чл. 49, ал. 1 от ЗДДФЛ след намаленията", true},
    {"tax", kC6Tax, "Дължим годишен данък", true},
    {"diff18", kC6Diff18,
     "Разлика между колона 18 и сбора от сумите в колона 7 за доходите с код 101 и 103", true},
    {"sum19deducted", kC6Sum20,
     "Сума по колона 19, удържана от лицето до 31 януари на следващата година", true},
    {"sum19refund", kC6Sum21,
     "Сума по колона 19, възстановена на лицето до 31 януари на следващата година", true},
};

constexpr const char* kEmployerEikField =
    "Данни за работодателя  изплатил дохода: ЕИК/Сл. № от регистъра на ГЪФ";

}  // namespace

// An amount is an optional minus sign (only with `signed_allowed`), then digits with at most one
// point and at most two decimals; "-" alone, ".5" and "1.234" fail, while "5." and "-3.00"
// (signed) pass.
bool FileAmountText(const std::string& text, bool signed_allowed) {
  size_t i = 0;
  if (signed_allowed && !text.empty() && text[0] == '-') i = 1;
  if (i == text.size()) return false;
  if (text[i] == '.') return false;
  size_t point = std::string::npos;
  for (size_t k = i; k < text.size(); ++k) {
    if (text[k] == '.') {
      if (point != std::string::npos) return false;
      point = k;
    } else if (text[k] < '0' || text[k] > '9') {
      return false;
    }
  }
  // At most 12 whole digits, as the entry screen holds them: every sum and percentage of a
  // person then stays exact in 64 bits, whatever the file says.
  const size_t whole = (point == std::string::npos ? text.size() : point) - i;
  if (whole > kFileAmountWholeDigits) return false;
  // Without a point, any decimal count is fine; with one, the characters after it (here at most
  // two) are the decimals.
  return point == std::string::npos || text.size() - point - 1 <= 2;
}

// Built once on first use, with one header per list column.
const std::vector<std::string>& Check736Headers() {
  static const std::vector<std::string> headers = {
      "Пор.№",    "1.Кор.",   "5.ЕГН",    "6.Идентификатор", "2.Собствено име", "3.Презиме",
      "4.Фамилно име", "7.Раб.към 31.12", "  8.1.  ", "  8.2.  ", "  8.3.  ", "   8.   ",
      "   9.   ", "  10.   ", "  11.   ", "  12.   ", "  13.   ", "  14.   ", "  15.   ",
      "  16.   ", "  17.   ", "  18.   ", "  19.   ", "  20.   ", "  21.   ", "  22.   "};
  return headers;
}

CCheck736Dlg::CCheck736Dlg(Prompter& prompter, std::string report_folder, int current_year)
    : prompter_(prompter), report_folder_(std::move(report_folder)), current_year_(current_year) {}

bool CCheck736Dlg::ChooseFile(const std::string& folder) {
  const auto path = prompter_.OpenFileName("Open", kStatementOpenFilter, folder);
  if (!path) return false;
  return OpenFile(*path);
}

// Clears everything a previous file left, so rows, persons, duplicates and error text of two files
// never mix.
void CCheck736Dlg::Reset() {
  header_ = StatementHeader();
  errors_.clear();
  rows_.clear();
  persons_.clear();
  person_elements_.clear();
  seen_persons_.clear();
  flagged_.clear();
  pacing_.Start(0);
  checking_ = finished_ = false;
}

// Start runs only when StatementReadAccepted accepts the read result; a refused read shows its
// message and leaves the earlier state untouched.
bool CCheck736Dlg::OpenFile(const std::string& path) {
  return StatementReadAccepted(file_.Read(path), prompter_, kArt73Caption) && Start();
}

bool CCheck736Dlg::OpenBytes(std::string_view bytes) {
  return StatementReadAccepted(file_.ReadBytes(bytes), prompter_, kArt73Caption) && Start();
}

// The header is checked before Part II, so its lines come first in `errors_`. When Part II is
// missing, the header errors remain, but `checking_` stays false and no step runs.
bool CCheck736Dlg::Start() {
  Reset();
  const XmlElement root = file_.Root();
  CheckStatementHeader(root, StatementKind::k736, current_year_, header_, errors_);
  if (!TakeArt73Part2Rows(root, prompter_, person_elements_)) return false;
  // Each checked element adds exactly one entry to `rows_` and to `persons_`, so both are reserved
  // to the element count.
  rows_.reserve(person_elements_.size());
  persons_.reserve(person_elements_.size());
  pacing_.Start(person_elements_.size());
  checking_ = true;
  return true;
}

// `flagged_` grows to the end of each step, and an entry is set when checking that person added
// any text to `errors_`. Row numbers in messages are 1-based (`i + 1`).
bool CCheck736Dlg::ProcessStep() {
  if (!checking_) return false;
  const auto [first, end] = pacing_.Next();
  flagged_.resize(end, 0);
  for (size_t i = first; i < end; ++i) {
    const size_t before = errors_.size();
    CheckPerson(person_elements_[i], i + 1);
    flagged_[i] = errors_.size() != before;
  }
  return StepLeavesRows(pacing_, checking_, finished_, errors_);
}

void CCheck736Dlg::ReadToEnd() {
  // Does nothing unless a file was accepted and rows are still queued.
  if (checking_) RunCheckSteps(prompter_, kCaption, pacing_, [this] { return ProcessStep(); });
}

// The four row helpers append to `errors_` for row `r`; the Colon variants pass true as the last
// argument of the shared helpers.
void CCheck736Dlg::Line(size_t r, const char* field) { AppendRowFieldLine(errors_, r, field); }

void CCheck736Dlg::ColonLine(size_t r, const char* field) {
  AppendRowFieldLine(errors_, r, field, true);
}

void CCheck736Dlg::Text(size_t r, const std::string& text) { AppendRowText(errors_, r, text); }

void CCheck736Dlg::ColonText(size_t r, const std::string& text) {
  AppendRowText(errors_, r, text, true);
}

// `e` is one flag for the whole person, not per income row. Once it is set, later rows skip the
// EIK/EGN registry checks and are no longer counted, and the person-level consistency checks at
// the end are skipped.
void CCheck736Dlg::CheckPerson(const XmlElement& element, size_t r) {
  Check736Row& cells = rows_.emplace_back();
  Chl736Person& person = persons_.emplace_back();
  cells[kC6Number] = std::to_string(r);
  const std::string& year_text = header_.year;
  // `year` is the numeric year for the amount helpers; `year_text` is used wherever years are
  // compared as strings.
  const int year = std::atoi(year_text.c_str());
  const std::string& filer = header_.eik;
  bool e = false;

  // Person elements.
  const XmlElement corr = element.Child("correctioncode");
  cells[kC6Corr] = corr.Text();
  // Only the codes 0, 1 and 8 are accepted; code 8 later skips all income data of the person.
  if (!corr || (cells[kC6Corr] != "0" && cells[kC6Corr] != "1" && cells[kC6Corr] != "8")) {
    Line(r, "Код корекция");
    e = true;
  }
  person.correction = std::atoi(cells[kC6Corr].c_str());

  static constexpr struct {
    const char* element;
    int column;
    const char* field;
    bool required;
  } kNames[] = {{"firstname", kC6First, "Собствено име", true},
                {"secondname", kC6Middle, "Презиме", false},
                {"thirdname", kC6Family, "Фамилно име", true}};
  // A missing optional middle name is fine. A present name that is empty (when required) or longer
  // than 200 characters is an error. A name with non-Cyrillic characters only writes a line and
  // does not set `e`.
  for (const auto& n : kNames) {
    const XmlElement name = element.Child(n.element);
    cells[n.column] = TrimSpaces(name.Text());
    if (!name) {
      if (n.required) {
        Line(r, n.field);
        e = true;
      }
    } else if ((n.required && cells[n.column].empty()) || Utf8CharCount(cells[n.column]) > 200) {
      ColonLine(r, n.field);
      e = true;
    } else if (!CyrillicNameCharacters(cells[n.column])) {
      Line(r, n.field);
    }
  }
  person.firstName = cells[kC6First];
  person.middleName = cells[kC6Middle];
  person.familyName = cells[kC6Family];

  const XmlElement type = element.Child("identtype");
  cells[kC6Type] = type.Text();
  if (!type) {
    Line(r, "Тип идентификатор");
    e = true;
  } else if (cells[kC6Type] != "0" && cells[kC6Type] != "1") {
    ColonLine(r, "Тип идентификатор");
    e = true;
  }
  // Only type "0" counts as EGN, so a missing or invalid type leaves `isEgn` false.
  person.isEgn = cells[kC6Type] == "0";

  const XmlElement ident = element.Child("ident");
  cells[kC6Ident] = ident.Text();
  person.identifier = cells[kC6Ident];
  if (!ident) {
    Line(r, "ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ");
    // The EGN check runs only after the ten-digit test passes, for type 0, and while no earlier
    // field of the person has failed; a bad correction code therefore skips the EGN validation.
    e = true;
  } else if (cells[kC6Ident].size() != 10 || !AllDigits(cells[kC6Ident]) ||
             (!e && person.isEgn &&
              CheckEGN(prompter_, cells[kC6Ident], nullptr, false) != kEgnValid)) {
    Line(r, "ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ ");
    e = true;
  }

  // Income data.
  bool main = false;
  int64_t t_sum = 0;  // T: tax withheld on every counted income row
  bool own_income = false, has_refund = false, has_103 = false;
  std::vector<Chl736Income> counted;
  XmlElement incomedata;
  // With correction code 8, the income data is not read: `main` stays false, `incomedata` stays
  // empty, and the person amounts below are skipped as well.
  if (cells[kC6Corr] != "8") {
    const XmlElement main_el = element.Child("ismainemployer");
    cells[kC6Main] = main_el.Text();
    if (!main_el || (cells[kC6Main] != "0" && cells[kC6Main] != "1")) {
      ColonText(r, "липсва/некоректна стойност в поле Работодател по основно трудово "
                   "правоотношение към 31 декември на данъчната година");
      e = true;
    }
    main = cells[kC6Main] == "1";
    person.isMainEmployer = main;
    incomedata = element.Child("incomedata");
    // Without `incomedata` the person is still recorded as seen, so a later error-free row with
    // the same identifier is reported as a duplicate.
    if (!incomedata) {
      ColonText(r, "липсва/некоректна стойност таг incomedata");
      seen_persons_.emplace(person.isEgn, person.identifier);
      return;
    }
    // The payer EIK, income code and transforming EIK of the person's earlier income rows, used to
    // detect repeated rows.
    struct Seen {
      std::string eik, code, transform;
    };
    std::vector<Seen> seen;
    for (const XmlElement& row : incomedata.Child("incomerows").Children("rowsenum")) {
      Chl736Income& income = person.incomes.emplace_back();
      const XmlElement code = row.Child("incomecode");
      income.code = code.Text();
      if (!code) {
        Line(r, "Код на дохода");
        e = true;
      } else if (!IncomeCodeOfYear(income.code, year_text)) {
        ColonLine(r, "Код на дохода");
        e = true;
      }
      if (income.code == "103") has_103 = true;

      const XmlElement eik = row.Child("employereik");
      income.payerEik = eik.Text();
      const std::string& payer = income.payerEik;
      // The payer must be 9 or 10 digits. A person not marked as main employer may only list
      // incomes paid by the filer. A main employer may list other payers only for codes 101 and
      // 103.
      if (!eik || !(payer.size() == 9 || payer.size() == 10) || !AllDigits(payer)) {
        Line(r, kEmployerEikField);
        e = true;
      } else {
        if (!main && payer != filer) {
          Text(r, "Ако не е основен работодател към 31.12 може да попълва данни за доходи, "
                  "изплатени само от него");
          e = true;
        } else if (main && income.code != "101" && income.code != "103" && payer != filer) {
          Text(r, "При попълнен код на доход различен 101 и 103 може да попълва данни за "
                  "доходи, изплатени само от него");
          e = true;
        }
        // The payer passes as a valid EIK or, failing that, as a valid EGN; the registry check
        // runs only while the person has no error yet.
        if (!e && !CheckEIK(prompter_, payer, true) &&
            CheckEGN(prompter_, payer, nullptr, true) != kEgnValid) {
          Line(r, kEmployerEikField);
          e = true;
        }
      }

      const XmlElement name = row.Child("employername");
      income.payerName = TrimSpaces(name.Text());
      // A missing payer name writes a line but does not set `e`; an empty or over-long name does
      // set it.
      if (!name) {
        Line(r, "Данни за работодателя  изплатил дохода: ИМЕ/НАИМЕНОВАНИЕ");
      } else if (income.payerName.empty() || Utf8CharCount(income.payerName) > 200) {
        ColonLine(r, "Данни за работодателя  изплатил дохода: ИМЕ/НАИМЕНОВАНИЕ");
        e = true;
      }

      // Amounts of the row: (element, field, target, required).
      const bool year2022 = year_text == "2022";
      struct RowAmount {
        const char* element;
        const char* field;
        int64_t* target;
        bool required;
        bool allowed;
      } const amounts[] = {
          {"income", "Облагаем доход", &income.income, true, true},
          {"healthinsbg", "ЗОВ на физ.лице в БГ", &income.contribBg, false, true},
          {"healthinsforeign", "ЗОВ на физ.лице в чужбина", &income.contribAbroad, false, true},
          {"advancetax", "Авансов данък по чл. 42 от ЗДДФЛ", &income.advanceTax, false, true},
          {"refundamount", "Възстановена сума по § 2, ал. 7 от ПЗР на ЗДБРБ за 2022 г.",
           &income.refund, false, year2022},
          {"deductedtax", "Удържан  данък", &income.withheldTax, false, year2022},
          {"taxreductiondisabled", "ДО за намал.работоспособност", &income.relief8, false, true},
          {"taxreductionins", "ДО за добр.осигуряване", &income.relief9, false, true},
          {"taxreductionhealthins", "ДО за добр.здравно осигуряване", &income.relief10, false,
           true},
      };
      for (const RowAmount& a : amounts) {
        const XmlElement el = row.Child(a.element);
        // A missing amount leaves its target as it is. For the required `income`, the line is
        // written without setting `e`.
        if (!el) {
          if (a.required) Line(r, a.field);
          continue;
        }
        if (!a.allowed) {
          Text(r, std::string("е наличен елемент ") + a.element);
          e = true;
          continue;
        }
        const std::string text = TrimSpaces(el.Text());
        if (!FileAmountText(text, false)) {
          ColonLine(r, a.field);
          e = true;
        } else {
          *a.target = AmountToStotinki(text);
        }
      }

      const XmlElement transform = row.Child("eiktransfrom");
      income.transformEik = transform.Text();
      const std::string& t23 = income.transformEik;
      // The transforming EIK is checked only when present and non-empty. Each of the four rules
      // writes its own line, so one row can get several.
      if (transform && !t23.empty()) {
        if (!(t23.size() == 9 || t23.size() == 10) || !AllDigits(t23)) {
          Text(r, "некоректна стойност в поле 23.ЕИК на преобразуващото се предприятие");
          e = true;
        }
        if (payer != filer) {
          Text(r, "при подаване на данни за друг платец на доходи не се попълва ЕИК на "
                  "преобразуващото се предприятие");
          e = true;
        }
        if (t23 == payer) {
          Text(r, "Полета '2.1.ЕИК' и '23.ЕИК на преобразуващото се предприятие съвпадат");
          e = true;
        }
        if (t23 == filer) {
          Text(r, "Поле '23.ЕИК на преобразуващото се предприятие съвпада с ЕИК на подаващия "
                  "данните");
          e = true;
        }
      }

      // A row repeats an earlier one when payer, code and transforming EIK all match; for example,
      // two code 101 rows from the same payer with no transforming EIK. The repeated row is still
      // remembered, then skipped.
      bool repeated = false;
      for (const Seen& s : seen) {
        if (s.eik == payer && s.code == income.code && s.transform == t23) repeated = true;
      }
      seen.push_back({payer, income.code, t23});
      if (repeated) {
        Text(r, "има попълнени повече редове с изплатен еднакви код доход, ЕИК и ЕИК на "
                "преобразуващото се предприятие");
        e = true;
        continue;
      }
      // Only rows read while the person is error-free enter `counted` and the withheld-tax sum T;
      // after the first error, no later row contributes.
      if (!e) {
        counted.push_back(income);
        t_sum += WithheldTax736(income, year);
        if (main && (income.code == "101" || income.code == "103") && payer == filer) {
          own_income = true;
        }
        if (!main && income.refund > 0) has_refund = true;
      }
    }
    // A main employer whose rows were all error-free must have paid at least one 101 or 103 income
    // itself.
    if (main && !e && !own_income) {
      ColonText(r, "няма данни за изплатени доходи с код 101 или 103 от текущия работодател");
      e = true;
    }
  }

  // Person amounts.
  int64_t* const columns[] = {&person.c81, &person.c82, &person.c83, &person.c8,  &person.c9,
                              &person.c10, &person.c11, &person.c12, &person.c13, &person.c14,
                              &person.c15, &person.c16, &person.c17, &person.c18, &person.c19,
                              &person.c20, &person.c21};
  // Runs only when `incomedata` exists, that is, for correction codes other than 8 that have the
  // element.
  if (incomedata) {
    const XmlElement taxbase49 = incomedata.Child("taxbase49");
    // When `taxbase49` is missing, its amounts look up an empty parent, and the `!parent` test
    // below skips them without further lines.
    if (main && !taxbase49) {
      ColonText(r, "липсва таг taxbase49");
      e = true;
    }
    for (size_t i = 0; i < std::size(kPersonAmounts); ++i) {
      const PersonAmount& a = kPersonAmounts[i];
      const XmlElement parent = a.in_taxbase49 ? taxbase49 : incomedata;
      const XmlElement el = parent.Child(a.element);
      const bool is_diff = a.column == kC6Diff18;
      if (!el) {
        // Missing amounts are allowed for a non-main employer. A main employer must give 8.1, 8.3,
        // 17, 18 and 19, and 8.2 only when some income row had code 103.
        if (!main || !parent) continue;
        const bool required = a.column == kC6Base251 || a.column == kC6Base49 ||
                              a.column == kC6Base491 || a.column == kC6Tax || is_diff ||
                              (a.column == kC6Base253 && has_103);
        if (required) {
          Line(r, a.field);
          e = true;
        }
        continue;
      }
      const std::string text = TrimSpaces(el.Text());
      // Only the difference in column 19 (`diff18`) may be negative.
      if (!FileAmountText(text, is_diff)) {
        ColonLine(r, a.field);
        e = true;
        continue;
      }
      cells[a.column] = text;
      const int64_t value = AmountToStotinki(text);
      *columns[i] = value;
      const bool children = a.column == kC6Relief15 || a.column == kC6Relief16;
      // A non-main employer may give only zero amounts (for column 19, any non-zero value fails),
      // except the child reliefs 15 and 16 after 2021: for example, a child relief of "300.00" is
      // accepted for year "2022" and rejected for "2021".
      if (!main && (is_diff ? value != 0 : value > 0) && (!children || year_text <= "2021")) {
        ColonLine(r, a.field);
        e = true;
      }
    }
    // The total withheld tax (column 22) is required whenever `incomedata` exists, whatever the
    // employer type.
    const XmlElement c22 = incomedata.Child("sumtaxdeducted");
    cells[kC6Sum22] = TrimSpaces(c22.Text());
    if (!c22) {
      Line(r, "Общ размер на удържания данък");
      e = true;
    } else if (!FileAmountText(cells[kC6Sum22], false)) {
      ColonLine(r, "Общ размер на удържания данък");
      e = true;
    } else {
      person.c22 = AmountToStotinki(cells[kC6Sum22]);
    }
  }

  // Person-level consistency.
  if (e) {
    seen_persons_.emplace(person.isEgn, person.identifier);
    return;
  }
  // Persons are keyed by the pair (is EGN, identifier); the second error-free row with the same
  // pair is reported and checked no further.
  if (!seen_persons_.emplace(person.isEgn, person.identifier).second) {
    Text(r, "вече има въведен ред с този доход!");
    return;
  }
  Chl736Person& p = person;
  if (main) {
    // 8.1 and 8.2 are recomputed from the counted income rows and floored at zero, then compared
    // with the file's values below.
    const int64_t c81 = std::max<int64_t>(0, Base251(counted));
    const int64_t c82 = std::max<int64_t>(0, Base253(counted));
    const int64_t s_sum = WithheldOnMainIncome(counted, year);
    if (p.c8 > Relief8Limit(year)) {
      Text(r, "Стойността на поле '8.Данъчно .....' не може да е по-голямо от " +
                  LimitText(Relief8Limit(year), year));
    }
    if (p.c8 > p.c83) {
      Text(r, "Стойността на поле '8.Данъчно .....' не може да е по-голямо от поле '8.3....'");
    }
    if (p.c9 > (p.c83 + 5) / 10) {
      Text(r, "Стойността на поле '9.ДО за .....' не може да е по-голямо от 10% от поле "
              "'8.3....'");
    }
    if (p.c10 > (p.c83 + 5) / 10) {
      Text(r, "Стойността на поле '10.Данъчно .....' не може да е по-голямо от 10% от поле "
              "'8.3....'");
    }
    if (p.c12 > (p.c83 + 10) * 5 / 100) {
      Text(r, "Стойността на поле '12.лица с код 01' не може да е по-голямо от 5% от поле "
              "'8.3....'");
    }
    if (p.c13 > (p.c83 * 15 + 50) / 100) {
      Text(r, "Стойността на поле '13.лица с код 02' не може да е по-голямо от 15% от поле "
              "'8.3....'");
    }
    if (p.c14 > (p.c83 + 1) * 50 / 100) {
      Text(r, "Стойността на поле '14.лица с код 03' не може да е по-голямо от 50% от поле "
              "'8.3....'");
    }
    if (p.c12 + p.c13 + p.c14 > (p.c83 * 65 + 50) / 100) {
      Text(r, "Сумата на стойностите на полета '12.', '13.' и '14.' не може да е по-голямо от "
              "65% от поле '8.3....'");
    }
    if (p.c15 > ChildRelief15Limit(year)) {
      Text(r, "Стойността на поле '15.ДО по чл.22в от ЗДДФЛ' не може да е по-голямо от " +
                  LimitText(ChildRelief15Limit(year), year));
    }
    if (p.c81 != c81) {
      Text(r, "Стойността на поле '8.1...' е различна от сборът от сумите в колона 3 – сборът "
              "от сумите в колона 4 и/или колона 5 за доходите с код 101");
    }
    if (p.c82 != c82) {
      Text(r, "Стойността на поле '8.2...' е различна от сборът от сумите в колона 3 – сборът "
              "от сумите в колона 4 и/или колона 5 х 10% за доходите с код 103");
    }
    if (p.c83 != p.c81 + p.c82) {
      Text(r, "Стойността на поле '8.3...' е различна сборът от сумите в Стойността на поле "
              "'8.1...' и Стойността на поле '8.2...'");
    }
    if (p.c17 != p.c83 - ReliefSum(p)) {
      Text(r, "Стойността на поле '17...' е различна от сумата в поле 8.3 – сборът от сумите "
              "в полета от 8 до 16");
    }
    if (p.c18 != AnnualTax(p.c17)) {
      Text(r, "Стойността на поле '18...' е различна от 10% на стойността на поле '17...' ");
    }
    if (p.c19 != TaxDifference(p.c18, s_sum)) {
      Text(r, "Стойността на поле '19...' е различна от разлика между поле 18 и сбора от "
              "сумите в поле 7 за доходите с код 101 и 103");
    }
    // The sign of 19 decides which of 20 and 21 may be non-zero; when 19 is zero, neither check
    // runs.
    if (p.c19 > 0) {
      if (p.c21 > 0) {
        Text(r, "ако стойността на поле '19...' е по-голяма от 0.00 то поле '21... не може да "
                "е по-голямо от '0.00'");
      }
      if (p.c20 > p.c19) {
        Text(r, "ако стойността на поле '20... не може да е по-голямо от поле '19...'");
      }
    } else if (p.c19 < 0) {
      if (p.c20 > 0) {
        Text(r, "ако стойността на поле '19...' е по-малка от 0.00 то поле '20... не може да "
                "е по-голямо от '0.00'");
      }
      if (p.c21 > -p.c19) {
        Text(r, "ако стойността на поле '21... не може да е по-голямо от абсолютната стнойност "
                "на поле '19...'");
      }
    }
  } else if (has_refund && p.c15 + p.c16 == 0) {
    Text(r, "Липсва стойност в колона 15 'Дан. облекчение за деца по чл.22в от ЗДДФЛ' и/ или "
            "16 'Дан. облекчение за деца по чл. 22г от ЗДДФЛ'");
  }
  // This check applies to every error-free person. For example, 20 = 5000, T = 120000 and 21 = 0
  // require 22 = 125000 stotinki.
  if (p.c22 != p.c20 + t_sum - p.c21) {
    Text(r, "Стойността на поле '22...' е различна сбора от сумите в поле '7...' + поле "
            "'20...' – поле '21...'");
  }
}

// Finds the first person whose identifier and identifier type match the list row, and returns a
// pointer into `persons_` that the next Reset invalidates; it returns null past the end.
const Chl736Person* CCheck736Dlg::DetailsOf(size_t row) const {
  if (row >= rows_.size()) return nullptr;
  const bool is_egn = rows_[row][kC6Type] == "0";
  for (const Chl736Person& p : persons_) {
    if (p.identifier == rows_[row][kC6Ident] && p.isEgn == is_egn) return &p;
  }
  return nullptr;
}

std::string CCheck736Dlg::ErrorReportPath() const {
  return JoinPath(report_folder_, kErrorReport736FileName);
}

// On failure, `report_error_` keeps the path and reason, and a fixed message is shown instead. The
// report is opened for the user only when `open_reports_` is set.
bool CCheck736Dlg::PrintErrors() {
  report_error_.clear();
  if (!WriteStatementErrorReport(ErrorReportPath(), errors_, report_error_)) {
    prompter_.Error(kCannotCreateErrorReport736Message, kArt73Caption);
    return false;
  }
  if (open_reports_) prompter_.OpenForUser(ErrorReportPath());
  return true;
}

}  // namespace tarv
