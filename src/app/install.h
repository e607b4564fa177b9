// Installation: the settings file and a new database laid down for the next start.
#pragma once

#include <string>

#include "store/database.h"

namespace tarv {

struct InstallOptions {
  std::string data_folder;
  std::string output_folder;
  bool import = false;
  std::string settings_path;    // where the settings file goes
  std::string resource_folder;  // schema.sql, dated_tables.sql, reference/, protocols/
};

// Builds a complete new database at `path` from the resources: the schema, then the dated
// tables and contents of reference/, then the protocol templates of protocols/. Written to a
// temporary name and renamed, so `path` either does not exist or is complete. Raises DbError.
void BuildNewDatabase(const std::string& path, const std::string& resource_folder);

// Creates the folders, lays down <data>/VIDUZA1.MDB (never touching VIDUZA.MDB) and writes
// the settings. Returns an error text in Bulgarian, empty on success.
std::string Install(const InstallOptions& options);

}  // namespace tarv
