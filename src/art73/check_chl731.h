// The screen "Четене от файл Чл.73, ал.1": reads a paragraph 1 statement file (format dec731,
// ours or any other program's), shows its header and rows and checks every value. The result
// is a text of error lines, or "Файлът е валидиран успешно!". Nothing is written to the
// database. The header checks here are shared with the paragraph 6 check.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "art73/statement_check_steps.h"
#include "art73/statement_xml_file.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kArt73Caption = "Член 73";
inline constexpr const char* kMissingPart1Message = "Липсва part1";
inline constexpr const char* kMissingPart2Message = "Липсва part2";
inline constexpr const char* kNoPart2RowsMessage = "Няма записи в Част II";
inline constexpr const char* kStatementOpenFilter =
    "XML Files (*.xml)|*.xml|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";

// The header of an Art. 73 statement as read from the file (texts trimmed where the checks
// trim them).
struct StatementHeader {
  bool term = false;  // `isterm` is "1"
  std::string year, eik, name, phone, mail, reprname, reprident;
};

// The header checks of both Art. 73 file checks: fills `header` and appends one line per
// problem to `errors` (UTF-8, each ending in CR LF). The year is one of the statement years
// of `current_year` (the current year itself only with `isterm` 1). `kind` chooses the
// wording of the representative's identifier.
void CheckStatementHeader(const XmlElement& root, StatementKind kind, int current_year,
                          StatementHeader& header, std::string& errors);

// The rows of Part II of an Art. 73 statement into `rows`; false after showing "Липсва part1",
// "Липсва part2" or "Няма записи в Част II" (caption "Член 73") when the file has none.
bool TakeArt73Part2Rows(const XmlElement& root, Prompter& prompter, std::vector<XmlElement>& rows);

// Writes an error text (UTF-8) to `path` in Windows-1251 followed by one end-of-file byte
// (26), replacing the file whole or not at all; false with `error` (path and reason) when it
// cannot be written.
bool WriteStatementErrorReport(const std::string& path, const std::string& utf8_text,
                               std::string& error);

// A threshold the law sets in leva, for a statement of `year`: the amount in cents of the
// statement's currency (leva up to 2025; euro from 2026, the leva divided by 1.95583 and
// rounded to the cent) and its text as the messages write it ("5000.00 лв.", "2556.46 евро").
int64_t LawThresholdCents(int64_t leva, const std::string& year);
std::string LawThresholdText(int64_t leva, const std::string& year);

// The list columns: "Пор.№" .. "ЕИК на преобр.предприятие" and an empty one.
enum Check731Column {
  kC1Number = 0, kC1Corr, kC1Foreign, kC1Type, kC1Ident, kC1Birth, kC1First, kC1Middle,
  kC1Family, kC1Country, kC1Code, kC1Gross, kC1Contrib, kC1Tax, kC1Persons, kC1Eik, kC1Empty,
  kCheck731ColumnCount
};
using Check731Row = std::array<std::string, kCheck731ColumnCount>;
const std::vector<std::string>& Check731Headers();

// A birth date "ГГГГ-ММ-ДД" (or with "/"), year 1900 to `current_year`.
bool ValidStatementBirthDate(const std::string& text, int current_year);

class CCheck731Dlg {
 public:
  static constexpr const char* kCaption = "Четене от файл Чл.73, ал.1";

  CCheck731Dlg(Database& db, Prompter& prompter, int current_year);

  // "Файл": the open dialog, then OpenFile; false when cancelled.
  bool ChooseFile(const std::string& folder);
  // Reads the file and checks its header; true when rows are queued for ProcessStep. A
  // refusal or one of the three structural boxes shows its message and ends the reading.
  bool OpenFile(const std::string& path);
  bool OpenBytes(std::string_view bytes);
  // Checks the next step of rows; false once all are done (the result text is then set).
  bool ProcessStep();
  // Every step, with the prompter's progress display.
  void ReadToEnd();

  bool Checking() const { return checking_; }
  bool Finished() const { return finished_; }
  int Percent() const { return pacing_.Percent(); }
  const RowPacing& pacing() const { return pacing_; }

  const StatementHeader& header() const { return header_; }
  const std::vector<Check731Row>& rows() const { return rows_; }
  // The error text (UTF-8, CR LF lines); "Файлът е валидиран успешно!" when a finished check
  // found nothing.
  const std::string& ErrorText() const { return errors_; }
  // Whether checking the list row wrote a line of its own.
  bool RowHasLines(size_t row) const { return row < flagged_.size() && flagged_[row]; }
  bool Valid() const { return finished_ && errors_ == kStatementValidMessage; }

 private:
  void Reset();
  bool Start();
  void CheckRow(const XmlElement& row, size_t r);
  bool RuleSetAllows(const Check731Row& row, const std::string& eiktransfrom);
  void RowLine(size_t r, const char* field);
  void RowColonLine(size_t r, const char* field);
  void RowText(size_t r, const std::string& text);

  Database& db_;
  Prompter& prompter_;
  int current_year_;
  StatementXmlFile file_{StatementKind::k731};
  StatementHeader header_;
  std::string errors_;
  std::vector<Check731Row> rows_;
  std::vector<XmlElement> row_elements_;
  std::map<std::string, bool> codes_;  // the income codes of the file's year
  std::unordered_map<std::string, int> rule_counts_;
  std::unordered_map<std::string, int> seen_code_, seen_ident_, seen_names_;
  std::vector<char> flagged_;
  RowPacing pacing_;
  bool checking_ = false;
  bool finished_ = false;
};

}  // namespace tarv
