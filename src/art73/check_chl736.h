// The screen "Четене от файл Чл.73, ал.6": reads a paragraph 6 statement file (format dec736,
// ours or any other program's), shows its header and persons, checks every element,
// recomputes the computed columns of every person as the entry screen does and reports each
// difference. The result is a text of error lines or "Файлът е валидиран успешно!", which
// "Печат грешки" writes to Report_Errors736.txt. Nothing is written to the database.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "art73/check_chl731.h"
#include "art73/chl736_person.h"
#include "art73/statement_xml_file.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kErrorReport736FileName = "Report_Errors736.txt";
inline constexpr const char* kCannotCreateErrorReport736Message =
    "Не може да се създаде файла с грешки";

// The person list: "Пор.№", "1.Кор.", "5.ЕГН", "6.Идентификатор", the names, "7.Раб.към
// 31.12" and the columns 8.1 to 22.
enum Check736Column {
  kC6Number = 0, kC6Corr, kC6Type, kC6Ident, kC6First, kC6Middle, kC6Family, kC6Main,
  kC6Base251, kC6Base253, kC6Base49, kC6Relief8, kC6Relief9, kC6Relief10, kC6Relief11,
  kC6Relief12, kC6Relief13, kC6Relief14, kC6Relief15, kC6Relief16, kC6Base491, kC6Tax,
  kC6Diff18, kC6Sum20, kC6Sum21, kC6Sum22, kCheck736ColumnCount
};
using Check736Row = std::array<std::string, kCheck736ColumnCount>;
const std::vector<std::string>& Check736Headers();

// A file amount: digits with at most one ".", the point neither first nor followed by more
// than two digits, at most kFileAmountWholeDigits digits before it (the 15 characters of an
// amount typed on the entry screen); a leading "-" only where `signed_allowed`.
inline constexpr size_t kFileAmountWholeDigits = 12;
bool FileAmountText(const std::string& text, bool signed_allowed);

class CCheck736Dlg {
 public:
  static constexpr const char* kCaption = "Четене от файл Чл.73, ал.6";

  // `report_folder`: where "Печат грешки" writes Report_Errors736.txt (the output folder).
  CCheck736Dlg(Prompter& prompter, std::string report_folder, int current_year);

  bool ChooseFile(const std::string& folder);
  // Reads the file and checks its header; true when persons are queued for ProcessStep.
  bool OpenFile(const std::string& path);
  bool OpenBytes(std::string_view bytes);
  bool ProcessStep();
  void ReadToEnd();

  bool Checking() const { return checking_; }
  bool Finished() const { return finished_; }
  int Percent() const { return pacing_.Percent(); }
  const RowPacing& pacing() const { return pacing_; }

  const StatementHeader& header() const { return header_; }
  const std::vector<Check736Row>& rows() const { return rows_; }
  const std::vector<Chl736Person>& persons() const { return persons_; }
  const std::string& ErrorText() const { return errors_; }
  // Whether checking the list row wrote a line of its own.
  bool RowHasLines(size_t row) const { return row < flagged_.size() && flagged_[row]; }
  bool Valid() const { return finished_ && errors_ == kStatementValidMessage; }

  // "Детайли": the person of a list row (identifier in column 3, isEgn when column 2 is "0");
  // null when there is none.
  const Chl736Person* DetailsOf(size_t row) const;

  void SetOpenReports(bool open) { open_reports_ = open; }
  std::string ErrorReportPath() const;
  // "Печат грешки": writes the error text with an end-of-file byte and opens it; false (the
  // message shown) when the file cannot be written.
  bool PrintErrors();
  const std::string& ReportError() const { return report_error_; }

 private:
  void Reset();
  bool Start();
  void CheckPerson(const XmlElement& person, size_t r);
  void Line(size_t r, const char* field);
  void ColonLine(size_t r, const char* field);
  void Text(size_t r, const std::string& text);
  void ColonText(size_t r, const std::string& text);

  Prompter& prompter_;
  std::string report_folder_;
  int current_year_;
  bool open_reports_ = true;
  StatementXmlFile file_{StatementKind::k736};
  StatementHeader header_;
  std::string errors_;
  std::vector<Check736Row> rows_;
  std::vector<Chl736Person> persons_;
  std::vector<XmlElement> person_elements_;
  std::set<std::pair<bool, std::string>> seen_persons_;
  std::vector<char> flagged_;
  RowPacing pacing_;
  bool checking_ = false;
  bool finished_ = false;
  std::string report_error_;
};

}  // namespace tarv
