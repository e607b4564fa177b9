/*
 * Lists the stored statements of the current employer through the shared StatementListDialog frame
 * and wires its four buttons. A new or edited statement opens CAddChl47Dlg modally, and the list
 * is then reloaded from the database; "Запис в XML" writes the selected statement to the output
 * folder.
 */
#include "gui/art47e/chlen47_dlg.h"


#include "art47e/export_chl47.h"
#include "gui/art47e/add_chl47_dlg.h"
#include "gui/main_frame.h"

namespace tarv::gui {

CChlen47Dlg::CChlen47Dlg(CMainFrame& frame) : CChlen47Dlg(frame.doc(), frame.prompter(), &frame) {}

CChlen47Dlg::CChlen47Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : StatementListDialog(doc, prompter, parent),
      screen_(doc.db(), prompter, doc.CurrentEmployer().EIK) {
  BuildList(screen_, CChlen47::kTitle,
            std::vector<std::string>(CChlen47::kHeaders.begin(), CChlen47::kHeaders.end()));
  AddButton("Нова 47е", [this] { NewStatement(); });
  AddButton("Редакция", [this] { EditSelected(); })->setDefault(true);
  AddButton("Изтриване", [this] { DeleteSelected(); });
  AddButton("Запис в XML", [this] { ExportSelected(); });
  Finish(560, 400);
}

void CChlen47Dlg::NewStatement() {
  // An id of -1 with an empty year opens the entry dialog on a new statement; the list is reloaded
  // whatever the dialog's result.
  CAddChl47Dlg entry(doc_, prompter_, -1, {}, this);
  entry.exec();
  Reload();
}

void CChlen47Dlg::EditSelected() {
  const int row = SelectedRow();
  // With no row selected, the button does nothing.
  if (row < 0) return;
  CAddChl47Dlg entry(doc_, prompter_, screen_.ID(row), screen_.Text(row, CChlen47::kYear), this);
  // The list is reloaded only when the statement was saved, since a cancelled edit changes nothing
  // stored.
  if (entry.exec() == QDialog::Accepted) Reload();
}

void CChlen47Dlg::ExportSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  ExportChl47Xml(doc_.db(), prompter_, doc_.OutputFolder(), doc_.CurrentEmployer().EIK,
                 screen_.ID(row), screen_.Text(row, CChlen47::kYear));
}

}  // namespace tarv::gui
