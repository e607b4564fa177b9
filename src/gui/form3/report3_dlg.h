// "Справка за въведени декларации Обр.3" over CReport3: the rows of one chosen declaration,
// deleted after a confirmation with "Изтриване".
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "app/tarv1_doc.h"
#include "form3/d3_lists.h"
#include "gui/ui/find_button.h"

class QPushButton;
class QTableWidget;

namespace tarv::gui {

class CMainFrame;

class CReport3Dlg : public QDialog {
  Q_OBJECT

 public:
  explicit CReport3Dlg(CMainFrame& frame);
  CReport3Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CReport3& screen() { return screen_; }
  QTableWidget* list() const { return list_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }
  // The chooser "За период" shows; replaceable by tests.
  void set_period_picker(CReport3::PeriodPicker picker) { screen_.set_period_picker(std::move(picker)); }

  void ChoosePeriod();
  void DeleteSelected();

 private:
  void ShowRows();
  void UpdateButtons();

  CReport3 screen_;
  QTableWidget* list_;
  QPushButton* delete_;
};

}  // namespace tarv::gui
