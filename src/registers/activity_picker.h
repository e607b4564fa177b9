// The activity picker: the ordinal number of the employer's main economic activity for one
// year, chosen from the economic-activity list in force in January of that year.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/reference_tables.h"
#include "ui/list_sort.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kNoActivityChosenMessage =
    "Не сте избрали Пореден номер на\r\nосновната икономическа дейност!";

class CAddPNID {
 public:
  // `year` is four digits; `current_code` is the year's code so far ("" when none).
  CAddPNID(Database& db, Prompter& prompter, std::string year, std::string current_code);

  // Reads the list: every row (C123, NAME) of the CELL123 copy whose change date is the last
  // one not after the year's January; empty when there is none. Selects the row of the current
  // code. False after a database failure (its text was shown).
  bool Open();

  // "Пореден номер на основната ИД на осигурителя за <year>".
  std::string Title() const;
  static const std::vector<std::string>& Headers();  // "ПН", "Наименование на ..."

  const std::vector<CodeName>& rows() const { return rows_; }
  // The texts shown: code and name per row.
  std::vector<std::vector<std::string>> Texts() const;
  std::optional<size_t> selected() const { return selected_; }
  void Select(std::optional<size_t> row);

  // A header click: rows sorted ascending by the texts of that column; the selection follows
  // its row.
  void ClickHeader(int column);

  // "OK": without a selected row shows kNoActivityChosenMessage and returns false (the picker
  // stays open); otherwise keeps the choice and returns true.
  bool Confirm();
  const CodeName& chosen() const { return chosen_; }
  const std::string& year() const { return year_; }

 private:
  Database& db_;
  Prompter& prompter_;
  std::string year_, current_code_;
  std::vector<CodeName> rows_;
  std::optional<size_t> selected_;
  ListSort sort_;
  CodeName chosen_;
};

}  // namespace tarv
