// The entry pages and the checks of file records judge one declaration alike: each declaration
// of the table goes through every page and the combination check of the save, and, stored as
// the entry sheet stores it, written by the export and read back, through the file checker.
// Both must accept it, or both refuse it. The reference data are the shipped tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/install.h"
#include "export_fixture.h"
#include "form1/d1_codes.h"
#include "form1/d1_file_reader.h"
#include "form1/d1_record.h"
#include "form1/d1_rules.h"
#include "form1/export_d1.h"
#include "form1/input_data.h"
#include "support/test_support.h"
#include "text/format.h"

namespace tarv::test {
namespace {

// What one month's rules fix (amounts up to 2025 in leva, from 2026 in euro): the maximum
// monthly insurable income, the minimum of meat processing managers (activity 13, group 1) and
// of the self-insured, and the wages by which kinds 41, 42 and 93 are judged.
struct AgreementPeriod {
  int year, month;
  double ceiling, manager_minimum, self_minimum, kind41_wage, kind42_wage, kind93_wage;
};

// Three months under different rule sets: 2019 and 2024 in leva and 2026 in euro. Each case is
// therefore judged against three sets of limits.
constexpr AgreementPeriod kAgreementPeriods[] = {
    {2019, 3, 3000, 1486, 560, 933, 933, 560},
    {2024, 3, 3750, 1486, 933, 933, 933, 933},
    {2026, 3, 2111.64, 759.78, 550.66, 620.20, 620.20, 620.20},
};

// Rounds to whole cents. For example 933 * 3 / 22 = 127.227... becomes 127.23.
double Cents(double v) { return std::round(v * 100) / 100; }

// A full month of kind 01 at the manager's minimum, 8 hours of 8, born in 1975.
D1Declaration FullMonth(const AgreementPeriod& p, int wd) {
  D1Declaration d;
  d.year = p.year;
  d.month = p.month;
  d.EIK = kEmployer;
  d.EGN = "7501010010";
  d.FAMILY = "ИВАНОВ";
  d.INITIALS = "ИП";
  d.C12 = "01";
  d.C121 = "1";
  d.C122 = "1011";
  d.C123 = "13";
  // Field 16 is {first position, working days, 8, 8}. Every working day is worked at 8 hours, so
  // C161 is wd and C167 is wd * 8; 21 days give 168 hours.
  d.days.c16 = {0, wd, 8, 8};
  d.days.C161 = wd;
  d.days.C167 = wd * 8;
  // C21 and C29 sit exactly at the manager minimum, the lowest amount the first case expects both
  // sides to accept.
  d.amounts.C21 = p.manager_minimum;
  d.amounts.C29 = p.manager_minimum;
  // The rates are texts as typed on the entry pages. StoredRecord parses them into the numbers of
  // the stored row.
  d.rates = {.C18 = "0",
             .C1801 = "0",
             .C1802 = "0",
             .C2001 = "0",
             .C2002 = "0",
             .C2201 = "10.92",
             .C2202 = "8.38",
             .C2211 = "4.8",
             .C2212 = "3.2",
             .C2221 = "0.4",
             .C2301 = "0",
             .C2501 = "0",
             .C2601 = "2.8",
             .C2602 = "2.2",
             .C2801 = "0",
             .C30 = "0"};
  return d;
}

// A kind to which fields 12.1 to 12.3 do not apply.
void WithoutActivity(D1Declaration& d) {
  d.C121.clear();
  d.C122.clear();
  d.C123.clear();
}

// A self-insured person (kind 12) without sickness cover: no working time, pension 14.8 %, the
// universal fund 5 % and health 8 %, all on the person.
void SelfInsured(D1Declaration& d, const AgreementPeriod& p) {
  d.C12 = "12";
  WithoutActivity(d);
  // Both hour values of field 16 go to zero while the day count stays, so the declaration has days
  // but no working time.
  d.days.c16.statutory_hours = d.days.c16.contract_hours = 0;
  d.days.C167 = 0;
  d.amounts.C21 = p.self_minimum;
  d.amounts.C29 = 0;
  d.rates.C2201 = "0";
  d.rates.C2202 = "14.8";
  d.rates.C2211 = "0";
  d.rates.C2212 = "8";
  d.rates.C2221 = "0";
  d.rates.C2601 = "0";
  d.rates.C2602 = "5";
}

// Unpaid leave (kind 28): health only, on half the minimum of the self-insured in field 27.
void UnpaidLeave(D1Declaration& d, const AgreementPeriod& p) {
  d.C12 = "28";
  // Days and amounts are cleared so that only C27 and the health rate remain to be judged.
  d.days = {};
  d.amounts = {};
  // Half the self-insured minimum, rounded up to the cent. For 560: 560 * 50 = 28000, ceil keeps
  // it, / 100 gives 280.00. For 550.66 it gives 275.33.
  d.amounts.C27 = std::ceil(p.self_minimum * 50) / 100;
  for (std::string* rate : {&d.rates.C2201, &d.rates.C2202, &d.rates.C2211, &d.rates.C2212,
                            &d.rates.C2221, &d.rates.C2601, &d.rates.C2602}) {
    *rate = "0";
  }
}

// A named edit of the full month, plus whether both sides must accept it. The edit gets the period
// for its limits and wd for its day counts.
struct AgreementCase {
  std::string what;
  std::function<void(D1Declaration&, const AgreementPeriod&, int wd)> edit;
  bool accepted;
};

std::vector<AgreementCase> AgreementCases() {
  using P = const AgreementPeriod&;
  // Most cases come in pairs around one limit, one accepted and one refused. A limit checked on
  // only one side then makes a pair disagree.
  return {
      {"kind 01 at the minimum", [](D1Declaration&, P, int) {}, true},
      {"kind 01 under the minimum",
       [](D1Declaration& d, P p, int) { d.amounts.C21 = p.manager_minimum - 2; }, false},
      {"kind 01 at the maximum", [](D1Declaration& d, P p, int) { d.amounts.C21 = p.ceiling; },
       true},
      {"kind 01 over the maximum",
       [](D1Declaration& d, P p, int) { d.amounts.C21 = p.ceiling + 1; }, false},
      {"kind 01 with a wrong pension rate",
       [](D1Declaration& d, P, int) { d.rates.C2201 = "13.92"; }, false},
      {"kind 01 with a wrong health rate", [](D1Declaration& d, P, int) { d.rates.C2211 = "5"; },
       false},
      {"kind 01 whose day counts do not add up to field 16",
       [](D1Declaration& d, P, int wd) { d.days.C161 = wd - 3; }, false},
      {"kind 01 with sick leave paid by the employer and the institute",
       [](D1Declaration& d, P p, int wd) {
         // Five working days move out of C161, 2 to C16A and 3 to C162, so the day counts still
         // add up. The hours drop by 40, and C17 carries three days' share of the self minimum.
         d.days.C161 = wd - 5;
         d.days.C16A = 2;
         d.days.C162 = 3;
         d.days.C167 = (wd - 5) * 8;
         d.amounts.C17 = Cents(p.self_minimum * 3 / wd);
         d.rates.C18 = "4.8";
       },
       true},
      {"kind 01 on sick leave with health of the self-insured",
       [](D1Declaration& d, P p, int wd) {
         d.days.C161 = wd - 5;
         d.days.C16A = 2;
         d.days.C162 = 3;
         d.days.C167 = (wd - 5) * 8;
         d.amounts.C17 = Cents(p.self_minimum * 3 / wd);
         // The same days as the case before, but C18 is 8, the health rate of the self-insured,
         // instead of 4.8.
         d.rates.C18 = "8";
       },
       false},
      {"kind 01 on maternity leave all month",
       [](D1Declaration& d, P p, int wd) {
         d.days.C161 = 0;
         d.days.C163 = wd;
         d.days.C167 = 0;
         // No working days or hours for the whole month. Income is only in C17, and C2221 drops to
         // 0.
         d.amounts.C21 = d.amounts.C29 = 0;
         d.amounts.C17 = p.self_minimum;
         d.rates.C18 = "4.8";
         d.rates.C2221 = "0";
       },
       true},
      {"kind 04 half time at half the minimum",
       [](D1Declaration& d, P p, int wd) {
         d.C12 = "04";
         d.days.c16.contract_hours = 4;
         d.days.C167 = wd * 4;
         // Half of the manager minimum, rounded up to the cent: 1486 * 50 = 74300 gives 743.00,
         // and 759.78 gives 379.89.
         d.amounts.C21 = d.amounts.C29 = std::ceil(p.manager_minimum * 50) / 100;
       },
       true},
      {"kind 04 half time under half the minimum",
       [](D1Declaration& d, P p, int wd) {
         d.C12 = "04";
         d.days.c16.contract_hours = 4;
         d.days.C167 = wd * 4;
         // The refused twin takes 3 off the same half minimum, e.g. 740.00 for 1486.
         d.amounts.C21 = d.amounts.C29 = std::ceil(p.manager_minimum * 50) / 100 - 3;
       },
       false},
      {"kind 16 with four months of summed time at four maximum incomes",
       [](D1Declaration& d, P p, int) {
         d.C12 = "16";
         // Month 2 of a four-month summed period. The ceiling then covers four months, e.g. 4 *
         // 3000 = 12000 in 2019.
         d.summed = {.period_months = 4, .month_in_period = 2};
         d.amounts.C21 = d.amounts.C29 = 4 * p.ceiling;
       },
       true},
      {"kind 16 with four months of summed time over four maximum incomes",
       [](D1Declaration& d, P p, int) {
         d.C12 = "16";
         d.summed = {.period_months = 4, .month_in_period = 2};
         d.amounts.C21 = d.amounts.C29 = 4 * p.ceiling + 1;
       },
       false},
      {"kind 12 at the minimum of the self-insured",
       [](D1Declaration& d, P p, int) { SelfInsured(d, p); }, true},
      {"kind 12 under the minimum of the self-insured",
       [](D1Declaration& d, P p, int) {
         SelfInsured(d, p);
         // Half the self minimum, e.g. 280.00 in 2019, which is below the accepted amount.
         d.amounts.C21 = Cents(p.self_minimum / 2);
       },
       false},
      {"kind 12 without sickness cover on sick leave",
       [](D1Declaration& d, P p, int wd) {
         SelfInsured(d, p);
         d.days.C161 = wd - 5;
         // Sick days in C162 for a kind 12 person without sickness cover must be refused by both
         // sides.
         d.days.C162 = 5;
       },
       false},
      {"kind 93 at the minimum wage",
       [](D1Declaration& d, P p, int) {
         d.C12 = "93";
         WithoutActivity(d);
         d.amounts.C21 = d.amounts.C29 = p.kind93_wage;
       },
       true},
      {"kind 93 under the minimum wage",
       [](D1Declaration& d, P p, int) {
         d.C12 = "93";
         WithoutActivity(d);
         d.amounts.C21 = d.amounts.C29 = p.kind93_wage / 2;
       },
       false},
      {"kind 41 under half the minimum wage",
       [](D1Declaration& d, P p, int) {
         d.C12 = "41";
         // Kind 41 is accepted under half the wage: 933 / 2 - 10 = 456.50 in 2019. The next case,
         // at 476.50, is refused.
         d.amounts.C21 = d.amounts.C29 = p.kind41_wage / 2 - 10;
       },
       true},
      {"kind 41 above half the minimum wage",
       [](D1Declaration& d, P p, int) {
         d.C12 = "41";
         d.amounts.C21 = d.amounts.C29 = p.kind41_wage / 2 + 10;
       },
       false},
      {"kind 42 at the minimum wage for the hours",
       [](D1Declaration& d, P p, int) {
         d.C12 = "42";
         d.amounts.C21 = d.amounts.C29 = p.kind42_wage;
       },
       true},
      {"kind 42 under the minimum wage for the hours",
       [](D1Declaration& d, P p, int) {
         d.C12 = "42";
         // 85 % of the wage, e.g. 933 * 0.85 = 793.05 in 2019.
         d.amounts.C21 = d.amounts.C29 = Cents(p.kind42_wage * 0.85);
       },
       false},
      {"kind 28, health only in unpaid leave",
       [](D1Declaration& d, P p, int) {
         UnpaidLeave(d, p);
         d.rates.C2801 = "8";
       },
       true},
      {"kind 28 with the health rate of before 2009",
       [](D1Declaration& d, P p, int) {
         UnpaidLeave(d, p);
         // A health rate of 6 instead of 8 in C2801, which both sides must refuse.
         d.rates.C2801 = "6";
       },
       false},
  };
}

// The TARV1 row the entry sheet stores for a declaration.
D1Record StoredRecord(const D1Declaration& d) {
  // Starts from DeclarationRecord, then overwrites the rate columns with the typed rate texts
  // parsed by ParseCDouble.
  D1Record r = DeclarationRecord(d);
  const D1RateTexts& t = d.rates;
  r.C18 = ParseCDouble(t.C18), r.C2001 = ParseCDouble(t.C2001), r.C2002 = ParseCDouble(t.C2002);
  r.C2201 = ParseCDouble(t.C2201), r.C2202 = ParseCDouble(t.C2202);
  r.C2211 = ParseCDouble(t.C2211), r.C2212 = ParseCDouble(t.C2212);
  r.C2221 = ParseCDouble(t.C2221), r.C2301 = ParseCDouble(t.C2301);
  r.C2501 = ParseCDouble(t.C2501), r.C2601 = ParseCDouble(t.C2601);
  r.C2602 = ParseCDouble(t.C2602), r.C2801 = ParseCDouble(t.C2801), r.C30 = ParseCDouble(t.C30);
  return r;
}

class EntryFileAgreement : public ::testing::Test {
 protected:
  // One database is built for the whole suite from the shipped data. Each case inserts its own row
  // and FileCodes deletes it again after export.
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>();
    BuildNewDatabase(dir_->File("VIDUZA.MDB"), DataDir());
    db_ = std::make_unique<Database>();
    db_->Open(dir_->File("VIDUZA.MDB"));
    Database& db = *db_;
    // All reference changes go into one transaction, committed only after the employer and person
    // are added.
    Transaction tx(db);
    // Kinds 41 and 42 with the rule rows of kind 01, so that only their minimum tells them
    // apart.
    for (const char* kind : {"41", "42"}) {
      db.Execute("INSERT INTO CELL120_201901 (C120, NAME) VALUES (?, 'Вид')", {kind});
      db.Execute("INSERT INTO ACTIVE_CELL12 (VALID) VALUES (?)", {kind});
      for (const char* table :
           {"VT01_201901_1", "VT01_201901_2", "VT01_202001_1", "VT01_202001_2", "VT02_201901"}) {
        // A temp table is needed because the rows are read from and inserted into the same table.
        // It is dropped each time so the next CREATE TEMP TABLE t succeeds.
        db.ExecuteScript(std::string("CREATE TEMP TABLE t AS SELECT * FROM ") + table +
                         " WHERE C12 = '01'; UPDATE t SET C12 = '" + kind + "'; INSERT INTO " +
                         table + " SELECT * FROM t; DROP TABLE t;");
      }
    }
    // The employer and the EGN that FullMonth uses, so both sides find them in the reference data.
    AddEmployer(db, kEmployer, Variant(), true);
    db.Execute(
        "INSERT INTO PEOPLE (EGN, TYPE_IDENT, FAMILY, INITIALS, INVALID) "
        "VALUES ('7501010010', '0', 'ИВАНОВ', 'ИП', 0)");
    tx.Commit();
  }
  static void TearDownTestSuite() {
    db_.reset();
    dir_.reset();
  }

  // The first refusal of the entry pages and the save's combination check, "" when accepted.
  static std::string EntryRefusal(const D1Declaration& d) {
    // Pages are checked in order from 1 to 5 and the first refusal wins. The combination check
    // runs only when every page passes.
    ReferenceCache cache(*db_);
    for (int page = 1; page <= 5; ++page) {
      if (const D1Verdict verdict = ValidateDeclarationPage(page, d, cache)) {
        return "page " + std::to_string(page) + ": " + verdict->message;
      }
    }
    const CombinationFailure failure = FinalCombinationCheck(d, cache);
    return failure == CombinationFailure::kNone ? "" : CombinationQuestion(failure);
  }

  // The codes the file checker gives the declaration stored, exported alone and read back.
  static std::vector<int> FileCodes(const D1Declaration& d) {
    Database& db = *db_;
    // Stores the row, exports that single id, then deletes the row before reading the file back,
    // so no case leaves its row behind for the next.
    const int64_t id = InsertD1Record(db, StoredRecord(d));
    const std::string path = dir_->File("export.txt");
    const SubmissionResult written = WriteSubmissionFile(db, {id}, path, ExportMode{});
    db.Execute("DELETE FROM TARV1 WHERE ID = ?", {id});
    EXPECT_TRUE(written.written);
    EXPECT_EQ(written.records, 1);
    ReferenceCache cache(db);
    D1FileReader reader(cache, 2026);
    reader.Load(ReadFileBytes(path));
    // ProcessBatch is called until it returns false, so every record is read before the codes are
    // inspected.
    while (reader.ProcessBatch()) {
    }
    // A file that does not read back as exactly one record gives {-1}. That list is non-empty, so
    // it counts as a refusal.
    if (reader.Records().size() != 1) return {-1};
    return reader.Records()[0].codes.List();
  }

  static std::unique_ptr<TempDir> dir_;
  static std::unique_ptr<Database> db_;
};
std::unique_ptr<TempDir> EntryFileAgreement::dir_;
std::unique_ptr<Database> EntryFileAgreement::db_;

TEST_F(EntryFileAgreement, EntryAndFileGiveTheSameVerdict) {
  for (const AgreementPeriod& p : kAgreementPeriods) {
    ReferenceCache calendar_cache(*db_);
    // Working days come from the reference calendar of that month, so FullMonth's days and hours
    // match what the checks expect.
    const int wd = calendar_cache.Calendar(p.year, p.month).WorkingDays();
    for (const AgreementCase& c : AgreementCases()) {
      SCOPED_TRACE(std::to_string(p.year) + "-" + std::to_string(p.month) + ": " + c.what);
      D1Declaration d = FullMonth(p, wd);
      c.edit(d, p, wd);
      const std::string refusal = EntryRefusal(d);
      const std::vector<int> codes = FileCodes(d);
      // Each side is compared with the expected verdict rather than with the other, so a case
      // fails when either side disagrees. The refusal text or the code list is printed for the
      // failing side.
      EXPECT_EQ(refusal.empty(), c.accepted) << refusal;
      EXPECT_EQ(codes.empty(), c.accepted) << ::testing::PrintToString(codes);
    }
  }
}

}  // namespace
}  // namespace tarv::test
