/*
 * Builds the whole tarv-cli command line from the subcommand classes, parses one command line and
 * runs the single subcommand that was parsed, or walks the same definition to list every command
 * with its options. Each call makes a fresh CliDefinition, so values parsed by one run never reach
 * the next. RunCli turns help, version and parse errors into exit statuses before any command
 * runs; DescribeCli recurses from the program down through its subcommands.
 */
#include "cli/cli.h"

#include <functional>
#include <memory>

#include "app/startup.h"
#include "cli/bulgarian_cli.h"
#include "cli/check_47e_command.h"
#include "cli/check_d1_command.h"
#include "cli/check_chl73_command.h"
#include "cli/check_d3_command.h"
#include "cli/check_d6_command.h"
#include "cli/check_id_command.h"
#include "cli/command.h"
#include "cli/export_command.h"
#include "cli/import_command.h"
#include "cli/info_command.h"
#include "cli/install_command.h"

namespace tarv {
namespace {

// The application with every subcommand registered; the commands keep the parsed values.
struct CliDefinition {
  CLI::App app{"Декларация Обр.1 и 6 - работа без прозорец", "tarv-cli"};
  std::vector<std::unique_ptr<CliCommand>> commands;
  // For each command, the App its Register returned, paired with the command; RunCli asks these
  // Apps which one was parsed.
  std::vector<std::pair<CLI::App*, CliCommand*>> subs;

  CliDefinition() {
    // The Bulgarian setup brackets the registration: MakeBulgarian runs before any subcommand is
    // added, FinishBulgarian after all of them.
    MakeBulgarian(app);
    app.set_version_flag("--version", std::string(kProgramVersion),
                         "Показва версията на програмата и излиза");
    // Zero or one subcommand: a bare "tarv-cli" still parses and ends at the help and usage error
    // after the loop in RunCli.
    app.require_subcommand(0, 1);
    commands.push_back(std::make_unique<InstallCommand>());
    commands.push_back(std::make_unique<InfoCommand>());
    commands.push_back(std::make_unique<CheckIdCommand>());
    commands.push_back(std::make_unique<CheckD1Command>());
    commands.push_back(std::make_unique<CheckD6Command>());
    // The same class is registered twice, once with false and once with true, each as a command of
    // its own.
    commands.push_back(std::make_unique<CheckChl73Command>(false));
    commands.push_back(std::make_unique<CheckChl73Command>(true));
    commands.push_back(std::make_unique<Check47eCommand>());
    commands.push_back(std::make_unique<CheckD3Command>());
    commands.push_back(std::make_unique<ExportCommand>());
    commands.push_back(std::make_unique<ImportCommand>());
    // Registration follows the vector's order, so the first check command here creates the shared
    // "check" group and the later ones join it.
    for (auto& c : commands) subs.emplace_back(c->Register(app), c.get());
    FinishBulgarian(app);
    app.footer(
        "Подробно: README.md, раздел \"Команден ред\". Изход: 0 - успех, 1 - отказ или "
        "отхвърлени записи, 2 - грешен команден ред или нечетим файл.");
  }
};

// The option names as the help shows them: "-h,--help" gives "-h" and "--help".
void AddNames(const std::string& shown, std::vector<std::string>& names) {
  size_t start = 0;
  // Using <= lets the piece after the last comma be taken; empty pieces are skipped. For
  // "-h,--help": end 2 gives "-h", start 3, no more commas so end 9 gives "--help", start 10 ends
  // the loop. An empty text adds nothing.
  while (start <= shown.size()) {
    size_t end = shown.find(',', start);
    if (end == std::string::npos) end = shown.size();
    if (end > start) names.push_back(shown.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

int RunCli(const std::vector<std::string>& args, CliStreams io) {
  CliDefinition cli;
  CLI::App& app = cli.app;
  // CLI11's parse of a vector reads it from the back, so the arguments are handed over reversed.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    io.out << app.help();
    return kCliOk;
  } catch (const CLI::CallForVersion& e) {
    io.out << e.what() << "\n";
    return kCliOk;
  } catch (const CLI::ParseError& e) {
    // The same command path prefixes the message and the help hint, so the hint names the
    // subcommand the error belongs to.
    const std::string path = ParsedCommandPath(app);
    io.err << path << ": " << BulgarianParseError(app, e) << "\n"
           << "Помощ: " << path << " --help\n";
    return kCliUsage;
  }
  for (auto& [sub, command] : cli.subs) {
    // At most one top-level subcommand can be parsed, so the first match is the only one.
    if (sub->parsed()) return command->Run(io);
  }
  // No subcommand given: the help goes to standard output and the missing-subcommand error to
  // standard error, with exit status 2.
  io.out << app.help();
  io.err << "tarv-cli: " << BulgarianParseError(app, CLI::RequiredError::Subcommand(1)) << "\n";
  return kCliUsage;
}

std::vector<CliCommandSummary> DescribeCli() {
  CliDefinition cli;
  std::vector<CliCommandSummary> out;
  std::function<void(const CLI::App&, const std::string&)> walk = [&](const CLI::App& app,
                                                                      const std::string& path) {
    CliCommandSummary summary;
    summary.path = path;
    for (const CLI::Option* opt : app.get_options()) {
      // Positionals are listed by their positional name, options by all their names joined with
      // commas, which AddNames splits.
      AddNames(opt->get_positional() ? opt->get_name(true, false) : opt->get_name(false, true),
               summary.options);
    }
    // An empty filter returns every subcommand. The summary is pushed before recursing, so each
    // parent comes before its subcommands; paths are "" for the program, then "check", then "check
    // d1".
    const std::vector<const CLI::App*> subs = app.get_subcommands({});
    summary.has_subcommands = !subs.empty();
    out.push_back(summary);
    for (const CLI::App* sub : subs) {
      walk(*sub, path.empty() ? sub->get_name() : path + " " + sub->get_name());
    }
  };
  walk(cli.app, "");
  return out;
}

}  // namespace tarv
