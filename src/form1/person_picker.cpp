/*
 * Lists the persons an employer declared in the month before a given period, with their names and
 * identifier type, and marks those who already have a declaration in the period itself. The
 * constructor reads everything at once with two queries. Text, SortBy and Select then work on the
 * loaded rows. Choose returns the identifier of the selected row and whether its type is "0".
 */
#include "form1/person_picker.h"

#include <set>

namespace tarv {

const std::array<const char*, CPersonPicker::kColumnCount> CPersonPicker::kHeaders = {
    "Въведен", "ЕГН/ЛНЧ", "ТИП ИДЕНТ.", "ФАМИЛИЯ", "ИНИЦ"};

void PreviousMonth(int& year, int& month) {
  // Any month of 1 or below rolls back a year. For example, 2021/1 becomes 2020/12.
  if (month <= 1) {
    month = 12;
    --year;
  } else {
    --month;
  }
}

CPersonPicker::CPersonPicker(Database& db, const std::string& employer_eik, int year, int month) {
  int prev_year = year, prev_month = month;
  // Only the previous month feeds the list. The current month is used below solely to set the
  // "entered" marks.
  PreviousMonth(prev_year, prev_month);
  // One row per identifier: the person is the first PEOPLE row of the EGN, as everywhere in
  // form 1, so a person kept under two kinds is offered once.
  Recordset rs = db.Query(
      "SELECT DISTINCT T.EGN, P.FAMILY, P.INITIALS, P.TYPE_IDENT FROM TARV1 T "
      "LEFT JOIN PEOPLE P ON P.rowid = (SELECT MIN(rowid) FROM PEOPLE WHERE EGN = T.EGN) "
      "WHERE T.EIK = ? AND T.YEAR = ? AND T.MONTH = ? ORDER BY T.EGN",
      {employer_eik, std::to_string(prev_year), std::to_string(prev_month)});
  // Rows come in identifier order as text. An EGN without a PEOPLE row is still listed through the
  // LEFT JOIN.
  for (; !rs.IsEOF(); rs.MoveNext()) {
    rows_.push_back(
        {rs.Text("EGN"), rs.Text("FAMILY"), rs.Text("INITIALS"), rs.Text("TYPE_IDENT"), false});
  }
  // The EGNs already declared in the sheet's own period, used to fill column "Въведен".
  Recordset now =
      db.Query("SELECT DISTINCT EGN FROM TARV1 WHERE EIK = ? AND YEAR = ? AND MONTH = ?",
               {employer_eik, std::to_string(year), std::to_string(month)});
  std::set<std::string> entered;
  for (; !now.IsEOF(); now.MoveNext()) entered.insert(now.Text("EGN"));
  for (Person& p : rows_) p.entered = entered.count(p.EGN) > 0;
}

std::string CPersonPicker::Text(size_t row, size_t column) const {
  const Person& p = rows_.at(row);
  switch (column) {
    case 0:
      return p.entered ? "Да" : "";
    case 1:
      return p.EGN;
    case 2:
      return p.TYPE_IDENT;
    case 3:
      return p.FAMILY;
    case 4:
      return p.INITIALS;
    default:
      return {};
  }
}

void CPersonPicker::SortBy(int column) {
  // A column outside 0..4 is ignored, and the order and selection stay as they were.
  if (column < 0 || static_cast<size_t>(column) >= kColumnCount) return;
  std::vector<std::vector<std::string>> texts;
  texts.reserve(rows_.size());
  for (size_t r = 0; r < rows_.size(); ++r) {
    std::vector<std::string> row;
    for (size_t c = 0; c < kColumnCount; ++c) row.push_back(Text(r, c));
    texts.push_back(std::move(row));
  }
  const std::vector<size_t> order = sort_.Click(column, texts);
  std::vector<Person> sorted;
  size_t new_selected = kNone;
  for (size_t i : order) {
    // The selection follows its person to the new position. With no selection, `selected_` is
    // kNone, never matches, and stays kNone.
    if (i == selected_) new_selected = sorted.size();
    sorted.push_back(std::move(rows_[i]));
  }
  rows_ = std::move(sorted);
  selected_ = new_selected;
}

std::optional<PickedPerson> CPersonPicker::Choose() const {
  if (!HasSelection()) return std::nullopt;
  const Person& p = rows_[selected_];
  // Only TYPE_IDENT "0" counts as an EGN. An empty type, as for a person missing from PEOPLE,
  // gives false.
  return PickedPerson{p.EGN, p.TYPE_IDENT == "0"};
}

}  // namespace tarv
