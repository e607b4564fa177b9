// "Справка за въведени плащания от ОК" over CReportPaymentOK: the fund's payments, added and
// edited on the distribution screen, deleted after a confirmation and written with "Запис".
#pragma once

#include <QDialog>
#include <functional>

#include "app/tarv1_doc.h"
#include "fundpay/payment_list.h"
#include "gui/ui/find_button.h"

class QPushButton;
class QTableView;

namespace tarv::gui {

class CMainFrame;
class TextTableModel;

class CReportPaymentOKDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CReportPaymentOKDlg(CMainFrame& frame);
  CReportPaymentOKDlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CReportPaymentOK& screen() { return screen_; }
  QTableView* list() const { return list_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // Shows the distribution screen; true when it ended with "Запази". Replaceable by tests.
  using Distributor = std::function<bool(CDistribution&)>;
  void set_distributor(Distributor distributor) { distribute_ = std::move(distributor); }

 private:
  void Add();
  void EditSelected();
  void DeleteSelected();
  void WriteSelected();
  void Reload(std::optional<size_t> select);
  void UpdateButtons();

  Prompter& prompter_;
  CReportPaymentOK screen_;
  Distributor distribute_;
  TextTableModel* model_;
  QTableView* list_;
  QPushButton* edit_;
  QPushButton* delete_;
  QPushButton* write_;
};

}  // namespace tarv::gui
