/*
 * Fills the "Член 47" statement list from ListChl47 as year, ID and an empty third column, and
 * hides statements through DeleteChl47, while StatementList drives the rest.
 */
#include "art47e/chlen47.h"

#include "art47e/chl47_store.h"

namespace tarv {

const std::array<const char*, 3> CChlen47::kHeaders = {"Година", "  ID  ", ""};

CChlen47::CChlen47(Database& db, Prompter& prompter, std::string employer_eik)
    : StatementList(db, prompter, std::move(employer_eik), kCaption, kId) {}

std::vector<std::vector<std::string>> CChlen47::LoadRows() {
  std::vector<std::vector<std::string>> rows;
  for (const Chl47ListEntry& e : ListChl47(db_, eik_)) {
    rows.push_back({e.YEAR_D, std::to_string(e.ID), ""});
  }
  return rows;
}

void CChlen47::Remove(int64_t id) { DeleteChl47(db_, id); }

}  // namespace tarv
