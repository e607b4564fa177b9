/*
 * Backs the form 6 file check screen. The constructor loads the ERRORSD6 code texts, OpenFile
 * reads a whole file into a D6FileReader, and ProcessBatch or ReadToEnd drives that reader until
 * Finish writes Report6.txt. The free functions lay out the list: CheckD6Headers names its 61
 * columns, CheckD6ColumnField maps a list column to a line field, and CheckD6CellText fetches a
 * cell through the reader. Findings and PrintErrors turn a line's codes into text with the loaded
 * texts. The reader and the report flags are the shared state, and each successful OpenFile resets
 * them.
 */
#include "form6/check_d6.h"

#include "form1/check_d1.h"
#include "form1/export_d1.h"
#include "platform/file_access.h"
#include "platform/settings.h"
#include "text/cp1251.h"
#include "ui/check_file_screen.h"

namespace tarv {
namespace {

// The seven columns before it are "Ред №" and the six employer fields, so list column 7 is the
// first column of payment column 1.
constexpr int kD6ListFirstColumn = 7;  // "ГОДИНА 1"

// The amount headers: the label padded with spaces to 14 characters, then the column digit.
constexpr const char* kD6AmountLabels[] = {"10.ДОО",         "11.УчПФ",       "12.ДЗПО-УПФ",
                                           "13.ДЗПО-ППФ",    "14.ЗО",         "15.Фонд ГВРС",
                                           "16.Уд.данък...", "17.Ав.данък..."};

// Counts code points, not bytes, so a two-byte Cyrillic letter is never split; a text of at most
// `count` characters comes back unchanged.
std::string CutToCharacters(const std::string& text, size_t count) {
  const std::u32string cps = Utf8ToCodePoints(text);
  if (cps.size() <= count) return text;
  return CodePointsToUtf8(std::u32string_view(cps).substr(0, count));
}

}  // namespace

const std::vector<std::string>& CheckD6Headers() {
  static const std::vector<std::string> headers = [] {
    std::vector<std::string> out = {"Ред №", "БУЛСТАТ", "Чл.ОК",  "НАИМЕНОВАНИЕ",
                                    "Имейл", "Телефон", "Мобилен"};
    // Each payment column adds 5 named headers and 8 amount headers, 13 in all, so the list gets 7
    // + 4 × 13 + 2 = 61 headers, with "ГРЕШЕН" at index 59.
    for (int n = 1; n <= 4; ++n) {
      const std::string digit = std::to_string(n);
      for (const char* name : {"ГОДИНА ", "МЕСЕЦ ", "Дата плащане ", "КОР. ", "Код пл. "}) {
        out.push_back(name + digit);
      }
      for (const char* label : kD6AmountLabels) {
        // The length is in code points because each Cyrillic letter takes two bytes; e.g. "10.ДОО"
        // is 6 characters, so 8 spaces come before the digit.
        const size_t length = Utf8ToCodePoints(label).size();
        out.push_back(label + std::string(14 - length, ' ') + digit);
      }
    }
    out.push_back("ГРЕШЕН");
    out.push_back("");
    return out;
  }();
  return headers;
}

int CheckD6ColumnField(int column) {
  // "БУЛСТАТ", "Чл.ОК", "НАИМЕНОВАНИЕ", "Имейл", "Телефон", "Мобилен".
  static constexpr int kEmployerFields[] = {kD6Identifier, kD6FundFlag, kD6Name,
                                            kD6Email,      kD6Phone,    kD6Mobile};
  if (column >= 1 && column < kD6ListFirstColumn) return kEmployerFields[column - 1];
  if (column < kD6ListFirstColumn || column >= kCheckD6RejectedColumn) return -1;
  // E.g. column 20 gives (20 − 7) / 13 + 1 = 2 with offset 0, the year of payment column 2;
  // offsets from 2 on pass through unchanged.
  const int n = (column - kD6ListFirstColumn) / kD6ColumnFieldCount + 1;
  int offset = (column - kD6ListFirstColumn) % kD6ColumnFieldCount;
  // The list shows the year before the month; the file has the month first.
  if (offset == 0) {
    offset = kD6Year;
  } else if (offset == 1) {
    offset = kD6Month;
  }
  return D6ColumnField(n, offset);
}

std::string CheckD6CellText(const D6FileReader& reader, size_t line, int column) {
  // Lines not yet judged have no cells, so a list filled while reading shows them empty; row
  // numbers are 1-based.
  if (line >= static_cast<size_t>(reader.LinesDone())) return {};
  if (column == 0) return std::to_string(line + 1);
  if (column == kCheckD6RejectedColumn) return reader.Rejected(line) ? "Да" : "";
  const int field = CheckD6ColumnField(column);
  if (field < 0) return {};
  return Cp1251ToUtf8(reader.ShownField(line, field));
}

std::string D6ReportText(const D6FileReader& reader) {
  return "Брой приети записи=" + std::to_string(reader.AcceptedCount()) +
         "\r\nБрой отхвърлени записи=" + std::to_string(reader.RejectedCount()) + "\r\n";
}

std::string D6CheckSummary(const D6FileReader& reader) {
  std::string text = "Прочетени редове: " + std::to_string(reader.LinesDone()) +
                     "\nПриети записи: " + std::to_string(reader.AcceptedCount()) +
                     "\nОтхвърлени записи: " + std::to_string(reader.RejectedCount()) + "\n";
  if (reader.UnreadCount() > 0) {
    text += "Редове с брой полета, различен от 59 (не са проверени): " +
            std::to_string(reader.UnreadCount()) + "\n";
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// CCheckD6Dlg

CCheckD6Dlg::CCheckD6Dlg(CTARV1Doc& doc, Prompter& prompter)
    : doc_(doc),
      prompter_(prompter),
      report_folder_(doc.OutputFolder()),
      current_year_(CurrentYear()) {
  // A failing query is shown once. Codes loaded before the failure keep their texts; the rest fall
  // back to "Грешка N" in CodeText.
  try {
    for (Recordset rs = doc_.db().Query("SELECT Kod, Descr FROM ERRORSD6"); !rs.IsEOF();
         rs.MoveNext()) {
      texts_.emplace(static_cast<int>(rs.GetField(0).AsInt()),
                     CutToCharacters(rs.GetField(1).AsText(), 254));
    }
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kCheckD6MessageCaption);
  }
}

CCheckD6Dlg::~CCheckD6Dlg() = default;

std::string CCheckD6Dlg::ReportPath() const { return JoinPath(report_folder_, kD6ReportFileName); }

std::string CCheckD6Dlg::ErrorReportPath() const {
  return JoinPath(report_folder_, kD6ErrorReportFileName);
}

bool CCheckD6Dlg::ChooseFile() {
  const auto path =
      prompter_.OpenFileName(kCheckOpenFileTitle, kCheckOpenFileFilter,
                             JoinPath(doc_.OutputFolder(), kD6ProposedFileName));
  if (!path) return false;
  return OpenFile(*path);
}

bool CCheckD6Dlg::OpenFile(const std::string& path) {
  std::string bytes;
  // ReadCheckedFile shows the message on failure, and the previous reader, its rows and the report
  // state stay as they were.
  if (!ReadCheckedFile(path, bytes, prompter_, kCannotOpenD6FileMessage, kCheckD6MessageCaption)) {
    return false;
  }
  report_written_ = false;
  report_error_.clear();
  // Each file gets a fresh reader, so the first-line rules (fund file, remembered identifier)
  // start again.
  reader_ = std::make_unique<D6FileReader>(current_year_);
  reader_->Load(std::move(bytes));
  // A file without any line is done at once, so Finish has to run here rather than after a batch.
  if (reader_->Done()) Finish();
  return true;
}

bool CCheckD6Dlg::ProcessBatch() {
  if (!Reading()) return false;
  reader_->ProcessBatch();
  if (reader_->Done()) {
    Finish();
    return false;
  }
  return true;
}

void CCheckD6Dlg::ReadToEnd() {
  ReadAllBatches(*this, prompter_);
}

void CCheckD6Dlg::Finish() {
  // With no lines, the empty-file message takes the report's place, and report_written_ stays
  // false.
  if (reader_->LineCount() == 0) {
    prompter_.Error(kD6FileHasNoLinesMessage, kCheckD6MessageCaption);
    return;
  }
  // The report is built only now, when every line is counted; WriteReport leaves the reason for
  // any failure in report_error_.
  report_written_ = WriteReport(ReportPath(), D6ReportText(*reader_));
  if (!report_written_) {
    prompter_.Error(kCannotCreateFileMessage, kCheckD6MessageCaption);
  } else if (open_reports_) {
    prompter_.OpenForUser(ReportPath());
  }
}

bool CCheckD6Dlg::WriteReport(const std::string& path, const std::string& utf8_text) {
  return WriteCheckReport(path, utf8_text, report_error_);
}

std::string CCheckD6Dlg::CellText(size_t row, int column) const {
  return reader_ ? CheckD6CellText(*reader_, row, column) : std::string();
}

std::string CCheckD6Dlg::CodeText(int code) const {
  auto it = texts_.find(code);
  return it != texts_.end() ? it->second : "Грешка " + std::to_string(code);
}

std::string CCheckD6Dlg::Findings(size_t row) const {
  const D6LineVerdict* finding = reader_ ? reader_->Finding(row) : nullptr;
  if (!finding) return {};
  std::string text;
  for (int code : finding->codes.List()) text += CodeText(code) + "\r\n";
  return text;
}

bool CCheckD6Dlg::CanPrintErrors() const {
  // Lines with the wrong field count count here too, though they are not rejected.
  return Finished() && reader_->RejectedCount() + reader_->UnreadCount() > 0;
}

bool CCheckD6Dlg::PrintErrors() {
  if (!CanPrintErrors()) return false;
  std::string text;
  // Finished() holds here, so every line has been judged, and HasErrors covers unread lines as
  // well as rejected ones.
  const size_t lines = reader_->Lines().size();
  for (size_t i = 0; i < lines; ++i) {
    if (!reader_->HasErrors(i)) continue;
    text += "Запис №" + std::to_string(i + 1) + "\r\n" + Findings(i);
  }
  if (!WriteReport(ErrorReportPath(), text)) {
    prompter_.Error(kCannotCreateD6ErrorReportMessage, kCheckD6MessageCaption);
    return false;
  }
  if (open_reports_) prompter_.OpenForUser(ErrorReportPath());
  return true;
}

}  // namespace tarv
