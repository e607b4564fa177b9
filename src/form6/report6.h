// The list of entered declarations form 6, "Справка за въведени декларации Обр.6": every
// declaration of the current employer in the order stored, opened for editing in the entry
// screen or deleted after a confirmation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

struct D6ListRow {
  int64_t ID = 0;
  std::vector<std::string> texts;  // one per column of kHeaders
};

class CReport6 {
 public:
  static constexpr const char* kCaption = "Справка за въведени декларации Обр.6";
  static constexpr const char* kDeleteQuestion = "Потвърждавате ли изтриването на записа?";
  // The caption of the question, as the form 1 list asks it.
  static constexpr const char* kDeleteCaption = "Декларация Обр.1";
  static constexpr size_t kColumnCount = 21;
  // "ИЗПРАТЕН", the four fields of each column, "IDN", the two dates and an empty last one.
  static const std::array<const char*, kColumnCount> kHeaders;

  CReport6(Database& db, Prompter& prompter, std::string employer_eik);

  // Fills the list from the store. A database failure is shown and leaves it empty; false
  // then.
  bool Fill();

  size_t RowCount() const { return rows_.size(); }
  const D6ListRow& Row(size_t row) const { return rows_.at(row); }
  const std::string& Text(size_t row, size_t column) const {
    return rows_.at(row).texts.at(column);
  }

  // "Изтриване": asks, and on "Да" deletes the TARV6 row and removes the list row. True when
  // the row left the list.
  bool Delete(size_t row);

 private:
  Database& db_;
  Prompter& prompter_;
  std::string eik_;
  std::vector<D6ListRow> rows_;
};

}  // namespace tarv
