// Reading and checking a D3 submission file: the lines found in one scan, each line judged
// field by field, against the file's first line, against the earlier identifiers and against
// the kinds table of its period; then the reports and the import of the accepted lines. No
// user interaction: the screen "Четене от файл Обр.3", the command line and the fuzz target
// drive it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "store/database.h"

namespace tarv {

inline constexpr int kD3LastCode = 27;
inline constexpr int kD3FieldsRead = 13;  // field 14, the closing tag, is not examined
namespace d3code {
inline constexpr int kFieldCount = 1;
inline constexpr int kOtherYear = 2, kOtherMonth = 3, kOtherCorrection = 4, kOtherKind = 5,
                     kOtherEmployer = 6;
inline constexpr int kCorrection = 7, kMonth = 8, kYear = 9, kEmployer = 10, kIdentifier = 11,
                     kIdentKind = 12, kNotEgn = 13, kFamily = 14, kInitials = 15, kKind = 16,
                     kDayFromText = 17, kDayFrom = 18, kDayToText = 19, kDayTo = 20,
                     kIncome = 21, kPercent = 22, kNoKind = 23, kOtherPercent = 24,
                     kAboveMaximum = 25, kNoKindsTable = 26, kRepeated = 27;
}  // namespace d3code

// What the record check and the day checks read from the database, read once per file.
struct D3CheckTables {
  // VIDOSIGR: N_DATE -> kind -> (PROCVN, S_MAX) as decimal texts.
  std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> kinds;
  // KALENDAR: year -> the twelve month strings.
  std::map<int, std::array<std::string, 12>> calendar;
  static D3CheckTables Load(Database& db);
  // The days of a month: KALENDAR's, or the calendar's own for a year it lacks.
  int Days(int year, int month) const;
};

// One judged line.
struct D3CheckedLine {
  int64_t number = 0;  // 1-based
  std::set<int> codes;
  // Fields 1 .. 13 as shown (Windows-1251) after their checks; empty when the check failed or
  // the field was not read.
  std::array<std::string, kD3FieldsRead> shown;
  double income = 0;
  bool dos = false;       // family name and initials were converted from the DOS code page
  bool unread = false;    // fewer than 10 commas: counted neither way
  bool Rejected() const { return !unread && !codes.empty(); }
  bool Accepted() const { return !unread && codes.empty(); }
};

class D3FileCheck {
 public:
  // Years of the file may run from 2000 to `last_year`.
  D3FileCheck(D3CheckTables tables, int last_year);

  // Takes the file's bytes and finds its lines; the previous file is forgotten. A line ends with
  // CR LF (with LF in a file without any CR LF); the byte 0x1A after the last line end is no
  // line, any other text there is a last line of its own.
  void Load(std::string bytes);
  int64_t LineCount() const { return static_cast<int64_t>(ends_.size()); }
  int64_t LinesDone() const { return static_cast<int64_t>(lines_.size()); }
  // Judges the next 1% of the lines (at least one); false once every line is read.
  bool ProcessBatch();
  void ProcessAll();
  bool Done() const { return lines_.size() >= ends_.size(); }
  int Percent() const;

  const std::vector<D3CheckedLine>& Lines() const { return lines_; }
  size_t Accepted() const { return accepted_; }
  size_t Rejected() const { return rejected_; }
  size_t Unread() const { return unread_; }
  double Sum() const { return sum_; }
  bool AnyCodes() const;

 private:
  D3CheckedLine CheckLine(std::string_view line, int64_t number);
  void RecordCheck(D3CheckedLine& out, int year, int month, const std::string& kind,
                   std::string_view percent, double income, std::string_view correction);

  D3CheckTables tables_;
  int last_year_;
  std::string bytes_;
  std::vector<std::pair<size_t, size_t>> ends_;  // begin, length
  std::vector<D3CheckedLine> lines_;
  size_t accepted_ = 0, rejected_ = 0, unread_ = 0;
  double sum_ = 0;
  bool have_first_ = false;
  int first_year_ = 0;
  std::string first_month_, first_correction_, first_kind_, first_employer_;
  std::unordered_set<std::string> identifiers_;
  std::string last_employer_;
  bool have_last_employer_ = false, last_employer_ok_ = false;
};

// Report.txt without its end-of-file byte (UTF-8): the accepted and rejected counts and the sum.
std::string D3ReportText(const D3FileCheck& check);
// Report_Errors.txt without its end-of-file byte (UTF-8): "Запис №n" and the code texts of
// every line with codes.
std::string D3ErrorReportText(const D3FileCheck& check, const std::map<int, std::string>& texts);
// The code texts of ERRORSD3.
std::map<int, std::string> LoadD3CodeTexts(Database& db);
// The text of a code ("Грешка N" when ERRORSD3 lacks it).
std::string D3CodeText(const std::map<int, std::string>& texts, int code);

// Said instead of a summary of nothing: a file without lines, or one whose every line lacks the
// fields of a D3 line.
inline constexpr const char* kD3NoLinesMessage = "Файлът не съдържа нито един ред!";
inline constexpr const char* kD3OnlyMalformedMessage =
    "Нито един ред на файла няма полетата на декларация Обр.3 (14 полета, разделени със "
    "запетаи) – файлът не е проверен.";
// The plain statement after reading, or "" when the file had lines of the form.
std::string D3FileProblem(const D3FileCheck& check);

struct D3ImportResult {
  int inserted = 0;
  int skipped = 0;  // the declaration already had a row of the person
};
// Imports the accepted lines in one transaction: the person into PEOPLE (edited or added), a
// TARV3 row unless the declaration already has one of the person (counted as skipped).
D3ImportResult ImportD3Lines(Database& db, const D3FileCheck& check);

}  // namespace tarv
