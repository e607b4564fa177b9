/*
 * Registers the "731" and "736" export subcommands with the same options bound to one set of
 * fields, and runs whichever was parsed. The run finds exactly one live Art. 73 statement of the
 * employer, year and paragraph (narrowed by --id), writes it as XML or CSV, and turns each refusal
 * into a prompter error with status 1.
 */
#include "cli/export73_command.h"

#include <vector>

#include "art73/chl73_store.h"
#include "art73/chlen73.h"
#include "art73/export_chl73.h"
#include "cli/bulgarian_cli.h"
#include "cli/session.h"
#include "registers/employer_store.h"
#include "text/format.h"

namespace tarv {

void Export73Subcommands::Register(CLI::App* export_app) {
  for (CLI::App** sub : {&p1_, &p6_}) {
    // The subcommand is told apart by the address of its member, so both share one loop.
    const bool six = sub == &p6_;
    *sub = export_app->add_subcommand(six ? "736" : "731",
                                      six ? "Записва справка по чл.73, ал.6 във файл"
                                          : "Записва справка по чл.73, ал.1 във файл");
    (*sub)->add_option("--employer", employer_, "ЕИК на осигурителя")->required()->type_name("ЕИК");
    (*sub)
        ->add_option("--year", year_, "Годината на справката")
        ->required()
        ->check(CLI::Validator(CheckStatementYear, ""))
        ->type_name("ГГГГ");
    (*sub)
        ->add_option("--id", id_, "Номер на справката, когато за годината има няколко")
        ->type_name("НОМЕР");
    (*sub)->add_flag("--csv", csv_, "Списък с разделител „;“ вместо файл за подаване");
    (*sub)->add_option("--out", out_, "Файлът, който да се запише")->required()->type_name("ФАЙЛ");
  }
}

bool Export73Subcommands::Parsed() const { return p1_->parsed() || p6_->parsed(); }

int Export73Subcommands::Run(CliStreams& io) {
  // Run is called only when Parsed() holds, so 731 is meant whenever 736 was not parsed.
  const bool six = p6_->parsed();
  CliSession session(io);
  // A session that cannot start, such as a database that cannot be opened, is a usage failure, 2,
  // not a refusal.
  if (!session.Start()) return kCliUsage;
  Database& db = session.doc().db();
  Prompter& prompter = session.prompter();
  auto refuse = [&](const std::string& text) {
    prompter.Error(text, CChlen73::kCaption);
    return 1;
  };
  const std::string kind = six ? "чл.73, ал.6" : "чл.73, ал.1";
  try {
    // The employer is checked first so that an unknown EIK is not reported as a missing statement.
    if (!FindEmployer(db, employer_)) return refuse("Няма осигурител с ЕИК " + employer_);
    std::vector<Chl73ListEntry> found;
    for (const Chl73ListEntry& e : ListStatements(db, employer_)) {
      // Years compare as text; an id_ of 0 means --id was not given and matches every statement.
      if (e.YEAR_D == year_ && e.paragraph6() == six && (id_ == 0 || e.ID == id_)) {
        found.push_back(e);
      }
    }
    if (found.empty()) {
      // The ID is named in the message only when --id was given.
      return refuse("Няма справка по " + kind + " за " + year_ + " г." +
                    (id_ != 0 ? " с ID " + std::to_string(id_) : std::string()));
    }
    if (found.size() > 1) {
      std::string ids;
      // The IDs are joined with ", ", as in "ID 4, 7", so the user can pick one with --id.
      for (const Chl73ListEntry& e : found) ids += (ids.empty() ? "" : ", ") + std::to_string(e.ID);
      return refuse("Има " + std::to_string(found.size()) + " справки по " + kind + " за " + year_ +
                    " г. (ID " + ids + "); посочете една с --id");
    }
    const Chl73FileKind file_kind = six ? (csv_ ? Chl73FileKind::kCsv736 : Chl73FileKind::kXml736)
                                        : (csv_ ? Chl73FileKind::kCsv731 : Chl73FileKind::kXml731);
    const Chl73WriteResult result =
        WriteChl73File(db, file_kind, employer_, {found[0].ID, found[0].YEAR_D, found[0].IS_TERM},
                       session.doc().LocaleDecimal(), out_);
    switch (result.outcome) {
      case Chl73WriteOutcome::kWritten:
        io.out << "Файл: " << out_ << "\n";
        return 0;
      case Chl73WriteOutcome::kNoEmployer:
        // The writer can still report a missing employer after the check above.
        return refuse("Няма осигурител с ЕИК " + employer_);
      case Chl73WriteOutcome::kRefused:
      case Chl73WriteOutcome::kCannotCreate:
        return refuse(result.message);
    }
  } catch (const DbError& e) {
    return refuse(e.ShownText());
  }
  // Reached only when the outcome matches none of the cases; it counts as a refusal.
  return 1;
}

}  // namespace tarv
