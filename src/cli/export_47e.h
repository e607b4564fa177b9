// tarv-cli export 47e --employer EIK --year YYYY --out FILE
// Writes the employer's Art. 47e statement of that year (the newest one, when the list holds
// several) as its dec47e file FILE, as "Запис в XML" of "Въведени справки по чл.47" does. A
// refusal of the file, a missing statement or employer go to standard error with exit status
// 1 and leave FILE as it was; on success the file is printed.
#pragma once

#include <string>

#include "cli/command.h"

namespace tarv {

struct Export47eOptions {
  std::string employer;
  std::string year;
  std::string out;
};

// Adds "47e" under the "export" subcommand.
CLI::App* AddExport47e(CLI::App& export_command, Export47eOptions& options);
int RunExport47e(CliStreams& io, const Export47eOptions& options);

}  // namespace tarv
