// tarv-cli export 731 --employer EIK --year YYYY [--id ID] [--csv] --out FILE
// tarv-cli export 736 --employer EIK --year YYYY [--id ID] [--csv] --out FILE
// Writes the employer's Art. 73 statement of that year, paragraph 1 (731) or paragraph 6
// (736), as "Запис в XML" (dec731 / dec736) or, with --csv, as "Запис в CSV" of the list
// "Въведени справки по чл.73" does, all or nothing. The statement is the one live statement of
// that kind and year; when the employer has several, --id names it. Refusals (no such employer
// or statement, several statements without --id, a text the file cannot carry, a file that
// cannot be created) go to standard error with exit status 1; a database that cannot be opened
// and usage errors exit with 2. On success the file is printed.
#pragma once

#include <cstdint>
#include <string>

#include "cli/command.h"

namespace tarv {

// The two subcommands of `export`; ExportCommand registers them and runs them when parsed.
class Export73Subcommands {
 public:
  void Register(CLI::App* export_app);
  bool Parsed() const;
  int Run(CliStreams& io);

 private:
  CLI::App* p1_ = nullptr;
  CLI::App* p6_ = nullptr;
  std::string employer_, year_, out_;
  int64_t id_ = 0;
  bool csv_ = false;
};

}  // namespace tarv
