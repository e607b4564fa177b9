/*
 * Builds the payments list over the CReportPaymentOK screen and rebuilds the whole table from that
 * screen after every action. Adding and editing hand a CDistribution to the distributor, which by
 * default is a modal CDistributionDlg, and then let the screen say which row to select. The
 * distributor's result is not looked at; only AfterDistribution decides the selection. The edit,
 * delete and write buttons follow whether a row is current, and are updated after each reload and
 * each selection change.
 */
#include "gui/fundpay/payment_list_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/fundpay/distribution_dlg.h"
#include "gui/main_frame.h"
#include "gui/registers/text_table_model.h"
#include "text/format.h"

namespace tarv::gui {

CReportPaymentOKDlg::CReportPaymentOKDlg(CMainFrame& frame)
    : CReportPaymentOKDlg(frame.doc(), frame.prompter(), &frame) {}

CReportPaymentOKDlg::CReportPaymentOKDlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), screen_(doc, prompter) {
  setWindowTitle(QString::fromUtf8(CReportPaymentOK::kCaption));
  // The default distributor shows the distribution dialog modally over this list; it yields true
  // only when the dialog was accepted.
  distribute_ = [this](CDistribution& distribution) {
    CDistributionDlg dlg(distribution, this);
    return dlg.exec() == QDialog::Accepted;
  };
  model_ = new TextTableModel(std::vector<std::string>(CReportPaymentOK::kHeaders.begin(),
                                                       CReportPaymentOK::kHeaders.end()),
                              this);
  list_ = MakeListView(model_, this);
  list_->setObjectName(QStringLiteral("payments"));
  list_->horizontalHeader()->setSectionsClickable(false);
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &CReportPaymentOKDlg::UpdateButtons);
  // Enter or a double click on a payment opens it.
  connect(list_, &QTableView::activated, this, &CReportPaymentOKDlg::EditSelected);

  auto* buttons = new QHBoxLayout;
  QPushButton* add = AddDialogButton(buttons, "Добави", this);
  edit_ = AddDialogButton(buttons, "Редакция", this);
  delete_ = AddDialogButton(buttons, "Изтриване", this);
  write_ = AddDialogButton(buttons, "Запис", this);
  buttons->addStretch();
  QPushButton* close = AddDialogButton(buttons, "Затвори", this);
  connect(add, &QPushButton::clicked, this, &CReportPaymentOKDlg::Add);
  connect(edit_, &QPushButton::clicked, this, &CReportPaymentOKDlg::EditSelected);
  connect(delete_, &QPushButton::clicked, this, &CReportPaymentOKDlg::DeleteSelected);
  connect(write_, &QPushButton::clicked, this, &CReportPaymentOKDlg::WriteSelected);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(1060, 420);
  // The screen is filled before the first Reload, and the first row is selected whenever there is
  // any.
  screen_.Fill();
  Reload(screen_.RowCount() > 0 ? std::optional<size_t>(0) : std::nullopt);
  // An empty list starts on "Добави"; otherwise on the list.
  if (screen_.RowCount() == 0) {
    add->setFocus();
  } else {
    list_->setFocus();
  }
}

// Every row is rebuilt from the screen's texts, so a change made by the screen shows even outside
// the edited row.
void CReportPaymentOKDlg::Reload(std::optional<size_t> select) {
  std::vector<std::vector<std::string>> rows;
  for (size_t r = 0; r < screen_.RowCount(); ++r) {
    std::vector<std::string> texts;
    for (size_t c = 0; c < CReportPaymentOK::kColumnCount; ++c) {
      // Time stamps shown as dd.mm.yyyy hh:mm.
      texts.push_back(c == 6 || c == 7 ? ShownTimeStamp(screen_.Text(r, c)) : screen_.Text(r, c));
    }
    rows.push_back(std::move(texts));
  }
  model_->SetRows(rows);
  list_->resizeColumnsToContents();
  // With no row to select, -1 is passed to SelectRow.
  SelectRow(list_, select ? static_cast<int>(*select) : -1);
  UpdateButtons();
}

void CReportPaymentOKDlg::Add() {
  std::unique_ptr<CDistribution> distribution = screen_.BeginAdd();
  distribute_(*distribution);
  Reload(screen_.AfterDistribution(*distribution));
}

void CReportPaymentOKDlg::EditSelected() {
  const int row = CurrentRow(list_);
  // With no current row the action does nothing; the same check guards delete and write.
  if (row < 0) return;
  std::unique_ptr<CDistribution> distribution = screen_.BeginEdit(static_cast<size_t>(row));
  // A null distribution means the screen would not begin the edit; the list is read again from the
  // screen and left with no selection.
  if (!distribution) {
    screen_.Fill();
    Reload(std::nullopt);
    return;
  }
  distribute_(*distribution);
  Reload(screen_.AfterDistribution(*distribution));
}

void CReportPaymentOKDlg::DeleteSelected() {
  const int row = CurrentRow(list_);
  if (row < 0) return;
  // When Delete returns false the list stays as it was, selection included.
  if (screen_.Delete(static_cast<size_t>(row))) {
    const size_t left = screen_.RowCount();
    // The selection keeps its index but is clamped to the new last row: deleting row 4 of 5 leaves
    // 4 rows and selects min(4, 3) = 3, while deleting row 1 of 5 selects row 1.
    Reload(left == 0 ? std::nullopt
                     : std::optional<size_t>(std::min(static_cast<size_t>(row), left - 1)));
  }
}

void CReportPaymentOKDlg::WriteSelected() {
  const int row = CurrentRow(list_);
  if (row < 0) return;
  // The id is read before Write so that the same payment can be found again by RowOf afterwards.
  const int64_t id = screen_.PaymentId(static_cast<size_t>(row));
  if (const std::optional<std::string> written = screen_.Write(static_cast<size_t>(row))) {
    prompter_.Message("Файлът е записан: " + *written, kFundPayCaption, MessageIcon::kInformation);
  }
  // The list is reloaded even when Write returned nothing.
  Reload(screen_.RowOf(id));
}

void CReportPaymentOKDlg::UpdateButtons() {
  const bool selected = CurrentRow(list_) >= 0;
  edit_->setEnabled(selected);
  delete_->setEnabled(selected);
  write_->setEnabled(selected);
}

}  // namespace tarv::gui
