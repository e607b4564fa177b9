/*
 * A check-box table model with no state of its own. Counts, texts, ticks and icons are all asked
 * of the derived class. A check-box click goes through Tick together with the view's selection.
 * The whole table is then repainted, and ticksChanged tells the dialog to update its buttons.
 */
#include "gui/ui/tick_rows_model.h"

#include <QApplication>
#include <QStyle>

namespace tarv::gui {

TickRowsModel::TickRowsModel(std::vector<const char*> headers,
                             std::function<std::vector<size_t>()> selected, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)), selected_(std::move(selected)) {}

int TickRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(Rows());
}

int TickRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant TickRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = static_cast<size_t>(index.row());
  if (row >= Rows()) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(Cell(row, index.column()));
  if (index.column() == 0 && role == Qt::CheckStateRole) {
    return IsTicked(row) ? Qt::Checked : Qt::Unchecked;
  }
  if (index.column() == 0 && role == Qt::DecorationRole && ShowsErrorIcon(row)) {
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
  }
  return {};
}

bool TickRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
  const auto row = static_cast<size_t>(index.row());
  if (row >= Rows()) return false;
  const bool ticked = value.value<Qt::CheckState>() == Qt::Checked;
  // Without a selection callback, the screen receives an empty selection list.
  Tick(row, ticked, selected_ ? selected_() : std::vector<size_t>{});
  // The whole table is marked changed, because ticking one selected row can tick others too.
  RowsChanged();
  emit ticksChanged();
  return true;
}

Qt::ItemFlags TickRowsModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant TickRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= columnCount()) return {};
  return QString::fromUtf8(headers_[static_cast<size_t>(section)]);
}

void TickRowsModel::Reset() {
  beginResetModel();
  // There is nothing to clear; beginResetModel and endResetModel alone make the view re-read the
  // row count and the cells.
  endResetModel();
}

void TickRowsModel::RowsChanged() {
  // With no rows, rowCount() - 1 would give an invalid index, so nothing is emitted.
  if (Rows() == 0) return;
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

}  // namespace tarv::gui
