// The screen "Четене от файл Обр.1": reads a form 1 submission file (ours or any other
// program's), judges every record, lists the records with their findings, writes Report.txt
// and, on request, Report_Errors.txt, sums the clean months into the recap ("Изчисли") and,
// where the installation allows it, imports the records ("Импорт").
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tarv1_doc.h"
#include "form1/d1_file_reader.h"
#include "form1/recap.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kCheckD1MessageCaption = "Декларация Обр.1";
inline constexpr const char* kCannotOpenD1FileMessage = "Файла не може да се отвори!";
inline constexpr const char* kInvalidFileFormatText = "Невалиден файлов формат!";
inline constexpr const char* kCannotCreateErrorReportMessage =
    "Не може да се създаде файла с грешки";
inline constexpr const char* kReportFileName = "Report.txt";
inline constexpr const char* kErrorReportFileName = "Report_Errors.txt";

// The columns of the list, in order.
inline constexpr int kCheckD1ColumnCount = 62;
extern const char* const kCheckD1Headers[kCheckD1ColumnCount];
// The column "ГРЕШЕН".
inline constexpr int kCheckD1RejectedColumn = 59;
// The columns that name a record: "КОР.", "ГОДИНА", "МЕСЕЦ", "БУЛСТАТ", "ЕГН", "ВИД ОСИГ.".
inline constexpr int kCheckD1CorrectionColumn = 1;
inline constexpr int kCheckD1YearColumn = 2;
inline constexpr int kCheckD1MonthColumn = 3;
inline constexpr int kCheckD1EikColumn = 4;
inline constexpr int kCheckD1EgnColumn = 5;
inline constexpr int kCheckD1KindColumn = 15;

// What names a listed record, as the list shows it (UTF-8).
struct CheckD1RecordKey {
  std::string correction, year, month, eik, egn, kind;
};

// The text of column `column` for the record at `position` (from 1) with these stored fields:
// a field is shown when its rule passed, amounts with "%g", a deleting declaration's "8" as
// "3". UTF-8.
std::string CheckD1CellText(const D1FileFields& fields, const CheckedRecord& record,
                            size_t position, int column);

// The text of Report.txt (UTF-8, without the end-of-file byte). For a file of invalid format
// "Невалиден файлов формат!", then the lines that made it so and the notes about the file;
// else one block per month with records, 2003 to the last year (with the note of a month
// without reference data), the block of the records without a valid period, and the notes
// about the file.
std::string D1ReportText(const D1FileReader& reader);

// The heading of the block of Report.txt that counts the records whose month or year failed.
inline constexpr const char* kWithoutPeriodHeading = "Записи без валиден период";

// Why a line made the file's format invalid: its number and the commas found and expected, or
// the bytes after an end-of-file byte 0x1A (UTF-8, one line without its end).
std::string D1FormatFaultText(const D1FormatFault& fault);
// The faults of the file, one line each, with a closing line when more were found than kept.
std::vector<std::string> D1FormatFaultLines(const D1FileReader& reader);
// The notes about the file as a whole: a UTF-8 byte order mark, names written in UTF-8, a last
// line without its line end.
std::vector<std::string> D1FileNoteLines(const D1FileReader& reader);
// The notes that belong to one record's findings (the byte order mark, names in UTF-8).
std::vector<std::string> D1RecordNoteLines(const CheckedRecord& record);
// The note of a month for which the database has no reference tables.
std::string D1NoReferenceDataNote(int year, int month);

// The totals the screen shows in its own window when reading ends: the records read,
// accepted and rejected, then per month the counts and the sums of field 21 in the currency of
// that month. UTF-8, lines ending in "\n".
std::string D1CheckSummary(const D1FileReader& reader);
inline constexpr const char* kCheckD1SummaryCaption = "Резултат от проверката на файла";

// The notes of the file: "Забележка:" and one note per month with rejected records.
std::string D1ReportNotes(const D1FileReader& reader);

// The declarations of the months without rejected records summed into recap groups, ordered
// for showing: the kinds of the recap, deleting declarations counted without their amounts.
std::vector<RecapGroup> D1FileRecap(const D1FileReader& reader);

// The TARV1 row and the person a record read from a file gives (ERROR_C "1" when the record has
// a code; DATE_CREATE left empty).
struct D1ImportedRecord {
  D1Record declaration;
  std::string FAMILY, INITIALS, CITY, PKOD, DISTRICT, ADDRES, TYPE_IDENT;  // UTF-8
  bool INVALID = false;
};
D1ImportedRecord ImportedRecord(const D1FileFields& fields, const CheckedRecord& record);

class CCheckD1Dlg {
 public:
  static constexpr const char* kCaption = "Четене от файл Обр.1";

  // Loads the code descriptions of ERRORS (a failure is shown; codes then read as "Грешка N").
  CCheckD1Dlg(CTARV1Doc& doc, Prompter& prompter);
  ~CCheckD1Dlg();

  // Where Report.txt and Report_Errors.txt go: the output folder unless set here.
  void SetReportFolder(std::string folder) { report_folder_ = std::move(folder); }
  const std::string& ReportFolder() const { return report_folder_; }
  // Whether written reports are opened for the user (the command line prints them instead).
  void SetOpenReports(bool open) { open_reports_ = open; }
  // The last year a record may have (the current year unless set, for tests).
  void SetCurrentYear(int year) { current_year_ = year; }
  // The threads that check the lines (0: the machine's hardware threads).
  void SetThreads(int threads) { threads_ = threads; }

  // "Файл": the Open dialog, then OpenFile. False when cancelled or unreadable.
  bool ChooseFile();
  // Discards the previous file and reads this one into memory, ready for ProcessBatch. False
  // when it cannot be read: "Файла не може да се отвори!" for a missing or unreadable file and
  // for anything but a regular file (a folder, FIFO or device is never opened for reading),
  // kFileTooLargeMessage for a file larger than the memory at hand, or the system's text for
  // a read error.
  bool OpenFile(const std::string& path);
  // One batch of lines (1% of the file). After the last one the report is written and the
  // notes formed. False once reading is over.
  bool ProcessBatch();
  // Every batch, with the prompter's progress display.
  void ReadToEnd();
  bool Reading() const { return reader_ && !reader_->Done() && !failed_; }
  bool Finished() const { return reader_ && reader_->Done() && !failed_; }
  int Percent() const { return reader_ ? reader_->Percent() : 0; }

  const D1FileReader* reader() const { return reader_.get(); }
  size_t RecordCount() const { return reader_ ? reader_->Records().size() : 0; }
  bool Rejected(size_t row) const;
  // The text of a cell of the list (UTF-8).
  std::string CellText(size_t row, int column) const;
  // The named columns of a record's row.
  CheckD1RecordKey RecordKey(size_t row) const;
  // The findings of a record: the description of 158 when set, then those of its other codes
  // up to `last_code` in ascending order, then the record's notes, each followed by CR LF.
  // UTF-8.
  std::string Findings(size_t row, int last_code = 205) const;
  // The description of a code (at most 255 characters).
  std::string CodeText(int code) const;
  const std::string& Notes() const { return notes_; }

  std::string ReportPath() const;
  std::string ErrorReportPath() const;
  bool ReportWritten() const { return report_written_; }
  // Why the last report could not be written: its path and the reason (UTF-8).
  const std::string& ReportError() const { return report_error_; }

  // "Печат грешки": some record has a code.
  bool CanPrintErrors() const;
  // Writes Report_Errors.txt, record by record as it goes, and opens it; false (message shown)
  // when it cannot be written. A month without reference data is noted once, before its
  // first record.
  bool PrintErrors();

  // "Изчисли": the list is not empty, the file's year is 2014 or later, the file's format is
  // valid and some month has no rejected record.
  bool CanCompute() const;
  std::vector<RecapGroup> Compute() const { return D1FileRecap(*reader_); }

  // "Импорт" is shown when the installation allows it (IMPORT).
  bool ImportShown() const { return doc_.ImportEnabled(); }
  // The list is not empty and the file's format is valid (a file of invalid format has records
  // that were never read).
  bool CanImport() const;
  // Stores every listed record and its person in one transaction; false (message shown, no
  // change) when the database fails. Returns the number of records stored through `imported`.
  bool Import(size_t* imported = nullptr);

 private:
  void Finish();
  bool WriteReport(const std::string& path, const std::string& utf8_text);

  CTARV1Doc& doc_;
  Prompter& prompter_;
  std::string report_folder_;
  bool open_reports_ = true;
  int current_year_;
  int threads_ = 0;
  std::map<int, std::string> descriptions_;
  std::unique_ptr<ReferenceCache> cache_;
  std::unique_ptr<D1FileReader> reader_;
  bool failed_ = false;
  std::string report_error_;
  bool report_written_ = false;
  std::string notes_;
  // The record last read back for the list, kept for the next cell of the same row.
  mutable size_t decoded_row_ = SIZE_MAX;
  mutable D1FileFields decoded_;
};

// The current calendar year of the local time.
int CurrentYear();

}  // namespace tarv
