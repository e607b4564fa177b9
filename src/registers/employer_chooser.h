// The employer chooser "Избор на осигурител": the list of the register, adding and editing
// employers through the employer form, and the choice of the current employer (LAST).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "registers/employer_form.h"
#include "store/database.h"
#include "ui/list_sort.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kEmployerChooserCaption = "Избор на осигурител";
inline constexpr const char* kNoEmployerChosenMessage = "Трябва да изберете поне един осигурител!";

// One object for the life of the main document: it keeps the sort column and direction of its
// list between openings.
class CEmployer {
 public:
  CEmployer(Database& db, Prompter& prompter);

  // Opening: fills the list and selects the current employer. With an empty register the
  // employer form for a new employer opens at once. False when the chooser closes again: the
  // register could not be read (the text was shown) or that first form was cancelled.
  bool Open(EmployerScreens& screens);

  // "БУЛСТАТ", "Име на фирма", "ОК", "Член на ОК".
  static const std::vector<std::string>& Headers();
  // The texts shown, in the order shown: EIK, name, "Да" for a fund, the fund's EIK of a
  // member.
  const std::vector<std::vector<std::string>>& rows() const { return rows_; }

  std::optional<size_t> selected() const;
  void Select(std::optional<size_t> row);
  // "Редакция" is enabled while the list has rows.
  bool edit_enabled() const { return !rows_.empty(); }

  // A header click: the remembered column (initially the first) reverses its direction, any
  // other becomes the remembered one, ascending. The selection follows its row. The order is
  // kept when the list is filled again.
  void ClickHeader(int column);
  const ListSort& sort() const { return sort_; }

  // "Избери": makes the selected employer the current one. False when there is no selection
  // (kNoEmployerChosenMessage) or the write failed (its text); the chooser then stays open.
  bool Choose();
  // "ПРИБАВИ": the employer form in add mode; a confirmed form adds the row (refused when the
  // EIK exists by now) and selects it. False when the form was cancelled on an empty list: the
  // chooser closes too.
  bool AddEmployer(EmployerScreens& screens);
  // "Редакция": the employer form for the selected row; a confirmed form rewrites the row. The
  // list is filled again afterwards in every case (the form may have deleted the employer).
  void EditEmployer(EmployerScreens& screens);

 private:
  // Reads the list again, in the remembered order, and reselects the remembered EIK. False
  // after a database failure (shown); the list is then empty.
  bool Refill(bool select_current);

  Database& db_;
  Prompter& prompter_;
  ListSort sort_;
  std::vector<std::vector<std::string>> rows_;
  std::optional<std::string> selected_eik_;
};

}  // namespace tarv
