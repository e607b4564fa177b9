// The screen "Осигурени" of the form 3 entry: persons of an earlier declaration of the same
// employer copied into the entry screen's declaration with days and income typed once for all.
// PEOPLE is not touched: the persons are known already.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "form3/add_tarv3.h"

namespace tarv {

// A row of "Осигурени": a person of an earlier declaration.
struct D3StaffRow {
  bool added = false;  // the person already has a row in the entry screen's declaration
  std::string period, kind, correction, egn, type_ident, family, initials;
  std::vector<std::string> Cells() const;
};

// The screen "Осигурени": copies persons of an earlier declaration of the same employer into
// the entry screen's declaration, with days and income typed once for all of them.
class CInsured3 {
 public:
  static constexpr const char* kCaption = "Осигурени";
  using PeriodPicker = std::function<std::optional<D3Period>(const std::vector<D3Period>&)>;

  // Lists the persons of the entry screen's employer and kind in the month before its month,
  // any correction code; the days start with the entry screen's.
  CInsured3(Database& db, Prompter& prompter, CAddTarv3& entry);
  void set_period_picker(PeriodPicker picker) { pick_ = std::move(picker); }

  static const std::vector<std::string>& Headers();
  const std::vector<D3StaffRow>& Rows() const { return rows_; }
  bool Selected(size_t row) const { return selected_.at(row); }
  void SetSelected(size_t row, bool on) { selected_.at(row) = on; }
  void SelectAll();
  void SelectNotAdded();

  // "За период": the persons of the declaration chosen. False when nothing was chosen.
  bool ChoosePeriod();

  std::string& day_from() { return day_from_; }
  std::string& day_to() { return day_to_; }
  std::string& income() { return income_; }
  // Leaving a box: false (message shown, focus kept) for a text not accepted.
  bool LeaveDayFrom();
  bool LeaveDayTo();
  bool LeaveIncome();

  bool CanAdd() const;
  // "Добави": writes the selected persons. True when the screen closes (done or "Откажи"
  // answered after some rows); false when refused before anything was written.
  bool Add();
  D3Field Focus() const { return focus_; }

 private:
  void Fill(const D3Declaration& source, const std::string& period);
  void ShowError(const std::string& text, D3Field field);

  Database& db_;
  Prompter& prompter_;
  CAddTarv3& entry_;
  PeriodPicker pick_;
  std::vector<D3StaffRow> rows_;
  std::vector<bool> selected_;
  std::string day_from_, day_to_, income_;
  D3Field focus_ = D3Field::kNone;
};

}  // namespace tarv
