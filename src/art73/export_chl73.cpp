/*
 * Turns a stored Art. 73 statement into one of four files: the dec731 or dec736 XML, or a
 * semicolon CSV of either paragraph converted to Windows-1251. BuildChl73File picks the builder by
 * kind, and each builder returns bytes, a refusal text, or no_employer when the XML header finds
 * no EMPLOYER row. WriteChl73File maps that content to an outcome and writes the bytes through
 * AtomicExport. CChl73Export asks for the path inside the export folder and shows any error. The
 * paragraph 6 builders read the person and income join once into memory and group it per person
 * before writing anything.
 */
#include "art73/export_chl73.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "art73/chlen73.h"
#include "platform/settings.h"
#include "store/atomic_export.h"
#include "text/cp1251.h"
#include "text/format.h"
#include "text/xml_writer.h"

namespace tarv {
namespace chl73_export {

// ---- Values as the files write them

// A text written only when not NULL and not blank (spaces only); written as stored.
bool HasText(const Variant& v) {
  // find_first_not_of also returns npos for an empty text, so "" is skipped just like "   ".
  return !v.IsNull() && v.AsText().find_first_not_of(' ') != std::string::npos;
}
// Not NULL and not empty.
bool Filled(const Variant& v) { return !v.IsNull() && !v.AsText().empty(); }
// Written only when not NULL and greater than 0.
bool Positive(const Variant& v) { return !v.IsNull() && v.AsDouble() > 0; }

std::string Int(const Variant& v) { return std::to_string(v.AsInt()); }
// The plain amount form used by the XML and by the paragraph 6 income cells; CsvText::Amount is
// the variant with the user's decimal separator.
std::string Amount(const Variant& v) { return FormatAmount(v.AsDouble()); }

// The statement year compared as text, as the stored years are 4-digit texts.
bool YearAfter2021(const std::string& year) { return year > "2021"; }

// The first character of `text` without a Windows-1251 byte (or a control character a text
// file should not carry), for the refusal of a CSV file.
std::optional<char32_t> UnwritableCharacter(std::string_view text) {
  // Tab (0x09) is the only control character let through; the scan stops at the first other code
  // point below 0x20 or the first one CodePointToCp1251 maps to a negative value.
  for (char32_t cp : Utf8ToCodePoints(text)) {
    const bool control = cp < 0x20 && cp != 0x09;
    if (control || CodePointToCp1251(cp) < 0) return cp;
  }
  return std::nullopt;
}

// `row` is the count the builder kept when the line was added; the CSV header line is checked as
// row 0.
std::string RowRefusal(int row, char32_t cp) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  // A control character is not printed itself, only its code, so cp 0x01 reads "(U+0001)"; a
  // printable one such as 中 appears quoted before "(U+4E2D)".
  const std::string shown = cp < 0x20 ? std::string() : "„" + CodePointsToUtf8(std::u32string(1, cp)) + "“ ";
  return "Ред " + std::to_string(row) + " съдържа знака " + shown + "(" + code +
         "), който няма място в кодовата таблица Windows-1251. Поправете текста и запишете "
         "отново.";
}

// ---- dec731 / dec736 header

// Writes isterm, year and part1. False when the EMPLOYER row of `eik` is missing.
bool WriteHeader(Database& db, XmlWriter& w, const std::string& eik,
                 const Chl73Statement& statement) {
  // The employer is read before isterm and year, so a missing row returns before any element of
  // the header is written.
  Recordset e = db.Query(
      "SELECT NAME, MOBIL, PHONE, EMAIL, REPRESANT_NAME, REPRESANT_EGN FROM EMPLOYER "
      "WHERE EIK = ?",
      {eik});
  if (e.IsEOF()) return false;
  w.TextElement("isterm", statement.IS_TERM ? "1" : "0");
  w.TextElement("year", statement.YEAR_D);
  w.StartElement("part1");
  w.TextElement("eik", eik);
  // NAME is written whenever it is not NULL, even empty, while the other employer columns need
  // Filled.
  if (!e.GetField("NAME").IsNull()) w.TextElement("name", e.Text("NAME"));
  // The mobile number wins; PHONE is written only when MOBIL is NULL or empty, and at most one
  // phone element appears.
  if (Filled(e.GetField("MOBIL"))) {
    w.TextElement("phone", e.Text("MOBIL"));
  } else if (Filled(e.GetField("PHONE"))) {
    w.TextElement("phone", e.Text("PHONE"));
  }
  if (Filled(e.GetField("EMAIL"))) w.TextElement("mail", e.Text("EMAIL"));
  if (Filled(e.GetField("REPRESANT_NAME"))) w.TextElement("reprname", e.Text("REPRESANT_NAME"));
  if (Filled(e.GetField("REPRESANT_EGN"))) w.TextElement("reprident", e.Text("REPRESANT_EGN"));
  w.EndElement();
  return true;
}

// The writer's refusal, or the generic message for a failure of the library; `where` names
// the row of the statement when the failure happened inside one.
std::string XmlRefusal(const XmlWriter& w, const std::string& where) {
  // Only a text the writer refused carries its own message and row; any other failure of the
  // writer gets the generic kXmlElementProblemMessage without the row.
  if (w.error() != XmlWriteError::kRefusedText) return kXmlElementProblemMessage;
  return where.empty() ? w.message() : where + ": " + w.message();
}

Chl73FileContent Finish(XmlWriter& w, const std::string& where) {
  Chl73FileContent out;
  // An empty optional means the writer failed somewhere; the refusal then explains it instead of
  // returning bytes.
  std::optional<std::string> bytes = w.Finish();
  if (!bytes) {
    out.refusal = XmlRefusal(w, where);
    return out;
  }
  out.bytes = std::move(*bytes);
  return out;
}

// ---- dec731

Chl73FileContent BuildXml731(Database& db, const std::string& eik,
                             const Chl73Statement& statement) {
  XmlWriter w;
  w.StartSchemaRoot("dec731");
  // An absent employer is reported only as no_employer; WriteChl73File turns it into kNoEmployer
  // with no message.
  if (!WriteHeader(db, w, eik, statement)) return {.no_employer = true};
  // A text refused inside the header, such as the employer name, is reported without a row.
  if (!w.ok()) return Finish(w, "");
  w.StartElement("part2");
  Recordset r =
      db.Query("SELECT * FROM CHL73_DETAILS1 WHERE ID_P = ? ORDER BY POR, ID", {statement.ID});
  int row = 0;
  // The loop stops after the first row the writer failed on, so `row` still names that row in the
  // refusal.
  for (; !r.IsEOF() && w.ok(); r.MoveNext()) {
    ++row;
    auto v = [&](const char* column) -> const Variant& { return r.GetField(column); };
    w.StartElement("rowsenum");
    if (!v("C01").IsNull()) w.TextElement("correctioncode", Int(v("C01")));
    // foreign is written only together with an identifier type: a row with C02 but a NULL C03
    // omits both elements.
    if (!v("C03").IsNull() && !v("C02").IsNull()) {
      w.TextElement("foreign", v("C02").AsBool() ? "1" : "0");
    }
    if (!v("C03").IsNull()) w.TextElement("identtype", Int(v("C03")));
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"ident", "C04"},      {"birthdate", "C05"}, {"firstname", "C06"},
        {"secondname", "C07"}, {"thirdname", "C08"}, {"countrycode", "C09"}};
    for (const auto& [element, column] : kTexts) {
      if (HasText(v(column))) w.TextElement(element, v(column).AsText());
    }
    // The income code is written as stored, even when empty; the amounts follow whenever they are
    // not NULL, so a stored 0 is written as an amount.
    if (!v("C10").IsNull()) w.TextElement("incomecode", v("C10").AsText());
    if (!v("C11").IsNull()) w.TextElement("income", Amount(v("C11")));
    if (!v("C12").IsNull()) w.TextElement("healthins", Amount(v("C12")));
    if (!v("C13").IsNull()) w.TextElement("tax", Amount(v("C13")));
    if (!v("C14").IsNull()) w.TextElement("persons", Int(v("C14")));
    // The transforming enterprise's EIK needs Filled, so an empty stored text writes no element.
    if (Filled(v("C15"))) w.TextElement("eiktransfrom", v("C15").AsText());
    w.EndElement();
  }
  return Finish(w, w.ok() ? "" : "Ред " + std::to_string(row));
}

// ---- dec736

// The person rows of a paragraph 6 statement joined with their income rows: one result row
// per income row, person columns repeated, or one row without income for a person who has
// none. Income rows keep the order of their storage.
constexpr const char* kJoin736 =
    "SELECT t.ID AS T_ID, t.C01 AS T_C01, t.C02 AS T_C02, t.C03 AS T_C03, t.C04 AS T_C04, "
    "t.C05 AS T_C05, t.C06 AS T_C06, t.C07 AS T_C07, t.C81, t.C82, t.C83, t.C08 AS T_C08, "
    "t.C09 AS T_C09, t.C10 AS T_C10, t.C11, t.C12, t.C13, t.C14, t.C15, t.C16, t.C17, t.C18, "
    "t.C19, t.C20, t.C21, t.C22, d.ID_D, d.C01 AS D_C01, d.C021, d.C022, d.C03 AS D_C03, "
    "d.C04 AS D_C04, d.C05 AS D_C05, d.C07 AS D_C07, d.C07A, d.C07B, d.C08 AS D_C08, "
    "d.C09 AS D_C09, d.C10 AS D_C10, d.C23 "
    "FROM CHL73_DETAILS6 t LEFT JOIN CHL736_EMPL d ON t.ID = d.ID_D WHERE t.ID_P = ? "
    "ORDER BY t.ID, d.ID_D, d.rowid";

// The joined rows read once into memory, with their columns by name.
class Rows736 {
 public:
  // Copies every field of every row, consuming the recordset up to EOF, so later lookups no longer
  // use its cursor.
  explicit Rows736(Recordset& rs) {
    for (int i = 0; i < rs.FieldCount(); ++i) names_.push_back(rs.FieldName(i));
    for (; !rs.IsEOF(); rs.MoveNext()) {
      std::vector<Variant>& row = rows_.emplace_back();
      for (int i = 0; i < rs.FieldCount(); ++i) row.push_back(rs.GetField(i));
    }
  }
  size_t size() const { return rows_.size(); }
  // Looks the name up linearly with an exact match, so the aliases of kJoin736 (T_C01, D_C03, C81
  // and so on) are the names to pass; an unknown name throws DbError, which Export shows.
  const Variant& Field(size_t row, std::string_view column) const {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == column) return rows_[row][i];
    }
    throw DbError("Липсва колона " + std::string(column));
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::vector<Variant>> rows_;
};

// One result row.
class Row736 {
 public:
  // Keeps a reference to the Rows736, which must outlive it; every Row736 here lives inside the
  // builder that owns its Rows736.
  Row736(const Rows736& rows, size_t index) : rows_(rows), index_(index) {}
  const Variant& operator()(const char* column) const { return rows_.Field(index_, column); }

 private:
  const Rows736& rows_;
  size_t index_;
};

// One person: its first result row and the result rows that carry an income row (none for a
// person without income rows).
struct Person736 {
  size_t first = 0;
  std::vector<size_t> income;
};

// kJoin736 orders by t.ID, so the rows of one person are adjacent and a new Person736 starts
// whenever T_ID changes. Example: T_ID 5, 5, 7 with ID_D 11, 12, NULL gives {first 0, income 0 and
// 1} and {first 2, no income}. The initial `last` of 0 is never compared for row 0 because
// `persons` is still empty.
std::vector<Person736> GroupPersons(const Rows736& rows) {
  std::vector<Person736> persons;
  int64_t last = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int64_t id = rows.Field(i, "T_ID").AsInt();
    if (persons.empty() || id != last) persons.push_back({i, {}});
    last = id;
    // The LEFT JOIN gives a person without income rows one result row with a NULL ID_D, which adds
    // nothing to `income`.
    if (!rows.Field(i, "ID_D").IsNull()) persons.back().income.push_back(i);
  }
  return persons;
}

// Income code, employer EIK and name and the income are written for every income row; the other
// amounts only when positive, or for the advance tax when not NULL.
void WriteIncome736(XmlWriter& w, const Row736& v, const std::string& year) {
  w.StartElement("rowsenum");
  w.TextElement("incomecode", v("D_C01").AsText());
  w.TextElement("employereik", v("C021").AsText());
  w.TextElement("employername", v("C022").AsText());
  w.TextElement("income", Amount(v("D_C03")));
  if (Positive(v("D_C04"))) w.TextElement("healthinsbg", Amount(v("D_C04")));
  if (Positive(v("D_C05"))) w.TextElement("healthinsforeign", Amount(v("D_C05")));
  if (!v("D_C07").IsNull()) w.TextElement("advancetax", Amount(v("D_C07")));
  // The refund and deducted tax elements are written only when the statement year is exactly the
  // text "2022".
  if (year == "2022") {
    if (!v("C07A").IsNull()) w.TextElement("refundamount", Amount(v("C07A")));
    if (!v("C07B").IsNull()) w.TextElement("deductedtax", Amount(v("C07B")));
  }
  if (Positive(v("D_C08"))) w.TextElement("taxreductiondisabled", Amount(v("D_C08")));
  if (Positive(v("D_C09"))) w.TextElement("taxreductionins", Amount(v("D_C09")));
  if (Positive(v("D_C10"))) w.TextElement("taxreductionhealthins", Amount(v("D_C10")));
  if (Filled(v("C23"))) w.TextElement("eiktransfrom", v("C23").AsText());
  w.EndElement();
}

void WriteTotals736(XmlWriter& w, const Row736& v, const std::string& year) {
  auto number = [&](const char* element, const char* column) {
    if (!v(column).IsNull()) w.TextElement(element, Amount(v(column)));
  };
  auto positive = [&](const char* element, const char* column) {
    if (Positive(v(column))) w.TextElement(element, Amount(v(column)));
  };
  // A main employer (T_C07) gets the full taxbase49 block; any other person gets, after 2021, a
  // taxbase49 holding only the two child reductions, and for 2021 or earlier no taxbase49 at all.
  if (v("T_C07").AsBool()) {
    number("taxbase251", "C81");
    number("taxbase253", "C82");
    w.StartElement("taxbase49");
    number("taxbase", "C83");
    positive("taxreductiondisabled", "T_C08");
    positive("taxreductionins", "T_C09");
    positive("taxreductionhealthins", "T_C10");
    positive("taxreductionretire", "C11");
    positive("taxreductiondonation01", "C12");
    positive("taxreductiondonation02", "C13");
    positive("taxreductiondonation03", "C14");
    positive("taxreductionchildren", "C15");
    positive("taxreductionchildrendisab", "C16");
    number("taxbase491", "C17");
    number("tax", "C18");
    number("diff18", "C19");
    // C19 picks the settlement element: a positive difference writes sum19deducted, a negative one
    // sum19refund, and exactly 0 writes both.
    const double d = v("C19").AsDouble();
    if (d >= 0) number("sum19deducted", "C20");
    if (d <= 0) number("sum19refund", "C21");
    w.EndElement();
  } else if (YearAfter2021(year)) {
    w.StartElement("taxbase49");
    positive("taxreductionchildren", "C15");
    positive("taxreductionchildrendisab", "C16");
    w.EndElement();
  }
  // sumtaxdeducted is written for every non-deleting person, outside taxbase49.
  number("sumtaxdeducted", "C22");
}

Chl73FileContent BuildXml736(Database& db, const std::string& eik,
                             const Chl73Statement& statement) {
  XmlWriter w;
  w.StartSchemaRoot("dec736");
  if (!WriteHeader(db, w, eik, statement)) return {.no_employer = true};
  if (!w.ok()) return Finish(w, "");
  w.StartElement("part2");
  Recordset result = db.Query(kJoin736, {statement.ID});
  // The join is read fully into memory first so that GroupPersons can group the rows by person
  // before writing.
  const Rows736 rs(result);
  const std::vector<Person736> persons = GroupPersons(rs);
  int row = 0;
  for (const Person736& p : persons) {
    // Checked before the count, so `row` counts persons, not join rows, and names the person the
    // writer failed on.
    if (!w.ok()) break;
    ++row;
    const Row736 v(rs, p.first);
    w.StartElement("rowsenum");
    if (!v("T_C01").IsNull()) w.TextElement("correctioncode", Int(v("T_C01")));
    if (HasText(v("T_C03"))) w.TextElement("firstname", v("T_C03").AsText());
    if (HasText(v("T_C04"))) w.TextElement("secondname", v("T_C04").AsText());
    if (HasText(v("T_C05"))) w.TextElement("thirdname", v("T_C05").AsText());
    // identtype is the inverse of T_C02: a true T_C02 writes 0, a false one writes 1.
    w.TextElement("identtype", v("T_C02").AsBool() ? "0" : "1");
    if (HasText(v("T_C06"))) w.TextElement("ident", v("T_C06").AsText());
    // Correction code 8 writes only the identifying elements: no ismainemployer, income data or
    // totals.
    const bool deleting = !v("T_C01").IsNull() && v("T_C01").AsInt() == 8;
    if (!deleting) {
      w.TextElement("ismainemployer", v("T_C07").AsBool() ? "1" : "0");
      w.StartElement("incomedata");
      w.StartElement("incomerows");
      // Income rows are written in the order of p.income, which follows the storage order of the
      // join.
      for (size_t i : p.income) WriteIncome736(w, Row736(rs, i), statement.YEAR_D);
      w.EndElement();
      WriteTotals736(w, Row736(rs, p.first), statement.YEAR_D);
      w.EndElement();
    }
    w.EndElement();
  }
  return Finish(w, w.ok() ? "" : "Ред " + std::to_string(row));
}

// ---- CSV

constexpr const char* kCsv731Header =
    "Код корекция;ЧФЛ;Тип Идетификатор;ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ/ЕИК;Дата на "
    "раждане;Собствено име/наименование;Презиме;Фамилно име;Код на държава;Код на дохода;Брутен "
    "размер на дохода;Удържани ЗОВ;Удържан данък по ЗДДФЛ;Брой лица;ЕИК на преобразуващото се "
    "предприятие;";
constexpr const char* kCsv736PersonHeader =
    "Код корекция;Собствено име;Презиме;Фамилно име;Тип Идетификатор;ЕГН/ЛН/ЛНЧ/Сл. № от "
    "регистъра на ГЪФ;Работодател;";
// The two income headers differ only in the third cell (Облагаем доход against Доход); BuildCsv736
// picks one by comparing the year text with "2021".
constexpr const char* kCsv736IncomeHeaderTo2021 =
    "1.Код доход;2.1ЕИК;2.2.Наименование/Име;3.Облагаем доход;4.Уд.ЗОВ в БГ;5.Вн.ЗОВ в "
    "чужб.;7.Авансов данък;8.Д.обл.....;9.Д.обл........;10.Д.обл.......;23.ЕИК на "
    "преобр.предпр.;";
constexpr const char* kCsv736IncomeHeaderFrom2022 =
    "1.Код доход;2.1ЕИК;2.2.Наименование/Име;3.Доход;4.Уд.ЗОВ в БГ;5.Вн.ЗОВ в "
    "чужб.;7.Авансов данък;8.Д.обл.....;9.Д.обл........;10.Д.обл.......;23.ЕИК на "
    "преобр.предпр.;";

// The lines of a paragraph 6 person's totals: the text before the value cell.
constexpr const char* kLine81 = "'8.1;Годишна данъчна основа по чл. 25, ал. 1 от ЗДДФЛ;;;;;;;;;";
// The totals labels go through Line rather than DataLine, so the dots in texts such as "8.1" or
// "чл. 25" stay as they are.
constexpr const char* kLine82 = "'8.2;Годишна данъчна основа по чл. 25, ал. 3 от ЗДДФЛ;;;;;;;;;";
constexpr const char* kLine83 = "'8.3;Годишна данъчна основа по чл. 49 от ЗДДФЛ ;;;;;;;;;";
constexpr const char* kLine8 =
    "8;Данъчно облекчение за лица с намалена работоспо-собност по чл. 18, ал. 1 или ал. 2 от "
    "ЗДДФЛ;;;;;;;;;";
constexpr const char* kLine9 =
    "9;Данъчно облекчение за лични вноски за доброволно осигуряване по чл. 19,  ал. 1 или   ал. "
    "2 от ЗДДФЛ;;;;;;;;;";
constexpr const char* kLine10 =
    "10;Данъчно облекчение за лични вноски за доброволно здравно осигуряване и за застраховки "
    "'Живот' по чл. 19, ал. 1 или ал. 2;;;;;;;;;";
constexpr const char* kLine11 =
    "11;Данъчно облекчение за лични вноски за осигурителен стаж при пенсиониране по чл. 20 от "
    "ЗДДФЛ;;;;;;;;;";
constexpr const char* kLine12 =
    "12;Данъчно облекчение за дарения по чл. 22 от ЗДДФЛ,  в т.ч. за:дарения в полза на лица с "
    "код 01;;;;;;;;;";
constexpr const char* kLine13 =
    "13;Данъчно облекчение за дарения по чл. 22 от ЗДДФЛ,  в т.ч. за:дарения в полза на лица с "
    "код 02;;;;;;;;;";
constexpr const char* kLine14 =
    "14;Данъчно облекчение за дарения по чл. 22 от ЗДДФЛ,  в т.ч. за:дарения в полза на лица с "
    "код 03;;;;;;;;;";
constexpr const char* kLine15 = "15;Данъчно облекчение за деца по чл. 22в от ЗДДФЛ;;;;;;;;;";
constexpr const char* kLine16 =
    "16;Данъчно облекчение за деца с увреждания по чл. 22г от ЗДДФЛ;;;;;;;;;";
constexpr const char* kLine17 =
    "17;Годишна данъчна основа по чл. 49, ал. 1 от ЗДДФЛ след намаленията (сумата в колона 6 на "
    "ред 8.3 – сборът от сумите в колони от 8 до 16 на ред 8.3);;;;;;;;;";
constexpr const char* kLine18 =
    "18;Дължим годишен данък, определен по реда на чл. 49 от ЗДДФЛ (колона 17 х 10%);;;;;;;;;";
constexpr const char* kLine19 =
    "19;Разлика между колона 18 и сбора от сумите в колона 7 за доходите с код 101 и 103;;;;;;;;;";
constexpr const char* kLine20 =
    "20;Сума по колона 19, удържана от лицето до 31 януари на следващата година;;;;;;;;;";
constexpr const char* kLine21 =
    "21;Сума по колона 19, възстановена на лицето до 31 януари на следващата година;;;;;;;;;";
constexpr const char* kLine22 =
    "22;Общ размер на удържания данък за доходите по трудови правоотношения(сборът от сумите в "
    "колона 7 + колона 20 – колона 21, ако са попълнени);;;;;;;;;";

// Builds a CSV file line by line in UTF-8 and converts it once at the end; the first line
// holding a character without a Windows-1251 byte refuses the file.
class CsvText {
 public:
  explicit CsvText(char decimal) : decimal_(decimal) {}

  // A line of data of row `row`: every "." becomes the user's decimal separator.
  void DataLine(std::string line, int row) {
    // With ',' the amount "12.50" becomes "12,50"; a dot in any other cell of the same line
    // changes as well.
    if (decimal_ != '.') {
      for (char& c : line) {
        if (c == '.') c = decimal_;
      }
    }
    Line(line, row);
  }
  void Line(const std::string& line, int row) {
    // Only the first unwritable character is kept; later lines are still appended, but Finish then
    // returns only the refusal.
    if (refusal_.empty()) {
      if (const std::optional<char32_t> cp = UnwritableCharacter(line)) {
        refusal_ = RowRefusal(row, *cp);
      }
    }
    text_ += line;
    text_ += "\r\n";
  }
  // An amount cell with the user's decimal separator.
  std::string Amount(const Variant& v) const {
    // Used by the totals lines, which go through Line and so need their separator set here.
    std::string a = FormatAmount(v.AsDouble());
    for (char& c : a) {
      if (c == '.') c = decimal_;
    }
    return a;
  }

  Chl73FileContent Finish() const {
    Chl73FileContent out;
    if (!refusal_.empty()) {
      out.refusal = refusal_;
    } else {
      // The whole text is converted once, only when no line was refused; on a refusal the text is
      // dropped.
      out.bytes = Utf8ToCp1251(text_);
    }
    return out;
  }

 private:
  char decimal_;
  std::string text_, refusal_;
};

Chl73FileContent BuildCsv731(Database& db, const Chl73Statement& statement, char decimal) {
  CsvText csv(decimal);
  // The header goes through Line, so its texts keep their dots and it is checked as row 0.
  csv.Line(kCsv731Header, 0);
  Recordset r =
      db.Query("SELECT * FROM CHL73_DETAILS1 WHERE ID_P = ? ORDER BY POR, ID", {statement.ID});
  int row = 0;
  for (; !r.IsEOF(); r.MoveNext()) {
    ++row;
    auto v = [&](const char* column) -> const Variant& { return r.GetField(column); };
    std::string line;
    auto cell = [&](const std::string& text) { line += text + ";"; };
    // A NULL column gives an empty cell, so every data line keeps one cell per header cell.
    auto if_not_null = [&](const char* column, const std::string& text) {
      cell(v(column).IsNull() ? std::string() : text);
    };
    if_not_null("C01", Int(v("C01")));
    if_not_null("C02", v("C02").AsBool() ? "1" : "0");
    if_not_null("C03", Int(v("C03")));
    // The identifier and the birth date get a leading apostrophe, as the EIK cells below and in
    // paragraph 6 do.
    if_not_null("C04", "'" + v("C04").AsText());
    if_not_null("C05", "'" + v("C05").AsText());
    // These five text columns are written with no NULL check.
    for (const char* column : {"C06", "C07", "C08", "C09", "C10"}) cell(v(column).AsText());
    for (const char* column : {"C11", "C12", "C13"}) if_not_null(column, Amount(v(column)));
    if_not_null("C14", Int(v("C14")));
    cell(Filled(v("C15")) ? "'" + v("C15").AsText() : std::string());
    // DataLine converts the dots of the amounts to the user's separator.
    csv.DataLine(line, row);
  }
  return csv.Finish();
}

// Each person writes its header line and its own line; unless deleting, an empty line, the income
// header, the income lines, the totals and a closing empty line follow.
Chl73FileContent BuildCsv736(Database& db, const Chl73Statement& statement, char decimal) {
  CsvText csv(decimal);
  Recordset result = db.Query(kJoin736, {statement.ID});
  const Rows736 rs(result);
  const std::vector<Person736> persons = GroupPersons(rs);
  const std::string& year = statement.YEAR_D;
  int row = 0;
  for (const Person736& p : persons) {
    ++row;
    const Row736 t(rs, p.first);
    csv.Line(kCsv736PersonHeader, row);
    std::string person;
    person += (t("T_C01").IsNull() ? "" : Int(t("T_C01"))) + ";";
    for (const char* column : {"T_C03", "T_C04", "T_C05"}) person += t(column).AsText() + ";";
    // Same inversion as the XML identtype: a true T_C02 writes 0.
    person += t("T_C02").AsBool() ? "0;" : "1;";
    person += (t("T_C06").IsNull() ? "" : "'" + t("T_C06").AsText()) + ";";
    const bool deleting = !t("T_C01").IsNull() && t("T_C01").AsInt() == 8;
    const bool main_employer = t("T_C07").AsBool();
    // A correction-8 person's line has no Работодател cell, and its block ends right after it,
    // without an empty line.
    if (!deleting) person += main_employer ? "Основен;" : "Не е основен;";
    csv.Line(person, row);
    if (deleting) continue;

    csv.Line("", row);
    // The year is compared as text: "2021" and any earlier year take the header with Облагаем
    // доход.
    csv.Line(year <= "2021" ? kCsv736IncomeHeaderTo2021 : kCsv736IncomeHeaderFrom2022, row);
    for (size_t i : p.income) {
      const Row736 d(rs, i);
      // The employer EIK cell gets an apostrophe; income lines go through DataLine, so their
      // amounts take the user's separator.
      std::string line = d("D_C01").AsText() + ";'" + d("C021").AsText() + ";" +
                         d("C022").AsText() + ";" + FormatAmount(d("D_C03").AsDouble()) + ";";
      auto positive = [&](const char* column) {
        line += (Positive(d(column)) ? FormatAmount(d(column).AsDouble()) : "") + ";";
      };
      positive("D_C04");
      positive("D_C05");
      line += (d("D_C07").IsNull() ? "" : FormatAmount(d("D_C07").AsDouble())) + ";";
      positive("D_C08");
      positive("D_C09");
      positive("D_C10");
      line += (Filled(d("C23")) ? "'" + d("C23").AsText() : "") + ";";
      csv.DataLine(line, row);
    }

    const Row736 v(rs, p.first);
    // A totals line: the text, then the value cell (empty when the value is missing).
    auto total = [&](const char* text, const char* column, bool present) {
      csv.Line(std::string(text) + (present ? csv.Amount(v(column)) : "") + ";", row);
    };
    auto number = [&](const char* text, const char* column) {
      total(text, column, !v(column).IsNull());
    };
    auto positive = [&](const char* text, const char* column) {
      total(text, column, Positive(v(column)));
    };
    // Same choice as WriteTotals736: full totals for the main employer, only the child reductions
    // after 2021, else none of them.
    if (main_employer) {
      csv.Line("", row);
      number(kLine81, "C81");
      number(kLine82, "C82");
      number(kLine83, "C83");
      positive(kLine8, "T_C08");
      positive(kLine9, "T_C09");
      positive(kLine10, "T_C10");
      positive(kLine11, "C11");
      positive(kLine12, "C12");
      positive(kLine13, "C13");
      positive(kLine14, "C14");
      positive(kLine15, "C15");
      positive(kLine16, "C16");
      number(kLine17, "C17");
      number(kLine18, "C18");
      number(kLine19, "C19");
      const double diff = v("C19").AsDouble();
      if (diff >= 0) number(kLine20, "C20");
      if (diff <= 0) number(kLine21, "C21");
    } else if (YearAfter2021(year)) {
      positive(kLine15, "C15");
      positive(kLine16, "C16");
    }
    number(kLine22, "C22");
    csv.Line("", row);
  }
  return csv.Finish();
}

}  // namespace chl73_export

// Paragraph and extension come from the kind, the EIK is appended; kCsv736 with EIK 123456789
// gives SPR73_6_123456789.csv.
std::string Chl73FileName(Chl73FileKind kind, std::string_view eik) {
  switch (kind) {
    case Chl73FileKind::kXml731:
      return "SPR73_1_" + std::string(eik) + ".xml";
    case Chl73FileKind::kXml736:
      return "SPR73_6_" + std::string(eik) + ".xml";
    case Chl73FileKind::kCsv731:
      return "SPR73_1_" + std::string(eik) + ".csv";
    case Chl73FileKind::kCsv736:
      return "SPR73_6_" + std::string(eik) + ".csv";
  }
  return {};
}

// Only the XML builders read the EMPLOYER row; only the CSV builders use the decimal separator.
Chl73FileContent BuildChl73File(Database& db, Chl73FileKind kind, const std::string& eik,
                                const Chl73Statement& statement, char decimal) {
  switch (kind) {
    case Chl73FileKind::kXml731:
      return chl73_export::BuildXml731(db, eik, statement);
    case Chl73FileKind::kXml736:
      return chl73_export::BuildXml736(db, eik, statement);
    case Chl73FileKind::kCsv731:
      return chl73_export::BuildCsv731(db, statement, decimal);
    case Chl73FileKind::kCsv736:
      return chl73_export::BuildCsv736(db, statement, decimal);
  }
  return {};
}

Chl73WriteResult WriteChl73File(Database& db, Chl73FileKind kind, const std::string& eik,
                                const Chl73Statement& statement, char decimal,
                                const std::string& path) {
  Chl73WriteResult result;
  const Chl73FileContent content = BuildChl73File(db, kind, eik, statement, decimal);
  if (content.no_employer) {
    result.outcome = Chl73WriteOutcome::kNoEmployer;
    return result;
  }
  if (!content.refusal.empty()) {
    result.outcome = Chl73WriteOutcome::kRefused;
    result.message = content.refusal;
    return result;
  }
  // Preset so that every failed step of the file below returns with the cannot-create text; only
  // success clears it.
  result.message = kCannotCreateFileMessage;
  AtomicExport file(db, path);
  // Opening, writing and finishing the AtomicExport are tried in that order and the first failure
  // returns; Finish gets two callbacks that do nothing.
  if (!file.ok() || !file.Write(content.bytes) || !file.Finish([] {}, [] {})) return result;
  result.outcome = Chl73WriteOutcome::kWritten;
  result.message.clear();
  return result;
}

CChl73Export::CChl73Export(Database& db, Prompter& prompter, std::string eik,
                           std::string output_folder, char locale_decimal)
    : db_(db),
      prompter_(prompter),
      eik_(std::move(eik)),
      output_folder_(std::move(output_folder)),
      decimal_(locale_decimal) {}

void CChl73Export::Export(Chl73FileKind kind, const Chl73Statement& statement) {
  // Without the export folder an installation problem is shown and no save dialog opens.
  const std::optional<std::string> folder = CreateExportFolder(output_folder_);
  if (!folder) {
    prompter_.Error(kInstallationProblemMessage, CChlen73::kCaption);
    return;
  }
  const bool xml = kind == Chl73FileKind::kXml731 || kind == Chl73FileKind::kXml736;
  // The dialog starts in the export folder with the default file name of the kind; the filter
  // follows XML or CSV.
  const std::optional<std::string> path =
      prompter_.SaveFileName("Save file", xml ? kChl73XmlFilter : kChl73CsvFilter,
                             JoinPath(*folder, Chl73FileName(kind, eik_)));
  // A cancelled dialog returns without a message.
  if (!path) return;
  Chl73WriteResult result;
  // Only DbError is caught here, such as a column Rows736 cannot find; its shown text goes to the
  // user and nothing is reported as written.
  try {
    result = WriteChl73File(db_, kind, eik_, statement, decimal_, *path);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), CChlen73::kCaption);
    return;
  }
  // A missing EMPLOYER row stops silently: the current employer was deleted meanwhile.
  if (result.outcome == Chl73WriteOutcome::kRefused ||
      result.outcome == Chl73WriteOutcome::kCannotCreate) {
    prompter_.Error(result.message, CChlen73::kCaption);
  }
}

void CChl73Export::ExportXml731(int64_t id, const std::string& year, bool is_term) {
  Export(Chl73FileKind::kXml731, {id, year, is_term});
}
void CChl73Export::ExportXml736(int64_t id, const std::string& year, bool is_term) {
  Export(Chl73FileKind::kXml736, {id, year, is_term});
}
// The CSV of paragraph 1 needs neither year nor termination; the CSV of paragraph 6 needs only the
// year to pick its headers and totals.
void CChl73Export::ExportCsv731(int64_t id) { Export(Chl73FileKind::kCsv731, {id, {}, false}); }
void CChl73Export::ExportCsv736(int64_t id, const std::string& year) {
  Export(Chl73FileKind::kCsv736, {id, year, false});
}

// A row past the end of the list is ignored; ID, kind, year and termination are all read from the
// texts of the list row.
void CChl73Export::ExportXml(const CChlen73& list, size_t row) {
  if (row >= list.RowCount()) return;
  const std::string& year = list.Text(row, CChlen73::kYear);
  if (list.Paragraph1(row)) {
    ExportXml731(list.ID(row), year, list.Term(row));
  } else {
    ExportXml736(list.ID(row), year, list.Term(row));
  }
}

// The same row check as ExportXml; the kind shown in the list decides which CSV is written.
void CChl73Export::ExportCsv(const CChlen73& list, size_t row) {
  if (row >= list.RowCount()) return;
  if (list.Paragraph1(row)) {
    ExportCsv731(list.ID(row));
  } else {
    ExportCsv736(list.ID(row), list.Text(row, CChlen73::kYear));
  }
}

}  // namespace tarv
