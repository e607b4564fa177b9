#pragma once

#include "cli/command.h"

namespace tarv {

// tarv-cli install [--data DIR] [--out DIR] [--import] [--settings FILE] [--from OLD.MDB]
// With --from the data of an old database (the program's own, or an old Access VIDUZA.MDB of
// an earlier version) are carried into the new one at once, as the next start would carry
// those of VIDUZA.MDB: the old file is copied into the data folder (which must not hold a
// VIDUZA.MDB yet), backed up there, and replaced by the new database. OLD.MDB itself is only
// read.
class InstallCommand : public CliCommand {
 public:
  CLI::App* Register(CLI::App& app) override;
  int Run(CliStreams& io) override;

 private:
  std::string data_, out_, settings_, from_;
  bool import_ = false;
};

}  // namespace tarv
