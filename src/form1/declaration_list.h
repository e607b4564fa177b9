// The list of entered declarations form 1, "Справка за въведени декларации Обр.1": the
// declarations of one month of the current employer with their persons, edited through the
// entry sheet and deleted after a confirmation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/database.h"
#include "ui/list_sort.h"
#include "ui/prompter.h"

namespace tarv {

// The caption of the form 1 screens' messages.
inline constexpr const char* kD1ListCaption = "Декларация Обр.1";

// One row of the list: the texts of the columns, the row's ID and its error mark.
struct D1ListRow {
  int64_t ID = 0;
  bool error = false;  // ERROR_C is "1"
  std::vector<std::string> texts;
};

class CListD1 {
 public:
  static constexpr const char* kCaption = "Справка за въведени декларации Обр.1";
  static constexpr const char* kDeleteQuestion = "Потвърждавате ли изтриването на записа?";
  static constexpr size_t kColumnCount = 62;
  // The column headers, in the order the row texts have them.
  static const std::array<const char*, kColumnCount> kHeaders;

  CListD1(Database& db, Prompter& prompter, std::string employer_eik);

  // "За период": the declarations of the employer in this year and month (as TARV1 holds them)
  // with their persons, in the order they were entered. A database failure is shown and leaves
  // the list empty; false then.
  bool ShowPeriod(const std::string& year, const std::string& month);
  // Reads the shown period again (after an edit); the sorting is kept.
  bool Reload();
  bool HasPeriod() const { return has_period_; }

  size_t RowCount() const { return rows_.size(); }
  const D1ListRow& Row(size_t row) const { return rows_.at(row); }
  const std::string& Text(size_t row, size_t column) const {
    return rows_.at(row).texts.at(column);
  }

  // A click on a column header: the rows are reordered by the shared sorting rule.
  void SortBy(int column);

  // "Изтриване" of a row: asks, and on "Да" deletes the TARV1 row and removes the list row.
  // True when the row was deleted.
  bool Delete(size_t row);

 private:
  bool Load();

  Database& db_;
  Prompter& prompter_;
  std::string eik_;
  std::string year_, month_;
  bool has_period_ = false;
  std::vector<D1ListRow> rows_;
  ListSort sort_;
  int sorted_by_ = -1;
};

}  // namespace tarv
