/*
 * Feeds the statement list: LoadRows turns each entry of ListStatements into one text row in the
 * order of kHeaders, and Remove hides a statement through DeleteStatement.
 */
#include "art73/chlen73.h"

#include "art73/chl73_store.h"

namespace tarv {

const std::array<const char*, 6> CChlen73::kHeaders = {
    "Година", "Тип Декларация", "Заличаване/прекратяване", "Брой редове", "  ID  ", ""};

CChlen73::CChlen73(Database& db, Prompter& prompter, std::string employer_eik)
    : StatementList(db, prompter, std::move(employer_eik), kCaption, kId) {}

std::vector<std::vector<std::string>> CChlen73::LoadRows() {
  std::vector<std::vector<std::string>> rows;
  for (const Chl73ListEntry& e : ListStatements(db_, eik_)) {
    // Kind and row count both follow the detail rows: any paragraph 6 row makes the entry ал.6 and
    // shows rows6, else rows1.
    rows.push_back({e.YEAR_D, e.paragraph6() ? kParagraph6 : kParagraph1, e.IS_TERM ? "ДА" : "НЕ",
                    std::to_string(e.paragraph6() ? e.rows6 : e.rows1), std::to_string(e.ID), ""});
  }
  return rows;
}

void CChlen73::Remove(int64_t id) { DeleteStatement(db_, id); }

}  // namespace tarv
