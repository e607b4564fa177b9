/*
 * Turns the current row of an EMPLOYER result set into an Employer, and finds the row marked
 * current by LAST.
 */
#include "registers/employer_record.h"

namespace tarv {

Employer ReadEmployer(const Recordset& rs) {
  Employer e;
  e.EIK = rs.Text("EIK");
  e.NAME = rs.Text("NAME");
  e.PKOD = rs.Text("PKOD");
  e.ADDRES = rs.Text("ADDRES");
  e.CITY = rs.Text("CITY");
  e.EMAIL = rs.Text("EMAIL");
  e.MOBIL = rs.Text("MOBIL");
  e.PHONE = rs.Text("PHONE");
  e.TR_ZL = rs.Text("TR_ZL");
  e.OK = rs.Text("OK");
  e.TD = rs.Text("TD");
  e.REPRESANT_EGN = rs.Text("REPRESANT_EGN");
  e.REPRESANT_NAME = rs.Text("REPRESANT_NAME");
  // ZGVRS is read as an integer and narrowed to int.
  e.ZGVRS = static_cast<int>(rs.GetField("ZGVRS").AsInt());
  e.LAST = rs.YesNo("LAST");
  return e;
}

Employer LoadCurrentEmployer(Database& db) {
  // Yes/No is stored as -1/0; any non-zero value counts as true.
  Recordset rs = db.Query("SELECT * FROM EMPLOYER WHERE LAST <> 0");
  // No current row yields a default Employer, whose empty EIK marks that none is chosen.
  if (rs.IsEOF()) return {};
  return ReadEmployer(rs);
}

}  // namespace tarv
