// The fuzz target of the readers of older data files: any bytes as an Access file and as a
// dBASE table, every table, column and row read. A file the readers refuse raises DbError; any
// other way out is a fault. Built as a libFuzzer target by clang (TARV_FUZZ) and into the corpus
// replay of the normal test build.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "store/database.h"
#include "store/dbf_table.h"
#include "store/legacy_mdb.h"

namespace {

// The readers take files: the input goes to a file of this process in the temporary folder.
std::string WriteInput(const uint8_t* data, size_t size, const char* extension) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("tarv-fuzz-" + std::to_string(::getpid()) + extension))
                               .string();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string mdb_path = WriteInput(data, size, ".mdb");
  try {
    tarv::LegacyMdb mdb;
    mdb.Open(mdb_path);
    for (const std::string& table : mdb.Tables()) {
      const size_t columns = mdb.Columns(table).size();
      mdb.ForEachRow(table, [&](const std::vector<tarv::Variant>& row) {
        if (row.size() != columns) __builtin_trap();
      });
    }
  } catch (const tarv::DbError&) {
  }
  std::remove(mdb_path.c_str());

  const std::string dbf_path = WriteInput(data, size, ".dbf");
  try {
    tarv::DbfTable dbf;
    dbf.Open(dbf_path);
    const auto columns = dbf.Columns();
    for (int row = 0; row < dbf.RowCount() && row < 10000; ++row) {
      dbf.IsDeleted(row);
      for (const std::string& column : columns) {
        dbf.Text(row, column);
        dbf.Number(row, column);
      }
    }
  } catch (const tarv::DbError&) {
  }
  std::remove(dbf_path.c_str());
  return 0;
}
