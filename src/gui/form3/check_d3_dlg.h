// "Четене от файл Обр.3": the form 3 file checker over CCheckD3Dlg. The file is read in batches
// posted to the dialog itself, so the window repaints and the progress bar moves; the list is a
// model that asks the screen for each shown cell. "Импорт" is there only where the installation
// allows importing.
#pragma once

#include <QDialog>
#include <string>

#include "form3/check_d3.h"
#include "gui/ui/find_button.h"
#include "gui/ui/read_rows_model.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tarv::gui {

class CMainFrame;

// The lines read so far, the error icon in the first column of a rejected line.
class CheckD3LinesModel : public ReadRowsModel {
 public:
  explicit CheckD3LinesModel(CCheckD3Dlg& screen, QObject* parent = nullptr);

 protected:
  size_t RowsRead() const override { return screen_.RowCount(); }
  std::string Cell(size_t row, int column) const override { return screen_.CellText(row, column); }
  bool ShowsErrorIcon(size_t row) const override { return screen_.Rejected(row); }

 private:
  CCheckD3Dlg& screen_;
};

class CheckD3Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit CheckD3Dialog(CMainFrame& frame);
  CheckD3Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CCheckD3Dlg& screen() { return screen_; }
  QTableView* list() const { return list_; }
  QPlainTextEdit* findings() const { return findings_; }
  QProgressBar* progress() const { return progress_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // Reads `path` as "Файл" does once the file is chosen.
  void Read(const std::string& path);

 private:
  void ChooseFile();
  void StartReading();
  void NextBatch();
  void ShowFindings();
  void UpdateButtons();

  CCheckD3Dlg screen_;
  QTableView* list_;
  CheckD3LinesModel* model_;
  QPlainTextEdit* findings_;
  QProgressBar* progress_;
  QPushButton* file_;
  QPushButton* print_errors_;
  QPushButton* import_;
};

}  // namespace tarv::gui
