// "Четене от файл Обр.3": the form 3 file checker over CCheckD3Dlg, in the frame all file
// checkers share. "Импорт" is there only where the installation allows importing.
#pragma once

#include <string>

#include "form3/check_d3.h"
#include "gui/ui/check_file_dlg.h"
#include "gui/ui/read_rows_model.h"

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

class CheckD3Dialog : public CheckFileDlg<CCheckD3Dlg, CheckD3LinesModel> {
  Q_OBJECT

 public:
  explicit CheckD3Dialog(CMainFrame& frame);
  CheckD3Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

 private:
  void UpdateButtons() override;

  QPushButton* import_;
};

}  // namespace tarv::gui
