/*
 * Runs the SQL of the employer register over Database: lookups return plain values or Employer
 * rows, and writes bind every value as a parameter. EmployerColumns gives INSERT and UPDATE one
 * shared order of thirteen columns, and each appends its own last parameter. Writes of several
 * statements open a Transaction and reach Commit only after their last statement, so a DbError
 * thrown on the way leaves the commit unreached.
 */
#include "registers/employer_store.h"

namespace tarv {
namespace {

std::string Str(std::string_view s) { return std::string(s); }

// The order must match both the INSERT column list and the SET list of UPDATE; ZGVRS becomes "1"
// only for 1, anything else "0".
Params EmployerColumns(const Employer& e) {
  return {e.EIK,
          e.NAME,
          e.CITY,
          e.PKOD,
          e.ADDRES,
          e.EMAIL,
          e.PHONE,
          e.MOBIL,
          e.REPRESANT_EGN,
          e.REPRESANT_NAME,
          std::string(e.ZGVRS == 1 ? "1" : "0"),
          e.TR_ZL,
          e.OK};
}

}  // namespace

std::vector<EmployerListRow> LoadEmployerList(Database& db) {
  std::vector<EmployerListRow> rows;
  // FUND is 1 when another row (different rowid) names this EIK in OK; an empty or NULL EIK is
  // never a fund. Rows with the same EIK keep rowid order.
  Recordset rs = db.Query(
      "SELECT e.EIK, e.NAME, e.OK, e.LAST, "
      "CASE WHEN COALESCE(e.EIK, '') <> '' AND EXISTS (SELECT 1 FROM EMPLOYER m "
      "WHERE m.OK = e.EIK AND m.rowid <> e.rowid) THEN 1 ELSE 0 END AS FUND "
      "FROM EMPLOYER e ORDER BY e.EIK, e.rowid");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    rows.push_back(
        {rs.Text("EIK"), rs.Text("NAME"), rs.Text("OK"), rs.YesNo("FUND"), rs.YesNo("LAST")});
  }
  return rows;
}

bool EmployerExists(Database& db, std::string_view eik) {
  // A NULL result means no matching row.
  return !db.Scalar("SELECT 1 FROM EMPLOYER WHERE EIK = ?", {Str(eik)}).IsNull();
}

std::optional<Employer> FindEmployer(Database& db, std::string_view eik) {
  Recordset rs = db.Query("SELECT * FROM EMPLOYER WHERE EIK = ?", {Str(eik)});
  if (rs.IsEOF()) return std::nullopt;
  return ReadEmployer(rs);
}

bool IsInsuranceFund(Database& db, std::string_view eik) {
  if (eik.empty()) return false;
  // Rows whose own EIK equals `eik` are excluded, so a row naming itself in OK does not make it a
  // fund.
  return !db.Scalar("SELECT 1 FROM EMPLOYER WHERE OK = ? AND COALESCE(EIK, '') <> ? LIMIT 1",
                    {Str(eik), Str(eik)})
              .IsNull();
}

void InsertEmployer(Database& db, const Employer& e) {
  Params params = EmployerColumns(e);
  // LAST is the fourteenth parameter: a row added here is never current.
  params.push_back(Variant::YesNo(false));
  db.Execute(
      "INSERT INTO EMPLOYER (EIK, NAME, CITY, PKOD, ADDRES, EMAIL, PHONE, MOBIL, REPRESANT_EGN, "
      "REPRESANT_NAME, ZGVRS, TR_ZL, OK, LAST) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      params);
}

void UpdateEmployer(Database& db, std::string_view eik, const Employer& e) {
  Params params = EmployerColumns(e);
  // The old EIK is the WHERE parameter, so the row is found even when e.EIK changes it.
  params.push_back(Str(eik));
  db.Execute(
      "UPDATE EMPLOYER SET EIK = ?, NAME = ?, CITY = ?, PKOD = ?, ADDRES = ?, EMAIL = ?, "
      "PHONE = ?, MOBIL = ?, REPRESANT_EGN = ?, REPRESANT_NAME = ?, ZGVRS = ?, TR_ZL = ?, "
      "OK = ? WHERE EIK = ?",
      params);
}

void MakeCurrentEmployer(Database& db, std::string_view eik) {
  Transaction tx(db);
  // Clearing first and setting second inside one transaction leaves no committed state with two
  // current rows.
  db.Execute("UPDATE EMPLOYER SET LAST = ? WHERE LAST <> 0", {Variant::YesNo(false)});
  db.Execute("UPDATE EMPLOYER SET LAST = ? WHERE EIK = ?", {Variant::YesNo(true), Str(eik)});
  tx.Commit();
}

void DeleteEmployerProfile(Database& db, std::string_view eik, bool fund) {
  const Params key = {Str(eik)};
  Transaction tx(db);
  if (fund) {
    // Links to the fund are emptied, not deleted, so the members' profiles remain.
    db.Execute("UPDATE EMPLOYER SET OK = '' WHERE OK = ?", key);
    db.Execute("UPDATE PAYMENTS_OK SET OK = '' WHERE OK = ?", key);
  }
  // The detail rows go first because their subquery finds the statement IDs through CHL73, which
  // is deleted after them.
  db.Execute("DELETE FROM CHL73_DETAILS1 WHERE ID_P IN (SELECT ID FROM CHL73 WHERE EIK = ?)", key);
  db.Execute("DELETE FROM CHL73_DETAILS6 WHERE ID_P IN (SELECT ID FROM CHL73 WHERE EIK = ?)", key);
  db.Execute("DELETE FROM CHL73 WHERE EIK = ?", key);
  db.Execute("DELETE FROM TARV1 WHERE EIK = ?", key);
  db.Execute("DELETE FROM TARV3 WHERE EIK = ?", key);
  db.Execute("DELETE FROM PNOID WHERE EIK = ?", key);
  db.Execute("DELETE FROM TARV6 WHERE EIK = ?", key);
  db.Execute("DELETE FROM EMPLOYER WHERE EIK = ?", key);
  tx.Commit();
}

std::vector<std::pair<std::string, std::string>> LoadActivityCodes(Database& db,
                                                                   std::string_view eik) {
  std::vector<std::pair<std::string, std::string>> codes;
  Recordset rs =
      db.Query("SELECT YEAR, PNOID FROM PNOID WHERE EIK = ? ORDER BY YEAR, rowid", {Str(eik)});
  for (; !rs.IsEOF(); rs.MoveNext()) codes.emplace_back(rs.Text("YEAR"), rs.Text("PNOID"));
  return codes;
}

void StoreActivityCode(Database& db, std::string_view eik, std::string_view year,
                       std::string_view code) {
  Transaction tx(db);
  // Update first; when no row changed, the employer has no code for that year and one is inserted,
  // so this creates at most one row per EIK and year.
  const int changed = db.Execute("UPDATE PNOID SET PNOID = ? WHERE EIK = ? AND YEAR = ?",
                                 {Str(code), Str(eik), Str(year)});
  if (changed == 0) {
    db.Execute("INSERT INTO PNOID (EIK, YEAR, PNOID) VALUES (?, ?, ?)",
               {Str(eik), Str(year), Str(code)});
  }
  tx.Commit();
}

std::vector<std::string> WorkAccidentPercents(Database& db) {
  std::vector<std::string> percents;
  Recordset rs = db.Query("SELECT ProcentTrZl FROM ProcentTrZl ORDER BY rowid");
  // The first column is read as text whatever its stored type.
  for (; !rs.IsEOF(); rs.MoveNext()) percents.push_back(rs.GetField(0).AsText());
  return percents;
}

std::vector<std::string> EmployersWithFund(Database& db, std::string_view ok) {
  std::vector<std::string> eiks;
  // COALESCE makes an empty `ok` match rows whose OK is NULL as well as empty ones.
  Recordset rs =
      db.Query("SELECT EIK FROM EMPLOYER WHERE COALESCE(OK, '') = ? ORDER BY EIK", {Str(ok)});
  for (; !rs.IsEOF(); rs.MoveNext()) eiks.push_back(rs.Text("EIK"));
  return eiks;
}

}  // namespace tarv
