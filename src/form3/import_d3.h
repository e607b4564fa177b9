// "Импортиране на Декларации Обр.3" (CImportD3Dlg): form 3 data kept by the older programs,
// either the DOS program's dBASE files ("Файл MSDOS": OSIGR.DBF with one sub-folder per insurer
// holding its EMPLOYEE.DBF) or the Windows program's Access files ("Файл Windows": OSIGR.MDB
// with TARV3.MDB beside it, whose table EMPLOYEE holds every insurer's rows by BULSTAT).
//
// Each source row is judged by the field checks of the D3 file and stored in TARV3, with
// ERROR_C "1" when a check failed. Kinds and days are stored with two digits and a leading zero,
// as the entry screen and the D3 file hold them, so that an imported row is found again by the
// same key and a kind without days ("58", days 0 and 0) reads as having no days.
//
// An import is one transaction: when anything fails (a missing or damaged file, a database
// error) the database is left exactly as it was and the failure is shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/tarv1_doc.h"
#include "ui/import_report.h"
#include "ui/prompter.h"

namespace tarv {

// One insurer of the register as the screen lists it.
struct D3RegisterRow {
  int number = 0;  // "Пор.№", from 1
  std::string BULSTAT, NAME, CITY, ADRES;
  std::string folder;  // "ПАПКА": the sub-folder of the DOS data (ID); empty for Windows data
};

class CImportD3Dlg {
 public:
  static constexpr const char* kTitle = "Импортиране на Декларации Обр.3";
  static constexpr const char* kCaption = "Декларация Обр.3";
  static constexpr const char* kDosPathCaption = "Декларация Обр.3 - Некоректен път";
  static constexpr const char* kReportName = "Report_ImportD3.txt";
  enum class Mode { kNone, kDos, kWindows };

  CImportD3Dlg(CTARV1Doc& doc, Prompter& prompter);

  // "Файл MSDOS" / "Файл Windows": the Open dialog, then the matching Open*Register.
  bool ChooseDosFile();
  bool ChooseWindowsFile();
  // Empty the list and fill it from the register; the mode and folder are those of this file.
  // An unreadable register shows its error (kDosPathCaption / kCaption); the list stays empty.
  bool OpenDosRegister(const std::string& path);
  bool OpenWindowsRegister(const std::string& path);

  Mode mode() const { return mode_; }
  const std::vector<D3RegisterRow>& rows() const { return rows_; }
  bool CanImport() const { return !rows_.empty(); }
  // The list's column headers, exactly as shown.
  static std::vector<std::string> ColumnHeaders();

  // Imports the rows of `selected` (indexes into rows(), in list order) in one transaction,
  // then appends the run to the report and opens it. False when the import failed (shown;
  // nothing of it stays in the database).
  bool Import(std::vector<size_t> selected);
  const ImportCounts& counts() const { return counts_; }

  void SetReportFolder(std::string folder) { report_folder_ = std::move(folder); }
  std::string ReportPath() const;
  void SetOpenReport(bool open) { open_report_ = open; }
  // The last year a row may have (the current year unless set, for tests).
  void SetCurrentYear(int year) { current_year_ = year; }

  // One row of EMPLOYEE as both sources give it.
  struct SourceRow {
    std::optional<std::string> EGN, FAMILY, INIC, Date_Enter;
    std::optional<double> FLAGCH, VID, MES, GOD, KOR, DEN1, DEN2, Spb, Srb;
  };

 private:
  std::vector<SourceRow> ReadSource(const D3RegisterRow& row);
  void ImportInsurer(const D3RegisterRow& row);

  CTARV1Doc& doc_;
  Prompter& prompter_;
  Mode mode_ = Mode::kNone;
  std::string folder_;
  std::vector<D3RegisterRow> rows_;
  ImportCounts counts_;
  std::string report_folder_;
  bool open_report_ = true;
  int current_year_;
};

}  // namespace tarv
