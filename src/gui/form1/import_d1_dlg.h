// "Импортиране на Декларации Обр.1 и 6" over CImportD1Dlg: the employers of the DOS program's
// index DB_OSIG.DBF in a list with several rows selectable, "Файл MSDOS", "Импорт" and
// "Затвори". The report is opened for the user after each import.
#pragma once

#include <QDialog>
#include <string>

#include "form1/import_d1.h"
#include "gui/ui/find_button.h"

class QPushButton;
class QTreeWidget;

namespace tarv::gui {

class CMainFrame;

class ImportD1Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit ImportD1Dialog(CMainFrame& frame);
  ImportD1Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CImportD1Dlg& screen() { return screen_; }
  QTreeWidget* list() const { return list_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // What "Файл MSDOS" does once the index is chosen.
  void OpenIndex(const std::string& path);
  // "Импорт" of the selected rows.
  void ImportSelected();

 private:
  void Fill();

  CImportD1Dlg screen_;
  QTreeWidget* list_;
  QPushButton* import_;
};

}  // namespace tarv::gui
