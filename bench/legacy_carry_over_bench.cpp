// Carrying an old Access VIDUZA.MDB (version 16.12) over: the whole carry-over (the scratch
// SQLite copy of every table, then pass 1 into a fresh database in one transaction), against
// the bare read of every row of the Access file that any carry-over needs. Their ratio is what
// the copy and the passes cost above reading the file.
#include <benchmark/benchmark.h>

#include <string>

#include "app/carry_over.h"
#include "app/legacy_carry_over.h"
#include "bench_support.h"
#include "store/legacy_mdb.h"

namespace {

using namespace tarv;

const std::string kOld = std::string(TARV_BENCH_TEST_DATA) + "/legacy/VIDUZA_v1612.MDB";

void BM_ReadAccessFile(benchmark::State& state) {
  for (auto _ : state) {
    LegacyMdb mdb;
    mdb.Open(kOld);
    size_t values = 0;
    for (const std::string& table : mdb.Tables()) {
      mdb.ForEachRow(table, [&](const std::vector<Variant>& row) { values += row.size(); });
    }
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_ReadAccessFile)->Unit(benchmark::kMillisecond);

void BM_CarryOverAccessFile(benchmark::State& state) {
  for (auto _ : state) {
    // The fresh target (schema only) is not part of the work measured.
    state.PauseTiming();
    ScratchDatabase target("tarv-bench-carry");
    state.ResumeTiming();
    OldDatabase old;
    old.Open(kOld);
    Transaction tx(target.db());
    benchmark::DoNotOptimize(CarryOver(old.db(), target.db(), 1));
    tx.Commit();
  }
}
BENCHMARK(BM_CarryOverAccessFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
