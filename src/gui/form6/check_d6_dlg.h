// "Четене от файл Обр.6": the form 6 file checker over CCheckD6Dlg. The file is read in
// batches posted to the dialog itself, so the window keeps repainting and the progress bar
// moves; the list is a model that reads each shown cell from the file's bytes, so a file of a
// million lines costs no widget per cell.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <string>

#include "form6/check_d6.h"
#include "gui/ui/find_button.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tarv::gui {

class CMainFrame;

// The lines read so far: one row per line, the columns of the screen, the error icon in the
// first column of a line with a code.
class CheckD6LinesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit CheckD6LinesModel(CCheckD6Dlg& screen, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // A new file: no rows.
  void Reset();
  // Shows the lines read since the last call.
  void Grow();

 private:
  CCheckD6Dlg& screen_;
  int shown_ = 0;
};

class CheckD6Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit CheckD6Dialog(CMainFrame& frame);
  CheckD6Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CCheckD6Dlg& screen() { return screen_; }
  QTableView* list() const { return list_; }
  CheckD6LinesModel* model() const { return model_; }
  QPlainTextEdit* findings() const { return findings_; }
  QProgressBar* progress() const { return progress_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // Reads `path` as "Файл" does once the file is chosen: the batches follow one by one
  // through the event loop.
  void Read(const std::string& path);

 private:
  void ChooseFile();
  void StartReading();
  void NextBatch();
  void ShowFindings();
  void UpdateButtons();

  CCheckD6Dlg screen_;
  QTableView* list_;
  CheckD6LinesModel* model_;
  QPlainTextEdit* findings_;
  QProgressBar* progress_;
  QPushButton* file_;
  QPushButton* print_errors_;
};

}  // namespace tarv::gui
