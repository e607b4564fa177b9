// The list of a kind of statement on its screen ("Въведени справки по чл.73", "... по чл.47"):
// the live statements of the current employer as rows of texts, the year in column 0 and the
// ID in a column of the kind's choosing; sorted by a header click; a statement deleted after a
// confirmation (soft delete). A kind supplies the rows of its store and its delete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

class StatementList {
 public:
  virtual ~StatementList() = default;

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

 protected:
  // `caption`: the caption of the boxes; `id_column`: the column holding the ID.
  StatementList(Database& db, Prompter& prompter, std::string employer_eik, const char* caption,
                int id_column);

  // The rows of the employer's live statements as the store lists them; may throw DbError.
  virtual std::vector<std::vector<std::string>> LoadRows() = 0;
  // Hides the statement `id`; may throw DbError.
  virtual void Remove(int64_t id) = 0;

  Database& db_;
  const std::string eik_;

 private:
  static constexpr int kYearColumn = 0;
  void Sort(int column, bool descending);

  Prompter& prompter_;
  const char* caption_;
  int id_column_;
  std::vector<std::vector<std::string>> rows_;
  int sort_column_ = kYearColumn;
  bool descending_ = true;
};

}  // namespace tarv
