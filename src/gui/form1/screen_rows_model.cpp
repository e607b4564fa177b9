/*
 * Adapts a screen's rows to Qt's table model through callbacks: rows_ gives the count, text_ the
 * display text, role_ any other role, and headers_ the fixed titles. No row data is stored, so the
 * views always see the screen's current state. Reset only tells the views to read everything
 * again. Detach swaps the callbacks for empty ones so the model stops calling the screen.
 */
#include "gui/form1/screen_rows_model.h"

namespace tarv::gui {

ScreenRowsModel::ScreenRowsModel(std::vector<std::string> headers, RowCountFn rows, TextFn text,
                                 QObject* parent, RoleFn role)
    : QAbstractTableModel(parent),
      headers_(std::move(headers)),
      rows_(std::move(rows)),
      text_(std::move(text)),
      role_(std::move(role)) {}

int ScreenRowsModel::rowCount(const QModelIndex& parent) const {
  // The model is a flat table, so any valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_());
}

int ScreenRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ScreenRowsModel::data(const QModelIndex& index, int role) const {
  // rows_() is asked on each call, so an index left over from before the rows shrank returns an
  // empty QVariant instead of reaching text_.
  if (!index.isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= rows_()) {
    return {};
  }
  const auto row = static_cast<size_t>(index.row());
  const auto column = static_cast<size_t>(index.column());
  if (role == Qt::DisplayRole) return QString::fromStdString(text_(row, column));
  // With no role_ callback, every role except display is empty.
  if (role_) return role_(row, column, role);
  return {};
}

QVariant ScreenRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || static_cast<size_t>(section) >= headers_.size()) return {};
  return QString::fromStdString(headers_[static_cast<size_t>(section)]);
}

void ScreenRowsModel::Detach() {
  // Replaces the callbacks before the reset, so the views re-read zero rows without touching the
  // screen.
  rows_ = [] { return size_t{0}; };
  text_ = [](size_t, size_t) { return std::string(); };
  role_ = {};
  Reset();
}

void ScreenRowsModel::Reset() {
  // Nothing changes between begin and end: the screen has already changed its rows, and the pair
  // only makes every view drop its indexes and re-read.
  beginResetModel();
  endResetModel();
}

}  // namespace tarv::gui
