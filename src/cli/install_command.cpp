/*
 * Runs "install". Run fills InstallOptions, putting missing folders under "tarv" in the local
 * application data folder and defaulting the settings file. With --from, it first checks that the
 * old file exists and that the data folder holds no VIDUZA.MDB, then installs. After that it
 * copies the old file in as VIDUZA.MDB and runs a full application start, which carries the copy
 * into the new database. Whether anything was carried is judged by whether VIDUZA1.MDB is still in
 * the data folder afterwards.
 */
#include "cli/install_command.h"

#include <filesystem>

#include "app/install.h"
#include "app/legacy_carry_over.h"
#include "app/startup.h"
#include "cli/terminal_prompter.h"
#include "store/legacy_mdb.h"
#include "text/cp1251.h"
#include "app/resources.h"
#include "platform/settings.h"

namespace tarv {
namespace fs = std::filesystem;

CLI::App* InstallCommand::Register(CLI::App& app) {
  auto* sub = app.add_subcommand(
      "install", "Записва настройките и подготвя нова база данни VIDUZA1.MDB в папката за данни");
  sub->add_option("--data", data_, "Папка за данните (DATA)")->type_name("ПАПКА");
  sub->add_option("--out", out_, "Папка за изходните файлове (DOUT)")->type_name("ПАПКА");
  sub->add_flag("--import", import_, "Разрешава импорта на прочетени файлове (IMPORT)");
  sub->add_option("--settings", settings_, "Файл с настройките")->type_name("ФАЙЛ");
  sub->add_option("--from", from_,
                  "Стара база данни, от която данните се пренасят веднага в новата")
      ->type_name("ФАЙЛ");
  return sub;
}

int InstallCommand::Run(CliStreams& io) {
  InstallOptions o;
  // With neither --data nor --out, the folders are base + "/data" and base + "/out", e.g.
  // ".../tarv/data" and ".../tarv/out".
  const std::string base = LocalAppDataFolder() + "/tarv";
  o.data_folder = data_.empty() ? base + "/data" : data_;
  o.output_folder = out_.empty() ? base + "/out" : out_;
  o.import = import_;
  o.settings_path = settings_.empty() ? SettingsFilePath() : settings_;
  o.resource_folder = ResourceFolder();
  const std::string working = JoinPath(o.data_folder, "VIDUZA.MDB");
  std::error_code ec;
  // Both checks run before Install, so a refused --from leaves neither settings nor a database
  // written.
  if (!from_.empty()) {
    if (!fs::is_regular_file(from_, ec)) {
      io.err << "Старата база данни \"" << from_ << "\" липсва.\n";
      return 1;
    }
    if (fs::exists(working, ec)) {
      io.err << "В папката за данни вече има база данни: " << working
             << "\nПренасянето от друга база е възможно само в папка без VIDUZA.MDB.\n";
      return 1;
    }
  }
  // Install reports failure as non-empty text and success as an empty string.
  if (std::string err = Install(o); !err.empty()) {
    io.err << err << "\n";
    return 1;
  }
  io.out << "DATA=" << o.data_folder << "\nDOUT=" << o.output_folder << "\n"
         << "Настройки: " << o.settings_path << "\n";
  // Without --from, the command ends after a plain install.
  if (from_.empty()) return 0;

  // The start lays the new database over the copy, carrying its data (and keeping a backup).
  fs::copy_file(from_, working, ec);
  if (ec) {
    io.err << "Старата база данни не може да бъде копирана: " << ec.message() << "\n";
    return 1;
  }
  // Only an Access source gets the password note printed.
  if (IsAccessFile(from_)) io.out << kAccessPasswordNote << "\n";
  TerminalPrompter prompter(io.out, io.err);
  StartupEnvironment env;
  env.settings_path = o.settings_path;
  env.converter_available = SystemConverterHasCp1251();
  env.explain_settings = true;
  bool started = false;
  {
    Application app;
    started = app.Start(prompter, env);
  }
  // A start that succeeded but still left VIDUZA1.MDB in place is treated the same as a refused
  // start.
  if (!started || fs::exists(JoinPath(o.data_folder, "VIDUZA1.MDB"), ec)) {
    // Nothing was carried: the copy goes, the new database waits as after a plain install.
    fs::remove(working, ec);
    io.err << "Данните от \"" << from_ << "\" не могат да бъдат пренесени (файлът е повреден "
           << "или не е база данни на програмата). Новата база чака в папката за данни.\n";
    return 1;
  }
  io.out << "Пренесени са данните от: " << from_ << "\n";
  return 0;
}

}  // namespace tarv
