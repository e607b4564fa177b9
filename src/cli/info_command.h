#pragma once

#include "cli/command.h"

namespace tarv {

// tarv-cli info: runs start-up and prints the folders, the database version and the current
// employer.
class InfoCommand : public CliCommand {
 public:
  CLI::App* Register(CLI::App& app) override;
  int Run(CliStreams& io) override;
};

}  // namespace tarv
