// What the file-check commands ("check d1", "check d6") share: their "check" group, the
// writing of the error report after the main report, and the codes of a rejected line as text
// and as JSON.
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
