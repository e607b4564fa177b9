// "Декларация 3": the form 3 entry screen over CAddTarv3, and "Осигурени" over CInsured3. The
// widgets show the screen's state after every action and hand every choice, every box left and
// every button to it; the screen decides, stores and says what is wrong. Enter moves on to the
// next control everywhere but on "OK", "Cancel" and "?".
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "app/tarv1_doc.h"
#include "form3/add_tarv3.h"
#include "form3/insured3.h"
#include "gui/ui/find_button.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarv::gui {

class CMainFrame;

class CInsured3Dlg : public QDialog {
  Q_OBJECT

 public:
  CInsured3Dlg(CInsured3& screen, QWidget* parent = nullptr);
  QTableWidget* list() const { return list_; }
  QLineEdit* day_from() const { return day_from_; }
  QLineEdit* day_to() const { return day_to_; }
  QLineEdit* income() const { return income_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  void Add();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowRows();
  void SelectFromScreen();
  void UpdateButtons();
  void FocusOn(D3Field field);

  CInsured3& screen_;
  QTableWidget* list_;
  QLineEdit* day_from_;
  QLineEdit* day_to_;
  QLineEdit* income_;
  QPushButton* add_;
  bool syncing_ = false;
};

class CAddTarv3Dlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAddTarv3Dlg(CMainFrame& frame);
  ~CAddTarv3Dlg() override;
  CAddTarv3Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CAddTarv3& screen() { return screen_; }
  QComboBox* correction() const { return correction_; }
  QComboBox* month() const { return month_; }
  QComboBox* year() const { return year_; }
  QLineEdit* kind() const { return kind_; }
  QCheckBox* egn_tick() const { return egn_tick_; }
  QLineEdit* egn() const { return egn_; }
  QLineEdit* family() const { return family_; }
  QLineEdit* initials() const { return initials_; }
  QLineEdit* day_from() const { return day_from_; }
  QLineEdit* day_to() const { return day_to_; }
  QLineEdit* income() const { return income_; }
  QComboBox* percent() const { return percent_; }
  QTableWidget* list() const { return list_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // "Добави" with the person as typed.
  void Add();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TakePerson();
  void ShowState();
  void ShowPerson();
  void FocusOn(D3Field field);

  CAddTarv3 screen_;
  QComboBox* correction_;
  QComboBox* month_;
  QComboBox* year_;
  QLineEdit* employer_;
  QLineEdit* kind_;
  QPushButton* pick_;
  QPushButton* staff_;
  QCheckBox* egn_tick_;
  QLineEdit* egn_;
  QLineEdit* family_;
  QLineEdit* initials_;
  QLineEdit* day_from_;
  QLineEdit* day_to_;
  QLineEdit* income_;
  QComboBox* percent_;
  QPushButton* add_;
  QTableWidget* list_;
  QPushButton* ok_;
  QPushButton* cancel_;
  bool syncing_ = false;
};

}  // namespace tarv::gui
