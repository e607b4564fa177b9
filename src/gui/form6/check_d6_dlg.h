// "Четене от файл Обр.6": the form 6 file checker over CCheckD6Dlg. The file is read in
// batches posted to the dialog itself, so the window keeps repainting and the progress bar
// moves; the list is a model that reads each shown cell from the file's bytes, so a file of a
// million lines costs no widget per cell.
#pragma once

#include <QDialog>
#include <string>

#include "form6/check_d6.h"
#include "gui/ui/find_button.h"
#include "gui/ui/read_rows_model.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tarv::gui {

class CMainFrame;

// The lines read so far: one row per line, the columns of the screen, the error icon in the
// first column of a line with a code, and of a line that was not read for its number of fields
// too (its row shows nothing else).
class CheckD6LinesModel : public ReadRowsModel {
 public:
  explicit CheckD6LinesModel(CCheckD6Dlg& screen, QObject* parent = nullptr);

 protected:
  size_t RowsRead() const override { return screen_.RowCount(); }
  std::string Cell(size_t row, int column) const override { return screen_.CellText(row, column); }
  bool ShowsErrorIcon(size_t row) const override { return screen_.HasErrors(row); }

 private:
  CCheckD6Dlg& screen_;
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
