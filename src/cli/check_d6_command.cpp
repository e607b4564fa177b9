/*
 * Registers check d6 and runs it. The form 6 screen reads the file, and a file with no lines stops
 * before the reports are finished. Every line is then printed from its finding, where a null
 * finding means the line was accepted. Plain output lists only lines with a finding, JSON lists
 * every line, and both end with the totals and the report paths.
 */
#include "cli/check_d6_command.h"

#include "cli/check_support.h"
#include "cli/session.h"
#include "form6/check_d6.h"

namespace tarv {

CLI::App* CheckD6Command::Register(CLI::App& app) {
  return AddCheckFileCommand(
      app, "d6", "Проверява файл с декларации Обр.6 и записва Report6.txt и Report_Errors.txt",
      "Report6.txt и Report_Errors.txt",
      "По един JSON обект на ред за всеки ред на файла и за общите бройки", file_, report_dir_,
      json_);
}

int CheckD6Command::Run(CliStreams& io) {
  CliSession session(io);
  if (!session.Start()) return 2;
  CCheckD6Dlg screen(session.doc(), session.prompter());
  if (!ReadFileToCheck(screen, file_, report_dir_, io.err)) return 2;
  const D6FileReader& reader = *screen.reader();
  if (reader.LineCount() == 0) return 2;  // said by the screen
  // A report that cannot be written ends the command with the reason, never with a silent 0.
  const std::optional<bool> reports = FinishCheckReports(screen, io.err);
  if (!reports) return 2;
  const bool errors_written = *reports;

  std::string out;
  auto flush = [&] {
    io.out << out;
    out.clear();
  };
  const size_t lines = reader.Lines().size();
  for (size_t i = 0; i < lines; ++i) {
    // Null means accepted: in JSON such a line is marked accepted and read, with an empty code
    // list.
    const D6LineVerdict* finding = reader.Finding(i);
    if (json_) {
      out += CheckJsonLine({{"line", i + 1},
                         {"accepted", finding == nullptr},
                         {"read", !finding || !finding->Unread()},
                         {"eik", screen.CellText(i, 1)},
                         {"codes", CheckJsonCodes(screen, finding ? finding->codes.List() : std::vector<int>{})}});
    } else if (finding) {
      out +=
          "Ред №" + std::to_string(i + 1) + (finding->Unread() ? " не е прочетен" : " е отхвърлен");
      // The BULSTAT shown is column 1 of the screen's grid at the zero-based line index.
      const std::string eik = screen.CellText(i, 1);
      if (!eik.empty()) out += " (БУЛСТАТ " + eik + ")";
      out += ":\n";
      out += CheckCodeLines(screen, finding->codes.List());
    }
    // The buffer is written out once it reaches 65536 bytes.
    if (out.size() >= 1 << 16) flush();
  }
  if (json_) {
    out += CheckJsonLine({{"lines", lines},
                       {"accepted", reader.AcceptedCount()},
                       {"rejected", reader.RejectedCount()},
                       {"unread", reader.UnreadCount()},
                       {"fund_file", reader.FundFile()},
                       {"report", screen.ReportPath()},
                       {"error_report", errors_written ? screen.ErrorReportPath() : ""}});
  } else {
    // D6CheckSummary supplies the plain totals; the report paths follow it.
    out += D6CheckSummary(reader);
    out += "Report6.txt: " + screen.ReportPath() + "\n";
    if (errors_written) out += "Report_Errors.txt: " + screen.ErrorReportPath() + "\n";
  }
  flush();
  io.out.flush();
  // Unread lines take precedence over rejected ones, so a file with both exits 2.
  if (reader.UnreadCount() > 0) return 2;
  return reader.RejectedCount() > 0 ? 1 : 0;
}

}  // namespace tarv
