// Checking a form 3 file of 200,000 lines (a large university's declaration), valid and mixed
// (every tenth line repeats an identifier, code 27), compared in the same run with the bare
// work of finding the lines and splitting each into its 14 fields.
//
// Counters: lines_per_s; ratio = the check's time over the read-and-split time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "form3/d3_file_check.h"
#include "text/cp1251.h"

namespace {

using namespace tarv;
using Clock = std::chrono::steady_clock;

constexpr long kD3Lines = 200000;

// Valid EGNs of 1980 to 1999: birth date and serial counted up, the check digit computed.
std::string D3BenchEgn(long n) {
  static constexpr int kWeights[] = {2, 4, 8, 5, 10, 9, 7, 3, 6};
  char digits[11];
  std::snprintf(digits, sizeof digits, "%02ld%02ld%02ld%03ld", 80 + (n / 100000) % 20,
                1 + (n / 1000) % 12, 1 + (n / 12000) % 28, n % 1000);
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += (digits[i] - '0') * kWeights[i];
  const int check = sum % 11 == 10 ? 0 : sum % 11;
  return std::string(digits, 9) + static_cast<char>('0' + check);
}

std::string GenerateD3File(long lines, bool mixed) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(lines) * 90);
  const std::string name = Utf8ToCp1251("\"ИВАНОВА-ПЕТРОВА\",\"ИП\"");
  for (long i = 0; i < lines; ++i) {
    const long person = mixed && i % 10 == 9 ? i - 1 : i;
    bytes += "05,2024,\"121212121\",50,\"" + D3BenchEgn(person) + "\",0," + name +
             ",01,31,620.00,8.00,0,\"D32008D\"\r\n";
  }
  bytes += '\x1A';
  return bytes;
}

D3CheckTables D3BenchTables() {
  D3CheckTables t;
  t.kinds["201301"]["50"] = {"8", "-1"};
  return t;
}

// The baseline: every line found and cut into its fields, nothing judged.
size_t SplitOnly(const std::string& bytes) {
  size_t fields = 0;
  size_t begin = 0;
  for (size_t end; (end = bytes.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
    std::string_view line(bytes.data() + begin, end - begin);
    for (size_t pos = 0;; ++fields) {
      const size_t comma = line.find(',', pos);
      if (comma == std::string_view::npos) break;
      pos = comma + 1;
    }
  }
  return fields;
}

void BM_CheckD3File(benchmark::State& state) {
  const bool mixed = state.range(0) != 0;
  const std::string bytes = GenerateD3File(kD3Lines, mixed);
  double check_s = 0, split_s = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    D3FileCheck check(D3BenchTables(), 2026);
    check.Load(bytes);
    check.ProcessAll();
    benchmark::DoNotOptimize(check.Accepted());
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(SplitOnly(bytes));
    const auto t2 = Clock::now();
    check_s += std::chrono::duration<double>(t1 - t0).count();
    split_s += std::chrono::duration<double>(t2 - t1).count();
    if (check.Accepted() + check.Rejected() != static_cast<size_t>(kD3Lines) ||
        (check.Rejected() > 0) != mixed) {
      state.SkipWithError("unexpected verdicts");
      return;
    }
  }
  state.counters["lines_per_s"] =
      benchmark::Counter(static_cast<double>(kD3Lines) * static_cast<double>(state.iterations()) /
                         check_s);
  state.counters["ratio"] = check_s / split_s;
}
BENCHMARK(BM_CheckD3File)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
