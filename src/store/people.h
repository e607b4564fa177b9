// The PEOPLE table: one row per person identifier.
#pragma once

#include <optional>
#include <string>

#include "store/database.h"

namespace tarv {

// Identifier kinds of form 1: 0 EGN, 1 LNCh or service number, 2 natural person with BULSTAT.
struct InsuredPerson {
  std::string egn;
  std::string family;
  std::string initials;
  int kind = 0;
  // Kinds 1 and 2 only: birth date and sex as typed on the form.
  int birth_day = 0;
  int birth_month = 0;
  int birth_year = 0;
  int sex = 0;             // 0 or 1
  int declaration_year = 0;
  // Kinds 1 and 2 from 2015 on: whether the person is insured for a universal pension fund,
  // recorded as the birth year "1960" (insured) or "1959". Unset: the birth data are left.
  std::optional<bool> universal_fund;
};

// Birth data derived from an EGN: day "DD", month without leading zero, year, sex "0"/"1".
struct EgnBirthData {
  std::string day, month, year, sex;
};
EgnBirthData BirthDataFromEgn(const std::string& egn);

// Records the person of a form 1 declaration in PEOPLE: edits the row with that EGN (any
// kind) or adds one. Never adds a second row for the same EGN.
void SaveInsuredPerson(Database& db, const InsuredPerson& person);

}  // namespace tarv
