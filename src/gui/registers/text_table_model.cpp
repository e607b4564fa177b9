/*
 * Keeps the rows as QStringLists, converted once through Q, so the view reads them without
 * converting again. Check state is never stored here: data asks the ticked_ callback for it and
 * setData hands changes to tick_, and SetCheckable supplies both. The free helpers build the
 * register dialogs' lists and button rows on top of this model.
 */
#include "gui/registers/text_table_model.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include "gui/ui/qt_text.h"

namespace tarv::gui {
namespace {}  // namespace

TextTableModel::TextTableModel(const std::vector<std::string>& headers, QObject* parent)
    : QAbstractTableModel(parent) {
  for (const std::string& h : headers) headers_ << Q(h);
}

void TextTableModel::SetRows(const std::vector<std::vector<std::string>>& rows) {
  // The reset brackets the whole replacement, so views drop selections and indexes that pointed at
  // the old rows.
  beginResetModel();
  rows_.clear();
  rows_.reserve(rows.size());
  for (const auto& row : rows) {
    QStringList texts;
    // A row shorter than the headers is kept as is; data shows its missing cells as empty text.
    for (const std::string& cell : row) texts << Q(cell);
    rows_.push_back(std::move(texts));
  }
  endResetModel();
}

void TextTableModel::SetCheckable(std::function<bool(int)> ticked,
                                  std::function<void(int, bool)> tick) {
  ticked_ = std::move(ticked);
  tick_ = std::move(tick);
}

void TextTableModel::ChecksChanged() {
  // With no rows, index(rowCount() - 1, 0) would be index(-1, 0), so nothing is emitted. With 3
  // rows, cells (0,0) to (2,0) are signalled.
  if (rows_.empty()) return;
  emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

int TextTableModel::rowCount(const QModelIndex& parent) const {
  // A flat table: any valid parent means a child query, which gets no rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TextTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::DisplayRole) {
    const QStringList& row = rows_[static_cast<size_t>(index.row())];
    return index.column() < row.size() ? row[index.column()] : QString();
  }
  // A box is shown only in column 0 and only once SetCheckable has given a reader.
  if (role == Qt::CheckStateRole && index.column() == 0 && ticked_) {
    return ticked_(index.row()) ? Qt::Checked : Qt::Unchecked;
  }
  return {};
}

bool TextTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Every edit except a check box change in column 0 is refused, and with no writer set, nothing
  // is editable.
  if (role != Qt::CheckStateRole || index.column() != 0 || !tick_ || !index.isValid()) {
    return false;
  }
  // The view sends a Qt::CheckState as an int; anything but Checked counts as unticked.
  tick_(index.row(), value.toInt() == Qt::Checked);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  // Ticked comes after the logic was updated and the view told; ChecksChanged, used for bulk
  // changes, emits no Ticked.
  emit Ticked(index.row());
  return true;
}

Qt::ItemFlags TextTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == 0 && tick_) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal captions exist; a section past the last caption gets none.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headers_.size()) {
    return headers_[section];
  }
  return {};
}

QTableView* MakeListView(TextTableModel* model, QWidget* parent) {
  auto* view = new QTableView(parent);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSortingEnabled(false);
  view->setShowGrid(false);
  view->setWordWrap(false);
  view->verticalHeader()->hide();
  view->horizontalHeader()->setSectionsClickable(true);
  view->horizontalHeader()->setHighlightSections(false);
  view->horizontalHeader()->setStretchLastSection(true);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return view;
}

// With SingleSelection there is at most one selected row; front() then returns that row.
int CurrentRow(const QTableView* view) {
  const QModelIndexList rows = view->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void SelectRow(QTableView* view, int row) {
  // An out-of-range row, including -1, clears the selection instead of building an index outside
  // the model.
  if (row < 0 || row >= view->model()->rowCount()) {
    view->selectionModel()->clearSelection();
    return;
  }
  const QModelIndex index = view->model()->index(row, 0);
  // setCurrentIndex moves the current index as well as the selection, so currentRowChanged
  // listeners run and the whole row is highlighted.
  view->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view->scrollTo(index);
}

QPushButton* AddDialogButton(QBoxLayout* row, const char* text, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  // With both off, QDialog never presses this button on Enter.
  button->setAutoDefault(false);
  button->setDefault(false);
  row->addWidget(button);
  return button;
}

}  // namespace tarv::gui
