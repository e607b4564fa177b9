#include "form1/export_d1.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "form1/d1_codes.h"
#include "platform/file_access.h"
#include "store/atomic_export.h"
#include "text/cp1251.h"
#include "text/format.h"

namespace tarv {

const char* const kExportHeaders[kExportColumnCount] = {
    "ЗАПИС",  "ГОДИНА", "МЕСЕЦ",          "ЕГН",          "ВИД ОСИГ.", "КОД КОР.", "ИЗПРАТЕН",
    "ГРЕШЕН", "IDN",    "Дата създаване", "Дата промяна", "ЕИК"};

std::string ExportRow::Text(int column) const {
  switch (column) {
    case 1:
      return YEAR;
    case 2:
      return MONTH;
    case 3:
      return EGN;
    case 4:
      return C12;
    case 5:
      return ShownCorrectionCode(K_KOR);
    case 6:
      return Sent() ? "Да" : "";
    case 7:
      return ERROR_C == "1" ? "Да" : "";
    case 8:
      return std::to_string(ID);
    case 9:
      return DATE_CREATE;
    case 10:
      return DATE_MODIFIED;
    case 11:
      return EIK;
    default:
      return {};
  }
}

std::vector<ExportRow> LoadExportRows(Database& db, const std::vector<std::string>& employers,
                                      const std::vector<D1Period>& periods) {
  std::vector<ExportRow> rows;
  for (const std::string& eik : employers) {
    for (const D1Period& period : periods) {
      Recordset rs = db.Query(
          "SELECT ID, EIK, YEAR, MONTH, EGN, C12, K_KOR, SEND, ERROR_C, DATE_CREATE, "
          "DATE_MODIFIED FROM TARV1 WHERE EIK = ? AND YEAR = ? AND MONTH = ? ORDER BY EGN, ID",
          {eik, period.YEAR, period.MONTH});
      for (; !rs.IsEOF(); rs.MoveNext()) {
        ExportRow r;
        r.ID = rs.GetField(0).AsInt();
        r.EIK = rs.GetField(1).AsText();
        r.YEAR = rs.GetField(2).AsText();
        r.MONTH = rs.GetField(3).AsText();
        r.EGN = rs.GetField(4).AsText();
        r.C12 = rs.GetField(5).AsText();
        r.K_KOR = rs.GetField(6).AsText();
        r.SEND = rs.GetField(7).AsText();
        r.ERROR_C = rs.GetField(8).AsText();
        r.DATE_CREATE = rs.GetField(9).AsText();
        r.DATE_MODIFIED = rs.GetField(10).AsText();
        rows.push_back(std::move(r));
      }
    }
  }
  return rows;
}

int D1FileVariant(int year) {
  if (year <= 2014) return 1;
  if (year <= 2016) return 2;
  if (year <= 2018) return 3;
  if (year <= 2020) return 4;
  return 5;
}

std::string D1FileName(int variant, std::string_view eik) {
  static constexpr const char* kPrefixes[] = {"Empl2000_", "Empl2015_", "Empl2017_", "Empl2019_",
                                              "Empl2021_"};
  const int v = std::clamp(variant, 1, 5);
  return std::string(kPrefixes[v - 1]) + std::string(eik) + ".txt";
}

namespace {

// A text a field of the file can hold: no double quote, comma, CR or LF (fields are split at
// every comma and records at every line end, with no escape).
bool FileCanCarry(std::string_view text) {
  return text.find_first_of("\",\r\n") == std::string_view::npos;
}

// The number a stored text starts with ("2021" -> 2021, "01" -> 1, "" -> 0).
int IntNumberOf(std::string_view text) {
  const double v = ParseCDouble(text);
  return std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<int>(v) : 0;
}

// The three messages of conflicting correction codes, filled with row i's values.
std::string ConflictMessage(const ExportRow& r, const char* what) {
  return "За ЕИК: " + r.EIK + ", ЕГН:" + r.EGN + ", месец " + r.MONTH + " година " + r.YEAR +
         ", Вид осигурен:" + r.C12 + " \r\nне може да се подават " + what + " в един файл!";
}

}  // namespace

ExportSelectionCheck CheckExportSelection(const std::vector<ExportRow>& ticked) {
  ExportSelectionCheck check;
  for (size_t i = 0; i < ticked.size(); ++i) {
    const ExportRow& a = ticked[i];
    const int variant = D1FileVariant(IntNumberOf(a.YEAR));
    if (i == 0) {
      check.variant = variant;
    } else if (variant != check.variant) {
      check.message = kIncompatiblePeriodsMessage;
      return check;
    }
    const std::string code_a = ShownCorrectionCode(a.K_KOR);
    for (size_t j = i + 1; j < ticked.size(); ++j) {
      const ExportRow& b = ticked[j];
      if (b.EGN != a.EGN || b.EIK != a.EIK || b.YEAR != a.YEAR || b.MONTH != a.MONTH ||
          b.C12 != a.C12) {
        break;
      }
      const std::string code_b = ShownCorrectionCode(b.K_KOR);
      const char* what = nullptr;
      if ((code_a == "1" && code_b == "0") || (code_a == "0" && code_b == "1")) {
        what = "основни и коригиращи декларации";
      } else if ((code_a == "3" && code_b == "1") || (code_a == "1" && code_b == "3")) {
        what = "заличаващи и коригиращи декларации";
      } else if (code_a == "3" && code_b == "3") {
        what = "повече от една заличаващи декларации";
      }
      if (what) {
        check.message = ConflictMessage(a, what);
        return check;
      }
    }
  }
  return check;
}

namespace {

// The columns the writer reads, in the order of kFileSelect.
// clang-format off
enum Col {
  kID, kEIK, kEGN, kYEAR, kMONTH, kK_KOR,
  kC12, kC121, kC122, kC123, kC124, kC13, kC131, kC14, kC15, kC16,
  kC161, kC162, kC163, kC164, kC165, kC166, kC16A, kC167, kC168,
  kC17, kC171, kC172, kC1801_2000, kC1802_2000, kC18, kC19, kC2001, kC2002, kC21,
  kC2201, kC2202, kC2211, kC2212, kC2221, kC2301, kC24, kC2501, kC2601, kC2602, kC27, kC2801,
  kC29, kC30, kC31, kC31A, kC32, kC33, kC34,
  kTYPE_IDENT, kFAMILY, kINITIALS, kDAY_B, kMONTH_B, kYEAR_B, kSEX, kINVALID, kSEND,
};
// clang-format on

// The declaration and the first PEOPLE row of its EGN (NULL columns when there is none).
constexpr std::string_view kFileSelect =
    "SELECT T.ID, T.EIK, T.EGN, T.YEAR, T.MONTH, T.K_KOR, T.C12, T.C121, T.C122, T.C123, "
    "T.C124, T.C13, T.C131, T.C14, T.C15, T.C16, T.C161, T.C162, T.C163, T.C164, T.C165, "
    "T.C166, T.C16A, T.C167, T.C168, T.C17, T.C171, T.C172, T.C1801_2000, T.C1802_2000, T.C18, "
    "T.C19, T.C2001, T.C2002, T.C21, T.C2201, T.C2202, T.C2211, T.C2212, T.C2221, T.C2301, "
    "T.C24, T.C2501, T.C2601, T.C2602, T.C27, T.C2801, T.C29, T.C30, T.C31, T.C31A, T.C32, "
    "T.C33, T.C34, P.TYPE_IDENT, P.FAMILY, P.INITIALS, P.DAY_B, P.MONTH_B, P.YEAR_B, P.SEX, "
    "P.INVALID, T.SEND FROM TARV1 T LEFT JOIN PEOPLE P ON P.rowid = "
    "(SELECT MIN(rowid) FROM PEOPLE WHERE EGN = T.EGN) WHERE T.ID IN (";

// Rows are read by ID in groups of this many.
constexpr size_t kChunk = 500;

// One row of the writer's result set.
class FileRow {
 public:
  FileRow(const std::vector<Variant>& values, const std::vector<std::string>& names)
      : values_(values), names_(names) {}
  // The column's name as the database calls it.
  const std::string& Name(Col c) const { return names_[static_cast<size_t>(c)]; }
  const Variant& V(Col c) const { return values_[static_cast<size_t>(c)]; }
  std::string Text(Col c) const { return V(c).AsText(); }
  double Number(Col c) const { return V(c).AsDouble(); }
  bool Null(Col c) const { return V(c).IsNull(); }

  D1Record Declaration() const {
    D1Record d;
    d.ID = V(kID).AsInt();
    d.EIK = Text(kEIK);
    d.EGN = Text(kEGN);
    d.YEAR = Text(kYEAR);
    d.MONTH = Text(kMONTH);
    d.K_KOR = Text(kK_KOR);
    d.C12 = Text(kC12);
    d.C17 = Number(kC17);
    d.C171 = Number(kC171);
    d.C18 = Number(kC18);
    d.C19 = Number(kC19);
    d.C2001 = Number(kC2001);
    d.C2002 = Number(kC2002);
    d.C21 = Number(kC21);
    d.C2201 = Number(kC2201);
    d.C2202 = Number(kC2202);
    d.C2211 = Number(kC2211);
    d.C2212 = Number(kC2212);
    d.C2221 = Number(kC2221);
    d.C2301 = Number(kC2301);
    d.C2501 = Number(kC2501);
    d.C2601 = Number(kC2601);
    d.C2602 = Number(kC2602);
    d.C27 = Number(kC27);
    d.C2801 = Number(kC2801);
    d.C30 = Number(kC30);
    d.C31A = Number(kC31A);
    return d;
  }

 private:
  const std::vector<Variant>& values_;
  const std::vector<std::string>& names_;
};

// Reads the rows `ids` in groups and hands each existing one to `visit` in the order of `ids`.
template <class Visit>
void ForEachFileRow(Database& db, const std::vector<int64_t>& ids, Visit visit) {
  for (size_t start = 0; start < ids.size(); start += kChunk) {
    const size_t end = std::min(ids.size(), start + kChunk);
    std::string sql(kFileSelect);
    Params params;
    params.reserve(end - start);
    for (size_t i = start; i < end; ++i) {
      sql += i == start ? "?" : ",?";
      params.emplace_back(ids[i]);
    }
    sql += ")";
    Recordset rs = db.Query(sql, params);
    std::vector<std::string> names;
    for (int c = 0; c < rs.FieldCount(); ++c) names.push_back(rs.FieldName(c));
    std::unordered_map<int64_t, std::vector<Variant>> found;
    found.reserve(end - start);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      std::vector<Variant> values;
      values.reserve(static_cast<size_t>(rs.FieldCount()));
      for (int c = 0; c < rs.FieldCount(); ++c) values.push_back(rs.GetField(c));
      const int64_t id = values[kID].AsInt();
      found.emplace(id, std::move(values));
    }
    for (size_t i = start; i < end; ++i) {
      const auto it = found.find(ids[i]);
      if (it == found.end()) continue;  // deleted meanwhile
      visit(FileRow(it->second, names), ids[i]);
    }
  }
}

// Builds one record: fields separated by commas, nothing added.
class RecordLine {
 public:
  void Raw(std::string_view text) {
    if (fields_++) line_ += ',';
    line_ += text;
  }
  void Quoted(std::string_view text) {
    if (fields_++) line_ += ',';
    line_ += '"';
    line_ += text;
    line_ += '"';
  }
  void Amount(double value) { Raw(FormatFixed(value, 2)); }
  void Amount3(double value) { Raw(FormatFixed(value, 3)); }

  const std::string& line() const { return line_; }
  int fields() const { return fields_; }

 private:
  std::string line_;
  int fields_ = 0;
};

// The formatter of one declaration.
class RecordWriter {
 public:
  RecordWriter(const FileRow& row, const ExportMode& mode) : r_(row), mode_(mode) {}

  std::string Build() {
    const int year = IntNumberOf(r_.Text(kYEAR));
    const int variant = D1FileVariant(year);
    Common();
    if (variant == 1) {
      Variant1(year);
    } else {
      DigitField(kC12);
      Days();
      switch (variant) {
        case 2:
          Variant2();
          break;
        case 3:
          Variant3();
          break;
        case 4:
          Variant4();
          break;
        default:
          Variant5();
          break;
      }
      out_.Raw(Marker());
      End();
    }
    return out_.line();
  }

  // The first stored text of the record that the file cannot carry (a double quote, a comma
  // or a line end would change the record's fields or lines), or none.
  std::optional<Col> BadField() const { return bad_; }

 private:
  std::string Marker() const { return mode_.FundMode() ? "999" : "0"; }

  // A stored text that goes into the file, checked.
  std::string F(Col c) {
    std::string text = r_.Text(c);
    if (!bad_ && !FileCanCarry(text)) bad_ = c;
    return text;
  }

  // A digit field: "0" when NULL, else as stored.
  void DigitField(Col c) { out_.Raw(r_.Null(c) ? std::string("0") : F(c)); }
  // A quoted text: empty when NULL.
  void QuotedField(Col c) { out_.Quoted(F(c)); }
  void AmountField(Col c) { out_.Amount(r_.Number(c)); }

  // Day k (0..4) of C14 or C15: the two stored digits; a NULL column is "0000000000".
  std::string Day(Col c, int k) {
    const std::string text = r_.Null(c) ? std::string("0000000000") : F(c);
    const size_t at = static_cast<size_t>(2 * k);
    return at < text.size() ? text.substr(at, 2) : std::string();
  }

  // C16 of variants 3 to 5; a NULL column is " 0000" (blank first position).
  std::string C16() { return r_.Null(kC16) ? std::string(" 0000") : F(kC16); }
  static std::string LastFour(const std::string& text) {
    return text.size() > 4 ? text.substr(text.size() - 4) : text;
  }

  // The person is written as having an EGN: TYPE_IDENT "0", or no kind at all.
  bool PersonHasEgn() const { return IdentKindInFile() == 0; }
  int IdentKindInFile() const {
    return FileIdentKind(static_cast<int>(IntNumberOf(r_.Text(kTYPE_IDENT))));
  }

  // Fields 1 to 7.
  void Common() {
    out_.Raw(F(kMONTH));
    out_.Raw(F(kYEAR));
    QuotedField(kEIK);
    QuotedField(kEGN);
    out_.Raw(std::to_string(IdentKindInFile()));
    QuotedField(kFAMILY);
    QuotedField(kINITIALS);
  }

  // 14.1, 15.1, ... 14.5, 15.5.
  void Days() {
    for (int k = 0; k < 5; ++k) {
      out_.Raw(Day(kC14, k));
      out_.Raw(Day(kC15, k));
    }
  }

  // Correction code and source tag: the last two fields of every variant.
  void End() {
    out_.Raw(F(kK_KOR));
    out_.Quoted(mode_.FundMode() ? mode_.fund_eik : std::string(kD1SourceTag));
  }

  void Amounts(std::initializer_list<Col> cols) {
    for (Col c : cols) AmountField(c);
  }
  void Digits(std::initializer_list<Col> cols) {
    for (Col c : cols) DigitField(c);
  }

  // C121, "C122", C123, C131 (quoted or not).
  void Activity(bool quoted_c131) {
    DigitField(kC121);
    QuotedField(kC122);
    DigitField(kC123);
    if (quoted_c131) {
      QuotedField(kC131);
    } else {
      out_.Raw(F(kC131));
    }
  }

  void Variant2() {
    QuotedField(kC16);
    Digits({kC161, kC162, kC163, kC164, kC16A, kC167, kC168});
    Activity(false);
    Amounts({kC17,   kC18,   kC19,   kC2001, kC2002, kC21,   kC2201, kC2202,
             kC2211, kC2212, kC2221, kC2301, kC2501, kC2601, kC2602, kC27,
             kC2801, kC29,   kC30,   kC31,   kC31A,  kC32,   kC33,   kC34});
  }

  void Variant3() {
    const std::string c16 = C16();
    out_.Raw(c16.substr(0, 1));
    out_.Quoted(LastFour(c16));
    Digits({kC161, kC162, kC163, kC164, kC16A, kC167, kC168});
    Activity(false);
    Amounts({kC17,   kC18, kC21,   kC2201, kC2202, kC2211, kC2212, kC2221, kC2301, kC2501, kC2601,
             kC2602, kC27, kC2801, kC29,   kC30,   kC31,   kC31A,  kC32,   kC33,   kC34});
  }

  void Variant4() {
    const std::string c16 = C16();
    out_.Raw(c16.substr(0, 1));
    out_.Quoted(LastFour(c16));
    Digits({kC161, kC162, kC163, kC164, kC165, kC16A, kC167, kC168});
    Activity(false);
    Amounts({kC17, kC18, kC21, kC2201, kC2202, kC2211, kC2212, kC2221, kC2301, kC2501, kC2601,
             kC2602, kC27, kC2801, kC29, kC30, kC31, kC31A, kC34});
  }

  void Variant5() {
    const std::string c16 = r_.Null(kC16) ? std::string("0000") : LastFour(F(kC16));
    out_.Quoted(c16);
    Digits({kC161, kC162, kC163, kC164, kC165, kC16A, kC167, kC168});
    Activity(true);
    Amounts({kC17, kC18, kC21, kC2201, kC2202, kC2211, kC2212, kC2221, kC2301, kC2501, kC2601,
             kC2602, kC27, kC2801, kC29, kC30, kC31, kC31A, kC34});
  }

  // The layout of the oldest form: years up to 2014, with fixed fillers and repeated fields.
  void Variant1(int year) {
    const bool early = year <= 2004;       // the form of 2003 and 2004
    out_.Raw("");                          // 8 postal code
    out_.Quoted("");                       // 9 district
    out_.Quoted("");                       // 10 place
    out_.Quoted("");                       // 11 address
    Digits({kC12, kC13});                  // 12, 13
    Days();                                // 14-23
    QuotedField(kC16);                     // 24
    Digits({kC161, kC162, kC163, kC164});  // 25-28
    if (early) {
      DigitField(kC165);                          // 29
      Amounts({kC17, kC1801_2000, kC1802_2000});  // 30-32
    } else {
      for (int i = 0; i < 4; ++i) out_.Raw("0");
    }
    Amounts({kC19, kC2001, kC2002, kC21});                                      // 33-36
    out_.Amount3(r_.Number(kC2201));                                            // 37
    out_.Amount3(r_.Number(kC2202));                                            // 38
    AmountField(kC2301);                                                        // 39
    out_.Raw("0");                                                              // 40
    out_.Raw("0");                                                              // 41
    out_.Raw(Marker());                                                         // 42
    AmountField(kC2501);                                                        // 43
    out_.Raw("0");                                                              // 44
    Amounts({kC2601, kC2602});                                                  // 45, 46
    Digits({kC12, kC13});                                                       // 47, 48
    out_.Raw(Day(kC14, 0));                                                     // 49
    out_.Raw(Day(kC15, 0));                                                     // 50
    out_.Amount(r_.Number(kC21) + r_.Number(kC19));                             // 51
    Amounts({kC2211, kC2212});                                                  // 52, 53
    out_.Amount(early ? r_.Number(kC17) + r_.Number(kC171) : r_.Number(kC17));  // 54
    Amounts({kC18, kC27, kC2801});                                              // 55-57
    for (int i = 0; i < 13; ++i) {                                              // 58-70
      if (i % 2 == 0) {
        out_.Raw("0");
      } else {
        out_.Quoted("");
      }
    }
    DigitField(kC123);     // 71
    QuotedField(kC122);    // 72
    DigitField(kC121);     // 73
    if (PersonHasEgn()) {  // 74-77
      out_.Raw("0");
      out_.Raw("0");
      out_.Raw("0");
      out_.Quoted("");
    } else {
      out_.Raw(F(kDAY_B));
      out_.Raw(F(kMONTH_B));
      out_.Raw(F(kYEAR_B));
      QuotedField(kSEX);
    }
    AmountField(kC24);  // 78, 0.00 when NULL
    if (early) {
      End();  // 79, 80
      return;
    }
    out_.Raw(r_.V(kINVALID).AsBool() ? "1" : "0");                        // 79
    out_.Raw(F(kC124));                                                   // 80
    Digits({kC165, kC166, kC167, kC168});                                 // 81-84
    Amounts({kC171, kC172, kC2221, kC29, kC30, kC31, kC32, kC33, kC34});  // 85-93
    if (year >= 2007) {
      DigitField(kC16A);   // 94
      AmountField(kC31A);  // 95
    }
    End();
  }

  const FileRow& r_;
  const ExportMode& mode_;
  RecordLine out_;
  std::optional<Col> bad_;
};

constexpr const char* kUnwritableCharacters = "кавичка, запетая или нов ред";

// The refusal of a declaration with a text the file cannot carry, naming the person, the
// employer, the period and the column.
std::string UnwritableFieldMessage(const FileRow& row, const std::string& column) {
  return "Декларацията на ЕГН " + row.Text(kEGN) + " (ЕИК " + row.Text(kEIK) + ", " +
         row.Text(kMONTH) + "." + row.Text(kYEAR) + "): полето " + column + " съдържа " +
         kUnwritableCharacters + ". Файлът не е записан.";
}

// The target is a regular file, a link to one or nothing yet.
bool ResolvableTarget(const std::string& path) {
  std::string error;
  return !ResolveWritableTarget(path, error).empty();
}

// The file's bytes are gathered and handed to the system in pieces of about this size.
constexpr size_t kFlushBytes = 1 << 20;

void MarkSent(Database& db, const std::vector<int64_t>& ids, size_t start, size_t end) {
  std::string sql = "UPDATE TARV1 SET SEND = '1' WHERE ID IN (";
  Params params;
  for (size_t i = start; i < end; ++i) {
    sql += i == start ? "?" : ",?";
    params.emplace_back(ids[i]);
  }
  sql += ")";
  db.Execute(sql, params);
}

}  // namespace

SubmissionResult WriteSubmissionFile(Database& db, const std::vector<int64_t>& ids,
                                     const std::string& path, const ExportMode& mode) {
  SubmissionResult result;
  if (!FileCanCarry(mode.fund_eik)) {
    result.refusal = "ЕИК на осигурителната каса \"" + mode.fund_eik + "\" съдържа " +
                     kUnwritableCharacters + ". Файлът не е записан.";
    return result;
  }
  AtomicExport file(db, path);
  if (!file.ok()) {
    if (!ResolvableTarget(path)) result.refusal = file.error();
    return result;
  }

  std::string buffer;
  bool file_ok = true;
  std::vector<std::pair<int64_t, Variant>> previous_send;
  ForEachFileRow(db, ids, [&](const FileRow& row, int64_t id) {
    if (!result.refusal.empty()) return;
    RecordWriter writer(row, mode);
    const std::string line = writer.Build();
    if (const std::optional<Col> bad = writer.BadField()) {
      result.refusal = UnwritableFieldMessage(row, row.Name(*bad));
      return;
    }
    buffer += Utf8ToCp1251(line);
    buffer += "\r\n";
    if (buffer.size() >= kFlushBytes) {
      file_ok = file.Write(buffer) && file_ok;
      buffer.clear();
    }
    const D1Record d = row.Declaration();
    const int month = IntNumberOf(d.MONTH);
    if (result.records == 0) {
      result.year = IntNumberOf(d.YEAR);
      result.least_month = result.greatest_month = month;
    }
    result.least_month = std::min(result.least_month, month);
    result.greatest_month = std::max(result.greatest_month, month);
    if (CountsInRecap(d.C12, IntNumberOf(d.YEAR), month)) SumIntoRecap(result.groups, d);
    ++result.records;
    result.written_ids.push_back(id);
    previous_send.emplace_back(id, row.V(kSEND));
  });
  if (!result.refusal.empty()) {
    SubmissionResult refused;
    refused.refusal = std::move(result.refusal);
    return refused;  // the temporary file goes with `file`; nothing was marked
  }
  buffer += '\x1A';
  file_ok = file.Write(buffer) && file_ok;
  if (!file_ok) return SubmissionResult{};

  const bool finished = file.Finish(
      [&] {
        for (size_t start = 0; start < result.written_ids.size(); start += kChunk) {
          MarkSent(db, result.written_ids, start,
                   std::min(result.written_ids.size(), start + kChunk));
        }
      },
      [&] {
        for (const auto& [id, send] : previous_send) {
          db.Execute("UPDATE TARV1 SET SEND = ? WHERE ID = ?", {send, id});
        }
      });
  if (!finished) {
    SubmissionResult failed;
    if (!ResolvableTarget(path)) failed.refusal = file.error();
    return failed;
  }
  OrderRecapGroups(result.groups);
  result.written = true;
  return result;
}

std::vector<RecapGroup> SumExportRecap(Database& db, const std::vector<int64_t>& ids) {
  std::vector<RecapGroup> groups;
  ForEachFileRow(db, ids, [&](const FileRow& row, int64_t) {
    const D1Record d = row.Declaration();
    const int year = IntNumberOf(d.YEAR), month = IntNumberOf(d.MONTH);
    if (CountsInRecap(d.C12, year, month)) SumIntoRecap(groups, d);
  });
  OrderRecapGroups(groups);
  return groups;
}

}  // namespace tarv
