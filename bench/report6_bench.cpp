// The list of entered declarations form 6 with ten thousand declarations of one employer:
// filling it as the screen opens, against the bare query that reads the same columns without
// building rows; and loading one of them into the entry screen.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_support.h"
#include "form6/add_tarv6.h"
#include "form6/d6_record.h"
#include "form6/report6.h"

namespace {

using namespace tarv;

constexpr int kRows = 10000;
constexpr const char* kEik = "121212121";

// Builds 10,000 form 6 records for the one EIK inside a single transaction.
class D6BenchStore {
 public:
  D6BenchStore() {
    Database& db = scratch_.db();
    Transaction tx(db);
    D6Record r;
    r.EIK = kEik;
    r.DATE_CREATE = "2024/06/01 09:30";
    for (int i = 0; i < kRows; ++i) {
      // Months cycle from 1 to 12. Only records with i % 3 == 0 get a second column, and odd i are
      // marked as sent, so the list holds a mix of shapes.
      const int month = i % 12 + 1;
      r.columns[0] = {"0",    "5",          std::to_string(month),
                      "2024", "25/12/2024", {1234.5, 10, 200, 30, 456.78, 0, 0, 0}};
      r.columns[1] = i % 3 ? D6Column{} : D6Column{"0",    "8",          std::to_string(month),
                                                   "2024", "31/12/2024", {0, 0, 0, 0, 0, 0, 99, 1}};
      r.SEND = i % 2 ? "1" : "";
      InsertD6Record(db, r);
    }
    tx.Commit();
  }
  Database& db() { return scratch_.db(); }

 private:
  ScratchDatabase scratch_{"tarv-bench-d6"};
};

// Built once, on first use, before any timed loop needs it.
D6BenchStore& Store() {
  static D6BenchStore store;
  return store;
}

void BM_Report6Fill(benchmark::State& state) {
  SilentPrompter prompter;
  for (auto _ : state) {
    // A new list is built in every iteration, so each Fill starts from nothing.
    CReport6 list(Store().db(), prompter, kEik);
    list.Fill();
    benchmark::DoNotOptimize(list.RowCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Report6Fill)->Unit(benchmark::kMillisecond);

// The floor: the same query stepped through without keeping anything.
void BM_BareQuery(benchmark::State& state) {
  for (auto _ : state) {
    size_t bytes = 0;
    // These are the 20 columns selected with the same filter and order.
    Store().db().ForEachRow(
        "SELECT ID, SEND, KOD_K1, KOD_PAYMENT1, MONTH_I1, YEAR_I1, KOD_K2, KOD_PAYMENT2, "
        "MONTH_I2, YEAR_I2, KOD_K3, KOD_PAYMENT3, MONTH_I3, YEAR_I3, KOD_K4, KOD_PAYMENT4, "
        "MONTH_I4, YEAR_I4, DATE_CREATE, DATE_MODIFIED FROM TARV6 WHERE EIK = ? ORDER BY ID",
        {std::string(kEik)}, [&bytes](sqlite3_stmt* st) {
          // Every column of every row is touched, so SQLite has to produce each value, while no
          // string is kept.
          for (int c = 0; c < 20; ++c) bytes += static_cast<size_t>(sqlite3_column_bytes(st, c));
        });
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond);

void BM_OpenForEdit(benchmark::State& state) {
  SilentPrompter prompter;
  Employer employer;
  employer.EIK = kEik;
  for (auto _ : state) {
    CAddTarv6 screen(Store().db(), prompter, employer, 2026, kRows / 2);
    // Open runs inside the timed loop. Kind(1) is read so that the load cannot be skipped.
    screen.Open();
    benchmark::DoNotOptimize(screen.Kind(1));
  }
}
BENCHMARK(BM_OpenForEdit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
