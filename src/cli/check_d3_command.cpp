/*
 * Registers check d3 and runs it. The form 3 screen reads the file, and a problem reported by
 * D3FileProblem stops the command before any report is finished. Each checked line is then printed
 * as plain text (only lines with codes) or as JSON (every line), followed by the totals. The EGN
 * shown for a line is read from column 6 of the screen's grid at the line's zero-based row.
 */
#include "cli/check_d3_command.h"

#include "cli/check_support.h"
#include "cli/session.h"
#include "form3/check_d3.h"
#include "text/format.h"

namespace tarv {

CLI::App* CheckD3Command::Register(CLI::App& app) {
  return AddCheckFileCommand(
      app, "d3", "Проверява файл с декларация Обр.3 и записва Report.txt и Report_Errors.txt",
      "Report.txt и Report_Errors.txt",
      "По един JSON обект на ред за всеки ред на файла и за общите бройки", file_, report_dir_,
      json_);
}

int CheckD3Command::Run(CliStreams& io) {
  CliSession session(io);
  if (!session.Start()) return 2;
  CCheckD3Dlg screen(session.doc(), session.prompter());
  if (!ReadFileToCheck(screen, file_, report_dir_, io.err)) return 2;
  const D3FileCheck& check = *screen.check();
  if (!D3FileProblem(check).empty()) return 2;  // said by the screen
  const std::optional<bool> reports = FinishCheckReports(screen, io.err);
  if (!reports) return 2;
  const bool errors_written = *reports;

  std::string out;
  for (const D3CheckedLine& line : check.Lines()) {
    // The codes are copied into a vector, the form CheckJsonCodes and CheckCodeLines take.
    const std::vector<int> codes(line.codes.begin(), line.codes.end());
    const size_t row = static_cast<size_t>(line.number - 1);
    if (json_) {
      out += CheckJsonLine({{"line", line.number},
                            {"accepted", line.Accepted()},
                            {"read", !line.unread},
                            {"egn", screen.CellText(row, 6)},
                            {"codes", CheckJsonCodes(screen, codes)}});
    } else if (!codes.empty()) {
      // The unread flag picks the wording: a line with codes is shown either as not read or as
      // rejected.
      out += "Ред №" + std::to_string(line.number) +
             (line.unread ? " не е прочетен" : " е отхвърлен");
      const std::string egn = screen.CellText(row, 6);
      if (!egn.empty()) out += " (ЕГН/ЛНЧ " + egn + ")";
      out += ":\n" + CheckCodeLines(screen, codes);
    }
    // Chunks of about 64 KiB are written as they fill, keeping memory bounded on long files.
    if (out.size() >= 1 << 16) {
      io.out << out;
      out.clear();
    }
  }
  if (json_) {
    out += CheckJsonLine({{"lines", check.Lines().size()},
                          {"accepted", check.Accepted()},
                          {"rejected", check.Rejected()},
                          {"unread", check.Unread()},
                          {"sum", FormatFixed(check.Sum(), 2)},
                          {"report", screen.ReportPath()},
                          {"error_report", errors_written ? screen.ErrorReportPath() : ""}});
  } else {
    out += "Прочетени редове: " + std::to_string(check.Lines().size()) + "\n" +
           "Приети: " + std::to_string(check.Accepted()) + "\n" +
           "Отхвърлени: " + std::to_string(check.Rejected()) + "\n" +
           "Непрочетени (по-малко от 10 запетаи): " + std::to_string(check.Unread()) + "\n" +
           "Обща сума на приетите: " + FormatFixed(check.Sum(), 2) + "\n" +
           "Report.txt: " + screen.ReportPath() + "\n";
    if (errors_written) out += "Report_Errors.txt: " + screen.ErrorReportPath() + "\n";
  }
  io.out << out;
  io.out.flush();
  // Unread lines take precedence over rejections: a file with both exits 2 after its output is
  // printed.
  if (check.Unread() > 0) return 2;
  return check.Rejected() > 0 ? 1 : 0;
}

}  // namespace tarv
