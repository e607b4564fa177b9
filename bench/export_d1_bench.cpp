// The form 1 submission file for 100,000 declarations (20,000 persons over five months of
// 2021) against writing the same bytes under a temporary name, flushed to disk and renamed, in
// the same run.
//
// BM_ExportAgainstPlainWrite is the figure that counts: every run starts the way a user's
// export does (unsent declarations, the database freshly opened, the list of the five months
// loaded), then times the plain write of the file's bytes (the middle of three) and the whole
// export (rows read with their persons, records formatted and converted to Windows-1251, recap
// summed, file staged, flushed and renamed, SEND set and committed). Its counters: export_ms,
// plain_ms, ratio = export / plain, and export_cpu_ms, the processor time of the export.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "form1/export_d1.h"
#include "platform/staged_file.h"

namespace {

using namespace tarv;
namespace fs = std::filesystem;

constexpr int kPersons = 20000;
constexpr int kMonths = 5;
constexpr const char* kEik = "121212121";

std::vector<D1Period> FiveMonths() {
  std::vector<D1Period> periods;
  for (int m = 1; m <= kMonths; ++m) periods.push_back({"2021", std::to_string(m)});
  return periods;
}

class Fixture {
 public:
  Fixture() {
    Database& db = scratch_.db();
    Transaction tx(db);
    char egn[16];
    for (int p = 0; p < kPersons; ++p) {
      std::snprintf(egn, sizeof egn, "%010lld", 7000000000LL + p * 7);
      db.Execute(
          "INSERT INTO PEOPLE (EGN, TYPE_IDENT, FAMILY, INITIALS, INVALID) "
          "VALUES (?, '0', 'ПЕТРОВ', 'ИГ', 0)",
          {std::string(egn)});
      for (int m = 1; m <= kMonths; ++m) {
        db.Execute(
            "INSERT INTO TARV1 (EIK, EGN, YEAR, MONTH, K_KOR, C12, C121, C122, C123, C124, C13, "
            "C131, C14, C15, C16, C161, C162, C163, C164, C165, C166, C16A, C167, C168, C17, "
            "C171, C172, C18, C19, C2001, C2002, C21, C2201, C2202, C2211, C2212, C2221, C2301, "
            "C2501, C2601, C2602, C27, C2801, C29, C30, C31, C31A, C32, C33, C34, DATE_CREATE) "
            "VALUES (?, ?, '2021', ?, '0', '01', '4', '6201', '02', '0', '0', '', '0100000000', "
            "'3100000000', '02188', '21', '00', '00', '00', '00', '00', '00', '168', '000', 0, "
            "0, 0, 0, 0, 0, 0, ?, 12.7, 10.58, 4.8, 3.2, 0.4, 0, 0, 2.8, 2.2, 0, 0, ?, 0.1, ?, "
            "?, 0, 0, ?, '2021/06/01 10:00')",
            {kEik, std::string(egn), std::to_string(m), 1500.0 + p % 997, 1500.0 + p % 997,
             1168.05 + p % 997, 116.81, 1051.24 + p % 997});
      }
    }
    tx.Commit();
    for (const ExportRow& r : LoadExportRows(db, {kEik}, FiveMonths())) ids_.push_back(r.ID);
  }
  Database& db() { return scratch_.db(); }
  const std::vector<int64_t>& ids() const { return ids_; }
  std::string File(const std::string& name) const { return scratch_.File(name); }

  // What a user has before "Запис": no declaration sent yet, the program started afresh and
  // the list of the five months loaded.
  void StartAsTheUserDoes() {
    Database& db = scratch_.db();
    db.Execute("UPDATE TARV1 SET SEND = NULL");
    db.Close();
    db.Open(scratch_.db_path());
    if (LoadExportRows(db, {kEik}, FiveMonths()).size() != ids_.size()) std::abort();
  }

 private:
  ScratchFolder scratch_{"tarv-export-bench"};
  std::vector<int64_t> ids_;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

const std::string& ExportedBytes() {
  Fixture& f = Shared();
  static const std::string bytes = [&] {
    const std::string path = f.File("reference.txt");
    WriteSubmissionFile(f.db(), f.ids(), path, {});
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

// The processor time this thread has used: on a machine shared with other work it shows the
// export's own cost when the wall-clock time also counts the waiting for a processor.
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ExportAgainstPlainWrite(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string& bytes = ExportedBytes();
  const std::string plain_path = f.File("plain.txt");
  const std::string path = f.File("Empl2021_121212121.txt");
  double export_seconds = 0, export_cpu_seconds = 0, plain_seconds = 0;
  for (auto _ : state) {
    f.StartAsTheUserDoes();

    // The disk's time for a flush varies from one moment to the next: the plain write counts
    // as the middle one of three.
    std::array<double, 3> plains{};
    for (double& plain : plains) {
      const auto start = std::chrono::steady_clock::now();
      StagedFile file(plain_path);
      if (!file.Write(bytes) || !file.Commit()) state.SkipWithError("plain write failed");
      plain = SecondsSince(start);
    }
    std::sort(plains.begin(), plains.end());
    const double plain = plains[1];

    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = ThreadCpuSeconds();
    const SubmissionResult r = WriteSubmissionFile(f.db(), f.ids(), path, {});
    const double exported = SecondsSince(start);
    export_cpu_seconds += ThreadCpuSeconds() - cpu_start;
    if (!r.written || r.records != static_cast<int>(f.ids().size())) {
      state.SkipWithError("export failed");
    }
    benchmark::DoNotOptimize(r.groups.data());

    state.SetIterationTime(exported);
    export_seconds += exported;
    plain_seconds += plain;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["export_ms"] = 1000 * export_seconds / n;
  state.counters["export_cpu_ms"] = 1000 * export_cpu_seconds / n;
  state.counters["plain_ms"] = 1000 * plain_seconds / n;
  state.counters["ratio"] = plain_seconds > 0 ? export_seconds / plain_seconds : 0;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.ids().size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ExportAgainstPlainWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5);

// The same bytes with one call to a plain file and no flush to disk: what the export's bytes
// cost the system at the least.
void BM_WriteSameBytesStraight(benchmark::State& state) {
  const std::string& bytes = ExportedBytes();
  const std::string path = Shared().File("straight.txt");
  for (auto _ : state) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_WriteSameBytesStraight)->Unit(benchmark::kMillisecond)->UseRealTime();

// Filling the export list with the same 100,000 rows ("За период" over five months).
void BM_LoadExportRows(benchmark::State& state) {
  Fixture& f = Shared();
  const std::vector<D1Period> periods = FiveMonths();
  for (auto _ : state) {
    const auto rows = LoadExportRows(f.db(), {kEik}, periods);
    if (rows.size() != f.ids().size()) state.SkipWithError("rows missing");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.ids().size()));
}
BENCHMARK(BM_LoadExportRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
