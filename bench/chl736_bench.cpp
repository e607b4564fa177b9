// An Art. 73 paragraph 6 statement of 50,000 persons (the most a statement holds), each with
// an income row of code 101 from the filer and every fifth with a second row of code 103 from
// another payer, entered programmatically: computing every person's columns, saving it new,
// saving it again as an edit of the stored statement, and reopening it as "Редакция" does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "art73/add_chl736.h"
#include "art73/chl736_person.h"
#include "art73/chl736_store.h"
#include "bench_support.h"

namespace {

using namespace tarv;

constexpr int kPersons = 50000;
constexpr const char* kEik = "121212121";

std::vector<Chl736Person> StatementPersons() {
  std::vector<Chl736Person> persons;
  persons.reserve(kPersons);
  for (int i = 0; i < kPersons; ++i) {
    Chl736Person p;
    p.identifier = std::to_string(7500000000LL + i);
    p.firstName = "ИВАН";
    p.familyName = "ПЕТРОВ";
    p.isMainEmployer = true;
    Chl736Income r;
    r.code = "101";
    r.payerEik = kEik;
    r.payerName = "ФИРМА";
    r.income = 1200000 + i;
    r.contribBg = 165360;
    r.advanceTax = 103000 + i % 100;
    p.incomes.push_back(r);
    if (i % 5 == 0) {
      r.code = "103";
      r.payerEik = "777777777";
      r.payerName = "ДРУГ";
      r.income = 50029;
      r.contribBg = 0;
      r.advanceTax = 5003;
      p.incomes.push_back(r);
    }
    p.c9 = 1234;
    RecomputePerson736(p, 2024, true);
    persons.push_back(std::move(p));
  }
  return persons;
}

class Chl736BenchStore {
 public:
  Chl736BenchStore() {
    persons_ = StatementPersons();
    stored_ = SaveChl736(scratch_.db(), -1, kEik, "2024", false, persons_);
  }
  Database& db() { return scratch_.db(); }
  std::vector<Chl736Person>& persons() { return persons_; }
  int64_t stored() const { return stored_; }

 private:
  ScratchDatabase scratch_{"tarv-bench-chl736"};
  std::vector<Chl736Person> persons_;
  int64_t stored_ = -1;
};

Chl736BenchStore& Store() {
  static Chl736BenchStore store;
  return store;
}

// RecomputePerson736 over every person, as the screen runs it after each change.
void BM_ComputeAllPersons(benchmark::State& state) {
  auto& persons = Store().persons();
  for (auto _ : state) {
    int64_t total = 0;
    for (auto& p : persons) {
      RecomputePerson736(p, 2024, true);
      total += p.c22;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kPersons);
}
BENCHMARK(BM_ComputeAllPersons)->Unit(benchmark::kMillisecond);

// A new statement: header, 50,000 persons (also into PEOPLE), 60,000 income rows, one
// transaction.
void BM_SaveNewStatement(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(SaveChl736(Store().db(), -1, kEik, "2024", false, Store().persons()));
  }
  state.SetItemsProcessed(state.iterations() * kPersons);
}
BENCHMARK(BM_SaveNewStatement)->Unit(benchmark::kMillisecond)->Iterations(3);

// The stored statement saved again: every row found by its keys and rewritten in place.
void BM_SaveEditedStatement(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        SaveChl736(Store().db(), Store().stored(), kEik, "2024", false, Store().persons()));
  }
  state.SetItemsProcessed(state.iterations() * kPersons);
}
BENCHMARK(BM_SaveEditedStatement)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Редакция": the screen opened on the stored statement; every person back with its columns.
void BM_ReopenStatement(benchmark::State& state) {
  SilentPrompter prompter(Answer::kYes);
  const int64_t expected_c22 = Store().persons().back().c22;
  for (auto _ : state) {
    CAddChl736 screen(Store().db(), prompter, kEik, "ФИРМА", 2026, Store().stored(), "2024", false);
    if (!screen.Open() || screen.PersonCount() != static_cast<size_t>(kPersons) ||
        screen.Person(kPersons - 1).c22 != expected_c22) {
      state.SkipWithError("the statement did not reopen whole");
      break;
    }
    screen.Close();
  }
  state.SetItemsProcessed(state.iterations() * kPersons);
}
BENCHMARK(BM_ReopenStatement)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
