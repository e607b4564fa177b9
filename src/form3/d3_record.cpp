/*
 * Reads and writes TARV3 rows and PEOPLE rows with parameterised SQL. Every row of one declaration
 * is selected by the same five-column key, kept as a WHERE text and a matching parameter list so
 * both stay in the same order. LoadD3Record and D3DeclarationRows turn result rows into records
 * through ReadD3Record, while FindD3Row adds the EGN to the key and reads only the ID. People are
 * kept to one PEOPLE row per identifier by updating first and inserting only when nothing matched.
 */
#include "form3/d3_record.h"

#include <cctype>

namespace tarv {

namespace {

// Empty text becomes NULL so optional columns are stored as NULL rather than an empty string.
Variant D3TextOrNull(const std::string& text) { return text.empty() ? Variant() : Variant(text); }

// The order must match the placeholders of kD3KeyWhere: EIK, C5, MONTH, YEAR, K_KOR.
Params D3KeyParams(const D3Declaration& d) { return {d.EIK, d.C5, d.MONTH, d.YEAR, d.K_KOR}; }

constexpr const char* kD3KeyWhere = "EIK = ? AND C5 = ? AND MONTH = ? AND YEAR = ? AND K_KOR = ?";

}  // namespace

D3Declaration DeclarationOf(const D3Record& r) { return {r.EIK, r.C5, r.MONTH, r.YEAR, r.K_KOR}; }

D3Record ReadD3Record(const Recordset& rs) {
  D3Record r;
  for (int f = 0; f < rs.FieldCount(); ++f) {
    std::string name = rs.FieldName(f);
    // Column names are upper-cased so a lower- or mixed-case name from the driver still matches;
    // columns not listed below are ignored.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const Variant& v = rs.GetField(f);
    if (name == "ID") r.ID = v.AsInt();
    else if (name == "EIK") r.EIK = v.AsText();
    else if (name == "C5") r.C5 = v.AsText();
    else if (name == "MONTH") r.MONTH = v.AsText();
    else if (name == "YEAR") r.YEAR = v.AsText();
    else if (name == "K_KOR") r.K_KOR = v.AsText();
    else if (name == "EGN") r.EGN = v.AsText();
    else if (name == "C9") r.C9 = v.AsText();
    else if (name == "C10") r.C10 = v.AsText();
    else if (name == "C11") r.C11 = v.AsDouble();
    else if (name == "C12") r.C12 = v.AsDouble();
    else if (name == "DATE_CREATE") r.DATE_CREATE = v.AsText();
    else if (name == "DATE_MODIFIED") r.DATE_MODIFIED = v.AsText();
    else if (name == "SEND") r.SEND = v.AsText();
    else if (name == "ERROR_C") r.ERROR_C = v.AsText();
  }
  return r;
}

std::optional<D3Record> LoadD3Record(Database& db, int64_t id) {
  Recordset rs = db.Query("SELECT * FROM TARV3 WHERE ID = ?", {id});
  if (rs.IsEOF()) return std::nullopt;
  return ReadD3Record(rs);
}

int64_t InsertD3Record(Database& db, const D3Record& r) {
  db.Execute(
      "INSERT INTO TARV3 (EIK, C5, MONTH, YEAR, K_KOR, EGN, C9, C10, C11, C12, DATE_CREATE, "
      "DATE_MODIFIED, SEND, ERROR_C) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {r.EIK, r.C5, r.MONTH, r.YEAR, r.K_KOR, r.EGN, D3TextOrNull(r.C9), D3TextOrNull(r.C10),
       r.C11, r.C12, D3TextOrNull(r.DATE_CREATE), D3TextOrNull(r.DATE_MODIFIED),
       D3TextOrNull(r.SEND), D3TextOrNull(r.ERROR_C)});
  // The ID comes from the connection's last insert, so it is read straight after this Execute.
  return db.LastInsertRowId();
}

bool ReplaceD3Record(Database& db, const D3Record& r) {
  // Only person fields change; the key columns stay, so the row stays in its declaration.
  return db.Execute(
             "UPDATE TARV3 SET EGN = ?, C9 = ?, C10 = ?, C11 = ?, C12 = ?, DATE_MODIFIED = ? "
             "WHERE ID = ?",
             {r.EGN, D3TextOrNull(r.C9), D3TextOrNull(r.C10), r.C11, r.C12,
              D3TextOrNull(r.DATE_MODIFIED), r.ID}) > 0;
}

bool DeleteD3Record(Database& db, int64_t id) {
  return db.Execute("DELETE FROM TARV3 WHERE ID = ?", {id}) > 0;
}

std::optional<int64_t> FindD3Row(Database& db, const D3Declaration& declaration,
                                 std::string_view egn) {
  Params p = D3KeyParams(declaration);
  // EGN goes last, matching the extra "AND EGN = ?" after the key.
  p.emplace_back(std::string(egn));
  // ORDER BY ID with LIMIT 1 yields the lowest ID when a person appears more than once.
  Recordset rs = db.Query(std::string("SELECT ID FROM TARV3 WHERE ") + kD3KeyWhere +
                              " AND EGN = ? ORDER BY ID LIMIT 1",
                          p);
  if (rs.IsEOF()) return std::nullopt;
  return rs.GetField(0).AsInt();
}

std::vector<D3Record> D3DeclarationRows(Database& db, const D3Declaration& declaration) {
  std::vector<D3Record> rows;
  Recordset rs = db.Query(std::string("SELECT * FROM TARV3 WHERE ") + kD3KeyWhere + " ORDER BY ID",
                          D3KeyParams(declaration));
  for (; !rs.IsEOF(); rs.MoveNext()) rows.push_back(ReadD3Record(rs));
  return rows;
}

std::optional<D3Person> LoadD3Person(Database& db, std::string_view egn) {
  Recordset rs = db.Query(
      "SELECT EGN, FAMILY, INITIALS, TYPE_IDENT FROM PEOPLE WHERE EGN = ? ORDER BY rowid LIMIT 1",
      {std::string(egn)});
  if (rs.IsEOF()) return std::nullopt;
  return D3Person{rs.Text("EGN"), rs.Text("FAMILY"), rs.Text("INITIALS"), rs.Text("TYPE_IDENT")};
}

void SaveD3Person(Database& db, const D3Person& p) {
  const int changed =
      db.Execute("UPDATE PEOPLE SET FAMILY = ?, INITIALS = ?, TYPE_IDENT = ? WHERE EGN = ?",
                 {p.FAMILY, p.INITIALS, p.TYPE_IDENT, p.EGN});
  // No row of that EGN was updated, so one is added; an existing identifier is only ever updated.
  if (changed == 0) {
    db.Execute("INSERT INTO PEOPLE (EGN, FAMILY, INITIALS, TYPE_IDENT) VALUES (?, ?, ?, ?)",
               {p.EGN, p.FAMILY, p.INITIALS, p.TYPE_IDENT});
  }
}

}  // namespace tarv
