// "Въведени справки по чл.73" over CChlen73: the statements of the current employer, a new
// paragraph 1 or paragraph 6 statement, editing, deleting and writing the selected statement as
// an XML or CSV file (CChl73Export).
#pragma once

#include "app/tarv1_doc.h"
#include "art73/chlen73.h"
#include "gui/art73/statement_list_dialog.h"

namespace tarv::gui {

class CMainFrame;

class CChlen73Dlg : public StatementListDialog {
  Q_OBJECT

 public:
  explicit CChlen73Dlg(CMainFrame& frame);
  CChlen73Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CChlen73& screen() { return screen_; }

  void NewParagraph1();
  void NewParagraph6();
  void EditSelected() override;
  void ExportXmlSelected();
  void ExportCsvSelected();

 private:
  CChlen73 screen_;
};

}  // namespace tarv::gui
