#include "cli/install_command.h"

#include "app/install.h"
#include "app/resources.h"
#include "platform/settings.h"

namespace tarv {

CLI::App* InstallCommand::Register(CLI::App& app) {
  auto* sub = app.add_subcommand(
      "install", "Записва настройките и подготвя нова база данни VIDUZA1.MDB в папката за данни");
  sub->add_option("--data", data_, "Папка за данните (DATA)")->type_name("ПАПКА");
  sub->add_option("--out", out_, "Папка за изходните файлове (DOUT)")->type_name("ПАПКА");
  sub->add_flag("--import", import_, "Разрешава импорта на прочетени файлове (IMPORT)");
  sub->add_option("--settings", settings_, "Файл с настройките")->type_name("ФАЙЛ");
  return sub;
}

int InstallCommand::Run(CliStreams& io) {
  InstallOptions o;
  const std::string base = LocalAppDataFolder() + "/tarv";
  o.data_folder = data_.empty() ? base + "/data" : data_;
  o.output_folder = out_.empty() ? base + "/out" : out_;
  o.import = import_;
  o.settings_path = settings_.empty() ? SettingsFilePath() : settings_;
  o.resource_folder = ResourceFolder();
  if (std::string err = Install(o); !err.empty()) {
    io.err << err << "\n";
    return 1;
  }
  io.out << "DATA=" << o.data_folder << "\nDOUT=" << o.output_folder << "\n"
         << "Настройки: " << o.settings_path << "\n";
  return 0;
}

}  // namespace tarv
