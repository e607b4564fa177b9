// The frame of a statement list screen ("Въведени справки по чл.73", "... по чл.47") over its
// StatementList: the list sorted by a header click, the screen's own buttons, "Затвори", and
// deleting the selected statement. The list opens filled, the first row selected, with the
// focus on it; a double click edits the selected statement.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "app/tarv1_doc.h"
#include "art73/statement_list.h"
#include "gui/ui/find_button.h"

class QHBoxLayout;
class QTableView;

namespace tarv::gui {

class ScreenRowsModel;

class StatementListDialog : public QDialog {
  Q_OBJECT

 public:
  QTableView* list() const { return list_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // The screen of a derived dialog is gone by now; the list must not ask it for rows while
  // QDialog's destructor hides the widgets.
  ~StatementListDialog() override;

  virtual void EditSelected() = 0;
  void DeleteSelected();

 protected:
  StatementListDialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent);

  // The title and the list over `screen` with the column captions `headers`.
  void BuildList(StatementList& screen, const char* title, const std::vector<std::string>& headers);
  // A button of the row below the list, after those added before.
  QPushButton* AddButton(const char* text, const std::function<void()>& clicked);
  // "Затвори" at the right, the layout at `width` x `height`, the list filled and focused.
  void Finish(int width, int height);

  void Reload();
  // The selected list row; -1 when there is none.
  int SelectedRow() const;

  CTARV1Doc& doc_;
  Prompter& prompter_;

 private:
  StatementList* screen_ = nullptr;
  QTableView* list_ = nullptr;
  ScreenRowsModel* model_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
};

}  // namespace tarv::gui
