// "Четене от файл Чл.73, ал.6": the paragraph 6 file check over CCheck736Dlg, in the frame
// both Art. 73 file checks share, with "Детайли" (the income rows of the selected person) and
// "Печат грешки" (Report_Errors736.txt).
#pragma once

#include "art73/check_chl736.h"
#include "gui/art73/statement_check_dialog.h"
#include "gui/ui/read_rows_model.h"

class QTableWidget;

namespace tarv::gui {

class CMainFrame;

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

class Check736Dialog : public StatementCheckDialog {
  Q_OBJECT

 public:
  explicit Check736Dialog(CMainFrame& frame);
  Check736Dialog(CTARV1Doc& doc, Prompter& prompter, int current_year, QWidget* parent = nullptr);

  CCheck736Dlg& screen() { return screen_; }

  // "Детайли" on the selected row: the details screen, modal; nothing without a selection.
  void ShowDetails();

 private:
  CCheck736Dlg screen_;
};

}  // namespace tarv::gui
