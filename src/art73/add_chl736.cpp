/*
 * Keeps the state of a statement screen that lists persons, each with income rows from payers and
 * a set of typed and computed tax columns, and saves them through SaveChl736. CAddChl736 holds the
 * header (year and termination flag, locked once anything is entered or loaded), the person editor
 * and the person list. CAddChel736Empl edits one income row: it is built by NewIncomeEditor from a
 * copy of the person's incomes and the box 7 state, and its Ok leaves the row in result_ for
 * AcceptIncome. Every column change is recomputed by RecomputePerson736 on a copy and committed
 * only on success. A year must be chosen before a correction code, and a correction code before
 * incomes or persons can be added.
 */
#include "art73/add_chl736.h"

#include <algorithm>
#include <cstdlib>

#include "art73/chl736_store.h"
#include "art73/chl73_store.h"
#include "checks/amount.h"
#include "checks/identifiers.h"
#include "text/cp1251.h"

namespace tarv {

namespace {

// Only capital Cyrillic letters (А..Я), "-" and space.
bool CapitalCyrillic736(const std::string& s) {
  // Walks the UTF-8 bytes, so an empty string passes; that is what keeps an empty middle name
  // acceptable. Example: "ИВАН-ПЕТРОВ" passes, while "Иван" fails at the lower-case "в", whose
  // bytes are 0xD0 0xB2.
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '-' || c == ' ') continue;
    // Each capital letter from А to Я is the two-byte sequence 0xD0 followed by 0x90..0xAF. Any
    // other byte, including a lone 0xD0 at the end of the string, ends the check with false.
    if (c == 0xD0 && i + 1 < s.size()) {
      const auto d = static_cast<unsigned char>(s[i + 1]);
      if (d >= 0x90 && d <= 0xAF) {  // U+0410..U+042F
        ++i;
        continue;
      }
    }
    return false;
  }
  return true;
}

// Each refusal text is keyed by the number of its field or column written as a decimal string;
// AmountMessage736 finds it by converting an int.
constexpr const char* kAmountMessages736[][2] = {
    {"4",
     "Некоректна стойност на поле '4.Удържани по реда на\r\n КСО и ЗЗО или авансово "
     "внесени чрез дружеството на самоосигуряващо се лице'"},
    {"5", "Некоректна стойност на поле '5.Внесени в чужбина'"},
    {"7", "Некоректна стойност на поле '7.Авансов данък по чл. 42 от ЗДДФЛ'"},
    {"71",
     "Некоректна стойност на поле '7a.Възстановена сума по § 2, ал. 7 от ПЗР на ЗДБРБ за "
     "2022 г.'"},
    {"72", "Некоректна стойност на поле '7b. Удържан  данък.'"},
    {"8",
     "Некоректна стойност на поле '8.Данъчно облекчение за \r\nлица с намалена "
     "работоспособност по чл. 18, ал. 1 или ал. 2 от ЗДДФЛ'"},
    {"9",
     "Некоректна стойност на поле '9.ДО за лични вноски \r\nза доброволно осигуряване по "
     "чл. 19,  ал. 1 или   ал. 2 от ЗДДФЛ'"},
    {"10",
     "Некоректна стойност на поле '10.Данъчно облекчение за лични вноски за "
     "\r\nдоброволно здравно осигуряване и за застраховки „Живот” по чл. 19, ал. 1 или "
     "ал. 2 от ЗДДФЛ'"},
    {"11", "Некоректна стойност на поле '11.Данъчно облекчение по чл.20 от ЗДДФЛ'"},
    {"12", "Некоректна стойност на поле '12.лица с код 01'"},
    {"13", "Некоректна стойност на поле '13.лица с код 02'"},
    {"14", "Некоректна стойност на поле '14.лица с код 03'"},
    {"15", "Некоректна стойност на поле '15.ДО по чл.22в от ЗДДФЛ'"},
    {"16", "Некоректна стойност на поле '16.ДО по чл.22в от ЗДДФЛ'"},
    {"20",
     "Некоректна стойност на поле '20.Сума по кол.19, удържана от лицето до 31 януари на "
     "следващата година'"},
    {"21",
     "Некоректна стойност на поле '21.Сума по колона 19, възстановена на лицето до 31 "
     "януари на следващата година'"},
};

// The refusal of an amount text in field or column `number`.
std::string AmountMessage736(int number) {
  // The search is linear over the table. A number with no entry gives an empty message, which Fail
  // then shows as it is.
  const std::string key = std::to_string(number);
  for (const auto& m : kAmountMessages736) {
    if (key == m[0]) return m[1];
  }
  return {};
}

std::string PercentMessage736(int column) {
  // Columns 9 and 10 share the 10% cap, and 12, 13 and 14 take 5%, 15% and 50%. Any column other
  // than 9, 10, 12 or 13 gets the heading of column 14.
  const char* head = column == 9    ? "Стойността на поле '9.ДО за .....'"
                     : column == 10 ? "Стойността на поле '10.Данъчно .....'"
                     : column == 12 ? "Стойността на поле '12.лица с код 01'"
                     : column == 13 ? "Стойността на поле '13.лица с код 02'"
                                    : "Стойността на поле '14.лица с код 03'";
  const char* pct = column == 12 ? "5%" : column == 13 ? "15%" : column == 14 ? "50%" : "10%";
  return std::string(head) + " не може да е по-голямо от \r\n" + pct +
         " от поле '8.3.Годишна данъчна основа по чл. 49 от ЗДДФЛ'";
}

// Must stay in step with the percentages written by PercentMessage736: the limit that is checked
// and the limit that is shown come from these two ternaries.
int PercentOf736(int column) {
  return column == 12 ? 5 : column == 13 ? 15 : column == 14 ? 50 : 10;
}

constexpr const char* kTransformMessage736 =
    "Некоректна стойност на поле '23.ЕИК на преобразуващото се предприятие'";

}  // namespace

// ---- Income list

std::vector<std::string> Chl736IncomeHeaders(int year) {
  // Builds 12 headers, or 14 for 2022, when columns 7a and 7b exist. Chl736IncomeCells must
  // produce the same count in the same order.
  std::vector<std::string> h = {"1.Код доход",
                                "2.1ЕИК     ",
                                "    2.2.Наименование/Име     ",
                                year <= 2021 ? "3.Облагаем доход" : "3.Доход",
                                "4.Уд.ЗОВ в БГ",
                                "5.Вн.ЗОВ в чужб.",
                                "7.Авансов данък"};
  // Only the year 2022 has the refund and withheld columns; a year before or after it shows
  // neither.
  if (year == 2022) {
    h.push_back("7a.Възст. сума...");
    h.push_back("7б.Уд.данък(к 7 – к. 7а)");
  }
  for (const char* t :
       {"8.Д.обл........", "9.Д.обл........", "10.Д.обл.......", "23.ЕИК на преобр.предпр.", ""}) {
    h.push_back(t);
  }
  return h;
}

std::vector<std::string> Chl736IncomeCells(const Chl736Income& r, int year) {
  // Mirrors Chl736IncomeHeaders cell for cell, ending with an empty cell under the empty header.
  std::vector<std::string> c = {r.code,
                                r.payerEik,
                                r.payerName,
                                StotinkiText(r.income),
                                StotinkiText(r.contribBg),
                                StotinkiText(r.contribAbroad),
                                StotinkiText(r.advanceTax)};
  if (year == 2022) {
    c.push_back(StotinkiText(r.refund));
    c.push_back(StotinkiText(r.withheldTax));
  }
  for (int64_t v : {r.relief8, r.relief9, r.relief10}) c.push_back(StotinkiText(v));
  c.push_back(r.transformEik);
  c.emplace_back();
  return c;
}

std::vector<std::string> Chl736Codes(int year, bool first_row, bool main_employer) {
  // Code 102 is left out only for the first income of a main-employer person. Example: year 2023,
  // first row, main employer gives 101, 103 and 104..109, eight codes in all.
  std::vector<std::string> codes = {"101"};
  if (!(first_row && main_employer)) codes.push_back("102");
  codes.push_back("103");
  // Before 2022 the loop does not run, because its start of 104 is already past 103.
  const int last = year >= 2024 ? 111 : year >= 2022 ? 109 : 103;
  for (int c = 104; c <= last; ++c) codes.push_back(std::to_string(c));
  return codes;
}

// ---- CAddChel736Empl

const std::array<CAddChel736Empl::Field, 13> CAddChel736Empl::kFields = {
    kCode,   kPayerEik, kPayerName, kIncome,  kContribBg, kContribAbroad, kAdvance,
    kRefund, kWithheld, kRelief8,   kRelief9, kRelief10,  kTransform};

CAddChel736Empl::CAddChel736Empl(Database& db, Prompter& prompter, int year,
                                 std::string employer_eik, std::string employer_name,
                                 std::vector<Chl736Income> person_incomes, bool main_employer)
    : db_(db),
      prompter_(prompter),
      year_(year),
      eik_(std::move(employer_eik)),
      name_(std::move(employer_name)),
      incomes_(std::move(person_incomes)),
      main_(main_employer) {
  // Every field starts enabled except the withheld tax, which is only ever computed from the
  // advance and the refund.
  for (Field f : kFields) on_[f] = f != kWithheld;
  on_[kRefund] = year_ == 2022;
  label3_ = year_ <= 2021 ? "3.Облагаем доход" : "3. Доход";
  // While the person has no income yet, or is not marked as main employer, the payer is forced to
  // be the employer itself.
  if (incomes_.empty() || !main_) LockPayerToEmployer();
  codes_ = Chl736Codes(year_, incomes_.empty(), main_);
  // Selects "101", which is always first, and applies its enabling rules.
  SetCode(0);
}

// Both payer fields are disabled, so Leave never rechecks them and Ok skips their length check.
void CAddChel736Empl::LockPayerToEmployer() {
  text_[kPayerEik] = eik_;
  text_[kPayerName] = name_;
  on_[kPayerEik] = on_[kPayerName] = false;
}

// A field never written to the map counts as disabled.
bool CAddChel736Empl::Enabled(Field f) const {
  auto it = on_.find(f);
  return it != on_.end() && it->second;
}

const std::string& CAddChel736Empl::Text(Field f) const {
  static const std::string kEmpty;
  auto it = text_.find(f);
  return it == text_.end() ? kEmpty : it->second;
}

void CAddChel736Empl::SetText(Field f, const std::string& text) {
  // Writes to the withheld field are dropped, so its text can come only from CheckAmount or
  // SetCode.
  if (f != kWithheld) text_[f] = text;
}

// An index outside the code list is ignored and the previous code stays selected.
void CAddChel736Empl::SetCode(int index) {
  if (index < 0 || index >= static_cast<int>(codes_.size())) return;
  code_ = index;
  const std::string& code = codes_[code_];
  // Re-opens the payer fields that the constructor or an earlier code may have locked, but only
  // when the person already has incomes.
  if (!incomes_.empty()) on_[kPayerEik] = on_[kPayerName] = true;
  for (Field f : {kContribBg, kContribAbroad, kAdvance, kRelief8, kRelief9, kRelief10}) {
    on_[f] = true;
  }
  on_[kRefund] = year_ == 2022;
  // The transformation EIK applies only to income paid by this employer, or while no payer is
  // entered yet.
  on_[kTransform] = Text(kPayerEik).empty() || Text(kPayerEik) == eik_;
  if (code == "102" && main_) LockPayerToEmployer();
  // Plain string comparison works because every code is three digits long: "104".."111" all
  // compare at or above "104".
  if (code >= "104") {
    LockPayerToEmployer();
    // These incomes carry none of the amounts below: a value left in a disabled field
    // would be stored and counted without being seen.
    for (Field f : {kContribBg, kContribAbroad, kAdvance, kRefund, kRelief8, kRelief9, kRelief10,
                    kTransform}) {
      on_[f] = false;
      text_[f].clear();
    }
    text_[kWithheld].clear();
  }
}

bool CAddChel736Empl::Fail(const std::string& text, Field f) {
  prompter_.Message(text, CAddChl736::kCaption, MessageIcon::kError);
  focus_ = f;
  return false;
}

bool CAddChel736Empl::CheckAmount(Field f) {
  // The text in text_ itself is handed to NormalizeAmount, so the stored field text is what is
  // judged and later converted.
  std::string& t = text_[f];
  if (!NormalizeAmount(t, 15, false)) {
    if (f == kIncome) {
      return Fail(year_ <= 2021 ? "Некоректна стойност на поле '3.Облагаем доход'"
                                : "Некоректна стойност на поле '3.Доход'",
                  f);
    }
    return Fail(AmountMessage736(f), f);
  }
  // Keeps column 7b in step with 7 minus 7a. Example: an advance of 12050 stotinki and a refund of
  // 2000 leave 10050.
  if (f == kAdvance || f == kRefund) {
    text_[kWithheld] =
        StotinkiText(AmountToStotinki(Text(kAdvance)) - AmountToStotinki(Text(kRefund)));
  }
  return true;
}

bool CAddChel736Empl::Leave(Field f) {
  switch (f) {
    case kPayerEik: {
      // An empty EIK is accepted here, and Ok then refuses it as unfilled.
      const std::string& eik = Text(kPayerEik);
      if (eik.empty()) return true;
      if (Utf8CharCount(eik) != 9 && Utf8CharCount(eik) != 10) {
        return Fail("Некоректна стойност на поле '2.1.ЕИК'", f);
      }
      // The name is looked up for the typed EIK; when none is found, the name field is emptied for
      // the user to fill in.
      text_[kPayerName] = PayerName(db_, eik).value_or("");
      on_[kTransform] = eik == eik_;
      // A transformation EIK left from an earlier payer would be stored unseen once its field is
      // disabled.
      if (!on_[kTransform]) text_[kTransform].clear();
      return true;
    }
    case kTransform: {
      // Unlike the payer, the transformation EIK must be exactly 9 characters when given.
      const size_t n = Utf8CharCount(Text(kTransform));
      if (n != 0 && n != 9) return Fail(kTransformMessage736, f);
      return true;
    }
    case kIncome:
    case kContribBg:
    case kContribAbroad:
    case kAdvance:
    case kRefund:
    case kRelief8:
    case kRelief9:
    case kRelief10:
      return CheckAmount(f);
    default:
      return true;
  }
}

bool CAddChel736Empl::Ok() {
  // The amounts once more: a text typed without leaving its field is judged here.
  for (Field f :
       {kIncome, kContribBg, kContribAbroad, kAdvance, kRefund, kRelief8, kRelief9, kRelief10}) {
    // Only enabled amounts are judged, so the blanked amounts of codes 104 and up are not checked.
    if (on_[f] && !CheckAmount(f)) return false;
  }
  // code_ is set by the constructor's SetCode(0), so the empty fallback is used only when the code
  // list is empty.
  const std::string code = code_ >= 0 ? codes_[code_] : "";
  const std::string& payer = Text(kPayerEik);
  const std::string& transform = Text(kTransform);
  if (payer.empty()) return Fail("Непопълнена стойност на поле '2.1.ЕИК'", kPayerEik);
  // A locked payer holds the employer's own EIK and is not length-checked here.
  if (on_[kPayerEik] && Utf8CharCount(payer) != 9 && Utf8CharCount(payer) != 10) {
    return Fail("Некоректна стойност на поле '2.1.ЕИК'", kPayerEik);
  }
  if (Text(kPayerName).empty()) return Fail("Непопълнена стойност на поле '2.2.Име'", kPayerName);
  if (Text(kIncome).empty()) {
    return Fail("Непопълнена стойност на поле '" + label3_ + "'", kIncome);
  }
  // The advance tax is required only for codes below 104, whose amount fields stay enabled.
  if (code < "104" && Text(kAdvance).empty()) {
    return Fail("Непопълнена стойност на поле '7.Авансов данък по чл. 42 от ЗДДФЛ'", kAdvance);
  }
  if (!transform.empty() && Utf8CharCount(transform) != 9) {
    return Fail(kTransformMessage736, kTransform);
  }
  if (!transform.empty() && transform == payer) {
    return Fail("Полета '2.1.ЕИК' и '23.ЕИК на преобразуващото се предприятие съвпадат'",
                kTransform);
  }
  if (!transform.empty() && transform == eik_) {
    return Fail(
        "Поле '23.ЕИК на преобразуващото се предприятие съвпада с ЕИК на подаващия "
        "данните",
        kTransform);
  }
  // The same payer, code and transformation EIK may appear only once among the person's incomes.
  for (const Chl736Income& r : incomes_) {
    if (r.payerEik == payer && r.code == code && r.transformEik == transform) {
      return Fail("Вече има попълнен доход за този ЕИК и този код доход", kCode);
    }
  }
  Chl736Income r;
  r.code = code;
  r.payerEik = payer;
  r.payerName = Text(kPayerName);
  r.income = AmountToStotinki(Text(kIncome));
  r.contribBg = AmountToStotinki(Text(kContribBg));
  r.contribAbroad = AmountToStotinki(Text(kContribAbroad));
  r.advanceTax = AmountToStotinki(Text(kAdvance));
  r.refund = AmountToStotinki(Text(kRefund));
  // The withheld tax is derived again from the converted amounts, not read back from its display
  // text.
  r.withheldTax = r.advanceTax - r.refund;
  r.relief8 = AmountToStotinki(Text(kRelief8));
  r.relief9 = AmountToStotinki(Text(kRelief9));
  r.relief10 = AmountToStotinki(Text(kRelief10));
  r.transformEik = transform;
  result_ = std::move(r);
  return true;
}

// ---- CAddChl736

const std::array<const char*, 3> CAddChl736::kCorrections = {"0", "1", "8"};
// Seven person columns are followed by the 18 amount columns in kAllColumns order, which
// PersonCells writes from index 7; the last header is left empty.
const std::array<const char*, 26> CAddChl736::kPersonHeaders = {
    "1.Кор.",          "5.ЕГН",     "6.Идентификатор",
    "2.Собствено име", "3.Презиме", "4.Фамилно име",
    "7.Раб.към 31.12", "  8.1.  ",  "  8.2.  ",
    "  8.3.  ",        "   8.   ",  "   9.   ",
    "  10.   ",        "  11.   ",  "  12.   ",
    "  13.   ",        "  14.   ",  "  15.   ",
    "  16.   ",        "  17.   ",  "  18.   ",
    "  19.   ",        "  20.   ",  "  21.   ",
    "  22.   ",        ""};
// The columns the user types; the rest of kAllColumns (81..83, 17..19, 22) are computed by
// RecomputePerson736 and only shown.
const std::array<int, 11> CAddChl736::kTypedColumns = {8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21};
const std::array<int, 18> CAddChl736::kAllColumns = {81, 82, 83, 8,  9,  10, 11, 12, 13,
                                                     14, 15, 16, 17, 18, 19, 20, 21, 22};

bool CAddChl736::IsTyped(int column) {
  return std::find(kTypedColumns.begin(), kTypedColumns.end(), column) != kTypedColumns.end();
}

// Returns an empty label for a column number outside 8..22 and 81..83.
std::string CAddChl736::ColumnLabel(int column) const {
  switch (column) {
    case 81:
      return "8.1.Годишна данъчна основа по чл. 25, ал. 1 от ЗДДФЛ ";
    case 82:
      return "8.2.Годишна данъчна основа по чл. 25, ал. 3 от ЗДДФЛ ";
    case 83:
      return "8.3.Годишна данъчна основа по чл. 49 от ЗДДФЛ ";
    case 8:
      return "8.Данъчно облекчение за лица с намалена работоспособност по чл. 18, ал. 1 или "
             "ал. 2 от ЗДДФЛ";
    case 9:
      return "9.ДО за лични вноски за доброволно осигуряване по чл. 19,  ал. 1 или   ал. 2 от "
             "ЗДДФЛ";
    case 10:
      return "10.Данъчно облекчение за лични вноски за доброволно здравно осигуряване и за "
             "застраховки „Живот” по чл. 19, ал. 1 или ал. 2 от ЗДДФЛ";
    case 11:
      return "11.ДО по чл.20 от ЗДДФЛ";
    case 12:
      return "12.лица с код 01";
    case 13:
      return "13.лица с код 02";
    case 14:
      return "14.лица с код 03";
    case 15:
      return "15.ДО по чл.22в от ЗДДФЛ";
    case 16:
      return "16.ДО по чл.22г от ЗДДФЛ";
    case 17:
      return "17.ГДО по чл.49,ал.1 от ЗДДФЛ след намаленията";
    case 18:
      return "18.Дължим годишен данък";
    case 19:
      // For 2022 the difference in column 19 is taken against column 7b, which exists only in that
      // year; other years use column 7.
      return YearNumber() == 2022
                 ? "19.Разлика между кол.18 и сбора от сумите в кол.7б за доходите с код 101 и 103"
                 : "19.Разлика между кол.18 и сбора от сумите в кол.7 за доходите с код 101 и 103";
    case 20:
      return "20.Сума по кол.19, удържана от лицето до 31.01 на сл.година";
    case 21:
      return "21.Сума по колона 19, възстановена на лицето до 31.01 на сл.година";
    case 22:
      return "22.Общо удържан данък от доходи по трудови правоотношения";
    default:
      return {};
  }
}

CAddChl736::CAddChl736(Database& db, Prompter& prompter, std::string employer_eik,
                       std::string employer_name, int current_year, int64_t id, std::string year,
                       bool is_term)
    : db_(db),
      prompter_(prompter),
      eik_(std::move(employer_eik)),
      employer_name_(std::move(employer_name)),
      current_year_(current_year),
      id_(id),
      year_(std::move(year)),
      is_term_(is_term) {
  years_ = StatementYears(current_year_, is_term_);
  // A stored statement may be for a year StatementYears no longer offers, so that year is appended
  // to keep it selectable.
  if (!year_.empty() && std::find(years_.begin(), years_.end(), year_) == years_.end()) {
    years_.push_back(year_);  // a stored statement keeps the year it was made for
  }
  if (!year_.empty()) {
    // SetYear returns early when the year is unchanged, so year_ is cleared first to make it build
    // the income headers and enable the correction choice.
    const std::string y = year_;
    year_.clear();
    SetYear(y);
  }
}

bool CAddChl736::Open() {
  // A new statement has nothing to load. A loaded one locks the header, so its year and flag
  // cannot change under its rows.
  if (id_ < 0) return true;
  try {
    persons_ = LoadChl736(db_, id_);
    // Counts the loaded persons by key, so duplicate checks in AddPerson see the stored rows.
    IndexPersons();
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kCaption);
    return false;
  }
  header_on_ = false;
  return true;
}

void CAddChl736::Close() {
  // Calls ClearChl736Marks only for a stored statement; a database error is shown and not
  // returned.
  if (id_ < 0) return;
  try {
    ClearChl736Marks(db_, id_);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kCaption);
  }
}

// An empty or non-numeric year gives 0, which fails every year comparison in this file.
int CAddChl736::YearNumber() const { return std::atoi(year_.c_str()); }

void CAddChl736::SetTerm(bool on) {
  if (!header_on_) return;
  is_term_ = on;
  years_ = StatementYears(current_year_, on);
  // A year that the new flag no longer offers is dropped, together with the chance to choose a
  // correction code until a year is picked again.
  if (std::find(years_.begin(), years_.end(), year_) == years_.end()) {
    year_.clear();
    on_[kCorrection] = false;
  }
}

void CAddChl736::SetYear(const std::string& year) {
  // A repeated choice of the same year does nothing, so the income headers are not rebuilt.
  if (!header_on_ || year == year_) return;
  year_ = year;
  income_headers_ = Chl736IncomeHeaders(YearNumber());
  on_[kCorrection] = !year_.empty();
}

bool CAddChl736::Enabled(int control) const {
  auto it = on_.find(control);
  return it != on_.end() && it->second;
}

const std::string& CAddChl736::Text(int control) const {
  static const std::string kEmpty;
  auto it = text_.find(control);
  return it == text_.end() ? kEmpty : it->second;
}

void CAddChl736::SetText(int control, const std::string& text) {
  // Computed columns reject typed text, so their display can come only from ShowColumns.
  if (control == kIdent || control == kFirst || control == kMiddle || control == kFamily ||
      IsTyped(control)) {
    text_[control] = text;
  }
}

// The caption is a parameter because CheckName shows its message under a different one.
bool CAddChl736::Fail(const std::string& text, int control, const char* caption) {
  prompter_.Message(text, caption, MessageIcon::kError);
  focus_ = control;
  return false;
}

void CAddChl736::SetCorrection(int index) {
  // A correction code cannot be chosen before a year, and an index outside the three codes is
  // ignored.
  if (index < 0 || index >= static_cast<int>(kCorrections.size()) || year_.empty()) return;
  // Index 2 is code "8", which carries no incomes, so it is refused while the person has any.
  if (index == 2 && !current_.incomes.empty()) {
    Fail(
        "Не може да изберете тази стойност, защото имате въведени доходи от "
        "работодатели!\r\nАко искате да заличавате, трябва да изчистете въведените доходи от "
        "работодатели",
        kCorrection);
    return;  // the previous code stays
  }
  corr_ = index;
  // The shown texts "0", "1" and "8" become the stored numbers 0, 1 and 8.
  current_.correction = std::atoi(kCorrections[index]);
  for (int c : {kIdent, kFirst, kMiddle, kFamily, kIsEgn}) on_[c] = true;
  // Box 7 may be changed only before the first income row, because the income editor's codes and
  // locks depend on it.
  on_[kBox7] = current_.incomes.empty();
  focus_ = kIdent;
  // With code 8 the person gets no incomes: box 7 is cleared and all columns are emptied, and the
  // person can be added at once.
  if (index == 2) {
    // Nothing to ask: the income list is empty here.
    box7_ = false;
    current_.isMainEmployer = false;
    EmptyColumns();
    Recompute();
    income_add_ = false;
    person_add_ = true;
  } else {
    income_add_ = true;
  }
}

void CAddChl736::SetBox7(bool on) {
  // Ignored once an income row exists or before a correction code is chosen.
  if (!Enabled(kBox7)) return;
  box7_ = on;
  current_.isMainEmployer = on;
}

bool CAddChl736::CheckIdentifier(bool fill_names) {
  const std::string id = Text(kIdent);
  // An empty identifier passes here; AddPerson refuses it as unfilled before calling this.
  if (id.empty()) return true;
  const size_t n = Utf8CharCount(id);
  if (n != 9 && n != 10) return Fail("Невалидна дължина на поле 6!", kIdent);
  // A person already in the database skips the EGN check. The names are copied only when the field
  // is being left, not when AddPerson re-checks, so it does not overwrite edits.
  if (auto known = FindPerson(db_, id, current_.isEgn)) {
    if (!fill_names) return true;
    text_[kFamily] = known->FAMILY;
    text_[kFirst] = known->NAME_P;
    // A stored empty middle name does not wipe one already typed.
    if (!known->SURNAME.empty()) text_[kMiddle] = known->SURNAME;
    return true;
  }
  if (current_.isEgn && CheckEGN(prompter_, id, nullptr, true) == kEgnRefused) {
    return Fail("Невалидно ЕГН!", kIdent);
  }
  return true;
}

bool CAddChl736::CheckName(int control) {
  // Empty text passes, so only the format is judged here; AddPerson checks the first and family
  // names for presence.
  if (CapitalCyrillic736(Text(control))) return true;
  const char* label = control == kFirst    ? "6.Собствено име"
                      : control == kMiddle ? "7.Презиме"
                                           : "8.Фамилно име";
  return Fail(std::string("В полето '") + label +
                  "' е допустимо само големи букви на кирилица и символа тире \"-\" и интервал",
              control, "Декларация Обр.1");
}

// Returns a reference so callers can both read and write the member. Any column number not listed,
// including 22, maps to c22.
int64_t& CAddChl736::Value(Chl736Person& p, int column) const {
  switch (column) {
    case 81:
      return p.c81;
    case 82:
      return p.c82;
    case 83:
      return p.c83;
    case 8:
      return p.c8;
    case 9:
      return p.c9;
    case 10:
      return p.c10;
    case 11:
      return p.c11;
    case 12:
      return p.c12;
    case 13:
      return p.c13;
    case 14:
      return p.c14;
    case 15:
      return p.c15;
    case 16:
      return p.c16;
    case 17:
      return p.c17;
    case 18:
      return p.c18;
    case 19:
      return p.c19;
    case 20:
      return p.c20;
    case 21:
      return p.c21;
    default:
      return p.c22;
  }
}

// Checks one typed column against its ceiling before it is committed; column 11 and column 16 have
// no ceiling here.
bool CAddChl736::ColumnLimit(int column, int64_t v) {
  const int year = YearNumber();
  switch (column) {
    case 8:
      if (v > Relief8Limit(year)) {
        return Fail("Стойността на поле '8.Данъчно .....' не може да е по-голямо от " +
                        LimitText(Relief8Limit(year), year),
                    column);
      }
      return true;
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
      // Columns 9, 10, 12, 13 and 14 are capped as a percentage of column 8.3 through PercentCap,
      // using the same percentages as the message.
      if (v > PercentCap(current_.c83, PercentOf736(column))) {
        return Fail(PercentMessage736(column), column);
      }
      return true;
    case 15:
      if (v > ChildRelief15Limit(year)) {
        return Fail("Стойността на поле '15.ДО по чл.22в от ЗДДФЛ' не може да е по-голямо от " +
                        LimitText(ChildRelief15Limit(year), year),
                    column);
      }
      return true;
    case 20:
      // A zero column 19 leaves column 20 unlimited; otherwise it may not exceed column 19.
      // ShowColumns disables column 20 while 19 is negative.
      if (current_.c19 != 0 && v > current_.c19) {
        return Fail(
            "Поле '20.Сума по кол.19, удържана от лицето до 31 януари на следващата "
            "година' не може да е по-голяма от поле 19",
            column);
      }
      return true;
    case 21:
      // Column 21 is compared with minus column 19. Example: c19 = -5000 allows at most 5000 in
      // column 21.
      if (current_.c19 != 0 && v > -current_.c19) {
        return Fail(
            "Поле '21.Сума по колона 19, възстановена на лицето до 31 януари на "
            "следващата година' не може да е по-голяма от поле 19",
            column);
      }
      return true;
    default:
      return true;
  }
}

bool CAddChl736::TakeColumn(int column) {
  // The stored text is normalized in place and is then the value converted below.
  std::string& t = text_[column];
  if (!NormalizeAmount(t, 15, false)) {
    const std::string message = AmountMessage736(column);
    return Fail(message, column);
  }
  const int64_t v = AmountToStotinki(t);
  // An unchanged value skips the limits and the recompute, so leaving a field without editing it
  // never raises a message.
  if (v == Value(current_, column)) return true;
  if (!ColumnLimit(column, v)) return false;
  // Works on a copy so that a refused value leaves current_ and the shown columns as they were.
  Chl736Person next = current_;
  Value(next, column) = v;
  if (!RecomputePerson736(next, YearNumber(), box7_)) {
    return Fail(
        "Стойността на сумата в поле 8.3 – сборът от сумите в полета от 8 до 16 е "
        "отрицателна!",
        column);
  }
  current_ = std::move(next);
  ShowColumns();
  return true;
}

bool CAddChl736::Leave(int control) {
  // Leaving the identifier may fill the names from a known person.
  if (control == kIdent) return CheckIdentifier(true);
  if (control == kFirst || control == kMiddle || control == kFamily) return CheckName(control);
  // Disabled typed columns are never judged, whatever text they hold.
  if (IsTyped(control) && Enabled(control)) return TakeColumn(control);
  return true;
}

void CAddChl736::Recompute() {
  // The success flag is ignored here: callers reach this only after a checked change, a removal
  // check or an empty income list.
  RecomputePerson736(current_, YearNumber(), box7_);
  ShowColumns();
}

// Shows the person's columns: computed ones while box 7 is ticked (22 always), typed ones
// while their fields are enabled; 20 or 21 follows the sign of 19.
void CAddChl736::ShowColumns() {
  if (box7_) {
    // Column 19 is shown in whole units, unlike the other columns, which are shown in stotinki
    // text.
    for (int c : {81, 82, 83, 17, 18}) text_[c] = StotinkiText(Value(current_, c));
    text_[19] = WholeUnitsText(current_.c19);
    // With no incomes the enabled state of 20 and 21 is left alone. A zero column 19 enables both.
    if (!current_.incomes.empty()) {
      on_[20] = current_.c19 >= 0;
      on_[21] = current_.c19 <= 0;
    }
  } else {
    for (int c : {81, 82, 83, 17, 18, 19}) text_[c].clear();
  }
  for (int c : kTypedColumns) {
    if (!Enabled(c)) {
      text_[c].clear();
    } else if (Value(current_, c) != 0 || !text_[c].empty()) {
      text_[c] = StotinkiText(Value(current_, c));
    }
  }
  // Column 22 is blank only for a person with neither incomes nor a value in it.
  text_[22] = current_.incomes.empty() && current_.c22 == 0 ? "" : StotinkiText(current_.c22);
}

// The person columns emptied and disabled, as when the person has no income rows.
void CAddChl736::EmptyColumns() {
  // Zeroing the values as well as the texts keeps a later Recompute from bringing back figures for
  // the next person.
  for (int c : kTypedColumns) {
    on_[c] = false;
    Value(current_, c) = 0;
  }
  for (int c : kAllColumns) text_[c].clear();
  for (int c : {81, 82, 83, 17, 18, 19, 22}) Value(current_, c) = 0;
}

std::vector<std::string> CAddChl736::IncomeCells(size_t row) const {
  // Incomes are kept newest first, because AcceptIncome inserts at the front, so display row 0
  // maps to the last element. Example: with 3 incomes, row 0 is index 2.
  const size_t n = current_.incomes.size();
  return Chl736IncomeCells(current_.incomes.at(n - 1 - row), YearNumber());
}

CAddChel736Empl CAddChl736::NewIncomeEditor() {
  // The editor gets its own copy of the incomes for its duplicate check, and the box 7 state as
  // its main-employer flag.
  return CAddChel736Empl(db_, prompter_, YearNumber(), eik_, employer_name_, current_.incomes,
                         box7_);
}

void CAddChl736::AcceptIncome(const Chl736Income& row) {
  // Inserted at the front, which IncomeCells and RemoveIncome undo with their reversed index.
  current_.incomes.insert(current_.incomes.begin(), row);
  header_on_ = false;
  // After the first income, the header and box 7 are locked, because both shape the codes and
  // columns already used.
  on_[kBox7] = false;
  if (box7_) {
    for (int c : kTypedColumns) on_[c] = true;
  } else if (YearNumber() >= 2022) {
    on_[15] = on_[16] = true;
  }
  Recompute();
  person_add_ = true;
}

bool CAddChl736::RemoveIncome(int selected) {
  const size_t n = current_.incomes.size();
  // selected is a display row, oldest first, and it is converted to the storage index below.
  if (selected < 0 || selected >= static_cast<int>(n)) return false;
  if (prompter_.Message("Потвърждавате ли изтриването на записа?", kCaption, MessageIcon::kQuestion,
                        MessageButtons::kYesNo) != Answer::kYes) {
    return false;
  }
  Chl736Person next = current_;
  next.incomes.erase(next.incomes.begin() + static_cast<long>(n - 1 - selected));
  // The removal is tried on a copy: if the remaining incomes would make column 8.3 negative,
  // nothing changes.
  if (!next.incomes.empty() && !RecomputePerson736(next, YearNumber(), box7_)) {
    prompter_.Message(
        "Не може да се изтрие този запис защото:\r\nСтойността на сумата в поле "
        "8.3 – сборът от сумите в полета от 8 до 16 ще стане отрицателна!",
        kCaption, MessageIcon::kError);
    return false;
  }
  current_ = std::move(next);
  // Removing the last income returns the person to the state before any income: box 7 is open
  // again and the person cannot be added.
  if (current_.incomes.empty()) {
    EmptyColumns();
    on_[kBox7] = corr_ >= 0;
    person_add_ = false;
  }
  Recompute();
  return true;
}

bool CAddChl736::ClearIncomes() {
  if (prompter_.Message("Потвърждавате ли изтриването на всички записи?", kCaption,
                        MessageIcon::kQuestion, MessageButtons::kYesNo) != Answer::kYes) {
    return false;
  }
  current_.incomes.clear();
  EmptyColumns();
  on_[kBox7] = corr_ >= 0;
  // Only code 8, which needs no incomes, leaves the person addable with an empty list.
  person_add_ = corr_ == 2;
  Recompute();
  return true;
}

std::vector<std::string> CAddChl736::PersonCells(size_t row) const {
  const Chl736Person& p = persons_.at(row);
  std::vector<std::string> c(kPersonHeaders.size());
  c[0] = std::to_string(p.correction);
  c[1] = p.isEgn ? "Да" : "Не";
  c[2] = p.identifier;
  c[3] = p.firstName;
  c[4] = p.middleName;
  c[5] = p.familyName;
  // A code 8 row shows only its identity and column 22; its box 7 cell and amount cells stay
  // blank.
  if (p.correction != 8) {
    c[6] = p.isMainEmployer ? "Да" : "Не";
    // Value needs a non-const person, so the const row is copied for reading.
    Chl736Person copy = p;
    for (size_t i = 0; i < kAllColumns.size(); ++i) {
      const int col = kAllColumns[i];
      // A main-employer row shows all computed and typed columns; column 22 is set once more after
      // the loop at index 24. Other rows show only columns 15 and 16, from 2022.
      const bool shown =
          p.isMainEmployer ? col != 22 : (col == 15 || col == 16) && YearNumber() >= 2022;
      if (shown) {
        c[7 + i] = col == 19 ? WholeUnitsText(p.c19) : StotinkiText(Value(copy, col));
      }
    }
  }
  c[24] = StotinkiText(p.c22);
  return c;
}

void CAddChl736::ClearCurrent() {
  current_ = Chl736Person{};
  box7_ = false;
  for (int c : {kIdent, kFirst, kMiddle, kFamily}) text_[c].clear();
  EmptyColumns();
  // The correction code chosen stays, with the fields it enabled: the next person follows.
  if (corr_ >= 0) current_.correction = std::atoi(kCorrections[corr_]);
  on_[kBox7] = corr_ >= 0;
  // Code 8 takes no incomes, so its next person is addable straight away.
  income_add_ = corr_ >= 0 && corr_ != 2;
  person_add_ = corr_ == 2;
}

bool CAddChl736::AddPerson() {
  const std::string& ident = Text(kIdent);
  if (ident.empty()) {
    return Fail("Непопълнена стойност на поле '6.ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ'", kIdent);
  }
  if (Text(kFirst).empty()) return Fail("Непопълнена стойност на поле '2.Собствено име'", kFirst);
  if (Text(kFamily).empty()) return Fail("Непопълнена стойност на поле '4.Фамилно име'", kFamily);
  // The fields once more: a text typed without leaving its field is judged here.
  if (!CheckIdentifier(false) || !CheckName(kFirst) || !CheckName(kMiddle) || !CheckName(kFamily)) {
    return false;
  }
  for (int c : kTypedColumns) {
    // Columns 20 and 21 are left for later, so they are judged against the column 19 that the
    // other columns produce.
    if (c != 20 && c != 21 && Enabled(c) && !TakeColumn(c)) return false;
  }
  const Chl736Person& p = current_;
  // The combined cap: 12, 13 and 14 together may not exceed 65% of 8.3, even when each stays below
  // its own share.
  if (p.c12 + p.c13 + p.c14 > PercentCap(p.c83, 65)) {
    return Fail(
        "Сумата от стойностите в полета 12, 13 и 14 не може да надвишава 65% от "
        "стойността на поле 8.3!",
        kIdent);
  }
  if (p.correction != 8) {
    if (p.incomes.empty()) {
      return Fail("Няма данни за изплатени доходи от текущия работодател", kIncomeAdd);
    }
    // A main-employer person needs at least one 101 or 103 income paid by this employer.
    if (box7_ && std::none_of(p.incomes.begin(), p.incomes.end(), [&](const Chl736Income& r) {
          return r.payerEik == eik_ && (r.code == "101" || r.code == "103");
        })) {
      return Fail("Няма данни за изплатени доходи с код 101 или 103 от текущия работодател",
                  kIncomeAdd);
    }
  }
  // Checked again because 8.3 may have dropped after these columns were taken, and TakeColumn only
  // checks the column being changed.
  for (int c : {9, 10, 12, 13, 14}) {
    if (Value(current_, c) > PercentCap(p.c83, PercentOf736(c))) {
      return Fail(PercentMessage736(c), c);
    }
  }
  // A person who is not the main employer and has a refunded amount on any income must have a
  // child relief in column 15 or 16.
  if (!box7_ && p.correction != 8 && p.c15 + p.c16 == 0 &&
      std::any_of(p.incomes.begin(), p.incomes.end(),
                  [](const Chl736Income& r) { return r.refund > 0; })) {
    return Fail(
        "Липсва стойност в колона 15 'Дан. облекчение за деца по чл.22в от ЗДДФЛ' и/ "
        "или 16 'Дан. облекчение за деца по чл. 22г от ЗДДФЛ'",
        15);
  }
  for (int c : {20, 21}) {
    if (Enabled(c) && !TakeColumn(c)) return false;
  }
  const std::string key = PersonKey(ident, current_.isEgn);
  int held = 0;
  // person_keys_ counts how many stored rows use each key, so duplicates already loaded are also
  // counted.
  if (const auto it = person_keys_.find(key); it != person_keys_.end()) held = it->second;
  const Chl736Person* edited = Editing() ? &persons_[edit_index_] : nullptr;
  // Example: editing the only row with key "1" plus the identifier gives held 1 - 1 = 0, so saving
  // it unchanged passes.
  if (edited && PersonKey(edited->identifier, edited->isEgn) == key) {
    --held;  // the row being edited does not count against itself
  }
  if (held > 0) return Fail("Вече има попълнени данни за това лице", kIdent);
  current_.identifier = ident;
  current_.firstName = Text(kFirst);
  current_.middleName = Text(kMiddle);
  current_.familyName = Text(kFamily);
  // A code 8 person is never stored as the main employer, whatever box 7 showed.
  current_.isMainEmployer = current_.correction != 8 && box7_;
  if (Editing()) {
    // The old key is released before the row is replaced, so a changed identifier frees its
    // previous key.
    Unindex(persons_[edit_index_]);
    persons_[edit_index_] = current_;
    edit_index_ = -1;
  } else {
    persons_.push_back(current_);
  }
  ++person_keys_[key];
  ClearCurrent();
  // Adding a person locks the header, just as adding an income does.
  header_on_ = false;
  focus_ = kIdent;
  return true;
}

std::string CAddChl736::PersonKey(const std::string& identifier, bool is_egn) {
  // The "1" or "0" prefix keeps an identifier typed as an EGN apart from the same digits of
  // another type.
  return (is_egn ? "1" : "0") + identifier;
}

void CAddChl736::IndexPersons() {
  person_keys_.clear();
  for (const Chl736Person& p : persons_) ++person_keys_[PersonKey(p.identifier, p.isEgn)];
}

void CAddChl736::Unindex(const Chl736Person& p) {
  const auto it = person_keys_.find(PersonKey(p.identifier, p.isEgn));
  // A key whose count reaches zero is erased, so find() in AddPerson sees only keys still in use.
  if (it != person_keys_.end() && --it->second == 0) person_keys_.erase(it);
}

void CAddChl736::EditPerson(int selected) {
  // The edit changed only current_, so cancelling leaves the stored row as it was.
  if (Editing()) {  // "Отказ": the stored copy stays as it was
    edit_index_ = -1;
    ClearCurrent();
    return;
  }
  if (selected < 0 || selected >= static_cast<int>(persons_.size())) return;
  // Only unsaved income rows prompt a warning; typed names or columns alone are dropped without
  // asking.
  if (!current_.incomes.empty() &&
      prompter_.Message("Имате въведени данни! При редакция на въведения запис ще ги "
                        "загубите!\r\nДа редактирам ли въведния запис?",
                        kCaption, MessageIcon::kQuestion, MessageButtons::kYesNo) != Answer::kYes) {
    return;
  }
  ClearCurrent();
  saved_ = persons_[selected];
  edit_index_ = selected;
  current_ = saved_;
  box7_ = current_.correction != 8 && current_.isMainEmployer;
  // Maps the stored code back to its index in kCorrections: 8 to 2, 1 to 1, anything else to 0.
  corr_ = current_.correction == 8 ? 2 : current_.correction == 1 ? 1 : 0;
  text_[kIdent] = current_.identifier;
  text_[kFirst] = current_.firstName;
  text_[kMiddle] = current_.middleName;
  text_[kFamily] = current_.familyName;
  for (int c : {kIdent, kFirst, kMiddle, kFamily, kIsEgn}) on_[c] = true;
  // Box 7 of a stored row stays fixed once it has incomes, as it did when the row was entered.
  on_[kBox7] = current_.incomes.empty();
  income_add_ = corr_ != 2;
  person_add_ = true;
  if (!current_.incomes.empty()) {
    if (box7_) {
      for (int c : kTypedColumns) on_[c] = true;
    } else if (YearNumber() >= 2022) {
      on_[15] = on_[16] = true;
    }
  }
  for (int c : kTypedColumns) {
    // Fills every enabled typed column, zeros included, so the edited values can be seen.
    if (Enabled(c)) text_[c] = StotinkiText(Value(current_, c));
  }
  Recompute();
  focus_ = kIdent;
}

bool CAddChl736::RemovePerson(int selected) {
  // Refused while editing, because erasing would shift the rows that edit_index_ points into.
  if (selected < 0 || selected >= static_cast<int>(persons_.size()) || Editing()) return false;
  if (prompter_.Message("Потвърждавате ли изтриването на записа?", kCaption, MessageIcon::kQuestion,
                        MessageButtons::kYesNo) != Answer::kYes) {
    return false;
  }
  // The key is released before the row goes, so the same person can be added again.
  Unindex(persons_[selected]);
  persons_.erase(persons_.begin() + selected);
  if (current_.incomes.empty()) EmptyColumns();
  Recompute();
  return true;
}

CDlgChl736Details CAddChl736::Details(int selected) const {
  if (selected < 0 || selected >= static_cast<int>(persons_.size())) {
    // An invalid selection gives an empty details list, not an error.
    return CDlgChl736Details(YearNumber(), {});
  }
  // Oldest first, as the income list shows them.
  std::vector<Chl736Income> rows(persons_[selected].incomes.rbegin(),
                                 persons_[selected].incomes.rend());
  return CDlgChl736Details(YearNumber(), std::move(rows));
}

bool CAddChl736::ButtonEnabled(int button, int person_selected, int income_selected) const {
  switch (button) {
    case kSave:
      return !persons_.empty() && !Editing();
    case kPersonRemove:
    case kDetails:
      return person_selected >= 0 && !Editing();
    case kPersonEdit:
      return person_selected >= 0 || Editing();
    case kPersonAdd:
      // Needs a chosen correction code; person_add_ then tracks whether the current person is
      // complete enough to add.
      return person_add_ && corr_ >= 0;
    case kIncomeAdd:
      return income_add_ && corr_ >= 0 && corr_ != 2;
    case kIncomeRemove:
      return income_selected >= 0;
    case kIncomeClear:
      return !current_.incomes.empty();
    case kBox7:
      return Enabled(kBox7) && current_.incomes.empty() && corr_ >= 0;
    default:
      // Any other control number is enabled exactly as its editor flag says.
      return Enabled(button);
  }
}

bool CAddChl736::Save() {
  // The same rule as the button: nothing is written while a row is being edited or the list is
  // empty.
  if (!ButtonEnabled(kSave, -1, -1)) return false;
  try {
    // A new statement gets its ID here, so a later Save passes that ID instead of -1.
    id_ = SaveChl736(db_, id_, eik_, year_, is_term_, persons_);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kCaption);
    return false;
  }
  return true;
}

}  // namespace tarv
