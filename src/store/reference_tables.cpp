/*
 * Looks up the reference tables of the database: change dates in DATEOFCHANGES, code tables, the
 * VT01 and VT02 rule tables, VT23 minimum incomes, ADD_VAL ceilings, NOT_NULL lists and KALENDAR
 * month strings. A change date is first resolved for a period, and DatedTableName then turns it
 * into a table name. That name is built only for a date of the table's own family. Table and
 * column names come from fixed arrays and are quoted, while values are passed as parameters.
 * ReferenceCache answers the same questions from memory, loading each table or list once and
 * holding the optional database lock only while it reads.
 */
#include "store/reference_tables.h"

#include <algorithm>
#include <cstdio>

#include "text/format.h"

namespace tarv {

// The one maker of ChangeDate values: dates come from DATEOFCHANGES only.
struct ChangeDateMaker {
  // Returns the ChangeDate built from `family` and `text`; ResolveChangeDate and
  // ReferenceCache::ResolveChangeDate create their dates through it.
  static ChangeDate Make(ChangeFamily family, std::string text) {
    return ChangeDate(family, std::move(text));
  }
};

namespace {

// Indexed by ChangeFamily, so the order must follow the enum; the static_asserts below check only
// the count.
constexpr std::array<std::string_view, kChangeFamilyCount> kFamilyColumns = {
    "C120", "C122", "C123", "SOCIAL", "HEALTH", "C21_MIN_MAX", "C21_MIN_MAX_26", "ADD_VAL", "D3"};

// Indexed by RuleColumn. Every entry from C18 on belongs to the health table only, which
// RuleTableHasColumn relies on, so a new column must go into the matching part of the enum.
constexpr std::array<std::string_view, kRuleColumnCount> kRuleColumnNames = {
    "C16",   "C161_16A", "C162",  "C163",  "C164", "C165",   "C165_166", "C17",   "C171",
    "C172",  "C19",      "C21",   "C24",   "C27",  "C29",    "C34",      "C1801", "C1802",
    "C2001", "C2002",    "C2201", "C2202", "C222", "C23",    "C25",      "C2601", "C2602",
    "C30",   "C18",      "C2211", "C2212", "C28",  "C19_21", "C17_171"};

static_assert(static_cast<int>(RuleColumn::kC17_171) + 1 == kRuleColumnCount);
static_assert(static_cast<int>(NotNullColumn::kZGVRS) + 1 == kNotNullColumnCount);
static_assert(static_cast<int>(ChangeFamily::kD3) + 1 == kChangeFamilyCount);

constexpr std::array<std::string_view, kNotNullColumnCount> kNotNullColumnNames = {
    "C16_4", "C161", "C162", "C167", "C168", "C16A", "C21", "C29", "C31", "ZGVRS"};

constexpr std::array<std::string_view, 12> kMonthColumns = {"01", "02", "03", "04", "05", "06",
                                                            "07", "08", "09", "10", "11", "12"};

int Index(ChangeFamily f) { return static_cast<int>(f); }
int Index(RuleColumn c) { return static_cast<int>(c); }
int Index(NotNullColumn c) { return static_cast<int>(c); }

// True only for exactly six ASCII digits, the YYYYMM form that table names need.
bool IsSixDigits(std::string_view text) {
  return text.size() == 6 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Compares byte by byte with std::tolower, so only single-byte letters fold.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The text of a column of the current row of a statement; nullopt for NULL.
std::optional<std::string> ColumnText(sqlite3_stmt* stmt, int i) {
  // The length comes from sqlite3_column_bytes, so embedded NULs are kept. A null text pointer for
  // a non-NULL value becomes "".
  if (sqlite3_column_type(stmt, i) == SQLITE_NULL) return std::nullopt;
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
  return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
}

// Fixed statement texts, one per column of a whitelist, built once.
const std::string& DatesSql(ChangeFamily family) {
  // The strings are built on first use; initialization of a function-local static is thread-safe
  // by the language rules.
  static const auto texts = [] {
    std::array<std::string, kChangeFamilyCount> t;
    for (int i = 0; i < kChangeFamilyCount; ++i) {
      const std::string col = QuoteIdentifier(kFamilyColumns[i]);
      t[i] = "SELECT " + col + " FROM DATEOFCHANGES WHERE " + col + " IS NOT NULL ORDER BY " + col;
    }
    return t;
  }();
  return texts[Index(family)];
}

const std::string& NotNullSql(NotNullColumn column) {
  static const auto texts = [] {
    std::array<std::string, kNotNullColumnCount> t;
    for (int i = 0; i < kNotNullColumnCount; ++i) {
      t[i] = "SELECT 1 FROM NOT_NULL WHERE " + QuoteIdentifier(kNotNullColumnNames[i]) +
             " = ? LIMIT 1";
    }
    return t;
  }();
  return texts[Index(column)];
}

const std::string& CalendarSql(int month) {
  static const auto texts = [] {
    std::array<std::string, 12> t;
    for (int i = 0; i < 12; ++i) {
      t[i] = "SELECT " + QuoteIdentifier(kMonthColumns[i]) +
             " FROM KALENDAR WHERE YEAR = ? ORDER BY rowid LIMIT 1";
    }
    return t;
  }();
  // month must be 1 to 12; LoadMonthCalendar checks this before calling.
  return texts[month - 1];
}

// The code column of each code table.
std::string_view CodeColumn(DatedTable table) {
  // Only the three CELL tables have a code column; any other table throws.
  switch (table) {
    case DatedTable::kCell120:
      return "C120";
    case DatedTable::kCell122:
      return "NKID";
    case DatedTable::kCell123:
      return "C123";
    default:
      throw DbError("not a code table");
  }
}

std::string_view NameColumn(DatedTable table) {
  return table == DatedTable::kCell122 ? "NAME_NKID" : "NAME";
}

// Distinct codes in SQL order. NULL and '' codes are left out, so the returned codes never include
// an empty one.
std::vector<std::string> DistinctCodes(Database& db, DatedTable table, const ChangeDate& date) {
  const std::string name = QuoteIdentifier(DatedTableName(table, date));
  const std::string col = std::string(CodeColumn(table));
  std::vector<std::string> codes;
  db.ForEachRow(
      "SELECT DISTINCT " + col + " FROM " + name + " WHERE " + col + " <> '' ORDER BY " + col, {},
      [&](sqlite3_stmt* stmt) {
        if (auto t = ColumnText(stmt, 0)) codes.push_back(std::move(*t));
      });
  return codes;
}

std::vector<CodeName> CodeRows(Database& db, DatedTable table, const ChangeDate& date) {
  const std::string name = QuoteIdentifier(DatedTableName(table, date));
  std::vector<CodeName> rows;
  db.ForEachRow(
      "SELECT " + std::string(CodeColumn(table)) + ", " + std::string(NameColumn(table)) +
          " FROM " + name + " ORDER BY rowid",
      {}, [&](sqlite3_stmt* stmt) {
        // NULL code or name cells come back as "", and rows keep their stored order.
        rows.push_back({ColumnText(stmt, 0).value_or(""), ColumnText(stmt, 1).value_or("")});
      });
  return rows;
}

// An empty code is never listed: the code lists leave empty cells out.
bool CodeExists(Database& db, DatedTable table, const ChangeDate& date, std::string_view code) {
  // The name is built before the empty-code test, so a wrong or malformed date still throws even
  // for an empty code.
  const std::string name = QuoteIdentifier(DatedTableName(table, date));
  if (code.empty()) return false;
  return !db.Scalar("SELECT 1 FROM " + name + " WHERE " + std::string(CodeColumn(table)) +
                        " = ? LIMIT 1",
                    {std::string(code)})
              .IsNull();
}

// Throws when the column belongs to the other rule table, for example C18 asked of a VT01 table.
void CheckRuleColumn(RuleTable table, RuleColumn column) {
  if (!RuleTableHasColumn(table, column)) {
    throw DbError("Колоната " + std::string(RuleColumnName(column)) +
                  " не е от тази справочна таблица");
  }
}

// " AND <condition>" for every condition, with its texts appended to `params`.
void AppendConditions(RuleTable table, const std::vector<RuleCondition>& conditions,
                      std::string& sql, Params& params) {
  // Each condition is checked against the table before any SQL is added. Rate-list conditions add
  // nothing here and are applied to the rows read.
  for (const RuleCondition& c : conditions) {
    CheckRuleColumn(table, c.column);
    const std::string col = QuoteIdentifier(RuleColumnName(c.column));
    switch (c.match) {
      case RuleMatch::kEquals:
        sql += " AND " + col + " = ?";
        params.emplace_back(c.text);
        break;
      case RuleMatch::kEqualsEither:
        sql += " AND (" + col + " = ? OR " + col + " = ?)";
        params.emplace_back(c.text);
        params.emplace_back(c.other);
        break;
      case RuleMatch::kNotEquals:
        sql += " AND " + col + " <> ?";
        params.emplace_back(c.text);
        break;
      case RuleMatch::kListsRate:
        // Judged on the rows read (RowSatisfiesLists): SQL cannot split the list.
        break;
    }
  }
}

// A NULL cell fails every match, kNotEquals included, as SQL "<>" does with NULL.
bool Satisfies(const std::optional<std::string>& cell, const RuleCondition& c) {
  if (!cell) return false;
  switch (c.match) {
    case RuleMatch::kEquals:
      return *cell == c.text;
    case RuleMatch::kEqualsEither:
      return *cell == c.text || *cell == c.other;
    case RuleMatch::kNotEquals:
      return *cell != c.text;
    case RuleMatch::kListsRate:
      // The rate is the condition text parsed as a C-format number and compared with each piece of
      // the cell's list.
      return RateListAdmits(*cell, ParseCDouble(c.text));
  }
  return false;
}

// The pointers refer into `conditions`, which must outlive the result.
std::vector<const RuleCondition*> ListConditions(const std::vector<RuleCondition>& conditions) {
  std::vector<const RuleCondition*> lists;
  for (const RuleCondition& c : conditions) {
    if (c.match == RuleMatch::kListsRate) lists.push_back(&c);
  }
  return lists;
}

// ", <column>" for every rate-list condition: the query reads them after its own columns.
std::string ListColumns(const std::vector<const RuleCondition*>& lists) {
  std::string columns;
  for (const RuleCondition* c : lists) columns += ", " + QuoteIdentifier(RuleColumnName(c->column));
  return columns;
}

// Whether the row read by a query satisfies the rate-list conditions, whose columns follow
// the first `first` columns of the statement.
bool RowSatisfiesLists(sqlite3_stmt* stmt, int first,
                       const std::vector<const RuleCondition*>& lists) {
  for (size_t i = 0; i < lists.size(); ++i) {
    if (!Satisfies(ColumnText(stmt, first + static_cast<int>(i)), *lists[i])) return false;
  }
  return true;
}

bool AnyAdmits(const std::vector<std::string>& texts, double value) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& t) { return RateListAdmits(t, value); });
}

// The _26 table serves dates of the C21_MIN_MAX_26 family; any other date family maps to plain
// VT23.
DatedTable MinimumIncomeTable(const ChangeDate& date) {
  return date.family() == ChangeFamily::kC21MinMax26 ? DatedTable::kVt23Kind26 : DatedTable::kVt23;
}

// The 0x1f separator keeps ("AB", "C") and ("A", "BC") apart as keys.
std::string MinimumKey(std::string_view activity, std::string_view group) {
  std::string key(activity);
  key.push_back('\x1f');
  key.append(group);
  return key;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Change dates

std::string_view ChangeFamilyColumn(ChangeFamily family) { return kFamilyColumns[Index(family)]; }

// Needs the dates in ascending order of equal-width text. Example: {"201901", "202001", "202101"}
// with period "202006" gives "202001". A period before all dates gives "", and empty dates are
// skipped.
std::string LatestDateNotAfter(const std::vector<std::string>& ascending, std::string_view period) {
  std::string result;
  for (const std::string& date : ascending) {
    if (date.empty()) continue;
    if (std::string_view(date) > period) break;
    result = date;
  }
  return result;
}

namespace {
// Dates of one family in SQL order, with NULL cells skipped.
std::vector<std::string> ReadDates(Database& db, ChangeFamily family) {
  std::vector<std::string> dates;
  db.ForEachRow(DatesSql(family), {}, [&](sqlite3_stmt* stmt) {
    if (auto t = ColumnText(stmt, 0)) dates.push_back(std::move(*t));
  });
  return dates;
}
}  // namespace

ChangeDate ResolveChangeDate(Database& db, ChangeFamily family, std::string_view period) {
  // When no date fits, the ChangeDate holds "", which callers test with empty().
  return ChangeDateMaker::Make(family, LatestDateNotAfter(ReadDates(db, family), period));
}

// ---------------------------------------------------------------------------------------------
// Dated table names

ChangeFamily DatedTableFamily(DatedTable table) {
  // Each dated table belongs to exactly one DATEOFCHANGES column; both VT01 tables share SOCIAL.
  switch (table) {
    case DatedTable::kCell120:
      return ChangeFamily::kC120;
    case DatedTable::kCell122:
      return ChangeFamily::kC122;
    case DatedTable::kCell123:
      return ChangeFamily::kC123;
    case DatedTable::kVt01Before1960:
    case DatedTable::kVt01From1960:
      return ChangeFamily::kSocial;
    case DatedTable::kVt02:
      return ChangeFamily::kHealth;
    case DatedTable::kVt23:
      return ChangeFamily::kC21MinMax;
    case DatedTable::kVt23Kind26:
      return ChangeFamily::kC21MinMax26;
  }
  // Reached only for a value outside the enum.
  return ChangeFamily::kC120;
}

// Checks that the date's family is the table's, then that its text is six digits, and only then
// builds the name. Example: kVt01From1960 with "202001" gives "VT01_202001_2".
std::string DatedTableName(DatedTable table, const ChangeDate& date) {
  if (date.family() != DatedTableFamily(table)) {
    throw DbError("Датата на промяна е от друга колона на DATEOFCHANGES (" +
                  std::string(ChangeFamilyColumn(date.family())) + " вместо " +
                  std::string(ChangeFamilyColumn(DatedTableFamily(table))) + ")");
  }
  if (!IsSixDigits(date.text())) {
    throw DbError("Неправилна дата на промяна \"" + date.text() + "\" в колона " +
                  std::string(ChangeFamilyColumn(date.family())) +
                  " на DATEOFCHANGES: очакват се шест цифри ГГГГММ");
  }
  std::string name;
  switch (table) {
    case DatedTable::kCell120:
      name = "CELL120_" + date.text();
      break;
    case DatedTable::kCell122:
      name = "CELL122_" + date.text();
      break;
    case DatedTable::kCell123:
      name = "CELL123_" + date.text();
      break;
    case DatedTable::kVt01Before1960:
      name = "VT01_" + date.text() + "_1";
      break;
    case DatedTable::kVt01From1960:
      name = "VT01_" + date.text() + "_2";
      break;
    case DatedTable::kVt02:
      name = "VT02_" + date.text();
      break;
    case DatedTable::kVt23:
      name = "VT23_" + date.text();
      break;
    case DatedTable::kVt23Kind26:
      name = "VT23_" + date.text() + "_26";
      break;
  }
  // A last check on the finished name before it is quoted into SQL.
  if (!IsSafeTableName(name)) throw DbError("invalid table name: " + name);
  return name;
}

// ---------------------------------------------------------------------------------------------
// Code tables

std::vector<std::string> Cell120Codes(Database& db, const ChangeDate& c120) {
  return DistinctCodes(db, DatedTable::kCell120, c120);
}

std::vector<CodeName> Cell120Rows(Database& db, const ChangeDate& c120) {
  return CodeRows(db, DatedTable::kCell120, c120);
}

bool Cell120Exists(Database& db, const ChangeDate& c120, std::string_view kind) {
  return CodeExists(db, DatedTable::kCell120, c120, kind);
}

// True when any ACTIVE_CELL12 row has this kind in VALID.
bool IsActiveKind(Database& db, std::string_view kind) {
  return !db.Scalar("SELECT 1 FROM ACTIVE_CELL12 WHERE VALID = ? LIMIT 1", {std::string(kind)})
              .IsNull();
}

std::vector<std::string> ActiveKinds(Database& db) {
  std::vector<std::string> kinds;
  db.ForEachRow("SELECT DISTINCT VALID FROM ACTIVE_CELL12 WHERE VALID <> '' ORDER BY VALID", {},
                [&](sqlite3_stmt* stmt) {
                  if (auto t = ColumnText(stmt, 0)) kinds.push_back(std::move(*t));
                });
  return kinds;
}

// A blank name is returned as a single space.
std::string Cell121Name(Database& db, std::string_view group) {
  std::string name = db.Scalar("SELECT NAME FROM CELL121 WHERE C121 = ? ORDER BY rowid LIMIT 1",
                               {std::string(group)})
                         .AsText();
  return name.empty() ? " " : name;
}

int64_t Cell122Count(Database& db, const ChangeDate& c122) {
  const std::string name = QuoteIdentifier(DatedTableName(DatedTable::kCell122, c122));
  return db.Scalar("SELECT COUNT(*) FROM " + name).AsInt();
}

std::vector<std::string> Cell122Codes(Database& db, const ChangeDate& c122) {
  return DistinctCodes(db, DatedTable::kCell122, c122);
}

std::vector<CodeName> Cell122Rows(Database& db, const ChangeDate& c122) {
  return CodeRows(db, DatedTable::kCell122, c122);
}

bool Cell122Exists(Database& db, const ChangeDate& c122, std::string_view nkid) {
  return CodeExists(db, DatedTable::kCell122, c122, nkid);
}

std::vector<std::string> Cell123Codes(Database& db, const ChangeDate& c123) {
  return DistinctCodes(db, DatedTable::kCell123, c123);
}

std::vector<CodeName> Cell123Rows(Database& db, const ChangeDate& c123) {
  return CodeRows(db, DatedTable::kCell123, c123);
}

bool Cell123Exists(Database& db, const ChangeDate& c123, std::string_view code) {
  return CodeExists(db, DatedTable::kCell123, c123, code);
}

std::string Cell123Name(Database& db, const ChangeDate& c123, std::string_view code) {
  const std::string name = QuoteIdentifier(DatedTableName(DatedTable::kCell123, c123));
  return db
      .Scalar("SELECT NAME FROM " + name + " WHERE C123 = ? ORDER BY rowid LIMIT 1",
              {std::string(code)})
      .AsText();
}

// The year must be four ASCII digits. Its January period "YYYY01" resolves the C123 date, and a
// year with no date gives "".
std::string ActivityNameForYear(Database& db, std::string_view year, std::string_view code) {
  if (year.size() != 4 ||
      !std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return {};
  }
  const ChangeDate date = ResolveChangeDate(db, ChangeFamily::kC123, std::string(year) + "01");
  if (date.empty()) return {};
  return Cell123Name(db, date, code);
}

// ---------------------------------------------------------------------------------------------
// VIDOSIGR

namespace {
VidosigrRow ReadVidosigr(const Recordset& rs) {
  // Field order follows the VidosigrRow members.
  return {rs.Text("N_DATE"), rs.Text("C120"), rs.Text("NAME"), rs.Text("PROCVN"), rs.Text("S_MAX")};
}
}  // namespace

std::vector<std::string> VidosigrDates(Database& db) {
  std::vector<std::string> dates;
  // NULL dates are left out; ResolveVidosigrDate relies on the ascending order.
  db.ForEachRow("SELECT N_DATE FROM VIDOSIGR WHERE N_DATE IS NOT NULL ORDER BY N_DATE", {},
                [&](sqlite3_stmt* stmt) {
                  if (auto t = ColumnText(stmt, 0)) dates.push_back(std::move(*t));
                });
  return dates;
}

std::string ResolveVidosigrDate(Database& db, std::string_view period) {
  return LatestDateNotAfter(VidosigrDates(db), period);
}

std::vector<VidosigrRow> VidosigrRows(Database& db, std::string_view n_date) {
  std::vector<VidosigrRow> rows;
  Recordset rs = db.Query(
      "SELECT N_DATE, C120, NAME, PROCVN, S_MAX FROM VIDOSIGR WHERE N_DATE = ? ORDER BY rowid",
      {std::string(n_date)});
  // Every VIDOSIGR row with that date, in stored order.
  for (; !rs.IsEOF(); rs.MoveNext()) rows.push_back(ReadVidosigr(rs));
  return rows;
}

std::optional<VidosigrRow> FindVidosigr(Database& db, std::string_view n_date,
                                        std::string_view kind) {
  // The first stored row for the date and kind; none gives nullopt.
  Recordset rs = db.Query(
      "SELECT N_DATE, C120, NAME, PROCVN, S_MAX FROM VIDOSIGR WHERE N_DATE = ? AND C120 = ? "
      "ORDER BY rowid LIMIT 1",
      {std::string(n_date), std::string(kind)});
  if (rs.IsEOF()) return std::nullopt;
  return ReadVidosigr(rs);
}

// ---------------------------------------------------------------------------------------------
// Rule tables

DatedTable RuleDatedTable(RuleTable table) {
  // Both social tables share the SOCIAL date family, and health uses VT02.
  switch (table) {
    case RuleTable::kSocialBefore1960:
      return DatedTable::kVt01Before1960;
    case RuleTable::kSocialFrom1960:
      return DatedTable::kVt01From1960;
    case RuleTable::kHealth:
      return DatedTable::kVt02;
  }
  // Reached only for a value outside the enum.
  return DatedTable::kVt02;
}

std::string_view RuleColumnName(RuleColumn column) { return kRuleColumnNames[Index(column)]; }

// C27 is in every rule table. Columns from C18 on belong only to the health table and the rest
// only to the social tables: C18 (index 28) is health-only, C16 (index 0) social-only.
bool RuleTableHasColumn(RuleTable table, RuleColumn column) {
  if (column == RuleColumn::kC27) return true;
  const bool health_column = Index(column) >= Index(RuleColumn::kC18);
  return health_column == (table == RuleTable::kHealth);
}

RuleCondition Equals(RuleColumn column, std::string_view text) {
  return {column, RuleMatch::kEquals, std::string(text), {}};
}

RuleCondition EqualsEither(RuleColumn column, std::string_view text, std::string_view other) {
  return {column, RuleMatch::kEqualsEither, std::string(text), std::string(other)};
}

RuleCondition NotEquals(RuleColumn column, std::string_view text) {
  return {column, RuleMatch::kNotEquals, std::string(text), {}};
}

RuleCondition ListsRate(RuleColumn column, std::string_view rate) {
  return {column, RuleMatch::kListsRate, std::string(rate), {}};
}

// kPatternPositive for a positive amount, else kPatternZero.
RuleCondition ZeroOrPositive(RuleColumn column, bool positive) {
  return Equals(column, positive ? kPatternPositive : kPatternZero);
}

// Also admits a row whose cell holds kPatternAny.
RuleCondition ZeroOrPositiveOrAny(RuleColumn column, bool positive) {
  return EqualsEither(column, positive ? kPatternPositive : kPatternZero, kPatternAny);
}

// Without rate lists one LIMIT 1 query answers. With them, "SELECT 1" becomes "SELECT 1, <list
// columns>", every row passing the SQL conditions is read, and the list columns are judged from
// statement column 1 on.
bool HasMatchingRuleRow(Database& db, RuleTable table, const ChangeDate& date,
                        std::string_view kind, const std::vector<RuleCondition>& conditions) {
  std::string sql = "SELECT 1 FROM " +
                    QuoteIdentifier(DatedTableName(RuleDatedTable(table), date)) + " WHERE C12 = ?";
  Params params{std::string(kind)};
  AppendConditions(table, conditions, sql, params);
  const auto lists = ListConditions(conditions);
  if (lists.empty()) {
    sql += " LIMIT 1";
    return !db.Scalar(sql, params).IsNull();
  }
  sql.replace(0, std::string_view("SELECT 1").size(), "SELECT 1" + ListColumns(lists));
  bool found = false;
  db.ForEachRow(sql, params, [&](sqlite3_stmt* stmt) {
    // ForEachRow reads all rows, so `found` keeps only the first hit.
    if (!found && RowSatisfiesLists(stmt, 1, lists)) found = true;
  });
  return found;
}

std::vector<std::string> RuleColumnTexts(Database& db, RuleTable table, const ChangeDate& date,
                                         RuleColumn column, std::string_view kind,
                                         const std::vector<RuleCondition>& conditions) {
  CheckRuleColumn(table, column);
  const std::string col = QuoteIdentifier(RuleColumnName(column));
  const auto lists = ListConditions(conditions);
  // DISTINCT also covers the list columns, so one text can come back more than once. ORDER BY
  // keeps those copies adjacent for the std::unique below.
  std::string sql = "SELECT DISTINCT " + col + ListColumns(lists) + " FROM " +
                    QuoteIdentifier(DatedTableName(RuleDatedTable(table), date)) +
                    " WHERE C12 = ? AND " + col + " IS NOT NULL";
  Params params{std::string(kind)};
  AppendConditions(table, conditions, sql, params);
  sql += " ORDER BY " + col;
  std::vector<std::string> texts;
  db.ForEachRow(sql, params, [&](sqlite3_stmt* stmt) {
    if (!RowSatisfiesLists(stmt, 1, lists)) return;
    if (auto t = ColumnText(stmt, 0)) texts.push_back(std::move(*t));
  });
  // Duplicates are adjacent because the query orders by the column, so std::unique leaves each
  // text once.
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

// True when any listed text of the column, as a slash list, holds a rate equal to value.
bool RateAdmissible(Database& db, RuleTable table, const ChangeDate& date, RuleColumn column,
                    std::string_view kind, double value,
                    const std::vector<RuleCondition>& conditions) {
  return AnyAdmits(RuleColumnTexts(db, table, date, column, kind, conditions), value);
}

// Splits on '/' and drops empty pieces: "4.3//5/" gives {"4.3", "5"}. The <= bound lets the last
// piece be read when no slash ends it.
std::vector<std::string> SplitRateList(std::string_view list) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= list.size()) {
    size_t slash = list.find('/', start);
    if (slash == std::string_view::npos) slash = list.size();
    if (slash > start) pieces.emplace_back(list.substr(start, slash - start));
    start = slash + 1;
  }
  return pieces;
}

bool RateListAdmits(std::string_view list, double value) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t slash = list.find('/', start);
    if (slash == std::string_view::npos) slash = list.size();
    // An empty piece ("4.3/" or "//") is no rate; read as a number it would admit 0.
    if (slash > start && ParseCDouble(list.substr(start, slash - start)) == value) return true;
    start = slash + 1;
  }
  return false;
}

// Every piece of every text, once each, in the order first seen.
std::vector<std::string> RateEntries(const std::vector<std::string>& texts) {
  std::vector<std::string> entries;
  for (const std::string& text : texts) {
    for (std::string& piece : SplitRateList(text)) {
      if (std::find(entries.begin(), entries.end(), piece) == entries.end()) {
        entries.push_back(std::move(piece));
      }
    }
  }
  return entries;
}

// ---------------------------------------------------------------------------------------------
// VT23, ADD_VAL, NOT_NULL, KALENDAR

std::optional<double> MinimumIncome(Database& db, const ChangeDate& date, std::string_view activity,
                                    std::string_view group) {
  const std::string name = QuoteIdentifier(DatedTableName(MinimumIncomeTable(date), date));
  // coalesce tells a row with an empty C21MIN ("") from no row (NULL).
  const Variant v = db.Scalar("SELECT coalesce(C21MIN, '') FROM " + name +
                                  " WHERE C123 = ? AND C121 = ? ORDER BY rowid LIMIT 1",
                              {std::string(activity), std::string(group)});
  // NULL here means no row for the activity and group. A row with an empty C21MIN gives
  // ParseCDouble("").
  if (v.IsNull()) return std::nullopt;
  return ParseCDouble(v.AsText());
}

namespace {
void CheckAddValFamily(const ChangeDate& date) {
  // ADD_VAL dates have their own family, and any other family is refused.
  if (date.family() != ChangeFamily::kAddVal) {
    throw DbError("Датата на промяна е от друга колона на DATEOFCHANGES (" +
                  std::string(ChangeFamilyColumn(date.family())) + " вместо ADD_VAL)");
  }
}
}  // namespace

AddValCeilings LoadCeilings(Database& db, const ChangeDate& add_val) {
  AddValCeilings c;
  // The family is checked before the empty test, so a date of the wrong family throws even when
  // empty.
  CheckAddValFamily(add_val);
  if (add_val.empty()) return c;
  Recordset rs = db.Query(
      "SELECT C17, C171, C172, C17_12, C19, C21, C27, C27_15 FROM ADD_VAL WHERE PERIOD = ? "
      "ORDER BY rowid LIMIT 1",
      {add_val.text()});
  // An empty date or a missing period leaves found false and every ceiling unset.
  if (rs.IsEOF()) return c;
  c.found = true;
  c.C17 = rs.Number("C17");
  c.C171 = rs.Number("C171");
  c.C172 = rs.Number("C172");
  c.C17_12 = rs.Number("C17_12");
  c.C19 = rs.Number("C19");
  c.C21 = rs.Number("C21");
  c.C27 = rs.Number("C27");
  c.C27_15 = rs.Number("C27_15");
  return c;
}

std::string_view NotNullColumnName(NotNullColumn column) {
  return kNotNullColumnNames[Index(column)];
}

bool NotNullListed(Database& db, NotNullColumn column, std::string_view kind) {
  return !db.Scalar(NotNullSql(column), {std::string(kind)}).IsNull();
}

// digits_ holds one character per day of the month, and the month's total is computed once here.
MonthCalendar::MonthCalendar(std::string digits) : digits_(std::move(digits)) {
  working_days_ = WorkingDays(1, Days());
}

// Each day adds its digit's value, and a non-digit adds 0. The range is clamped to 1..Days(), so
// WorkingDays(0, 40) covers the whole month.
int MonthCalendar::WorkingDays(int from, int to) const {
  from = std::max(from, 1);
  to = std::min(to, Days());
  int sum = 0;
  for (int day = from; day <= to; ++day) {
    const char c = digits_[day - 1];
    if (c >= '0' && c <= '9') sum += c - '0';
  }
  return sum;
}

// Inclusive and clamped like WorkingDays; an empty range gives 0.
int MonthCalendar::CalendarDays(int from, int to) const {
  from = std::max(from, 1);
  to = std::min(to, Days());
  return to >= from ? to - from + 1 : 0;
}

MonthCalendar LoadMonthCalendar(Database& db, int year, int month) {
  // A month outside 1..12 gives a default calendar without touching the database.
  if (month < 1 || month > 12) return {};
  return MonthCalendar(db.Scalar(CalendarSql(month), {std::to_string(year)}).AsText());
}

// ---------------------------------------------------------------------------------------------
// ReferenceCache

struct ReferenceCache::RuleRows {
  using Row = std::array<std::optional<std::string>, kRuleColumnCount>;
  // Which whitelisted columns the table really has, so a missing one raises the same error SQL
  // would.
  std::array<bool, kRuleColumnCount> present{};
  // Rows grouped by their C12 text. Each row keeps only whitelisted cells, and NULL cells stay
  // nullopt.
  std::unordered_map<std::string, std::vector<Row>> by_kind;

  // The rows of `kind` satisfying every condition; raises DbError for a column the table
  // lacks, as the engine would.
  template <typename Visit>
  void ForMatching(RuleTable table, std::string_view kind,
                   const std::vector<RuleCondition>& conditions, Visit visit) const {
    // Every column is checked before the kind lookup, so a bad column throws even for a kind with
    // no rows.
    for (const RuleCondition& c : conditions) {
      CheckRuleColumn(table, c.column);
      if (!present[Index(c.column)]) {
        throw DbError("no such column: " + std::string(RuleColumnName(c.column)));
      }
    }
    auto it = by_kind.find(std::string(kind));
    if (it == by_kind.end()) return;
    for (const Row& row : it->second) {
      const bool ok = std::all_of(conditions.begin(), conditions.end(), [&](const auto& c) {
        return Satisfies(row[Index(c.column)], c);
      });
      // A visitor returning false ends the walk early.
      if (ok && !visit(row)) return;
    }
  }
};

ReferenceCache::ReferenceCache(Database& db) : db_(db) {}
ReferenceCache::~ReferenceCache() = default;

std::unique_lock<std::mutex> ReferenceCache::LockDatabase() {
  // Without a set mutex the lock is empty and locks nothing.
  return db_lock_ ? std::unique_lock<std::mutex>(*db_lock_) : std::unique_lock<std::mutex>();
}

// Answers are cached per family and period. The dates of a family are read once and shared by all
// its periods.
ChangeDate ReferenceCache::ResolveChangeDate(ChangeFamily family, std::string_view period) {
  auto& resolved = resolved_[Index(family)];
  std::string key(period);
  auto it = resolved.find(key);
  if (it == resolved.end()) {
    auto& dates = dates_[Index(family)];
    if (!dates) {
      const auto lock = LockDatabase();
      dates = ReadDates(db_, family);
    }
    it = resolved.emplace(std::move(key), LatestDateNotAfter(*dates, period)).first;
  }
  return ChangeDateMaker::Make(family, it->second);
}

// Codes are cached under the table name built from the date, so the family and format checks of
// DatedTableName still run on every call.
const ReferenceCache::CodeSet& ReferenceCache::Codes(DatedTable table, const ChangeDate& date) {
  std::string name = DatedTableName(table, date);
  auto it = codes_.find(name);
  if (it != codes_.end()) return it->second;
  CodeSet codes;
  const auto lock = LockDatabase();
  for (std::string& code : DistinctCodes(db_, table, date)) codes.insert(std::move(code));
  return codes_.emplace(std::move(name), std::move(codes)).first->second;
}

bool ReferenceCache::Cell120Exists(const ChangeDate& c120, std::string_view kind) {
  // An empty kind is never found, since DistinctCodes leaves '' out, as CodeExists does.
  return Codes(DatedTable::kCell120, c120).count(std::string(kind)) > 0;
}

bool ReferenceCache::Cell122Exists(const ChangeDate& c122, std::string_view nkid) {
  return Codes(DatedTable::kCell122, c122).count(std::string(nkid)) > 0;
}

bool ReferenceCache::Cell123Exists(const ChangeDate& c123, std::string_view code) {
  return Codes(DatedTable::kCell123, c123).count(std::string(code)) > 0;
}

bool ReferenceCache::IsActiveKind(std::string_view kind) {
  // All VALID values are loaded on first use, and later calls read only the set.
  if (!active_) {
    const auto lock = LockDatabase();
    active_.emplace();
    for (std::string& k : ActiveKinds(db_)) active_->insert(std::move(k));
  }
  return active_->count(std::string(kind)) > 0;
}

bool ReferenceCache::NotNullListed(NotNullColumn column, std::string_view kind) {
  // One query reads every NOT_NULL column into its own set, skipping NULL cells, on the first call
  // only.
  if (!not_null_) {
    std::string sql = "SELECT ";
    for (int i = 0; i < kNotNullColumnCount; ++i) {
      if (i > 0) sql += ", ";
      sql += QuoteIdentifier(kNotNullColumnNames[i]);
    }
    sql += " FROM NOT_NULL";
    std::array<CodeSet, kNotNullColumnCount> sets;
    const auto lock = LockDatabase();
    db_.ForEachRow(sql, {}, [&](sqlite3_stmt* stmt) {
      for (int i = 0; i < kNotNullColumnCount; ++i) {
        if (auto t = ColumnText(stmt, i)) sets[i].insert(std::move(*t));
      }
    });
    not_null_ = std::move(sets);
  }
  return (*not_null_)[Index(column)].count(std::string(kind)) > 0;
}

// Reads the whole rule table once with SELECT *. Field names are matched ignoring case to the
// whitelisted columns this table may have, and C12 supplies the grouping kind.
const ReferenceCache::RuleRows& ReferenceCache::Rules(RuleTable table, const ChangeDate& date) {
  std::string name = DatedTableName(RuleDatedTable(table), date);
  auto it = rules_.find(name);
  if (it != rules_.end()) return *it->second;
  auto rows = std::make_unique<RuleRows>();
  const auto lock = LockDatabase();
  Recordset rs = db_.Query("SELECT * FROM " + QuoteIdentifier(name));
  // Which whitelisted column each field of the table is; -1 for the others.
  std::vector<int> column_of(rs.FieldCount(), -1);
  int kind_field = -1;
  for (int f = 0; f < rs.FieldCount(); ++f) {
    if (EqualsIgnoreCase(rs.FieldName(f), "C12")) kind_field = f;
    for (int c = 0; c < kRuleColumnCount; ++c) {
      if (EqualsIgnoreCase(rs.FieldName(f), kRuleColumnNames[c]) &&
          RuleTableHasColumn(table, static_cast<RuleColumn>(c))) {
        column_of[f] = c;
        rows->present[c] = true;
      }
    }
  }
  // Without C12 the table cannot be grouped, so it is refused as the query in HasMatchingRuleRow
  // would be.
  if (kind_field < 0) throw DbError("no such column: C12");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const Variant& kind = rs.GetField(kind_field);
    // A NULL C12 never equals a kind in SQL, so such rows are dropped.
    if (kind.IsNull()) continue;  // matches no kind
    RuleRows::Row row;
    for (int f = 0; f < rs.FieldCount(); ++f) {
      const Variant& v = rs.GetField(f);
      if (column_of[f] >= 0 && !v.IsNull()) row[column_of[f]] = v.AsText();
    }
    rows->by_kind[kind.AsText()].push_back(std::move(row));
  }
  // The rows live behind unique_ptr, and the returned reference stays with the cache.
  return *rules_.emplace(std::move(name), std::move(rows)).first->second;
}

bool ReferenceCache::HasMatchingRuleRow(RuleTable table, const ChangeDate& date,
                                        std::string_view kind,
                                        const std::vector<RuleCondition>& conditions) {
  bool found = false;
  // Returning false stops at the first matching row.
  Rules(table, date).ForMatching(table, kind, conditions, [&](const RuleRows::Row&) {
    found = true;
    return false;
  });
  return found;
}

std::vector<std::string> ReferenceCache::RuleColumnTexts(
    RuleTable table, const ChangeDate& date, RuleColumn column, std::string_view kind,
    const std::vector<RuleCondition>& conditions) {
  CheckRuleColumn(table, column);
  const RuleRows& rows = Rules(table, date);
  if (!rows.present[Index(column)]) {
    throw DbError("no such column: " + std::string(RuleColumnName(column)));
  }
  std::vector<std::string> texts;
  rows.ForMatching(table, kind, conditions, [&](const RuleRows::Row& row) {
    if (const auto& cell = row[Index(column)]) texts.push_back(*cell);
    return true;
  });
  // Sorting by bytes then removing duplicates gives the same list as the SQL DISTINCT with ORDER
  // BY under SQLite's default collation.
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

bool ReferenceCache::RateAdmissible(RuleTable table, const ChangeDate& date, RuleColumn column,
                                    std::string_view kind, double value,
                                    const std::vector<RuleCondition>& conditions) {
  return AnyAdmits(RuleColumnTexts(table, date, column, kind, conditions), value);
}

std::optional<double> ReferenceCache::MinimumIncome(const ChangeDate& date,
                                                    std::string_view activity,
                                                    std::string_view group) {
  std::string name = DatedTableName(MinimumIncomeTable(date), date);
  auto it = minimums_.find(name);
  if (it == minimums_.end()) {
    std::unordered_map<std::string, double> rows;
    const auto lock = LockDatabase();
    // The table is loaded once into a map keyed by activity and group.
    db_.ForEachRow(
        "SELECT C123, C121, coalesce(C21MIN, '') FROM " + QuoteIdentifier(name) + " ORDER BY rowid",
        {}, [&](sqlite3_stmt* stmt) {
          auto activity_cell = ColumnText(stmt, 0);
          auto group_cell = ColumnText(stmt, 1);
          // A NULL activity or group never matches "= ?", so such rows are dropped.
          if (!activity_cell || !group_cell) return;  // matches nothing
          // emplace keeps the first row per key in rowid order, the row that LIMIT 1 picks in the
          // uncached MinimumIncome.
          rows.emplace(MinimumKey(*activity_cell, *group_cell),
                       ParseCDouble(ColumnText(stmt, 2).value_or("")));
        });
    it = minimums_.emplace(std::move(name), std::move(rows)).first;
  }
  auto row = it->second.find(MinimumKey(activity, group));
  if (row == it->second.end()) return std::nullopt;
  return row->second;
}

const AddValCeilings& ReferenceCache::Ceilings(const ChangeDate& add_val) {
  // The family is checked on every call, cached or not.
  CheckAddValFamily(add_val);
  auto it = ceilings_.find(add_val.text());
  if (it == ceilings_.end()) {
    const auto lock = LockDatabase();
    it = ceilings_.emplace(add_val.text(), LoadCeilings(db_, add_val)).first;
  }
  return it->second;
}

const MonthCalendar& ReferenceCache::Calendar(int year, int month) {
  // The key packs year and month: 2024 and 3 give 202403. An invalid month is cached as an empty
  // calendar.
  const int key = year * 100 + month;
  auto it = calendars_.find(key);
  if (it == calendars_.end()) {
    const auto lock = LockDatabase();
    it = calendars_.emplace(key, LoadMonthCalendar(db_, year, month)).first;
  }
  return it->second;
}

}  // namespace tarv
