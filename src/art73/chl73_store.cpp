/*
 * Stores paragraph 1 statement rows and statement headers, lists and soft-deletes statements, and
 * answers the field-rule questions of the entry screen from the V73_2019 table. Each rule
 * condition comes from AnyOf, which appends its parameter values to a shared Params in the order
 * of the placeholders it adds, so the where text and its parameters must be built together in one
 * pass. Paragraph 1 rows are matched to stored rows by their position POR, and rows that carry a
 * person also update PEOPLE. Headers in CHL73 serve both paragraphs, told apart by TYPE_D.
 */
#include "art73/chl73_store.h"

#include <algorithm>
#include <cstdlib>

#include "text/format.h"

namespace tarv {

namespace {

constexpr int kFirstStatementYear = 2019;

// "(col = ? OR col = '*')" style conditions: a marker cell admits its values and the unknown
// marker.
std::string AnyOf(const char* column, std::initializer_list<const char*> markers,
                  Params& params) {
  // Every condition admits "*" besides its markers: AnyOf("c3", {"X-2"}, params) gives "(c3 = '*'
  // OR c3 = ?)" and appends "X-2".
  std::string sql = std::string("(") + column + " = '*'";
  for (const char* m : markers) {
    sql += std::string(" OR ") + column + " = ?";
    params.emplace_back(m);
  }
  return sql + ")";
}

// "X" when filled, "N" when empty (and the unknown marker).
std::string FilledOrEmpty(const char* column, bool filled, Params& params, bool or_v = false) {
  // With or_v a "V" cell also admits the row: a filled c8 gives "(c8 = '*' OR c8 = ? OR c8 = ?)"
  // with "X" and "V".
  if (or_v) return AnyOf(column, {filled ? "X" : "N", "V"}, params);
  return AnyOf(column, {filled ? "X" : "N"}, params);
}

// The type condition on c3 shared by the type rules and FieldRuleQuery.
std::string TypeCondition(int type, Params& params) {
  switch (type) {
    // Types 0 and 1 both admit the shared "X-0/1" marker; a type outside 0 to 3, negative
    // included, asks for "N".
    case 0: return AnyOf("c3", {"X-0/1", "X-0"}, params);
    case 1: return AnyOf("c3", {"X-0/1", "X-1"}, params);
    case 2: return AnyOf("c3", {"X-2"}, params);
    case 3: return AnyOf("c3", {"X-3"}, params);
    default: return AnyOf("c3", {"N"}, params);
  }
}

// Column 10 is absent because C10 holds the income code the rules are selected by.
constexpr std::array<int, 13> kRuleColumns = {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};

V73Cells ReadMaxima(Database& db, const std::string& where, const Params& params) {
  std::string sql = "SELECT ";
  for (size_t i = 0; i < kRuleColumns.size(); ++i) {
    // Builds "SELECT MAX(c2), MAX(c3), …", so one query folds all matching rule rows into one
    // value per column.
    sql += (i ? ", MAX(c" : "MAX(c") + std::to_string(kRuleColumns[i]) + ")";
  }
  sql += " FROM V73_2019 WHERE " + where;
  V73Cells cells;
  Recordset rs = db.Query(sql, params);
  // Cells are indexed by column number, so the unlisted columns keep their defaults, as do all
  // cells when no row comes back.
  if (!rs.IsEOF()) {
    for (size_t i = 0; i < kRuleColumns.size(); ++i) {
      cells[kRuleColumns[i]] = rs.GetField(static_cast<int>(i)).AsText();
    }
  }
  return cells;
}

Variant TextOrNull(const std::string& text) { return text.empty() ? Variant() : Variant(text); }
Variant AmountOrNull(const std::string& text) {
  return text.empty() ? Variant() : Variant(ParseCDouble(text));
}

void SavePerson(Database& db, const Chl731Row& row) {
  const bool foreign = row[kP1Foreign] == "1";
  const std::string& birth = row[kP1Birth];
  // A birth date is used only at exactly 10 characters and is split by position: "1980-04-17"
  // gives year "1980", month "04" and day "17".
  const bool has_birth = birth.size() == 10;
  const std::string year_b = has_birth ? birth.substr(0, 4) : "";
  const std::string month_b = has_birth ? birth.substr(5, 2) : "";
  const std::string day_b = has_birth ? birth.substr(8, 2) : "";
  Variant rowid;
  // A type 3 person has no identifier, so a flagged PEOPLE row is matched on names and birth date;
  // other types match on identifier, type and the foreign flag, with FLAG folded to 0 or 1.
  if (row[kP1Type] == "3") {
    rowid = db.Scalar(
        "SELECT rowid FROM PEOPLE WHERE TYPE_IDENT = '3' AND FLAG <> 0 AND NAME_P = ? AND "
        "FAMILY = ? AND COALESCE(SURNAME, '') = ? AND YEAR_B = ? AND DAY_B = ? AND MONTH_B = ?",
        {row[kP1First], row[kP1Family], row[kP1Middle], year_b, day_b, month_b});
  } else {
    rowid = db.Scalar(
        "SELECT rowid FROM PEOPLE WHERE EGN = ? AND TYPE_IDENT = ? AND "
        "(CASE WHEN FLAG <> 0 THEN 1 ELSE 0 END) = ?",
        {row[kP1Ident], row[kP1Type], foreign ? 1 : 0});
  }
  const std::string egn = row[kP1Type] == "3" ? "" : row[kP1Ident];
  Params values = {egn, row[kP1Family], row[kP1Middle], row[kP1First], row[kP1Type],
                   Variant::YesNo(foreign)};
  std::string sets = "EGN = ?, FAMILY = ?, SURNAME = ?, NAME_P = ?, TYPE_IDENT = ?, FLAG = ?";
  // The birth date and country are written only when present, so a stored person keeps values the
  // statement row does not carry.
  if (has_birth) {
    sets += ", YEAR_B = ?, MONTH_B = ?, DAY_B = ?";
    values.insert(values.end(), {year_b, month_b, day_b});
  }
  if (!row[kP1Country].empty()) {
    sets += ", CODE_COUNTRY = ?";
    values.emplace_back(row[kP1Country]);
  }
  // An unknown person first gets an empty row, so that one UPDATE by rowid serves both cases.
  if (rowid.IsNull()) {
    db.Execute("INSERT INTO PEOPLE DEFAULT VALUES");
    rowid = Variant(db.LastInsertRowId());
  }
  values.push_back(rowid);
  db.Execute("UPDATE PEOPLE SET " + sets + " WHERE rowid = ?", values);
}

}  // namespace

std::vector<std::string> StatementYears(int current_year, bool is_term) {
  std::vector<std::string> years;
  // With current_year 2025 the list is 2019 to 2024, plus 2025 when is_term; a current year before
  // 2019 gives an empty list.
  for (int y = kFirstStatementYear; y < current_year; ++y) years.push_back(std::to_string(y));
  if (is_term && current_year >= kFirstStatementYear) {
    years.push_back(std::to_string(current_year));
  }
  return years;
}

bool StatementYearAllowed(int year, int current_year, bool is_term) {
  return year >= kFirstStatementYear && (year < current_year || (is_term && year == current_year));
}

std::string RuleYear(const std::string& statement_year) {
  // A string comparison, sound for four-digit years: every year before 2023 uses the 2022 rules.
  return statement_year < "2023" ? "2022" : statement_year;
}

std::vector<Chl73ListEntry> ListStatements(Database& db, const std::string& eik) {
  std::vector<Chl73ListEntry> list;
  // Deleted headers are filtered in SQL, rows come by year with the newest ID first, and a
  // statement with no row in either paragraph table is left out.
  Recordset rs = db.Query(
      "SELECT ID, YEAR_D, IS_TERM, "
      "(SELECT COUNT(*) FROM CHL73_DETAILS1 d WHERE d.ID_P = h.ID) AS N1, "
      "(SELECT COUNT(*) FROM CHL73_DETAILS6 d WHERE d.ID_P = h.ID) AS N6 "
      "FROM CHL73 h WHERE EIK = ? AND COALESCE(DELETED, 0) = 0 ORDER BY YEAR_D, ID DESC",
      {eik});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    Chl73ListEntry e;
    e.ID = rs.GetField("ID").AsInt();
    e.YEAR_D = rs.Text("YEAR_D");
    e.IS_TERM = rs.YesNo("IS_TERM");
    e.rows1 = rs.GetField("N1").AsInt();
    e.rows6 = rs.GetField("N6").AsInt();
    if (e.rows1 > 0 || e.rows6 > 0) list.push_back(std::move(e));
  }
  return list;
}

void DeleteStatement(Database& db, int64_t id) {
  // A soft delete: the header and its rows stay, and ListStatements skips it through DELETED.
  db.Execute("UPDATE CHL73 SET DELETED = -1 WHERE ID = ?", {id});
}

int64_t AddStatementHeader(Database& db, const std::string& eik, const std::string& year,
                           bool is_term, bool paragraph6) {
  db.Execute("INSERT INTO CHL73 (EIK, YEAR_D, IS_TERM, TYPE_D) VALUES (?, ?, ?, ?)",
             {eik, year, Variant::YesNo(is_term), Variant::YesNo(paragraph6)});
  return db.LastInsertRowId();
}

std::vector<Chl731Row> LoadChl731Rows(Database& db, int64_t id) {
  std::vector<Chl731Row> rows;
  Recordset rs = db.OpenTable("CHL73_DETAILS1", "ID_P = ?", {id}, "POR");
  auto text = [&](const char* c) { return rs.GetField(c).AsText(); };
  auto amount = [&](const char* c) {
    return rs.GetField(c).IsNull() ? std::string() : FormatFixed(rs.Number(c), 2);
  };
  for (; !rs.IsEOF(); rs.MoveNext()) {
    Chl731Row r;
    r[kP1Por] = text("POR");
    r[kP1Corr] = text("C01");
    // A row with a first name in C06 carries a person; otherwise only the EIK of column 15 is
    // read.
    if (!rs.GetField("C06").IsNull()) {
      r[kP1First] = text("C06");
      r[kP1Type] = text("C03");
      r[kP1Foreign] = rs.YesNo("C02") ? "1" : "0";
      r[kP1Ident] = text("C04");
      r[kP1Birth] = text("C05");
      r[kP1Middle] = text("C07");
      r[kP1Family] = text("C08");
      r[kP1Country] = text("C09");
      r[kP1Eik] = text("C15");
    } else {
      r[kP1Eik] = text("C15");
    }
    r[kP1Code] = text("C10");
    // The gross amount is always formatted with two decimals, while a NULL contribution or tax
    // stays an empty text.
    r[kP1Gross] = FormatFixed(rs.Number("C11"), 2);
    r[kP1Contrib] = amount("C12");
    r[kP1Tax] = amount("C13");
    r[kP1Persons] = text("C14");
    rows.push_back(std::move(r));
  }
  return rows;
}

int64_t SaveChl731(Database& db, int64_t id, const std::string& eik, const std::string& year,
                   bool is_term, const std::vector<Chl731Row>& rows) {
  Transaction tx(db);
  const bool existing = id >= 0;
  if (!existing) id = AddStatementHeader(db, eik, year, is_term, false);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Chl731Row& r = rows[i];
    const bool person = HasPerson(r);
    if (person) SavePerson(db, r);
    // Rows match stored ones by position: the i-th row is POR i + 1.
    const int64_t por = static_cast<int64_t>(i + 1);
    auto p = [&](int column) { return person ? TextOrNull(r[column]) : Variant(); };
    // Ordered as both statements need: C01 to C15, then ID_P and POR, which close the UPDATE's
    // WHERE and the INSERT's column list; person fields are NULL for a row without a person, and
    // atoi turns a correction that is not a number into 0.
    Params values = {
        Variant(static_cast<int64_t>(std::atoi(r[kP1Corr].c_str()))),
        person ? Variant::YesNo(r[kP1Foreign] == "1") : Variant(),
        person ? Variant(static_cast<int64_t>(std::atoi(r[kP1Type].c_str()))) : Variant(),
        p(kP1Ident), p(kP1Birth), p(kP1First), p(kP1Middle), p(kP1Family), p(kP1Country),
        Variant(r[kP1Code]),
        Variant(r[kP1Gross].empty() ? 0.0 : ParseCDouble(r[kP1Gross])),
        person ? AmountOrNull(r[kP1Contrib]) : Variant(),
        AmountOrNull(r[kP1Tax]),
        r[kP1Persons].empty() ? Variant()
                              : Variant(static_cast<int64_t>(std::atoll(r[kP1Persons].c_str()))),
        TextOrNull(r[kP1Eik]),
        id, por};
    int changed = 0;
    if (existing) {
      changed = db.Execute(
          "UPDATE CHL73_DETAILS1 SET C01 = ?, C02 = ?, C03 = ?, C04 = ?, C05 = ?, C06 = ?, "
          "C07 = ?, C08 = ?, C09 = ?, C10 = ?, C11 = ?, C12 = ?, C13 = ?, C14 = ?, C15 = ? "
          "WHERE ID_P = ? AND POR = ?",
          values);
    }
    // An insert follows when the update touched no row: for a new statement or for a row beyond
    // the stored ones.
    if (changed == 0) {
      db.Execute(
          "INSERT INTO CHL73_DETAILS1 (C01, C02, C03, C04, C05, C06, C07, C08, C09, C10, C11, "
          "C12, C13, C14, C15, ID_P, POR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?)",
          values);
    }
  }
  if (existing) {
    // Stored rows past the new row count are those no longer in `rows`.
    db.Execute("DELETE FROM CHL73_DETAILS1 WHERE ID_P = ? AND POR > ?",
               {id, static_cast<int64_t>(rows.size())});
  }
  tx.Commit();
  return id;
}

std::vector<TypeIncomeRow> TypeIncomeOfYear(Database& db, int year) {
  std::vector<TypeIncomeRow> rows;
  // Ordered by the code as a number, so "9" comes before "10".
  Recordset rs = db.Query(
      "SELECT TYPE, NAME FROM TypeIncome WHERE YEAR_Income = ? ORDER BY CAST(TYPE AS INTEGER)",
      {year});
  for (; !rs.IsEOF(); rs.MoveNext()) rows.push_back({rs.Text("TYPE"), rs.Text("NAME")});
  return rows;
}

bool IncomeCodeExists(Database& db, const std::string& code, int year) {
  return !db.Scalar("SELECT 1 FROM TypeIncome WHERE TYPE = ? AND YEAR_Income = ?", {code, year})
              .IsNull();
}

V73Cells CodeRules(Database& db, const std::string& code, const std::string& rule_year) {
  return ReadMaxima(db, "C10 = ? AND CYEAR = ?", {code, rule_year});
}

V73Cells TypeRules(Database& db, const std::string& code, const std::string& rule_year,
                   bool foreign, int type) {
  Params params = {code, rule_year};
  // c2 carries the foreign flag as "X=1" or "X=0"; a negative type leaves c3 unconstrained.
  std::string where = "C10 = ? AND CYEAR = ? AND " + AnyOf("c2", {foreign ? "X=1" : "X=0"}, params);
  if (type >= 0) where += " AND " + TypeCondition(type, params);
  return ReadMaxima(db, where, params);
}

int64_t FieldRuleQuery(Database& db, const std::string& code, const std::string& rule_year,
                       const V73RowFacts& f) {
  Params params = {code, rule_year};
  std::string where = "C10 = ? AND CYEAR = ?";
  auto add = [&](const std::string& condition) { where += " AND " + condition; };
  // A disabled foreign box asks for the "N" marker whatever f.foreign holds.
  add(f.foreign_enabled ? AnyOf("c2", {f.foreign ? "X=1" : "X=0"}, params)
                        : AnyOf("c2", {"N"}, params));
  add(TypeCondition(f.type, params));
  add(FilledOrEmpty("c4", f.ident, params));
  add(FilledOrEmpty("c5", f.birth, params));
  add(FilledOrEmpty("c6", f.first, params));
  // The middle name column always admits "V" besides "X" or "N".
  add(AnyOf("c7", {"V", f.middle ? "X" : "N"}, params));
  add(FilledOrEmpty("c8", f.family, params, true));
  add(FilledOrEmpty("c9", f.country, params));
  // A correction 8 row does not constrain the gross column; a filled contribution or EIK needs a
  // "V" or "*" cell, and an empty one adds no condition.
  if (!f.correction8) add(FilledOrEmpty("c11", f.gross, params));
  if (f.contrib) add(AnyOf("c12", {"V"}, params));
  add(FilledOrEmpty("c13", f.tax, params, true));
  add(FilledOrEmpty("c14", f.persons, params));
  if (f.eik) add(AnyOf("c15", {"V"}, params));
  // The count of rule rows admitting every fact; 0 means no rule of that code and year allows the
  // combination.
  return db.Scalar("SELECT COUNT(*) FROM V73_2019 WHERE " + where, params).AsInt();
}

}  // namespace tarv
