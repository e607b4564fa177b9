/*
 * Maps D6Record to and from rows of TARV6. D6Sql builds the list of column names once: EIK, then
 * per payment column its five texts and eight amounts. It builds the insert and update statements
 * from that list. D6ColumnValues binds the values in the same order, so the two must change
 * together. ReadD6Record goes the other way and matches result columns by name, so it works with
 * any column order or subset.
 */
#include "form6/d6_record.h"

#include <cctype>
#include <vector>

namespace tarv {

namespace {

// Index t here is the same t that D6TextField and D6TextRef switch on.
constexpr const char* kTextBases[] = {"KOD_K", "KOD_PAYMENT", "MONTH_I", "YEAR_I", "DATE_PAYMENT"};

std::string D6TextField(const D6Column& c, int which) {
  switch (which) {
    case 0:
      return c.KOD_K;
    case 1:
      return c.KOD_PAYMENT;
    case 2:
      return c.MONTH_I;
    case 3:
      return c.YEAR_I;
    default:
      return c.DATE_PAYMENT;
  }
}

// Any index other than 0 to 3 reaches DATE_PAYMENT, as in D6TextField.
std::string& D6TextRef(D6Column& c, int which) {
  switch (which) {
    case 0:
      return c.KOD_K;
    case 1:
      return c.KOD_PAYMENT;
    case 2:
      return c.MONTH_I;
    case 3:
      return c.YEAR_I;
    default:
      return c.DATE_PAYMENT;
  }
}

// The payment columns in the order of the statements below: per column n the five texts,
// then the eight amounts.
struct D6Statements {
  // 1 + 4 * (5 + 8) = 53 names.
  std::vector<std::string> names;
  std::string insert_sql, update_sql;
};

// Built on the first call and kept; the static initialisation runs once even with several threads.
const D6Statements& D6Sql() {
  static const D6Statements st = [] {
    D6Statements s;
    s.names.push_back("EIK");
    for (int n = 1; n <= kD6ColumnCount; ++n) {
      for (const char* base : kTextBases) s.names.push_back(D6ColumnName(base, n));
      for (int f = 0; f < kD6AmountCount; ++f) {
        s.names.push_back(D6AmountColumn(kD6FirstAmountField + f, n));
      }
    }
    std::string names, marks, sets;
    for (const std::string& name : s.names) {
      if (!names.empty()) {
        names += ", ";
        marks += ", ";
        sets += ", ";
      }
      names += name;
      marks += "?";
      sets += name + " = ?";
    }
    // 53 bound columns plus SEND, DATE_CREATE and DATE_MODIFIED: 56 placeholders.
    s.insert_sql = "INSERT INTO TARV6 (" + names + ", SEND, DATE_CREATE, DATE_MODIFIED) VALUES (" +
                   marks + ", ?, ?, ?)";
    // SEND and DATE_CREATE are not in the SET list, so an update keeps them.
    s.update_sql = "UPDATE TARV6 SET " + sets + ", DATE_MODIFIED = ? WHERE ID = ?";
    return s;
  }();
  return st;
}

Variant TextOrNull(const std::string& text) { return text.empty() ? Variant() : Variant(text); }

Params D6ColumnValues(const D6Record& r) {
  Params p;
  // The 53 column values, plus room for the trailing values the callers append.
  p.reserve(D6Sql().names.size() + 4);
  p.emplace_back(r.EIK);
  for (const D6Column& c : r.columns) {
    for (int t = 0; t < 5; ++t) {
      // An unused column binds NULL in every field, whatever its texts hold.
      if (!c.Used()) {
        p.emplace_back();
      } else if (t == 1) {
        p.emplace_back(c.KOD_PAYMENT);  // "" for a column of month 13
      } else {
        p.emplace_back(TextOrNull(D6TextField(c, t)));
      }
    }
    // The amounts of an unused column are NULL too, not 0.
    for (double amount : c.C) p.emplace_back(c.Used() ? Variant(amount) : Variant());
  }
  return p;
}

}  // namespace

std::string D6ColumnName(const char* base, int n) { return base + std::to_string(n); }

std::string D6AmountColumn(int field, int n) {
  return "C" + std::to_string(field) + std::to_string(n);
}

D6Record ReadD6Record(const Recordset& rs) {
  D6Record r;
  for (int f = 0; f < rs.FieldCount(); ++f) {
    std::string name = rs.FieldName(f);
    // Upper-cased so that the letter case of the result set's column names does not matter.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const Variant& v = rs.GetField(f);
    if (name == "ID") {
      r.ID = v.AsInt();
    } else if (name == "EIK") {
      r.EIK = v.AsText();
    } else if (name == "SEND") {
      r.SEND = v.AsText();
    } else if (name == "DATE_CREATE") {
      r.DATE_CREATE = v.AsText();
    } else if (name == "DATE_MODIFIED") {
      r.DATE_MODIFIED = v.AsText();
    } else if (name.size() == 4 && name[0] == 'C' &&
               std::isdigit(static_cast<unsigned char>(name[1])) &&
               std::isdigit(static_cast<unsigned char>(name[2])) &&
               std::isdigit(static_cast<unsigned char>(name[3]))) {
      // "C171" gives field 17 of column 1, stored in columns[0].C[7]; a field outside 10..17 or a
      // column outside 1..4 is skipped.
      const int field = (name[1] - '0') * 10 + (name[2] - '0');
      const int n = name[3] - '0';
      if (field >= 10 && field <= 17 && n >= 1 && n <= kD6ColumnCount) {
        r.columns[n - 1].C[field - kD6FirstAmountField] = v.AsDouble();
      }
    } else if (!name.empty()) {
      // Any other name ending in a digit n of 1..4 is split into base and n, e.g. "MONTH_I3" into
      // "MONTH_I" and 3. A base not in kTextBases is ignored.
      const int n = name.back() - '0';
      if (n < 1 || n > kD6ColumnCount) continue;
      const std::string base = name.substr(0, name.size() - 1);
      for (int t = 0; t < 5; ++t) {
        if (base == kTextBases[t]) D6TextRef(r.columns[n - 1], t) = v.AsText();
      }
    }
  }
  return r;
}

std::optional<D6Record> LoadD6Record(Database& db, int64_t id) {
  Recordset rs = db.Query("SELECT * FROM TARV6 WHERE ID = ?", {id});
  // None when the query returns no row; otherwise the current row is read.
  if (rs.IsEOF()) return std::nullopt;
  return ReadD6Record(rs);
}

int64_t InsertD6Record(Database& db, const D6Record& record) {
  Params p = D6ColumnValues(record);
  // Appended in the order of the trailing placeholders of insert_sql.
  p.push_back(TextOrNull(record.SEND));
  p.push_back(TextOrNull(record.DATE_CREATE));
  p.push_back(TextOrNull(record.DATE_MODIFIED));
  db.Execute(D6Sql().insert_sql, p);
  return db.LastInsertRowId();
}

bool UpdateD6Record(Database& db, const D6Record& record) {
  Params p = D6ColumnValues(record);
  p.push_back(TextOrNull(record.DATE_MODIFIED));
  // DATE_MODIFIED, then ID for the WHERE clause, as update_sql expects.
  p.push_back(record.ID);
  return db.Execute(D6Sql().update_sql, p) > 0;
}

bool DeleteD6Record(Database& db, int64_t id) {
  return db.Execute("DELETE FROM TARV6 WHERE ID = ?", {id}) > 0;
}

}  // namespace tarv
