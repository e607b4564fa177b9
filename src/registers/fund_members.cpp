/*
 * Lists the employers whose OK names a given fund and keeps one tick per employer. Open loads the
 * list and ticks those found in `previous`, the Tick methods change ticks, and Chosen returns the
 * ticked EIKs in list order. Open must run first, as it gives ticked_ one entry per member;
 * calling it again resets the ticks to `previous`.
 */
#include "registers/fund_members.h"

#include <algorithm>

#include "registers/employer_store.h"

namespace tarv {

CFirmsOkDlg::CFirmsOkDlg(Database& db, Prompter& prompter, std::string fund_eik,
                         std::vector<std::string> previous)
    : db_(db),
      prompter_(prompter),
      fund_eik_(std::move(fund_eik)),
      previous_(std::move(previous)) {}

bool CFirmsOkDlg::Open() {
  members_.clear();
  ticked_.clear();
  try {
    members_ = EmployersWithFund(db_, fund_eik_);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kMainCaption);
    return false;
  }
  for (const std::string& eik : members_) {
    ticked_.push_back(std::find(previous_.begin(), previous_.end(), eik) != previous_.end());
  }
  return true;
}

const std::vector<std::string>& CFirmsOkDlg::Headers() {
  static const std::vector<std::string> headers = {"", "Член", ""};
  return headers;
}

void CFirmsOkDlg::Tick(size_t row, bool ticked) {
  if (row < ticked_.size()) ticked_[row] = ticked;
}

void CFirmsOkDlg::TickAll() { std::fill(ticked_.begin(), ticked_.end(), true); }

void CFirmsOkDlg::ClearAll() { std::fill(ticked_.begin(), ticked_.end(), false); }

// With an empty list neither this nor clear_all_enabled is true.
bool CFirmsOkDlg::tick_all_enabled() const {
  return std::find(ticked_.begin(), ticked_.end(), false) != ticked_.end();
}

bool CFirmsOkDlg::clear_all_enabled() const {
  return std::find(ticked_.begin(), ticked_.end(), true) != ticked_.end();
}

std::vector<std::string> CFirmsOkDlg::Chosen() const {
  std::vector<std::string> chosen;
  for (size_t i = 0; i < members_.size(); ++i) {
    if (ticked_[i]) chosen.push_back(members_[i]);
  }
  return chosen;
}

}  // namespace tarv
