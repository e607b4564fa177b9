#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace tarv {

// tarv-cli check-id egn [--service-number] VALUE...  and  tarv-cli check-id eik VALUE...
// Judges each value (a value "-" reads one value per line from standard input; blanks around a
// value are dropped and blank lines skipped) and prints
// "value<TAB>result<TAB>message" per value: the result of CheckEGN (-1, 0, 1, 2, 3) or 1/0 for
// an EIK, and the refusal's message (empty when accepted). Exit status 0 when every value is
// accepted, 1 when any is refused, 2 on usage errors. Needs no database.
class CheckIdCommand : public CliCommand {
 public:
  CLI::App* Register(CLI::App& app) override;
  int Run(CliStreams& io) override;

 private:
  CLI::App* egn_ = nullptr;
  CLI::App* eik_ = nullptr;
  bool service_number_ = false;
  std::vector<std::string> egn_values_;
  std::vector<std::string> eik_values_;
};

}  // namespace tarv
