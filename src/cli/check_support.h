// What the file-check commands ("check d1", "check d3", "check d6") share: their "check" group
// and options, reading the file to its end, the writing of the error report after the main
// report, and the codes of a rejected line as text and as JSON.
#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace tarv {

using CheckJson = nlohmann::ordered_json;

// The "check" group of tarv-cli, made by the first check command that registers.
inline CLI::App* CheckCommandGroup(CLI::App& app) {
  try {
    return app.get_subcommand("check");
  } catch (const CLI::OptionNotFound&) {
    CLI::App* check = app.add_subcommand("check", "Проверява файл с декларации");
    check->require_subcommand(1);
    return check;
  }
}

// One JSON object a line; a text that is not valid UTF-8 never ends the output.
inline std::string CheckJsonLine(const CheckJson& value) {
  return value.dump(-1, ' ', false, CheckJson::error_handler_t::replace) + "\n";
}

// The codes with their texts from the screen's database, as JSON objects.
template <class Screen>
CheckJson CheckJsonCodes(const Screen& screen, const std::vector<int>& codes) {
  CheckJson out = CheckJson::array();
  for (int code : codes) out.push_back({{"code", code}, {"text", screen.CodeText(code)}});
  return out;
}

// The codes with their texts, one indented line each.
template <class Screen>
std::string CheckCodeLines(const Screen& screen, const std::vector<int>& codes) {
  std::string out;
  for (int code : codes) out += "  " + std::to_string(code) + " " + screen.CodeText(code) + "\n";
  return out;
}

// The folder `--report-dir` names, made when missing; false (the reason said on `err`) when
// it cannot be made.
inline bool MakeReportFolder(const std::string& folder, std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    err << "Папката \"" << folder << "\" не може да се създаде: " << ec.message() << "\n";
    return false;
  }
  return true;
}

// Adds the file-check command `name` to the "check" group with the file to check, "--report-dir"
// for the folder of `reports` (the output folder when not given) and "--json" (`json_help`).
inline CLI::App* AddCheckFileCommand(CLI::App& app, const std::string& name,
                                     const std::string& description, const std::string& reports,
                                     const std::string& json_help, std::string& file,
                                     std::string& report_dir, bool& json) {
  CLI::App* command = CheckCommandGroup(app)->add_subcommand(name, description);
  command->add_option("ФАЙЛ", file, "Файлът за проверка")->required()->type_name("");
  command->add_option("--report-dir", report_dir,
                      "Папката за " + reports + " (иначе изходната папка)")
      ->type_name("ПАПКА");
  command->add_flag("--json", json, json_help);
  return command;
}

// Reads `file` to its end on `screen`, the reports going to `report_dir` when given and never
// opened for the user. False when the folder cannot be made (said on `err`) or the file cannot
// be read (said by the screen).
template <class Screen>
bool ReadFileToCheck(Screen& screen, const std::string& file, const std::string& report_dir,
                     std::ostream& err) {
  screen.SetOpenReports(false);
  if (!report_dir.empty()) {
    if (!MakeReportFolder(report_dir, err)) return false;
    screen.SetReportFolder(report_dir);
  }
  if (!screen.OpenFile(file)) return false;
  screen.ReadToEnd();
  return true;
}

// After a checked file: the main report must have been written, and the error report is
// written when a line has a code. None when either could not be written (the reason said on
// `err`); otherwise whether the error report was written. Without one, an error report of an
// earlier check is removed: it would stand beside this report as if it belonged to it.
template <class Screen>
std::optional<bool> FinishCheckReports(Screen& screen, std::ostream& err) {
  if (!screen.ReportWritten()) {
    err << screen.ReportError() << "\n";
    return std::nullopt;
  }
  const bool errors_written = screen.CanPrintErrors() && screen.PrintErrors();
  if (screen.CanPrintErrors() && !errors_written) {
    err << screen.ReportError() << "\n";
    return std::nullopt;
  }
  if (!errors_written) {
    std::error_code ec;
    std::filesystem::remove(screen.ErrorReportPath(), ec);
  }
  return errors_written;
}

}  // namespace tarv
