// "Четене от файл Чл.73, ал.1": the paragraph 1 file check over CCheck731Dlg. Rows are
// checked in steps posted to the dialog itself, so the window repaints and the progress bar
// moves; the list reads each shown cell from the screen.
#pragma once

#include <QDialog>

#include "art73/check_chl731.h"
#include "app/tarv1_doc.h"
#include "gui/ui/find_button.h"
#include "gui/ui/read_rows_model.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tarv::gui {

class CMainFrame;
class StatementHeaderBox;

class Check731RowsModel : public ReadRowsModel {
 public:
  explicit Check731RowsModel(CCheck731Dlg& screen, QObject* parent = nullptr);

 protected:
  size_t RowsRead() const override { return screen_.rows().size(); }
  std::string Cell(size_t row, int column) const override { return screen_.rows()[row][column]; }
  bool ShowsErrorIcon(size_t row) const override { return screen_.RowHasLines(row); }

 private:
  CCheck731Dlg& screen_;
};

class Check731Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit Check731Dialog(CMainFrame& frame);
  Check731Dialog(CTARV1Doc& doc, Prompter& prompter, int current_year, QWidget* parent = nullptr);

  CCheck731Dlg& screen() { return screen_; }
  QTableView* list() const { return list_; }
  QPlainTextEdit* errors() const { return errors_; }
  QProgressBar* progress() const { return progress_; }
  StatementHeaderBox* header() const { return header_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // Reads `path` as "Файл" does once the file is chosen; the steps follow through the event
  // loop.
  void Read(const std::string& path);

 private:
  void ChooseFile();
  void Started(bool ok);
  void NextStep();
  void ShowNewErrors();

  CTARV1Doc& doc_;
  CCheck731Dlg screen_;
  StatementHeaderBox* header_;
  QTableView* list_;
  Check731RowsModel* model_;
  QPlainTextEdit* errors_;
  QProgressBar* progress_;
  QPushButton* file_;
  size_t shown_errors_ = 0;  // bytes of the error text already in the box
};

}  // namespace tarv::gui
