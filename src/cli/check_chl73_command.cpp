/*
 * Registers one of two Art. 73 statement checks, paragraph 1 or paragraph 6, chosen by the
 * constructor flag, and runs it. Run builds the matching screen, reads the file to its end and
 * hands the screen to the shared Report template. Report saves the error report, prints plain or
 * JSON lines and picks the exit status. The paragraph 6 screen is given the report folder and
 * names its own report path. The paragraph 1 screen is given the database, and its report path is
 * built here.
 */
#include "cli/check_chl73_command.h"

#include "art73/check_chl731.h"
#include "art73/check_chl736.h"
#include "cli/check_support.h"
#include "cli/session.h"
#include "cli/statement_check_report.h"
#include "form1/check_d1.h"
#include "platform/settings.h"

namespace tarv {
namespace {

// Prints the outcome of a finished check; the exit status.
template <class Screen>
int Report(Screen& screen, const std::string& report_path, bool json, std::ostream& out,
           std::ostream& err) {
  const bool valid = screen.Valid();
  // Saving comes first: when it fails the status is 2 and nothing is written to out.
  if (!SaveStatementErrorReport(valid, report_path, screen.ErrorText(), err)) return 2;
  const std::vector<std::string> lines = StatementCheckLines(screen.ErrorText());
  std::string text;
  if (json) {
    if (!valid) {
      for (const std::string& line : lines) text += CheckJsonLine({{"message", line}});
    }
    // Both screen types passed in by Run provide rows(), header() with year and eik, Valid() and
    // ErrorText(), which this template relies on.
    text += CheckJsonLine({{"rows", screen.rows().size()},
                           {"valid", valid},
                           {"lines", valid ? 0 : lines.size()},
                           {"year", screen.header().year},
                           {"eik", screen.header().eik},
                           {"error_report", valid ? "" : report_path}});
  } else {
    for (const std::string& line : lines) text += line + "\n";
    text += "Прочетени редове: " + std::to_string(screen.rows().size()) + "\n";
    if (!valid) text += "Грешки: " + report_path + "\n";
  }
  out << text;
  out.flush();
  return valid ? 0 : 1;
}

}  // namespace

CLI::App* CheckChl73Command::Register(CLI::App& app) {
  // The flag picks both the subcommand word, 736 or 731, and the matching description.
  const char* name = paragraph6_ ? "736" : "731";
  CLI::App* sub = CheckCommandGroup(app)->add_subcommand(
      name, paragraph6_ ? "Проверява справка по чл.73, ал.6 и записва грешките в отчет"
                        : "Проверява справка по чл.73, ал.1 и записва грешките в отчет");
  AddStatementCheckOptions(sub, file_, report_dir_, json_);
  return sub;
}

int CheckChl73Command::Run(CliStreams& io) {
  CliSession session(io);
  if (!session.Start()) return 2;
  std::string folder;
  if (!StatementReportFolder(session.doc().OutputFolder(), report_dir_, io.err, folder)) return 2;
  if (paragraph6_) {
    CCheck736Dlg screen(session.prompter(), folder, CurrentYear());
    screen.SetOpenReports(false);
    if (!screen.OpenFile(file_)) return 2;
    screen.ReadToEnd();
    if (!screen.Finished()) return 2;
    // The report path comes from the screen itself, which was built with the chosen folder.
    return Report(screen, screen.ErrorReportPath(), json_, io.out, io.err);
  }
  CCheck731Dlg screen(session.doc().db(), session.prompter(), CurrentYear());
  if (!screen.OpenFile(file_)) return 2;
  screen.ReadToEnd();
  if (!screen.Finished()) return 2;
  // The paragraph 1 screen knows no folder, so its report path is joined here from the folder and
  // a fixed name.
  return Report(screen, JoinPath(folder, "Report_Errors731.txt"), json_, io.out, io.err);
}

}  // namespace tarv
