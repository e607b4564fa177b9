// The code pickers of the declaration forms: the kind of insured of field 12 and the economic
// activity of field 12.2 of form 1, read from the reference tables of the period, and the kind
// picker of form 3, read from VIDOSIGR.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/reference_tables.h"

namespace tarv {

// A list of codes with their names and at most one selected row.
class CodeList {
 public:
  size_t RowCount() const { return rows_.size(); }
  const CodeName& Row(size_t row) const { return rows_.at(row); }
  void Select(size_t row) { selected_ = row < rows_.size() ? row : kNone; }
  bool HasSelection() const { return selected_ != kNone; }
  size_t Selected() const { return selected_; }
  // Selects the row of `code` (the field's value when the picker opens); false when no row
  // has it, the selection then unchanged.
  bool SelectCode(const std::string& code) {
    for (size_t i = 0; i < rows_.size(); ++i) {
      if (!code.empty() && rows_[i].code == code) {
        selected_ = i;
        return true;
      }
    }
    return false;
  }
  // The code of the selected row; none without a selection.
  std::optional<std::string> Choose() const;

 protected:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  std::vector<CodeName> rows_;
  size_t selected_ = kNone;
};

// Field 12: every row of the CELL120 copy in force in the period (C120 and NAME as stored);
// empty when no copy is in force. Raises DbError.
class CKind12Picker : public CodeList {
 public:
  static constexpr const char* kHeaders[2] = {"Вид осигурен", "Име"};
  CKind12Picker(Database& db, int year, int month);
};

// Field 12.2: every row of the CELL122 copy in force in the period (NKID and NAME_NKID), with a
// search by name. Raises DbError.
class CNkidPicker : public CodeList {
 public:
  static constexpr const char* kHeaders[2] = {"НКИД", "Име"};
  static constexpr const char* kSearchText = "ТЪРСИ";
  static constexpr const char* kNextText = "СЛЕДВАЩ";

  CNkidPicker(Database& db, int year, int month);

  // The search text; changing it starts the search over ("ТЪРСИ").
  void SetSearchText(std::string text);
  const std::string& SearchText() const { return search_; }
  // The button is enabled only with a search text.
  bool CanSearch() const { return !search_.empty(); }
  // "ТЪРСИ" until a search has found a row, then "СЛЕДВАЩ".
  const char* SearchButtonText() const { return found_once_ ? kNextText : kSearchText; }
  // Selects the first row after the selected one (from the top without a selection) whose name
  // contains the search text; false, with the selection kept, when there is none.
  bool Search();

 private:
  std::string search_;
  bool found_once_ = false;
};

// The kind of insured of form 3: the VIDOSIGR rows of the latest D3 change date not after the
// period key, in the order the table returns them. A row with an empty code continues the name
// of the row above it; a row and the empty-code rows after it form one group, selected as one.
class CD3KindPicker {
 public:
  static constexpr const char* kHeaders[2] = {"Вид осигурен", "   "};
  // Kind "58" is offered to this employer only.
  static constexpr const char* kKind58Employer = "831601932";

  // `period` is "%d%02d"; `typed` the kind already in the field, whose group is selected.
  // Raises DbError.
  CD3KindPicker(Database& db, const std::string& period, const std::string& employer_eik,
                const std::string& typed);

  size_t RowCount() const { return rows_.size(); }
  const CodeName& Row(size_t row) const { return rows_.at(row); }

  // A click on a row selects its group.
  void Select(size_t row);
  bool HasSelection() const { return first_ < rows_.size(); }
  // The selected rows: the group's first row and the count of its rows.
  size_t SelectedFirst() const { return first_; }
  size_t SelectedCount() const { return count_; }
  bool IsSelected(size_t row) const { return row >= first_ && row < first_ + count_; }
  // "Избери": the code of the first selected row; none without a selection.
  std::optional<std::string> Choose() const;

 private:
  std::vector<CodeName> rows_;
  size_t first_ = static_cast<size_t>(-1);
  size_t count_ = 0;
};

}  // namespace tarv
