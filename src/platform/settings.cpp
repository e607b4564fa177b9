#include "platform/settings.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarv {
namespace fs = std::filesystem;

namespace {
constexpr const char* kSection = "TARV1_6";

std::string TrimSettingText(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : fallback;
}
}  // namespace

std::optional<std::string> SettingsKey::Value(const std::string& name) const {
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

std::string SettingsFilePath() {
  if (const char* p = std::getenv("TARV_SETTINGS"); p && *p) return p;
  std::string config = EnvOr("XDG_CONFIG_HOME", "");
  if (config.empty()) config = EnvOr("HOME", ".") + "/.config";
  return config + "/tarv/settings.ini";
}

SettingsKey ReadSettings(const std::string& path) {
  SettingsKey key;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    key.open_error = (errno == EACCES) ? kErrorAccessDenied : kErrorFileNotFound;
    return key;
  }
  std::string line, section;
  bool seen_section = false;
  while (std::getline(in, line)) {
    line = TrimSettingText(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = TrimSettingText(line.substr(1, line.size() - 2));
      if (section == kSection) seen_section = true;
      continue;
    }
    if (section != kSection) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    key.values[TrimSettingText(line.substr(0, eq))] = TrimSettingText(line.substr(eq + 1));
  }
  if (!seen_section) {
    key.open_error = kErrorFileNotFound;
    return key;
  }
  key.opened = true;
  return key;
}

std::string WriteSettings(const std::string& path,
                          const std::map<std::string, std::string>& values) {
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) return ec.message();
  const fs::path temp = target.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + temp.string();
    out << "[" << kSection << "]\n";
    for (const auto& [k, v] : values) out << k << "=" << v << "\n";
    out.flush();
    if (!out) return "cannot write " + temp.string();
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return "cannot write " + path;
  }
  return {};
}

std::string LocalAppDataFolder() {
  if (const char* p = std::getenv("XDG_DATA_HOME"); p && *p) return p;
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share";
  return {};
}

std::string PerUserDatabasePath(const std::string& local_app_data, const std::string& data_folder) {
  // Windows dropped the drive ("C:\"); here the root "/" goes.
  std::string rest = data_folder;
  while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
  return local_app_data + "/VirtualStore/" + rest + "/VIDUZA.MDB";
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace tarv
