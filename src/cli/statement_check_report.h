// What the statement file-check commands ("check 731", "check 736", "check 47e") share: their
// options, the folder of the error report, and once a check has finished its error report file
// and its lines as printed.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "art73/check_chl731.h"
#include "cli/check_support.h"

namespace tarv {

// FILE, --report-dir DIR and --json of a statement check command.
inline void AddStatementCheckOptions(CLI::App* sub, std::string& file, std::string& report_dir,
                                     bool& json) {
  sub->add_option("ФАЙЛ", file, "Файлът за проверка")->required()->type_name("");
  sub->add_option("--report-dir", report_dir,
                  "Папката за отчета с грешките (иначе изходната папка)")
      ->type_name("ПАПКА");
  sub->add_flag("--json", json, "По един JSON обект на ред за всяка грешка и за общите бройки");
}

// The folder of the error report: `report_dir` (made when missing) when given, else
// `output_folder`; false (the reason said on `err`) when it cannot be made.
inline bool StatementReportFolder(const std::string& output_folder, const std::string& report_dir,
                                  std::ostream& err, std::string& folder) {
  if (report_dir.empty()) {
    folder = output_folder;
    return true;
  }
  if (!MakeReportFolder(report_dir, err)) return false;
  folder = report_dir;
  return true;
}

// The check's lines without their CR LF.
inline std::vector<std::string> StatementCheckLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A check with lines writes them to `report_path`; a clean one removes the report an earlier
// check left there, which would otherwise stand beside it as if it belonged to it. False (the
// reason said on `err`) when the report cannot be written.
inline bool SaveStatementErrorReport(bool valid, const std::string& report_path,
                                     const std::string& error_text, std::ostream& err) {
  if (valid) {
    std::error_code ec;
    std::filesystem::remove(report_path, ec);
    return true;
  }
  std::string error;
  if (!WriteStatementErrorReport(report_path, error_text, error)) {
    err << error << "\n";
    return false;
  }
  return true;
}

}  // namespace tarv
