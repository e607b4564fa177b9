// The period-versioned reference tables: which dated copy applies to a period, and every
// question the form rules ask of the reference tables.
//
// A dated table name is built only from a change date read from DATEOFCHANGES (ChangeDate);
// a date that is not six digits is refused with DbError before any statement is prepared.
// Column names come from the fixed lists below; every value a caller passes is bound as a
// parameter, so one statement text serves every value and stays prepared.
//
// The free functions read the database on every call. ReferenceCache answers the same
// questions from memory for the callers that ask them many times (the file checker, the
// entry pages of one declaration).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "store/database.h"

namespace tarv {

// ---------------------------------------------------------------------------------------------
// Change dates

// The columns of DATEOFCHANGES, one per family of reference tables.
enum class ChangeFamily {
  kC120,         // CELL120_d
  kC122,         // CELL122_d
  kC123,         // CELL123_d
  kSocial,       // VT01_d_1, VT01_d_2
  kHealth,       // VT02_d
  kC21MinMax,    // VT23_d
  kC21MinMax26,  // VT23_d_26
  kAddVal,       // rows of ADD_VAL with PERIOD = d
  kD3,           // rows of VIDOSIGR with N_DATE = d
};
inline constexpr int kChangeFamilyCount = 9;

// The column name: "C120", "C122", "C123", "SOCIAL", "HEALTH", "C21_MIN_MAX",
// "C21_MIN_MAX_26", "ADD_VAL", "D3".
std::string_view ChangeFamilyColumn(ChangeFamily family);

// A change date of one family as DATEOFCHANGES holds it, or none (empty). Only
// ResolveChangeDate and ReferenceCache make one, so a dated table name never carries text
// from anywhere but DATEOFCHANGES.
class ChangeDate {
 public:
  ChangeDate() = default;
  ChangeFamily family() const { return family_; }
  // The date as stored (normally six digits YYYYMM); "" when none applies.
  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }
  bool operator==(const ChangeDate&) const = default;

 private:
  friend struct ChangeDateMaker;
  ChangeDate(ChangeFamily family, std::string text) : family_(family), text_(std::move(text)) {}
  ChangeFamily family_ = ChangeFamily::kC120;
  std::string text_;
};

// The latest change date of `family` that is not after `period` (YYYYMM): the dates are read
// in ascending order, NULLs skipped, and compared with the period byte by byte; the scan stops
// at the first later date. Empty when there is none.
ChangeDate ResolveChangeDate(Database& db, ChangeFamily family, std::string_view period);

// The same choice over a list of dates already in ascending order ("" entries skipped).
std::string LatestDateNotAfter(const std::vector<std::string>& ascending, std::string_view period);

// ---------------------------------------------------------------------------------------------
// Dated table names

enum class DatedTable {
  kCell120,         // CELL120_d       (C120)
  kCell122,         // CELL122_d       (C122)
  kCell123,         // CELL123_d       (C123)
  kVt01Before1960,  // VT01_d_1        (SOCIAL)
  kVt01From1960,    // VT01_d_2        (SOCIAL)
  kVt02,            // VT02_d          (HEALTH)
  kVt23,            // VT23_d          (C21_MIN_MAX)
  kVt23Kind26,      // VT23_d_26       (C21_MIN_MAX_26)
};

// The family whose dates name the table.
ChangeFamily DatedTableFamily(DatedTable table);

// The dated copy for `date`: prefix, the six digits and the suffix ("CELL120_200901",
// "VT01_201901_2"). Raises DbError, before any statement is prepared, when the date is empty,
// is not six ASCII digits or belongs to another family.
std::string DatedTableName(DatedTable table, const ChangeDate& date);

// ---------------------------------------------------------------------------------------------
// Code tables

struct CodeName {
  std::string code;
  std::string name;
  bool operator==(const CodeName&) const = default;
};

// CELL120_d (date of family C120): distinct non-empty C120 in ascending order (code list of
// the file checker); every row with C120 and NAME as stored (picker); whether a kind is listed.
std::vector<std::string> Cell120Codes(Database& db, const ChangeDate& c120);
std::vector<CodeName> Cell120Rows(Database& db, const ChangeDate& c120);
bool Cell120Exists(Database& db, const ChangeDate& c120, std::string_view kind);

// ACTIVE_CELL12: a kind listed in VALID is active (fields 12.1 to 12.3 apply to it).
bool IsActiveKind(Database& db, std::string_view kind);
std::vector<std::string> ActiveKinds(Database& db);

// CELL121: the NAME of a qualification group, a single blank when there is none.
std::string Cell121Name(Database& db, std::string_view group);

// CELL122_d (date of family C122): the number of rows; the distinct non-empty NKID in
// ascending order; every row with NKID and NAME_NKID as stored; whether a code is listed.
int64_t Cell122Count(Database& db, const ChangeDate& c122);
std::vector<std::string> Cell122Codes(Database& db, const ChangeDate& c122);
std::vector<CodeName> Cell122Rows(Database& db, const ChangeDate& c122);
bool Cell122Exists(Database& db, const ChangeDate& c122, std::string_view nkid);

// CELL123_d (date of family C123): the distinct non-empty C123 in ascending order; every row
// with C123 and NAME as stored; whether a code is listed; the NAME of a code ("" when none).
std::vector<std::string> Cell123Codes(Database& db, const ChangeDate& c123);
std::vector<CodeName> Cell123Rows(Database& db, const ChangeDate& c123);
bool Cell123Exists(Database& db, const ChangeDate& c123, std::string_view code);
std::string Cell123Name(Database& db, const ChangeDate& c123, std::string_view code);

// The name of an employer's main activity `code` for a year, shown in the employer dialog:
// from the CELL123 copy in force in January of that year. "" when no copy is in force, the
// year is not four digits, or the code is not listed.
std::string ActivityNameForYear(Database& db, std::string_view year, std::string_view code);

// ---------------------------------------------------------------------------------------------
// Kinds of insured of form 3 (VIDOSIGR, dated by its rows' N_DATE)

struct VidosigrRow {
  std::string N_DATE, C120, NAME, PROCVN, S_MAX;
};

// Every N_DATE in ascending order, NULLs left out.
std::vector<std::string> VidosigrDates(Database& db);
// The latest N_DATE not after `period`, chosen like ResolveChangeDate; "" when none.
std::string ResolveVidosigrDate(Database& db, std::string_view period);
// The rows of one N_DATE in stored order (picker).
std::vector<VidosigrRow> VidosigrRows(Database& db, std::string_view n_date);
// The row of one N_DATE and kind.
std::optional<VidosigrRow> FindVidosigr(Database& db, std::string_view n_date,
                                        std::string_view kind);

// ---------------------------------------------------------------------------------------------
// Rule tables VT01_d_1, VT01_d_2 (SOCIAL) and VT02_d (HEALTH)

enum class RuleTable { kSocialBefore1960, kSocialFrom1960, kHealth };

// VT01_d_1 for a person born before 1960, else VT01_d_2.
inline RuleTable SocialTable(bool born_before_1960) {
  return born_before_1960 ? RuleTable::kSocialBefore1960 : RuleTable::kSocialFrom1960;
}
DatedTable RuleDatedTable(RuleTable table);

// The pattern and rate columns the rules read. VT01 has kC16 .. kC30, VT02 kC18 .. kC27;
// a column of the other table is refused with DbError.
enum class RuleColumn {
  // VT01
  kC16,
  kC161_16A,
  kC162,
  kC163,
  kC164,
  kC165,
  kC165_166,
  kC17,
  kC171,
  kC172,
  kC19,
  kC21,
  kC24,
  kC27,
  kC29,
  kC34,
  kC1801,
  kC1802,
  kC2001,
  kC2002,
  kC2201,
  kC2202,
  kC222,
  kC23,
  kC25,
  kC2601,
  kC2602,
  kC30,
  // VT02 (and kC27, which both tables have)
  kC18,
  kC2211,
  kC2212,
  kC28,
  kC19_21,
  kC17_171,
};
inline constexpr int kRuleColumnCount = 34;

std::string_view RuleColumnName(RuleColumn column);
bool RuleTableHasColumn(RuleTable table, RuleColumn column);

// The texts of the pattern columns.
inline constexpr std::string_view kPatternZero = "0";          // the field must be zero
inline constexpr std::string_view kPatternPositive = ">0";     // the field must be positive
inline constexpr std::string_view kPatternAny = ">=0";         // any non-negative value
inline constexpr std::string_view kPatternC16Code2 = "20000";  // C16: field 16 is 20000
inline constexpr std::string_view kPatternC222Kind92 = "1.1";  // C222 of kind 92

enum class RuleMatch {
  kEquals,        // the column holds `text`
  kEqualsEither,  // the column holds `text` or `other`
  kNotEquals,     // the column holds a value other than `text`
  // A rate column: one "/"-separated piece of the column's list equals the rate `text`, both
  // read as decimal numbers (RateListAdmits). A row of "0/13.72" holds the rate 13.72.
  kListsRate,
};

// One condition of a pattern query. A NULL cell satisfies no condition.
struct RuleCondition {
  RuleColumn column;
  RuleMatch match;
  std::string text;
  std::string other;
};

RuleCondition Equals(RuleColumn column, std::string_view text);
RuleCondition EqualsEither(RuleColumn column, std::string_view text, std::string_view other);
RuleCondition NotEquals(RuleColumn column, std::string_view text);
// The column's rate list holds `rate` (an entry of a rate drop-down, "" counting as 0).
RuleCondition ListsRate(RuleColumn column, std::string_view rate);
// ">0" when `positive`, else "0".
RuleCondition ZeroOrPositive(RuleColumn column, bool positive);
// As ZeroOrPositive, ">=0" also admitted.
RuleCondition ZeroOrPositiveOrAny(RuleColumn column, bool positive);

// Whether the rule table has a row of `kind` (C12) satisfying every condition. One statement
// text per table and shape of the conditions; all texts are bound.
bool HasMatchingRuleRow(Database& db, RuleTable table, const ChangeDate& date,
                        std::string_view kind, const std::vector<RuleCondition>& conditions);

// The distinct non-NULL texts of `column` over the rows of `kind` satisfying the conditions,
// in ascending order (the first entry of a rate list is its lowest).
std::vector<std::string> RuleColumnTexts(Database& db, RuleTable table, const ChangeDate& date,
                                         RuleColumn column, std::string_view kind,
                                         const std::vector<RuleCondition>& conditions = {});

// Whether `value` is one of the rates of `column` over the rows of `kind` satisfying the
// conditions (see RateListAdmits). False when the kind has no such row.
bool RateAdmissible(Database& db, RuleTable table, const ChangeDate& date, RuleColumn column,
                    std::string_view kind, double value,
                    const std::vector<RuleCondition>& conditions = {});

// A rate list "4.3/7.3" split at each "/", the pieces as written; empty pieces are left out.
std::vector<std::string> SplitRateList(std::string_view list);
// Whether one piece of the list, read as a decimal number in the C locale, equals `value`
// exactly. "0" admits only 0; "4.3/7.3" admits 4.3 (also written 4.30) and 7.3.
bool RateListAdmits(std::string_view list, double value);
// The entries of a rate drop-down: every piece of every text, in order, each once.
std::vector<std::string> RateEntries(const std::vector<std::string>& texts);

// ---------------------------------------------------------------------------------------------
// Minimum insurable income (VT23_d, VT23_d_26)

// C21MIN of the row with C123 = activity and C121 = group, read as a decimal number, in the
// table of the date's family (C21_MIN_MAX: VT23_d, C21_MIN_MAX_26: VT23_d_26). None when there
// is no such row.
std::optional<double> MinimumIncome(Database& db, const ChangeDate& date, std::string_view activity,
                                    std::string_view group);

// ---------------------------------------------------------------------------------------------
// Ceilings (ADD_VAL)

struct AddValCeilings {
  bool found = false;  // a row with PERIOD = the date exists; every ceiling is 0 otherwise
  double C17 = 0, C171 = 0, C172 = 0, C17_12 = 0, C19 = 0, C21 = 0, C27 = 0, C27_15 = 0;
};

// The ceilings of the ADD_VAL row whose PERIOD is the date (family ADD_VAL); all 0 when the
// date is empty or there is no row.
AddValCeilings LoadCeilings(Database& db, const ChangeDate& add_val);

// ---------------------------------------------------------------------------------------------
// NOT_NULL

enum class NotNullColumn { kC16_4, kC161, kC162, kC167, kC168, kC16A, kC21, kC29, kC31, kZGVRS };
inline constexpr int kNotNullColumnCount = 10;
std::string_view NotNullColumnName(NotNullColumn column);

// Whether some row of NOT_NULL holds `kind` in `column`.
bool NotNullListed(Database& db, NotNullColumn column, std::string_view kind);

// ---------------------------------------------------------------------------------------------
// Calendar (KALENDAR)

// One month of KALENDAR: one digit per day, "1" a working day, "0" a day off. An empty string
// (no row) has no days and no working days.
class MonthCalendar {
 public:
  MonthCalendar() = default;
  explicit MonthCalendar(std::string digits);
  const std::string& digits() const { return digits_; }
  // The number of days of the month: the length of the string.
  int Days() const { return static_cast<int>(digits_.size()); }
  // The working days of the month: the sum of the digits.
  int WorkingDays() const { return working_days_; }
  // The working days of days from..to (1-based, both included); days outside the month count
  // for nothing.
  int WorkingDays(int from, int to) const;
  // How many days of from..to (1-based, both included) lie inside the month.
  int CalendarDays(int from, int to) const;

 private:
  std::string digits_;
  int working_days_ = 0;
};

// The month column ("01".."12") of the KALENDAR row with YEAR = year; empty when there is no
// such row or the month is not 1 to 12.
MonthCalendar LoadMonthCalendar(Database& db, int year, int month);

// ---------------------------------------------------------------------------------------------
// ReferenceCache

// Answers the questions above from memory, reading each table once on first use. It never
// sees a change made to the database after that read, so its owner keeps it for one operation
// only: one object per opened declaration or per file read.
class ReferenceCache {
 public:
  explicit ReferenceCache(Database& db);
  ~ReferenceCache();

  Database& db() { return db_; }
  // Caches that answer from other threads share one database: every read of it then holds
  // `lock`. The answers in memory are the cache's own and need no lock.
  void SetDatabaseLock(std::mutex* lock) { db_lock_ = lock; }
  ReferenceCache(const ReferenceCache&) = delete;
  ReferenceCache& operator=(const ReferenceCache&) = delete;

  ChangeDate ResolveChangeDate(ChangeFamily family, std::string_view period);

  bool Cell120Exists(const ChangeDate& c120, std::string_view kind);
  bool Cell122Exists(const ChangeDate& c122, std::string_view nkid);
  bool Cell123Exists(const ChangeDate& c123, std::string_view code);
  bool IsActiveKind(std::string_view kind);
  bool NotNullListed(NotNullColumn column, std::string_view kind);

  bool HasMatchingRuleRow(RuleTable table, const ChangeDate& date, std::string_view kind,
                          const std::vector<RuleCondition>& conditions);
  std::vector<std::string> RuleColumnTexts(RuleTable table, const ChangeDate& date,
                                           RuleColumn column, std::string_view kind,
                                           const std::vector<RuleCondition>& conditions = {});
  bool RateAdmissible(RuleTable table, const ChangeDate& date, RuleColumn column,
                      std::string_view kind, double value,
                      const std::vector<RuleCondition>& conditions = {});

  std::optional<double> MinimumIncome(const ChangeDate& date, std::string_view activity,
                                      std::string_view group);
  const AddValCeilings& Ceilings(const ChangeDate& add_val);
  const MonthCalendar& Calendar(int year, int month);

 private:
  struct RuleRows;
  using CodeSet = std::unordered_set<std::string>;

  const CodeSet& Codes(DatedTable table, const ChangeDate& date);
  const RuleRows& Rules(RuleTable table, const ChangeDate& date);

  std::unique_lock<std::mutex> LockDatabase();

  Database& db_;
  std::mutex* db_lock_ = nullptr;
  std::array<std::optional<std::vector<std::string>>, kChangeFamilyCount> dates_;
  std::array<std::unordered_map<std::string, std::string>, kChangeFamilyCount> resolved_;
  std::map<std::string, CodeSet, std::less<>> codes_;  // by table name
  std::optional<CodeSet> active_;
  std::optional<std::array<CodeSet, kNotNullColumnCount>> not_null_;
  std::map<std::string, std::unique_ptr<RuleRows>, std::less<>> rules_;  // by table name
  std::map<std::string, std::unordered_map<std::string, double>, std::less<>> minimums_;
  std::map<std::string, AddValCeilings, std::less<>> ceilings_;
  std::map<int, MonthCalendar> calendars_;  // year * 100 + month
};

}  // namespace tarv
