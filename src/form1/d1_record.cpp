/*
 * Maps D1Record members to TARV1 columns and reads and writes rows through that map. kColumns
 * pairs each column name with a pointer to the member that holds it, either text or number. From
 * it, StatementsOf builds the INSERT and UPDATE texts of three column sets once: all columns, the
 * 2003-2004 form and the form from 2005. ValuesOf binds the members in that same order.
 * ReadD1Record works the other way, by name, so a result set may hold any subset of the columns in
 * any order.
 */
#include "form1/d1_record.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <tuple>
#include <unordered_map>

#include "text/format.h"

namespace tarv {
namespace {

// A TARV1 column and the member that holds it: a text or a number.
struct Column {
  std::string_view name;
  // Exactly one of text and number is set. The other is nullptr, which is how ValuesOf and
  // ReadD1Record tell the two kinds apart.
  std::string D1Record::*text;
  double D1Record::*number;
};

// #c turns the member name into the column name, so a column and its member are always spelt
// alike.
#define TEXT_COLUMN(c) \
  Column { #c, &D1Record::c, nullptr }
#define NUMBER_COLUMN(c) \
  Column { #c, nullptr, &D1Record::c }

// Every column but ID, in the order of the table.
const std::array kColumns = {
    TEXT_COLUMN(EIK),          TEXT_COLUMN(EGN),          TEXT_COLUMN(YEAR),
    TEXT_COLUMN(MONTH),        TEXT_COLUMN(K_KOR),        TEXT_COLUMN(C12),
    TEXT_COLUMN(C121),         TEXT_COLUMN(C122),         TEXT_COLUMN(C123),
    TEXT_COLUMN(C124),         TEXT_COLUMN(C13),          TEXT_COLUMN(C131),
    TEXT_COLUMN(C14),          TEXT_COLUMN(C15),          TEXT_COLUMN(C16),
    TEXT_COLUMN(C161),         TEXT_COLUMN(C162),         TEXT_COLUMN(C163),
    TEXT_COLUMN(C164),         TEXT_COLUMN(C165),         TEXT_COLUMN(C166),
    TEXT_COLUMN(C16A),         TEXT_COLUMN(C167),         TEXT_COLUMN(C168),
    NUMBER_COLUMN(C17),        NUMBER_COLUMN(C171),       NUMBER_COLUMN(C172),
    NUMBER_COLUMN(C1801_2000), NUMBER_COLUMN(C1802_2000), NUMBER_COLUMN(C18),
    NUMBER_COLUMN(C19),        NUMBER_COLUMN(C2001),      NUMBER_COLUMN(C2002),
    NUMBER_COLUMN(C21),        NUMBER_COLUMN(C2201),      NUMBER_COLUMN(C2202),
    NUMBER_COLUMN(C2211),      NUMBER_COLUMN(C2212),      NUMBER_COLUMN(C2221),
    NUMBER_COLUMN(C2301),      NUMBER_COLUMN(C24),        NUMBER_COLUMN(C2501),
    NUMBER_COLUMN(C2601),      NUMBER_COLUMN(C2602),      NUMBER_COLUMN(C27),
    NUMBER_COLUMN(C2801),      NUMBER_COLUMN(C29),        NUMBER_COLUMN(C30),
    NUMBER_COLUMN(C31),        NUMBER_COLUMN(C31A),       NUMBER_COLUMN(C32),
    NUMBER_COLUMN(C33),        NUMBER_COLUMN(C34),        TEXT_COLUMN(SEND),
    TEXT_COLUMN(ERROR_C),      TEXT_COLUMN(DATE_CREATE),  TEXT_COLUMN(DATE_MODIFIED),
};

#undef TEXT_COLUMN
#undef NUMBER_COLUMN

constexpr size_t kColumnCount = std::tuple_size_v<decltype(kColumns)>;

// The form of 2003 and 2004 leaves these out.
bool InForm2003(std::string_view name) {
  static constexpr std::array<std::string_view, 15> kLeftOut = {
      "C124", "C131", "C166", "C16A", "C167", "C168", "C172", "C2221",
      "C29",  "C30",  "C31",  "C31A", "C32",  "C33",  "C34"};
  return std::find(kLeftOut.begin(), kLeftOut.end(), name) == kLeftOut.end();
}

// The form from 2005 leaves out the columns of 2003 and 2004 only.
bool InForm2005(std::string_view name) {
  return name != "C1801_2000" && name != "C1802_2000" && name != "C24";
}

enum ColumnSet { kSetAll, kSet2003, kSet2005, kSetCount };

// kYearForm chooses the set from YEAR: 2004 and earlier use the 2003 form, and later years use the
// form from 2005.
ColumnSet SetOf(const D1Record& record, D1Columns columns) {
  if (columns == D1Columns::kAll) return kSetAll;
  return ParseCDouble(record.YEAR) <= 2004 ? kSet2003 : kSet2005;
}

bool InSet(ColumnSet set, std::string_view name) {
  switch (set) {
    case kSet2003:
      return InForm2003(name);
    case kSet2005:
      return InForm2005(name);
    default:
      return true;
  }
}

// The columns of each set and their fixed statements, built once.
struct Statements {
  std::vector<const Column*> columns;
  std::string insert_sql;
  std::string update_sql;
};

const Statements& StatementsOf(ColumnSet set) {
  // Built on the first call, for all three sets at once. Each set keeps kColumns order, so
  // ValuesOf can bind by position. There are 57 columns in all, 54 from 2005 and 42 in 2003-2004.
  static const auto all = [] {
    std::array<Statements, kSetCount> out;
    for (int s = 0; s < kSetCount; ++s) {
      Statements& st = out[s];
      std::string names, marks, sets;
      for (const Column& c : kColumns) {
        if (!InSet(static_cast<ColumnSet>(s), c.name)) continue;
        st.columns.push_back(&c);
        // A separator goes before every name except the first.
        if (!names.empty()) {
          names += ", ";
          marks += ", ";
          sets += ", ";
        }
        names += c.name;
        marks += "?";
        sets += std::string(c.name) + " = ?";
      }
      st.insert_sql = "INSERT INTO TARV1 (" + names + ") VALUES (" + marks + ")";
      // ID is the last placeholder of the update, and UpdateD1Record appends its value last to
      // match.
      st.update_sql = "UPDATE TARV1 SET " + sets + " WHERE ID = ?";
    }
    return out;
  }();
  return all[set];
}

Params ValuesOf(const D1Record& record, const Statements& st) {
  Params params;
  // Room for one parameter per column of the set, plus the ID that an update adds.
  params.reserve(st.columns.size() + 1);
  for (const Column* c : st.columns) {
    if (c->number) {
      // Numbers are bound as doubles, and texts as the member's string.
      params.emplace_back(record.*(c->number));
    } else if (c->name == "DATE_MODIFIED" && record.DATE_MODIFIED.empty()) {
      params.emplace_back();  // never changed: NULL
    } else {
      params.emplace_back(record.*(c->text));
    }
  }
  return params;
}

// Column name (upper case) -> position in kColumns.
const std::unordered_map<std::string, size_t>& ColumnIndex() {
  static const auto index = [] {
    std::unordered_map<std::string, size_t> m;
    for (size_t i = 0; i < kColumnCount; ++i) m.emplace(std::string(kColumns[i].name), i);
    return m;
  }();
  return index;
}

}  // namespace

// The names come in the order the INSERT lists them.
std::vector<std::string_view> D1WrittenColumns(const D1Record& record, D1Columns columns) {
  std::vector<std::string_view> names;
  for (const Column* c : StatementsOf(SetOf(record, columns)).columns) names.push_back(c->name);
  return names;
}

D1Record ReadD1Record(const Recordset& rs) {
  D1Record r;
  const auto& index = ColumnIndex();
  for (int f = 0; f < rs.FieldCount(); ++f) {
    std::string name = rs.FieldName(f);
    // Each byte goes through unsigned char, as std::toupper requires for bytes above 127.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // ID has no entry in kColumns, so it is read separately.
    if (name == "ID") {
      r.ID = rs.GetField(f).AsInt();
      continue;
    }
    auto it = index.find(name);
    // Columns that do not belong to TARV1 are skipped. A member whose column is absent keeps its
    // default.
    if (it == index.end()) continue;
    const Column& c = kColumns[it->second];
    if (c.number) {
      r.*(c.number) = rs.GetField(f).AsDouble();
    } else {
      r.*(c.text) = rs.GetField(f).AsText();
    }
  }
  return r;
}

std::optional<D1Record> LoadD1Record(Database& db, int64_t id) {
  // SELECT * returns every column, and ReadD1Record maps them by name.
  Recordset rs = db.Query("SELECT * FROM TARV1 WHERE ID = ?", {id});
  if (rs.IsEOF()) return std::nullopt;
  return ReadD1Record(rs);
}

int64_t InsertD1Record(Database& db, const D1Record& record, D1Columns columns) {
  const Statements& st = StatementsOf(SetOf(record, columns));
  db.Execute(st.insert_sql, ValuesOf(record, st));
  // The new ID is read right after the insert, from the same connection.
  return db.LastInsertRowId();
}

// Columns outside the chosen set keep their stored values.
bool UpdateD1Record(Database& db, const D1Record& record, D1Columns columns) {
  const Statements& st = StatementsOf(SetOf(record, columns));
  Params params = ValuesOf(record, st);
  params.emplace_back(record.ID);
  // True only when the update changed at least one row.
  return db.Execute(st.update_sql, params) > 0;
}

bool DeleteD1Record(Database& db, int64_t id) {
  return db.Execute("DELETE FROM TARV1 WHERE ID = ?", {id}) > 0;
}

}  // namespace tarv
