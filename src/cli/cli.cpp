#include "cli/cli.h"

#include <memory>

#include "app/startup.h"
#include "cli/check_id_command.h"
#include "cli/command.h"
#include "cli/export_command.h"
#include "cli/info_command.h"
#include "cli/install_command.h"

namespace tarv {

int RunCli(const std::vector<std::string>& args, CliStreams io) {
  CLI::App app{"Декларация Обр.1 и 6 - работа без прозорец", "tarv-cli"};
  app.set_version_flag("--version", std::string(kProgramVersion));
  app.require_subcommand(0, 1);

  std::vector<std::unique_ptr<CliCommand>> commands;
  commands.push_back(std::make_unique<InstallCommand>());
  commands.push_back(std::make_unique<InfoCommand>());
  commands.push_back(std::make_unique<CheckIdCommand>());
  commands.push_back(std::make_unique<ExportCommand>());
  std::vector<std::pair<CLI::App*, CliCommand*>> subs;
  for (auto& c : commands) subs.emplace_back(c->Register(app), c.get());

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    return app.exit(e, io.out, io.err) == 0 ? 0 : 2;
  }
  for (auto& [sub, command] : subs) {
    if (sub->parsed()) return command->Run(io);
  }
  io.out << app.help();
  return 2;
}

}  // namespace tarv
