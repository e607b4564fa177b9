// "Изчислени ЗОВ и ОВ за фонд ГВРС": the recap lines, the notes on corrections and "Печат",
// which writes the CSV report.
#pragma once

#include <QDialog>
#include <vector>

#include "app/tarv1_doc.h"
#include "form1/recap_window.h"

class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace tarv::gui {

class ScreenRowsModel;

class CRecapDlg : public QDialog {
  Q_OBJECT

 public:
  CRecapDlg(CRecap& recap, Prompter& prompter, QWidget* parent = nullptr);

  // The recap of `groups` for the document's submitter (the fund's EIK in fund mode) and its
  // output folder, shown modally.
  static void Show(const std::vector<RecapGroup>& groups, CTARV1Doc& doc, Prompter& prompter,
                   QWidget* parent);

  QTableView* list() const { return list_; }
  QPlainTextEdit* notes() const { return notes_; }
  QPushButton* printButton() const { return print_; }

 private:
  CRecap& recap_;
  ScreenRowsModel* model_;
  QTableView* list_;
  QPlainTextEdit* notes_;
  QPushButton* print_;
};

}  // namespace tarv::gui
