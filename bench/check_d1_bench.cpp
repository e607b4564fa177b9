// Checking form 1 files of 100,000, 1,000,000 and 3,000,000 records (2021 layout, 2.4 % of
// the records rejected) against the shipped reference data, compared in the same run on the
// same file with `mawk -F, '{n+=NF} END{print n}'` (a plain text tool splitting every line at
// its commas, run as a child process) and with the bare work of reading the file and
// splitting its lines; and a file where every record is rejected against a clean one.
//
// Counters (medians of the iterations):
//   wall_x_mawk, cpu_x_mawk  the check's wall and CPU time over mawk's;
//   wall_x_split             the check's wall time over the read-and-split;
//   peak_x_file              the process's peak resident memory during the check over the
//                            file's size;
//   rejected_x_clean         (BM_AllRejected) the all-rejected file's check time over the
//                            clean file's.
// Before measuring, each file is checked through `tarv-cli check d1 --json` with one thread
// and with two: the printed JSON, Report.txt and Report_Errors.txt must be identical, else the
// benchmark fails.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "d1_file_generator.h"
#include "form1/d1_file_reader.h"
#include "store/database.h"

namespace {

using namespace tarv;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The threads of the measured check (the machine the targets are set for has two cores).
constexpr int kThreads = 2;

struct Cost {
  double wall = 0, cpu = 0;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Resident memory of the process in MB: the peak since the last reset.
double PeakMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// mawk splitting every line of the file at its commas, as a child process; its wall and CPU
// time (user and system, from wait4).
Cost Mawk(const std::string& path) {
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execlp("mawk", "mawk", "-F,", "{n+=NF} END{print n}", path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Cost cost;
  cost.wall = std::chrono::duration<double>(Clock::now() - start).count();
  cost.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) cost.wall = cost.cpu = -1;
  return cost;
}

// Reads the file and splits every line at its commas, as the reader does before any check.
Cost ReadAndSplit(const std::string& path) {
  const auto start = Clock::now();
  const double cpu = ProcessCpuSeconds();
  FileBytes bytes;
  std::string error;
  ReadRegularFile(path, bytes, error);
  std::vector<std::string_view> fields;
  size_t count = 0;
  const std::string_view all = bytes.view();
  for (size_t pos = 0, end; (end = all.find('\n', pos)) != std::string_view::npos; pos = end + 1) {
    SplitD1Line(all.substr(pos, end - pos - 1), fields);
    count += fields.size();
  }
  benchmark::DoNotOptimize(count);
  return {std::chrono::duration<double>(Clock::now() - start).count(), ProcessCpuSeconds() - cpu};
}

// A hash of everything written to the stream.
class HashingBuf : public std::streambuf {
 public:
  uint64_t hash() const { return hash_; }

 protected:
  int overflow(int c) override {
    if (c != EOF) Add(static_cast<char>(c));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) Add(s[i]);
    return n;
  }

 private:
  void Add(char c) { hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL; }
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class Fixture {
 public:
  Fixture() {
    folder_ = fs::temp_directory_path() / ("tarv-check-bench-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    setenv("TARV_SETTINGS", (folder_ / "settings.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder_ / "local").c_str(), 1);
    std::istringstream in;
    std::ostringstream out, err;
    if (RunCli({"install", "--data", (folder_ / "data").string(), "--out",
                (folder_ / "out").string()},
               {in, out, err}) != 0) {
      std::fprintf(stderr, "install failed: %s\n", err.str().c_str());
      std::abort();
    }
    // The first start lays the installed database down as VIDUZA.MDB.
    const std::string empty = (folder_ / "empty.txt").string();
    std::ofstream(empty).flush();
    RunCli({"check", "d1", empty, "--report-dir", (folder_ / "start").string()}, {in, out, err});
    db_.Open((folder_ / "data" / "VIDUZA.MDB").string());
  }
  ~Fixture() {
    db_.Close();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  Database& db() { return db_; }

  // The file of this size and mix, written on first use; the records it must reject.
  std::pair<std::string, long> File(long records, bench::FileMix mix) {
    const std::string name =
        std::to_string(records) + "-" + std::to_string(static_cast<int>(mix)) + ".txt";
    auto it = files_.find(name);
    if (it != files_.end()) return it->second;
    const std::string path = (folder_ / name).string();
    long rejected;
    {
      ReferenceCache cache(db_);
      rejected = bench::WriteD1File(cache, path, records, mix);
    }
    SameOutputWithOneAndTwoThreads(path);
    return files_[name] = {path, rejected};
  }

  // The check of the file as tarv-cli prints and writes it, with one thread and with two.
  void SameOutputWithOneAndTwoThreads(const std::string& path) {
    db_.Close();  // the command opens the database itself
    std::string outputs[2];
    for (int threads : {1, 2}) {
      const fs::path reports = folder_ / "reports";  // the paths printed are alike
      HashingBuf hash;
      std::ostream out(&hash);
      std::istringstream in;
      std::ostringstream err;
      RunCli({"check", "d1", path, "--json", "--threads", std::to_string(threads), "--report-dir",
              reports.string()},
             {in, out, err});
      outputs[threads - 1] = std::to_string(hash.hash()) + FileText(reports / "Report.txt") +
                             FileText(reports / "Report_Errors.txt");
      fs::remove_all(reports);
    }
    db_.Open((folder_ / "data" / "VIDUZA.MDB").string());
    if (outputs[0] != outputs[1]) {
      std::fprintf(stderr, "%s: the output of one and two threads differs\n", path.c_str());
      std::abort();
    }
  }

 private:
  fs::path folder_;
  Database db_;
  std::map<std::string, std::pair<std::string, long>> files_;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// One check of the file: wall and CPU time, the peak resident memory, the records rejected.
struct CheckRun {
  Cost cost;
  double peak_mb = 0;
  size_t rejected = 0;
};

CheckRun CheckOnce(const std::string& path, int threads) {
  CheckRun run;
  ResetPeakMemory();
  const auto start = Clock::now();
  const double cpu = ProcessCpuSeconds();
  {
    ReferenceCache cache(Shared().db());
    D1FileReader reader(cache, 2026);
    reader.SetThreads(threads);
    FileBytes bytes;
    std::string error;
    ReadRegularFile(path, bytes, error);
    reader.Load(std::move(bytes));
    while (reader.ProcessBatch()) {
    }
    run.rejected = reader.RejectedCount();
    run.peak_mb = PeakMB();
  }
  run.cost = {std::chrono::duration<double>(Clock::now() - start).count(),
              ProcessCpuSeconds() - cpu};
  return run;
}

void CheckAgainstMawk(benchmark::State& state) {
  const long records = state.range(0);
  const int threads = static_cast<int>(state.range(1));
  const auto [path, expected] = Shared().File(records, bench::FileMix::kRealistic);
  const double file_mb = static_cast<double>(fs::file_size(path)) / (1 << 20);
  std::vector<double> mawk_wall, mawk_cpu, split_wall, wall, cpu, peak;
  for (int i = 0; i < 3; ++i) {
    const Cost m = Mawk(path);
    if (m.wall < 0) {
      state.SkipWithError("mawk did not run (scripts/deps.sh installs it)");
      return;
    }
    mawk_wall.push_back(m.wall);
    mawk_cpu.push_back(m.cpu);
    split_wall.push_back(ReadAndSplit(path).wall);
  }
  for (auto _ : state) {
    const CheckRun run = CheckOnce(path, threads);
    state.SetIterationTime(run.cost.wall);
    if (run.rejected != static_cast<size_t>(expected)) {
      state.SkipWithError(("rejected " + std::to_string(run.rejected)).c_str());
      return;
    }
    wall.push_back(run.cost.wall);
    cpu.push_back(run.cost.cpu);
    peak.push_back(run.peak_mb);
  }
  state.counters["file_MB"] = file_mb;
  state.counters["mawk_s"] = Median(mawk_wall);
  state.counters["mawk_cpu_s"] = Median(mawk_cpu);
  state.counters["cpu_s"] = Median(cpu);
  state.counters["wall_x_mawk"] = Median(wall) / Median(mawk_wall);
  state.counters["cpu_x_mawk"] = Median(cpu) / Median(mawk_cpu);
  state.counters["wall_x_split"] = Median(wall) / Median(split_wall);
  state.counters["peak_x_file"] = Median(peak) / file_mb;
  state.counters["records_per_s"] = static_cast<double>(records) / Median(wall);
}

// A file where every record is rejected against a clean one of the same size.
void AllRejected(benchmark::State& state) {
  const long records = state.range(0);
  const auto [clean, none] = Shared().File(records, bench::FileMix::kClean);
  const auto [faulty, all] = Shared().File(records, bench::FileMix::kRejected);
  std::vector<double> clean_wall, faulty_wall, faulty_cpu, clean_cpu;
  for (auto _ : state) {
    const CheckRun a = CheckOnce(clean, kThreads);
    const CheckRun b = CheckOnce(faulty, kThreads);
    state.SetIterationTime(b.cost.wall);
    if (a.rejected != static_cast<size_t>(none) || b.rejected != static_cast<size_t>(all)) {
      state.SkipWithError("unexpected verdicts");
      return;
    }
    clean_wall.push_back(a.cost.wall);
    faulty_wall.push_back(b.cost.wall);
    clean_cpu.push_back(a.cost.cpu);
    faulty_cpu.push_back(b.cost.cpu);
  }
  state.counters["clean_s"] = Median(clean_wall);
  state.counters["rejected_s"] = Median(faulty_wall);
  state.counters["rejected_x_clean"] = Median(faulty_wall) / Median(clean_wall);
  state.counters["rejected_x_clean_cpu"] = Median(faulty_cpu) / Median(clean_cpu);
}

BENCHMARK(CheckAgainstMawk)
    ->ArgNames({"records", "threads"})
    ->Args({100000, kThreads})
    ->Args({1000000, kThreads})
    ->Args({3000000, kThreads})
    ->Args({1000000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(AllRejected)
    ->ArgNames({"records"})
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
