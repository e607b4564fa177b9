// A list whose first column carries a check box per row, over a screen's logic class that holds
// the rows and their ticks (the export screens' lists). The model keeps nothing of its own: it
// asks the screen for every cell, and a click on a check box goes to the screen, together with
// the rows selected in the view, so that ticking one of them ticks them all.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

namespace tarv::gui {

class TickRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `headers` are the column captions (their count is the column count); `selected` tells
  // which rows are selected when a check box is clicked.
  TickRowsModel(std::vector<const char*> headers, std::function<std::vector<size_t>()> selected,
                QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The screen's rows were reloaded (Reset) or changed in place: sorted, ticked or marked
  // sent (RowsChanged).
  void Reset();
  void RowsChanged();

 signals:
  void ticksChanged();

 protected:
  // The screen behind the list.
  virtual size_t Rows() const = 0;
  virtual std::string Cell(size_t row, int column) const = 0;
  virtual bool IsTicked(size_t row) const = 0;
  virtual void Tick(size_t row, bool ticked, const std::vector<size_t>& selected) = 0;
  // Whether the row's first cell shows the error icon.
  virtual bool ShowsErrorIcon(size_t /*row*/) const { return false; }

 private:
  std::vector<const char*> headers_;
  std::function<std::vector<size_t>()> selected_;
};

// TickRowsModel over a screen class with RowCount, CellText, Ticked and SetTicked.
template <class Screen>
class ScreenTickRowsModel : public TickRowsModel {
 public:
  ScreenTickRowsModel(Screen& screen, std::vector<const char*> headers,
                      std::function<std::vector<size_t>()> selected, QObject* parent)
      : TickRowsModel(std::move(headers), std::move(selected), parent), screen_(screen) {}

 protected:
  size_t Rows() const override { return screen_.RowCount(); }
  std::string Cell(size_t row, int column) const override { return screen_.CellText(row, column); }
  bool IsTicked(size_t row) const override { return screen_.Ticked(row); }
  void Tick(size_t row, bool ticked, const std::vector<size_t>& selected) override {
    screen_.SetTicked(row, ticked, selected);
  }

  Screen& screen_;
};

}  // namespace tarv::gui
