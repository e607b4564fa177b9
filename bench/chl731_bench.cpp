// An Art. 73 paragraph 1 statement of 5,000 rows, half of them with a person (each written
// into PEOPLE too): saving it new, saving it again as an edit of the stored statement, and
// reopening it in the entry screen as "Редакция" does. The target is well under a second for
// a save and a reopen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "art73/add_chl731.h"
#include "art73/chl73_store.h"

namespace {

using namespace tarv;

constexpr int kRows = 5000;
constexpr const char* kEik = "121212121";

// Rows as the entry screen holds them: every second one a Bulgarian person under code 401
// with an identifier of its own, the others code 8141 without a person.
std::vector<Chl731Row> StatementRows() {
  std::vector<Chl731Row> rows;
  for (int i = 0; i < kRows; ++i) {
    Chl731Row r{};
    r[kP1Por] = std::to_string(i + 1);
    r[kP1Corr] = "0";
    if (i % 2 == 0) {
      char ident[16];
      std::snprintf(ident, sizeof ident, "75%08d", i);
      r[kP1Foreign] = "0";
      r[kP1Type] = "0";
      r[kP1Ident] = ident;
      r[kP1First] = "ИВАН";
      r[kP1Family] = "ПЕТРОВ";
      r[kP1Country] = "BG";
      r[kP1Code] = "401";
      r[kP1Contrib] = "12.50";
    } else {
      r[kP1Code] = "8141";
    }
    r[kP1Gross] = std::to_string(100 + i % 900) + ".00";
    r[kP1Tax] = "10.00";
    rows.push_back(r);
  }
  return rows;
}

class Chl731BenchStore {
 public:
  Chl731BenchStore() {
    rows_ = StatementRows();
    stored_ = SaveChl731(scratch_.db(), -1, kEik, "2024", false, rows_);
  }
  Database& db() { return scratch_.db(); }
  const std::vector<Chl731Row>& rows() const { return rows_; }
  int64_t stored() const { return stored_; }

 private:
  ScratchDatabase scratch_{"tarv-bench-chl731"};
  std::vector<Chl731Row> rows_;
  int64_t stored_ = -1;
};

Chl731BenchStore& Store() {
  static Chl731BenchStore store;
  return store;
}

// A new statement: the header, 5,000 rows and 2,500 persons in one transaction.
void BM_SaveNewStatement(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(SaveChl731(Store().db(), -1, kEik, "2024", false, Store().rows()));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SaveNewStatement)->Unit(benchmark::kMillisecond);

// The stored statement saved again: every row rewritten in place by its number.
void BM_SaveEditedStatement(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        SaveChl731(Store().db(), Store().stored(), kEik, "2024", false, Store().rows()));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SaveEditedStatement)->Unit(benchmark::kMillisecond);

// "Редакция": the entry screen opened on the stored statement, its rows loaded.
void BM_ReopenStatement(benchmark::State& state) {
  SilentPrompter prompter(Answer::kYes);
  for (auto _ : state) {
    CAddChl731 screen(Store().db(), prompter, kEik, 2026, Store().stored(), "2024", false);
    if (!screen.Open() || screen.Rows().size() != static_cast<size_t>(kRows)) {
      state.SkipWithError("the statement did not reopen whole");
      break;
    }
    benchmark::DoNotOptimize(screen.Rows().data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReopenStatement)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
