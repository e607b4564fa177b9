/*
 * Shows a CPeriodChoice in a two-column list and copies the user's clicks back into it. Fill
 * rebuilds every row from the choice, with check boxes in multiple mode and the current item in
 * single mode. It sets filling_ while it works, so SyncFromList ignores the item signals that the
 * rebuild itself fires. SyncFromList writes the ticks or the selected row into the choice and
 * enables "Избери" from CanChoose. Header clicks go through WireHeaderSort with one lambda that
 * sorts the choice and one that refills the list, so the widget rows keep the choice's order.
 */
#include "gui/form1/period_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/ui/list_header_sort.h"

namespace tarv::gui {

CPeriodDlg::CPeriodDlg(CPeriodChoice& choice, QWidget* parent) : QDialog(parent), choice_(choice) {
  setWindowTitle(QString::fromUtf8(CPeriodChoice::kCaption));
  list_ = new QTreeWidget(this);
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({QString::fromUtf8(CPeriodChoice::kHeaders[0]),
                          QString::fromUtf8(CPeriodChoice::kHeaders[1])});
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  choose_ = new QPushButton(QStringLiteral("Избери"), this);
  choose_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Отказ"), this);

  WireHeaderSort(
      list_, [this](int column) { choice_.SortBy(column); }, [this] { Fill(); });
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &CPeriodDlg::SyncFromList);
  // itemChanged is what reports a tick being set or cleared; a change of check state does not
  // change the selection, so the selection signal alone would miss it.
  connect(list_, &QTreeWidget::itemChanged, this, &CPeriodDlg::SyncFromList);
  // In multiple mode a double click never accepts; the dialog closes there only through "Избери".
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (choice_.mode() == CPeriodChoice::Mode::kSingle && choice_.CanChoose()) accept();
  });
  connect(choose_, &QPushButton::clicked, this, [this] {
    if (choice_.CanChoose()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(choose_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  Fill();
  resize(260, 320);
}

void CPeriodDlg::Fill() {
  // While filling_ is set, SyncFromList does nothing, so the half-built list is never written back
  // into the choice.
  filling_ = true;
  list_->clear();
  const bool multiple = choice_.mode() == CPeriodChoice::Mode::kMultiple;
  for (size_t i = 0; i < choice_.RowCount(); ++i) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, QString::fromStdString(choice_.Text(i, 0)));
    item->setText(1, QString::fromStdString(choice_.Text(i, 1)));
    // setCheckState on an item already in the tree emits itemChanged; the filling_ guard above
    // swallows it.
    if (multiple) item->setCheckState(0, choice_.Ticked(i) ? Qt::Checked : Qt::Unchecked);
  }
  if (!multiple && choice_.HasSelection()) {
    // Rows are added in index order, so list row i is choice row i and Selected() can be used as
    // the item index.
    list_->setCurrentItem(list_->topLevelItem(static_cast<int>(choice_.Selected())));
  }
  filling_ = false;
  // This runs after filling_ is cleared, so the button reflects the final state of the choice.
  choose_->setEnabled(choice_.CanChoose());
}

void CPeriodDlg::SyncFromList() {
  if (filling_) return;
  if (choice_.mode() == CPeriodChoice::Mode::kMultiple) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
      choice_.SetTicked(static_cast<size_t>(i),
                        list_->topLevelItem(i)->checkState(0) == Qt::Checked);
    }
  } else {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
      choice_.ClearSelection();
    } else {
      // indexOfTopLevelItem gives the list row, which equals the choice's index because Fill adds
      // rows in index order.
      choice_.Select(static_cast<size_t>(list_->indexOfTopLevelItem(selected.front())));
    }
  }
  choose_->setEnabled(choice_.CanChoose());
}

}  // namespace tarv::gui
