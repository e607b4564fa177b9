#include "form1/d1_person.h"

#include <cstdio>

namespace tarv {
namespace {
std::string TwoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}
}  // namespace

std::optional<D1Person> LoadD1Person(Database& db, std::string_view egn) {
  Recordset rs = db.Query(
      "SELECT EGN, TYPE_IDENT, FAMILY, INITIALS, DAY_B, MONTH_B, YEAR_B, SEX, PKOD, DISTRICT, "
      "CITY, ADDRES, FLAG, INVALID FROM PEOPLE WHERE EGN = ? ORDER BY rowid LIMIT 1",
      {std::string(egn)});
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

void SaveD1Person(Database& db, const InsuredPerson& p, bool universal_fund) {
  Recordset rs = db.OpenTable("PEOPLE", "EGN = ?", {p.egn});
  if (rs.IsEOF()) {
    rs.AddNew();
  } else {
    rs.Edit();
  }
  rs.SetField("EGN", p.egn);
  rs.SetField("FAMILY", p.family);
  rs.SetField("INITIALS", p.initials);
  if (p.kind == 1 || p.kind == 2) {
    rs.SetField("FLAG", Variant::YesNo(true));
    rs.SetField("TYPE_IDENT", std::to_string(p.kind));
    if (p.declaration_year <= 2014) {
      rs.SetField("DAY_B", TwoDigits(p.birth_day));
      rs.SetField("MONTH_B", TwoDigits(p.birth_month));
      rs.SetField("YEAR_B", std::to_string(p.birth_year));
      rs.SetField("SEX", p.sex ? "1" : "0");
    } else {
      // From 2015 the form asks only whether the person is insured for a universal pension
      // fund; the birth year stands for it (after 1959: insured).
      rs.SetField("YEAR_B", universal_fund ? "1960" : "1959");
    }
  } else {
    const EgnBirthData d = BirthDataFromEgn(p.egn);
    rs.SetField("FLAG", Variant::YesNo(false));
    rs.SetField("TYPE_IDENT", "0");
    rs.SetField("DAY_B", d.day);
    rs.SetField("MONTH_B", d.month);
    rs.SetField("YEAR_B", d.year);
    rs.SetField("SEX", d.sex);
  }
  rs.Update();
}

}  // namespace tarv
