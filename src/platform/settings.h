// The installation settings: what the registry key SOFTWARE\QPX\TARV1_6 held on Windows.
//
// An INI file with one section [TARV1_6] and the values DATA (data folder), DOUT (output
// folder) and IMPORT (presence only). Found at $TARV_SETTINGS, else
// $XDG_CONFIG_HOME/tarv/settings.ini (default ~/.config/tarv/settings.ini). Written only by
// installation; the program reads it.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace tarv {

// The system error codes the start-up messages show, as the registry calls gave them.
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorAccessDenied = 5;

struct SettingsKey {
  bool opened = false;
  int open_error = 0;  // when !opened
  std::map<std::string, std::string> values;

  // The value, or nullopt when it is not there.
  std::optional<std::string> Value(const std::string& name) const;
};

std::string SettingsFilePath();
// Reads the key; never throws.
SettingsKey ReadSettings(const std::string& path = SettingsFilePath());
// Writes the file (folders created, written to a temporary name and renamed). Returns an
// error text, empty on success.
std::string WriteSettings(const std::string& path, const std::map<std::string, std::string>& values);

// The per-user data folder that stands in for LocalAppData: $XDG_DATA_HOME, else
// ~/.local/share. Empty when neither can be found.
std::string LocalAppDataFolder();

// The per-user copy that earlier versions left behind in the redirection folder:
// <local>/VirtualStore/<data folder without its root>/VIDUZA.MDB.
std::string PerUserDatabasePath(const std::string& local_app_data, const std::string& data_folder);

// Joins a folder and a file name with one separator.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace tarv
