/*
 * Builds a new database from resource files: LoadSchema runs the schema script, ReadDatedTemplates
 * splits a templates file into CREATE TABLE statements with an "@D@" placeholder, and
 * LoadReferenceFolder fills tables from CSV files parsed by ParseCsv. A CSV that names a missing
 * table gets it from CreateDatedTable, which matches the name against the templates with "@D@"
 * standing for six digits, so the templates must be read before a folder is loaded. Each loader
 * commits its Transaction only after every step has succeeded.
 */
#include "store/schema_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace tarv {
namespace fs = std::filesystem;

namespace {
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DbError("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// True only for exactly six ASCII digits: "123456" passes, while "12345" and "12a456" fail.
bool IsChangeDateKey(const std::string& key) {
  return key.size() == 6 &&
         std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

void LoadSchema(Database& db, const std::string& schema_file) {
  const std::string script = ReadFile(schema_file);
  Transaction tx(db);
  db.ExecuteScript(script);
  // Commit is reached only after the whole script ran; if ExecuteScript throws, tx is left
  // uncommitted.
  tx.Commit();
}

std::vector<DatedTableTemplate> ReadDatedTemplates(const std::string& templates_file) {
  const std::string text = ReadFile(templates_file);
  std::vector<DatedTableTemplate> out;
  // A "-- family: X" line sets the family of every following statement until the next such line.
  static const std::regex family_re(R"(--\s*family:\s*([A-Za-z0-9_]+))");
  // Captures the table name with or without double quotes and keeps '@', so the "@D@" placeholder
  // survives in the name.
  static const std::regex name_re(R"re(CREATE\s+TABLE\s+"?([A-Za-z0-9_@]+)"?)re",
                                  std::regex::icase);
  std::string family;
  std::string statement;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::smatch m;
    if (std::regex_search(line, m, family_re)) {
      family = m[1];
      continue;
    }
    // Other lines starting with "--" are dropped, so a ';' inside them never ends a statement.
    if (line.rfind("--", 0) == 0) continue;
    statement += line + "\n";
    // A statement ends at the first line containing ';'; statements that do not match CREATE TABLE
    // are discarded.
    if (line.find(';') != std::string::npos) {
      if (std::regex_search(statement, m, name_re)) {
        out.push_back({family, m[1], statement});
      }
      statement.clear();
    }
  }
  return out;
}

std::string DatedTableName(const DatedTableTemplate& t, const std::string& key) {
  if (!IsChangeDateKey(key)) return {};
  std::string name = t.name;
  const auto at = name.find("@D@");
  // Only the first "@D@" is replaced: "CELL120_@D@" with "123456" gives "CELL120_123456".
  if (at == std::string::npos) return {};
  return name.replace(at, 3, key);
}

bool CreateDatedTable(Database& db, const std::vector<DatedTableTemplate>& templates,
                      const std::string& table) {
  for (const auto& t : templates) {
    const auto at = t.name.find("@D@");
    // The table name must be 3 characters longer than the template name, since "@D@" becomes six
    // digits. Example: template "CELL120_@D@" (11 chars, at = 8) and table "CELL120_123456" (14
    // chars): the prefix "CELL120_" matches, the empty tail matches from position 14, and the key
    // taken from position 8 is "123456".
    if (at == std::string::npos || table.size() != t.name.size() + 3) continue;
    if (table.compare(0, at, t.name, 0, at) != 0) continue;
    const std::string tail = t.name.substr(at + 3);
    if (table.compare(at + 6, std::string::npos, tail) != 0) continue;
    const std::string key = table.substr(at, 6);
    if (!IsChangeDateKey(key)) continue;
    std::string sql = t.create_sql;
    // Every "@D@" in the statement is replaced, not only the one in the table name; resuming the
    // search at p is enough, because six digits cannot contain "@D@".
    for (auto p = sql.find("@D@"); p != std::string::npos; p = sql.find("@D@", p)) {
      sql.replace(p, 3, key);
    }
    db.ExecuteScript(sql);
    return true;
  }
  return false;
}

std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false, cell_started = false;
  size_t i = 0;
  // Skips a UTF-8 byte order mark.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  auto end_cell = [&] {
    row.push_back(std::move(cell));
    cell.clear();
    cell_started = false;
  };
  auto end_row = [&] {
    end_cell();
    // A row holding one empty cell is a blank line and is dropped: "a,b\n\nc,d" gives two rows,
    // while a line "," keeps its two empty cells.
    if (!(row.size() == 1 && row[0].empty())) rows.push_back(std::move(row));
    row.clear();
  };
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes, a doubled quote is one literal quote and a single one closes the cell;
      // commas, LF and CR stay part of the text. "x""y" gives x"y.
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell.push_back('"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cell.push_back(c);
      }
    } else if (c == '"' && !cell_started) {
      quoted = true;
      cell_started = true;
    } else if (c == ',') {
      end_cell();
    } else if (c == '\n') {
      end_row();
    } else if (c == '\r') {
      // part of CR LF
    } else {
      cell.push_back(c);
      cell_started = true;
    }
  }
  // Flushes a last row that has no final newline; a trailing "\n" leaves nothing here, so no extra
  // row is added.
  if (cell_started || !cell.empty() || !row.empty()) end_row();
  return rows;
}

void LoadReferenceFolder(Database& db, const std::string& folder,
                         const std::vector<DatedTableTemplate>& templates) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".csv") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  Transaction tx(db);
  for (const auto& file : files) {
    const std::string table = file.stem().string();
    // The table is the file name without ".csv": "CELL120_123456.csv" loads into CELL120_123456,
    // which is created from its template if missing.
    if (!IsSafeTableName(table)) throw DbError("invalid table name: " + table);
    if (!db.TableExists(table) && !CreateDatedTable(db, templates, table)) {
      throw DbError("no such table: " + table + " (" + file.filename().string() + ")");
    }
    auto rows = ParseCsv(ReadFile(file.string()));
    if (rows.empty()) continue;
    const auto& header = rows.front();
    std::string cols, marks;
    for (const auto& h : header) {
      if (!cols.empty()) {
        cols += ", ";
        marks += ", ";
      }
      // Column names are quoted as identifiers and values are bound to "?" placeholders, so cell
      // text is never spliced into the SQL.
      cols += QuoteIdentifier(h);
      marks += "?";
    }
    const std::string sql =
        "INSERT INTO " + QuoteIdentifier(table) + " (" + cols + ") VALUES (" + marks + ")";
    for (size_t r = 1; r < rows.size(); ++r) {
      if (rows[r].size() != header.size()) {
        throw DbError(file.filename().string() + ": row " + std::to_string(r + 1) + " has " +
                      std::to_string(rows[r].size()) + " cells, the header " +
                      std::to_string(header.size()));
      }
      Params params;
      params.reserve(header.size());
      for (auto& cell : rows[r]) {
        // An empty cell becomes NULL; every other cell is bound as text.
        params.push_back(cell.empty() ? Variant() : Variant(std::move(cell)));
      }
      db.Execute(sql, params);
    }
  }
  // Reached only when every file has loaded; any throw above leaves tx uncommitted.
  tx.Commit();
}

}  // namespace tarv
