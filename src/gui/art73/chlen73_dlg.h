// "Въведени справки по чл.73" over CChlen73: the statements of the current employer, a new
// paragraph 1 statement, editing, deleting and writing the selected statement as an XML or CSV
// file (CChl73Export). The paragraph 6 screen comes with its own screen; its button stays
// disabled until then.
#pragma once

#include <QDialog>

#include "app/tarv1_doc.h"
#include "art73/chlen73.h"
#include "gui/ui/find_button.h"

class QTableView;

namespace tarv::gui {

class CMainFrame;
class ScreenRowsModel;

class CChlen73Dlg : public QDialog {
  Q_OBJECT

 public:
  explicit CChlen73Dlg(CMainFrame& frame);
  CChlen73Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CChlen73& screen() { return screen_; }
  QTableView* list() const { return list_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  void NewParagraph1();
  void EditSelected();
  void DeleteSelected();
  void ExportXmlSelected();
  void ExportCsvSelected();

 private:
  void Reload();
  int SelectedRow() const;

  CTARV1Doc& doc_;
  Prompter& prompter_;
  CChlen73 screen_;
  QTableView* list_;
  ScreenRowsModel* model_;
};

}  // namespace tarv::gui
