/*
 * Reads and writes Art. 47e statements: headers in CHL47, their Part II and Part III rows in
 * CHL47_DETAILS, and the persons' names in PEOPLE. SaveChl47 runs in one transaction. It either
 * replaces the detail rows of an existing header or inserts a new header, then stores each row's
 * person before the row itself. LoadChl47Rows joins each detail row to the first PEOPLE row with
 * the same identifier and type, which is how the names come back. The year and threshold helpers
 * allow only the year before the current one, and scale the leva threshold for that year's
 * currency.
 */
#include "art47e/chl47_store.h"

#include <cstdlib>

#include "text/currency.h"
#include "text/format.h"

namespace tarv {

namespace {

// The law's threshold of the statement, in leva hundredths.
constexpr int64_t kChl47ThresholdLeva = 500000;

// std::atoll reads the leading digits, so empty or unreadable text binds 0 and "12abc" binds 12.
Variant Chl47Int(const std::string& text) {
  return Variant(static_cast<int64_t>(std::atoll(text.c_str())));
}

// A person is keyed by identifier and type together. When a match exists, its names are
// overwritten by the row's texts, empty ones included.
void SaveChl47Person(Database& db, const Chl47Row& row) {
  Variant rowid = db.Scalar("SELECT rowid FROM PEOPLE WHERE EGN = ? AND TYPE_IDENT = ?",
                            {row[kC47Ident], row[kC47Type]});
  // With no match, a blank row is inserted first so that the single UPDATE below fills new and
  // existing persons alike.
  if (rowid.IsNull()) {
    db.Execute("INSERT INTO PEOPLE DEFAULT VALUES");
    rowid = Variant(db.LastInsertRowId());
  }
  db.Execute(
      "UPDATE PEOPLE SET TYPE_IDENT = ?, EGN = ?, NAME_P = ?, FAMILY = ?, SURNAME = ? "
      "WHERE rowid = ?",
      {row[kC47Type], row[kC47Ident], row[kC47First], row[kC47Family], row[kC47Middle], rowid});
}

}  // namespace

// Offers exactly one year; for example, current year 2025 gives {"2024"}.
std::vector<std::string> Chl47Years(int current_year) {
  return {std::to_string(current_year - 1)};
}

// The comparison is exact text, so " 2024" or "2024.0" is refused even when current_year is 2025.
bool Chl47YearAllowed(const std::string& year, int current_year) {
  return year == std::to_string(current_year - 1);
}

// LawAmountOfPeriod works in hundredths for the period's currency; dividing by 100 gives units,
// e.g. 500000 / 100 = 5000.00 in a leva year.
double Chl47Threshold(int year) {
  return static_cast<double>(LawAmountOfPeriod(kChl47ThresholdLeva, year, 12)) / 100.0;
}

std::string Chl47LimitLabel(int year) {
  // Euro years show the converted amount with its cents, while leva years keep the round "5000"
  // label.
  if (IsEuroPeriod(year, 12)) return Chl47LimitAmount(year);
  return "5000 " + std::string(CurrencyName(year, 12));
}

std::string Chl47LimitAmount(int year) {
  return FormatFixed(Chl47Threshold(year), 2) + " " + std::string(CurrencyName(year, 12));
}

std::vector<Chl47ListEntry> ListChl47(Database& db, const std::string& eik) {
  std::vector<Chl47ListEntry> list;
  // A NULL DELETED counts as live through COALESCE. The order is by year ascending, then by ID
  // descending within a year.
  Recordset rs = db.Query(
      "SELECT ID, YEAR_D FROM CHL47 WHERE EIK = ? AND COALESCE(DELETED, 0) = 0 "
      "ORDER BY YEAR_D, ID DESC",
      {eik});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    list.push_back({rs.GetField("ID").AsInt(), rs.Text("YEAR_D")});
  }
  return list;
}

void DeleteChl47(Database& db, int64_t id) {
  // Only the header is flagged, and the CHL47_DETAILS rows remain in place.
  db.Execute("UPDATE CHL47 SET DELETED = -1 WHERE ID = ?", {id});
}

std::vector<Chl47Row> LoadChl47Rows(Database& db, int64_t id, Chl47Part part) {
  std::vector<Chl47Row> rows;
  // The first PEOPLE row of the identifier and type, as a lookup by key finds it.
  Recordset rs = db.Query(
      "SELECT d.POR, d.CORR, d.ID_TYPE, d.IDENT, d.PROFIT, d.YEARPROFIT, "
      "p.NAME_P, p.SURNAME, p.FAMILY FROM CHL47_DETAILS d "
      "LEFT JOIN PEOPLE p ON p.rowid = (SELECT q.rowid FROM PEOPLE q WHERE q.EGN = d.IDENT "
      "AND q.TYPE_IDENT = CAST(d.ID_TYPE AS TEXT) ORDER BY q.rowid LIMIT 1) "
      "WHERE d.ID_P = ? AND d.PART = ? ORDER BY d.POR",
      {id, static_cast<int64_t>(part)});
  // NULL becomes "" rather than "0", so an empty cell stays distinguishable from a stored zero.
  auto number = [&](const char* c) {
    return rs.GetField(c).IsNull() ? std::string() : std::to_string(rs.GetField(c).AsInt());
  };
  auto amount = [&](const char* c) {
    return rs.GetField(c).IsNull() ? std::string() : FormatFixed(rs.Number(c), 2);
  };
  for (; !rs.IsEOF(); rs.MoveNext()) {
    Chl47Row r;
    r[kC47Por] = number("POR");
    r[kC47Corr] = number("CORR");
    r[kC47Type] = number("ID_TYPE");
    r[kC47Ident] = rs.Text("IDENT");
    r[kC47First] = rs.Text("NAME_P");
    r[kC47Middle] = rs.Text("SURNAME");
    r[kC47Family] = rs.Text("FAMILY");
    r[kC47Profit] = amount("PROFIT");
    r[kC47YearProfit] = amount("YEARPROFIT");
    rows.push_back(std::move(r));
  }
  return rows;
}

// The header's EIK and YEAR_D are written only on insert; an existing header keeps its own values.
int64_t SaveChl47(Database& db, int64_t id, const std::string& eik, const std::string& year,
                  const std::vector<Chl47Row>& part2, const std::vector<Chl47Row>& part3) {
  Transaction tx(db);
  if (id >= 0) {
    // Deleting all the old rows first lets the loop below rewrite both parts from scratch, so rows
    // removed in the editor disappear.
    db.Execute("DELETE FROM CHL47_DETAILS WHERE ID_P = ?", {id});
  } else {
    db.Execute("INSERT INTO CHL47 (EIK, YEAR_D) VALUES (?, ?)", {eik, year});
    id = db.LastInsertRowId();
  }
  // Part II rows are written before Part III rows, and each insert is tagged with its part number.
  for (const auto& [rows, part] : {std::pair{&part2, kChl47Part2}, {&part3, kChl47Part3}}) {
    for (const Chl47Row& r : *rows) {
      // The person is stored before the detail row, so a later load or export join finds the
      // names.
      SaveChl47Person(db, r);
      // POR is taken from the row text as given, not recounted here.
      db.Execute(
          "INSERT INTO CHL47_DETAILS (ID_P, POR, PART, CORR, ID_TYPE, IDENT, PROFIT, YEARPROFIT) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
          {id, Chl47Int(r[kC47Por]), static_cast<int64_t>(part), Chl47Int(r[kC47Corr]),
           Chl47Int(r[kC47Type]), r[kC47Ident], ParseCDouble(r[kC47Profit]),
           ParseCDouble(r[kC47YearProfit])});
    }
  }
  // Nothing becomes visible until this point; an exception from any statement above leaves the
  // transaction uncommitted.
  tx.Commit();
  return id;
}

}  // namespace tarv
