// The lists of form 3: the stored declarations of an employer (the D3 period chooser "Избор на
// период"), the rows of one declaration joined with their persons, and the list "Справка за
// въведени декларации Обр.3" that shows and deletes them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "form3/d3_record.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

// One stored declaration of an employer: a row of the period chooser.
struct D3Period {
  std::string C5, YEAR, MONTH, K_KOR;
  bool operator==(const D3Period&) const = default;
};
D3Declaration DeclarationOf(const std::string& eik, const D3Period& period);

// The period chooser's columns "ВИД", "ГОДИНА", "МЕСЕЦ", "КОД КОРЕКЦИЯ".
const std::vector<std::string>& D3PeriodHeaders();
// Every distinct kind, year, month and correction code of the employer's rows, by year and
// month (month as two digits), then kind and correction code. Each part is read as its own
// column, so that texts of unusual length cannot run into each other.
std::vector<D3Period> D3Periods(Database& db, const std::string& eik);
// The cells of a chooser row; the correction code as the screens show it ("3" for "8").
std::vector<std::string> D3PeriodCells(const D3Period& period);

// A row of a declaration with its person. A row whose identifier PEOPLE does not know has no
// person: its name columns are empty.
struct D3ListedRow {
  D3Record record;
  std::optional<D3Person> person;
};
// The rows of a declaration in ID order, each joined with the first PEOPLE row of its
// identifier.
std::vector<D3ListedRow> D3ListedRows(Database& db, const D3Declaration& declaration);

// The cell texts every list shares: income with two decimals, percent with one, "Да" for a
// sent row, the flag of an identifier kind (" " or "2" on the entry screen, "0" or "2" in the
// export list).
std::string D3IncomeCell(double income);
std::string D3PercentCell(double percent);
std::string D3SentCell(const std::string& send);
std::string D3FlagCell(const std::optional<D3Person>& person, const char* egn_flag);

// "Справка за въведени декларации Обр.3".
class CReport3 {
 public:
  static constexpr const char* kCaption = "Справка за въведени декларации Обр.3";
  static constexpr const char* kDeleteQuestion = "Потвърждавате ли изтриването на записа?";
  // The period chooser: the rows offered, the chosen one or none.
  using PeriodPicker = std::function<std::optional<D3Period>(const std::vector<D3Period>&)>;

  CReport3(Database& db, Prompter& prompter, std::string eik);
  void set_period_picker(PeriodPicker picker) { pick_ = std::move(picker); }

  static const std::vector<std::string>& Headers();
  // "За период": false when nothing was chosen (the list stays).
  bool ChoosePeriod();
  void Show(const D3Declaration& declaration);
  size_t RowCount() const { return rows_.size(); }
  const std::vector<std::string>& Cells(size_t row) const { return cells_.at(row); }
  int64_t RowID(size_t row) const { return rows_.at(row).record.ID; }
  // "Изтриване" of the rows given (list positions): asks, then deletes them from TARV3 and
  // from the list in one transaction. False when not confirmed or nothing to delete.
  bool Delete(const std::vector<size_t>& rows);

 private:
  Database& db_;
  Prompter& prompter_;
  std::string eik_;
  PeriodPicker pick_;
  std::vector<D3ListedRow> rows_;
  std::vector<std::vector<std::string>> cells_;
};

}  // namespace tarv
