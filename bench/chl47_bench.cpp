// An Art. 47e statement of 10,000 rows (5,000 in each part, every person also in PEOPLE):
// saving it, reopening it as "Редакция" does, writing its dec47e file, and checking a file of
// 50,000 rows (the most one part may hold) as "Четене от файл Чл.47e" does. The target is well
// under a second for the save, the reopen and the file, and a few seconds for the check.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "art47e/add_chl47.h"
#include "art47e/check_chl47.h"
#include "art47e/chl47_store.h"
#include "art47e/export_chl47.h"
#include "bench_support.h"
#include "text/cp1251.h"

namespace {

using namespace tarv;

constexpr int kRowsPerPart = 5000;
constexpr const char* kEik = "131313131";

std::vector<Chl47Row> PartRows(bool part2) {
  std::vector<Chl47Row> rows;
  for (int i = 0; i < kRowsPerPart; ++i) {
    char ident[16];
    std::snprintf(ident, sizeof ident, "1%09d", i);
    rows.push_back({std::to_string(i + 1), "0", "1", ident, "ИВАН", "ПЕТРОВ", "ИВАНОВ",
                    part2 ? "6000.00" : "2", part2 ? "150.00" : "10000.01"});
  }
  return rows;
}

class Chl47BenchStore {
 public:
  Chl47BenchStore() {
    scratch_.db().Execute("INSERT INTO EMPLOYER (EIK, NAME, LAST) VALUES (?, 'ИГРИ ООД', -1)",
                          {kEik});
    stored_ = SaveChl47(scratch_.db(), -1, kEik, "2025", part2_, part3_);
  }
  Database& db() { return scratch_.db(); }
  int64_t stored() const { return stored_; }
  const std::vector<Chl47Row>& part2() const { return part2_; }
  const std::vector<Chl47Row>& part3() const { return part3_; }

 private:
  ScratchDatabase scratch_{"tarv-bench-chl47"};
  std::vector<Chl47Row> part2_ = PartRows(true), part3_ = PartRows(false);
  int64_t stored_ = -1;
};

Chl47BenchStore& Store() {
  static Chl47BenchStore store;
  return store;
}

// "Запис" of the stored statement: its rows replaced, every person edited in PEOPLE.
void BM_Chl47Save(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        SaveChl47(Store().db(), Store().stored(), kEik, "2025", Store().part2(), Store().part3()));
  }
  state.SetItemsProcessed(state.iterations() * 2 * kRowsPerPart);
}
BENCHMARK(BM_Chl47Save)->Unit(benchmark::kMillisecond);

// "Редакция": the entry screen opened on the stored statement, both parts loaded.
void BM_Chl47Reopen(benchmark::State& state) {
  SilentPrompter prompter(Answer::kYes);
  for (auto _ : state) {
    CAddChl47 screen(Store().db(), prompter, kEik, 2026, Store().stored(), "2025");
    if (!screen.Open() || screen.Rows(kChl47Part3).size() != kRowsPerPart) {
      state.SkipWithError("the statement did not reopen whole");
      break;
    }
    benchmark::DoNotOptimize(screen.Rows(kChl47Part2).data());
  }
  state.SetItemsProcessed(state.iterations() * 2 * kRowsPerPart);
}
BENCHMARK(BM_Chl47Reopen)->Unit(benchmark::kMillisecond);

// "Запис в XML": the dec47e document of the stored statement.
void BM_Chl47BuildFile(benchmark::State& state) {
  for (auto _ : state) {
    const Dec47eDocument doc = BuildDec47e(Store().db(), Store().stored(), "2025", kEik);
    if (!doc.bytes) {
      state.SkipWithError("the file was refused");
      break;
    }
    benchmark::DoNotOptimize(doc.bytes->data());
  }
  state.SetItemsProcessed(state.iterations() * 2 * kRowsPerPart);
}
BENCHMARK(BM_Chl47BuildFile)->Unit(benchmark::kMillisecond);

// A file of 50,000 Part II rows with distinct identifiers, read and checked to the end.
void BM_Chl47CheckFile(benchmark::State& state) {
  constexpr int kFileRows = 50000;
  std::string text =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<dec47e>\r\n<year>2025</year>\r\n"
      "<part1>\r\n<eik>131313131</eik>\r\n<name>ИГРИ ООД</name>\r\n</part1>\r\n<part2>\r\n";
  for (int i = 0; i < kFileRows; ++i) {
    char ident[16];
    std::snprintf(ident, sizeof ident, "1%09d", i);
    text += std::string("<rowsenum>\r\n<correctioncode>0</correctioncode>\r\n<identtype>1</identtype>"
            "\r\n<ident>") + ident + "</ident>\r\n<firstname>ИВАН</firstname>\r\n<thirdname>ПЕТРОВ"
            "</thirdname>\r\n<profit>6000.00</profit>\r\n<yearprofit>150.00</yearprofit>\r\n"
            "</rowsenum>\r\n";
  }
  text += "</part2>\r\n</dec47e>\r\n";
  const std::string bytes = Utf8ToCp1251(text);
  SilentPrompter prompter;
  for (auto _ : state) {
    CCheck47Dlg check(prompter, 2026);
    if (!check.OpenBytes(bytes)) {
      state.SkipWithError("the file was refused");
      break;
    }
    check.ReadToEnd();
    if (!check.Valid()) {
      state.SkipWithError("the file did not check clean");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kFileRows);
}
BENCHMARK(BM_Chl47CheckFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
