#pragma once

#include <string>

#include "cli/command.h"

namespace tarv {

// tarv-cli check d1 FILE [--report-dir DIR] [--json] [--threads N]
// Reads a form 1 submission file as the screen "Четене от файл Обр.1" does, on the database
// found through start-up: writes Report.txt (and Report_Errors.txt when a record is rejected)
// into the output folder or DIR (created when missing), then prints every rejected record with
// its codes and their texts and the statistics of each month. --threads sets the threads that
// check the lines (default: the machine's); the output does not depend on it. With --json it prints one JSON object per line:
// one per record, then one with the statistics. Exit status 0 when every record is accepted,
// 1 when any is rejected, 2 when the file cannot be read, has an invalid format or holds no
// record (and when start-up refuses).
class CheckD1Command : public CliCommand {
 public:
  CLI::App* Register(CLI::App& app) override;
  int Run(CliStreams& io) override;

 private:
  std::string file_;
  std::string report_dir_;
  bool json_ = false;
  int threads_ = 0;
};

}  // namespace tarv
