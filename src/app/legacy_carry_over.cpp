#include "app/legacy_carry_over.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace tarv {

namespace {

// A column name as an SQL identifier: quoted, any quote doubled.
std::string QuoteLegacyColumn(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

const char* SqlType(LegacyColumnKind kind) {
  switch (kind) {
    case LegacyColumnKind::kYesNo:
    case LegacyColumnKind::kInteger:
      return "INTEGER";
    case LegacyColumnKind::kNumber:
      return "REAL";
    default:
      return "TEXT";
  }
}

void RemoveScratch(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  std::filesystem::remove(path + "-journal", ec);
}

}  // namespace

void CopyAccessTables(LegacyMdb& mdb, Database& out) {
  Transaction tx(out);
  for (const std::string& table : mdb.Tables()) {
    // Tables of other names (spaces, punctuation) are none of the program's.
    if (!IsSafeTableName(table)) continue;
    const std::vector<LegacyColumn> columns = mdb.Columns(table);
    if (columns.empty()) continue;
    std::string create = "CREATE TABLE " + QuoteIdentifier(table) + " (";
    std::string insert = "INSERT INTO " + QuoteIdentifier(table) + " VALUES (";
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) {
        create += ", ";
        insert += ", ";
      }
      create += QuoteLegacyColumn(columns[i].name) + " " + SqlType(columns[i].kind);
      insert += "?";
    }
    out.Execute(create + ")");
    insert += ")";
    mdb.ForEachRow(table, [&](const std::vector<Variant>& values) {
      out.Execute(insert, Params(values.begin(), values.end()));
    });
  }
  tx.Commit();
}

OldDatabase::~OldDatabase() {
  db_.Close();
  if (!scratch_.empty()) RemoveScratch(scratch_);
}

void OldDatabase::Open(const std::string& path) {
  if (!IsAccessFile(path)) {
    db_.Open(path);
    return;
  }
  LegacyMdb mdb;
  mdb.Open(path);
  // The scratch copy goes to the temporary folder: the old file's own folder may be read-only.
  static std::atomic<int> counter{0};
  std::error_code ec;
  const auto temp = std::filesystem::temp_directory_path(ec);
  if (ec) throw DbError("Няма временна папка за копие на старата база данни.");
  scratch_ = (temp / ("tarv-old-" + std::to_string(::getpid()) + "-" +
                      std::to_string(counter++) + ".sqlite"))
                 .string();
  RemoveScratch(scratch_);
  try {
    db_.Create(scratch_);
    // A throwaway copy: nothing to recover after a crash, so no journal and no waits for disk.
    db_.ExecuteScript("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
    CopyAccessTables(mdb, db_);
  } catch (...) {
    db_.Close();
    RemoveScratch(scratch_);
    scratch_.clear();
    throw;
  }
}

}  // namespace tarv
