// "Въведени справки по чл.47" over CChlen47: the statements of the current employer, a new
// statement, editing, deleting and "Запис в XML".
#pragma once

#include "app/tarv1_doc.h"
#include "art47e/chlen47.h"
#include "gui/art73/statement_list_dialog.h"

namespace tarv::gui {

class CMainFrame;

class CChlen47Dlg : public StatementListDialog {
  Q_OBJECT

 public:
  explicit CChlen47Dlg(CMainFrame& frame);
  CChlen47Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CChlen47& screen() { return screen_; }

  void NewStatement();
  void EditSelected() override;
  void ExportSelected();

 private:
  CChlen47 screen_;
};

}  // namespace tarv::gui
