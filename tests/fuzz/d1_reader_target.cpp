// The fuzz target of the form 1 file reader: any bytes as a submission file, read to the end
// with the record checks against the shipped reference data, every record decoded and the
// report, notes and recap formed. Built as a libFuzzer target by clang (TARV_FUZZ) and into
// the corpus replay of the normal test build.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/install.h"
#include "form1/check_d1.h"
#include "form1/d1_file_reader.h"
#include "store/reference_tables.h"

namespace {

// The database of the shipped reference data, built once per process in a temporary folder
// that goes when the process ends.
struct FuzzDatabase {
  FuzzDatabase() {
    char pattern[] = "/tmp/tarv-fuzz-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    folder = pattern;
    tarv::BuildNewDatabase(folder + "/VIDUZA.MDB", TARV_FUZZ_DATA_DIR);
    db.Open(folder + "/VIDUZA.MDB");
    cache = std::make_unique<tarv::ReferenceCache>(db);
  }
  ~FuzzDatabase() {
    cache.reset();
    db.Close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
  tarv::Database db;
  std::unique_ptr<tarv::ReferenceCache> cache;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzDatabase fuzz_db;
  // A fixed last year, so that a finding replays the same on any day.
  tarv::D1FileReader reader(*fuzz_db.cache, 2026);
  reader.Load(std::string(reinterpret_cast<const char*>(data), size));
  while (reader.ProcessBatch()) {
  }
  tarv::D1FileFields fields;
  for (size_t i = 0; i < reader.Records().size(); ++i) {
    reader.Decode(i, fields);
    for (int column = 0; column < tarv::kCheckD1ColumnCount; ++column) {
      tarv::CheckD1CellText(fields, reader.Records()[i], i + 1, column);
    }
  }
  tarv::D1ReportText(reader);
  tarv::D1ReportNotes(reader);
  if (!reader.InvalidFormat()) tarv::D1FileRecap(reader);
  return 0;
}
