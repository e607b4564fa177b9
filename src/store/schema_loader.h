// Building a new database: the schema, the dated reference tables and their contents.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "store/database.h"

namespace tarv {

// Runs schema.sql from the resource folder on an empty database.
void LoadSchema(Database& db, const std::string& schema_file);

// A template of a dated reference table: the CREATE TABLE text with "@D@" where the six-digit
// change date goes, and the DATEOFCHANGES column that dates it.
struct DatedTableTemplate {
  std::string family;      // DATEOFCHANGES column, e.g. "C120"
  std::string name;        // e.g. "CELL120_@D@"
  std::string create_sql;  // CREATE TABLE ... with "@D@"
};

std::vector<DatedTableTemplate> ReadDatedTemplates(const std::string& templates_file);

// The name of the dated copy for a change date, or "" when the key is not six digits.
std::string DatedTableName(const DatedTableTemplate& t, const std::string& key);

// Creates the dated table named `table` from the template whose name it matches. Returns
// false when no template matches. The key must be six digits.
bool CreateDatedTable(Database& db, const std::vector<DatedTableTemplate>& templates,
                      const std::string& table);

// Loads every <TABLE>.csv of the folder (UTF-8, header row of column names, RFC 4180 quoting,
// empty cell = NULL) into the table of that name, creating dated tables from their templates.
// One transaction: on any failure nothing is loaded and DbError is raised.
void LoadReferenceFolder(Database& db, const std::string& folder,
                         const std::vector<DatedTableTemplate>& templates);

// Splits one CSV text into rows of cells (RFC 4180). Cells quoted or not; CR LF or LF.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);

}  // namespace tarv
