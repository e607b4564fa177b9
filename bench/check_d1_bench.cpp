// Checking a form 1 file of 1,000,000 records (2021 layout) against the shipped reference data,
// valid and mixed (every tenth record rejected), compared in the same run with the bare work
// of reading the same file and splitting every line into its fields.
//
// Counters: records_per_s; ratio = the check's time over the read-and-split time;
// peak_MB = the process's peak resident memory during the pass, extra_MB = that peak above
// the memory before it (the file's bytes, the records and the conflict index).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/install.h"
#include "app/resources.h"
#include "d1_file_generator.h"
#include "form1/d1_file_reader.h"
#include "store/database.h"

namespace {

using namespace tarv;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long kRecords = 1000000;

// Resident memory of the process in MB: the current size, the peak, and resetting the peak.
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

class Fixture {
 public:
  Fixture() {
    folder_ = fs::temp_directory_path() / ("tarv-check-bench-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    BuildNewDatabase((folder_ / "VIDUZA.MDB").string(), ResourceFolder());
    db_.Open((folder_ / "VIDUZA.MDB").string());
    ReferenceCache cache(db_);
    for (auto [mix, name] : {std::pair{bench::FileMix::kValid, "valid.txt"},
                             std::pair{bench::FileMix::kMixed, "mixed.txt"}}) {
      std::ofstream(folder_ / name, std::ios::binary)
          << bench::GenerateD1File(cache, kRecords, mix);
    }
  }
  ~Fixture() {
    db_.Close();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  Database& db() { return db_; }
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
    std::vector<std::string_view> fields;
    size_t count = 0;
    const std::string_view all(bytes);
    for (size_t pos = 0, end; (end = all.find("\r\n", pos)) != std::string_view::npos;
         pos = end + 2) {
      SplitD1Line(all.substr(pos, end - pos), fields);
      count += fields.size();
    }
    benchmark::DoNotOptimize(count);
    return {std::chrono::duration<double>(Clock::now() - start).count(), count};
  }

 private:
  fs::path folder_;
  Database db_;
  std::map<std::string, double> split_seconds_;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_ReadAndSplit(benchmark::State& state) {
  const std::string path = Shared().File("valid.txt");
  for (auto _ : state) benchmark::DoNotOptimize(Fixture::ReadAndSplit(path).second);
  state.counters["records_per_s"] = benchmark::Counter(
      static_cast<double>(kRecords) * state.iterations(), benchmark::Counter::kIsRate);
}

void CheckFile(benchmark::State& state, const char* name, size_t expected_rejected) {
  Fixture& fx = Shared();
  const std::string path = fx.File(name);
  const double split = fx.SplitSeconds(path);
  double seconds = 0, peak = 0, extra = 0;
  size_t rejected = 0;
  for (auto _ : state) {
    const double before = StatusMB("VmRSS:");
    ResetPeakMemory();
    const auto start = Clock::now();
    {
      ReferenceCache cache(fx.db());
      D1FileReader reader(cache, 2026);
      reader.Load(ReadWholeFile(path));
      while (reader.ProcessBatch()) {
      }
      rejected = reader.RejectedCount();
      benchmark::DoNotOptimize(reader.Records().data());
      peak = std::max(peak, StatusMB("VmHWM:"));
      extra = std::max(extra, StatusMB("VmHWM:") - before);
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  if (rejected != expected_rejected) {
    state.SkipWithError(("rejected " + std::to_string(rejected)).c_str());
  }
  const double per_pass = seconds / static_cast<double>(state.iterations());
  state.counters["records_per_s"] = kRecords / per_pass;
  state.counters["ratio"] = per_pass / split;
  state.counters["peak_MB"] = peak;
  state.counters["extra_MB"] = extra;
}

void BM_CheckValidFile(benchmark::State& state) { CheckFile(state, "valid.txt", 0); }
void BM_CheckMixedFile(benchmark::State& state) { CheckFile(state, "mixed.txt", kRecords / 10); }

BENCHMARK(BM_ReadAndSplit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CheckValidFile)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CheckMixedFile)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
