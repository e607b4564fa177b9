// The EMPLOYER row as the program holds it.
#pragma once

#include <string>

#include "store/database.h"

namespace tarv {

struct Employer {
  std::string EIK, NAME, PKOD, ADDRES, CITY, EMAIL, MOBIL, PHONE, TR_ZL, OK, TD;
  std::string REPRESANT_EGN, REPRESANT_NAME;
  int ZGVRS = 0;
  bool LAST = false;

  // A member of an insurance fund: OK holds exactly 9 characters, the fund's EIK.
  bool IsFundMember() const { return OK.size() == 9; }
};

// Reads the current row of a result set on EMPLOYER; NULLs read as "" and 0.
Employer ReadEmployer(const Recordset& rs);

// The employer with LAST true, or an employer with an empty EIK when none is chosen.
Employer LoadCurrentEmployer(Database& db);

}  // namespace tarv
