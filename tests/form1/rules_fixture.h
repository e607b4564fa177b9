// A small reference database for the form 1 rule tests: two versions of the rules, one from
// January 2003 and one from January 2020, so that December 2019 and January 2020 read different
// ceilings, minimum incomes, rate lists and pattern rows; a weekday calendar for 2003 to 2026.
#pragma once

#include <chrono>
#include <map>
#include <string>

#include "form1/d1_rules.h"
#include "support/test_support.h"

namespace tarv::test {

// Monday to Friday are working days, there are no holidays.
inline std::string WeekdayCalendar(int year, int month) {
  using namespace std::chrono;
  // Builds one character per day of the month: '1' for Monday to Friday and '0' for Saturday and
  // Sunday. December 2019 gives 31 characters starting with '0', because the 1st was a Sunday.
  const year_month ym{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)}};
  // ym / last is the last day of the month, so the length follows leap years: February 2020 gives
  // 29 and February 2019 gives 28.
  const unsigned length = static_cast<unsigned>((ym / std::chrono::last).day());
  std::string digits;
  for (unsigned d = 1; d <= length; ++d) {
    // Converting the year_month_day to sys_days yields the weekday of that date.
    const weekday wd{sys_days{ym / std::chrono::day{d}}};
    digits.push_back(wd == Saturday || wd == Sunday ? '0' : '1');
  }
  return digits;
}

inline int WeekdayCount(int year, int month) {
  int n = 0;
  // Adds the digit values of the calendar string, giving the number of weekdays. December 2019
  // gives 22: four full weeks give 20, and the 30th and 31st are a Monday and a Tuesday.
  for (char c : WeekdayCalendar(year, month)) n += c - '0';
  return n;
}

using Cells = std::map<std::string, std::string>;

// Rows added after construction through Social, Health, NotNull, Minimum or Ceilings go in outside
// the constructor's transaction. Tests call them before building a ReferenceCache.
class RulesFixture {
 public:
  RulesFixture() {
    // The schema comes first because every insert below expects its tables. dir_ is already
    // constructed here because it is declared before db_.
    CreateSchemaDatabase(db_, dir_.File("VIDUZA.MDB"));
    // All setup inserts run in one transaction, committed at the end of the constructor.
    Transaction tx(db_);
    // The first change row dates every list from 200301. The second moves only SOCIAL, HEALTH,
    // C21_MIN_MAX, C21_MIN_MAX_26 and ADD_VAL to 202001. So the C120, C122 and C123 code lists
    // keep their 2003 version in 2020, and a 2002 declaration precedes both rows.
    db_.Execute(
        "INSERT INTO DATEOFCHANGES (C120, C122, C123, SOCIAL, HEALTH, C21_MIN_MAX, ADD_VAL) "
        "VALUES ('200301', '200301', '200301', '200301', '200301', '200301', '200301')");
    db_.Execute(
        "INSERT INTO DATEOFCHANGES (SOCIAL, HEALTH, C21_MIN_MAX, C21_MIN_MAX_26, ADD_VAL) "
        "VALUES ('202001', '202001', '202001', '202001', '202001')");
    // One table per list and version, named by the month in DATEOFCHANGES. Each VT01 table exists
    // with suffixes _1 and _2 because Social writes to both.
    for (const char* table : {"CELL120_200301", "CELL122_200301", "CELL123_200301", "VT01_200301_1",
                              "VT01_200301_2", "VT02_200301", "VT23_200301", "VT01_202001_1",
                              "VT01_202001_2", "VT02_202001", "VT23_202001", "VT23_202001_26"}) {
      CreateDatedTable(db_, table);
    }
    for (const char* kind :
         {"01", "12", "15", "16", "19", "20", "22", "23", "26", "28", "41", "42", "71",
          "85", "87", "88", "90", "91", "92", "93", "94", "96", "97", "98", "99"}) {
      // Kinds known to the C120 list. 55 is absent, which the code field test relies on.
      db_.Execute("INSERT INTO CELL120_200301 (C120, NAME) VALUES (?, 'вид')", {kind});
    }
    for (const char* code : {"0111", "5510", "5610", "5611"}) {
      // Activity codes for 12.2. 0111 is the one WorkingMonth uses, and 9999 is absent for the
      // unknown 12.2 case.
      db_.Execute("INSERT INTO CELL122_200301 (NKID, NAME_NKID) VALUES (?, 'дейност')", {code});
    }
    for (const char* code : {"01", "60", "90", "99"}) {
      // C123 codes. 01 belongs to the base declaration, and 99 is used by the kind 94 case.
      db_.Execute("INSERT INTO CELL123_200301 (C123, NAME) VALUES (?, 'дейност')", {code});
    }
    for (const char* kind : {"01", "16", "19", "20", "26", "41", "42", "94", "97"}) {
      // Kinds listed as active. Kinds 12 and 93 are not listed, which the page 2 cases without a
      // group rely on.
      db_.Execute("INSERT INTO ACTIVE_CELL12 (VALID) VALUES (?)", {kind});
    }
    // Each call adds one NOT_NULL row per kind, with only the named column set.
    NotNull("C16_4", {"12", "15", "28", "85", "90"});
    NotNull("C167", {"12"});
    NotNull("C21", {"01", "19", "20", "26"});
    NotNull("C29", {"01"});
    NotNull("C31", {"01", "41", "90"});
    // Minimum income rows keyed by activity C123 and group C121. Activity 01 has only group 3, so
    // group 4 finds no row. The VT23_202001 rows apply from January 2020.
    Minimum("VT23_200301", "01", "3", "560");
    Minimum("VT23_200301", "60", "5", "600");
    Minimum("VT23_200301", "90", "5", "650");
    Minimum("VT23_202001", "01", "3", "610");
    Minimum("VT23_202001", "60", "5", "620");
    Minimum("VT23_202001", "90", "5", "700");
    Minimum("VT23_202001_26", "01", "3", "300");
    // Ceilings per period, in the order of the ADD_VAL columns. In 2020 most of them rise, e.g.
    // C17 goes from 2600 to 3400.
    Ceilings("200301", 2600, 2600, 2600, 1300, 3000, 3000, 3000, 400);
    Ceilings("202001", 3400, 3400, 3400, 1700, 3400, 3400, 3400, 500);
    // One KALENDAR row per year: the year, then the twelve month strings in column order 01 to 12.
    for (int year = 2003; year <= 2026; ++year) {
      Params params{std::to_string(year)};
      for (int month = 1; month <= 12; ++month) params.emplace_back(WeekdayCalendar(year, month));
      db_.Execute(
          "INSERT INTO KALENDAR (YEAR, \"01\", \"02\", \"03\", \"04\", \"05\", \"06\", \"07\", "
          "\"08\", \"09\", \"10\", \"11\", \"12\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          params);
    }
    // Kind 01, working: the rates of 2003 and those of 2020 differ.
    Social("200301", "01", {{"C2201", "14.3/14.8"}});
    // From 202001, kind 01 reads 14.6, the C2201 that WorkingMonth gives for 2020 and later.
    Social("202001", "01", {{"C2201", "14.6"}});
    // Kind 01 on sick leave (16.2 > 0).
    Social("200301", "01", {{"C162", ">0"}, {"C2201", "14.3/14.8"}});
    // Kind 01 with field 16 zero (health only).
    Social("200301", "01", ZeroDays());
    // The 2020 version gets the same zero-days row as 2003.
    Social("202001", "01", ZeroDays());
    // C2211 rows for kind 01: 4.8 and 5.0 are the values WorkingMonth picks by year.
    Health("200301", "01", {{"C2211", "4.8"}});
    Health("202001", "01", {{"C2211", "5.0"}});
    tx.Commit();
  }

  // Gives tests the database from which each ReferenceCache is built.
  Database& db() { return db_; }

  // The cells of a VT01 row of a working person; `cells` overrides them. Written to both
  // suffixes unless `suffix` is "1" or "2".
  void Social(const std::string& date, const std::string& kind, const Cells& cells,
              const std::string& suffix = "") {
    // Defaults of a working person's VT01 row. Entries of cells replace these by column name or
    // add columns not listed here.
    Cells row = {{"C16", ">0"},     {"C161_16A", ">0"}, {"C162", "0"},     {"C163", "0"},
                 {"C164", ">=0"},   {"C165", ">=0"},    {"C165_166", "0"}, {"C17", "0"},
                 {"C171", "0"},     {"C172", "0"},      {"C19", "0"},      {"C21", ">0"},
                 {"C24", "0"},      {"C27", "0"},       {"C29", ">=0"},    {"C34", ">=0"},
                 {"C1801", "0"},    {"C1802", "0"},     {"C2001", "0"},    {"C2002", "0"},
                 {"C2201", "14.3"}, {"C2202", "10.58"}, {"C222", "0.4"},   {"C23", "0"},
                 {"C25", "0"},      {"C2601", "2.8"},   {"C2602", "2.2"},  {"C30", "0/0.1"}};
    for (const auto& [column, text] : cells) row[column] = text;
    // C12 is set after the overrides, so a C12 entry in cells is always replaced by kind.
    row["C12"] = kind;
    for (const char* s : {"1", "2"}) {
      // An empty suffix writes both tables, and "1" or "2" skips the other one. Any other value
      // writes nothing.
      if (!suffix.empty() && suffix != s) continue;
      Insert("VT01_" + date + "_" + s, row);
    }
  }

  void Health(const std::string& date, const std::string& kind, const Cells& cells) {
    // Defaults of a VT02 row, overridden by cells as in Social. There is a single VT02 table per
    // version, so no suffix.
    Cells row = {{"C18", "0"},      {"C2211", "4.8"}, {"C2212", "3.2"}, {"C28", "0"},
                 {"C19_21", ">=0"}, {"C17_171", "0"}, {"C27", "0"}};
    for (const auto& [column, text] : cells) row[column] = text;
    row["C12"] = kind;
    Insert("VT02_" + date, row);
  }

  // Overrides that zero the day counts and rates of a VT01 row, for the row of kind 01 with field
  // 16 zero.
  static Cells ZeroDays() {
    return {{"C16", "0"},   {"C161_16A", "0"}, {"C164", "0"},  {"C165", "0"},
            {"C21", "0"},   {"C2201", "0"},    {"C2202", "0"}, {"C222", "0"},
            {"C2601", "0"}, {"C2602", "0"},    {"C30", "0"}};
  }

  void NotNull(const std::string& column, std::initializer_list<const char*> kinds) {
    for (const char* kind : kinds) {
      // The column name is pasted into the SQL text, while the kind is bound as a parameter.
      db_.Execute("INSERT INTO NOT_NULL (" + column + ") VALUES (?)", {kind});
    }
  }

  void Minimum(const std::string& table, const char* activity, const char* group,
               const char* minimum) {
    // The table name is pasted into the SQL, so it must be one of the VT23 tables created above.
    db_.Execute("INSERT INTO " + table + " (C123, C121, C21MIN) VALUES (?, ?, ?)",
                {activity, group, minimum});
  }

  void Ceilings(const char* period, double c17, double c171, double c172, double c17_12, double c19,
                double c21, double c27, double c27_15) {
    // The eight ceilings are bound as numbers and the period as text.
    db_.Execute(
        "INSERT INTO ADD_VAL (PERIOD, C17, C171, C172, C17_12, C19, C21, C27, C27_15) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {period, c17, c171, c172, c17_12, c19, c21, c27, c27_15});
  }

 private:
  void Insert(const std::string& table, const Cells& row) {
    std::string columns, marks;
    Params params;
    // Columns, placeholders and parameters come from the same pass over the map, so the Nth
    // placeholder binds the Nth column. The map keeps columns sorted by name.
    for (const auto& [column, text] : row) {
      columns += (columns.empty() ? "" : ", ") + column;
      marks += marks.empty() ? "?" : ", ?";
      params.emplace_back(text);
    }
    // The table name is double-quoted in the SQL. Both callers always set C12, so the column list
    // is never empty.
    db_.Execute("INSERT INTO \"" + table + "\" (" + columns + ") VALUES (" + marks + ")", params);
  }

  // Declared before db_, so it is constructed first and destroyed last, and the directory of the
  // database file outlives db_.
  TempDir dir_;
  Database db_;
};

// A declaration of kind 01 for a full working month that passes every page: 8 hours a day,
// income 1000, the rates of its version of the rules.
inline D1Declaration WorkingMonth(int year, int month) {
  // Fields not set below keep their D1Declaration defaults.
  D1Declaration d;
  d.year = year;
  d.month = month;
  d.EIK = "121082521";
  d.EGN = "7501010010";
  d.FAMILY = "ИВАНОВ";
  d.INITIALS = "ИП";
  d.C12 = "01";
  d.C121 = "3";
  d.C122 = "0111";
  d.C123 = "01";
  // Days and hours follow the weekday count. December 2019 has 22 weekdays, giving C161 = 22 and
  // C167 = 176 hours at 8 a day.
  const int wm = WeekdayCount(year, month);
  d.days.c16 = {0, wm, 8, 8};
  d.days.C161 = wm;
  d.days.C167 = wm * 8;
  d.amounts.C21 = 1000;
  d.amounts.C29 = 1000;
  d.amounts.C31 = 800;
  d.amounts.C31A = 80;
  d.amounts.C34 = 700;
  // C2201 and C2211 switch at 2020 to match the VT01 and VT02 rows of the version the month reads.
  // The other rates are the same for every year.
  d.rates = {.C18 = "0",
             .C1801 = "0",
             .C1802 = "0",
             .C2001 = "0",
             .C2002 = "0",
             .C2201 = year >= 2020 ? "14.6" : "14.3",
             .C2202 = "10.58",
             .C2211 = year >= 2020 ? "5.0" : "4.8",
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

}  // namespace tarv::test

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tarv::test {

// One declaration of a table of cases: `edit` turns the page's passing declaration into the
// case; a failing case names the message and the focus.
struct RuleCase {
  // Passed to SCOPED_TRACE, so every failure names its case.
  std::string name;
  // Applied to a copy of the base declaration, never to the base itself.
  std::function<void(D1Declaration&)> edit;
  bool fails = false;
  // Compared exactly with the verdict message, and only when fails is true.
  std::string message;
  // Expected focus. It is kNone for passing cases and for a failure that points at no field.
  D1Field focus = D1Field::kNone;
};

// A case that must produce no verdict, so message and focus stay empty.
inline RuleCase Passes(std::string name, std::function<void(D1Declaration&)> edit) {
  return {std::move(name), std::move(edit), false, "", D1Field::kNone};
}

// A case that must produce a verdict with exactly this message and focus.
inline RuleCase Fails(std::string name, std::function<void(D1Declaration&)> edit,
                      std::string message, D1Field focus) {
  return {std::move(name), std::move(edit), true, std::move(message), focus};
}

// Runs every case on `page`, each with a fresh cache (as one opened declaration has).
inline void ExpectCases(RulesFixture& fx, int page, const D1Declaration& base,
                        const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from its own copy, so one case's edit never reaches the next.
    D1Declaration d = base;
    c.edit(d);
    // A new cache per case, so nothing read for one case is reused by the next.
    ReferenceCache cache(fx.db());
    const D1Verdict verdict = ValidateDeclarationPage(page, d, cache);
    if (!c.fails) {
      // gtest evaluates the streamed text only when the expectation fails, that is when a verdict
      // exists, so verdict-> is valid there.
      EXPECT_FALSE(verdict.has_value()) << verdict->message;
      continue;
    }
    // ASSERT returns from ExpectCases, so a missing verdict also skips the remaining cases.
    ASSERT_TRUE(verdict.has_value());
    EXPECT_EQ(verdict->message, c.message);
    // Cast to int so gtest can print both focus values.
    EXPECT_EQ(static_cast<int>(verdict->focus), static_cast<int>(c.focus));
    // Every failing verdict of these pages carries the same caption.
    EXPECT_EQ(verdict->caption, "Декларация Обр.1");
  }
}

}  // namespace tarv::test
