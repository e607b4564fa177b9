/*
 * Runs the form 3 report CReport3 in a sortable list. "За период" lets the screen pick a
 * declaration through the shared period chooser. "Изтриване" hands the selected rows, mapped back
 * to the screen's order, to the screen's Delete. After either of these succeeds, the list is
 * refilled from the screen.
 */
#include "gui/form3/report3_dlg.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/form3/d3_tables.h"
#include "gui/main_frame.h"

namespace tarv::gui {

CReport3Dlg::CReport3Dlg(CMainFrame& frame) : CReport3Dlg(frame.doc(), frame.prompter(), &frame) {}

CReport3Dlg::CReport3Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), screen_(doc.db(), prompter, doc.CurrentEmployer().EIK) {
  setWindowTitle(QString::fromUtf8(CReport3::kCaption));
  screen_.set_period_picker(
      [this](const std::vector<D3Period>& periods) { return ChooseD3Period(this, periods); });
  list_ = NewD3List(this, CReport3::Headers());
  auto* period = new QPushButton(QStringLiteral("За период"), this);
  delete_ = new QPushButton(QStringLiteral("Изтриване"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  for (QPushButton* b : {period, delete_, close}) b->setAutoDefault(false);
  connect(period, &QPushButton::clicked, this, &CReport3Dlg::ChoosePeriod);
  connect(delete_, &QPushButton::clicked, this, &CReport3Dlg::DeleteSelected);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // Every selection change re-evaluates "Изтриване", so it is enabled only while rows are
  // selected.
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &CReport3Dlg::UpdateButtons);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(period);
  buttons->addWidget(delete_);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(1100, 560);
  period->setFocus();
  // The list starts empty, so "Изтриване" starts disabled.
  UpdateButtons();
}

void CReport3Dlg::ChoosePeriod() {
  if (screen_.ChoosePeriod()) ShowRows();
}

void CReport3Dlg::DeleteSelected() {
  // SelectedD3Rows returns screen rows in ascending order, so sorting by a header does not change
  // which rows are deleted; the list is refilled only when Delete reports success.
  if (screen_.Delete(SelectedD3Rows(list_))) ShowRows();
}

void CReport3Dlg::ShowRows() {
  std::vector<std::vector<std::string>> rows;
  // Rows are copied in the screen's order, which is the index FillD3List stores with each row.
  for (size_t i = 0; i < screen_.RowCount(); ++i) rows.push_back(screen_.Cells(i));
  FillD3List(list_, rows);
  UpdateButtons();
}

void CReport3Dlg::UpdateButtons() { delete_->setEnabled(!SelectedD3Rows(list_).empty()); }

}  // namespace tarv::gui
