/*
 * Builds and fills the sortable read-only lists of the form 3 windows, and runs the period
 * chooser. FillD3List stores each row's index in the screen's order in its cells. D3RowOf and
 * SelectedD3Rows use that index to map list rows back to screen rows after the user sorts by a
 * header. D3PeriodDlg relies on this mapping to return the period of the selected row.
 */
#include "gui/form3/d3_tables.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/ui/qt_text.h"

namespace tarv::gui {

QTableWidget* NewD3List(QWidget* parent, const std::vector<std::string>& headers) {
  auto* list = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  QStringList captions;
  for (const std::string& h : headers) captions << Q(h);
  list->setHorizontalHeaderLabels(captions);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->verticalHeader()->setVisible(false);
  // The rows keep the screen's order until a header is clicked.
  list->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  list->setSortingEnabled(true);
  return list;
}

void FillD3List(QTableWidget* list, const std::vector<std::vector<std::string>>& rows) {
  // Sorting is off while filling, because with it on each setItem could move the row being filled
  // and later cells would land in another row.
  list->setSortingEnabled(false);
  list->clearContents();
  list->setRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    // Cells beyond the list's columns are dropped, and a shorter row leaves its remaining cells
    // empty.
    for (size_t c = 0; c < rows[r].size() && static_cast<int>(c) < list->columnCount(); ++c) {
      auto* item = new QTableWidgetItem(Q(rows[r][c]));
      // Every cell of row r carries r, though D3RowOf reads only the first column's item.
      item->setData(Qt::UserRole, static_cast<qulonglong>(r));
      list->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  list->setSortingEnabled(true);
  list->resizeColumnsToContents();
}

size_t D3RowOf(const QTableWidget* list, int row) {
  const QTableWidgetItem* item = list->item(row, 0);
  // A row with no item in the first column maps to screen row 0.
  return item ? static_cast<size_t>(item->data(Qt::UserRole).toULongLong()) : 0;
}

std::vector<size_t> SelectedD3Rows(const QTableWidget* list) {
  std::vector<size_t> rows;
  for (const QModelIndex& index : list->selectionModel()->selectedRows()) {
    rows.push_back(D3RowOf(list, index.row()));
  }
  // Sorted ascending, so callers get the screen's order whatever the view's sort or click order;
  // selecting list rows that hold 5 and then 2 gives {2, 5}.
  std::sort(rows.begin(), rows.end());
  return rows;
}

D3PeriodDlg::D3PeriodDlg(const std::vector<D3Period>& periods, QWidget* parent)
    : QDialog(parent), periods_(periods) {
  setWindowTitle(QStringLiteral("Избор на период"));
  list_ = NewD3List(this, D3PeriodHeaders());
  std::vector<std::vector<std::string>> rows;
  for (const D3Period& p : periods_) rows.push_back(D3PeriodCells(p));
  FillD3List(list_, rows);
  auto* choose = new QPushButton(QStringLiteral("Избери"), this);
  auto* cancel = new QPushButton(QStringLiteral("Отказ"), this);
  // Disabled until a row is selected; the connection below keeps it in step with the selection.
  choose->setEnabled(false);
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this, choose] { choose->setEnabled(!SelectedD3Rows(list_).empty()); });
  // A double click accepts at once, and Chosen then reads the selection as it stands.
  connect(list_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
  connect(choose, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(choose);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(480, 360);
  list_->setFocus();
  // Making row 0 current also selects the whole row, so "Избери" starts enabled whenever there is
  // at least one period.
  if (list_->rowCount() > 0) list_->setCurrentCell(0, 0);
}

std::optional<D3Period> D3PeriodDlg::Chosen() const {
  // The last selected row: the current one when it is selected, else the last in the list.
  const int current = list_->currentRow();
  if (current >= 0 && list_->selectionModel()->isRowSelected(current, QModelIndex())) {
    return periods_.at(D3RowOf(list_, current));
  }
  const std::vector<size_t> rows = SelectedD3Rows(list_);
  if (rows.empty()) return std::nullopt;
  return periods_.at(rows.back());
}

std::optional<D3Period> ChooseD3Period(QWidget* parent, const std::vector<D3Period>& periods) {
  D3PeriodDlg dlg(periods, parent);
  // Any close other than accept, including "Отказ" and the window's close box, gives no period.
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.Chosen();
}

}  // namespace tarv::gui
