// The lookups the file checker makes for every record: change date, pattern row, rate list,
// NOT_NULL and calendar, once through the database and once through ReferenceCache.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "store/reference_tables.h"

namespace {

using namespace tarv;

// A database with 300 rule rows over 60 kinds, like a year's VT01 copy.
class Fixture {
 public:
  // Creates the five tables with only the columns this benchmark fills or reads, then fills them
  // inside one transaction so that all the inserts commit together.
  Fixture() {
    Database& db = scratch_.db();
    db.ExecuteScript(
        "CREATE TABLE DATEOFCHANGES (C120 TEXT, C122 TEXT, C123 TEXT, SOCIAL TEXT, HEALTH TEXT,"
        " C21_MIN_MAX TEXT, C21_MIN_MAX_26 TEXT, ADD_VAL TEXT, D3 TEXT);"
        "CREATE TABLE NOT_NULL (C16_4 TEXT, C161 TEXT, C162 TEXT, C167 TEXT, C168 TEXT,"
        " C16A TEXT, C21 TEXT, C29 TEXT, C31 TEXT, ZGVRS TEXT);"
        "CREATE TABLE ADD_VAL (PERIOD TEXT, C17 REAL, C171 REAL, C172 REAL, C17_12 REAL,"
        " C19 REAL, C21 REAL, C27 REAL, C27_15 REAL);"
        "CREATE TABLE KALENDAR (YEAR TEXT, \"01\" TEXT, \"02\" TEXT, \"03\" TEXT, \"04\" TEXT,"
        " \"05\" TEXT, \"06\" TEXT, \"07\" TEXT, \"08\" TEXT, \"09\" TEXT, \"10\" TEXT,"
        " \"11\" TEXT, \"12\" TEXT);"
        "CREATE TABLE VT01_202101_2 (C12 TEXT, C16 TEXT, C161_16A TEXT, C162 TEXT, C163 TEXT,"
        " C164 TEXT, C165 TEXT, C165_166 TEXT, C17 TEXT, C171 TEXT, C172 TEXT, C19 TEXT,"
        " C21 TEXT, C24 TEXT, C27 TEXT, C29 TEXT, C34 TEXT, C1801 TEXT, C1802 TEXT, C2001 TEXT,"
        " C2002 TEXT, C2201 TEXT, C2202 TEXT, C222 TEXT, C23 TEXT, C25 TEXT, C2601 TEXT,"
        " C2602 TEXT, C30 TEXT);");
    Transaction tx(db);
    // Years 2003 to 2026 give 24 rows in each of DATEOFCHANGES, ADD_VAL and KALENDAR. Every change
    // date is January of its year, for example "202101", so the period "202103" that RunRecord
    // asks for lies after the 2021 row. Only March is filled in the calendar, with a 31-character
    // string, one character per day, which is the month Working(2021, 3) reads.
    for (int year = 2003; year <= 2026; ++year) {
      db.Execute("INSERT INTO DATEOFCHANGES (SOCIAL, ADD_VAL) VALUES (?, ?)",
                  {std::to_string(year) + "01", std::to_string(year) + "01"});
      db.Execute("INSERT INTO ADD_VAL (PERIOD, C21) VALUES (?, 3400)",
                  {std::to_string(year) + "01"});
      db.Execute("INSERT INTO KALENDAR (YEAR, \"03\") VALUES (?, ?)",
                  {std::to_string(year), "0011111001111100111110011111111"});
    }
    // Rule patterns are cycled so that neighbouring rows differ. For i = 7 the kind is "07",
    // C161_16A gets patterns[1] ">0", C162 gets patterns[(7 / 3) % 3] = patterns[2] ">=0", and
    // C165 gets patterns[1] ">0".
    const char* patterns[] = {"0", ">0", ">=0"};
    for (int i = 0; i < 300; ++i) {
      char kind[8];
      // Kinds run from "00" to "59" as zero-padded text, so each of the 60 kinds owns five of the
      // 300 rule rows. Eight bytes hold the two digits and the terminator.
      std::snprintf(kind, sizeof kind, "%02d", i % 60);
      db.Execute(
          "INSERT INTO VT01_202101_2 (C12, C16, C161_16A, C162, C163, C164, C165, C17, C21, "
          "C29, C34, C2201, C2202, C222, C23, C25, C2601, C2602, C30) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {kind, ">0", patterns[i % 3], patterns[(i / 3) % 3], "0", ">=0", patterns[i % 2], ">=0",
           ">0", ">=0", ">=0", "8.22", "6.58", "0.4/0.7", "0", "0", "2.8", "2.2", "0"});
      // Each kind is written to both C16_4 and C31, so every kind the lookups ask for appears five
      // times in NOT_NULL.
      db.Execute("INSERT INTO NOT_NULL (C16_4, C31) VALUES (?, ?)", {kind, kind});
    }
    tx.Commit();
  }
  Database& db() { return scratch_.db(); }

 private:
  ScratchDatabase scratch_{"tarv-bench", false};
};

// The function-local static builds the fixture once, on the first call. Both benchmarks call this
// before their timed loops, so building the database is never measured, and both read the same
// rows.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// Builds a fresh vector on every call, so that cost falls equally on both benchmarks. Only the
// C161_16A condition depends on i, flipping with its parity.
std::vector<RuleCondition> RecordConditions(int i) {
  using C = RuleColumn;
  return {ZeroOrPositive(C::kC16, true),
          ZeroOrPositive(C::kC161_16A, i % 2 == 0),
          ZeroOrPositive(C::kC162, false),
          ZeroOrPositive(C::kC163, false),
          ZeroOrPositiveOrAny(C::kC164, false),
          ZeroOrPositiveOrAny(C::kC165, false),
          ZeroOrPositive(C::kC21, true),
          ZeroOrPositiveOrAny(C::kC34, true),
          Equals(C::kC2201, "8.22"),
          Equals(C::kC2202, "6.58"),
          Equals(C::kC23, "0"),
          Equals(C::kC25, "0"),
          Equals(C::kC2601, "2.8"),
          Equals(C::kC2602, "2.2"),
          NotEquals(C::kC222, "0")};
}

// One record's worth of lookups.
template <typename Lookups>
void RunRecord(Lookups& l, int i) {
  char kind[8];
  std::snprintf(kind, sizeof kind, "%02d", i % 60);
  // Both families are resolved again for every record, as the checker does, rather than resolved
  // once for the whole run.
  const ChangeDate social = l.Resolve(ChangeFamily::kSocial, "202103");
  const ChangeDate add_val = l.Resolve(ChangeFamily::kAddVal, "202103");
  benchmark::DoNotOptimize(l.Match(social, kind, RecordConditions(i)));
  benchmark::DoNotOptimize(l.Rate(social, kind, 0.7));
  benchmark::DoNotOptimize(l.Listed(kind));
  benchmark::DoNotOptimize(l.Ceiling(add_val));
  benchmark::DoNotOptimize(l.Working(2021, 3));
}

// Sends every lookup straight to the database functions, giving the same interface as Cached so
// the one RunRecord template drives both.
struct Direct {
  Database& db;
  ChangeDate Resolve(ChangeFamily f, const char* p) { return ResolveChangeDate(db, f, p); }
  bool Match(const ChangeDate& d, const char* k, const std::vector<RuleCondition>& c) {
    return HasMatchingRuleRow(db, RuleTable::kSocialFrom1960, d, k, c);
  }
  bool Rate(const ChangeDate& d, const char* k, double v) {
    return RateAdmissible(db, RuleTable::kSocialFrom1960, d, RuleColumn::kC222, k, v);
  }
  bool Listed(const char* k) { return NotNullListed(db, NotNullColumn::kC16_4, k); }
  double Ceiling(const ChangeDate& d) { return LoadCeilings(db, d).C21; }
  int Working(int y, int m) { return LoadMonthCalendar(db, y, m).WorkingDays(); }
};

// Sends the same calls to ReferenceCache, in the same order and with the same arguments as Direct.
struct Cached {
  ReferenceCache cache;
  ChangeDate Resolve(ChangeFamily f, const char* p) { return cache.ResolveChangeDate(f, p); }
  bool Match(const ChangeDate& d, const char* k, const std::vector<RuleCondition>& c) {
    return cache.HasMatchingRuleRow(RuleTable::kSocialFrom1960, d, k, c);
  }
  bool Rate(const ChangeDate& d, const char* k, double v) {
    return cache.RateAdmissible(RuleTable::kSocialFrom1960, d, RuleColumn::kC222, k, v);
  }
  bool Listed(const char* k) { return cache.NotNullListed(NotNullColumn::kC16_4, k); }
  double Ceiling(const ChangeDate& d) { return cache.Ceilings(d).C21; }
  int Working(int y, int m) { return cache.Calendar(y, m).WorkingDays(); }
};

void BM_RecordLookupsThroughDatabase(benchmark::State& state) {
  // The counter i steps through all 60 kinds and alternates the parity that RecordConditions
  // reads.
  Direct direct{Shared().db()};
  int i = 0;
  for (auto _ : state) RunRecord(direct, i++);
  // One item is one record's full set of lookups, so items per second compare directly with the
  // cached benchmark.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordLookupsThroughDatabase);

void BM_RecordLookupsThroughCache(benchmark::State& state) {
  // A single cache is built before the timed loop and kept for every iteration, so whatever it
  // holds after the first records is reused by all later ones.
  Cached cached{ReferenceCache(Shared().db())};
  int i = 0;
  for (auto _ : state) RunRecord(cached, i++);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordLookupsThroughCache);

}  // namespace

BENCHMARK_MAIN();
