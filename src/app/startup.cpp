#include "app/startup.h"

#include <cstdio>
#include <filesystem>

#include "app/carry_over.h"
#include "app/legacy_carry_over.h"
#include "store/atomic_export.h"
#include "text/format.h"

namespace tarv {
namespace fs = std::filesystem;

namespace {

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

// What each folder setting holds, for the command line's messages.
const char* SettingMeaning(const std::string& name) {
  return name == "DATA" ? "папката с базата данни" : "изходната папка";
}

}  // namespace

std::string SettingsUnreadableMessage(const std::string& path, int open_error) {
  if (open_error == kErrorAccessDenied) return "Няма достъп до файла с настройки " + path;
  return "Няма файл с настройки или в него липсва раздел [TARV1_6]: " + path;
}

std::string SettingMissingMessage(const std::string& path, const std::string& name) {
  return "Във файла с настройки " + path + " липсва " + name + " (" + SettingMeaning(name) + ")";
}

std::string SettingNotAFolderMessage(const std::string& path, const std::string& name,
                                     const std::string& value) {
  return "Настройката " + name + " (" + SettingMeaning(name) + ") във файла " + path +
         " не е съществуваща папка: " + value;
}

std::string CopyToFreeBackupName(const std::string& source, const std::string& folder,
                                 double version, const std::string& suffix) {
  const std::string ver = FormatFixed(version, 2);
  for (int seq = 1; seq <= 99; ++seq) {
    char name[64];
    std::snprintf(name, sizeof name, "VIDUZA_%s_%02d%s.MDB", ver.c_str(), seq, suffix.c_str());
    const std::string path = JoinPath(folder, name);
    if (Exists(path)) continue;
    std::error_code ec;
    // copy_options::none refuses an existing target: a backup never overwrites.
    if (fs::copy_file(source, path, fs::copy_options::none, ec) && !ec) return path;
    RemoveQuietly(path);
  }
  return {};
}

bool Application::Start(Prompter& prompter, const StartupEnvironment& env) {
  env_ = env;
  // Code page: the Windows-1251 converter must be there.
  if (!env.converter_available) {
    prompter.Message(kCodePageMessage, kMainCaption, MessageIcon::kError);
    return false;
  }
  // Settings.
  settings_ = ReadSettings(env.settings_path);
  if (!settings_.opened) {
    std::string text = "RegOpenKeyEx - " + std::to_string(settings_.open_error);
    if (settings_.open_error == kErrorFileNotFound) text += std::string("\n") + kNotInstalledHint;
    if (env.explain_settings) {
      text += "\n" + SettingsUnreadableMessage(env.settings_path, settings_.open_error);
    }
    prompter.Error(text, kMainCaption);
    return false;
  }
  const auto data = settings_.Value("DATA");
  if (!data) {
    prompter.Error(env.explain_settings ? SettingMissingMessage(env.settings_path, "DATA")
                                        : "RegQueryValueEx - " + std::to_string(kErrorFileNotFound),
                   kMainCaption);
    return false;
  }
  if (env.explain_settings) {
    std::error_code ec;
    if (!fs::is_directory(*data, ec)) {
      prompter.Error(SettingNotAFolderMessage(env.settings_path, "DATA", *data), kMainCaption);
      return false;
    }
    if (!settings_.Value("DOUT")) {
      prompter.Error(SettingMissingMessage(env.settings_path, "DOUT"), kMainCaption);
      return false;
    }
  }
  data_folder_ = *data;

  // A newly installed database waiting to be laid down.
  LayDownNewDatabase();

  // The working database, exclusively for the whole run.
  try {
    db_.Open(JoinPath(data_folder_, "VIDUZA.MDB"));
  } catch (const DbError& e) {
    std::string text = e.ShownText();
    if (text.find("database is locked") != std::string::npos) {
      text += std::string("\n") + kDatabaseInUseHint;
    }
    prompter.Error(text, kMainCaption);
    return false;
  }
  // An export cut short by a crash is finished or undone before anything else reads the marks.
  FinishPendingExports(db_, settings_.Value("DOUT").value_or(""));
  const auto version = ReadDatabaseVersion(db_);
  outdated_ = !(version && *version >= ParseCDouble(kProgramVersion));
  return true;
}

void Application::LayDownNewDatabase() {
  const std::string fresh = JoinPath(data_folder_, "VIDUZA1.MDB");
  const std::string working = JoinPath(data_folder_, "VIDUZA.MDB");
  if (!Exists(fresh)) return;
  long long to_update = 0;
  try {
    Database probe;
    probe.Open(fresh);
    to_update = ReadToUpdate(probe);
  } catch (const DbError&) {
    // Unreadable or without UpdateBase: it stays where it is; start goes on with the old file.
    return;
  }

  // The data are carried into a copy of the new file; VIDUZA1.MDB itself stays pristine until
  // the copy has replaced VIDUZA.MDB, so a crash at any point leaves either the old database
  // with VIDUZA1.MDB still waiting, or the complete new one.
  const std::string staged = working + ".staged";
  std::optional<double> old_version;
  const bool had_working = Exists(working);
  {
    // An old Access database is read through a scratch SQLite copy; the file stays as it is.
    OldDatabase old;
    Database& old_db = old.db();
    if (had_working) {
      try {
        old.Open(working);
      } catch (const DbError&) {
        // In use or damaged: never overwritten. The open of step 7 reports it.
        return;
      }
      // The marks carried over must agree with the files: an export cut short is settled
      // first (the pending records themselves are not carried).
      FinishPendingExports(old_db, "");
    }
    std::error_code ec;
    fs::copy_file(fresh, staged, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      RemoveQuietly(staged);
      return;
    }
    if (had_working && to_update == 1) {
      try {
        Database target;
        target.Open(staged);
        Transaction tx(target);
        old_version = CarryOver(old_db, target, 1);
        tx.Commit();
      } catch (const DbError&) {
        RemoveQuietly(staged);
        return;
      }
    }
  }
  if (old_version && *old_version < ParseCDouble(kBackupBelowVersion)) {
    if (CopyToFreeBackupName(working, data_folder_, *old_version, "").empty()) {
      // No backup could be made: the old file stays as it is and the update waits.
      RemoveQuietly(staged);
      return;
    }
  }
  std::error_code ec;
  fs::rename(staged, working, ec);
  if (ec) {
    RemoveQuietly(staged);
    return;
  }
  RemoveQuietly(fresh);
  if (had_working) CarryOverPerUserCopy(old_version);
}

void Application::CarryOverPerUserCopy(std::optional<double>& old_version) {
  if (env_.local_app_data.empty()) return;
  const std::string copy_path = PerUserDatabasePath(env_.local_app_data, data_folder_);
  if (!Exists(copy_path)) return;
  bool carried = true;
  {
    OldDatabase old;
    Database& per_user = old.db();
    try {
      old.Open(copy_path);
    } catch (const DbError&) {
      return;
    }
    try {
      Database target;
      target.Open(JoinPath(data_folder_, "VIDUZA.MDB"));
      if (ReadToUpdate(target) == 1) {
        Transaction tx(target);
        old_version = CarryOver(per_user, target, 2);
        tx.Commit();
      }
    } catch (const DbError&) {
      // Pass 2 failed and was rolled back; the per-user copy stays where it is, so its data
      // can still be recovered.
      carried = false;
    }
  }
  if (!carried) return;
  const std::string moved =
      CopyToFreeBackupName(copy_path, data_folder_, old_version.value_or(500.0), "V");
  if (!moved.empty()) RemoveQuietly(copy_path);
}

}  // namespace tarv
