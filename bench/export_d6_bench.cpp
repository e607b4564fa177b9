// The form 6 submission file for 20,000 declarations (one employer, a column each over the
// twelve months of 2025, every fourth with a second column): the whole export (one query over
// the checked rows with their employer, lines formatted and converted to Windows-1251, file
// staged, flushed and renamed, SEND set by one statement, summary rows ordered), against writing
// the same bytes straight to a file; and its parts: the order of the summary rows, the report
// and filling the list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "form6/export_d6.h"

namespace {

using namespace tarv;
namespace fs = std::filesystem;

constexpr int kDeclarations = 20000;
constexpr const char* kEik = "121212121";

class Fixture {
 public:
  Fixture() {
    Database& db = scratch_.db();
    Transaction tx(db);
    db.Execute(
        "INSERT INTO EMPLOYER (EIK, NAME, EMAIL, PHONE, MOBIL, LAST) VALUES (?, 'Фирма ООД', "
        "'office@firma.bg', '02 123456', '0888 123456', -1)",
        {kEik});
    for (int i = 0; i < kDeclarations; ++i) {
      const int month = 1 + i % 12;
      char date[16];
      std::snprintf(date, sizeof date, "%02d/%02d/2025", 28, month);
      const bool second = i % 4 == 0;
      db.Execute(
          "INSERT INTO TARV6 (EIK, KOD_K1, KOD_PAYMENT1, MONTH_I1, YEAR_I1, DATE_PAYMENT1, C101, "
          "C121, C141, C161, KOD_K2, KOD_PAYMENT2, MONTH_I2, YEAR_I2, DATE_PAYMENT2, C102, C142, "
          "DATE_CREATE) VALUES (?, '0', '5', ?, '2025', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "'2025/06/01 10:00')",
          {kEik, std::to_string(month), std::string(date), 1500.0 + i % 997, 120.5, 310.25,
           90.0 + i % 13, second ? Variant("1") : Variant(), second ? Variant("4") : Variant(),
           second ? Variant(std::to_string(month)) : Variant(),
           second ? Variant("2025") : Variant(), second ? Variant(std::string(date)) : Variant(),
           second ? Variant(12.5) : Variant(), second ? Variant(3.75) : Variant()});
    }
    tx.Commit();
    for (int m = 1; m <= 12; ++m) periods_.push_back({"2025", std::to_string(m)});
    for (const D6ExportRow& r : LoadD6ExportRows(db, {kEik}, periods_)) ids_.push_back(r.ID);
  }
  Database& db() { return scratch_.db(); }
  const std::vector<int64_t>& ids() const { return ids_; }
  const std::vector<D6Period>& periods() const { return periods_; }
  std::string File(const std::string& name) const { return scratch_.File(name); }
  std::string Folder() const { return scratch_.Folder(); }

 private:
  ScratchFolder scratch_{"tarv-export6-bench"};
  std::vector<int64_t> ids_;
  std::vector<D6Period> periods_;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

const D6FileResult& Reference() {
  static const D6FileResult result =
      WriteD6File(Shared().db(), Shared().ids(), Shared().File("reference.txt"), {});
  return result;
}

std::string ExportedBytes() {
  static const std::string bytes = [] {
    Reference();
    std::ifstream in(Shared().File("reference.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

void BM_WriteD6File(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string path = f.File("QPX62007_121212121.txt");
  for (auto _ : state) {
    const D6FileResult r = WriteD6File(f.db(), f.ids(), path, {});
    if (!r.written || r.declarations != kDeclarations) state.SkipWithError("export failed");
    benchmark::DoNotOptimize(r.summary.data());
  }
  state.SetItemsProcessed(state.iterations() * kDeclarations);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(ExportedBytes().size()));
}
BENCHMARK(BM_WriteD6File)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes written with one call to a plain file: what the disk costs alone.
void BM_WriteSameBytesStraight(benchmark::State& state) {
  const std::string& bytes = ExportedBytes();
  const std::string path = Shared().File("straight.txt");
  for (auto _ : state) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * kDeclarations);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_WriteSameBytesStraight)->Unit(benchmark::kMillisecond)->UseRealTime();

// The exchange pass over the export's 25,000 summary rows (a share of BM_WriteD6File).
void BM_OrderD6SummaryRows(benchmark::State& state) {
  std::vector<D6SummaryRow> written = Reference().summary;
  for (auto _ : state) {
    std::vector<D6SummaryRow> rows = written;
    OrderD6SummaryRows(rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(written.size()));
}
BENCHMARK(BM_OrderD6SummaryRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The monthly report of the same export.
void BM_WriteD6Report(benchmark::State& state) {
  const std::vector<D6SummaryRow>& rows = Reference().summary;
  const std::string folder = Shared().File("reports");
  fs::create_directories(folder);
  for (auto _ : state) {
    const std::string path = WriteD6Report(folder, kEik, rows);
    if (path.empty()) state.SkipWithError("report failed");
    state.PauseTiming();
    fs::remove(path);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_WriteD6Report)->Unit(benchmark::kMillisecond)->UseRealTime();

// Filling the export list with the same 20,000 rows ("За период" over twelve months).
void BM_LoadD6ExportRows(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    const auto rows = LoadD6ExportRows(f.db(), {kEik}, f.periods());
    if (rows.size() != f.ids().size()) state.SkipWithError("rows missing");
  }
  state.SetItemsProcessed(state.iterations() * kDeclarations);
}
BENCHMARK(BM_LoadD6ExportRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
