/*
 * Derives birth data from an EGN and writes the person of a form 1 declaration into PEOPLE. The
 * row with that EGN is edited if it exists, and added otherwise.
 */
#include "store/people.h"

#include <cstdio>

namespace tarv {

namespace {
// Reads s[pos, pos+len) as a decimal number. Any non-digit makes the result 0, and a string that
// is too short yields only the digits it has.
int Digits(const std::string& s, size_t pos, size_t len) {
  int v = 0;
  for (size_t i = pos; i < pos + len && i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

std::string TwoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}
}  // namespace

// Example "0541100000": month code 41 gives month "1" and century 2, so the year is "2005". The
// day is "10", and digit 8 is 0, so sex is "0". Century 1 gives the prefix "18", and any other
// century gives "19".
EgnBirthData BirthDataFromEgn(const std::string& egn) {
  EgnBirthData d;
  d.day = egn.size() >= 6 ? egn.substr(4, 2) : std::string();
  const int month_code = Digits(egn, 2, 2);
  d.month = std::to_string(month_code % 20);
  const int century = month_code / 20;
  const char* prefix = century == 1 ? "18" : century == 2 ? "20" : "19";
  d.year = std::string(prefix) + (egn.size() >= 2 ? egn.substr(0, 2) : std::string());
  d.sex = std::to_string(Digits(egn, 8, 1) % 2);
  return d;
}

void SaveInsuredPerson(Database& db, const InsuredPerson& p) {
  Recordset rs = db.OpenTable("PEOPLE", "EGN = ?", {p.egn});
  if (rs.IsEOF()) {
    rs.AddNew();
  } else {
    rs.Edit();
  }
  rs.SetField("EGN", p.egn);
  rs.SetField("FAMILY", p.family);
  rs.SetField("INITIALS", p.initials);
  // Up to declaration year 2014, kinds 1 and 2 keep the typed birth data. From 2015 only YEAR_B is
  // set, and only when universal_fund has a value; the other birth fields keep what the row
  // already held.
  if (p.kind == 1 || p.kind == 2) {
    rs.SetField("FLAG", Variant::YesNo(true));
    rs.SetField("TYPE_IDENT", std::to_string(p.kind));
    if (p.declaration_year <= 2014) {
      rs.SetField("DAY_B", TwoDigits(p.birth_day));
      rs.SetField("MONTH_B", TwoDigits(p.birth_month));
      rs.SetField("YEAR_B", std::to_string(p.birth_year));
      rs.SetField("SEX", p.sex ? "1" : "0");
    } else if (p.universal_fund) {
      rs.SetField("YEAR_B", *p.universal_fund ? "1960" : "1959");
    }
  } else {
    // Every other kind, 0 included, takes its birth data from the EGN.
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
