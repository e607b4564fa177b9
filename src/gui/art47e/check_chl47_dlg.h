// "Четене от файл Чл.47e" over CCheck47Dlg: "Файл" reads a dec47e statement file, the header
// and the rows of both parts are shown, the rows are checked in steps posted through the event
// loop while the progress bar advances, and the error text (or "Файлът е валидиран успешно!")
// fills the box at the foot.
#pragma once

#include <QDialog>
#include <string>

#include "app/tarv1_doc.h"
#include "art47e/check_chl47.h"
#include "gui/ui/find_button.h"

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTableView;

namespace tarv::gui {

class CMainFrame;
class ScreenRowsModel;

class Check47Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit Check47Dialog(CMainFrame& frame);
  Check47Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CCheck47Dlg& screen() { return screen_; }
  QTableView* list(Chl47Part part) const { return part == kChl47Part2 ? list2_ : list3_; }
  QPlainTextEdit* errors() const { return errors_; }
  QProgressBar* progress() const { return progress_; }
  QLineEdit* year() const { return year_; }
  QLineEdit* eik() const { return eik_; }
  QLineEdit* name() const { return name_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // Reads `path` as "Файл" does once the file is chosen; the steps follow through the event
  // loop.
  void Read(const std::string& path);

 private:
  void ChooseFile();
  void Started(bool ok);
  void Step();
  void ShowState();

  CTARV1Doc& doc_;
  CCheck47Dlg screen_;
  QLineEdit* year_;
  QLineEdit* eik_;
  QLineEdit* name_;
  QTableView* list2_;
  QTableView* list3_;
  ScreenRowsModel* model2_;
  ScreenRowsModel* model3_;
  QPlainTextEdit* errors_;
  QProgressBar* progress_;
};

}  // namespace tarv::gui
