#pragma once

#include <string>

#include "cli/command.h"

namespace tarv {

// tarv-cli import d1 DIR [--yes] [--report-dir DIR]
// tarv-cli import d3 PATH [--yes] [--report-dir DIR]
// Imports older data on the database found through start-up, as the screens "Импортиране на
// Декларации Обр.1 и 6" and "Импортиране на Декларации Обр.3" do, with every row of the
// register selected: d1 the DOS program's folder with DB_OSIG.DBF (or that file); d3 the DOS
// program's OSIGR.DBF or the Windows program's OSIGR.MDB (with TARV3.MDB beside it), or a folder
// holding one of them. Existing employers, persons and form 3 rows are kept unless --yes
// answers every question with "Да". Prints the report. Exit status 0 when every row was stored
// without an error mark, 1 when some row was stored with one, 2 when the import failed (the
// database is unchanged) or start-up refused.
class ImportCommand : public CliCommand {
 public:
  CLI::App* Register(CLI::App& app) override;
  int Run(CliStreams& io) override;

 private:
  CLI::App* d1_ = nullptr;
  CLI::App* d3_ = nullptr;
  std::string path_;
  std::string report_dir_;
  bool yes_ = false;
};

}  // namespace tarv
