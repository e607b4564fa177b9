// A fund payment of two thousand distribution rows: building its file, and storing it in one
// transaction against storing each row on its own as it is added.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "fundpay/distribution_file.h"
#include "fundpay/payment_store.h"

namespace {

using namespace tarv;

constexpr int kRows = 2000;

std::vector<DistributionRow> Rows() {
  std::vector<DistributionRow> rows;
  for (int i = 0; i < kRows; ++i) {
    rows.push_back(
        {0, std::to_string(100000000 + i), "0", "ЧЛЕН НОМЕР " + std::to_string(i), 1234 + i});
  }
  return rows;
}

void BM_DistributionFileBytes(benchmark::State& state) {
  const std::vector<DistributionRow> rows = Rows();
  Payment p;
  p.ID = 0;
  p.OK = "121212121";
  p.SMETKA = "3";
  for (const DistributionRow& r : rows) p.SUM2DISTR += r.SUMA;
  for (auto _ : state) benchmark::DoNotOptimize(DistributionFileBytes(p, rows));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_DistributionFileBytes)->Unit(benchmark::kMillisecond);

// "Запази" of a new payment: the payment and all its rows in one transaction.
void BM_SavePaymentOneTransaction(benchmark::State& state) {
  ScratchDatabase fx("tarv-bench-fundpay");
  const std::vector<DistributionRow> rows = Rows();
  Payment p;
  p.OK = "121212121";
  p.SMETKA = "3";
  for (auto _ : state) {
    const int64_t id = SavePayment(fx.db(), p, rows, {});
    state.PauseTiming();
    DeletePayment(fx.db(), id);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SavePaymentOneTransaction)->Unit(benchmark::kMillisecond);

// Rows stored one statement (one commit) each, as when every "Добави" wrote at once; a tenth
// of the rows, as each commit waits for the disk (compare the items per second).
void BM_SaveRowsOneByOne(benchmark::State& state) {
  ScratchDatabase fx("tarv-bench-fundpay");
  std::vector<DistributionRow> rows = Rows();
  rows.resize(kRows / 10);
  for (auto _ : state) {
    for (const DistributionRow& r : rows) {
      fx.db().Execute(
          "INSERT INTO DISTRIBUTION (ID_PAYMENT, EIK, TYPE, NAME_EIK, SUMA) VALUES (?, ?, ?, ?, ?)",
          {int64_t{0}, r.EIK, r.TYPE, r.NAME_EIK, FromHundredths(r.SUMA)});
    }
    state.PauseTiming();
    fx.db().Execute("DELETE FROM DISTRIBUTION");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_SaveRowsOneByOne)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
