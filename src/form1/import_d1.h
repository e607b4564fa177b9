// "Импортиране на Декларации Обр.1 и 6": the employers, persons and form 1 declarations kept
// by the older DOS program in dBASE III folders, listed by the index DB_OSIG.DBF.
//
// Folder layout: DB_OSIG.DBF (BULSTAT, NAMEOSIG) beside one folder "OSIG<n>" per index row n;
// each folder holds EMPLOYER.DBF and EMPLOYEN.DBF (the employer, joined on BULS = BULSTAT),
// EMPLOYEE.DBF (the persons) and EMPLOYED.DBF (one declaration per row, joined to its person
// on ID). Texts are in the DOS code page 866 unless a file says Windows-1251.
//
// An import is one transaction: when anything fails (a missing or damaged file, a database
// error) the database is left exactly as it was and the failure is shown.
#pragma once

#include <string>
#include <vector>

#include "app/tarv1_doc.h"
#include "ui/import_report.h"
#include "ui/prompter.h"

namespace tarv {

// One row of the index as the screen lists it.
struct DosEmployerRow {
  int number = 0;        // "Пор.№", from 1
  std::string BULSTAT;   // the employer's EIK
  std::string NAMEOSIG;  // its name
  std::string folder;    // "OSIG<n>"
};

class CImportD1Dlg {
 public:
  static constexpr const char* kTitle = "Импортиране на Декларации Обр.1 и 6";
  static constexpr const char* kPathCaption = "Декларация Обр.1 - Некоректен път";
  static constexpr const char* kCaption = "Декларация Обр.1";
  static constexpr const char* kReportName = "Report_ImportD1.txt";

  CImportD1Dlg(CTARV1Doc& doc, Prompter& prompter);

  // "Файл MSDOS": the Open dialog for DB_OSIG.DBF, then OpenIndex. False when cancelled or
  // unreadable.
  bool ChooseFile();
  // Lists the rows of the index at `path`; a file that cannot be read shows its error with
  // kPathCaption and leaves the list empty.
  bool OpenIndex(const std::string& path);
  const std::vector<DosEmployerRow>& rows() const { return rows_; }
  // "Импорт" is enabled while the list has rows.
  bool CanImport() const { return !rows_.empty(); }

  // Imports the rows of `selected` (indexes into rows(), taken in list order) in one
  // transaction, then writes the report into the report folder and opens it. False when the
  // import failed (shown; nothing of it stays in the database).
  bool Import(std::vector<size_t> selected);
  const ImportCounts& counts() const { return counts_; }

  // Where Report_ImportD1.txt goes: the output folder unless set here.
  void SetReportFolder(std::string folder) { report_folder_ = std::move(folder); }
  std::string ReportPath() const;
  // Whether the written report is opened for the user (the command line prints it instead).
  void SetOpenReport(bool open) { open_report_ = open; }
  // The last year a declaration may have (the current year unless set, for tests).
  void SetCurrentYear(int year) { current_year_ = year; }

 private:
  void ImportFolder(const DosEmployerRow& row);

  CTARV1Doc& doc_;
  Prompter& prompter_;
  std::string index_folder_;
  std::vector<DosEmployerRow> rows_;
  ImportCounts counts_;
  std::string report_folder_;
  bool open_report_ = true;
  int current_year_;
};

}  // namespace tarv
