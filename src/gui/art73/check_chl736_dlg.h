// "Четене от файл Чл.73, ал.6": the paragraph 6 file check over CCheck736Dlg, with "Детайли"
// (the income rows of the selected person) and "Печат грешки" (Report_Errors736.txt). Persons
// are checked in steps posted to the dialog itself, so the window repaints and the progress
// bar moves.
#pragma once

#include <QDialog>

#include "art73/check_chl736.h"
#include "app/tarv1_doc.h"
#include "gui/ui/find_button.h"
#include "gui/ui/read_rows_model.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;

namespace tarv::gui {

class CMainFrame;
class StatementHeaderBox;

class Check736RowsModel : public ReadRowsModel {
 public:
  explicit Check736RowsModel(CCheck736Dlg& screen, QObject* parent = nullptr);

 protected:
  size_t RowsRead() const override { return screen_.rows().size(); }
  std::string Cell(size_t row, int column) const override { return screen_.rows()[row][column]; }
  bool ShowsErrorIcon(size_t row) const override { return screen_.RowHasLines(row); }

 private:
  CCheck736Dlg& screen_;
};

// "Детайли за работодатели, изплатили доходи": the income rows of one person, read only, with
// the columns of the statement year.
QTableWidget* NewIncomeDetailsTable(const Chl736Person& person, const std::string& year,
                                    QWidget* parent);

class Check736Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit Check736Dialog(CMainFrame& frame);
  Check736Dialog(CTARV1Doc& doc, Prompter& prompter, int current_year, QWidget* parent = nullptr);

  CCheck736Dlg& screen() { return screen_; }
  QTableView* list() const { return list_; }
  QPlainTextEdit* errors() const { return errors_; }
  QProgressBar* progress() const { return progress_; }
  StatementHeaderBox* header() const { return header_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  void Read(const std::string& path);
  // "Детайли" on the selected row: the details screen, modal; nothing without a selection.
  void ShowDetails();

 private:
  void ChooseFile();
  void Started(bool ok);
  void NextStep();
  void ShowNewErrors();

  CTARV1Doc& doc_;
  CCheck736Dlg screen_;
  StatementHeaderBox* header_;
  QTableView* list_;
  Check736RowsModel* model_;
  QPlainTextEdit* errors_;
  QProgressBar* progress_;
  QPushButton* file_;
  size_t shown_errors_ = 0;
};

}  // namespace tarv::gui
