// "Четене от файл Обр.6": the form 6 file checker over CCheckD6Dlg, in the frame all file
// checkers share. It only reads: F1 opens its help.
#pragma once

#include <string>

#include "form6/check_d6.h"
#include "gui/ui/check_file_dlg.h"
#include "gui/ui/read_rows_model.h"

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

class CheckD6Dialog : public CheckFileDlg<CCheckD6Dlg, CheckD6LinesModel> {
  Q_OBJECT

 public:
  explicit CheckD6Dialog(CMainFrame& frame);
  CheckD6Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);
};

}  // namespace tarv::gui
