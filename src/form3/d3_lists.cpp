/*
 * Reads the form 3 rows of TARV3 for one employer: its distinct periods for the chooser, then the
 * rows of one declaration joined with PEOPLE, turned into cell texts. CReport3 keeps rows_ and
 * cells_ at matching positions, filled by Show and trimmed by Delete. ChoosePeriod works only
 * after a picker has been set.
 */
#include "form3/d3_lists.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "form3/d3_rules.h"
#include "text/format.h"

namespace tarv {

D3Declaration DeclarationOf(const std::string& eik, const D3Period& p) {
  // The period's fields go in D3Declaration's order: EIK, kind, month, year, correction.
  return {eik, p.C5, p.MONTH, p.YEAR, p.K_KOR};
}

const std::vector<std::string>& D3PeriodHeaders() {
  static const std::vector<std::string> headers = {"ВИД", "ГОДИНА", "МЕСЕЦ", "КОД КОРЕКЦИЯ"};
  return headers;
}

std::vector<D3Period> D3Periods(Database& db, const std::string& eik) {
  std::vector<D3Period> periods;
  Recordset rs = db.Query(
      "SELECT DISTINCT C5, YEAR, MONTH, K_KOR FROM TARV3 WHERE EIK = ?", {eik});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    periods.push_back({rs.Text("C5"), rs.Text("YEAR"), rs.Text("MONTH"), rs.Text("K_KOR")});
  }
  auto padded = [](const std::string& month) {
    // Used only for ordering, so "7" sorts as "07", before "10". The returned periods keep their
    // stored texts, and the year is compared as text.
    return month.size() == 1 ? "0" + month : month;
  };
  std::sort(periods.begin(), periods.end(), [&](const D3Period& a, const D3Period& b) {
    return std::make_tuple(a.YEAR, padded(a.MONTH), a.C5, a.K_KOR) <
           std::make_tuple(b.YEAR, padded(b.MONTH), b.C5, b.K_KOR);
  });
  return periods;
}

std::vector<std::string> D3PeriodCells(const D3Period& p) {
  return {p.C5, p.YEAR, p.MONTH, D3ShownCorrection(p.K_KOR)};
}

std::vector<D3ListedRow> D3ListedRows(Database& db, const D3Declaration& d) {
  std::vector<D3ListedRow> rows;
  // The subquery takes the lowest-rowid PEOPLE row per EGN, so duplicate persons cannot multiply
  // rows; HAS_PERSON tells a missing person from one with empty columns.
  Recordset rs = db.Query(
      "SELECT T.*, P.EGN AS P_EGN, P.FAMILY, P.INITIALS, P.TYPE_IDENT, "
      "P.rowid IS NOT NULL AS HAS_PERSON FROM TARV3 T "
      "LEFT JOIN PEOPLE P ON P.rowid = (SELECT MIN(rowid) FROM PEOPLE WHERE EGN = T.EGN) "
      "WHERE T.EIK = ? AND T.C5 = ? AND T.MONTH = ? AND T.YEAR = ? AND T.K_KOR = ? "
      "ORDER BY T.ID",
      {d.EIK, d.C5, d.MONTH, d.YEAR, d.K_KOR});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    D3ListedRow row;
    row.record = ReadD3Record(rs);
    if (rs.GetField("HAS_PERSON").AsInt() != 0) {
      row.person = D3Person{rs.Text("P_EGN"), rs.Text("FAMILY"), rs.Text("INITIALS"),
                            rs.Text("TYPE_IDENT")};
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string D3IncomeCell(double income) { return FormatFixed(income, 2); }
std::string D3PercentCell(double percent) { return FormatFixed(percent, 1); }
std::string D3SentCell(const std::string& send) { return send == "1" ? "Да" : ""; }
std::string D3FlagCell(const std::optional<D3Person>& person, const char* egn_flag) {
  // egn_flag is used only for a known person whose TYPE_IDENT is "0"; an unknown person gets "2".
  return person && person->TYPE_IDENT == "0" ? egn_flag : "2";
}

// ---- CReport3

CReport3::CReport3(Database& db, Prompter& prompter, std::string eik)
    : db_(db), prompter_(prompter), eik_(std::move(eik)) {}

const std::vector<std::string>& CReport3::Headers() {
  static const std::vector<std::string> headers = {
      "ГОДИНА",  "МЕСЕЦ", "ЕГН/ЛНЧ/Сл.№ ГЪФ", "Флаг",           "   ФАМИЛИЯ   ",
      "ИН.",     "НАЧ.ДЕН", "КР.ДЕН",         "  ДОХОД  ",      "% ВНОСКА",
      "IDN",     "Дата създаване", "Дата промяна", "ИЗПРАТЕН"};
  return headers;
}

bool CReport3::ChoosePeriod() {
  // Without a picker nothing is queried.
  if (!pick_) return false;
  const std::optional<D3Period> chosen = pick_(D3Periods(db_, eik_));
  if (!chosen) return false;
  Show(DeclarationOf(eik_, *chosen));
  return true;
}

void CReport3::Show(const D3Declaration& declaration) {
  rows_ = D3ListedRows(db_, declaration);
  cells_.clear();
  for (const D3ListedRow& row : rows_) {
    const D3Record& r = row.record;
    // A row without a person takes the empty name columns of a default D3Person.
    const D3Person person = row.person.value_or(D3Person{});
    cells_.push_back({r.YEAR, r.MONTH, r.EGN, person.TYPE_IDENT, person.FAMILY, person.INITIALS,
                      r.C9, r.C10, D3IncomeCell(r.C11), D3PercentCell(r.C12),
                      std::to_string(r.ID), r.DATE_CREATE, r.DATE_MODIFIED,
                      D3SentCell(r.SEND)});
  }
}

bool CReport3::Delete(const std::vector<size_t>& rows) {
  std::set<size_t> chosen;
  for (size_t row : rows) {
    // Positions outside the list are ignored, and the set merges duplicates.
    if (row < rows_.size()) chosen.insert(row);
  }
  if (chosen.empty()) return false;
  if (prompter_.Message(kDeleteQuestion, kD3Caption, MessageIcon::kQuestion,
                        MessageButtons::kYesNo) != Answer::kYes) {
    return false;
  }
  {
    // All rows are deleted in one transaction before the in-memory lists change.
    Transaction tx(db_);
    for (size_t row : chosen) DeleteD3Record(db_, rows_[row].record.ID);
    tx.Commit();
  }
  // Erasing from the highest position down keeps the positions still to erase valid: for {1, 3}, 3
  // goes first, then 1.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*it));
    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(*it));
  }
  return true;
}

}  // namespace tarv
