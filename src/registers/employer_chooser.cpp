/*
 * Keeps the employer list as rows of shown texts in the remembered sort order. It tracks the
 * selection by EIK rather than by index, so the selection survives every refill and sort. Open,
 * AddEmployer and EditEmployer all end in Refill. Database failures are shown through the prompter
 * instead of escaping.
 */
#include "registers/employer_chooser.h"

#include "checks/identifiers.h"
#include "registers/employer_store.h"

namespace tarv {
namespace {

// The order the remembered column and direction give, without registering a click.
std::vector<size_t> RememberedOrder(const ListSort& sort,
                                    const std::vector<std::vector<std::string>>& rows) {
  // A throwaway ListSort set up so that one click on the remembered column gives its current
  // direction; sort_ itself is not clicked, so a refill never flips it.
  ListSort probe = sort.ascending() ? ListSort() : ListSort::Remembering(sort.column());
  return probe.Click(sort.column(), rows);
}

std::vector<std::vector<std::string>> Reordered(std::vector<std::vector<std::string>> rows,
                                                const std::vector<size_t>& order) {
  std::vector<std::vector<std::string>> sorted;
  sorted.reserve(rows.size());
  for (size_t i : order) sorted.push_back(std::move(rows[i]));
  return sorted;
}

}  // namespace

CEmployer::CEmployer(Database& db, Prompter& prompter)
    : db_(db), prompter_(prompter), sort_(ListSort::Remembering(0)) {}

const std::vector<std::string>& CEmployer::Headers() {
  static const std::vector<std::string> headers = {"БУЛСТАТ", "Име на фирма", "ОК", "Член на ОК"};
  return headers;
}

bool CEmployer::Open(EmployerScreens& screens) {
  if (!Refill(true)) return false;
  if (rows_.empty()) return AddEmployer(screens);
  return true;
}

bool CEmployer::Refill(bool select_current) {
  std::vector<EmployerListRow> list;
  try {
    list = LoadEmployerList(db_);
  } catch (const DbError& e) {
    rows_.clear();
    prompter_.Error(e.ShownText(), kMainCaption);
    return false;
  }
  std::vector<std::vector<std::string>> rows;
  rows.reserve(list.size());
  // Only the opening selects anew, taking the first row marked LAST; refills after an add or edit
  // keep the EIK already selected.
  if (select_current) selected_eik_.reset();
  for (EmployerListRow& r : list) {
    if (select_current && r.LAST && !selected_eik_) selected_eik_ = r.EIK;
    // The fund's EIK is shown only when it has nine characters; anything else leaves the column
    // empty.
    std::string member = r.OK.size() == 9 ? r.OK : std::string();
    rows.push_back({std::move(r.EIK), std::move(r.NAME), r.fund ? "Да" : "", std::move(member)});
  }
  const std::vector<size_t> order = RememberedOrder(sort_, rows);
  rows_ = Reordered(std::move(rows), order);
  return true;
}

std::optional<size_t> CEmployer::selected() const {
  if (!selected_eik_) return std::nullopt;
  for (size_t i = 0; i < rows_.size(); ++i) {
    // Column 0 holds the EIK; a remembered EIK no longer in the list, e.g. after the form deleted
    // that employer, gives no selection.
    if (rows_[i][0] == *selected_eik_) return i;
  }
  return std::nullopt;
}

void CEmployer::Select(std::optional<size_t> row) {
  if (row && *row < rows_.size()) {
    selected_eik_ = rows_[*row][0];
  } else {
    selected_eik_.reset();
  }
}

void CEmployer::ClickHeader(int column) {
  const std::vector<size_t> order = sort_.Click(column, rows_);
  // The selection needs no remapping because it is kept by EIK.
  rows_ = Reordered(std::move(rows_), order);
}

bool CEmployer::Choose() {
  const std::optional<size_t> row = selected();
  if (!row) {
    prompter_.Error(kNoEmployerChosenMessage, kMainCaption);
    return false;
  }
  try {
    MakeCurrentEmployer(db_, rows_[*row][0]);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kMainCaption);
    return false;
  }
  return true;
}

bool CEmployer::AddEmployer(EmployerScreens& screens) {
  CAddEmployer form(db_, prompter_, EmployerFormMode::kAdd);
  const bool confirmed = form.Open() && screens.RunEmployerForm(form);
  if (!confirmed) {
    // A cancelled first form on an empty register closes the chooser; otherwise the list is reread
    // and the chooser stays open.
    if (rows_.empty()) return false;
    Refill(false);
    return true;
  }
  const Employer record = form.Record();
  try {
    if (EmployerExists(db_, record.EIK)) {
      prompter_.Error(std::string(kEmployerEikExistsMessage), kMainCaption);
    } else {
      // The employer row and its activity codes go in one transaction, and the new EIK is selected
      // only once that has committed.
      Transaction tx(db_);
      InsertEmployer(db_, record);
      // The codes were stored under the EIK the field held when each was chosen; the new row
      // gets the ones the form shows, whatever the EIK was changed to afterwards.
      for (const ActivityRow& a : form.activities()) {
        if (!a.code.empty()) StoreActivityCode(db_, record.EIK, a.year, a.code);
      }
      tx.Commit();
      selected_eik_ = record.EIK;
    }
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kMainCaption);
  }
  // Also reached after a shown error: the chooser stays open with the list reread.
  Refill(false);
  return true;
}

void CEmployer::EditEmployer(EmployerScreens& screens) {
  const std::optional<size_t> row = selected();
  if (!row) return;
  const std::string eik = rows_[*row][0];
  try {
    if (const std::optional<Employer> employer = FindEmployer(db_, eik)) {
      CAddEmployer form(db_, prompter_, EmployerFormMode::kEdit, *employer);
      // The update is addressed by the EIK the row was found under, not by the one the form now
      // holds.
      if (form.Open() && screens.RunEmployerForm(form)) UpdateEmployer(db_, eik, form.Record());
    }
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kMainCaption);
  }
  Refill(false);
}

}  // namespace tarv
