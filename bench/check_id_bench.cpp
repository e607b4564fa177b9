// tarv-cli check-id over a list of 100,000 EGNs read from standard input (a payroll export),
// run in-process through RunCli.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "cli/cli.h"

namespace {

// Ten-digit values with right EGN check digits and valid dates, every tenth one spoiled.
std::string MakeEgnList(int count) {
  static const int kWeights[9] = {2, 4, 8, 5, 10, 9, 7, 3, 6};
  std::string list;
  list.reserve(static_cast<size_t>(count) * 12);
  for (int i = 0; i < count; ++i) {
    char digits[11];
    const int year = 40 + i % 60;
    const int month = 1 + i % 12 + (i % 3 == 0 ? 40 : 0);
    const int day = 1 + i % 28;
    const int serial = i % 1000;
    std::snprintf(digits, sizeof digits, "%02d%02d%02d%03d", year, month, day, serial);
    int sum = 0;
    for (int k = 0; k < 9; ++k) sum += (digits[k] - '0') * kWeights[k];
    int check = sum % 11;
    if (check == 10) check = 0;
    if (i % 10 == 9) check = (check + 1) % 10;
    list.append(digits, 9);
    list.push_back(static_cast<char>('0' + check));
    list += "\r\n";
  }
  return list;
}

void BM_CheckIdEgnFromStdin(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string input = MakeEgnList(count);
  {
    // The list is what it claims: nine in ten values accepted.
    std::istringstream in(input);
    std::ostringstream out, err;
    tarv::RunCli({"check-id", "egn", "-"}, {in, out, err});
    const std::string lines = out.str();
    size_t accepted = 0;
    for (size_t p = lines.find("\t1\t\n"); p != std::string::npos;
         p = lines.find("\t1\t\n", p + 1)) {
      ++accepted;
    }
    state.counters["accepted"] = static_cast<double>(accepted);
  }
  for (auto _ : state) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = tarv::RunCli({"check-id", "egn", "-"}, {in, out, err});
    benchmark::DoNotOptimize(status);
    if (status != 1) state.SkipWithError("unexpected exit status");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CheckIdEgnFromStdin)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
