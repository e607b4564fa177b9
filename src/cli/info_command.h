#pragma once

#include "cli/command.h"

namespace tarv {

// tarv-cli info: runs start-up and prints the folders, the database version, the current
// employer and the folder of the program's own files (schema, reference data, help).
class InfoCommand : public CliCommand {
 public:
  CLI::App* Register(CLI::App& app) override;
  int Run(CliStreams& io) override;
};

}  // namespace tarv
