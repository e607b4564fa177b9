// "Справка за въведени декларации Обр.6" over CReport6: the current employer's declarations
// form 6, opened in the entry screen with "Редакция" (or a double click) and deleted after a
// confirmation with "Изтриване".
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/tarv1_doc.h"
#include "form6/report6.h"
#include "gui/ui/find_button.h"

class QPushButton;
class QTableView;

namespace tarv::gui {

class CMainFrame;
class ScreenRowsModel;

class CReport6Dlg : public QDialog {
  Q_OBJECT

 public:
  explicit CReport6Dlg(CMainFrame& frame);
  CReport6Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CReport6& screen() { return screen_; }
  QTableView* list() const { return list_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // Opens the entry screen on a declaration and returns when it is closed; replaceable by
  // tests.
  using Editor = std::function<void(int64_t id)>;
  void set_editor(Editor editor) { edit_ = std::move(editor); }

  void EditSelected();
  void DeleteSelected();

 private:
  void UpdateButtons();
  std::optional<size_t> SelectedRow() const;

  CReport6 screen_;
  Editor edit_;
  QTableView* list_;
  ScreenRowsModel* model_;
  QPushButton* edit_button_;
  QPushButton* delete_button_;
};

}  // namespace tarv::gui
