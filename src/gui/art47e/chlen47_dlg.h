// "Въведени справки по чл.47" over CChlen47: the statements of the current employer, a new
// statement, editing, deleting and "Запис в XML".
#pragma once

#include <QDialog>

#include "app/tarv1_doc.h"
#include "art47e/chlen47.h"
#include "gui/ui/find_button.h"

class QTableView;

namespace tarv::gui {

class CMainFrame;
class ScreenRowsModel;

class CChlen47Dlg : public QDialog {
  Q_OBJECT

 public:
  explicit CChlen47Dlg(CMainFrame& frame);
  CChlen47Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CChlen47& screen() { return screen_; }
  QTableView* list() const { return list_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  void NewStatement();
  void EditSelected();
  void DeleteSelected();
  void ExportSelected();

 private:
  void Reload();
  int SelectedRow() const;

  CTARV1Doc& doc_;
  Prompter& prompter_;
  CChlen47 screen_;
  QTableView* list_;
  ScreenRowsModel* model_;
};

}  // namespace tarv::gui
