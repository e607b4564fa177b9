// The persons and income rows of an Art. 73 paragraph 6 statement in the store
// (CHL73_DETAILS6, CHL736_EMPL), the names of paying employers kept in EMPLOYER_73, and the
// persons recorded in PEOPLE.
//
// Amounts are stored as REAL leva (or euro) = hundredths × 0.01 and read back rounded to the
// nearest hundredth, so a saved statement reopens with exactly the amounts it was saved with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "art73/chl736_person.h"
#include "store/database.h"

namespace tarv {

// The persons of statement `id` in ID order, each with its income rows in the order they were
// stored, and every row of the statement marked (MARKED = true) as edited by a screen.
std::vector<Chl736Person> LoadChl736(Database& db, int64_t id);
// Clears the marks of statement `id`: what closing the screen without "Запис" leaves behind.
void ClearChl736Marks(Database& db, int64_t id);

// Writes a paragraph 6 statement in one transaction: the header when `id` < 0 (its ID is
// returned), every person into PEOPLE and CHL73_DETAILS6 (rewritten in place when a stored row
// has the same identifier and ЕГН flag), every income row into CHL736_EMPL (rewritten in place
// when the person's stored row has one with the same payer, code and transforming EIK), the
// names of payers that are not in EMPLOYER into EMPLOYER_73; stored rows that are no longer
// in `persons` are deleted. On a failure nothing is written (DbError).
int64_t SaveChl736(Database& db, int64_t id, const std::string& eik, const std::string& year,
                   bool is_term, const std::vector<Chl736Person>& persons);

// The name of a paying employer: EMPLOYER.NAME of that EIK, else EMPLOYER_73.NAME_P; none when
// neither knows it.
std::optional<std::string> PayerName(Database& db, const std::string& eik);

// A person recorded in PEOPLE under this identifier and kind ("0" ЕГН, "1" other).
struct KnownPerson {
  std::string FAMILY, NAME_P, SURNAME;
};
std::optional<KnownPerson> FindPerson(Database& db, const std::string& identifier, bool is_egn);

}  // namespace tarv
