#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/export73_command.h"
#include "cli/export_47e.h"
#include "form1/export_screen.h"

namespace tarv {

// tarv-cli export d1 --employer EIK [--employer EIK ...] --period YYYYMM [--period ...]
//                    [--unsent] --out FILE
// Writes the form 1 submission file of the employer's declarations of the given months (in the
// order given) to FILE and marks them as sent, as "Запис" of the export screen does: all of
// them, or with --unsent only those not sent yet. An employer that is a member of an insurance
// fund exports in fund mode; then several members of that fund may be named. The check's
// refusals and every other failure go to standard error with exit status 1; on success the
// number of records and the file are printed. Usage errors exit with 2.
//
// tarv-cli export d6 --employer EIK [--employer EIK ...] --period YYYYMM [--period ...]
//                    [--unsent] --out FILE
// The same for form 6, as "Запис" of "Избор на декларации" does: the periods are months 01 to
// 12 or 13; the monthly report goes beside FILE. Refusals (a fund's members with periods of
// different years, an employer's text the file cannot carry, a missing employer) exit with 1
// and write nothing. On success the number of declarations, the file and the report are
// printed.
//
// tarv-cli export d3 --employer EIK --period YYYYMM --kind KK [--correction 0|1|3] [--unsent]
//                    --out FILE
// The same for form 3, as "Запис" of "Избор на осигурени" does for one declaration: the rows of
// the employer's kind, month, year and correction code ("3" is stored as 8), and the protocol
// "PROT_%s_D3_%02d.rtf" beside FILE, as the export always writes it. A person the file cannot
// carry refuses the file with 1 and writes nothing.
//
// With --protocol [--grounds N] all three also write, beside FILE, the protocol of the submission
// ("PROT_%s_D1_%02d.rtf" or "PROT_%s_D6_%02d.rtf") and form 1 its monthly report
// ("REP_%s_D1_%02d.csv"), as "Печат Протокол" of the print screen does, and print their paths.
// N is the answer of the grounds question (the number of declarations form 6, 0 for "no
// grounds"); it is required when a period is of 2014 or later.
//
// tarv-cli export 731|736: see cli/export73_command.h.
// tarv-cli export 47e: cli/export_47e.h.

class ExportCommand : public CliCommand {
 public:
  CLI::App* Register(CLI::App& app) override;
  int Run(CliStreams& io) override;

 private:
  int RunD1(CliStreams& io);
  // The employers `--employer` names, judged as for form 1: the first one decides whether the
  // file is its own or its fund's, every further one must be a member of that fund. None when
  // they are refused (said under `caption`, `status` 1) or the database fails (said, `status`
  // `db_failure_status`).
  std::optional<ExportEmployers> NamedEmployers(Database& db, Prompter& prompter,
                                                const char* caption, int db_failure_status,
                                                int& status) const;
  int RunD6(CliStreams& io);
  // Form 3 (export_d3_command.cpp).
  void RegisterD3(CLI::App* group);
  int RunD3(CliStreams& io);
  void AddProtocolOptions(CLI::App* sub);
  // False (after saying why) when --protocol needs --grounds for the periods given.
  bool GroundsGiven(CliStreams& io) const;

  CLI::App* d1_ = nullptr;
  CLI::App* d6_ = nullptr;
  Export73Subcommands art73_;
  CLI::App* e47_ = nullptr;
  Export47eOptions e47_options_;
  CLI::App* d3_ = nullptr;
  std::string kind_;
  std::string correction_ = "0";
  std::vector<std::string> employers_;
  std::vector<std::string> periods_;
  bool unsent_ = false;
  std::string out_;
  bool protocol_ = false;
  int grounds_ = -1;  // -1: not given
};

}  // namespace tarv
