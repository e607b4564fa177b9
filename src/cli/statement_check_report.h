// What the statement file-check commands ("check 731", "check 736", "check 47e") share once a
// check has finished: its error report file and its lines as printed.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "art73/check_chl731.h"

namespace tarv {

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
