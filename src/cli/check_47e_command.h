#pragma once

#include <string>

#include "cli/command.h"

namespace tarv {

// tarv-cli check 47e FILE [--report-dir DIR] [--json]
// Reads an Art. 47e statement file (dec47e) as the screen "Четене от файл Чл.47e" does, and
// prints the header and row lines of the check ("На ред ... от част II ..."), or "Файлът е
// валидиран успешно!", and the rows read of each part. When there are lines they are also
// written to Report_Errors47e.txt in the output folder or DIR (Windows-1251, ending in one
// byte 26; a report of an earlier check is removed by a clean one). With --json it prints one
// JSON object per line, then one with the totals. Exit status 0 for a valid file, 1 when the
// check found lines, 2 when the file is refused (the reason on the error stream), a report
// cannot be written, or start-up refuses.
class Check47eCommand : public CliCommand {
 public:
  CLI::App* Register(CLI::App& app) override;
  int Run(CliStreams& io) override;

 private:
  std::string file_;
  std::string report_dir_;
  bool json_ = false;
};

}  // namespace tarv
