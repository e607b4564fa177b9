#include "form1/export_d1.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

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
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return c == '"' || c == ',' || c == '\r' || c == '\n'; });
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

// The columns the writer reads, in the order of the query of ListedRows.
// clang-format off
enum Col {
  kID, kEIK, kEGN, kYEAR, kMONTH, kK_KOR,
  kC12, kC121, kC122, kC123, kC124, kC13, kC131, kC14, kC15, kC16,
  kC161, kC162, kC163, kC164, kC165, kC166, kC16A, kC167, kC168,
  kC17, kC171, kC172, kC1801_2000, kC1802_2000, kC18, kC19, kC2001, kC2002, kC21,
  kC2201, kC2202, kC2211, kC2212, kC2221, kC2301, kC24, kC2501, kC2601, kC2602, kC27, kC2801,
  kC29, kC30, kC31, kC31A, kC32, kC33, kC34,
  kTYPE_IDENT, kFAMILY, kINITIALS, kDAY_B, kMONTH_B, kYEAR_B, kSEX, kINVALID, kSEND,
  kColCount
};
// clang-format on
static_assert(kColCount <= 64, "FileRow marks the columns it read in 64 bits");

// The current row of the writer's query, each column read in place when first asked for and
// then kept; what it hands out is valid until the next row.
class FileRow {
 public:
  explicit FileRow(const RowView& row) : row_(row) {}
  // The query moved on to the next row.
  void Next() { read_ = 0; }

  // The column's name as the database calls it.
  std::string Name(Col c) const { return row_.FieldName(c); }
  bool Null(Col c) const { return F(c).IsNull(); }
  Variant V(Col c) const { return F(c).ToVariant(); }
  // The column as text, as Variant::AsText reads it (NULL as "").
  std::string_view Text(Col c) const {
    const FieldView& f = F(c);
    if (f.IsText() || f.IsNull()) return f.text;
    std::string& text = numbers_[static_cast<size_t>(c)];
    text = f.ToVariant().AsText();
    return text;
  }
  double Number(Col c) const { return F(c).AsDouble(); }

  // The declaration's columns that the recap and the result need.
  void FillDeclaration(D1Record& d) const {
    d.ID = F(kID).AsInt();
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
  }

 private:
  const FieldView& F(Col c) const {
    const uint64_t bit = uint64_t{1} << c;
    if (!(read_ & bit)) {
      fields_[static_cast<size_t>(c)] = row_.Field(c);
      read_ |= bit;
    }
    return fields_[static_cast<size_t>(c)];
  }

  const RowView& row_;
  mutable uint64_t read_ = 0;  // the columns of this row in fields_
  mutable std::array<FieldView, kColCount> fields_;
  // Numbers read as text.
  mutable std::array<std::string, kColCount> numbers_;
};

// The rows of an export in list order, read in one pass: their positions and IDs go into a
// temporary table, and one query walks it by position with each row's declaration and the
// first PEOPLE row of its EGN (NULL columns when there is none). A row deleted meanwhile has
// no declaration and drops out of the join. The table lives as long as the object.
class ListedRows {
 public:
  ListedRows(Database& db, const std::vector<int64_t>& ids) : db_(db) {
    db_.Execute("DROP TABLE IF EXISTS temp.D1_EXPORT_ROWS");
    db_.Execute("CREATE TEMP TABLE D1_EXPORT_ROWS (POS INTEGER PRIMARY KEY, ID INTEGER NOT NULL)");
    Transaction tx(db_);
    for (size_t start = 0; start < ids.size(); start += kRowsPerInsert) {
      const size_t end = std::min(ids.size(), start + kRowsPerInsert);
      std::string sql = "INSERT INTO temp.D1_EXPORT_ROWS (POS, ID) VALUES ";
      Params params;
      params.reserve(2 * (end - start));
      for (size_t i = start; i < end; ++i) {
        sql += i == start ? "(?,?)" : ",(?,?)";
        params.emplace_back(static_cast<int64_t>(i));
        params.emplace_back(ids[i]);
      }
      db_.Execute(sql, params);
    }
    tx.Commit();
  }
  ~ListedRows() {
    try {
      db_.Execute("DROP TABLE IF EXISTS temp.D1_EXPORT_ROWS");
    } catch (const DbError&) {
      // The temporary table goes with the connection at the latest.
    }
  }
  ListedRows(const ListedRows&) = delete;
  ListedRows& operator=(const ListedRows&) = delete;

  // Hands every listed row that still exists to `visit`, in list order.
  template <class Visit>
  void ForEach(Visit visit) {
    std::optional<FileRow> row;
    db_.StreamRows(kFileSelect, {}, [&](const RowView& view) {
      if (!row) row.emplace(view);
      row->Next();
      visit(std::as_const(*row));
    });
  }

  // Sets SEND "1" on every listed row that still exists, in one statement.
  void MarkSent() {
    db_.Execute("UPDATE TARV1 SET SEND = '1' WHERE ID IN (SELECT ID FROM temp.D1_EXPORT_ROWS)");
  }

 private:
  // The fixed join order walks the positions in order, so nothing is sorted.
  static constexpr std::string_view kFileSelect =
      "SELECT T.ID, T.EIK, T.EGN, T.YEAR, T.MONTH, T.K_KOR, T.C12, T.C121, T.C122, T.C123, "
      "T.C124, T.C13, T.C131, T.C14, T.C15, T.C16, T.C161, T.C162, T.C163, T.C164, T.C165, "
      "T.C166, T.C16A, T.C167, T.C168, T.C17, T.C171, T.C172, T.C1801_2000, T.C1802_2000, "
      "T.C18, T.C19, T.C2001, T.C2002, T.C21, T.C2201, T.C2202, T.C2211, T.C2212, T.C2221, "
      "T.C2301, T.C24, T.C2501, T.C2601, T.C2602, T.C27, T.C2801, T.C29, T.C30, T.C31, T.C31A, "
      "T.C32, T.C33, T.C34, P.TYPE_IDENT, P.FAMILY, P.INITIALS, P.DAY_B, P.MONTH_B, P.YEAR_B, "
      "P.SEX, P.INVALID, T.SEND FROM temp.D1_EXPORT_ROWS X CROSS JOIN TARV1 T ON T.ID = X.ID "
      "LEFT JOIN PEOPLE P ON P.rowid = (SELECT MIN(rowid) FROM PEOPLE WHERE EGN = T.EGN) "
      "ORDER BY X.POS";
  // The listed rows go into the temporary table this many to a statement.
  static constexpr size_t kRowsPerInsert = 500;

  Database& db_;
};

// Builds one record: fields separated by commas, nothing added.
class RecordLine {
 public:
  void Clear() {
    line_.clear();
    fields_ = 0;
  }
  void Raw(std::string_view text) {
    Separate();
    line_ += text;
  }
  void Quoted(std::string_view text) {
    Separate();
    line_ += '"';
    line_ += text;
    line_ += '"';
  }
  void Amount(double value) { Decimals(value, 2); }
  void Amount3(double value) { Decimals(value, 3); }
  void Integer(int value) {
    Separate();
    char buf[16];
    line_.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
  }

  const std::string& line() const { return line_; }
  int fields() const { return fields_; }

 private:
  void Separate() {
    if (fields_++) line_ += ',';
  }
  void Decimals(double value, int decimals) {
    Separate();
    AppendFixed(line_, value, decimals);
  }

  std::string line_;
  int fields_ = 0;
};

// The formatter of the records of one file.
class RecordWriter {
 public:
  explicit RecordWriter(const ExportMode& mode)
      : mode_(mode), marker_(mode.FundMode() ? "999" : "0") {}

  // The record of `row`, valid until the next Build.
  const std::string& Build(const FileRow& row) {
    r_ = &row;
    bad_.reset();
    out_.Clear();
    const int year = IntNumberOf(r().Text(kYEAR));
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
      out_.Raw(marker_);
      End();
    }
    return out_.line();
  }

  // The first stored text of the last record that the file cannot carry (a double quote, a
  // comma or a line end would change the record's fields or lines), or none.
  std::optional<Col> BadField() const { return bad_; }

 private:
  const FileRow& r() const { return *r_; }

  // A stored text that goes into the file, checked.
  std::string_view F(Col c) {
    const std::string_view text = r().Text(c);
    if (!bad_ && !FileCanCarry(text)) bad_ = c;
    return text;
  }

  // A digit field: "0" when NULL, else as stored.
  void DigitField(Col c) { out_.Raw(r().Null(c) ? std::string_view("0") : F(c)); }
  // A quoted text: empty when NULL.
  void QuotedField(Col c) { out_.Quoted(F(c)); }
  void AmountField(Col c) { out_.Amount(r().Number(c)); }

  // Day k (0..4) of C14 or C15: the two stored digits; a NULL column is "0000000000".
  std::string_view Day(Col c, int k) {
    const std::string_view text = r().Null(c) ? std::string_view("0000000000") : F(c);
    const size_t at = static_cast<size_t>(2 * k);
    return at < text.size() ? text.substr(at, 2) : std::string_view();
  }

  // C16 of variants 3 to 5; a NULL column is " 0000" (blank first position).
  std::string_view C16() { return r().Null(kC16) ? std::string_view(" 0000") : F(kC16); }
  static std::string_view LastFour(std::string_view text) {
    return text.size() > 4 ? text.substr(text.size() - 4) : text;
  }

  // The person is written as having an EGN: TYPE_IDENT "0", or no kind at all.
  bool PersonHasEgn() const { return IdentKindInFile() == 0; }
  int IdentKindInFile() const { return FileIdentKind(IntNumberOf(r().Text(kTYPE_IDENT))); }

  // Fields 1 to 7.
  void Common() {
    out_.Raw(F(kMONTH));
    out_.Raw(F(kYEAR));
    QuotedField(kEIK);
    QuotedField(kEGN);
    out_.Integer(IdentKindInFile());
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
    out_.Quoted(mode_.FundMode() ? std::string_view(mode_.fund_eik) : kD1SourceTag);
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
    const std::string_view c16 = C16();
    out_.Raw(c16.substr(0, 1));
    out_.Quoted(LastFour(c16));
    Digits({kC161, kC162, kC163, kC164, kC16A, kC167, kC168});
    Activity(false);
    Amounts({kC17,   kC18, kC21,   kC2201, kC2202, kC2211, kC2212, kC2221, kC2301, kC2501, kC2601,
             kC2602, kC27, kC2801, kC29,   kC30,   kC31,   kC31A,  kC32,   kC33,   kC34});
  }

  void Variant4() {
    const std::string_view c16 = C16();
    out_.Raw(c16.substr(0, 1));
    out_.Quoted(LastFour(c16));
    Digits({kC161, kC162, kC163, kC164, kC165, kC16A, kC167, kC168});
    Activity(false);
    Amounts({kC17, kC18, kC21, kC2201, kC2202, kC2211, kC2212, kC2221, kC2301, kC2501, kC2601,
             kC2602, kC27, kC2801, kC29, kC30, kC31, kC31A, kC34});
  }

  void Variant5() {
    out_.Quoted(r().Null(kC16) ? std::string_view("0000") : LastFour(F(kC16)));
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
    out_.Amount3(r().Number(kC2201));                                           // 37
    out_.Amount3(r().Number(kC2202));                                           // 38
    AmountField(kC2301);                                                        // 39
    out_.Raw("0");                                                              // 40
    out_.Raw("0");                                                              // 41
    out_.Raw(marker_);                                                          // 42
    AmountField(kC2501);                                                        // 43
    out_.Raw("0");                                                              // 44
    Amounts({kC2601, kC2602});                                                  // 45, 46
    Digits({kC12, kC13});                                                       // 47, 48
    out_.Raw(Day(kC14, 0));                                                     // 49
    out_.Raw(Day(kC15, 0));                                                     // 50
    out_.Amount(r().Number(kC21) + r().Number(kC19));                           // 51
    Amounts({kC2211, kC2212});                                                  // 52, 53
    out_.Amount(early ? r().Number(kC17) + r().Number(kC171) : r().Number(kC17));  // 54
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
    out_.Raw(r().V(kINVALID).AsBool() ? "1" : "0");                       // 79
    out_.Raw(F(kC124));                                                   // 80
    Digits({kC165, kC166, kC167, kC168});                                 // 81-84
    Amounts({kC171, kC172, kC2221, kC29, kC30, kC31, kC32, kC33, kC34});  // 85-93
    if (year >= 2007) {
      DigitField(kC16A);   // 94
      AmountField(kC31A);  // 95
    }
    End();
  }

  const ExportMode& mode_;
  const std::string_view marker_;  // 999 in fund mode, 0 otherwise
  const FileRow* r_ = nullptr;
  RecordLine out_;
  std::optional<Col> bad_;
};

constexpr const char* kUnwritableCharacters = "кавичка, запетая или нов ред";

// The refusal of a declaration with a text the file cannot carry, naming the person, the
// employer, the period and the column.
std::string UnwritableFieldMessage(const FileRow& row, const std::string& column) {
  return "Декларацията на ЕГН " + std::string(row.Text(kEGN)) + " (ЕИК " +
         std::string(row.Text(kEIK)) + ", " + std::string(row.Text(kMONTH)) + "." +
         std::string(row.Text(kYEAR)) + "): полето " + column + " съдържа " +
         kUnwritableCharacters + ". Файлът не е записан.";
}

// The target is a regular file, a link to one or nothing yet.
bool ResolvableTarget(const std::string& path) {
  std::string error;
  return !ResolveWritableTarget(path, error).empty();
}

// The file's bytes are gathered and handed to the system in pieces of about this size.
constexpr size_t kFlushBytes = 1 << 20;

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
  ListedRows listed(db, ids);

  std::string buffer;
  buffer.reserve(kFlushBytes + 4096);
  bool file_ok = true;
  // SEND of the written rows before the export, where it was not "1" already: what a failed
  // rename puts back.
  std::vector<std::pair<int64_t, Variant>> previous_send;
  RecordWriter writer(mode);
  D1Record d;
  listed.ForEach([&](const FileRow& row) {
    if (!result.refusal.empty()) return;
    const std::string& line = writer.Build(row);
    if (const std::optional<Col> bad = writer.BadField()) {
      result.refusal = UnwritableFieldMessage(row, row.Name(*bad));
      return;
    }
    AppendUtf8AsCp1251(buffer, line);
    buffer += "\r\n";
    if (buffer.size() >= kFlushBytes) {
      file_ok = file.Write(buffer) && file_ok;
      buffer.clear();
    }
    row.FillDeclaration(d);
    const int month = IntNumberOf(d.MONTH);
    if (result.records == 0) {
      result.year = IntNumberOf(d.YEAR);
      result.least_month = result.greatest_month = month;
    }
    result.least_month = std::min(result.least_month, month);
    result.greatest_month = std::max(result.greatest_month, month);
    if (CountsInRecap(d.C12, IntNumberOf(d.YEAR), month)) SumIntoRecap(result.groups, d);
    ++result.records;
    result.written_ids.push_back(d.ID);
    if (row.Text(kSEND) != "1") previous_send.emplace_back(d.ID, row.V(kSEND));
  });
  if (!result.refusal.empty()) {
    SubmissionResult refused;
    refused.refusal = std::move(result.refusal);
    return refused;  // the temporary file goes with `file`; nothing was marked
  }
  buffer += '\x1A';
  file_ok = file.Write(buffer) && file_ok;
  if (!file_ok) return SubmissionResult{};

  const bool finished =
      file.Finish([&] { listed.MarkSent(); },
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
  ListedRows listed(db, ids);
  D1Record d;
  listed.ForEach([&](const FileRow& row) {
    row.FillDeclaration(d);
    const int year = IntNumberOf(d.YEAR), month = IntNumberOf(d.MONTH);
    if (CountsInRecap(d.C12, year, month)) SumIntoRecap(groups, d);
  });
  OrderRecapGroups(groups);
  return groups;
}

}  // namespace tarv
