#pragma once

#include <string>

#include "cli/command.h"

namespace tarv {

// tarv-cli check 731|736 FILE [--report-dir DIR] [--json]
// Reads an Art. 73 paragraph 1 (dec731) or paragraph 6 (dec736) statement file as the screens
// "Четене от файл Чл.73, ал.1" and "Чл.73, ал.6" do, and prints the header and the row lines
// of the check ("На ред ..."), or "Файлът е валидиран успешно!". When there are lines they
// are also written, as "Печат грешки" writes them, to Report_Errors736.txt (paragraph 6) or
// Report_Errors731.txt (paragraph 1) in the output folder or DIR. With --json it prints one
// JSON object per line, then one with the totals. Exit status 0 for a valid file, 1 when the
// check found lines, 2 when the file is refused (the reason on the error stream), a report
// cannot be written, or start-up refuses.
class CheckChl73Command : public CliCommand {
 public:
  explicit CheckChl73Command(bool paragraph6) : paragraph6_(paragraph6) {}
  CLI::App* Register(CLI::App& app) override;
  int Run(CliStreams& io) override;

 private:
  bool paragraph6_;
  std::string file_;
  std::string report_dir_;
  bool json_ = false;
};

}  // namespace tarv
