// The distribution screen of a payment over CDistribution, and the member chooser "Членове на
// ОК" it opens. Keyboard-first: the focus starts on the total, Enter moves to the next field,
// Enter in "Сума на ЗЛ:" adds the row and goes back to the identifier; only "Запази" and
// "Откажи" close the screen. Leaving the total, the amount or the identifier runs its check.
#pragma once

#include <QDialog>
#include <optional>

#include "fundpay/distribution_screen.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarv::gui {

class TextTableModel;

class CDistributionDlg : public QDialog {
  Q_OBJECT

 public:
  CDistributionDlg(CDistribution& screen, QWidget* parent = nullptr);
  // Drops the application-wide focus link first: the widgets' own destruction moves the
  // focus, and that signal must not reach a dialog already half destroyed.
  ~CDistributionDlg() override;

  CDistribution& screen() { return screen_; }
  QWidget* FieldWidget(CDistribution::Field field) const;
  QTableView* rows() const { return rows_; }

  // "Членове": the chooser, replaceable by tests; the member chosen or none.
  using MemberAsker = std::function<std::optional<MemberCandidate>(std::vector<MemberCandidate>)>;
  void set_member_asker(MemberAsker asker) { ask_member_ = std::move(asker); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Push();     // widgets -> screen
  void Refresh();  // screen -> widgets
  void OnFocusChanged(QWidget* old, QWidget* now);
  void AddRow();
  void DeleteRow();
  void ChooseMember();
  void SaveAndClose();
  void Focus(CDistribution::Field field);

  CDistribution& screen_;
  MemberAsker ask_member_;
  QLineEdit* total_;
  QComboBox* account_;
  QLineEdit* distributed_;
  QLineEdit* identifier_;
  QComboBox* kind_;
  QLineEdit* name_;
  QLineEdit* amount_;
  QPushButton* members_;
  QPushButton* add_;
  QPushButton* delete_;
  TextTableModel* model_;
  QTableView* rows_;
  bool checking_ = false;
  QMetaObject::Connection focus_connection_;
};

// "Членове на ОК": the candidates with "OK" and "Cancel"; Enter or a double click chooses.
std::optional<MemberCandidate> ChooseMemberOk(QWidget* parent,
                                              const std::vector<MemberCandidate>& members);

}  // namespace tarv::gui
