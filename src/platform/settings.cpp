/*
 * Reads and writes the program's INI settings file. ReadSettings loads it through ReadRegularFile
 * with a 1 MiB cap and drops a UTF-8 byte order mark. It collects name=value lines only from the
 * section whose name matches kSection in any letter case. WriteSettings writes that one section
 * back through StagedFile. The remaining helpers build paths from environment variables: the
 * settings location, the per-user data folder and the VirtualStore copy of the database.
 */
#include "platform/settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/file_access.h"
#include "platform/staged_file.h"

namespace tarv {
namespace fs = std::filesystem;

namespace {
constexpr const char* kSection = "TARV1_6";

// Strips spaces, tabs, CR and LF at both ends; an all-blank string becomes empty.
std::string TrimSettingText(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The section's name in any letter case, as the registry compared key names.
bool IsOurSection(const std::string& name) {
  if (name.size() != std::strlen(kSection)) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    // Only the name is upper-cased, so "tarv1_6" and "Tarv1_6" both match the upper-case kSection.
    if (std::toupper(static_cast<unsigned char>(name[i])) != kSection[i]) return false;
  }
  return true;
}

// A value written in double or single quotes loses them.
std::string Unquoted(const std::string& value) {
  // Example: "abc " in double quotes gives abc. A lone quote character, or quotes that differ at
  // the two ends, leave the value unchanged.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return TrimSettingText(value.substr(1, value.size() - 2));
  }
  return value;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr uint64_t kMaxSettingsBytes = 1 << 20;

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  // An unset variable and an empty one both give the fallback.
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
  std::string bytes, error;
  // errno is cleared so that, after a failed read, only an EACCES left by the read yields the
  // access-denied code; any other failure counts as not found.
  errno = 0;
  // Only a regular file is read (a FIFO would block the start for ever), and a settings file
  // is small.
  if (ReadRegularFile(path, bytes, error, kMaxSettingsBytes) != ReadFileStatus::kOk) {
    key.open_error = (errno == EACCES) ? kErrorAccessDenied : kErrorFileNotFound;
    return key;
  }
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.erase(0, kUtf8ByteOrderMark.size());
  std::istringstream in(bytes);
  std::string line, section;
  bool seen_section = false;
  while (std::getline(in, line)) {
    line = TrimSettingText(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    // A bracketed line changes the current section. Lines before any header, or in another
    // section, are skipped, and a repeated name overwrites its earlier value.
    if (line.front() == '[' && line.back() == ']') {
      section = TrimSettingText(line.substr(1, line.size() - 2));
      if (IsOurSection(section)) seen_section = true;
      continue;
    }
    if (!IsOurSection(section)) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = TrimSettingText(line.substr(0, eq));
    const std::string value = Unquoted(TrimSettingText(line.substr(eq + 1)));
    // A folder named by nothing is no folder: the value counts as missing.
    if (value.empty() && (name == "DATA" || name == "DOUT")) {
      // The erase also drops a value set for the same name by an earlier line.
      key.values.erase(name);
      continue;
    }
    key.values[name] = value;
  }
  // A file that was read but has no matching section is reported as not found.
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
  // create_directories leaves ec clear when the folders already exist.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) return ec.message();
  std::ostringstream text;
  text << "[" << kSection << "]\n";
  // The map is ordered, so names come out sorted; values are written as they stand, without
  // quotes.
  for (const auto& [k, v] : values) text << k << "=" << v << "\n";
  // Written like every other file: complete or not at all, and only over a regular file.
  StagedFile file(path);
  if (!file.ok() || !file.Write(text.str()) || !file.Commit()) {
    return file.error().empty() ? "cannot write " + path : file.error();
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
  // An empty folder yields the bare name, and a trailing slash is not doubled.
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace tarv
