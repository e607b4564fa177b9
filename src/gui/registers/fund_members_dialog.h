// "Избор на фирми" for any screen that exports in an insurance fund's name: the fund's members
// with check boxes; the Qt side of CFirmsOkDlg.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "registers/fund_members.h"

class QPushButton;
class QTableView;

namespace tarv::gui {

class TextTableModel;

// The members of the fund `fund_eik`, the `previous` choice ticked. After exec() returns
// Accepted, chosen() holds the ticked EIKs in list order.
class FundMembersDialog : public QDialog {
  Q_OBJECT

 public:
  FundMembersDialog(Database& db, Prompter& prompter, const std::string& fund_eik,
                    const std::vector<std::string>& previous, QWidget* parent);

  const std::vector<std::string>& chosen() const { return chosen_; }
  QTableView* list() const { return list_; }

 private:
  void RefreshButtons();

  CFirmsOkDlg logic_;
  TextTableModel* model_;
  QTableView* list_;
  QPushButton* tick_all_;
  QPushButton* clear_all_;
  QPushButton* choose_;
  std::vector<std::string> chosen_;
};

// Opens FundMembersDialog modally: the chosen member EIKs, or nullopt when it was cancelled.
std::optional<std::vector<std::string>> ChooseFundMembers(QWidget* parent, Database& db,
                                                          Prompter& prompter,
                                                          const std::string& fund_eik,
                                                          const std::vector<std::string>& previous);

}  // namespace tarv::gui
