#pragma once

#include "cli/command.h"

namespace tarv {

// tarv-cli install [--data DIR] [--out DIR] [--import] [--settings FILE]
class InstallCommand : public CliCommand {
 public:
  CLI::App* Register(CLI::App& app) override;
  int Run(CliStreams& io) override;

 private:
  std::string data_, out_, settings_;
  bool import_ = false;
};

}  // namespace tarv
