// The Qt side of the employer register: the chooser "Избор на осигурител", the employer form
// "Данни за нова фирма" and the activity picker. Each dialog shows the state of its logic class
// and forwards the clicks to it. "Избор на фирми" is in fund_members_dialog.h.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "gui/screens.h"
#include "registers/activity_picker.h"
#include "registers/employer_chooser.h"
#include "registers/employer_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarv::gui {

class TextTableModel;

// Opens the register's screens as modal dialogs over `parent`.
class QtEmployerScreens : public EmployerScreens {
 public:
  explicit QtEmployerScreens(QWidget* parent) : parent_(parent) {}
  bool RunEmployerForm(CAddEmployer& form) override;
  bool RunActivityPicker(CAddPNID& picker) override;

 private:
  QWidget* parent_;
};

// The chooser command (32785 and its toolbar twin): one CEmployer for the life of the main
// window, so the list keeps its sort order between openings.
ScreenFactory EmployerChooserScreen();

class EmployerChooserDialog : public QDialog {
  Q_OBJECT

 public:
  EmployerChooserDialog(CEmployer& chooser, QWidget* parent);

  // Opens the chooser's logic (with an empty register the employer form comes first). False
  // when the chooser is to close at once; exec() it otherwise.
  bool Start();

  QTableView* list() const { return list_; }

 private:
  void Refresh();
  void OnChoose();
  void OnAdd();
  void OnEdit();

  CEmployer& chooser_;
  QtEmployerScreens screens_;
  TextTableModel* model_;
  QTableView* list_;
  QPushButton* edit_;
  bool refreshing_ = false;
};

class EmployerFormDialog : public QDialog {
  Q_OBJECT

 public:
  EmployerFormDialog(CAddEmployer& form, QWidget* parent);
  // Drops the application-wide focus connection first: destroying the child
  // widgets moves focus, and the signal must not reach a half-destroyed form.
  ~EmployerFormDialog() override;

  // The input widget of a field (nullptr for kActivities).
  QWidget* FieldWidget(EmployerField field) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* AddLine(EmployerField field, const char* name);
  void OnFocusChanged(QWidget* old, QWidget* now);
  void OnMemberClicked(bool checked);
  void OnEditActivity();
  void OnSave();
  void OnDelete();
  void RefreshMembership();
  void RefreshActivities();
  void Focus(EmployerField field);

  CAddEmployer& form_;
  QtEmployerScreens screens_;
  std::vector<std::pair<EmployerField, QLineEdit*>> lines_;
  QComboBox* zgvrs_;
  QComboBox* tr_zl_;
  QCheckBox* member_;
  QLabel* fund_label_;
  QLineEdit* fund_eik_;
  TextTableModel* activity_model_;
  QTableView* activities_;
  QPushButton* save_;
  QPushButton* cancel_;
  QPushButton* delete_;
  bool checking_ = false;
  QMetaObject::Connection focus_connection_;
};

class ActivityPickerDialog : public QDialog {
  Q_OBJECT

 public:
  ActivityPickerDialog(CAddPNID& picker, QWidget* parent);
  QTableView* list() const { return list_; }

 private:
  void Refresh();

  CAddPNID& picker_;
  TextTableModel* model_;
  QTableView* list_;
  bool refreshing_ = false;
};

}  // namespace tarv::gui
