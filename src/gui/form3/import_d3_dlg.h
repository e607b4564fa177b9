// "Импортиране на Декларации Обр.3" over CImportD3Dlg: the register's insurers in a list with
// several rows selectable, "Файл MSDOS", "Файл Windows", "Импорт" and "Затвори", and a progress
// bar that this screen does not move. The report is opened for the user after each import.
#pragma once

#include <QDialog>
#include <string>

#include "form3/import_d3.h"
#include "gui/ui/find_button.h"

class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace tarv::gui {

class CMainFrame;

class ImportD3Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit ImportD3Dialog(CMainFrame& frame);
  ImportD3Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CImportD3Dlg& screen() { return screen_; }
  QTreeWidget* list() const { return list_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // What "Файл MSDOS" and "Файл Windows" do once the file is chosen.
  void OpenDos(const std::string& path);
  void OpenWindows(const std::string& path);
  // "Импорт" of the selected rows.
  void ImportSelected();

 private:
  void Fill();

  CImportD3Dlg screen_;
  QTreeWidget* list_;
  QProgressBar* progress_;
  QPushButton* import_;
};

}  // namespace tarv::gui
