#include "cli/export_command.h"

#include <algorithm>

#include "cli/session.h"
#include "form1/export_screen.h"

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
      ->required()
      ->type_name("ЕИК");
  d1_->add_option("--period", periods_, "Месец ГГГГММ; може да се повтаря")
      ->required()
      ->check(CLI::Validator(CheckPeriod, ""))
      ->type_name("ГГГГММ");
  d1_->add_flag("--unsent", unsent_, "Само непратените декларации");
  d1_->add_option("--out", out_, "Файлът, който да се запише")->required()->type_name("ФАЙЛ");
  // Form 6 has no declarations in this version yet; whatever follows "d6" gets the same
  // plain answer instead of an error about options that do not exist.
  d6_ = sub->add_subcommand("d6", "Декларации Обр.6 (предстои; още не се записват)");
  d6_->allow_extras();
  return sub;
}

int ExportCommand::Run(CliStreams& io) {
  if (d6_->parsed()) {
    io.err << kD6NotYetMessage << "\n";
    return kCliUsage;
  }
  return RunD1(io);
}

int ExportCommand::RunD1(CliStreams& io) {
  CliSession session(io);
  if (!session.Start()) return 1;
  Database& db = session.doc().db();
  Prompter& prompter = session.prompter();
  auto refuse = [&](const std::string& text) {
    prompter.Error(text, kD1ExportCaption);
    return 1;
  };

  ExportEmployers named;
  try {
    named = ResolveExportEmployers(db, employers_);
  } catch (const DbError& e) {
    return refuse(e.ShownText());
  }
  if (!named.refusal.empty()) return refuse(named.refusal);

  CExport screen(db, named.employers.front(), session.doc().OutputFolder(), prompter);
  if (screen.FundMode()) screen.SetMembers(employers_);

  std::vector<std::pair<int, int>> year_months;
  for (const std::string& p : periods_) {
    year_months.emplace_back(std::stoi(p.substr(0, 4)), std::stoi(p.substr(4)));
  }
  const std::vector<D1Period> chosen = screen.OfferedPeriodsOf(year_months);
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
