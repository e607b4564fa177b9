// "Справка за въведени декларации Обр.1": the declarations of a chosen month over CListD1,
// edited in the entry sheet and deleted after a confirmation.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/tarv1_doc.h"
#include "form1/declaration_list.h"
#include "form1/period_choice.h"
#include "gui/ui/find_button.h"

class QPushButton;
class QTableView;

namespace tarv::gui {

class CMainFrame;
class ScreenRowsModel;

class CListD1Dlg : public QDialog {
  Q_OBJECT

 public:
  explicit CListD1Dlg(CMainFrame& frame);
  CListD1Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CListD1& screen() { return screen_; }
  QTableView* list() const { return list_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // The period choice "За период" shows; replaceable by tests.
  using PeriodAsker = std::function<std::optional<D1Period>(CPeriodChoice&)>;
  void set_period_asker(PeriodAsker asker) { ask_period_ = std::move(asker); }
  // Opens the entry sheet on a declaration; true when it ended with "Запази".
  using Editor = std::function<bool(int64_t id)>;
  void set_editor(Editor editor) { edit_ = std::move(editor); }

 private:
  void ChoosePeriod();
  void EditSelected();
  void DeleteSelected();
  void UpdateButtons();
  std::optional<size_t> SelectedRow() const;

  CTARV1Doc& doc_;
  Prompter& prompter_;
  CListD1 screen_;
  PeriodAsker ask_period_;
  Editor edit_;
  QTableView* list_;
  ScreenRowsModel* model_;
  QPushButton* edit_button_;
  QPushButton* delete_button_;
};

}  // namespace tarv::gui
