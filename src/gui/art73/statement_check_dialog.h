// The frame both Art. 73 file check dialogs share over their check screen: "Файл", the
// dialog's own buttons and "Затвори", the header box, the list of rows read, the error box and
// the progress bar. Rows are checked in steps posted to the dialog itself, so the window
// repaints and the progress bar moves; the list reads each shown cell from the screen and the
// error box grows with every step.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/tarv1_doc.h"
#include "art73/check_chl731.h"
#include "gui/ui/find_button.h"
#include "gui/ui/read_rows_model.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tarv::gui {

class StatementHeaderBox;

class StatementCheckDialog : public QDialog {
  Q_OBJECT

 public:
  QTableView* list() const { return list_; }
  QPlainTextEdit* errors() const { return errors_; }
  QProgressBar* progress() const { return progress_; }
  StatementHeaderBox* header() const { return header_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // Reads `path` as "Файл" does once the file is chosen; the steps follow through the event
  // loop.
  void Read(const std::string& path);

 protected:
  StatementCheckDialog(CTARV1Doc& doc, QWidget* parent);

  // Builds the dialog over `screen` (CCheck731Dlg or CCheck736Dlg): the title, the captions
  // of Part I and Part II, `model` listing the screen's rows, and the buttons named
  // `captions` between "Файл" and "Затвори", which are returned in that order.
  template <class Screen>
  std::vector<QPushButton*> Build(Screen& screen, const QString& part1, const QString& part2,
                                  ReadRowsModel* model, const std::vector<QString>& captions) {
    screen_.checking = [&screen] { return screen.Checking(); };
    screen_.choose = [&screen](const std::string& folder) { return screen.ChooseFile(folder); };
    screen_.open = [&screen](const std::string& path) { return screen.OpenFile(path); };
    screen_.step = [&screen] { return screen.ProcessStep(); };
    screen_.percent = [&screen] { return screen.Percent(); };
    screen_.header = [&screen]() -> const StatementHeader& { return screen.header(); };
    screen_.errors = [&screen]() -> const std::string& { return screen.ErrorText(); };
    return BuildWidgets(QString::fromUtf8(Screen::kCaption), part1, part2, model, captions);
  }

 private:
  // The calls the frame makes on its screen.
  struct ScreenCalls {
    std::function<bool()> checking, step;
    std::function<bool(const std::string&)> choose, open;
    std::function<int()> percent;
    std::function<const StatementHeader&()> header;
    std::function<const std::string&()> errors;
  };

  std::vector<QPushButton*> BuildWidgets(const QString& title, const QString& part1,
                                         const QString& part2, ReadRowsModel* model,
                                         const std::vector<QString>& captions);
  void ChooseFile();
  void Started(bool ok);
  void NextStep();
  void ShowNewErrors();

  CTARV1Doc& doc_;
  ScreenCalls screen_;
  StatementHeaderBox* header_ = nullptr;
  QTableView* list_ = nullptr;
  ReadRowsModel* model_ = nullptr;
  QPlainTextEdit* errors_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* file_ = nullptr;
  size_t shown_errors_ = 0;  // bytes of the error text already in the box
};

}  // namespace tarv::gui
