/*
 * A table model that grows with the rows a screen has read. It stores only the captions and the
 * count shown. Every cell, the error icon and the number of rows read come from the derived class
 * on demand.
 */
#include "gui/ui/read_rows_model.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include "gui/ui/qt_text.h"

namespace tarv::gui {

ReadRowsModel::ReadRowsModel(std::vector<QString> headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

int ReadRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

int ReadRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ReadRowsModel::data(const QModelIndex& index, int role) const {
  // Rows at or past shown_ are not yet announced to the view, even when the screen has already
  // read them.
  if (!index.isValid() || index.row() >= shown_) return {};
  const auto row = static_cast<size_t>(index.row());
  if (role == Qt::DisplayRole) return Q(Cell(row, index.column()));
  if (role == Qt::DecorationRole && index.column() == 0 && ShowsErrorIcon(row)) {
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
  }
  return {};
}

QVariant ReadRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= columnCount()) return {};
  return headers_[static_cast<size_t>(section)];
}

// Reset empties the view before a new file; the next Grow then inserts from row 0.
void ReadRowsModel::Reset() {
  beginResetModel();
  shown_ = 0;
  endResetModel();
}

void ReadRowsModel::Grow() {
  const int count = static_cast<int>(RowsRead());
  // Nothing is announced when no rows are new, for example shown_ 500 with 500 read. With 800
  // read, rows 500 to 799 are inserted.
  if (count <= shown_) return;
  beginInsertRows(QModelIndex(), shown_, count - 1);
  shown_ = count;
  endInsertRows();
}

void SetUpReadList(QTableView* list, ReadRowsModel* model) {
  list->setModel(model);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->verticalHeader()->hide();
  list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list->horizontalHeader()->setHighlightSections(false);
}

QString BoxText(const std::string& text) {
  QString q = Q(text);
  // Only CR LF pairs are replaced; a lone CR stays.
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return q;
}

}  // namespace tarv::gui
