// The form 1 submission file for 100,000 declarations (20,000 persons over five months of
// 2021): the whole export (rows read by ID with their persons, records formatted and converted
// to Windows-1251, SEND set, recap summed, file staged, flushed to disk and renamed), against
// writing the same bytes straight to a file, with and without the flush to disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/resources.h"
#include "form1/export_d1.h"
#include "platform/staged_file.h"
#include "store/schema_loader.h"

namespace {

using namespace tarv;
namespace fs = std::filesystem;

constexpr int kPersons = 20000;
constexpr int kMonths = 5;
constexpr const char* kEik = "121212121";

class Fixture {
 public:
  Fixture() {
    folder_ = fs::temp_directory_path() / ("tarv-export-bench-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    db_.Create((folder_ / "VIDUZA.MDB").string());
    LoadSchema(db_, ResourcePath("schema.sql"));
    Transaction tx(db_);
    char egn[16];
    for (int p = 0; p < kPersons; ++p) {
      std::snprintf(egn, sizeof egn, "%010lld", 7000000000LL + p * 7);
      db_.Execute(
          "INSERT INTO PEOPLE (EGN, TYPE_IDENT, FAMILY, INITIALS, INVALID) "
          "VALUES (?, '0', 'ПЕТРОВ', 'ИГ', 0)",
          {std::string(egn)});
      for (int m = 1; m <= kMonths; ++m) {
        db_.Execute(
            "INSERT INTO TARV1 (EIK, EGN, YEAR, MONTH, K_KOR, C12, C121, C122, C123, C124, C13, "
            "C131, C14, C15, C16, C161, C162, C163, C164, C165, C166, C16A, C167, C168, C17, "
            "C171, C172, C18, C19, C2001, C2002, C21, C2201, C2202, C2211, C2212, C2221, C2301, "
            "C2501, C2601, C2602, C27, C2801, C29, C30, C31, C31A, C32, C33, C34, DATE_CREATE) "
            "VALUES (?, ?, '2021', ?, '0', '01', '4', '6201', '02', '0', '0', '', '0100000000', "
            "'3100000000', '02188', '21', '00', '00', '00', '00', '00', '00', '168', '000', 0, "
            "0, 0, 0, 0, 0, 0, ?, 12.7, 10.58, 4.8, 3.2, 0.4, 0, 0, 2.8, 2.2, 0, 0, ?, 0.1, ?, "
            "?, 0, 0, ?, '2021/06/01 10:00')",
            {kEik, std::string(egn), std::to_string(m), 1500.0 + p % 997, 1500.0 + p % 997,
             1168.05 + p % 997, 116.81, 1051.24 + p % 997});
      }
    }
    tx.Commit();
    std::vector<D1Period> periods;
    for (int m = 1; m <= kMonths; ++m) periods.push_back({"2021", std::to_string(m)});
    for (const ExportRow& r : LoadExportRows(db_, {kEik}, periods)) ids_.push_back(r.ID);
  }
  ~Fixture() {
    db_.Close();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  Database& db() { return db_; }
  const std::vector<int64_t>& ids() const { return ids_; }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }

 private:
  fs::path folder_;
  Database db_;
  std::vector<int64_t> ids_;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

std::string ExportedBytes() {
  Fixture& f = Shared();
  static const std::string bytes = [&] {
    const std::string path = f.File("reference.txt");
    WriteSubmissionFile(f.db(), f.ids(), path, {});
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

void BM_WriteSubmissionFile(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string path = f.File("Empl2021_121212121.txt");
  for (auto _ : state) {
    const SubmissionResult r = WriteSubmissionFile(f.db(), f.ids(), path, {});
    if (!r.written || r.records != static_cast<int>(f.ids().size())) {
      state.SkipWithError("export failed");
    }
    benchmark::DoNotOptimize(r.groups.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.ids().size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(ExportedBytes().size()));
}
BENCHMARK(BM_WriteSubmissionFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes written with one call to a plain file: what the disk costs without any of the
// export's work.
void BM_WriteSameBytesStraight(benchmark::State& state) {
  const std::string& bytes = ExportedBytes();
  const std::string path = Shared().File("straight.txt");
  for (auto _ : state) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Shared().ids().size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_WriteSameBytesStraight)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes through the staged file (temporary name, flush to disk, rename): the share of
// the export that the all-or-nothing guarantee costs.
void BM_WriteSameBytesStaged(benchmark::State& state) {
  const std::string& bytes = ExportedBytes();
  const std::string path = Shared().File("staged.txt");
  for (auto _ : state) {
    StagedFile file(path);
    if (!file.Write(bytes) || !file.Commit()) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Shared().ids().size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_WriteSameBytesStaged)->Unit(benchmark::kMillisecond)->UseRealTime();

// Filling the export list with the same 100,000 rows ("За период" over five months).
void BM_LoadExportRows(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<D1Period> periods;
  for (int m = 1; m <= kMonths; ++m) periods.push_back({"2021", std::to_string(m)});
  for (auto _ : state) {
    const auto rows = LoadExportRows(f.db(), {kEik}, periods);
    if (rows.size() != f.ids().size()) state.SkipWithError("rows missing");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.ids().size()));
}
BENCHMARK(BM_LoadExportRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
