// The screen "Четене от файл Обр.3": reads a D3 submission file, judges every line, lists the
// lines with the fields that passed, explains the codes of the selected line, writes Report.txt
// and, on request, Report_Errors.txt, and, where the installation allows it, imports the
// accepted lines.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tarv1_doc.h"
#include "form3/d3_file_check.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kCannotOpenD3FileMessage = "Файла не може да се отвори!";
inline constexpr const char* kCannotCreateD3ErrorReportMessage =
    "Не може да се създаде файла с грешки";
inline constexpr const char* kD3ReportFileName = "Report.txt";
inline constexpr const char* kD3ErrorReportFileName = "Report_Errors.txt";
inline constexpr const char* kD3ProposedFileName = "BUDJ2000.txt";

// The list columns: "Пор.№", the 13 fields, "ГРЕШЕН" and an empty last one.
inline constexpr int kCheckD3ColumnCount = 16;
inline constexpr int kCheckD3RejectedColumn = 14;
const std::vector<std::string>& CheckD3Headers();

class CCheckD3Dlg {
 public:
  static constexpr const char* kCaption = "Четене от файл Обр.3";

  // Loads the code texts of ERRORSD3 and the tables of the record check (a failure is shown).
  CCheckD3Dlg(CTARV1Doc& doc, Prompter& prompter);
  ~CCheckD3Dlg();

  void SetReportFolder(std::string folder) { report_folder_ = std::move(folder); }
  void SetOpenReports(bool open) { open_reports_ = open; }
  void SetCurrentYear(int year) { current_year_ = year; }

  // "Файл": the Open dialog, then OpenFile. False when cancelled or unreadable.
  bool ChooseFile();
  // Reads the file into memory, ready for ProcessBatch; only then is the previous file
  // dropped. False, with the screen as it was, when it cannot be read.
  bool OpenFile(const std::string& path);
  // One batch (1% of the lines). After the last one Report.txt is written and opened, or the
  // file's problem is said. False once reading is over.
  bool ProcessBatch();
  void ReadToEnd();
  bool Reading() const { return check_ && !check_->Done(); }
  bool Finished() const { return check_ && check_->Done(); }
  int Percent() const { return check_ ? check_->Percent() : 0; }
  const D3FileCheck* check() const { return check_.get(); }

  size_t RowCount() const { return check_ ? static_cast<size_t>(check_->LinesDone()) : 0; }
  bool Rejected(size_t row) const { return check_ && check_->Lines().at(row).Rejected(); }
  // A cell (UTF-8): the line number, a field that passed, "3" in "КОР." for a stored 8, "Да"
  // in "ГРЕШЕН" for a rejected line.
  std::string CellText(size_t row, int column) const;
  // The texts of a row's codes ascending, each followed by CR LF (UTF-8).
  std::string Findings(size_t row) const;

  std::string ReportPath() const;
  std::string ErrorReportPath() const;
  bool ReportWritten() const { return report_written_; }

  bool CanPrintErrors() const { return Finished() && check_->AnyCodes(); }
  bool PrintErrors();

  // "Импорт": shown only where the installation allows it, enabled while the list has rows.
  bool ImportShown() const { return doc_.ImportEnabled(); }
  bool CanImport() const { return Finished() && RowCount() > 0; }
  // Imports the accepted lines in one transaction and says how many were added and how many
  // were already stored. None when the database fails (the reason shown).
  std::optional<D3ImportResult> Import();
  static std::string ImportedMessage(const D3ImportResult& result);

 private:
  void Finish();
  bool WriteReport(const std::string& path, const std::string& utf8_text);

  CTARV1Doc& doc_;
  Prompter& prompter_;
  std::string report_folder_;
  bool open_reports_ = true;
  int current_year_;
  std::map<int, std::string> texts_;
  D3CheckTables tables_;
  std::unique_ptr<D3FileCheck> check_;
  bool report_written_ = false;
};

}  // namespace tarv
