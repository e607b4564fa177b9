// A read-only table of texts for the register's lists, optionally with a check box in its
// first column whose state belongs to the screen's logic.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QBoxLayout;
class QPushButton;
class QTableView;

namespace tarv::gui {

class TextTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  TextTableModel(const std::vector<std::string>& headers, QObject* parent);

  // Replaces every row (a model reset).
  void SetRows(const std::vector<std::vector<std::string>>& rows);
  // A check box in column 0: `ticked` reads a row's state, `tick` changes it.
  void SetCheckable(std::function<bool(int)> ticked, std::function<void(int, bool)> tick);
  // Tells the view that the check states changed.
  void ChecksChanged();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  void Ticked(int row);

 private:
  QStringList headers_;
  std::vector<QStringList> rows_;
  std::function<bool(int)> ticked_;
  std::function<void(int, bool)> tick_;
};

// A list view over such a model: whole rows, one selected at a time, Qt's own sorting off (a
// header click is the screen's to handle), columns fitted to headers and contents.
QTableView* MakeListView(TextTableModel* model, QWidget* parent);
// The selected row of a view, -1 when none.
int CurrentRow(const QTableView* view);
// Selects `row` (none when negative) and shows it.
void SelectRow(QTableView* view, int row);

// A push button added to `row`. Enter inside the fields moves on (it never presses a default
// button); only a click, or Space on a focused button, acts.
QPushButton* AddDialogButton(QBoxLayout* row, const char* text, QWidget* parent);

}  // namespace tarv::gui
