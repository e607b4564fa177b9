// "Избор на фирми": the members of an insurance fund, ticked for an export in the fund's name.
#pragma once

#include <string>
#include <vector>

#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kFundMembersCaption = "Избор на фирми";

class CFirmsOkDlg {
 public:
  // `fund_eik` is the fund the current employer belongs to (its OK); `previous` the member EIKs
  // chosen before, which start ticked when they are listed (nothing is ticked on a first
  // choice).
  CFirmsOkDlg(Database& db, Prompter& prompter, std::string fund_eik,
              std::vector<std::string> previous = {});

  // Lists the EIK of every EMPLOYER row whose OK equals the fund's EIK (NULL read as "", so an
  // empty fund EIK lists the employers outside any fund), by EIK. False after a database
  // failure (its text was shown); the list is then empty.
  bool Open();

  // "", "Член", "": a check box, the member's EIK and an empty column.
  static const std::vector<std::string>& Headers();
  const std::vector<std::string>& members() const { return members_; }
  bool ticked(size_t row) const { return row < ticked_.size() && ticked_[row]; }

  void Tick(size_t row, bool ticked);
  void TickAll();   // "Избор всички"
  void ClearAll();  // "Откажи всички"

  bool tick_all_enabled() const;                               // a row is not ticked
  bool clear_all_enabled() const;                              // a row is ticked
  bool choose_enabled() const { return clear_all_enabled(); }  // "Избери"

  // "Избери": the ticked EIKs in list order.
  std::vector<std::string> Chosen() const;

 private:
  Database& db_;
  Prompter& prompter_;
  std::string fund_eik_;
  std::vector<std::string> previous_;
  std::vector<std::string> members_;
  std::vector<bool> ticked_;
};

}  // namespace tarv
