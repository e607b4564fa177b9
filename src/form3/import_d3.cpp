/*
 * Imports the form 3 rows kept by the older programs into the database. OpenDosRegister or
 * OpenWindowsRegister fills rows_ from a register file and records folder_ and mode_, which
 * ReadSource needs, so a register must be opened before Import. Import hands the selected indexes
 * to ImportSelectedRows, which calls ImportInsurer for each one. ImportInsurer reads that
 * insurer's EMPLOYEE rows, writes the employer, then makes one pass over PEOPLE and a second pass
 * that checks each row as a D3 file line and stores it in TARV3. counts_ gathers the tallies that
 * the appended report prints.
 */
#include "form3/import_d3.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>

#include "form3/d3_file_check.h"
#include "platform/settings.h"
#include "store/dbf_table.h"
#include "store/legacy_mdb.h"
#include "text/cp1251.h"
#include "text/format.h"
#include "ui/import_rows.h"
#include "ui/message_boxes.h"

namespace tarv {

namespace {

// The codes of the D3 file's field and record checks that judge an imported row: correction
// code, month, year, employer, identifier, kind, days, income, percent and the kinds table.
bool ImportD3Code(int code) {
  // Two contiguous ranges of check codes; a code between kIdentifier and kKind, or one past
  // kNoKindsTable, does not mark the row as failed.
  return (code >= d3code::kCorrection && code <= d3code::kIdentifier) ||
         (code >= d3code::kKind && code <= d3code::kNoKindsTable);
}

// localtime_r is the POSIX reentrant form, and tm_year counts from 1900, so the result is the
// local calendar year.
int ImportD3CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// snprintf truncates to the 64-byte buffer. With "%02.0f", 3.0 gives "03" and 12.6 rounds to "13".
std::string PrintNumber(const char* format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// At most `n` characters (not bytes) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, size_t n) {
  // Counting code points rather than bytes keeps a Cyrillic letter, which takes two bytes in
  // UTF-8, from being cut in half.
  std::u32string cps = Utf8ToCodePoints(text);
  if (cps.size() > n) cps.resize(n);
  return CodePointsToUtf8(cps);
}

std::optional<std::string> VariantText(const Variant& v) {
  if (v.IsNull()) return std::nullopt;
  return v.AsText();
}

// A text value is parsed with ParseCDouble, and empty text counts as no value, the same as NULL.
std::optional<double> VariantNumber(const Variant& v) {
  if (v.IsNull()) return std::nullopt;
  if (v.IsText()) {
    const std::string t = v.AsText();
    if (t.empty()) return std::nullopt;
    return ParseCDouble(t);
  }
  return v.AsDouble();
}

// A missing text is stored as a database NULL, not as an empty string.
Variant OrNull(const std::optional<std::string>& t) { return t ? Variant(*t) : Variant(); }

// Date_Enter of the DOS data as "%Y/%m/%d %H:%M": a dBASE date "YYYYMMDD" (midnight), or a text
// "YYYY/MM/DD HH:MM", "DD.MM.YYYY HH:MM" or either without the time. "" when it reads as none.
std::string DateEnterStamp(const std::string& t) {
  // h and mi start at 0, so a date without a time reads as midnight. Example: "05.03.2004" fails
  // the first sscanf at the '.', so sscanf returns 1; the second sscanf gives d=5, mo=3, y=2004,
  // and the stamp is "2004/03/05 00:00".
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  auto valid = [&] { return y >= 1900 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h < 24 && mi < 60; };
  if (t.size() == 8 && AllDigits(t)) {
    y = std::stoi(t.substr(0, 4));
    mo = std::stoi(t.substr(4, 2));
    d = std::stoi(t.substr(6, 2));
  } else if (std::sscanf(t.c_str(), "%4d/%2d/%2d %2d:%2d", &y, &mo, &d, &h, &mi) >= 3) {
  } else if (std::sscanf(t.c_str(), "%2d.%2d.%4d %2d:%2d", &d, &mo, &y, &h, &mi) >= 3) {
  } else {
    return {};
  }
  // An out-of-range part yields "", and the caller then falls back to the current stamp.
  if (!valid()) return {};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d", y, mo, d, h, mi);
  return buf;
}

}  // namespace

// current_year_ is fixed when the dialog is built; SetCurrentYear can replace it later.
CImportD3Dlg::CImportD3Dlg(CTARV1Doc& doc, Prompter& prompter)
    : doc_(doc), prompter_(prompter), current_year_(ImportD3CurrentYear()) {}

std::vector<std::string> CImportD3Dlg::ColumnHeaders() {
  return {"Пор.№", "   БУЛСТАТ   ", "       ИМЕ         ", "   ГРАД   ",
          "          АДРЕС          ", "ПАПКА", ""};
}

bool CImportD3Dlg::ChooseDosFile() {
  // The filter offers only files named osigr.dbf. A cancelled dialog returns false without
  // touching the list.
  auto path = prompter_.OpenFileName("Open file", "Dbase file (*.dbf)|osigr.dbf||", "OSIGR.DBF");
  return path && OpenDosRegister(*path);
}

bool CImportD3Dlg::ChooseWindowsFile() {
  auto path = prompter_.OpenFileName(
      "Open file", "Microsoft Office Access (*.mdb)|osigr.mdb||", "OSIGR.MDB");
  return path && OpenWindowsRegister(*path);
}

bool CImportD3Dlg::OpenDosRegister(const std::string& path) {
  // The list is emptied first, so a failed open leaves it empty. mode_ and folder_ keep their
  // earlier values because they are set only after success.
  rows_.clear();
  try {
    DbfTable t;
    t.Open(path);
    // Every required column is checked before any row is read, so a missing field fails at once
    // and the error names it.
    for (const char* column : {"BULSTAT", "NAME", "CITY", "ADRES", "ID"}) {
      if (!t.HasColumn(column)) throw DbError("Във файла " + path + " липсва полето " + column + ".");
    }
    std::vector<D3RegisterRow> rows;
    for (int i = 0; i < t.RowCount(); ++i) {
      // Deleted dBASE records are skipped, and number counts only kept rows. If record 0 is
      // deleted and record 1 is kept, record 1 gets number 1.
      if (t.IsDeleted(i)) continue;
      D3RegisterRow r;
      r.number = static_cast<int>(rows.size()) + 1;
      r.BULSTAT = t.Text(i, "BULSTAT").value_or("");
      r.NAME = t.Text(i, "NAME").value_or("");
      r.CITY = t.Text(i, "CITY").value_or("");
      r.ADRES = t.Text(i, "ADRES").value_or("");
      // The ID column names the insurer's sub-folder, which ReadSource searches for EMPLOYEE.DBF.
      r.folder = t.Text(i, "ID").value_or("");
      rows.push_back(std::move(r));
    }
    rows_ = std::move(rows);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kDosPathCaption);
    return false;
  }
  // A bare file name has an empty parent path, so "." is used and the sub-folders are looked for
  // in the working folder.
  folder_ = std::filesystem::path(path).parent_path().string();
  if (folder_.empty()) folder_ = ".";
  mode_ = Mode::kDos;
  return true;
}

bool CImportD3Dlg::OpenWindowsRegister(const std::string& path) {
  rows_.clear();
  try {
    LegacyMdb mdb;
    mdb.Open(path);
    const auto columns = mdb.Columns("OSIGR");
    // A missing column throws a DbError, which the catch below shows under kCaption.
    auto index = [&](const char* name) {
      for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == name) return static_cast<int>(i);
      }
      throw DbError("В таблицата OSIGR на " + path + " липсва полето " + name + ".");
    };
    const int bulstat = index("BULSTAT"), name = index("NAME"), city = index("CITY"),
              adres = index("ADRES");
    std::vector<D3RegisterRow> rows;
    mdb.ForEachRow("OSIGR", [&](const std::vector<Variant>& v) {
      D3RegisterRow r;
      r.number = static_cast<int>(rows.size()) + 1;
      r.BULSTAT = v[bulstat].AsText();
      r.NAME = v[name].AsText();
      r.CITY = v[city].AsText();
      r.ADRES = v[adres].AsText();
      rows.push_back(std::move(r));
    });
    rows_ = std::move(rows);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kCaption);
    return false;
  }
  folder_ = std::filesystem::path(path).parent_path().string();
  if (folder_.empty()) folder_ = ".";
  mode_ = Mode::kWindows;
  return true;
}

// A report folder set through SetReportFolder overrides the document's output folder.
std::string CImportD3Dlg::ReportPath() const {
  return JoinPath(report_folder_.empty() ? doc_.OutputFolder() : report_folder_, kReportName);
}

std::vector<CImportD3Dlg::SourceRow> CImportD3Dlg::ReadSource(const D3RegisterRow& row) {
  std::vector<SourceRow> out;
  if (mode_ == Mode::kDos) {
    // The sub-folder and EMPLOYEE.DBF are both matched without regard to case. Open errors are not
    // caught here and go up through ImportInsurer.
    const std::string folder = FindFileIgnoringCase(folder_, row.folder);
    DbfTable t;
    t.Open(FindFileIgnoringCase(folder, "EMPLOYEE.DBF"));
    for (int i = 0; i < t.RowCount(); ++i) {
      if (t.IsDeleted(i)) continue;
      SourceRow r;
      r.EGN = t.Text(i, "EGN");
      r.FAMILY = t.Text(i, "FAMILY");
      r.INIC = t.Text(i, "INIC");
      r.Date_Enter = t.Text(i, "Date_Enter");
      r.FLAGCH = t.Number(i, "FLAGCH");
      r.VID = t.Number(i, "VID");
      r.MES = t.Number(i, "MES");
      r.GOD = t.Number(i, "GOD");
      r.KOR = t.Number(i, "KOR");
      r.DEN1 = t.Number(i, "DEN1");
      r.DEN2 = t.Number(i, "DEN2");
      r.Spb = t.Number(i, "Spb");
      r.Srb = t.Number(i, "Srb");
      out.push_back(std::move(r));
    }
    return out;
  }
  // Windows data keeps every insurer in one EMPLOYEE table of TARV3.MDB beside the register. Rows
  // are picked by an exact text match on BULSTAT.
  LegacyMdb mdb;
  mdb.Open(JoinPath(folder_, "TARV3.MDB"));
  const auto columns = mdb.Columns("EMPLOYEE");
  auto index = [&](const char* name) {
    for (size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].name == name) return static_cast<int>(i);
    }
    // Only BULSTAT is required. Any other absent column gives -1, which the text and number
    // lambdas read as a missing value.
    return -1;
  };
  const int bulstat = index("BULSTAT");
  if (bulstat < 0) throw DbError("В таблицата EMPLOYEE на TARV3.MDB липсва полето BULSTAT.");
  const int egn = index("EGN"), family = index("FAMILY"), inic = index("INIC"),
            flag = index("FLAGCH"), vid = index("VID"), mes = index("MES"), god = index("GOD"),
            kor = index("KOR"), den1 = index("DEN1"), den2 = index("DEN2"), spb = index("Spb"),
            srb = index("Srb");
  mdb.ForEachRow("EMPLOYEE", [&](const std::vector<Variant>& v) {
    if (v[bulstat].AsText() != row.BULSTAT) return;
    auto text = [&](int i) { return i < 0 ? std::nullopt : VariantText(v[i]); };
    auto number = [&](int i) { return i < 0 ? std::nullopt : VariantNumber(v[i]); };
    SourceRow r;
    r.EGN = text(egn);
    r.FAMILY = text(family);
    r.INIC = text(inic);
    r.FLAGCH = number(flag);
    r.VID = number(vid);
    r.MES = number(mes);
    r.GOD = number(god);
    r.KOR = number(kor);
    r.DEN1 = number(den1);
    r.DEN2 = number(den2);
    r.Spb = number(spb);
    r.Srb = number(srb);
    out.push_back(std::move(r));
  });
  return out;
}

// If ImportSelectedRows fails, the method returns without writing the report.
bool CImportD3Dlg::Import(std::vector<size_t> selected) {
  if (!ImportSelectedRows(doc_.db(), std::move(selected), rows_.size(), counts_, prompter_,
                          kCaption, [this](size_t i) { ImportInsurer(rows_[i]); })) {
    return false;
  }
  const std::string path = ReportPath();
  // The report is appended, so each run adds to one file. If writing fails, the import still
  // counts as done and true is returned after the message.
  if (!WriteImportReport(path, ImportReportText(RecordTimeStampNow(), "3", counts_),
                         /*append=*/true)) {
    prompter_.Error(kImportLogFailedMessage, kCaption);
    return true;
  }
  if (open_report_) prompter_.OpenForUser(path);
  return true;
}

void CImportD3Dlg::ImportInsurer(const D3RegisterRow& row) {
  Database& db = doc_.db();
  // The source is read first, so an unreadable source throws before this insurer's employer is
  // written.
  const std::vector<SourceRow> source = ReadSource(row);
  const std::string& eik = row.BULSTAT;

  // The employer.
  bool write_employer = true;
  // A new employer is inserted with only its EIK, and the UPDATE below fills in the rest. An
  // existing employer is overwritten only when the user answers Yes.
  if (db.Scalar("SELECT 1 FROM EMPLOYER WHERE EIK = ?", {eik}).IsNull()) {
    db.InsertRow("EMPLOYER", {{"EIK", eik}});
    ++counts_.new_employers;
  } else {
    write_employer =
        BulgarianMessageBox(prompter_,
                            "Вече има фирма с ЕИК = " + eik + "!\r\nИскате ли да ги замените?",
                            kMainCaption, MessageButtons::kYesNo) == Answer::kYes;
  }
  if (write_employer) {
    // The name is cut to 49 characters, the city to 24 and the address to 49, counted in
    // characters, not bytes.
    db.Execute("UPDATE EMPLOYER SET NAME = ?, CITY = ?, ADDRES = ? WHERE EIK = ?",
               {FirstCharacters(row.NAME, 49), FirstCharacters(row.CITY, 24),
                FirstCharacters(row.ADRES, 49), eik});
  }

  // First pass: the persons.
  {
    // This batch lives only for the persons pass, so a "to all" answer here does not carry into
    // the declarations pass, which gets its own batch.
    Yes2AllBatch batch(prompter_);
    for (const SourceRow& r : source) {
      // A missing EGN becomes "" and is still looked up and written.
      const std::string egn = r.EGN.value_or("");
      // FLAG is yes only when FLAGCH is exactly 2; a missing FLAGCH or any other value gives no.
      const Variant flag = Variant::YesNo(r.FLAGCH && *r.FLAGCH == 2);
      if (db.Scalar("SELECT 1 FROM PEOPLE WHERE EGN = ?", {egn}).IsNull()) {
        db.InsertRow("PEOPLE", {{"EGN", egn},
                                {"FAMILY", OrNull(r.FAMILY)},
                                {"INITIALS", OrNull(r.INIC)},
                                {"FLAG", flag}});
        continue;
      }
      const auto step =
          batch.ForExisting("Вече има лице с това ЕГН:" + egn + "! Искате ли да ги замените?");
      // Stopping ends only the persons pass; the form 3 rows below are still imported.
      if (step == Yes2AllBatch::Step::kStop) break;
      if (step == Yes2AllBatch::Step::kReplace) {
        db.Execute("UPDATE PEOPLE SET FAMILY = ?, INITIALS = ?, FLAG = ? WHERE EGN = ?",
                   {OrNull(r.FAMILY), OrNull(r.INIC), flag, egn});
      }
    }
  }

  // Second pass: the form 3 rows.
  const D3CheckTables tables = D3CheckTables::Load(db);
  Yes2AllBatch batch(prompter_);
  for (const SourceRow& r : source) {
    // Every row reached is counted, so rows after a stop are not counted as read.
    ++counts_.read;
    const std::string egn = r.EGN.value_or("");
    // Missing numbers print as zero. VID 3 gives "03", MES 12 gives "12", GOD 2004 gives "2004",
    // and Spb 1234.5 gives "1234.50".
    const std::string kind = PrintNumber("%02.0f", r.VID.value_or(0));
    const std::string month = PrintNumber("%02.0f", r.MES.value_or(0));
    const std::string year = PrintNumber("%.0f", r.GOD.value_or(0));
    const std::string correction = PrintNumber("%.0f", r.KOR.value_or(0));
    const std::string day_from = PrintNumber("%02.0f", r.DEN1.value_or(0));
    const std::string day_to = PrintNumber("%02.0f", r.DEN2.value_or(0));
    const std::string income = PrintNumber("%0.2f", r.Spb.value_or(0));
    const std::string percent = PrintNumber("%0.2f", r.Srb.value_or(0));

    // Judged as a line of a D3 file of its own (the checks against other lines do not apply).
    const std::string line = month + "," + year + "," + eik + "," + kind + "," + egn + ",0,,," +
                             day_from + "," + day_to + "," + income + "," + percent + "," +
                             correction + ",\r\n";
    // A fresh check is built for each row, and the one loaded line is Lines().at(0). A row might
    // read "03,2004,<eik>,01,<egn>,0,,,01,31,1234.50,12.50,0,\r\n".
    D3FileCheck check(tables, current_year_);
    check.Load(line);
    check.ProcessAll();
    bool error = false;
    // Codes outside ImportD3Code's ranges are ignored; any code inside them marks the row as
    // failed.
    for (int code : check.Lines().at(0).codes) error = error || ImportD3Code(code);

    std::string stamp;
    // Date_Enter is read only from DOS data. Windows rows and unreadable dates get the current
    // stamp.
    if (mode_ == Mode::kDos && r.Date_Enter) stamp = DateEnterStamp(*r.Date_Enter);
    if (stamp.empty()) stamp = RecordTimeStampNow();
    // Kind, month, year, correction and days go in as the same padded text used for the lookup
    // below. Income and percent go in as numbers, or NULL when missing.
    const ColumnValues values = {
        {"EGN", egn},           {"MONTH", month}, {"YEAR", year},
        {"K_KOR", correction},  {"EIK", eik},     {"C5", kind},
        {"C9", day_from},       {"C10", day_to},
        {"C11", r.Spb ? Variant(*r.Spb) : Variant()},
        {"C12", r.Srb ? Variant(*r.Srb) : Variant()},
        {"ERROR_C", error ? "1" : ""},
        {"DATE_CREATE", stamp}};

    // The key uses the stored text forms, so importing the same row again finds it instead of
    // adding a duplicate.
    const Variant existing = db.Scalar(
        "SELECT ID FROM TARV3 WHERE EIK = ? AND C5 = ? AND MONTH = ? AND YEAR = ? AND K_KOR = ? "
        "AND EGN = ?",
        {eik, kind, month, year, correction, egn});
    if (existing.IsNull()) {
      db.InsertRow("TARV3", values);
      ++counts_.inserted;
      if (error) ++counts_.inserted_with_error;
      continue;
    }
    const auto step =
        batch.ForExisting("Вече има декларация с това ЕГН:" + egn + "! Искате ли да ги замените?");
    if (step == Yes2AllBatch::Step::kStop) break;
    // A row is skipped and counted as skipped either when the user keeps the stored row or when
    // its check failed.
    if (step == Yes2AllBatch::Step::kKeep || error) {
      // A row with a failed check never replaces a stored one.
      ++counts_.skipped;
      continue;
    }
    // The UPDATE gets one "?" per entry of values, and the row's ID is the last parameter, so
    // every column, including DATE_CREATE, is overwritten.
    std::string sql = "UPDATE TARV3 SET ";
    Params params;
    for (const auto& [column, value] : values) {
      if (!params.empty()) sql += ", ";
      sql += column + " = ?";
      params.push_back(value);
    }
    sql += " WHERE ID = ?";
    params.push_back(existing);
    db.Execute(sql, params);
    ++counts_.replaced;
  }
}

}  // namespace tarv
