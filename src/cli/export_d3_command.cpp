// "tarv-cli export d3": the form 3 part of ExportCommand.
#include <algorithm>

#include "cli/export_command.h"
#include "cli/session.h"
#include "form1/export_screen.h"
#include "form3/d3_rules.h"
#include "form3/export_d3.h"

namespace tarv {
namespace {

// Validator for --period, returning an empty string to accept or the message to show. The digit
// test runs first, so stoi only ever sees digits. "202403" passes, "202413" fails on month 13, and
// "2024-3" fails before any parsing. The year part is not range-checked.
std::string CheckD3ExportPeriod(const std::string& text) {
  const bool digits = text.size() == 6 && std::all_of(text.begin(), text.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return "Периодът трябва да е във вида ГГГГММ: " + text;
  const int month = std::stoi(text.substr(4));
  if (month < 1 || month > 12) return "Невалиден месец в периода: " + text;
  return {};
}

// Validator for --kind: only exactly two ASCII digits pass. "01" is accepted, while "1" and "1a"
// get the message.
std::string CheckD3ExportKind(const std::string& text) {
  const bool digits = text.size() == 2 && std::all_of(text.begin(), text.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
  return digits ? std::string() : "Видът осигурен трябва да е две цифри: " + text;
}

}  // namespace

// --employer and --period take exactly one value each, so RunD3 can read front() of their
// containers without checking for emptiness. Every option except --correction and --unsent is
// required.
void ExportCommand::RegisterD3(CLI::App* group) {
  d3_ = group->add_subcommand("d3", "Създава текстов файл с декларация Обр.3");
  d3_->add_option("--employer", employers_, "ЕИК на задълженото лице")
      ->required()
      ->expected(1)
      ->type_name("ЕИК");
  d3_->add_option("--period", periods_, "Месец ГГГГММ")
      ->required()
      ->expected(1)
      ->check(CLI::Validator(CheckD3ExportPeriod, ""))
      ->type_name("ГГГГММ");
  d3_->add_option("--kind", kind_, "Вид осигурен, две цифри")
      ->required()
      ->check(CLI::Validator(CheckD3ExportKind, ""))
      ->type_name("КК");
  // Only "0", "1" and "3" get through, and RunD3 maps each of them to the stored correction value.
  d3_->add_option("--correction", correction_, "Код корекция: 0, 1 или 3 (по подразбиране 0)")
      ->check(CLI::IsMember({"0", "1", "3"}))
      ->type_name("КОД");
  d3_->add_flag("--unsent", unsent_, "Само непратените записи");
  d3_->add_option("--out", out_, "Файлът, който да се запише")->required()->type_name("ФАЙЛ");
}

// Runs start-up, resolves the named employer, loads that employer's declaration for the period and
// kind, then ticks rows and writes the file. Each step that fails returns before the next one.
int ExportCommand::RunD3(CliStreams& io) {
  CliSession session(io);
  if (!session.Start()) return kCliUsage;
  Database& db = session.doc().db();
  Prompter& prompter = session.prompter();
  // Shows the text under the form 3 caption and gives exit status 1.
  auto refuse = [&](const std::string& text) {
    prompter.Error(text, kD3Caption);
    return 1;
  };
  int status = 0;
  // On failure NamedEmployers returns nothing and leaves the exit status to use in `status`.
  const std::optional<ExportEmployers> named =
      NamedEmployers(db, prompter, kD3Caption, kCliUsage, status);
  if (!named) return status;

  // Only the first named employer is exported.
  const Employer& employer = named->employers.front();
  CExport3 screen(db, employer, session.doc().OutputFolder(), prompter);
  const std::string& period = periods_.front();
  // The period is split into its month and year: "202403" gives month "03" (from position 4) and
  // year "2024". D3Declaration takes them in the order EIK, kind, month, year, correction.
  const D3Declaration declaration{employer.EIK, kind_, period.substr(4), period.substr(0, 4),
                                  D3StoredCorrection(correction_ == "3" ? 2 : correction_ == "1" ? 1 : 0)};
  if (!screen.Load(declaration)) return kCliUsage;
  // --unsent ticks only the rows not yet sent; without it every loaded row is ticked.
  if (unsent_) {
    screen.TickUnsent();
  } else {
    screen.TickAll();
  }
  // With nothing ticked, no file is written and the exit status is 1.
  if (screen.TickedCount() == 0) return refuse("Няма записи за запис");
  const std::optional<D3FileResult> result = screen.WriteTo(out_);
  if (!result) return 1;
  io.out << "Брой записани лица: " << result->written_ids.size() << "\n"
         << "Файл: " << out_ << "\n";
  // The data file is already written and its count printed, yet the exit status is still 1 when
  // the protocol could not be saved.
  if (result->protocol_path.empty()) {
    io.err << "Протоколът не може да бъде записан в " << result->folder << "\n";
    return 1;
  }
  io.out << "Протокол: " << result->protocol_path << "\n";
  return 0;
}

}  // namespace tarv
