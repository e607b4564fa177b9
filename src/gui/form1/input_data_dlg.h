// The property sheet "ДЕКЛАРАЦИЯ Обр.1" over CInputData: five pages of controls that show the
// sheet's state and forward every edit, every field left and every button. Enter moves to the
// next control unless the focus is on a button; a failed rule puts the focus on its field.
#pragma once

#include <QDialog>
#include <cstdint>
#include <map>
#include <vector>

#include "app/tarv1_doc.h"
#include "form1/input_data.h"
#include "gui/ui/find_button.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tarv::gui {

class CMainFrame;

class CInputDataDlg : public QDialog {
  Q_OBJECT

 public:
  using Mode = CInputData::Mode;

  // "Нови декларации Обр.1": a new declaration; a fresh sheet follows when "Продължение"
  // stays ticked.
  explicit CInputDataDlg(CMainFrame& frame);
  CInputDataDlg(CTARV1Doc& doc, Prompter& prompter, Mode mode, int64_t id,
                QWidget* parent = nullptr);

  CInputData& sheet() { return sheet_; }
  // The control of a field or a box; the button with a caption.
  QWidget* FieldWidget(D1Field field) const;
  QCheckBox* BoxWidget(SheetBox box) const;
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }
  int CurrentPage() const;

  int exec() override;
  // Escape, the window's close button and "Отказ": a sheet with entered data asks first.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // An edit of `field`, as long and as wide as its facts say.
  QLineEdit* AddEdit(D1Field field);
  QComboBox* AddCombo(D1Field field);
  QCheckBox* AddBox(SheetBox box);
  QWidget* Row(D1Field label_field, std::initializer_list<QWidget*> widgets,
               const QString& fixed_label = {});
  void BuildPages();
  void InstallDialogs();
  void Sync();
  void ApplyFocus();
  void AfterAction();
  // Enter or a full box: the next field of the page; after the page's last field the button
  // that goes on ("Следващ" or "Запази"), never "Отказ".
  void MoveOn();

  CTARV1Doc& doc_;
  Prompter& prompter_;
  CMainFrame* frame_ = nullptr;
  Mode mode_;
  CInputData sheet_;
  bool syncing_ = false;

  QStackedWidget* pages_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* group_ = nullptr;
  std::vector<QLabel*> rate_headings_;  // page 4: the two rate kinds, then the two payers
  std::map<D1Field, QWidget*> fields_;
  std::map<SheetBox, QCheckBox*> boxes_;
  QComboBox* invalid_ = nullptr;  // 5.3, a list "0" / "1" over SheetBox::kInvalid
  // Rows and the field whose state they follow (the first of the row).
  std::vector<std::pair<QWidget*, D1Field>> rows_;
  std::map<D1Field, QLabel*> labels_;
  std::vector<QLineEdit*> address_;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* finish_ = nullptr;
  QPushButton* personal_ = nullptr;
  QPushButton* pick_kind_ = nullptr;
  QPushButton* pick_nkid_ = nullptr;
  QPushButton* pick_activity_ = nullptr;
};

// "Дублирани": the declarations already entered for the person and period, with "Редакция"
// (enabled with a selected row), "Нов" and "Отказ".
class CDuplicatesDlg : public QDialog {
  Q_OBJECT

 public:
  CDuplicatesDlg(const std::vector<DuplicateRow>& rows, QWidget* parent = nullptr);
  DuplicateChoice choice() const { return choice_; }

 private:
  DuplicateChoice choice_;
};

}  // namespace tarv::gui
