// The form 6 entry screen over CAddTarv6: the employer's identifier, four payment columns side
// by side (correction code, payment kind with its "?" picker, month and year, the amounts of
// fields 10 to 17 and the date of field 18) and "Запис" / "Редакция", "Затвори", "Печат".
// Focus starts on the first correction code; Enter moves to the next field and never saves
// or closes; a refusal puts the focus on its field.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/tarv1_doc.h"
#include "form6/add_tarv6.h"
#include "gui/ui/entry_dialog.h"
#include "gui/ui/find_button.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarv::gui {

class CMainFrame;

class CAddTarv6Dlg : public EntryDialog {
  Q_OBJECT

 public:
  // "Нови декларации Обр.6": a new declaration of the current employer.
  explicit CAddTarv6Dlg(CMainFrame& frame);
  // id < 0: a new declaration; else the stored one with this ID.
  CAddTarv6Dlg(CTARV1Doc& doc, Prompter& prompter, int64_t id = -1, QWidget* parent = nullptr);

  CAddTarv6& screen() { return screen_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }
  // The controls of column n (1 .. 4).
  QComboBox* CodeBox(int n) const { return cols_.at(n - 1).code; }
  QComboBox* KindBox(int n) const { return cols_.at(n - 1).kind; }
  QPushButton* PickButton(int n) const { return cols_.at(n - 1).pick; }
  QComboBox* MonthBox(int n) const { return cols_.at(n - 1).month; }
  QComboBox* YearBox(int n) const { return cols_.at(n - 1).year; }
  QLineEdit* AmountBox(int n, int field) const {
    return cols_.at(n - 1).amounts.at(field - kD6FirstAmountField);
  }
  QLineEdit* DateBox(int n) const { return cols_.at(n - 1).date; }
  QLabel* Field16Label() const { return label16_; }

  // What "Печат" does with the page; replaceable by tests.
  using Printer = std::function<void(const D6PrintPage&)>;
  void set_printer(Printer printer) { print_ = std::move(printer); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct ColumnWidgets {
    QComboBox* code = nullptr;
    QComboBox* kind = nullptr;
    QPushButton* pick = nullptr;
    QComboBox* month = nullptr;
    QComboBox* year = nullptr;
    std::array<QLineEdit*, kD6AmountCount> amounts{};
    QLineEdit* date = nullptr;
  };
  void Build();
  QComboBox* AddCombo();
  void Sync();
  void ApplyFocus();
  void AfterAction();
  void MoveOn();
  void Save();
  void Edit();
  void Print();

  CTARV1Doc& doc_;
  Prompter& prompter_;
  CAddTarv6 screen_;
  bool syncing_ = false;
  bool leaving_ = false;
  Printer print_;
  std::array<ColumnWidgets, kD6ColumnCount> cols_;
  QLabel* label16_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* print_button_ = nullptr;
};

// The payment-kind picker: "Код" and "Вид на плащане" over the kinds of a year, "Избери" and
// "Отказ". Enter or a double click chooses.
class CPaymentPickerDlg : public QDialog {
  Q_OBJECT

 public:
  CPaymentPickerDlg(const std::vector<PaymentKindRow>& rows, int current,
                    QWidget* parent = nullptr);
  // The kind chosen with "Избери"; 0 when none was.
  int chosen() const { return chosen_; }

 private:
  int chosen_ = 0;
};

}  // namespace tarv::gui
