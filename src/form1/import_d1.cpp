/*
 * Copies the employers, persons and form 1 declarations of dBASE folders, listed by an index
 * table, into the database. OpenIndex lists the index rows with their OSIG<n> folder names. Import
 * passes the chosen rows to ImportSelectedRows with ImportFolder as the step for each row, then
 * writes a report built from counts_. ImportFolder reads a folder's tables in a fixed order: first
 * the employer (inserted, or replaced after a yes/no question), then the persons keyed by EGN,
 * then each declaration row. Each declaration is run field by field through one D1RecordChecker
 * and stored with the error flag the checks gave it.
 */
#include "form1/import_d1.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ctime>
#include <map>
#include <optional>
#include <unordered_map>

#include "form1/check_d1.h"
#include "form1/d1_file_layout.h"
#include "form1/d1_record.h"
#include "form1/d1_record_checks.h"
#include "platform/settings.h"
#include "store/dbf_table.h"
#include "store/reference_tables.h"
#include "text/cp1251.h"
#include "text/format.h"
#include "ui/import_rows.h"
#include "ui/message_boxes.h"

namespace tarv {

namespace {

using F = D1FileField;

// The year on the local clock (localtime_r is the POSIX reentrant form). The constructor hands it
// to the declaration checker as its current year until SetCurrentYear replaces it.
int ImportD1CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// printf of one number; "" for a blank field.
std::string FormatDbfNumber(const std::optional<double>& value, const char* format) {
  // A blank cell gives an empty text, so the checks see an empty field and not "0". For example,
  // "%.2f" of 12.5 gives "12.50". The 64-byte buffer is ample for these formats, and snprintf
  // would truncate rather than overrun.
  if (!value) return {};
  char buf[64];
  std::snprintf(buf, sizeof buf, format, *value);
  return buf;
}

// The file names inside a folder may differ in letter case from the names asked for, so the file
// is looked up ignoring case before it is opened.
void OpenDbf(DbfTable& table, const std::string& folder, const std::string& name) {
  table.Open(FindFileIgnoringCase(folder, name));
}

// The employer of a folder: the EMPLOYER row with BULS and the EMPLOYEN row with BULSTAT equal
// to the index's identifier; a column is read from EMPLOYER when it has it, else from EMPLOYEN.
struct DosEmployer {
  // Each value is optional: a blank cell stays none and is stored as NULL through TextOrNull. IKD
  // is not stored with the employer but becomes field 12.3 of every declaration of the folder.
  std::optional<std::string> NAME, CITY, ADDRES;
  std::optional<double> IKD;
};

// Linear scan that skips rows marked deleted. A blank cell compares as "". Returns the first
// matching row, or -1 when no row matches.
int FindDbfRow(const DbfTable& table, const std::string& column, const std::string& value) {
  for (int i = 0; i < table.RowCount(); ++i) {
    if (!table.IsDeleted(i) && table.Text(i, column).value_or("") == value) return i;
  }
  return -1;
}

// The identifier column is spelled BULS or BULSTAT depending on the table, so each table is
// searched under whichever spelling it has. Both tables must hold the employer; when either lacks
// it, a DbError names the folder, and the import of that row fails.
DosEmployer ReadDosEmployer(const std::string& folder, const std::string& bulstat) {
  DbfTable employer, employen;
  OpenDbf(employer, folder, "EMPLOYER.DBF");
  OpenDbf(employen, folder, "EMPLOYEN.DBF");
  const int i = FindDbfRow(employer, employer.HasColumn("BULS") ? "BULS" : "BULSTAT", bulstat);
  const int j = FindDbfRow(employen, employen.HasColumn("BULSTAT") ? "BULSTAT" : "BULS", bulstat);
  if (i < 0 || j < 0) {
    throw DbError("Фирмата с ЕИК = " + bulstat + " липсва в таблиците EMPLOYER и EMPLOYEN на " +
                  folder + ".");
  }
  // A column present in EMPLOYER is always taken from there, even when its cell is blank. Only a
  // column that EMPLOYER lacks altogether is read from EMPLOYEN.
  auto text = [&](const char* column) {
    return employer.HasColumn(column) ? employer.Text(i, column) : employen.Text(j, column);
  };
  DosEmployer out;
  out.NAME = text("NAME");
  out.CITY = text("CITY");
  out.ADDRES = text("ADDRES");
  out.IKD = employer.HasColumn("IKD") ? employer.Number(i, "IKD") : employen.Number(j, "IKD");
  return out;
}

Variant TextOrNull(const std::optional<std::string>& text) {
  // A missing text becomes a null Variant, so the column is written as NULL and not as an empty
  // string.
  return text ? Variant(*text) : Variant();
}

// FLAGCH marks an identifier other than an EGN with 2 (a logical field with T or Y).
bool NotAnEgn(const DbfTable& people, int row) {
  // Both letter cases of T and Y count. A blank or any other text falls through to the numeric
  // reading, and anything but 2 there means an EGN.
  const std::string t = people.Text(row, "FLAGCH").value_or("");
  if (t == "T" || t == "t" || t == "Y" || t == "y") return true;
  const auto n = people.Number(row, "FLAGCH");
  return n && *n == 2;
}

// The declaration columns of one EMPLOYED row as the file-record checks take them, by field.
std::map<F, std::string> DeclarationTexts(const DbfTable& d, int row, const std::string& eik,
                                          const std::string& egn, bool not_egn,
                                          const std::optional<double>& ikd, int year) {
  // Keyed by file field, so that ImportFolder can feed the values in the order of the year's
  // layout. Cell texts are converted with Utf8ToCp1251, the form in which the file-record checks
  // take them.
  std::map<F, std::string> v;
  auto raw = [&](const char* column) { return Utf8ToCp1251(d.Text(row, column).value_or("")); };
  auto num = [&](const char* column, const char* format) {
    return FormatDbfNumber(d.Number(row, column), format);
  };
  v[F::kMonth] = raw("MES");
  v[F::kYear] = raw("GOD");
  v[F::kEik] = eik;
  v[F::kEgn] = egn;
  // The identifier kind goes in as "1" for a non-EGN identifier and "0" for an EGN.
  v[F::kIdentKind] = not_egn ? "1" : "0";
  v[F::kKKor] = raw("KOR");
  // "%2.0f" keeps the kind two positions wide: 5 gives " 5" and 23 gives "23". A blank cell stays
  // "".
  v[F::kC12] = num("WID", "%2.0f");
  v[F::kC121] = raw("KWGR");
  v[F::kC122] = raw("KIDL");
  // Field 12.3 comes from the employer's IKD, not from the declaration row, so every row of a
  // folder gets the same value.
  v[F::kC123] = FormatDbfNumber(ikd, "%.0f");
  v[F::kC124] = raw("F_ZGV_L");
  v[F::kC13] = raw("WPO");
  const char* starts[] = {"DEN11", "DEN12", "DEN13", "DEN14", "DEN15"};
  const char* ends[] = {"DEN21", "DEN22", "DEN23", "DEN24", "DEN25"};
  // This relies on the five start-day fields following kC14_1 in the enum, and the five end-day
  // fields following kC15_1. DEN11..DEN15 fill fields 14 in order and DEN21..DEN25 fill fields 15.
  for (int k = 0; k < 5; ++k) {
    v[static_cast<F>(Index(F::kC14_1) + k)] = raw(starts[k]);
    v[static_cast<F>(Index(F::kC15_1) + k)] = raw(ends[k]);
  }
  // Field 16: DOB1 the month's code (from 2017 the code 15.1), DOB2 the days in insurance (two
  // positions), DOB3 and DOB4 the two working times.
  auto digits = [&](const char* column, const char* format) {
    // Unlike num, a blank counts as 0 here, so every position of field 16 is filled. A DOB2 of 7
    // gives "07", and a blank DOB3 gives "0".
    return FormatDbfNumber(d.Number(row, column).value_or(0), format);
  };
  // Worked example: DOB1 3, DOB2 21, DOB3 8, DOB4 8. A 2016 row gets field 16 "32188". A 2017 row
  // gets field 16 "2188" and code 15.1 "3".
  const std::string rest = digits("DOB2", "%02.0f") + digits("DOB3", "%1.0f") +
                           digits("DOB4", "%1.0f");
  // `year` is GOD exactly as read, before any check, because the split must be known before the
  // checker has judged the year.
  if (year >= 2017) {
    v[F::kC16] = rest;
    v[F::kCode151] = digits("DOB1", "%1.0f");
  } else {
    v[F::kC16] = digits("DOB1", "%1.0f") + rest;
  }
  const std::pair<F, const char*> days[] = {{F::kC161, "DN1"}, {F::kC162, "DN2"},
                                            {F::kC163, "DN3"}, {F::kC164, "DN4"},
                                            {F::kC165, "DN5"}, {F::kC166, "DN6"},
                                            {F::kC16A, "DN16A"}, {F::kC167, "DN7"},
                                            {F::kC168, "DN8"}};
  for (const auto& [field, column] : days) v[field] = raw(column);
  const std::pair<F, const char*> amounts[] = {
      {F::kC17, "SPB"},     {F::kC171, "OTD"},    {F::kC172, "DBOL"},   {F::kC18, "ZSR3"},
      {F::kC19, "OSZ"},     {F::kC2001, "SOL"},   {F::kC2002, "OL2"},   {F::kC21, "SBP"},
      {F::kC2211, "ZSR1"},  {F::kC2212, "ZSO1"},  {F::kC2221, "PTZPB"}, {F::kC2301, "UCF"},
      {F::kC2501, "PRF"},   {F::kC2601, "UNF"},   {F::kC2602, "OL5"},   {F::kC27, "ONO"},
      {F::kC2801, "ZSR2"},  {F::kC29, "BTVAZ"},   {F::kC30, "PRGV"},    {F::kC31, "OBLDOH"},
      {F::kC31A, "NAMD"},   {F::kC32, "DPOL"},    {F::kC33, "JIVOTL"},  {F::kC34, "NETVAZ"}};
  // Amounts use two decimals, for example 1234.5 gives "1234.50". A blank cell stays empty.
  for (const auto& [field, column] : amounts) v[field] = num(column, "%.2f");
  // These two columns keep three decimals, unlike the other amounts.
  v[F::kC2201] = num("DRW", "%.3f");
  v[F::kC2202] = num("OL3", "%.3f");
  return v;
}

}  // namespace

CImportD1Dlg::CImportD1Dlg(CTARV1Doc& doc, Prompter& prompter)
    : doc_(doc), prompter_(prompter), current_year_(ImportD1CurrentYear()) {}

bool CImportD1Dlg::ChooseFile() {
  // Only DB_OSIG.DBF is offered. Once an index has been opened, the dialog proposes the same file
  // in that index's folder.
  auto path = prompter_.OpenFileName("Open file", "Dbase file (*.dbf)|db_osig.dbf||",
                                     index_folder_.empty() ? "DB_OSIG.DBF"
                                                           : JoinPath(index_folder_, "DB_OSIG.DBF"));
  if (!path) return false;
  return OpenIndex(*path);
}

bool CImportD1Dlg::OpenIndex(const std::string& path) {
  // Cleared first, so that any failure below leaves the list empty.
  rows_.clear();
  try {
    DbfTable index;
    index.Open(path);
    // Both columns are required before any row is read. A missing one throws a DbError, which the
    // catch below shows with kPathCaption.
    for (const char* column : {"BULSTAT", "NAMEOSIG"}) {
      if (!index.HasColumn(column)) {
        throw DbError("Във файла " + path + " липсва полето " + column + ".");
      }
    }
    std::vector<DosEmployerRow> rows;
    for (int i = 0; i < index.RowCount(); ++i) {
      // Row n belongs to the folder OSIG<n> whether or not it is marked deleted.
      if (index.IsDeleted(i)) continue;
      DosEmployerRow r;
      // Numbers count the deleted rows too, so the listed numbers can have gaps (for example 1, 2,
      // 4).
      r.number = i + 1;
      r.BULSTAT = index.Text(i, "BULSTAT").value_or("");
      r.NAMEOSIG = index.Text(i, "NAMEOSIG").value_or("");
      r.folder = "OSIG" + std::to_string(i + 1);
      rows.push_back(std::move(r));
    }
    // Assigned only after every row was read, so a failure partway through the file never leaves a
    // partial list.
    rows_ = std::move(rows);
    // Remembered for ChooseFile's proposal and for finding the OSIG folders. A bare file name has
    // an empty parent, which becomes ".".
    index_folder_ = std::filesystem::path(path).parent_path().string();
    if (index_folder_.empty()) index_folder_ = ".";
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kPathCaption);
    return false;
  }
  return true;
}

std::string CImportD1Dlg::ReportPath() const {
  // SetReportFolder overrides the folder; when it was not set, the document's output folder is
  // used.
  return JoinPath(report_folder_.empty() ? doc_.OutputFolder() : report_folder_, kReportName);
}

bool CImportD1Dlg::Import(std::vector<size_t> selected) {
  // ImportSelectedRows calls ImportFolder for each selected row. When it returns false, Import
  // ends at once and no report is written.
  if (!ImportSelectedRows(doc_.db(), std::move(selected), rows_.size(), counts_, prompter_,
                          kCaption, [this](size_t i) { ImportFolder(rows_[i]); })) {
    return false;
  }
  const std::string text = ImportReportText(RecordTimeStampNow(), "1", counts_);
  const std::string path = ReportPath();
  // A report that cannot be written is shown as an error, but Import still returns true, since the
  // rows were already imported.
  if (!WriteImportReport(path, text, /*append=*/false)) {
    prompter_.Error(kImportLogFailedMessage, kCaption);
    return true;
  }
  if (open_report_) prompter_.OpenForUser(path);
  return true;
}

void CImportD1Dlg::ImportFolder(const DosEmployerRow& row) {
  Database& db = doc_.db();
  // The folder name from the index is matched ignoring case under the index's folder.
  const std::string folder = FindFileIgnoringCase(index_folder_, row.folder);
  const std::string& eik = row.BULSTAT;

  // The employer.
  const DosEmployer employer = ReadDosEmployer(folder, eik);
  // A new employer gets only EIK, NAME, CITY and ADDRES. For an existing one, any answer but Yes
  // returns from ImportFolder, so that folder's persons and declarations are skipped as well.
  if (db.Scalar("SELECT 1 FROM EMPLOYER WHERE EIK = ?", {eik}).IsNull()) {
    db.InsertRow("EMPLOYER", {{"EIK", eik},
                              {"NAME", TextOrNull(employer.NAME)},
                              {"CITY", TextOrNull(employer.CITY)},
                              {"ADDRES", TextOrNull(employer.ADDRES)}});
    ++counts_.new_employers;
  } else {
    const Answer answer = BulgarianMessageBox(
        prompter_, "Вече има фирма с ЕИК = " + eik + "!\r\nИскате ли да ги замените?",
        kMainCaption, MessageButtons::kYesNo);
    if (answer != Answer::kYes) return;
    db.Execute("UPDATE EMPLOYER SET NAME = ?, CITY = ?, ADDRES = ? WHERE EIK = ?",
               {TextOrNull(employer.NAME), TextOrNull(employer.CITY),
                TextOrNull(employer.ADDRES), eik});
  }

  // The persons, once per identifier.
  DbfTable people;
  OpenDbf(people, folder, "EMPLOYEE.DBF");
  std::unordered_map<std::string, int> person_of_id;  // EMPLOYEE.ID -> row
  // `seen` limits the handling of a person to the first row with a given EGN. person_of_id is
  // still filled for every non-deleted row (even one with a blank EGN, a repeated EGN, or one
  // after the batch stopped), so declarations can join on ID. emplace keeps the first row of a
  // repeated ID.
  std::unordered_map<std::string, bool> seen;
  Yes2AllBatch batch(prompter_);
  for (int i = 0; i < people.RowCount(); ++i) {
    if (people.IsDeleted(i)) continue;
    person_of_id.emplace(people.Text(i, "ID").value_or(""), i);
    const std::string egn = people.Text(i, "EGN").value_or("");
    // After batch.stopped() becomes true, the remaining persons are neither inserted nor replaced,
    // but their IDs stay mapped.
    if (egn.empty() || seen[egn] || batch.stopped()) continue;
    seen[egn] = true;
    // A blank cell stays NULL. Otherwise the number is zero-padded: DENL 5 gives "05" and GODL
    // 1975 gives "1975".
    auto number = [&](const char* column, const char* format) {
      const auto v = people.Number(i, column);
      return v ? Variant(FormatDbfNumber(v, format)) : Variant();
    };
    const ColumnValues values = {{"FAMILY", TextOrNull(people.Text(i, "FAMILY"))},
                                 {"INITIALS", TextOrNull(people.Text(i, "INIC"))},
                                 {"FLAG", Variant::YesNo(NotAnEgn(people, i))},
                                 {"DAY_B", number("DENL", "%02.0f")},
                                 {"MONTH_B", number("MESL", "%02.0f")},
                                 {"YEAR_B", number("GODL", "%04.0f")},
                                 {"SEX", TextOrNull(people.Text(i, "POL"))}};
    // A new person is inserted with EGN placed ahead of the shared column values.
    if (db.Scalar("SELECT 1 FROM PEOPLE WHERE EGN = ?", {egn}).IsNull()) {
      ColumnValues row_values = {{"EGN", egn}};
      row_values.insert(row_values.end(), values.begin(), values.end());
      db.InsertRow("PEOPLE", row_values);
      continue;
    }
    const auto step =
        batch.ForExisting("Вече има лице с това ЕГН:" + egn + "! Искате ли да ги замените?");
    // Only a kReplace step updates the row. Any other step leaves the stored person unchanged.
    if (step != Yes2AllBatch::Step::kReplace) continue;
    Params params;
    // The parameters follow the order of `values`, which matches the SET list, and EGN comes last
    // for the WHERE clause. Reordering either one would write values into the wrong columns.
    for (const auto& [column, value] : values) params.push_back(value);
    params.push_back(egn);
    db.Execute(
        "UPDATE PEOPLE SET FAMILY = ?, INITIALS = ?, FLAG = ?, DAY_B = ?, MONTH_B = ?, "
        "YEAR_B = ?, SEX = ? WHERE EGN = ?",
        params);
  }

  // The declarations, each judged by the file-record checks and written with what they give.
  DbfTable declarations;
  OpenDbf(declarations, folder, "EMPLOYED.DBF");
  // One checker serves all the folder's declarations. It is set up once, and its code lists are
  // reloaded only when the period changes from one row to the next.
  ReferenceCache cache(db);
  D1RecordChecker checker(cache, current_year_);
  checker.DecideFundMode(false);
  checker.SetListedKindsOnly(true);
  // Hold the period whose code lists the checker holds. Both start at 0, so the first row with a
  // readable year always loads its lists.
  int loaded_year = 0, loaded_month = 0;
  for (int i = 0; i < declarations.RowCount(); ++i) {
    if (declarations.IsDeleted(i)) continue;
    const auto person = person_of_id.find(declarations.Text(i, "ID").value_or(""));
    if (person == person_of_id.end()) continue;  // joined on ID: a row without its person
    const int p = person->second;
    const std::string egn = people.Text(p, "EGN").value_or("");
    // Counted as read only when joined to a person. Rows skipped above are not counted.
    ++counts_.read;

    const int year_guess = static_cast<int>(declarations.Number(i, "GOD").value_or(0));
    const std::map<F, std::string> texts = DeclarationTexts(
        declarations, i, eik, egn, NotAnEgn(people, p), employer.IKD, year_guess);
    CheckedRecord record;
    checker.BeginRecord(record);
    // Month and year are judged first and alone, because the year and month the checker takes from
    // them choose the code lists and the layout used for the remaining fields.
    checker.CheckRecordField(F::kMonth, texts.at(F::kMonth));
    checker.CheckRecordField(F::kYear, texts.at(F::kYear));
    const int year = checker.year();
    // A year of 0 (not judged valid) loads nothing. Rows of 2015/3, 2015/3 and 2015/4 load code
    // lists twice: once for March and once for April.
    if (year != 0 && (year != loaded_year || checker.month() != loaded_month)) {
      loaded_year = year;
      loaded_month = checker.month();
      checker.LoadCodeLists(loaded_year, loaded_month);
    }
    record.year = static_cast<uint16_t>(year);
    // A year without a layout gives an empty list, and then every field is judged in the map's key
    // order.
    const auto layout = D1Layout(year);
    if (!layout.empty()) {
      // In the order of the year's file layout, so that a field is judged after those it
      // depends on; fields the year's form lacks are not judged.
      for (F field : layout) {
        if (field == F::kMonth || field == F::kYear) continue;
        if (auto it = texts.find(field); it != texts.end()) checker.CheckRecordField(field, it->second);
      }
    } else {
      for (const auto& [field, text] : texts) {
        if (field != F::kMonth && field != F::kYear) checker.CheckRecordField(field, text);
      }
    }
    // Not a file: the tag of the program's own files stands in for the line's tag.
    checker.CheckRecordEnd("KMV2000");

    // EIK and EGN are always taken from the folder and the person, whatever the checker kept.
    // Month and year fall back to the raw cell texts when the checker left them empty.
    D1Record d = ImportedRecord(checker.fields(), record).declaration;
    d.EIK = eik;
    d.EGN = egn;
    if (d.MONTH.empty()) d.MONTH = Cp1251ToUtf8(texts.at(F::kMonth));
    if (d.YEAR.empty()) d.YEAR = Cp1251ToUtf8(texts.at(F::kYear));
    // A row with errors is still imported. It is marked with ERROR_C "1" and counted twice: once
    // as inserted and once as inserted with an error.
    const bool error = RecordHasErrors(record);
    d.ERROR_C = error ? "1" : "";
    // SEND is cleared, so an imported row never counts as sent. It gets a fresh creation stamp and
    // no modification stamp.
    d.SEND.clear();
    d.DATE_CREATE = RecordTimeStampNow();
    d.DATE_MODIFIED.clear();
    InsertD1Record(db, d, D1Columns::kAll);
    ++counts_.inserted;
    if (error) ++counts_.inserted_with_error;
  }
}

}  // namespace tarv
