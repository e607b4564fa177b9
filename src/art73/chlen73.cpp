#include "art73/chlen73.h"

#include <algorithm>
#include <cstdlib>

#include "art73/chl73_store.h"

namespace tarv {

const std::array<const char*, 6> CChlen73::kHeaders = {
    "Година", "Тип Декларация", "Заличаване/прекратяване", "Брой редове", "  ID  ", ""};

CChlen73::CChlen73(Database& db, Prompter& prompter, std::string employer_eik)
    : db_(db), prompter_(prompter), eik_(std::move(employer_eik)) {}

bool CChlen73::Fill() {
  rows_.clear();
  try {
    for (const Chl73ListEntry& e : ListStatements(db_, eik_)) {
      rows_.push_back({e.YEAR_D, e.paragraph6() ? kParagraph6 : kParagraph1,
                       e.IS_TERM ? "ДА" : "НЕ",
                       std::to_string(e.paragraph6() ? e.rows6 : e.rows1), std::to_string(e.ID),
                       ""});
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

int64_t CChlen73::ID(size_t row) const { return std::atoll(Text(row, kId).c_str()); }

void CChlen73::Sort(int column, bool descending) {
  std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& a, const auto& b) {
    return descending ? b[column] < a[column] : a[column] < b[column];
  });
}

void CChlen73::SortBy(int column) {
  if (column == sort_column_) descending_ = !descending_;
  sort_column_ = column;
  Sort(column, descending_);
}

bool CChlen73::Delete(size_t row) {
  if (row >= rows_.size()) return false;
  if (prompter_.Message("Потвърждавате ли изтриването на тази справка?", kCaption,
                        MessageIcon::kQuestion, MessageButtons::kYesNo) != Answer::kYes) {
    return false;
  }
  try {
    DeleteStatement(db_, ID(row));
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kCaption);
    return false;
  }
  rows_.erase(rows_.begin() + static_cast<long>(row));
  return true;
}

}  // namespace tarv
