/*
 * Runs "import d1" and "import d3". Register builds the group with exactly one required
 * subcommand, each taking a path, --yes and --report-dir. Run starts a session, makes the prompter
 * answer questions from --yes, and prepares the report folder. It then picks the d1 or d3 import
 * screen by which subcommand was parsed and opens the register that the path names. FinishImport
 * selects every row, imports, and prints the report converted for the terminal. Exit status is 2
 * when start-up, opening or the import fails, 1 when some row was stored with an error mark, else
 * 0.
 */
#include "cli/import_command.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/check_support.h"
#include "cli/session.h"
#include "form1/import_d1.h"
#include "form3/import_d3.h"
#include "platform/settings.h"
#include "store/dbf_table.h"
#include "store/legacy_mdb.h"
#include "text/cp1251.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

// The report as the terminal shows it: UTF-8, "\n" line ends.
std::string ImportReportForTerminal(const std::string& path) {
  std::string bytes;
  // An unreadable or missing file leaves the stream failed, so the result is an empty string.
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::string out;
  // The report is stored in Windows-1251 with CR LF line ends. Converting it and dropping every CR
  // leaves UTF-8 with LF only.
  for (char c : Cp1251ToUtf8(bytes)) {
    if (c != '\r') out += c;
  }
  return out;
}

// The register a d3 path names: the file itself, or OSIGR.MDB / OSIGR.DBF in a folder.
std::string D3Register(const std::string& path) {
  // The error_code overloads keep filesystem errors from throwing. A path that cannot be inspected
  // counts as not a directory and is returned unchanged.
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return path;
  // .MDB is looked for before .DBF, so a folder holding both imports the Windows register.
  for (const char* name : {"OSIGR.MDB", "OSIGR.DBF"}) {
    const std::string found = FindFileIgnoringCase(path, name);
    if (fs::exists(found, ec)) return found;
  }
  // When neither file exists, the path of OSIGR.MDB in the folder is still returned, so the open
  // step fails on it.
  return JoinPath(path, "OSIGR.MDB");
}

template <typename Screen>
int FinishImport(Screen& screen, CliStreams& io) {
  // Indices 0 to n-1, so every row of the register is selected; an empty register passes an empty
  // list.
  std::vector<size_t> all(screen.rows().size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  // When the import fails, no report is printed.
  if (!screen.Import(all)) return 2;
  io.out << ImportReportForTerminal(screen.ReportPath());
  // Status 1 marks that at least one row was stored with an error mark.
  return screen.counts().inserted_with_error > 0 ? 1 : 0;
}

}  // namespace

CLI::App* ImportCommand::Register(CLI::App& app) {
  auto* group = app.add_subcommand("import", "Импортира данни на по-старите програми");
  // Exactly one of d1 or d3 must be given, which lets Run treat "not d1" as d3.
  group->require_subcommand(1);
  d1_ = group->add_subcommand(
      "d1", "Импортира фирми, лица и декларации Обр.1 от данните на старата програма под ДОС");
  // Both subcommands bind their path to path_; only one of them can be parsed per run.
  d1_->add_option("ПАПКА", path_, "Папката с индекса на осигурителите (или самият индекс)")
      ->required()
      ->type_name("");
  d3_ = group->add_subcommand(
      "d3", "Импортира декларации Обр.3 от данните на старите програми (под ДОС или под Уиндоус)");
  d3_->add_option("ПЪТ", path_, "Регистърът на осигурителите или папката с него")
      ->required()
      ->type_name("");
  // The same members back the flags of both subcommands.
  for (CLI::App* sub : {d1_, d3_}) {
    sub->add_flag("--yes", yes_, "Заменя съществуващите фирми, лица и записи (отговор \"Да\")");
    sub->add_option("--report-dir", report_dir_, "Папката за отчета (иначе изходната папка)")
        ->type_name("ПАПКА");
  }
  return group;
}

int ImportCommand::Run(CliStreams& io) {
  CliSession session(io);
  if (!session.Start()) return 2;
  // This is set before any screen exists, so every question asked during the import is answered
  // Yes with --yes and No or Cancel without it.
  session.prompter().set_answer_yes(yes_);
  // The report folder is made before anything is opened; if it cannot be made, the exit status is
  // 2.
  if (!report_dir_.empty() && !MakeReportFolder(report_dir_, io.err)) return 2;
  if (d1_->parsed()) {
    CImportD1Dlg screen(session.doc(), session.prompter());
    screen.SetOpenReport(false);
    if (!report_dir_.empty()) screen.SetReportFolder(report_dir_);
    std::error_code ec;
    // For a folder, DB_OSIG.DBF is looked up ignoring case; any other path is taken as the index
    // itself.
    const std::string index =
        fs::is_directory(path_, ec) ? FindFileIgnoringCase(path_, "DB_OSIG.DBF") : path_;
    if (!screen.OpenIndex(index)) return 2;
    return FinishImport(screen, io);
  }
  CImportD3Dlg screen(session.doc(), session.prompter());
  screen.SetOpenReport(false);
  if (!report_dir_.empty()) screen.SetReportFolder(report_dir_);
  const std::string reg = D3Register(path_);
  // An Access file is opened as the Windows register; any other file is opened as the DOS
  // register.
  const bool opened =
      IsAccessFile(reg) ? screen.OpenWindowsRegister(reg) : screen.OpenDosRegister(reg);
  if (!opened) return 2;
  return FinishImport(screen, io);
}

}  // namespace tarv
