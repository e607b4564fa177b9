/*
 * Registers the check 47e subcommand and runs it. A session is started and the report folder is
 * chosen. The Art. 47e screen then reads the whole file, and its verdict, error text and row
 * counts of parts II and III become either plain lines or JSON lines on the output stream. The
 * error report is saved before any text is built, so a report that cannot be written ends the
 * command with status 2 and nothing printed.
 */
#include "cli/check_47e_command.h"

#include "art47e/check_chl47.h"
#include "cli/check_support.h"
#include "cli/session.h"
#include "cli/statement_check_report.h"
#include "form1/check_d1.h"
#include "platform/settings.h"

namespace tarv {

namespace {

// The file name of the error report, joined to the folder that StatementReportFolder picked.
constexpr const char* kReport47eName = "Report_Errors47e.txt";

}  // namespace

CLI::App* Check47eCommand::Register(CLI::App& app) {
  CLI::App* sub = CheckCommandGroup(app)->add_subcommand(
      "47e", "Проверява справка по чл.47е от ЗХ и записва грешките в отчет");
  AddStatementCheckOptions(sub, file_, report_dir_, json_);
  return sub;
}

int Check47eCommand::Run(CliStreams& io) {
  CliSession session(io);
  if (!session.Start()) return 2;
  std::string folder;
  if (!StatementReportFolder(session.doc().OutputFolder(), report_dir_, io.err, folder)) return 2;
  CCheck47Dlg screen(session.prompter(), CurrentYear());
  if (!screen.OpenFile(file_)) return 2;
  screen.ReadToEnd();
  // A file that was opened but not read to its end counts as refused, the same as one that
  // OpenFile turns down.
  if (!screen.Finished()) return 2;

  const bool valid = screen.Valid();
  const std::string report = JoinPath(folder, kReport47eName);
  if (!SaveStatementErrorReport(valid, report, screen.ErrorText(), io.err)) return 2;
  const std::vector<std::string> lines = StatementCheckLines(screen.ErrorText());
  // Both part counts are taken once, so the JSON totals and the plain summary show the same
  // numbers.
  const size_t rows2 = screen.Rows(kChl47Part2).size(), rows3 = screen.Rows(kChl47Part3).size();
  std::string text;
  if (json_) {
    if (!valid) {
      for (const std::string& line : lines) text += CheckJsonLine({{"message", line}});
    }
    text += CheckJsonLine({{"rows_part2", rows2},
                           {"rows_part3", rows3},
                           {"valid", valid},
                           {"lines", valid ? 0 : lines.size()},
                           {"year", screen.header().year},
                           {"eik", screen.header().eik},
                           {"error_report", valid ? "" : report}});
  } else {
    for (const std::string& line : lines) text += line + "\n";
    text += "Прочетени редове: част II " + std::to_string(rows2) + ", част III " +
            std::to_string(rows3) + "\n";
    if (!valid) text += "Грешки: " + report + "\n";
  }
  io.out << text;
  io.out.flush();
  return valid ? 0 : 1;
}

}  // namespace tarv
