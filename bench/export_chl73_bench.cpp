// The Art. 73 export of large statements: a paragraph 1 statement of 50,000 rows (the most a
// file may hold) and a paragraph 6 statement of 10,000 persons with two income rows each, as
// XML and as CSV (rows read, document built by the XML writer, converted to Windows-1251,
// staged, flushed and renamed), against writing the same bytes straight to a file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "art73/export_chl73.h"
#include "bench_support.h"

namespace {

using namespace tarv;

constexpr int kRows731 = 50000;
constexpr int kPersons736 = 10000;
constexpr const char* kEik = "121212121";

class Fixture {
 public:
  // Every insert runs in one transaction committed at the end; otherwise 70,000 statements would
  // each commit on their own.
  Fixture() {
    Database& db = scratch_.db();
    Transaction tx(db);
    // The name holds "&", "<" and ">", which the XML output must escape.
    db.Execute(
        "INSERT INTO EMPLOYER (EIK, NAME, PHONE, EMAIL, LAST) VALUES (?, 'Търговия & Услуги "
        "<Запад> ООД', '02 123456', 'office@firma.bg', -1)",
        {kEik});
    // Header 1 (2024) owns the paragraph 1 rows and header 2 (2022) the paragraph 6 persons;
    // CaseOf refers to them by these IDs and years.
    db.Execute("INSERT INTO CHL73 (ID, EIK, YEAR_D) VALUES (1, ?, '2024'), (2, ?, '2022')",
               {kEik, kEik});
    for (int i = 0; i < kRows731; ++i) {
      // Each row gets its own number and identifier, and an amount that cycles through 997 values
      // (1000.0 to 1996.0).
      db.Execute(
          "INSERT INTO CHL73_DETAILS1 (ID_P, POR, C01, C02, C03, C04, C05, C06, C07, C08, C09, "
          "C10, C11, C12, C13) VALUES (1, ?, 0, 0, 0, ?, '1975-01-01', 'ИВАН', 'ПЕТРОВ', "
          "'ИВАНОВ', 'BG', '907', ?, ?, ?)",
          {i + 1, std::to_string(7501010010LL + i), 1000.0 + i % 997, 137.8, 86.22});
    }
    for (int i = 0; i < kPersons736; ++i) {
      // The two bound flags alternate with i: the first is 0 for every third person and -1
      // otherwise, and the second is 12.0 for odd persons and 0.0 for even ones.
      db.Execute(
          "INSERT INTO CHL73_DETAILS6 (ID_P, C01, C02, C03, C04, C05, C06, C07, C81, C83, C09, "
          "C15, C17, C18, C19, C20, C21, C22) VALUES (2, 0, -1, 'МАРИЯ', 'ПЕТРОВА', 'ГЕОРГИЕВА', "
          "?, ?, 24000, 24000, 120.5, 100, 23779.5, 2377.95, ?, 12, 0, 2160)",
          {std::to_string(8001011234LL + i), i % 3 ? -1 : 0, i % 2 ? 12.0 : 0.0});
      // The new person's row ID must be read right after its insert and before the income inserts,
      // since it becomes their ID_D.
      const int64_t person = db.LastInsertRowId();
      // Each person gets two income rows (codes 101 and 103), so the table holds 20,000 rows for
      // 10,000 persons.
      for (const char* code : {"101", "103"}) {
        db.Execute(
            "INSERT INTO CHL736_EMPL (ID_D, C01, C021, C022, C03, C04, C05, C07, C07A, C07B, C08, "
            "C23) VALUES (?, ?, '131313131', 'Друг работодател ЕООД', 12000, 1300.5, 0, 1100, 20, "
            "1080, 5, '')",
            {person, code});
      }
    }
    tx.Commit();
  }
  Database& db() { return scratch_.db(); }
  std::string File(const std::string& name) const { return scratch_.File(name); }

 private:
  ScratchFolder scratch_{"tarv-export73-bench"};
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// items holds the row or person count, so items per second compares the ¶1 and ¶6 cases.
struct Case {
  Chl73FileKind kind;
  Chl73Statement statement;
  int items;
};
// The index comes from DenseRange(0, 3). Case 3 falls to the default.
Case CaseOf(int index) {
  switch (index) {
    case 0:
      return {Chl73FileKind::kXml731, {1, "2024", false}, kRows731};
    case 1:
      return {Chl73FileKind::kCsv731, {1, "2024", false}, kRows731};
    case 2:
      return {Chl73FileKind::kXml736, {2, "2022", false}, kPersons736};
    default:
      return {Chl73FileKind::kCsv736, {2, "2022", false}, kPersons736};
  }
}

void BM_WriteChl73File(benchmark::State& state) {
  Fixture& f = Shared();
  const Case c = CaseOf(static_cast<int>(state.range(0)));
  // The path is fixed outside the loop, so each iteration overwrites the previous file.
  const std::string path = f.File(Chl73FileName(c.kind, kEik));
  for (auto _ : state) {
    const Chl73WriteResult r = WriteChl73File(f.db(), c.kind, kEik, c.statement, ',', path);
    if (r.outcome != Chl73WriteOutcome::kWritten) state.SkipWithError("export failed");
  }
  state.SetItemsProcessed(state.iterations() * c.items);
}
// 0: dec731, 1: ¶1 CSV, 2: dec736, 3: ¶6 CSV.
BENCHMARK(BM_WriteChl73File)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes written with one call to a plain file: what the disk costs alone.
void BM_WriteSameBytesStraight(benchmark::State& state) {
  Fixture& f = Shared();
  const Case c = CaseOf(static_cast<int>(state.range(0)));
  // The bytes are built once, before timing, so the loop measures only the disk.
  const std::string bytes = BuildChl73File(f.db(), c.kind, kEik, c.statement, ',').bytes;
  const std::string path = f.File("straight");
  for (auto _ : state) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is checked after close(), so a failed final flush is also reported.
    if (!out) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * c.items);
  // The byte count lets this figure be compared as throughput with the export.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_WriteSameBytesStraight)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
