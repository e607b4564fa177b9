// What the export screens of the forms have in common: a list of rows with a check box each,
// the buttons "За период", "Запис", "Избор всички", "Непратени", "Откажи всички" and
// "Членове ОК" beside it (a form may add its own after "Откажи всички"), "Брой избрани:" and
// "Затвори". A form's dialog derives from ExportListDlg, gives it the list model and keeps only
// what differs: its screen, the period and member choices and what follows a written file.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "gui/ui/find_button.h"
#include "gui/ui/tick_rows_model.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace tarv::gui {

class ExportListDlg : public QDialog {
  Q_OBJECT

 public:
  QTableView* list() const { return list_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }
  QString CountText() const;

 protected:
  // Creates the list and the buttons in the order the keyboard visits them; `extra_captions`
  // are the form's own buttons, placed after "Откажи всички".
  ExportListDlg(QWidget* parent, const std::vector<QString>& extra_captions = {});

  // Shows `model` in the list: rows selected whole, several at a time; a header click sorts
  // through `sort_by`; a clicked check box updates the buttons.
  void SetModel(TickRowsModel* model, std::function<void(int)> sort_by);
  // "Избор всички", "Непратени" and "Откажи всички" call these on the screen, then the list
  // and the buttons follow.
  void WireTickButtons(std::function<void()> tick_all, std::function<void()> tick_unsent,
                       std::function<void()> untick_all);
  // Lays the list out beside the buttons and gives the dialog its size.
  void LayOut(int width);

  // The selected rows of the list, in ascending order.
  std::vector<size_t> SelectedRows() const;
  // The list after the screen loaded other rows: shown afresh, columns fitted when asked.
  void ShowNewRows(bool fit_columns);

  // Enables the buttons the screen allows and shows the count of ticked rows; the form adds
  // its own buttons in UpdateButtons.
  template <class Screen>
  void ShowScreenState(const Screen& screen);
  virtual void UpdateButtons() = 0;

  TickRowsModel* tick_model_ = nullptr;
  QTableView* list_;
  QPushButton* periods_;
  QPushButton* write_;
  QPushButton* tick_all_;
  QPushButton* unsent_;
  QPushButton* untick_all_;
  std::vector<QPushButton*> extra_;
  QPushButton* members_;
  QPushButton* close_;
  QLineEdit* count_;

 private:
  // Enables "За период", "Запис", "Избор всички", "Непратени" and "Откажи всички" in that order.
  void ShowState(const std::array<bool, 5>& enabled, size_t ticked);
};

template <class Screen>
void ExportListDlg::ShowScreenState(const Screen& screen) {
  ShowState({screen.PeriodsEnabled(), screen.CanWrite(), screen.CanTickAll(),
             screen.CanTickUnsent(), screen.CanUntickAll()},
            screen.TickedCount());
}

}  // namespace tarv::gui
