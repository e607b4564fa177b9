/*
 * Drives the form 3 file check screen. Code texts and check tables are loaded once at
 * construction. Each opened file starts a new D3FileCheck, fed in batches until done, and Finish
 * then writes the report unless the file as a whole has a problem. The list cells, findings, error
 * report and import all read the finished check.
 */
#include "form3/check_d3.h"

#include "form1/check_d1.h"
#include "form3/d3_rules.h"
#include "platform/file_access.h"
#include "platform/settings.h"
#include "text/cp1251.h"
#include "ui/check_file_screen.h"

namespace tarv {

const std::vector<std::string>& CheckD3Headers() {
  static const std::vector<std::string> headers = {
      "Пор.№",   "КОР.",          "ГОДИНА",  "МЕСЕЦ",  "БУЛСТАТ",   "ВИД ОСИГ",
      "ЕГН/ЛНЧ/Сл.№ ГЪФ", "Флаг", "   ФАМИЛИЯ   ", "ИН.", "НАЧ.ДЕН", "КР.ДЕН",
      "  ДОХОД  ", "% ВНОСКА",    "ГРЕШЕН",  ""};
  return headers;
}

std::string CheckD3CellText(const D3FileCheck& check, size_t row, int column) {
  // A row past the checked lines gives an empty cell.
  if (row >= check.Lines().size()) return {};
  const D3CheckedLine& line = check.Lines()[row];
  if (column == 0) return std::to_string(line.number);
  if (column == kCheckD3RejectedColumn) return line.Rejected() ? "Да" : "";
  // Columns outside 1 up to the rejected column give an empty cell, which keeps the kField index
  // inside the array.
  if (column < 1 || column >= kCheckD3RejectedColumn) return {};
  // The list's order of the fields: correction code, year, month, then fields 3 to 12.
  static constexpr int kField[] = {-1, 12, 1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  // kField maps a list column to an index into `shown`: column 1 reads shown[12], column 2 reads
  // shown[1], column 3 reads shown[0], and columns 4 to 13 read shown[2] to shown[11].
  const std::string& text = line.shown[kField[column]];
  // The correction code has its own display form; every other field is converted from
  // Windows-1251.
  if (column == 1) return D3ShownCorrection(text);
  return Cp1251ToUtf8(text);
}

CCheckD3Dlg::CCheckD3Dlg(CTARV1Doc& doc, Prompter& prompter)
    : doc_(doc),
      prompter_(prompter),
      report_folder_(doc.OutputFolder()),
      current_year_(CurrentYear()) {
  // A load error is shown, but the dialog is still built with whatever was loaded.
  try {
    texts_ = LoadD3CodeTexts(doc_.db());
    tables_ = D3CheckTables::Load(doc_.db());
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kD3Caption);
  }
}

CCheckD3Dlg::~CCheckD3Dlg() = default;

std::string CCheckD3Dlg::ReportPath() const { return JoinPath(report_folder_, kD3ReportFileName); }

std::string CCheckD3Dlg::ErrorReportPath() const {
  return JoinPath(report_folder_, kD3ErrorReportFileName);
}

bool CCheckD3Dlg::ChooseFile() {
  const auto path =
      prompter_.OpenFileName(kCheckOpenFileTitle, kCheckOpenFileFilter,
                             JoinPath(doc_.OutputFolder(), kD3ProposedFileName));
  if (!path) return false;
  return OpenFile(*path);
}

bool CCheckD3Dlg::OpenFile(const std::string& path) {
  std::string bytes;
  if (!ReadCheckedFile(path, bytes, prompter_, kCannotOpenD3FileMessage, kD3Caption)) return false;
  // Report state is reset and a new check is made for each file, so nothing carries over from the
  // previous one.
  report_written_ = false;
  report_error_.clear();
  check_ = std::make_unique<D3FileCheck>(tables_, current_year_);
  check_->Load(std::move(bytes));
  // A file that Load finishes at once is reported right away.
  if (check_->Done()) Finish();
  return true;
}

// Returns true while batches remain; returns false when not reading or once the check has
// finished, and Finish then runs.
bool CCheckD3Dlg::ProcessBatch() {
  if (!Reading()) return false;
  check_->ProcessBatch();
  if (check_->Done()) {
    Finish();
    return false;
  }
  return true;
}

void CCheckD3Dlg::ReadToEnd() {
  ReadAllBatches(*this, prompter_);
}

void CCheckD3Dlg::Finish() {
  const std::string problem = D3FileProblem(*check_);
  // A problem with the whole file is shown instead of writing the report.
  if (!problem.empty()) {
    prompter_.Error(problem, kD3Caption);
    return;
  }
  report_written_ = WriteReport(ReportPath(), D3ReportText(*check_));
  if (!report_written_) {
    prompter_.Error(kCannotCreateFileMessage, kD3Caption);
  } else if (open_reports_) {
    prompter_.OpenForUser(ReportPath());
  }
}

bool CCheckD3Dlg::WriteReport(const std::string& path, const std::string& utf8_text) {
  return WriteCheckReport(path, utf8_text, report_error_);
}

std::string CCheckD3Dlg::CellText(size_t row, int column) const {
  return check_ ? CheckD3CellText(*check_, row, column) : std::string();
}

std::string CCheckD3Dlg::Findings(size_t row) const {
  if (!check_ || row >= RowCount()) return {};
  std::string text;
  // One line per finding code, each with its text and CRLF.
  for (int code : check_->Lines()[row].codes) text += D3CodeText(texts_, code) + "\r\n";
  return text;
}

bool CCheckD3Dlg::PrintErrors() {
  if (!CanPrintErrors()) return false;
  // The error report goes to its own file name in the report folder.
  if (!WriteReport(ErrorReportPath(), D3ErrorReportText(*check_, texts_))) {
    prompter_.Error(kCannotCreateD3ErrorReportMessage, kD3Caption);
    return false;
  }
  if (open_reports_) prompter_.OpenForUser(ErrorReportPath());
  return true;
}

std::optional<D3ImportResult> CCheckD3Dlg::Import() {
  if (!CanImport()) return std::nullopt;
  try {
    // The message reports the inserted rows and the rows skipped because they were already
    // entered.
    const D3ImportResult result = ImportD3Lines(doc_.db(), *check_);
    prompter_.Message(ImportedMessage(result), kD3Caption, MessageIcon::kInformation);
    return result;
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kD3Caption);
    return std::nullopt;
  }
}

std::string CCheckD3Dlg::ImportedMessage(const D3ImportResult& result) {
  return "Добавени записи: " + std::to_string(result.inserted) +
         "\r\nПропуснати записи (вече въведени): " + std::to_string(result.skipped);
}

}  // namespace tarv
