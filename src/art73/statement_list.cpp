/*
 * Keeps a kind's statement rows in memory: Fill reloads them from the store, SortBy reorders them
 * and Delete shrinks them. Subclasses supply LoadRows and Remove, and ID reads the number back out
 * of the row text.
 */
#include "art73/statement_list.h"

#include <algorithm>
#include <cstdlib>

namespace tarv {

StatementList::StatementList(Database& db, Prompter& prompter, std::string employer_eik,
                             const char* caption, int id_column)
    : db_(db),
      eik_(std::move(employer_eik)),
      prompter_(prompter),
      caption_(caption),
      id_column_(id_column) {}

bool StatementList::Fill() {
  rows_.clear();
  try {
    rows_ = LoadRows();
  } catch (const DbError& e) {
    rows_.clear();
    prompter_.Error(e.ShownText(), caption_);
    return false;
  }
  // Year is sorted last and stably, so rows of one year keep descending ID order; the comparison
  // is by text, so ID "9" comes before "10".
  Sort(id_column_, true);
  Sort(kYearColumn, true);
  sort_column_ = kYearColumn;
  descending_ = true;
  return true;
}

int64_t StatementList::ID(size_t row) const {
  // Text that is not a number yields 0 through atoll.
  return std::atoll(Text(row, id_column_).c_str());
}

void StatementList::Sort(int column, bool descending) {
  std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& a, const auto& b) {
    return descending ? b[column] < a[column] : a[column] < b[column];
  });
}

void StatementList::SortBy(int column) {
  if (column == sort_column_) descending_ = !descending_;
  sort_column_ = column;
  Sort(column, descending_);
}

bool StatementList::Delete(size_t row) {
  if (row >= rows_.size()) return false;
  if (prompter_.Message("Потвърждавате ли изтриването на тази справка?", caption_,
                        MessageIcon::kQuestion, MessageButtons::kYesNo) != Answer::kYes) {
    return false;
  }
  try {
    Remove(ID(row));
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), caption_);
    return false;
  }
  // The row is erased only after Remove succeeded, so a failed delete leaves the list as it was.
  rows_.erase(rows_.begin() + static_cast<long>(row));
  return true;
}

}  // namespace tarv
