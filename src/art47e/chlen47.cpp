#include "art47e/chlen47.h"

#include <algorithm>
#include <cstdlib>

#include "art47e/chl47_store.h"

namespace tarv {

const std::array<const char*, 3> CChlen47::kHeaders = {"Година", "  ID  ", ""};

CChlen47::CChlen47(Database& db, Prompter& prompter, std::string employer_eik)
    : db_(db), prompter_(prompter), eik_(std::move(employer_eik)) {}

bool CChlen47::Fill() {
  rows_.clear();
  try {
    for (const Chl47ListEntry& e : ListChl47(db_, eik_)) {
      rows_.push_back({e.YEAR_D, std::to_string(e.ID), ""});
    }
  } catch (const DbError& e) {
    rows_.clear();
    prompter_.Error(e.ShownText(), kCaption);
    return false;
  }
  Sort(kId, true);
  Sort(kYear, true);
  sort_column_ = kYear;
  descending_ = true;
  return true;
}

int64_t CChlen47::ID(size_t row) const { return std::atoll(Text(row, kId).c_str()); }

void CChlen47::Sort(int column, bool descending) {
  std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& a, const auto& b) {
    return descending ? b[column] < a[column] : a[column] < b[column];
  });
}

void CChlen47::SortBy(int column) {
  if (column == sort_column_) descending_ = !descending_;
  sort_column_ = column;
  Sort(column, descending_);
}

bool CChlen47::Delete(size_t row) {
  if (row >= rows_.size()) return false;
  if (prompter_.Message("Потвърждавате ли изтриването на тази справка?", kCaption,
                        MessageIcon::kQuestion, MessageButtons::kYesNo) != Answer::kYes) {
    return false;
  }
  try {
    DeleteChl47(db_, ID(row));
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kCaption);
    return false;
  }
  rows_.erase(rows_.begin() + static_cast<long>(row));
  return true;
}

}  // namespace tarv
