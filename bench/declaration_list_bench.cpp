// The declaration list of one month with ten thousand declarations: reading it with the
// persons and sorting it by a column header.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "form1/d1_record.h"
#include "form1/declaration_list.h"

namespace {

using namespace tarv;

constexpr int kRows = 10000;

class Fixture {
 public:
  Fixture() {
    Database& db = scratch_.db();
    Transaction tx(db);
    // One record is reused for every row: only the EGN changes from row to row, so all 10,000
    // declarations fall into March 2021 of the same employer.
    D1Record r;
    r.EIK = "121212121";
    r.YEAR = "2021";
    r.MONTH = "3";
    r.K_KOR = "0";
    r.C12 = "01";
    r.C16 = "02388";
    r.C21 = 1234.56;
    r.C2201 = 14.6;
    for (int i = 0; i < kRows; ++i) {
      char egn[16];
      // Because 9,999 × 7919 = 79,182,081 stays below 100,000,000, the modulo never wraps and
      // every row gets a distinct ten-digit identifier, such as "0000007919" for i = 1.
      std::snprintf(egn, sizeof egn, "%010d", (i * 7919) % 100000000);
      r.EGN = egn;
      InsertD1Record(db, r);
      // The family name takes 97 suffixes in turn, so the sorted column holds many repeated
      // values.
      db.Execute("INSERT INTO PEOPLE (EGN, TYPE_IDENT, FAMILY, INITIALS) VALUES (?, '0', ?, 'ИП')",
                  {std::string(egn), "ИВАНОВ" + std::to_string(i % 97)});
    }
    tx.Commit();
  }
  Database& db() { return scratch_.db(); }

 private:
  ScratchDatabase scratch_{"tarv-bench-list"};
};

// A function-local static builds the database once, on first use, and both benchmarks share it.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_ShowPeriod(benchmark::State& state) {
  SilentPrompter prompter;
  for (auto _ : state) {
    CListD1 list(Shared().db(), prompter, "121212121");
    list.ShowPeriod("2021", "3");
    benchmark::DoNotOptimize(list.RowCount());
  }
}
BENCHMARK(BM_ShowPeriod)->Unit(benchmark::kMillisecond);

void BM_SortByFamily(benchmark::State& state) {
  SilentPrompter prompter;
  // The list is filled once before timing, so each iteration measures only the sort and one cell
  // read.
  CListD1 list(Shared().db(), prompter, "121212121");
  list.ShowPeriod("2021", "3");
  for (auto _ : state) {
    list.SortBy(8);
    benchmark::DoNotOptimize(list.Text(0, 8));
  }
}
BENCHMARK(BM_SortByFamily)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
