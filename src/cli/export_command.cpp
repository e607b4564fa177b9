#include "cli/export_command.h"

#include <algorithm>

#include "cli/session.h"
#include "form1/export_screen.h"
#include "text/format.h"

namespace tarv {
namespace {

// "YYYYMM" with a month from 01 to 12.
std::string CheckPeriod(const std::string& text) {
  const bool digits = text.size() == 6 && std::all_of(text.begin(), text.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return "Периодът трябва да е във вида ГГГГММ: " + text;
  const int month = std::stoi(text.substr(4));
  if (month < 1 || month > 12) return "Невалиден месец в периода: " + text;
  return {};
}

}  // namespace

CLI::App* ExportCommand::Register(CLI::App& app) {
  auto* sub = app.add_subcommand("export", "Създава файл за подаване");
  sub->require_subcommand(1);
  d1_ = sub->add_subcommand("d1", "Създава текстов файл с декларации Обр.1");
  d1_->add_option("--employer", employers_,
                  "ЕИК на осигурителя (за осигурителна каса: на всеки избран член)")
      ->required();
  d1_->add_option("--period", periods_, "Месец ГГГГММ; може да се повтаря")
      ->required()
      ->check(CLI::Validator(CheckPeriod, "ГГГГММ"));
  d1_->add_flag("--unsent", unsent_, "Само непратените декларации");
  d1_->add_option("--out", out_, "Файлът, който да се запише")->required();
  return sub;
}

int ExportCommand::Run(CliStreams& io) { return RunD1(io); }

int ExportCommand::RunD1(CliStreams& io) {
  CliSession session(io);
  if (!session.Start()) return 1;
  Database& db = session.doc().db();
  Prompter& prompter = session.prompter();
  auto refuse = [&](const std::string& text) {
    prompter.Error(text, kD1ExportCaption);
    return 1;
  };

  std::vector<Employer> named;
  try {
    for (const std::string& eik : employers_) {
      Recordset rs = db.Query("SELECT * FROM EMPLOYER WHERE EIK = ?", {eik});
      if (rs.IsEOF()) return refuse("Няма осигурител с ЕИК " + eik);
      named.push_back(ReadEmployer(rs));
    }
  } catch (const DbError& e) {
    return refuse(e.ShownText());
  }
  const Employer& first = named.front();
  if (first.IsFundMember()) {
    for (const Employer& e : named) {
      if (e.OK != first.OK) {
        return refuse("Осигурителят " + e.EIK + " не е член на осигурителна каса " + first.OK);
      }
    }
  } else if (named.size() > 1) {
    return refuse("Няколко осигурители се посочват само за членове на една осигурителна каса");
  }

  CExport screen(db, first, session.doc().OutputFolder(), prompter);
  if (screen.FundMode()) screen.SetMembers(employers_);

  // Each month as stored: "YYYYMM" matches the stored texts with the same numbers, however
  // the month was written ("1" or "01").
  const std::vector<D1Period> offered = screen.OfferedPeriods();
  std::vector<D1Period> chosen;
  for (const std::string& p : periods_) {
    const int year = std::stoi(p.substr(0, 4)), month = std::stoi(p.substr(4));
    for (const D1Period& o : offered) {
      if (ParseCDouble(o.YEAR) == year && ParseCDouble(o.MONTH) == month &&
          std::find(chosen.begin(), chosen.end(), o) == chosen.end()) {
        chosen.push_back(o);
      }
    }
  }
  if (!screen.LoadPeriods(chosen)) return 1;
  if (unsent_) {
    screen.TickUnsent();
  } else {
    screen.TickAll();
  }
  if (screen.TickedCount() == 0) return refuse("Няма декларации за запис");

  const std::optional<SubmissionResult> result = screen.WriteTo(out_);
  if (!result) return 1;
  io.out << "Брой записани декларации: " << result->records << "\n"
         << "Файл: " << out_ << "\n";
  return 0;
}

}  // namespace tarv
