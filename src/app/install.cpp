/*
 * Builds a fresh database and writes the settings at installation. Install checks both folder
 * settings, creates the folders and builds VIDUZA1.MDB through BuildNewDatabase. Only after that
 * does it write DATA, DOUT and optionally IMPORT, so a failed build leaves the settings file
 * unwritten. BuildNewDatabase fills a temporary file ending in ".building" and renames it to the
 * target only once every load step has succeeded.
 */
#include "app/install.h"

#include <filesystem>

#include "platform/settings.h"
#include "protocols/protocol_template.h"
#include "store/schema_loader.h"

namespace tarv {
namespace fs = std::filesystem;

void BuildNewDatabase(const std::string& path, const std::string& resource_folder) {
  const fs::path res(resource_folder);
  const std::string temp = path + ".building";
  std::error_code ec;
  // Removes a leftover from an earlier interrupted build; the error code is ignored.
  fs::remove(temp, ec);
  try {
    Database db;
    db.Create(temp);
    db.ExecuteScript("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
    LoadSchema(db, (res / "schema.sql").string());
    const auto templates = ReadDatedTemplates((res / "dated_tables.sql").string());
    LoadReferenceFolder(db, (res / "reference").string(), templates);
    LoadProtocolTemplates(db, (res / "protocols").string());
    db.ExecuteScript("PRAGMA journal_mode = DELETE;");
    db.Close();
  } catch (...) {
    // Any failure discards the partial file and rethrows the original exception unchanged.
    fs::remove(temp, ec);
    throw;
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw DbError("cannot create " + path);
  }
}

std::string Install(const InstallOptions& o) {
  if (o.data_folder.empty()) return "Не е зададена папка за данните.";
  if (o.output_folder.empty()) return "Не е зададена папка за изходните файлове.";
  std::error_code ec;
  fs::create_directories(o.data_folder, ec);
  if (ec) return "Папката \"" + o.data_folder + "\" не може да бъде създадена: " + ec.message();
  fs::create_directories(o.output_folder, ec);
  if (ec) return "Папката \"" + o.output_folder + "\" не може да бъде създадена: " + ec.message();
  try {
    // Only DbError becomes a message; other exceptions pass to the caller.
    BuildNewDatabase(JoinPath(o.data_folder, "VIDUZA1.MDB"), o.resource_folder);
  } catch (const DbError& e) {
    return std::string("Новата база данни не може да бъде създадена: ") + e.what();
  }
  std::map<std::string, std::string> values = {{"DATA", o.data_folder},
                                               {"DOUT", o.output_folder}};
  if (o.import) values["IMPORT"] = "1";
  if (std::string err = WriteSettings(o.settings_path, values); !err.empty()) {
    return "Настройките не могат да бъдат записани: " + err;
  }
  return {};
}

}  // namespace tarv
