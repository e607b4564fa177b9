// The list of Art. 47e statements "Въведени справки по чл.47": the live statements of the
// current employer (with or without rows), newest year first, deleted after a confirmation
// (soft delete).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

class CChlen47 {
 public:
  static constexpr const char* kTitle = "Въведени справки по чл.47";
  static constexpr const char* kCaption = "Член 47";
  static const std::array<const char*, 3> kHeaders;
  enum Column { kYear = 0, kId, kEmpty };

  CChlen47(Database& db, Prompter& prompter, std::string employer_eik);

  // Reloads the list from the store and sorts it by ID, then year, both as text descending.
  // A failure is shown and leaves the list empty (false).
  bool Fill();

  size_t RowCount() const { return rows_.size(); }
  const std::string& Text(size_t row, int column) const { return rows_.at(row).at(column); }
  int64_t ID(size_t row) const;

  // Header click: sorts by that column's text, stable; the same column again reverses the
  // direction, another column keeps it.
  void SortBy(int column);

  // "Изтриване": asks, and on "Да" hides the statement and removes the list row.
  bool Delete(size_t row);

 private:
  void Sort(int column, bool descending);

  Database& db_;
  Prompter& prompter_;
  std::string eik_;
  std::vector<std::array<std::string, 3>> rows_;
  int sort_column_ = kYear;
  bool descending_ = true;
};

}  // namespace tarv
