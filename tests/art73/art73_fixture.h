// A fresh database with one employer, the shipped income codes and field rules of the Art. 73
// paragraph 1 statement, and a few countries.
#pragma once

#include <string>

#include "store/schema_loader.h"
#include "support/test_support.h"

namespace tarv::test {

inline constexpr const char* kArt73Eik = "121212121";

inline void LoadShippedCsv(Database& db, const std::string& table) {
  const auto rows = ParseCsv(ReadFileBytes(DataDir() + "/reference/" + table + ".csv"));
  std::string sql = "INSERT INTO " + table + " VALUES (";
  for (size_t i = 0; i < rows.at(0).size(); ++i) sql += i ? ", ?" : "?";
  sql += ")";
  // One transaction: a commit per row would wait for the disk thousands of times per test.
  Transaction tx(db);
  for (size_t r = 1; r < rows.size(); ++r) {
    Params p;
    for (const auto& cell : rows[r]) p.push_back(cell.empty() ? Variant() : Variant(cell));
    db.Execute(sql, p);
  }
  tx.Commit();
}

struct Art73Fixture {
  Art73Fixture() {
    CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
    LoadShippedCsv(db, "TypeIncome");
    LoadShippedCsv(db, "V73_2019");
    db.Execute("INSERT INTO Countries VALUES (1, 'България', 'BG'), (2, 'Германия', 'DE')");
  }
  TempDir dir;
  Database db;
  ScriptedPrompter prompter;
};

}  // namespace tarv::test
