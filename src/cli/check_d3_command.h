#pragma once

#include <string>

#include "cli/command.h"

namespace tarv {

// tarv-cli check d3 FILE [--report-dir DIR] [--json]
// Reads a form 3 submission file as the screen "Четене от файл Обр.3" does: writes Report.txt
// (and Report_Errors.txt when a line has a code) into the output folder or DIR, then prints
// every line with a code, its codes and their texts, and the totals. With --json it prints one
// JSON object per line of the file, then one with the totals. Exit status 0 when every line is
// accepted, 1 when any is rejected, 2 when the file cannot be read, holds no line of the form
// or a line of fewer than 10 commas, or a report cannot be written.
class CheckD3Command : public CliCommand {
 public:
  CLI::App* Register(CLI::App& app) override;
  int Run(CliStreams& io) override;

 private:
  std::string file_;
  std::string report_dir_;
  bool json_ = false;
};

}  // namespace tarv
