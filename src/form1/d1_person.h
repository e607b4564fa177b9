// The person of a form 1 declaration: the PEOPLE row joined to TARV1 on EGN.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/database.h"
#include "store/people.h"

namespace tarv {

// The PEOPLE columns form 1 uses. TYPE_IDENT is "0" EGN, "1" LNCh or service number, "2"
// natural person with BULSTAT (see IdentKind); a NULL column reads as "" or false.
struct D1Person {
  std::string EGN, TYPE_IDENT, FAMILY, INITIALS;
  std::string DAY_B, MONTH_B, YEAR_B, SEX;   // field 5.1 (birth date) and 5.2 (sex)
  std::string PKOD, DISTRICT, CITY, ADDRES;  // fields 8 to 11, oldest files only
  bool FLAG = false;                         // true for every kind but EGN
  bool INVALID = false;                      // field 5.3
};

// The first PEOPLE row with this EGN (any TYPE_IDENT), or none.
std::optional<D1Person> LoadD1Person(Database& db, std::string_view egn);

// The person of an ordinary form 1 save (a deleting declaration uses SaveInsuredPerson): the
// row with this EGN is edited, or added when there is none, with FAMILY, INITIALS, TYPE_IDENT
// and FLAG, and the birth data: for an EGN derived from it; for another kind up to 2014 the
// birth date and sex as entered; for another kind from 2015 only YEAR_B, "1960" when the
// person is insured for a universal pension fund (`universal_fund`) and "1959" otherwise.
void SaveD1Person(Database& db, const InsuredPerson& person, bool universal_fund);

}  // namespace tarv
