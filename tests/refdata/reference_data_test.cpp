// Integrity of the shipped reference data: the database that an installation builds must hold a
// consistent set of period-versioned tables for every month from January 2019 to December 2026,
// a working-day calendar that agrees with the public holidays, and a text for every code that the
// form 1 record checks can set.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/install.h"
#include "form1/code_pickers.h"
#include "form3/d3_file_check.h"
#include "form6/d6_line_checks.h"
#include "store/database.h"
#include "store/reference_tables.h"
#include "support/test_support.h"
#include "text/cp1251.h"

namespace tarv {
namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::weekday;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr int kFirstYear = 2019;
constexpr int kLastYear = 2026;

// A dated family: the DATEOFCHANGES column and the tables one change date names.
struct Family {
  const char* column;
  const char* prefix;
  std::vector<std::string> suffixes;
};
const std::vector<Family>& DatedFamilies() {
  static const std::vector<Family> families = {
      {"C120", "CELL120_", {""}},
      {"C122", "CELL122_", {""}},
      {"C123", "CELL123_", {""}},
      {"SOCIAL", "VT01_", {"_1", "_2"}},
      {"HEALTH", "VT02_", {""}},
      {"C21_MIN_MAX", "VT23_", {""}},
      {"C21_MIN_MAX_26", "VT23_", {"_26"}},
  };
  return families;
}

std::string PeriodKey(int y, int m) {
  char key[8];
  std::snprintf(key, sizeof key, "%04d%02d", y, m);
  return key;
}

// True when `value` equals, as a number, one of the "/"-separated numbers of `list`.
bool RateListHas(const std::string& list, double value) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find('/', start);
    if (end == std::string::npos) end = list.size();
    if (std::strtod(list.substr(start, end - start).c_str(), nullptr) == value) return true;
    start = end + 1;
  }
  return false;
}

class ShippedReferenceData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<test::TempDir>();
    BuildNewDatabase(dir_->File("VIDUZA.MDB"), test::DataDir());
    db_ = std::make_unique<Database>();
    db_->Open(dir_->File("VIDUZA.MDB"));
  }
  static void TearDownTestSuite() {
    db_.reset();
    dir_.reset();
  }

  static Database& db() { return *db_; }

  // The first column of every row.
  static std::vector<std::string> Texts(const std::string& sql, const Params& params = {}) {
    std::vector<std::string> out;
    for (Recordset rs = db().Query(sql, params); !rs.IsEOF(); rs.MoveNext()) {
      out.push_back(rs.GetField(0).AsText());
    }
    return out;
  }

  static std::vector<std::string> ChangeDates(const std::string& column) {
    return Texts("SELECT " + QuoteIdentifier(column) + " FROM DATEOFCHANGES WHERE " +
                 QuoteIdentifier(column) + " IS NOT NULL ORDER BY 1");
  }

  // The latest change date of the family not after the period key ("" when none).
  static std::string Resolve(const std::string& column, const std::string& key) {
    std::string result;
    for (const auto& d : ChangeDates(column)) {
      if (d > key) break;
      result = d;
    }
    return result;
  }

  static std::string Table(const std::string& name) {
    EXPECT_TRUE(IsSafeTableName(name)) << name;
    return QuoteIdentifier(name);
  }

  static std::set<std::string> Kinds(const std::string& sql) {
    auto v = Texts(sql);
    return {v.begin(), v.end()};
  }

  static std::unique_ptr<test::TempDir> dir_;
  static std::unique_ptr<Database> db_;
};
std::unique_ptr<test::TempDir> ShippedReferenceData::dir_;
std::unique_ptr<Database> ShippedReferenceData::db_;

TEST_F(ShippedReferenceData, EveryChangeDateNamesExistingTablesWithRows) {
  for (const auto& f : DatedFamilies()) {
    for (const auto& d : ChangeDates(f.column)) {
      ASSERT_TRUE(std::regex_match(d, std::regex(R"(\d{6})"))) << f.column << " " << d;
      for (const auto& s : f.suffixes) {
        const std::string name = f.prefix + d + s;
        ASSERT_TRUE(db().TableExists(name)) << f.column << " names " << name;
        EXPECT_GT(db().Scalar("SELECT COUNT(*) FROM " + Table(name)).AsInt(), 0) << name;
      }
    }
  }
  for (const auto& d : ChangeDates("ADD_VAL")) {
    EXPECT_EQ(db().Scalar("SELECT COUNT(*) FROM ADD_VAL WHERE PERIOD = ?", {d}).AsInt(), 1) << d;
  }
  for (const auto& d : ChangeDates("D3")) {
    EXPECT_GT(db().Scalar("SELECT COUNT(*) FROM VIDOSIGR WHERE N_DATE = ?", {d}).AsInt(), 0) << d;
  }
}

TEST_F(ShippedReferenceData, EveryDatedTableHasItsChangeDate) {
  struct Pattern {
    std::regex re;
    const char* column;
  };
  const std::vector<Pattern> patterns = {
      {std::regex(R"(CELL120_(\d{6}))"), "C120"},
      {std::regex(R"(CELL122_(\d{6}))"), "C122"},
      {std::regex(R"(CELL123_(\d{6}))"), "C123"},
      {std::regex(R"(VT01_(\d{6})_[12])"), "SOCIAL"},
      {std::regex(R"(VT02_(\d{6}))"), "HEALTH"},
      {std::regex(R"(VT23_(\d{6}))"), "C21_MIN_MAX"},
      {std::regex(R"(VT23_(\d{6})_26)"), "C21_MIN_MAX_26"},
  };
  const std::regex dated_prefix(R"((CELL12[023]|VT01|VT02|VT23)_.*)");
  int dated = 0;
  for (const auto& name : Texts("SELECT name FROM sqlite_master WHERE type = 'table'")) {
    if (!std::regex_match(name, dated_prefix)) continue;
    ++dated;
    bool matched = false;
    for (const auto& p : patterns) {
      std::smatch m;
      if (!std::regex_match(name, m, p.re)) continue;
      matched = true;
      const auto dates = ChangeDates(p.column);
      EXPECT_NE(std::find(dates.begin(), dates.end(), m[1].str()), dates.end())
          << name << " has no change date in " << p.column;
    }
    EXPECT_TRUE(matched) << name << " is not the name of a dated copy";
  }
  EXPECT_GT(dated, 0);
  const auto add_val_dates = ChangeDates("ADD_VAL");
  for (const auto& period : Texts("SELECT PERIOD FROM ADD_VAL")) {
    EXPECT_NE(std::find(add_val_dates.begin(), add_val_dates.end(), period), add_val_dates.end())
        << "ADD_VAL row " << period << " has no change date";
  }
  // The employer register reads the activity list of a year from CELL123_<year>01.
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    EXPECT_TRUE(db().TableExists("CELL123_" + std::to_string(y) + "01")) << y;
  }
}

// For every month: the kinds of the rule tables exist in the kinds table in force, and every
// kind of that table has rule rows, so that no kind can be chosen without rules to check it.
TEST_F(ShippedReferenceData, RuleTablesAndKindsTableAgreeInEveryMonth) {
  const auto not_null = Texts(
      "SELECT C16_4 FROM NOT_NULL UNION SELECT C161 FROM NOT_NULL UNION SELECT C162 FROM "
      "NOT_NULL UNION SELECT C167 FROM NOT_NULL UNION SELECT C168 FROM NOT_NULL UNION SELECT "
      "C16A FROM NOT_NULL UNION SELECT C21 FROM NOT_NULL UNION SELECT C29 FROM NOT_NULL UNION "
      "SELECT C31 FROM NOT_NULL UNION SELECT ZGVRS FROM NOT_NULL UNION SELECT VALID FROM "
      "ACTIVE_CELL12");
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    for (int m = 1; m <= 12; ++m) {
      const std::string key = PeriodKey(y, m);
      const std::string c120 = Resolve("C120", key), social = Resolve("SOCIAL", key),
                        health = Resolve("HEALTH", key);
      ASSERT_FALSE(c120.empty() || social.empty() || health.empty()) << key;
      const auto kinds = Kinds("SELECT C120 FROM " + Table("CELL120_" + c120));
      const std::map<std::string, std::set<std::string>> rules = {
          {"VT01_" + social + "_1", Kinds("SELECT C12 FROM " + Table("VT01_" + social + "_1"))},
          {"VT01_" + social + "_2", Kinds("SELECT C12 FROM " + Table("VT01_" + social + "_2"))},
          {"VT02_" + health, Kinds("SELECT C12 FROM " + Table("VT02_" + health))},
      };
      for (const auto& [table, rule_kinds] : rules) {
        EXPECT_EQ(rule_kinds, kinds) << table << " against CELL120_" << c120 << " for " << key;
      }
      for (const auto& k : not_null) {
        if (!k.empty()) {
          EXPECT_TRUE(kinds.count(k)) << "kind " << k << " unknown in " << key;
        }
      }
    }
  }
}

TEST_F(ShippedReferenceData, RuleCellsHoldPatternsAndRateLists) {
  const std::regex rate_list(R"(\d+(\.\d+)?(/\d+(\.\d+)?)*)");
  const std::set<std::string> patterns = {"0", ">0", ">=0"};
  const auto tzpb = Texts("SELECT ProcentTrZl FROM ProcentTrZl");
  const std::vector<std::string> vt01_patterns = {
      "C16",  "C161_16A", "C162", "C163", "C164", "C165", "C165_166", "C17",
      "C171", "C172",     "C19",  "C21",  "C24",  "C27",  "C29",      "C34"};
  const std::vector<std::string> vt01_rates = {"C1801", "C1802", "C2001", "C2002", "C2201", "C2202",
                                               "C222",  "C23",   "C25",   "C2601", "C2602", "C30"};
  auto check = [&](const std::string& table, const std::vector<std::string>& pattern_cols,
                   const std::vector<std::string>& rate_cols) {
    for (Recordset rs = db().Query("SELECT * FROM " + Table(table)); !rs.IsEOF(); rs.MoveNext()) {
      for (const auto& c : pattern_cols) {
        const std::string v = rs.Text(c);
        EXPECT_TRUE(patterns.count(v) || (c == "C16" && v == "20000"))
            << table << "." << c << "=" << v;
      }
      for (const auto& c : rate_cols) {
        EXPECT_TRUE(std::regex_match(rs.Text(c), rate_list))
            << table << "." << c << "=" << rs.Text(c);
      }
      // Seafarers (kind 92) pay the work-accident contribution at 1.1 % whatever the activity.
      if (rs.HasField("C222") && rs.Text("C222") != "0" && rs.Text("C12") != "92") {
        for (const auto& p : tzpb) {
          EXPECT_TRUE(RateListHas(rs.Text("C222"), std::strtod(p.c_str(), nullptr)))
              << table << " misses the work-accident rate " << p;
        }
      }
    }
  };
  for (const auto& d : ChangeDates("SOCIAL")) {
    check("VT01_" + d + "_1", vt01_patterns, vt01_rates);
    check("VT01_" + d + "_2", vt01_patterns, vt01_rates);
  }
  for (const auto& d : ChangeDates("HEALTH")) {
    check("VT02_" + d, {"C19_21", "C17_171", "C27"}, {"C18", "C2211", "C2212", "C28"});
  }
  EXPECT_EQ(db().Scalar("SELECT COUNT(*) FROM ADD_VAL WHERE NOT (C17 > 0 AND C21 > 0 AND C27 > 0 "
                        "AND C17_12 > 0)")
                .AsInt(),
            0);
}

// Ceilings and minimums in force at the dates where the law changed them: the maximum monthly
// insurable income and the lowest minimum of any activity and group, which is the floor of the
// budget law's annex in force (below the minimum wage in January-March 2022, January-July 2023
// and January-March 2025, when the annex of the year before still applied).
TEST_F(ShippedReferenceData, CeilingsAndMinimumsFollowTheLawByPeriod) {
  struct Case {
    const char* period;
    double max_income;
    double floor;
  };
  const Case cases[] = {
      {"201901", 3000, 560},
      {"201912", 3000, 560},
      {"202001", 3000, 610},
      {"202107", 3000, 650},
      {"202203", 3000, 650},
      {"202204", 3400, 710},
      {"202307", 3400, 710},
      {"202308", 3400, 780},
      {"202312", 3400, 780},
      {"202401", 3750, 933},
      {"202412", 3750, 933},
      {"202503", 3750, 933},
      {"202504", 4130, 1077},
      {"202512", 4130, 1077},
      // From 2026 in euro: the 2025 leva table converted at 1.95583 until July, then ЗБДОО 2026.
      {"202601", 2111.64, 550.66},
      {"202607", 2111.64, 550.66},
      {"202608", 2300, 620.20},
      {"202612", 2300, 620.20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.period);
    const std::string add_val = Resolve("ADD_VAL", c.period);
    EXPECT_EQ(db().Scalar("SELECT C21 FROM ADD_VAL WHERE PERIOD = ?", {add_val}).AsDouble(),
              c.max_income);
    const std::string vt23 = "VT23_" + Resolve("C21_MIN_MAX", c.period);
    EXPECT_EQ(db().Scalar("SELECT MIN(CAST(C21MIN AS REAL)) FROM " + Table(vt23)).AsDouble(),
              c.floor);
    EXPECT_LE(db().Scalar("SELECT MAX(CAST(C21MIN AS REAL)) FROM " + Table(vt23)).AsDouble(),
              c.max_income);
  }
}

// Minimums of the grid above the floor, as the annexes give them: managers of meat processing
// (activity 13, group 1) 1486 leva from 2019, 759.78 euro (the same converted) and 1292 euro
// from August 2026.
TEST_F(ShippedReferenceData, MinimumGridKeepsTheAnnexValuesAboveTheFloor) {
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    for (int m = 1; m <= 12; ++m) {
      const std::string key = PeriodKey(y, m);
      const std::string vt23 = Table("VT23_" + Resolve("C21_MIN_MAX", key));
      const double expected = y < 2026 ? 1486 : (m < 8 ? 759.78 : 1292);
      EXPECT_EQ(db().Scalar("SELECT CAST(C21MIN AS REAL) FROM " + vt23 +
                            " WHERE C123 = '13' AND C121 = '1'")
                    .AsDouble(),
                expected)
          << key;
    }
  }
  // More than the floor in 2024 wherever the law says so: 50 cells.
  EXPECT_EQ(
      db().Scalar("SELECT COUNT(*) FROM VT23_202401 WHERE CAST(C21MIN AS REAL) > 933").AsInt(), 50);
}

// The rates of a month with income for each kind of insured, by cohort, as КСО art. 6 and the
// budget laws set them and who pays them: field 22.1 (insurer, insured), the universal fund
// (26), field 22.2 (work accidents), and the health insurance (22.11, 22.12) of the insurer and
// the insured. Each rate admitted must come from one row; a rate not owed must be refused.
TEST_F(ShippedReferenceData, RatesOfEachKindFollowWhoIsInsuredForWhat) {
  struct Rates {
    const char* kind;
    const char* cohort;  // "_1" born before 1960, "_2" from 1960
    double insurer, insured, fund_insurer, fund_insured;
    bool work_accident;
    double health_insurer, health_insured;
    double refused_insured;  // a field 22.1 share of the insured that no row admits
  };
  const Rates cases[] = {
      {"01", "_1", 13.72, 10.58, 0, 0, true, 4.8, 3.2, 8.38},
      {"01", "_2", 10.92, 8.38, 2.8, 2.2, true, 4.8, 3.2, 10.58},
      {"02", "_2", 13.92, 8.38, 2.8, 2.2, true, 4.8, 3.2, 6.58},
      {"03", "_1", 16.72, 10.58, 0, 0, true, 4.8, 3.2, 8.78},
      {"04", "_2", 10.92, 8.38, 2.8, 2.2, true, 4.8, 3.2, 6.58},
      {"05", "_1", 24.3, 0, 0, 0, true, 8, 0, 10.58},
      {"05", "_2", 19.3, 0, 5, 0, true, 8, 0, 8.38},
      {"09", "_2", 10.32, 7.98, 2.8, 2.2, true, 4.8, 3.2, 8.38},
      {"10", "_2", 10.92, 8.38, 2.8, 2.2, true, 4.8, 3.2, 6.58},
      {"12", "_1", 0, 19.8, 0, 0, false, 0, 8, 18.3},
      {"12", "_2", 0, 18.3, 0, 5, false, 0, 8, 17.3},
      {"13", "_2", 0, 14.8, 0, 5, false, 0, 8, 13.8},
      {"14", "_2", 8.22, 6.58, 2.8, 2.2, false, 4.8, 3.2, 8.38},
      {"16", "_2", 10.92, 8.38, 2.8, 2.2, true, 4.8, 3.2, 6.58},
      {"24", "_2", 19.3, 0, 5, 0, true, 8, 0, 8.38},
      {"26", "_2", 10.92, 8.38, 2.8, 2.2, true, 4.8, 3.2, 6.58},
      {"27", "_2", 8.22, 6.58, 2.8, 2.2, false, 4.8, 3.2, 8.38},
      {"82", "_2", 10.92, 8.38, 2.8, 2.2, true, 4.8, 3.2, 6.58},
      {"86", "_2", 0, 14.8, 0, 5, false, 0, 8, 18.3},
      {"87", "_1", 0, 19.8, 0, 0, false, 0, 8, 23.3},
      {"91", "_2", 0, 14.8, 0, 5, false, 0, 8, 18.3},
      {"92", "_2", 0, 19.3, 0, 5, true, 0, 8, 14.8},
      {"93", "_2", 10.92, 8.38, 2.8, 2.2, true, 4.8, 3.2, 6.58},
      {"95", "_2", 13.92, 8.38, 2.8, 2.2, true, 4.8, 3.2, 6.58},
      {"96", "_2", 0, 18.3, 0, 5, false, 0, 8, 14.8},
      {"97", "_2", 8.22, 6.58, 2.8, 2.2, true, 4.8, 3.2, 8.38},
  };
  for (const auto& social : ChangeDates("SOCIAL")) {
    for (const Rates& c : cases) {
      SCOPED_TRACE(std::string(c.kind) + c.cohort + " of " + social);
      bool admitted = false, refused_admitted = false, accident_admitted = false;
      for (Recordset rs = db().Query("SELECT * FROM " + Table("VT01_" + social + c.cohort) +
                                         " WHERE C12 = ? AND C21 = '>0'",
                                     {c.kind});
           !rs.IsEOF(); rs.MoveNext()) {
        admitted |= RateListHas(rs.Text("C2201"), c.insurer) &&
                    RateListHas(rs.Text("C2202"), c.insured) &&
                    RateListHas(rs.Text("C2601"), c.fund_insurer) &&
                    RateListHas(rs.Text("C2602"), c.fund_insured);
        refused_admitted |= RateListHas(rs.Text("C2202"), c.refused_insured);
        accident_admitted |= rs.Text("C222") != "0";
        EXPECT_TRUE(RateListHas(rs.Text("C30"), 0) && rs.Text("C30") == "0")
            << "the guaranteed-receivables fund is not collected in 2019-2026";
      }
      EXPECT_TRUE(admitted);
      EXPECT_FALSE(refused_admitted) << c.refused_insured;
      EXPECT_EQ(accident_admitted, c.work_accident);
    }
  }
  for (const auto& health : ChangeDates("HEALTH")) {
    for (const Rates& c : cases) {
      SCOPED_TRACE(std::string(c.kind) + " of " + health);
      bool admitted = false;
      for (Recordset rs = db().Query(
               "SELECT * FROM " + Table("VT02_" + health) + " WHERE C12 = ? AND C19_21 = '>0'",
               {c.kind});
           !rs.IsEOF(); rs.MoveNext()) {
        admitted |= RateListHas(rs.Text("C2211"), c.health_insurer) &&
                    RateListHas(rs.Text("C2212"), c.health_insured);
      }
      EXPECT_TRUE(admitted) << c.health_insurer << "/" << c.health_insured;
    }
    // Health on the days the social insurance institute pays is 4.8 %, owed by the insurer (or
    // by the self-insured for themselves), never the full 8 %.
    for (Recordset rs = db().Query("SELECT C12, C18 FROM " + Table("VT02_" + health)); !rs.IsEOF();
         rs.MoveNext()) {
      EXPECT_FALSE(RateListHas(rs.Text("C18"), 8)) << rs.Text("C12");
    }
    EXPECT_GT(db().Scalar("SELECT COUNT(*) FROM " + Table("VT02_" + health) +
                          " WHERE C12 = '01' AND C17_171 = '>0' AND C18 = '4.8'")
                  .AsInt(),
              0);
  }
}

// Every main activity of a year has a minimum in every month of that year, with qualification
// groups of CELL121 only.
TEST_F(ShippedReferenceData, MinimumsCoverTheActivitiesOfTheYear) {
  const auto groups = Kinds("SELECT C121 FROM CELL121");
  EXPECT_EQ(groups, (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    const auto activities =
        Kinds("SELECT C123 FROM " + Table("CELL123_" + Resolve("C123", PeriodKey(y, 1))));
    for (int m = 1; m <= 12; ++m) {
      const std::string vt23 = "VT23_" + Resolve("C21_MIN_MAX", PeriodKey(y, m));
      const auto covered = Kinds("SELECT C123 FROM " + Table(vt23));
      for (const auto& a : activities) {
        EXPECT_TRUE(covered.count(a)) << "activity " << a << " has no minimum in " << vt23;
      }
      for (const auto& g : Kinds("SELECT C121 FROM " + Table(vt23))) {
        EXPECT_TRUE(groups.count(g)) << vt23 << " group " << g;
      }
    }
  }
}

// The expected calendar, computed from the rules of the Labour Code (art. 154): weekends, the
// official holidays, the Orthodox Easter days, a rest day for every holiday other than the
// Easter days that falls on a Saturday or Sunday (the next working days in order), and the
// rest days the Council of Ministers declared in these years.
std::set<sys_days> NonWorkingWeekdays(int y) {
  std::set<sys_days> holidays;
  auto date = [y](unsigned m, unsigned d) { return sys_days{year{y} / month{m} / day{d}}; };
  const std::vector<sys_days> fixed = {date(1, 1),   date(3, 3),  date(5, 1),  date(5, 6),
                                       date(5, 24),  date(9, 6),  date(9, 22), date(12, 24),
                                       date(12, 25), date(12, 26)};
  holidays.insert(fixed.begin(), fixed.end());
  // Orthodox Easter: Meeus's Julian computus, shifted by 13 days to the Gregorian calendar.
  const int a = y % 4, b = y % 7, c = y % 19, d = (19 * c + 15) % 30,
            e = (2 * a + 4 * b - d + 34) % 7;
  const sys_days julian_easter = date(static_cast<unsigned>((d + e + 114) / 31),
                                      static_cast<unsigned>((d + e + 114) % 31 + 1));
  const sys_days easter = julian_easter + days{13};
  for (int offset : {-2, -1, 0, 1}) holidays.insert(easter + days{offset});
  auto is_weekend = [](sys_days dt) {
    const weekday w{dt};
    return w == std::chrono::Saturday || w == std::chrono::Sunday;
  };
  std::set<sys_days> rest = holidays;
  for (const auto& h : fixed) {
    if (!is_weekend(h)) continue;
    sys_days next = h + days{1};
    while (is_weekend(next) || rest.count(next)) next += days{1};
    rest.insert(next);
  }
  // The euro changeover: rest days declared once by the Council of Ministers.
  if (y == 2025) rest.insert(date(12, 31));
  if (y == 2026) rest.insert(date(1, 2));
  std::set<sys_days> out;
  for (const auto& r : rest) {
    if (!is_weekend(r)) out.insert(r);
  }
  return out;
}

TEST_F(ShippedReferenceData, KalendarAgreesWithThePublicHolidays) {
  const std::map<int, int> published_working_days = {{2019, 249}, {2020, 250}, {2021, 249},
                                                     {2022, 248}, {2023, 248}, {2024, 251},
                                                     {2025, 248}, {2026, 248}};
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    Recordset rs = db().Query("SELECT * FROM KALENDAR WHERE YEAR = ?", {std::to_string(y)});
    ASSERT_FALSE(rs.IsEOF()) << "no calendar for " << y;
    const auto off = NonWorkingWeekdays(y);
    int year_total = 0;
    for (unsigned m = 1; m <= 12; ++m) {
      char column[3];
      std::snprintf(column, sizeof column, "%02u", m);
      const std::string text = rs.Text(column);
      const unsigned length =
          static_cast<unsigned>(year_month_day{year{y} / month{m} / std::chrono::last}.day());
      ASSERT_EQ(text.size(), length) << y << "-" << column;
      std::string expected;
      for (unsigned dd = 1; dd <= length; ++dd) {
        const sys_days dt{year{y} / month{m} / day{dd}};
        const weekday w{dt};
        const bool weekend = w == std::chrono::Saturday || w == std::chrono::Sunday;
        expected += (weekend || off.count(dt)) ? '0' : '1';
      }
      EXPECT_EQ(text, expected) << y << "-" << column;
      for (char ch : text) year_total += ch == '1';
    }
    EXPECT_EQ(year_total, published_working_days.at(y)) << y;
  }
}

TEST_F(ShippedReferenceData, ErrorsDescribeEveryRecordCheckCode) {
  std::vector<int> codes;
  auto range = [&codes](int from, int to) {
    for (int c = from; c <= to; ++c) codes.push_back(c);
  };
  // Field rules.
  range(1, 35);
  range(37, 81);
  range(82, 95);
  codes.insert(codes.end(), {130, 131, 133, 134, 153, 162, 178, 179, 183, 185, 186});
  // Conflicts with earlier records, the tag at the end of the record, the periods.
  codes.insert(codes.end(), {152, 153, 154, 156, 157, 173, 174, 129, 96, 142});
  // The reader's own: a year other than the file's, a line not in the layout of its year.
  codes.insert(codes.end(), {155, 158});
  // Field 16, variants 1 and 2, then 3 to 5.
  codes.insert(codes.end(), {98,  99,  175, 176, 177, 100, 101, 102, 103, 104, 29,  180, 148,
                             149, 105, 106, 136, 137, 107, 135, 138, 140, 141, 143, 144, 145,
                             150, 108, 109, 110, 111, 112, 113, 114, 115, 97,  36,  128, 127});
  codes.insert(codes.end(),
               {181, 182, 198, 199, 200, 202, 203, 204, 190, 28, 191, 192, 187, 193, 194, 188});
  // Amounts.
  codes.insert(codes.end(), {116, 117, 118, 119, 120, 205, 121, 132, 164, 160, 159, 161, 123,
                             122, 163, 169, 170, 171, 165, 166, 167, 168, 124, 125, 126, 195});
  EXPECT_EQ(db().Scalar("SELECT COUNT(*) - COUNT(DISTINCT Kod) FROM ERRORS").AsInt(), 0);
  for (int code : std::set<int>(codes.begin(), codes.end())) {
    const std::string text =
        db().Scalar("SELECT Descr FROM ERRORS WHERE Kod = ?", {Variant(int64_t{code})}).AsText();
    EXPECT_FALSE(text.empty()) << "no text for code " << code;
    EXPECT_LE(Utf8ToCodePoints(text).size(), 254u) << code;
    bool all_mapped = true;
    Utf8ToCp1251(text, &all_mapped);
    EXPECT_TRUE(all_mapped) << "code " << code << " cannot be written in Windows-1251";
  }
}

// Every code the form 6 file checker can give has its text, which the error report and the
// findings box show.
TEST_F(ShippedReferenceData, ErrorsD6DescribeEveryFileCheckCode) {
  EXPECT_EQ(db().Scalar("SELECT COUNT(*) - COUNT(DISTINCT Kod) FROM ERRORSD6").AsInt(), 0);
  for (int code : D6CheckCodes()) {
    const std::string text =
        db().Scalar("SELECT Descr FROM ERRORSD6 WHERE Kod = ?", {Variant(int64_t{code})}).AsText();
    EXPECT_FALSE(text.empty()) << "no text for code " << code;
    EXPECT_LE(Utf8ToCodePoints(text).size(), 254u) << code;
    bool all_mapped = true;
    Utf8ToCp1251(text, &all_mapped);
    EXPECT_TRUE(all_mapped) << "code " << code << " cannot be written in Windows-1251";
  }
  // A column's code names its column.
  for (int n = 1; n <= 4; ++n) {
    const std::string text = db().Scalar("SELECT Descr FROM ERRORSD6 WHERE Kod = ?",
                                         {Variant(int64_t{d6code::kKindOfYear + n - 1})})
                                 .AsText();
    EXPECT_NE(text.find("колона " + std::to_string(n)), std::string::npos) << text;
  }
}

// Every code the form 3 file checker can give has its text; the kinds of form 3 carry the
// health rate.
TEST_F(ShippedReferenceData, ErrorsD3DescribeEveryFileCheckCode) {
  EXPECT_EQ(db().Scalar("SELECT COUNT(*) - COUNT(DISTINCT Kod) FROM ERRORSD3").AsInt(), 0);
  for (int code = 1; code <= kD3LastCode; ++code) {
    const std::string text =
        db().Scalar("SELECT Descr FROM ERRORSD3 WHERE Kod = ?", {Variant(int64_t{code})}).AsText();
    EXPECT_FALSE(text.empty()) << "no text for code " << code;
    EXPECT_LE(Utf8ToCodePoints(text).size(), 254u) << code;
    bool all_mapped = true;
    Utf8ToCp1251(text, &all_mapped);
    EXPECT_TRUE(all_mapped) << "code " << code << " cannot be written in Windows-1251";
  }
  const std::string n_date = ResolveVidosigrDate(db(), "202612");
  ASSERT_FALSE(n_date.empty());
  const std::optional<VidosigrRow> kind50 = FindVidosigr(db(), n_date, "50");
  ASSERT_TRUE(kind50.has_value());
  EXPECT_EQ(kind50->PROCVN, "8");
  // The entry's "?" finds the kinds through the D3 change dates.
  const CD3KindPicker picker(db(), "202612", "121212120", "50");
  ASSERT_GT(picker.RowCount(), 0u);
  EXPECT_EQ(picker.Choose(), std::optional<std::string>("50"));
}

// What the rules of a typical regular declaration of kind 01 look up in every month of 2024 and
// of 2026 (the first year in euro): a full month, group 2 in activity 70, economic activity
// 6201, income 2000 leva resp. 1500 euro, work-accident rate 0.5, for a person born before 1960
// and one born later.
TEST_F(ShippedReferenceData, TypicalKind01DeclarationFindsItsRules) {
  struct Year {
    int year;
    double income;
  };
  for (const Year& y : {Year{2024, 2000}, Year{2026, 1500}})
    for (int m = 1; m <= 12; ++m) {
      const std::string key = PeriodKey(y.year, m);
      SCOPED_TRACE(key);
      std::map<std::string, std::string> date;
      for (const char* family :
           {"C120", "C122", "C123", "SOCIAL", "HEALTH", "C21_MIN_MAX", "ADD_VAL"}) {
        date[family] = Resolve(family, key);
        ASSERT_FALSE(date[family].empty()) << family;
      }
      EXPECT_EQ(date["C123"], PeriodKey(y.year, 1));
      EXPECT_TRUE(
          db().Scalar("SELECT 1 FROM " + Table("CELL120_" + date["C120"]) + " WHERE C120 = '01'")
              .AsInt());
      EXPECT_TRUE(db().Scalar("SELECT 1 FROM ACTIVE_CELL12 WHERE VALID = '01'").AsInt());
      EXPECT_TRUE(db().Scalar("SELECT 1 FROM NOT_NULL WHERE C21 = '01'").AsInt());
      EXPECT_FALSE(db().Scalar("SELECT 1 FROM NOT_NULL WHERE C16_4 = '01'").AsInt());
      EXPECT_TRUE(
          db().Scalar("SELECT 1 FROM " + Table("CELL122_" + date["C122"]) + " WHERE NKID = '6201'")
              .AsInt());
      EXPECT_TRUE(
          db().Scalar("SELECT 1 FROM " + Table("CELL123_" + date["C123"]) + " WHERE C123 = '70'")
              .AsInt());
      EXPECT_FALSE(db().Scalar("SELECT NAME FROM CELL121 WHERE C121 = '2'").AsText().empty());

      // Social insurance: a row for the day pattern of a full month with income, whose rate
      // lists admit the statutory percentages of each cohort.
      const std::string pattern =
          " WHERE C12 = '01' AND C16 = '>0' AND C161_16A = '>0' AND C162 = '0' AND C163 = '0' "
          "AND C164 IN ('0', '>=0') AND C165 IN ('0', '>=0') AND C19 = '0' AND C21 = '>0' "
          "AND C222 <> '0' AND C34 IN ('>=0', '>0') AND C29 IN ('>=0', '>0')";
      struct Cohort {
        const char* suffix;
        double employer, insured, fund_employer, fund_insured;
      };
      for (const Cohort& c :
           {Cohort{"_1", 13.72, 10.58, 0, 0}, Cohort{"_2", 10.92, 8.38, 2.8, 2.2}}) {
        Recordset rs =
            db().Query("SELECT * FROM " + Table("VT01_" + date["SOCIAL"] + c.suffix) + pattern);
        ASSERT_FALSE(rs.IsEOF()) << c.suffix;
        EXPECT_TRUE(RateListHas(rs.Text("C2201"), c.employer)) << c.suffix;
        EXPECT_TRUE(RateListHas(rs.Text("C2202"), c.insured)) << c.suffix;
        EXPECT_TRUE(RateListHas(rs.Text("C2601"), c.fund_employer)) << c.suffix;
        EXPECT_TRUE(RateListHas(rs.Text("C2602"), c.fund_insured)) << c.suffix;
        EXPECT_TRUE(RateListHas(rs.Text("C222"), 0.5)) << c.suffix;
        EXPECT_TRUE(RateListHas(rs.Text("C30"), 0)) << c.suffix;
      }
      Recordset health = db().Query(
          "SELECT * FROM " + Table("VT02_" + date["HEALTH"]) +
          " WHERE C12 = '01' AND C19_21 IN ('>0', '>=0') AND C17_171 = '0' AND C27 = '0'");
      ASSERT_FALSE(health.IsEOF());
      EXPECT_TRUE(RateListHas(health.Text("C2211"), 4.8));
      EXPECT_TRUE(RateListHas(health.Text("C2212"), 3.2));
      EXPECT_TRUE(RateListHas(health.Text("C18"), 0));

      const Variant minimum =
          db().Scalar("SELECT C21MIN FROM " + Table("VT23_" + date["C21_MIN_MAX"]) +
                      " WHERE C123 = '70' AND C121 = '2'");
      ASSERT_FALSE(minimum.IsNull());
      EXPECT_LE(std::strtod(minimum.AsText().c_str(), nullptr), y.income);
      EXPECT_GE(
          db().Scalar("SELECT C21 FROM ADD_VAL WHERE PERIOD = ?", {date["ADD_VAL"]}).AsDouble(),
          y.income);
      char column[3];
      std::snprintf(column, sizeof column, "%02d", m);
      const std::string month_days =
          db().Scalar("SELECT " + QuoteIdentifier(column) + " FROM KALENDAR WHERE YEAR = ?",
                      {std::to_string(y.year)})
              .AsText();
      EXPECT_FALSE(month_days.empty());
    }
}

TEST_F(ShippedReferenceData, CodeListsHaveTheirFormats) {
  EXPECT_EQ(Texts("SELECT ID_PAYMENT FROM PAYMENT ORDER BY ID_PAYMENT"),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(
      db().Scalar("SELECT COUNT(*) FROM PAYMENT WHERE PAYMENT IS NULL OR PAYMENT = ''").AsInt(), 0);

  // The statement screens keep at most 245 countries, listed by ID.
  const int64_t countries = db().Scalar("SELECT COUNT(*) FROM Countries").AsInt();
  EXPECT_GT(countries, 200);
  EXPECT_LE(countries, 245);
  EXPECT_EQ(db().Scalar("SELECT COUNT(DISTINCT ID) FROM Countries WHERE ID BETWEEN 1 AND ?",
                        {Variant(countries)})
                .AsInt(),
            countries);
  EXPECT_EQ(db().Scalar("SELECT COUNT(DISTINCT KOD) FROM Countries").AsInt(), countries);
  EXPECT_EQ(db().Scalar("SELECT NAME_C FROM Countries WHERE KOD = 'BG'").AsText(), "България");

  const std::regex two_digits(R"(\d\d)"), four_digits(R"(\d{4})");
  for (const auto& d : ChangeDates("C120")) {
    for (const auto& k : Texts("SELECT C120 FROM " + Table("CELL120_" + d)))
      EXPECT_TRUE(std::regex_match(k, two_digits)) << k;
  }
  for (const auto& d : ChangeDates("C123")) {
    for (const auto& k : Texts("SELECT C123 FROM " + Table("CELL123_" + d)))
      EXPECT_TRUE(std::regex_match(k, two_digits)) << k;
  }
  for (const auto& d : ChangeDates("C122")) {
    const auto codes = Texts("SELECT NKID FROM " + Table("CELL122_" + d));
    EXPECT_EQ(codes.size(), 615u);  // the classes of КИД-2008
    for (const auto& k : codes) EXPECT_TRUE(std::regex_match(k, four_digits)) << k;
  }
}

}  // namespace
}  // namespace tarv
