/*
 * Reads and writes the PEOPLE row of a form 1 person. A load copies the columns into a D1Person,
 * and a save passes an edited copy on to SaveInsuredPerson.
 */
#include "form1/d1_person.h"

namespace tarv {

std::optional<D1Person> LoadD1Person(Database& db, std::string_view egn) {
  Recordset rs = db.Query(
      "SELECT EGN, TYPE_IDENT, FAMILY, INITIALS, DAY_B, MONTH_B, YEAR_B, SEX, PKOD, DISTRICT, "
      "CITY, ADDRES, FLAG, INVALID FROM PEOPLE WHERE EGN = ? ORDER BY rowid LIMIT 1",
      {std::string(egn)});
  // No row gives none. With several rows, the one with the lowest rowid wins.
  if (rs.IsEOF()) return std::nullopt;
  D1Person p;
  p.EGN = rs.Text("EGN");
  p.TYPE_IDENT = rs.Text("TYPE_IDENT");
  p.FAMILY = rs.Text("FAMILY");
  p.INITIALS = rs.Text("INITIALS");
  p.DAY_B = rs.Text("DAY_B");
  p.MONTH_B = rs.Text("MONTH_B");
  p.YEAR_B = rs.Text("YEAR_B");
  p.SEX = rs.Text("SEX");
  p.PKOD = rs.Text("PKOD");
  p.DISTRICT = rs.Text("DISTRICT");
  p.CITY = rs.Text("CITY");
  p.ADDRES = rs.Text("ADDRES");
  p.FLAG = rs.YesNo("FLAG");
  p.INVALID = rs.YesNo("INVALID");
  return p;
}

void SaveD1Person(Database& db, const InsuredPerson& person, bool universal_fund) {
  InsuredPerson p = person;
  p.universal_fund = universal_fund;
  SaveInsuredPerson(db, p);
}

}  // namespace tarv
