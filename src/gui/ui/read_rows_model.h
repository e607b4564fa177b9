// The list of a file checker: the rows read so far of a file that is read in batches. The
// model keeps only how many rows it shows; every cell is asked of the screen when drawn, so a
// file of a million lines costs no widget and no copy per cell. The first cell of a row with
// errors carries the error icon.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <string>
#include <vector>

class QTableView;

namespace tarv::gui {

class ReadRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `headers` are the column captions; their count is the column count.
  explicit ReadRowsModel(std::vector<QString> headers, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // A new file: no rows.
  void Reset();
  // Shows the rows read since the last call.
  void Grow();

 protected:
  // The screen behind the list: how many rows it has read, a cell as shown, and whether the
  // row shows the error icon.
  virtual size_t RowsRead() const = 0;
  virtual std::string Cell(size_t row, int column) const = 0;
  virtual bool ShowsErrorIcon(size_t row) const = 0;

 private:
  std::vector<QString> headers_;
  int shown_ = 0;
};

// Sets `list` up for a checker: whole rows, one at a time, no row numbers, every row of the
// same height (the view never measures a million rows) and no highlighted header.
void SetUpReadList(QTableView* list, ReadRowsModel* model);

// A text of the core in a text box: its CR LF line ends become LF.
QString BoxText(const std::string& text);

}  // namespace tarv::gui
