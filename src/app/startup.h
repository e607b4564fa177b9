// The program's start: converter check, settings, laying a newly installed database down
// (carrying the user's data over), the exclusive open of VIDUZA.MDB and the version check.
#pragma once

#include <optional>
#include <string>

#include "platform/settings.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kProgramVersion = "17.03";
// Data carried over from a database older than this is backed up first.
inline constexpr const char* kBackupBelowVersion = "17.02";

inline constexpr const char* kCodePageMessage =
    "Настройте(Set) 'Language for Non-Unicode programs' -> 'Bulgarian' и проверте да няма "
    "отметка(or uncheck) на 'Beta: Use Unicode UTF-8 for worldwide language support'";
inline constexpr const char* kOutdatedMessage = "Неправилна инсталация!";
// The line added below "RegOpenKeyEx - 2" when there is no settings file: nothing is installed.
inline constexpr const char* kNotInstalledHint =
    "Програмата още не е инсталирана: изпълнете \"tarv-cli install\" (или scripts/run.sh в "
    "папката с изходния код).";
// The line added below the engine's "database is locked" at the open of VIDUZA.MDB.
inline constexpr const char* kDatabaseInUseHint =
    "(базата данни е отворена от друго копие на програмата)";

// What start-up reads from the machine; tests point it at temporary folders.
struct StartupEnvironment {
  std::string settings_path = SettingsFilePath();
  std::string local_app_data = LocalAppDataFolder();
  bool converter_available = true;  // set from SystemConverterHasCp1251() by the front ends
  // The command line names the setting that is missing or wrong, in words; the window shows
  // the registry's error numbers as it always did.
  bool explain_settings = false;
};

// The command line's messages about the settings file at `path`.
std::string SettingsUnreadableMessage(const std::string& path, int open_error);
std::string SettingMissingMessage(const std::string& path, const std::string& name);
std::string SettingNotAFolderMessage(const std::string& path, const std::string& name,
                                     const std::string& value);

// The application's state for the run: the open database and what start-up found.
class Application {
 public:
  // Runs the start-up sequence; false when the program must end (the message has been shown).
  bool Start(Prompter& prompter, const StartupEnvironment& env);

  Database& db() { return db_; }
  bool DatabaseIsOutdated() const { return outdated_; }
  const std::string& DataFolder() const { return data_folder_; }
  const SettingsKey& Settings() const { return settings_; }

 private:
  void LayDownNewDatabase();
  void CarryOverPerUserCopy(std::optional<double>& old_version);

  Database db_;
  SettingsKey settings_;
  StartupEnvironment env_;
  std::string data_folder_;
  bool outdated_ = true;
};

// Copies `source` into `folder` as "VIDUZA_%.2f_%02d<suffix>.MDB" under the first sequence
// number from 01 whose name is free, never overwriting; a copy that fails for another reason
// is retried with the next number up to 99. Returns the path made, or "" when none could be.
std::string CopyToFreeBackupName(const std::string& source, const std::string& folder,
                                 double version, const std::string& suffix);

}  // namespace tarv
