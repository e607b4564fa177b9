/*
 * Registers "export" with its d1 and d6 subcommands and attaches the 731/736, 47e and d3
 * subcommands, then runs the one parsed. Form 1 and form 6 follow the same path: check --protocol
 * against --grounds, open the session, resolve the named employers, load and tick the declarations
 * of the periods on the export screen, write the file, and optionally write the protocol beside
 * it. The subcommands bind the same member fields, which works because exactly one of them is
 * parsed per run.
 */
#include "cli/export_command.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "cli/session.h"
#include "form1/export_screen.h"
#include "form6/d6_rules.h"
#include "form6/export_screen.h"
#include "protocols/print_screen.h"

namespace tarv {
namespace {

// "YYYYMM" with a month from 01 to `last_month`.
std::string CheckPeriodUpTo(const std::string& text, int last_month) {
  // Only exactly six digits pass; the year is not limited, so "000001" is accepted. Returns an
  // empty text when valid, which CLI11's validator takes as a pass.
  const bool digits = text.size() == 6 && std::all_of(text.begin(), text.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return "Периодът трябва да е във вида ГГГГММ: " + text;
  const int month = std::stoi(text.substr(4));
  // For "202413": month 13 is refused with 12 as the last month, and accepted for form 6.
  if (month < 1 || month > last_month) return "Невалиден месец в периода: " + text;
  return {};
}
std::string CheckPeriod(const std::string& text) { return CheckPeriodUpTo(text, 12); }
// Form 6 knows a month 13 after December.
std::string CheckD6Period(const std::string& text) { return CheckPeriodUpTo(text, 13); }

std::vector<std::pair<int, int>> YearMonths(const std::vector<std::string>& periods) {
  std::vector<std::pair<int, int>> out;
  for (const std::string& p : periods) {
    // The validators have already accepted every period, so both conversions get digits; "202403"
    // gives (2024, 3).
    out.emplace_back(std::stoi(p.substr(0, 4)), std::stoi(p.substr(4)));
  }
  return out;
}

// The grounds answer: a count of declarations form 6, 0 for none.
std::string CheckGrounds(const std::string& text) {
  // One to six digits keep the count between 0 and 999999, so it always fits in an int; an empty
  // text is refused.
  const bool digits =
      !text.empty() && text.size() <= 6 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits ? std::string() : "Броят трябва да е цяло число от 0 до 999999: " + text;
}

// The folder of FILE, where the protocol and the report go.
std::string FolderOf(const std::string& file) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  // "out.txt" has no parent folder and gives "."; "/tmp/a.txt" gives "/tmp".
  return folder.empty() ? std::string(".") : folder;
}

}  // namespace

void ExportCommand::AddProtocolOptions(CLI::App* sub) {
  auto* protocol =
      sub->add_flag("--protocol", protocol_, "Записва и протокол (и месечна справка) до файла");
  sub->add_option("--grounds", grounds_,
                  "Отговор за основание за Декларация обр.№6: брой декларации, 0 = няма основание")
      ->check(CLI::Validator(CheckGrounds, ""))
      ->needs(protocol)
      ->type_name("БРОЙ");
}

bool ExportCommand::GroundsGiven(CliStreams& io) const {
  // A grounds_ of -1 means --grounds was not given; without --protocol it does not matter.
  if (!protocol_ || grounds_ >= 0) return true;
  // Periods 201312 alone pass without --grounds; any period of 2014 or later, such as 201401,
  // needs it.
  const bool asks = std::any_of(periods_.begin(), periods_.end(), [](const std::string& p) {
    return std::stoi(p.substr(0, 4)) >= 2014;
  });
  if (asks) io.err << "За периоди от 2014 г. нататък --protocol изисква --grounds N\n";
  return !asks;
}

CLI::App* ExportCommand::Register(CLI::App& app) {
  auto* sub = app.add_subcommand("export", "Създава файл за подаване");
  // Exactly one of the export subcommands must be named.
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
  AddProtocolOptions(d1_);
  d6_ = sub->add_subcommand("d6", "Създава текстов файл с декларации Обр.6 и месечна справка");
  d6_->add_option("--employer", employers_,
                  "ЕИК на осигурителя (за осигурителна каса: на всеки избран член)")
      ->required()
      ->type_name("ЕИК");
  d6_->add_option("--period", periods_, "Месец ГГГГММ (ММ от 01 до 13); може да се повтаря")
      ->required()
      ->check(CLI::Validator(CheckD6Period, ""))
      ->type_name("ГГГГММ");
  d6_->add_flag("--unsent", unsent_, "Само непратените декларации");
  d6_->add_option("--out", out_, "Файлът, който да се запише (справката се записва до него)")
      ->required()
      ->type_name("ФАЙЛ");
  AddProtocolOptions(d6_);
  // The 731/736, 47e and d3 subcommands are registered by their own code under the same "export"
  // group.
  art73_.Register(sub);
  e47_ = AddExport47e(*sub, e47_options_);
  RegisterD3(sub);
  return sub;
}

int ExportCommand::Run(CliStreams& io) {
  // d1 comes last as the fallback: the group requires a subcommand, so when none of the others was
  // parsed it was d1.
  if (art73_.Parsed()) return art73_.Run(io);
  if (d6_->parsed()) return RunD6(io);
  if (e47_->parsed()) return RunExport47e(io, e47_options_);
  if (d3_->parsed()) return RunD3(io);
  return RunD1(io);
}

std::optional<ExportEmployers> ExportCommand::NamedEmployers(Database& db, Prompter& prompter,
                                                             const char* caption,
                                                             int db_failure_status,
                                                             int& status) const {
  ExportEmployers named;
  try {
    named = ResolveExportEmployers(db, employers_);
  } catch (const DbError& e) {
    prompter.Error(e.ShownText(), caption);
    // The caller decides what a database failure is worth: form 1 passes 1, form 6 passes
    // kCliUsage.
    status = db_failure_status;
    return std::nullopt;
  }
  if (!named.refusal.empty()) {
    prompter.Error(named.refusal, caption);
    status = 1;
    return std::nullopt;
  }
  return named;
}

int ExportCommand::RunD1(CliStreams& io) {
  // The grounds rule is checked before the database is opened, so a usage error touches nothing.
  if (!GroundsGiven(io)) return kCliUsage;
  CliSession session(io);
  // For form 1 a session that cannot start gives 1, unlike form 6 below.
  if (!session.Start()) return 1;
  Database& db = session.doc().db();
  Prompter& prompter = session.prompter();
  auto refuse = [&](const std::string& text) {
    prompter.Error(text, kD1ExportCaption);
    return 1;
  };

  int status = 0;
  const std::optional<ExportEmployers> named =
      NamedEmployers(db, prompter, kD1ExportCaption, 1, status);
  if (!named) return status;

  CExport screen(db, named->employers.front(), session.doc().OutputFolder(), prompter);
  // In fund mode the screen gets every EIK as typed on the command line, not only the first.
  if (screen.FundMode()) screen.SetMembers(employers_);

  // The requested months, in the order given, become the screen's periods before they are loaded.
  const std::vector<D1Period> chosen = screen.OfferedPeriodsOf(YearMonths(periods_));
  if (!screen.LoadPeriods(chosen)) return 1;
  if (unsent_) {
    screen.TickUnsent();
  } else {
    screen.TickAll();
  }
  // Nothing ticked means no file is written.
  if (screen.TickedCount() == 0) return refuse("Няма декларации за запис");

  const std::optional<SubmissionResult> result = screen.WriteTo(out_);
  if (!result) return 1;
  io.out << "Брой записани декларации: " << result->records << "\n"
         << "Файл: " << out_ << "\n";
  if (protocol_) {
    CDlgPrint print(db, D1PrintJob(screen.current(), *result, FolderOf(out_)), prompter,
                    [this] { return std::max(grounds_, 0); });
    const std::string protocol = print.WriteProtocolFile();
    // Both the protocol and the monthly report must exist; the submission file is already written
    // and printed when this fails.
    if (protocol.empty() || print.ReportPath().empty()) {
      io.err << "Протоколът или справката не могат да бъдат записани в " << FolderOf(out_) << "\n";
      return 1;
    }
    io.out << "Протокол: " << protocol << "\n"
           << "Справка: " << print.ReportPath() << "\n";
  }
  return 0;
}

int ExportCommand::RunD6(CliStreams& io) {
  if (!GroundsGiven(io)) return kCliUsage;
  CliSession session(io);
  // A database that cannot be opened or read is not a refusal of the export.
  if (!session.Start()) return kCliUsage;
  Database& db = session.doc().db();
  Prompter& prompter = session.prompter();
  auto refuse = [&](const std::string& text) {
    prompter.Error(text, kD6Caption);
    return 1;
  };

  // The employers named are judged as for form 1.
  int status = 0;
  const std::optional<ExportEmployers> named =
      NamedEmployers(db, prompter, kD6Caption, kCliUsage, status);
  if (!named) return status;

  CExport6 screen(db, named->employers.front(), session.doc().OutputFolder(), prompter);
  if (screen.Linked()) screen.SetMembers(employers_);
  const std::vector<D6Period> chosen = screen.OfferedPeriodsOf(YearMonths(periods_));
  // The periods are judged before loading: a refusal here, such as a fund's members with periods
  // of different years, is 1, while a failed load is 2.
  if (!screen.AcceptPeriods(chosen)) return 1;
  if (!screen.LoadPeriods(chosen)) return kCliUsage;
  if (unsent_) {
    screen.TickUnsent();
  } else {
    screen.TickAll();
  }
  if (screen.TickedCount() == 0) return refuse("Няма декларации за запис");

  const std::optional<D6ExportOutcome> outcome = screen.WriteTo(out_);
  if (!outcome) return 1;
  io.out << "Брой записани декларации: " << outcome->file.declarations << "\n"
         << "Файл: " << out_ << "\n";
  // The monthly report path is printed only when the export wrote one.
  if (!outcome->report_path.empty()) io.out << "Справка: " << outcome->report_path << "\n";
  if (protocol_) {
    std::tm today{};
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &today);
    // The form 6 protocol is given the current local year; tm_year counts from 1900.
    CDlgPrint print(db,
                    D6PrintJob(screen.current(), *outcome, FolderOf(out_), today.tm_year + 1900),
                    prompter, [this] { return std::max(grounds_, 0); });
    const std::string protocol = print.WriteProtocolFile();
    // Only the protocol is checked here, since the monthly report was already written with the
    // file.
    if (protocol.empty()) {
      io.err << "Протоколът не може да бъде записан в " << FolderOf(out_) << "\n";
      return 1;
    }
    io.out << "Протокол: " << protocol << "\n";
  }
  return 0;
}

}  // namespace tarv
