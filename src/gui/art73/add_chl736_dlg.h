// "Член 73 ал.6" over CAddChl736 and its income row editor "Данни за дохода по трудови
// правоотношения " over CAddChel736Empl. Each widget shows the logic's state after every
// action; leaving a field runs its check and a refused value keeps the focus (a button pressed
// meanwhile does nothing). Enter moves to the next field; only the buttons confirm or cancel.
#pragma once

#include <QDialog>
#include <functional>
#include <map>

#include "app/tarv1_doc.h"
#include "art73/add_chl736.h"
#include "gui/ui/entry_dialog.h"
#include "gui/ui/find_button.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QWidget;

namespace tarv::gui {

class ScreenRowsModel;

class CAddChel736EmplDlg : public QDialog {
  Q_OBJECT

 public:
  CAddChel736EmplDlg(CAddChel736Empl& editor, QWidget* parent = nullptr);
  QWidget* field(CAddChel736Empl::Field f) const { return fields_.at(f); }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();

  CAddChel736Empl& editor_;
  std::map<int, QWidget*> fields_;
  std::map<int, QLabel*> labels_;
  bool refreshing_ = false;
  bool refused_ = false;
};

class CAddChl736Dlg : public EntryDialog {
  Q_OBJECT

 public:
  CAddChl736Dlg(CTARV1Doc& doc, Prompter& prompter, int64_t id, const std::string& year,
                bool is_term, QWidget* parent = nullptr);

  CAddChl736& screen() { return screen_; }
  QWidget* field(int control) const { return fields_.at(control); }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }
  QTableWidget* incomes() const { return incomes_; }
  QTableView* persons() const { return persons_; }
  // How income "Добави" runs the editor: true when the row was accepted. By default the modal
  // CAddChel736EmplDlg; a test may drive the editor without a window.
  std::function<bool(CAddChel736Empl&)> income_editor;
  // "Отказ" and Esc: the marks of a stored statement are cleared on the way out.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();
  int SelectedPerson() const;
  int SelectedIncome() const;
  // Runs a button's action unless a field check has just refused its value.
  void Act(const std::function<void()>& action);

  CAddChl736 screen_;
  bool refreshing_ = false;
  bool refused_ = false;
  QCheckBox* term_;
  QComboBox* year_;
  std::map<int, QWidget*> fields_;
  QLabel* label19_;
  QTableWidget* incomes_;
  QTableView* persons_;
  ScreenRowsModel* model_;
  std::map<int, QPushButton*> buttons_;
};

}  // namespace tarv::gui
