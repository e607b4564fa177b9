/*
 * Moves paragraph 6 persons and their income rows between memory and the CHL73_DETAILS6 and
 * CHL736_EMPL tables, turning hundredths into REAL amounts on the way in and rounding them back on
 * the way out. Loading streams the persons first, indexes them by row ID, attaches the income rows
 * through that index, then marks every row of the statement. Saving uses the same MARKED column:
 * it marks all stored rows, matches each person and income row to a stored one by key, rewrites or
 * inserts it with the mark cleared, and deletes whatever stays marked. PEOPLE and EMPLOYER_73 are
 * kept current along the way.
 */
#include "art73/chl736_store.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "art73/chl73_store.h"

namespace tarv {

namespace {

// A stored amount: hundredths rounded to the nearest, so that 0.29 stored as 0.28999… reads
// 29 and a negative amount reads as exactly as a positive one.
int64_t StoredStotinki736(const FieldView& value) {
  return value.IsNull() ? 0 : std::llround(value.AsDouble() * 100.0);
}
// The reverse of StoredStotinki736: 1250 hundredths are stored as 12.5.
Variant LevaOf736(int64_t stotinki) { return Variant(static_cast<double>(stotinki) * 0.01); }
Variant TextOrNull736(const std::string& text) { return text.empty() ? Variant() : Variant(text); }

// Must list the columns in the same order as PersonAmounts736, since loading reads field 8 + i
// into the i-th pointer and saving binds the amounts in that order after C07.
constexpr const char* kPersonAmountColumns736[] = {"C81", "C82", "C83", "C08", "C09", "C10",
                                                   "C11", "C12", "C13", "C14", "C15", "C16",
                                                   "C17", "C18", "C19", "C20", "C21", "C22"};

std::array<int64_t*, 18> PersonAmounts736(Chl736Person& p) {
  return {&p.c81, &p.c82, &p.c83, &p.c8,  &p.c9,  &p.c10, &p.c11, &p.c12, &p.c13,
          &p.c14, &p.c15, &p.c16, &p.c17, &p.c18, &p.c19, &p.c20, &p.c21, &p.c22};
}

void SavePeopleRow736(Database& db, const Chl736Person& p) {
  // TYPE_IDENT is "0" for an ЕГН and "1" otherwise, the codes FindPerson also looks up; the first
  // name goes to NAME_P and the middle one to SURNAME.
  const char* kind = p.isEgn ? "0" : "1";
  const Variant rowid =
      db.Scalar("SELECT rowid FROM PEOPLE WHERE EGN = ? AND TYPE_IDENT = ?", {p.identifier, kind});
  if (rowid.IsNull()) {
    db.Execute(
        "INSERT INTO PEOPLE (EGN, FAMILY, SURNAME, NAME_P, TYPE_IDENT) VALUES (?, ?, ?, "
        "?, ?)",
        {p.identifier, p.familyName, p.middleName, p.firstName, kind});
  } else {
    db.Execute("UPDATE PEOPLE SET FAMILY = ?, SURNAME = ?, NAME_P = ? WHERE rowid = ?",
               {p.familyName, p.middleName, p.firstName, rowid});
  }
}

// Keeps EMPLOYER_73 knowing the name of a payer that is not a registered employer.
void SavePayerName736(Database& db, const Chl736Income& r,
                      std::map<std::string, std::string>& done) {
  // `done` remembers the last name written for each EIK, so a payer repeated with the same name
  // across income rows costs no further queries, while a different name is written again.
  auto it = done.find(r.payerEik);
  if (it != done.end() && it->second == r.payerName) return;
  done[r.payerEik] = r.payerName;
  // A payer registered in EMPLOYER keeps its name there and gets no EMPLOYER_73 row.
  if (!db.Scalar("SELECT 1 FROM EMPLOYER WHERE EIK = ?", {r.payerEik}).IsNull()) return;
  // The row is inserted only when the update reports no changed row, that is when EMPLOYER_73 has
  // no row for the EIK.
  if (db.Execute("UPDATE EMPLOYER_73 SET NAME_P = ? WHERE EIK = ?", {r.payerName, r.payerEik}) ==
      0) {
    db.Execute("INSERT INTO EMPLOYER_73 (EIK, NAME_P) VALUES (?, ?)", {r.payerEik, r.payerName});
  }
}

Params IncomeValues736(const Chl736Income& r) {
  // The order follows the CHL736_EMPL column lists in SaveChl736, which append the rowid for an
  // update or put ID_D in front for an insert; an empty transforming EIK becomes NULL.
  return {r.code,
          r.payerEik,
          r.payerName,
          LevaOf736(r.income),
          LevaOf736(r.contribBg),
          LevaOf736(r.contribAbroad),
          LevaOf736(r.advanceTax),
          LevaOf736(r.refund),
          LevaOf736(r.withheldTax),
          LevaOf736(r.relief8),
          LevaOf736(r.relief9),
          LevaOf736(r.relief10),
          TextOrNull736(r.transformEik)};
}

}  // namespace

std::vector<Chl736Person> LoadChl736(Database& db, int64_t id) {
  // Rows are read in place, one at a time: a statement may hold 50,000 persons.
  std::vector<Chl736Person> persons;
  std::unordered_map<int64_t, size_t> by_id;
  // Field indices below follow this list: 0 is ID, 1 to 7 are C01 to C07, and the 18 amounts start
  // at 8.
  std::string sql = "SELECT ID, C01, C02, C03, C04, C05, C06, C07";
  for (const char* c : kPersonAmountColumns736) sql += std::string(", ") + c;
  sql += " FROM CHL73_DETAILS6 WHERE ID_P = ? ORDER BY ID";
  db.StreamRows(sql, {id}, [&](const RowView& row) {
    Chl736Person p;
    p.correction = static_cast<int>(row.Field(1).AsInt());
    p.isEgn = row.Field(2).AsInt() != 0;
    p.firstName = std::string(row.Field(3).text);
    p.middleName = std::string(row.Field(4).text);
    p.familyName = std::string(row.Field(5).text);
    p.identifier = std::string(row.Field(6).text);
    p.isMainEmployer = row.Field(7).AsInt() != 0;
    const auto amounts = PersonAmounts736(p);
    for (size_t i = 0; i < amounts.size(); ++i) {
      *amounts[i] = StoredStotinki736(row.Field(static_cast<int>(8 + i)));
    }
    // Maps the stored row ID to the person's index, so each income row is attached without a
    // search.
    by_id.emplace(row.Field(0).AsInt(), persons.size());
    persons.push_back(std::move(p));
  });
  db.StreamRows(
      "SELECT e.ID_D, e.C01, e.C021, e.C022, e.C03, e.C04, e.C05, e.C07, e.C07A, e.C07B, "
      "e.C08, e.C09, e.C10, e.C23 FROM CHL736_EMPL e JOIN CHL73_DETAILS6 d ON d.ID = e.ID_D "
      "WHERE d.ID_P = ? ORDER BY e.rowid",
      {id}, [&](const RowView& row) {
        auto it = by_id.find(row.Field(0).AsInt());
        // An income row whose ID_D was not loaded is dropped.
        if (it == by_id.end()) return;
        Chl736Income r;
        r.code = std::string(row.Field(1).text);
        r.payerEik = std::string(row.Field(2).text);
        r.payerName = std::string(row.Field(3).text);
        int64_t* amounts[] = {&r.income,     &r.contribBg, &r.contribAbroad,
                              &r.advanceTax, &r.refund,    &r.withheldTax,
                              &r.relief8,    &r.relief9,   &r.relief10};
        for (int i = 0; i < 9; ++i) *amounts[i] = StoredStotinki736(row.Field(4 + i));
        r.transformEik = std::string(row.Field(13).text);
        persons[it->second].incomes.push_back(std::move(r));
      });
  // The marks are written after both reads in one transaction, so every row of the statement is
  // marked or none is; ClearChl736Marks undoes them.
  Transaction tx(db);
  db.Execute(
      "UPDATE CHL736_EMPL SET MARKED = -1 WHERE ID_D IN (SELECT ID FROM CHL73_DETAILS6 WHERE "
      "ID_P = ?)",
      {id});
  db.Execute("UPDATE CHL73_DETAILS6 SET MARKED = -1 WHERE ID_P = ?", {id});
  tx.Commit();
  return persons;
}

void ClearChl736Marks(Database& db, int64_t id) {
  Transaction tx(db);
  db.Execute(
      "UPDATE CHL736_EMPL SET MARKED = 0 WHERE MARKED <> 0 AND ID_D IN (SELECT ID FROM "
      "CHL73_DETAILS6 WHERE ID_P = ?)",
      {id});
  db.Execute("UPDATE CHL73_DETAILS6 SET MARKED = 0 WHERE ID_P = ? AND MARKED <> 0", {id});
  tx.Commit();
}

int64_t SaveChl736(Database& db, int64_t id, const std::string& eik, const std::string& year,
                   bool is_term, const std::vector<Chl736Person>& persons) {
  Transaction tx(db);
  const bool existing = id >= 0;
  // The stored rows of the statement, found by the keys the rows are matched on.
  std::map<std::pair<std::string, bool>, int64_t> stored_persons;
  std::map<std::tuple<int64_t, std::string, std::string, std::string>, int64_t> stored_incomes;
  if (existing) {
    // Everything stored starts marked (as the screen marked it on opening); what is saved
    // loses the mark and what is still marked at the end is gone from the statement.
    db.Execute(
        "UPDATE CHL736_EMPL SET MARKED = -1 WHERE ID_D IN (SELECT ID FROM CHL73_DETAILS6 WHERE "
        "ID_P = ?)",
        {id});
    db.Execute("UPDATE CHL73_DETAILS6 SET MARKED = -1 WHERE ID_P = ?", {id});
    db.StreamRows("SELECT ID, C06, C02 FROM CHL73_DETAILS6 WHERE ID_P = ?", {id},
                  [&](const RowView& row) {
                    stored_persons.emplace(
                        std::make_pair(std::string(row.Field(1).text), row.Field(2).AsInt() != 0),
                        row.Field(0).AsInt());
                  });
    db.StreamRows(
        "SELECT e.rowid, e.ID_D, COALESCE(e.C021, ''), COALESCE(e.C01, ''), "
        "COALESCE(e.C23, '') FROM CHL736_EMPL e JOIN CHL73_DETAILS6 d ON d.ID = e.ID_D "
        "WHERE d.ID_P = ?",
        {id}, [&](const RowView& row) {
          stored_incomes.emplace(
              std::make_tuple(row.Field(1).AsInt(), std::string(row.Field(2).text),
                              std::string(row.Field(3).text), std::string(row.Field(4).text)),
              row.Field(0).AsInt());
        });
  } else {
    // A new statement has no stored rows: the maps stay empty, every row is inserted and nothing
    // is deleted.
    id = AddStatementHeader(db, eik, year, is_term, true);
  }
  std::map<std::string, std::string> payers_done;
  for (const Chl736Person& p : persons) {
    SavePeopleRow736(db, p);
    Chl736Person values = p;
    // Bound in the column order of both statements: ID_P, C01 to C07, the 18 amounts, and for the
    // update the row ID last; box 7 is stored as false for a correction 8 person whatever
    // isMainEmployer holds.
    Params params = {id,
                     static_cast<int64_t>(p.correction),
                     Variant::YesNo(p.isEgn),
                     p.firstName,
                     p.middleName,
                     p.familyName,
                     p.identifier,
                     Variant::YesNo(p.correction != 8 && p.isMainEmployer)};
    for (int64_t* amount : PersonAmounts736(values)) params.push_back(LevaOf736(*amount));
    int64_t person_id = -1;
    // Since a match is erased, a second person with the same key in `persons` gets a new row
    // instead of overwriting the first.
    auto found = stored_persons.find({p.identifier, p.isEgn});
    if (found != stored_persons.end()) {
      person_id = found->second;
      stored_persons.erase(found);  // one stored row answers one person
      params.push_back(person_id);
      db.Execute(
          "UPDATE CHL73_DETAILS6 SET ID_P = ?, C01 = ?, C02 = ?, C03 = ?, C04 = ?, C05 = ?, "
          "C06 = ?, C07 = ?, C81 = ?, C82 = ?, C83 = ?, C08 = ?, C09 = ?, C10 = ?, C11 = ?, "
          "C12 = ?, C13 = ?, C14 = ?, C15 = ?, C16 = ?, C17 = ?, C18 = ?, C19 = ?, C20 = ?, "
          "C21 = ?, C22 = ?, MARKED = 0 WHERE ID = ?",
          params);
    } else {
      db.Execute(
          "INSERT INTO CHL73_DETAILS6 (ID_P, C01, C02, C03, C04, C05, C06, C07, C81, C82, C83, "
          "C08, C09, C10, C11, C12, C13, C14, C15, C16, C17, C18, C19, C20, C21, C22, MARKED) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "0)",
          params);
      person_id = db.LastInsertRowId();
    }
    for (const Chl736Income& r : p.incomes) {
      Params v = IncomeValues736(r);
      // Income rows match on (person row, payer EIK, code, transforming EIK); a newly inserted
      // person's row ID matches no stored key, so all its rows are inserted.
      auto key = std::make_tuple(person_id, r.payerEik, r.code, r.transformEik);
      auto stored = stored_incomes.find(key);
      if (stored != stored_incomes.end()) {
        v.push_back(stored->second);
        stored_incomes.erase(stored);
        db.Execute(
            "UPDATE CHL736_EMPL SET C01 = ?, C021 = ?, C022 = ?, C03 = ?, C04 = ?, C05 = ?, "
            "C07 = ?, C07A = ?, C07B = ?, C08 = ?, C09 = ?, C10 = ?, C23 = ?, MARKED = 0 "
            "WHERE rowid = ?",
            v);
      } else {
        // The insert names ID_D first, so the person's row ID goes to the front of the values.
        v.insert(v.begin(), person_id);
        db.Execute(
            "INSERT INTO CHL736_EMPL (ID_D, C01, C021, C022, C03, C04, C05, C07, C07A, C07B, "
            "C08, C09, C10, C23, MARKED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
            v);
      }
      SavePayerName736(db, r, payers_done);
    }
  }
  // Rows still marked were matched by no person or income row in `persons`; income rows go first
  // while their person rows still answer the subquery.
  if (existing) {
    db.Execute(
        "DELETE FROM CHL736_EMPL WHERE MARKED <> 0 AND ID_D IN (SELECT ID FROM CHL73_DETAILS6 "
        "WHERE ID_P = ?)",
        {id});
    db.Execute("DELETE FROM CHL73_DETAILS6 WHERE ID_P = ? AND MARKED <> 0", {id});
  }
  tx.Commit();
  return id;
}

std::optional<std::string> PayerName(Database& db, const std::string& eik) {
  // A registered employer's name is preferred to the one kept for paragraph 6 payers.
  Variant name = db.Scalar("SELECT NAME FROM EMPLOYER WHERE EIK = ?", {eik});
  if (name.IsNull()) name = db.Scalar("SELECT NAME_P FROM EMPLOYER_73 WHERE EIK = ?", {eik});
  if (name.IsNull()) return std::nullopt;
  return name.AsText();
}

std::optional<KnownPerson> FindPerson(Database& db, const std::string& identifier, bool is_egn) {
  Recordset rs = db.Query(
      "SELECT FAMILY, NAME_P, SURNAME FROM PEOPLE WHERE EGN = ? AND TYPE_IDENT = ? LIMIT 1",
      {identifier, is_egn ? "0" : "1"});
  if (rs.IsEOF()) return std::nullopt;
  return KnownPerson{rs.Text("FAMILY"), rs.Text("NAME_P"), rs.Text("SURNAME")};
}

}  // namespace tarv
