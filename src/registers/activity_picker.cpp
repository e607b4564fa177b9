/*
 * Lists the economic-activity codes in force for one year and lets one be chosen. Open reads the
 * list and preselects a row, ClickHeader reorders it, and Confirm copies the selected row into
 * chosen_. The selection is an index into rows_, so every reordering has to remap it.
 */
#include "registers/activity_picker.h"

namespace tarv {

CAddPNID::CAddPNID(Database& db, Prompter& prompter, std::string year, std::string current_code)
    : db_(db),
      prompter_(prompter),
      year_(std::move(year)),
      current_code_(std::move(current_code)) {}

bool CAddPNID::Open() {
  rows_.clear();
  selected_.reset();
  try {
    // The change date is looked up for January of the year, e.g. "2015" becomes "201501"; no date
    // means an empty list, and the opening still succeeds.
    const ChangeDate date = ResolveChangeDate(db_, ChangeFamily::kC123, year_ + "01");
    if (!date.empty()) rows_ = Cell123Rows(db_, date);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kMainCaption);
    return false;
  }
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].code == current_code_) {
      selected_ = i;
      break;
    }
  }
  return true;
}

std::string CAddPNID::Title() const {
  return "Пореден номер на основната ИД на осигурителя за " + year_;
}

const std::vector<std::string>& CAddPNID::Headers() {
  static const std::vector<std::string> headers = {"ПН", "Наименование на икономическата дейност"};
  return headers;
}

std::vector<std::vector<std::string>> CAddPNID::Texts() const {
  std::vector<std::vector<std::string>> texts;
  texts.reserve(rows_.size());
  for (const CodeName& row : rows_) texts.push_back({row.code, row.name});
  return texts;
}

void CAddPNID::Select(std::optional<size_t> row) {
  selected_ = row && *row < rows_.size() ? row : std::nullopt;
}

void CAddPNID::ClickHeader(int column) {
  const std::vector<size_t> order = sort_.Click(column, Texts());
  std::vector<CodeName> sorted;
  sorted.reserve(rows_.size());
  std::optional<size_t> selected;
  for (size_t i = 0; i < order.size(); ++i) {
    // Remaps the selection: with order {2, 0, 1} and old index 0 selected, that row moves to
    // position 1 and the selection moves with it.
    if (selected_ == order[i]) selected = i;
    sorted.push_back(std::move(rows_[order[i]]));
  }
  rows_ = std::move(sorted);
  selected_ = selected;
}

bool CAddPNID::Confirm() {
  if (!selected_) {
    prompter_.Error(kNoActivityChosenMessage, kMainCaption);
    return false;
  }
  chosen_ = rows_[*selected_];
  return true;
}

}  // namespace tarv
