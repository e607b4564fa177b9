// "Четене от файл Чл.73, ал.1": the paragraph 1 file check over CCheck731Dlg, in the frame
// both Art. 73 file checks share.
#pragma once

#include "art73/check_chl731.h"
#include "gui/art73/statement_check_dialog.h"
#include "gui/ui/read_rows_model.h"

namespace tarv::gui {

class CMainFrame;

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

class Check731Dialog : public StatementCheckDialog {
  Q_OBJECT

 public:
  explicit Check731Dialog(CMainFrame& frame);
  Check731Dialog(CTARV1Doc& doc, Prompter& prompter, int current_year, QWidget* parent = nullptr);

  CCheck731Dlg& screen() { return screen_; }

 private:
  CCheck731Dlg screen_;
};

}  // namespace tarv::gui
