// One subcommand of tarv-cli.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/cli.h"

namespace tarv {

class CliCommand {
 public:
  virtual ~CliCommand() = default;
  // Adds the subcommand and its options to the application.
  virtual CLI::App* Register(CLI::App& app) = 0;
  // Runs it after parsing; returns the exit status.
  virtual int Run(CliStreams& io) = 0;
};

}  // namespace tarv
