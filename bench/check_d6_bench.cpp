// Checking a form 6 file of 1,000,000 lines, valid and mixed (every tenth line rejected),
// compared in the same run with the bare work of reading the same file and splitting every
// line into its 59 fields.
//
// Counters: lines_per_s; ratio = the check's time over the read-and-split time; peak_MB = the
// process's peak resident memory during the pass, extra_MB = that peak above the memory before
// it (the file's bytes, the line table and the findings of the rejected lines).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "form6/d6_file_reader.h"
#include "text/cp1251.h"

namespace {

using namespace tarv;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long kLines = 1000000;

double StatusMB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024;
  }
  return 0;
}
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  in.seekg(0, std::ios::end);
  bytes.resize(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// A line of a single-employer file as the export writes it: columns 1 and 2 filled (kinds 4
// and 9 of a month of 2024), columns 3 and 4 empty. In the mixed file every tenth line pays
// kind 4 before the month it is for (code 136).
std::string GenerateD6File(long lines, bool mixed) {
  static const char* const kMonthEnds[] = {"31/01/2024", "29/02/2024", "31/03/2024", "30/04/2024",
                                           "31/05/2024", "30/06/2024", "31/07/2024", "31/08/2024",
                                           "30/09/2024", "31/10/2024", "30/11/2024", "31/12/2024"};
  const std::string head = Utf8ToCp1251(
      "\"121212121\",\"ФИРМА ЕООД\",0,\"office@firma.bg\",\"02 123456\",\"0888 123456\",");
  std::string out;
  out.reserve(static_cast<size_t>(lines) * 200);
  char buf[512];
  for (long i = 0; i < lines; ++i) {
    const int month = static_cast<int>(i % 12) + 1;
    const bool bad = mixed && i % 10 == 9 && month > 1;
    const char* date = bad ? kMonthEnds[month - 2] : kMonthEnds[month - 1];
    std::snprintf(buf, sizeof buf,
                  "%d,2024,%s,0,4,%ld.%02ld,,%ld.50,,48.60,,,,%02d,2024,%s,0,9,,,,,,,%ld.00,,"
                  ",,,,,,,,,,,,,,,,,,,,,,,,,,\"QPXD62007\"\r\n",
                  month, date, 100 + i % 900, i % 100, 20 + i % 50, month, kMonthEnds[month - 1],
                  1 + i % 300);
    out += head;
    out += buf;
  }
  out += '\x1A';
  return out;
}

class Fixture {
 public:
  Fixture() {
    folder_ = fs::temp_directory_path() / ("tarv-check6-bench-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    std::ofstream(folder_ / "valid.txt", std::ios::binary) << GenerateD6File(kLines, false);
    std::ofstream(folder_ / "mixed.txt", std::ios::binary) << GenerateD6File(kLines, true);
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  std::string File(const char* name) const { return (folder_ / name).string(); }

  // The read-and-split time of a file, best of three, measured once.
  double SplitSeconds(const std::string& path) {
    auto it = split_seconds_.find(path);
    if (it != split_seconds_.end()) return it->second;
    double best = 1e9;
    for (int i = 0; i < 3; ++i) best = std::min(best, ReadAndSplit(path).first);
    return split_seconds_[path] = best;
  }

  // Reads the file and splits every line at its commas; the seconds and the fields seen.
  static std::pair<double, size_t> ReadAndSplit(const std::string& path) {
    const auto start = Clock::now();
    const std::string bytes = ReadWholeFile(path);
    std::array<std::string_view, kD6LineFieldCount> fields;
    size_t count = 0;
    const std::string_view all(bytes);
    for (size_t pos = 0, end; (end = all.find("\r\n", pos)) != std::string_view::npos;
         pos = end + 2) {
      if (SplitD6Line(all.substr(pos, end - pos), fields)) count += fields[0].size();
    }
    benchmark::DoNotOptimize(count);
    return {std::chrono::duration<double>(Clock::now() - start).count(), count};
  }

 private:
  fs::path folder_;
  std::map<std::string, double> split_seconds_;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_ReadAndSplit(benchmark::State& state) {
  const std::string path = Shared().File("valid.txt");
  for (auto _ : state) benchmark::DoNotOptimize(Fixture::ReadAndSplit(path).second);
  state.counters["lines_per_s"] = benchmark::Counter(
      static_cast<double>(kLines) * state.iterations(), benchmark::Counter::kIsRate);
}

void CheckFile(benchmark::State& state, const char* name, size_t expected_rejected) {
  Fixture& fx = Shared();
  const std::string path = fx.File(name);
  const double split = fx.SplitSeconds(path);
  double seconds = 0, peak = 0, extra = 0;
  size_t rejected = 0, accepted = 0;
  for (auto _ : state) {
    const double before = StatusMB("VmRSS:");
    ResetPeakMemory();
    const auto start = Clock::now();
    {
      D6FileReader reader(2026);
      reader.Load(ReadWholeFile(path));
      while (reader.ProcessBatch()) {
      }
      rejected = reader.RejectedCount();
      accepted = reader.AcceptedCount();
      benchmark::DoNotOptimize(reader.Lines().data());
      peak = std::max(peak, StatusMB("VmHWM:"));
      extra = std::max(extra, StatusMB("VmHWM:") - before);
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  if (rejected != expected_rejected || accepted + rejected != static_cast<size_t>(kLines)) {
    state.SkipWithError(("rejected " + std::to_string(rejected)).c_str());
  }
  const double per_pass = seconds / static_cast<double>(state.iterations());
  state.counters["lines_per_s"] = kLines / per_pass;
  state.counters["ratio"] = per_pass / split;
  state.counters["peak_MB"] = peak;
  state.counters["extra_MB"] = extra;
}

// Lines 10, 20, ... are bad unless their month is January (every twelfth of them).
constexpr size_t MixedRejected() {
  size_t n = 0;
  for (long i = 9; i < kLines; i += 10) n += (i % 12) != 0;
  return n;
}

void BM_CheckValidFile(benchmark::State& state) { CheckFile(state, "valid.txt", 0); }
void BM_CheckMixedFile(benchmark::State& state) { CheckFile(state, "mixed.txt", MixedRejected()); }

BENCHMARK(BM_ReadAndSplit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CheckValidFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CheckMixedFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
