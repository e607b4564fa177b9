/*
 * Holds the frame shared by the export list screens: a table of tickable records with multi-row
 * selection, and a side column of buttons with the ticked count. The screen supplies the model and
 * its sort action through SetModel, the three tick actions through WireTickButtons, and the
 * buttons' enabled state and the count through ShowState; this class repaints and relays. SetModel
 * must come before any tick button is clicked or ShowNewRows is called, because those paths use
 * tick_model_.
 */
#include "gui/ui/export_list_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/ui/list_header_sort.h"

namespace tarv::gui {

ExportListDlg::ExportListDlg(QWidget* parent, const std::vector<QString>& extra_captions)
    : QDialog(parent) {
  list_ = new QTableView(this);
  periods_ = new QPushButton(QStringLiteral("За период"), this);
  write_ = new QPushButton(QStringLiteral("Запис"), this);
  tick_all_ = new QPushButton(QStringLiteral("Избор всички"), this);
  unsent_ = new QPushButton(QStringLiteral("Непратени"), this);
  untick_all_ = new QPushButton(QStringLiteral("Откажи всички"), this);
  // One button per extra caption, in the given order; LayOut puts them after "Откажи всички" and
  // before "Членове ОК".
  for (const QString& caption : extra_captions) extra_.push_back(new QPushButton(caption, this));
  members_ = new QPushButton(QStringLiteral("Членове ОК"), this);
  close_ = new QPushButton(QStringLiteral("Затвори"), this);
  count_ = new QLineEdit(this);
  count_->setReadOnly(true);
  count_->setMaximumWidth(90);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void ExportListDlg::SetModel(TickRowsModel* model, std::function<void(int)> sort_by) {
  tick_model_ = model;
  list_->setModel(model);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // ExtendedSelection lets the user select several rows at once, and SelectedRows returns all of
  // them.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->verticalHeader()->hide();
  WireHeaderSort(list_, std::move(sort_by), [this] {
    // After the header click has re-sorted through sort_by, the old selection would cover other
    // records, so it is cleared and every row reread.
    list_->clearSelection();
    tick_model_->RowsChanged();
  });
  connect(model, &TickRowsModel::ticksChanged, this, [this] { UpdateButtons(); });
}

void ExportListDlg::WireTickButtons(std::function<void()> tick_all,
                                    std::function<void()> tick_unsent,
                                    std::function<void()> untick_all) {
  const auto wire = [this](QPushButton* button, std::function<void()> action) {
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
      action();
      // The action changes ticks outside the model, so the rows are reread and the buttons
      // refreshed after it.
      tick_model_->RowsChanged();
      UpdateButtons();
    });
  };
  wire(tick_all_, std::move(tick_all));
  wire(unsent_, std::move(tick_unsent));
  wire(untick_all_, std::move(untick_all));
}

void ExportListDlg::LayOut(int width) {
  auto* side = new QVBoxLayout;
  // The first five side buttons are in the same order as the flags ShowState takes.
  for (QPushButton* b : {periods_, write_, tick_all_, unsent_, untick_all_}) side->addWidget(b);
  for (QPushButton* b : extra_) side->addWidget(b);
  side->addWidget(members_);
  side->addStretch();
  side->addWidget(new QLabel(QStringLiteral("Брой избрани:"), this));
  side->addWidget(count_);
  side->addWidget(close_);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(side);
  resize(width, 520);
}

QString ExportListDlg::CountText() const { return count_->text(); }

std::vector<size_t> ExportListDlg::SelectedRows() const {
  std::vector<size_t> rows;
  for (const QModelIndex& i : list_->selectionModel()->selectedRows()) {
    rows.push_back(static_cast<size_t>(i.row()));
  }
  // selectedRows follows selection order; sorting gives ascending rows, so selecting row 5 and
  // then row 2 yields {2, 5}.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void ExportListDlg::ShowNewRows(bool fit_columns) {
  tick_model_->Reset();
  // Fitting columns is left to the caller, so a refresh can keep widths the user has set.
  if (fit_columns) list_->resizeColumnsToContents();
}

void ExportListDlg::ShowState(const std::array<bool, 5>& enabled, size_t ticked) {
  const std::array<QPushButton*, 5> buttons{periods_, write_, tick_all_, unsent_, untick_all_};
  // The flags follow the order periods_, write_, tick_all_, unsent_, untick_all_; for example,
  // {false, true, true, true, false} greys out "За период" and "Откажи всички". The extra buttons,
  // "Членове ОК" and "Затвори" are not changed here.
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setEnabled(enabled[i]);
  count_->setText(QString::number(ticked));
}

}  // namespace tarv::gui
