// The screen "Четене от файл Обр.6": reads a form 6 submission file (ours or any other
// program's), judges every line, lists the lines with the fields that passed, explains the
// codes of the selected line, writes Report6.txt and, on request, Report_Errors.txt. It only
// reads: nothing is written to the database and the file is not changed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tarv1_doc.h"
#include "form6/d6_file_reader.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kCheckD6MessageCaption = "Декларация Обр.6";
inline constexpr const char* kCannotOpenD6FileMessage = "Файла не може да се отвори!";
inline constexpr const char* kCannotCreateD6ErrorReportMessage =
    "Не може да се създаде файла с грешки";
// A file without a single line: said plainly, so that no list and no report never pass for a
// clean file.
inline constexpr const char* kD6FileHasNoLinesMessage = "Файлът не съдържа нито един ред!";
inline constexpr const char* kD6ReportFileName = "Report6.txt";
inline constexpr const char* kD6ErrorReportFileName = "Report_Errors.txt";
inline constexpr const char* kD6ProposedFileName = "QPX62007.txt";

// The columns of the list: "Ред №", the six fields of the employer, 13 per payment column
// (year before month), "ГРЕШЕН" and an empty last one.
inline constexpr int kCheckD6ColumnCount = 61;
inline constexpr int kCheckD6RejectedColumn = 59;
const std::vector<std::string>& CheckD6Headers();  // UTF-8
// The line field (0-based) a list column shows; -1 for "Ред №", "ГРЕШЕН" and the last one.
int CheckD6ColumnField(int column);

// The text of a list cell of a read line (UTF-8): its number, a field that passed its check,
// "Да" in "ГРЕШЕН" for a rejected line.
std::string CheckD6CellText(const D6FileReader& reader, size_t line, int column);

// Report6.txt without its end-of-file byte (UTF-8).
std::string D6ReportText(const D6FileReader& reader);

// The totals the screen and the command line show when reading ends (UTF-8, "\n" lines): the
// lines read, accepted, rejected, and those not read for their number of fields.
std::string D6CheckSummary(const D6FileReader& reader);

class CCheckD6Dlg {
 public:
  static constexpr const char* kCaption = "Четене от файл Обр.6";

  // Loads the code texts of ERRORSD6 (a failure is shown; codes then read as "Грешка N").
  CCheckD6Dlg(CTARV1Doc& doc, Prompter& prompter);
  ~CCheckD6Dlg();

  // Where Report6.txt and Report_Errors.txt go: the output folder unless set here.
  void SetReportFolder(std::string folder) { report_folder_ = std::move(folder); }
  const std::string& ReportFolder() const { return report_folder_; }
  // Whether written reports are opened for the user (the command line prints them instead).
  void SetOpenReports(bool open) { open_reports_ = open; }
  // The last year a column may name (the current year unless set, for tests).
  void SetCurrentYear(int year) { current_year_ = year; }

  // "Файл": the Open dialog, then OpenFile. False when cancelled or unreadable.
  bool ChooseFile();
  // Reads the file into memory, ready for ProcessBatch; only then is the previous file
  // dropped. False, with the screen as it was, when it cannot be read: "Файла не може да се
  // отвори!" for a missing or unreadable file and anything but a regular file,
  // kFileTooLargeMessage, or the system's text for a read error.
  bool OpenFile(const std::string& path);
  // One batch of lines (1% of the file). After the last one Report6.txt is written and
  // opened. False once reading is over.
  bool ProcessBatch();
  // Every batch, with the prompter's progress display.
  void ReadToEnd();
  bool Reading() const { return reader_ && !reader_->Done(); }
  bool Finished() const { return reader_ && reader_->Done(); }
  int Percent() const { return reader_ ? reader_->Percent() : 0; }

  const D6FileReader* reader() const { return reader_.get(); }
  // Rows shown: the lines read so far.
  size_t RowCount() const { return reader_ ? static_cast<size_t>(reader_->LinesDone()) : 0; }
  bool HasErrors(size_t row) const { return reader_ && reader_->HasErrors(row); }
  bool Rejected(size_t row) const { return reader_ && reader_->Rejected(row); }
  std::string CellText(size_t row, int column) const;
  // The error text of a row: the texts of its codes ascending, each followed by CR LF. UTF-8.
  std::string Findings(size_t row) const;
  // The text of a code (at most 254 characters).
  std::string CodeText(int code) const;

  std::string ReportPath() const;
  std::string ErrorReportPath() const;
  bool ReportWritten() const { return report_written_; }
  // Why the last report could not be written: its path and the reason (UTF-8).
  const std::string& ReportError() const { return report_error_; }

  // "Печат грешки": some row has a code.
  bool CanPrintErrors() const;
  // Writes Report_Errors.txt and opens it; false (message shown) when it cannot be written.
  bool PrintErrors();

 private:
  void Finish();
  bool WriteReport(const std::string& path, const std::string& utf8_text);

  CTARV1Doc& doc_;
  Prompter& prompter_;
  std::string report_folder_;
  bool open_reports_ = true;
  int current_year_;
  std::map<int, std::string> texts_;
  std::unique_ptr<D6FileReader> reader_;
  bool report_written_ = false;
  std::string report_error_;
};

}  // namespace tarv
