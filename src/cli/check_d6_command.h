#pragma once

#include <string>

#include "cli/command.h"

namespace tarv {

// tarv-cli check d6 FILE [--report-dir DIR] [--json]
// Reads a form 6 submission file as the screen "Четене от файл Обр.6" does, with the code texts
// of the database found through start-up: writes Report6.txt (and Report_Errors.txt when a
// line has a code) into the output folder or DIR, then prints every line with a code, its
// codes and their texts, and the totals. With --json it prints one JSON object per line of the
// file, then one with the totals. Exit status 0 when every line is accepted, 1 when any is
// rejected, 2 when the file cannot be read, holds no line or a line without 59 fields, or a
// report cannot be written (and when start-up refuses).
class CheckD6Command : public CliCommand {
 public:
  CLI::App* Register(CLI::App& app) override;
  int Run(CliStreams& io) override;

 private:
  std::string file_;
  std::string report_dir_;
  bool json_ = false;
};

}  // namespace tarv
