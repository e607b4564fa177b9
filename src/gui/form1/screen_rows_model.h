// A read-only table model over a screen's rows: the screen gives the count, the texts and the
// headers; the view never copies the rows, so long lists open at once.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

namespace tarv::gui {

class ScreenRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using RowCountFn = std::function<size_t()>;
  using TextFn = std::function<std::string(size_t row, size_t column)>;
  // Extra data of a cell for a role other than DisplayRole (icons, fonts); empty for none.
  using RoleFn = std::function<QVariant(size_t row, size_t column, int role)>;

  ScreenRowsModel(std::vector<std::string> headers, RowCountFn rows, TextFn text,
                  QObject* parent = nullptr, RoleFn role = {});

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The screen's rows changed (read again, sorted, removed).
  void Reset();
  // From now on the model has no rows and never calls the screen: for a dialog whose screen
  // goes before its widgets, which QDialog's destructor may still lay out.
  void Detach();

 private:
  std::vector<std::string> headers_;
  RowCountFn rows_;
  TextFn text_;
  RoleFn role_;
};

}  // namespace tarv::gui
