/*
 * Edits how a fund payment is distributed among obliged persons, over a CDistribution screen. Push
 * copies every widget value into the screen before any action, and Refresh copies the screen's
 * values and rows back into the widgets. Leaving the total, identifier or amount field runs the
 * screen's checks through the application-wide focus signal, and a refused check moves the focus
 * to the field the screen names. checking_ stays raised while an action or check runs, so focus
 * moves these cause, such as message boxes or Focus(), don't start a second check.
 */
#include "gui/fundpay/distribution_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/registers/text_table_model.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

using Field = CDistribution::Field;

CDistributionDlg::CDistributionDlg(CDistribution& screen, QWidget* parent)
    : QDialog(parent), screen_(screen) {
  setWindowTitle(QStringLiteral("Разпределение на плащане от ОК"));
  // Member choice goes through ask_member_, by default the table picker ChooseMemberOk below;
  // nullopt means nothing was chosen.
  ask_member_ = [this](std::vector<MemberCandidate> members) {
    return ChooseMemberOk(this, members);
  };
  // Each line edit gets an object name, and this dialog as its event filter, so Enter is handled
  // by eventFilter.
  auto line = [this](const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->installEventFilter(this);
    return edit;
  };
  total_ = line("total");
  account_ = new QComboBox(this);
  account_->setObjectName(QStringLiteral("account"));
  // The combo index goes to SetAccount unchanged, so item i must be the screen's account i.
  for (int i = 0; i < kOfferedAccounts; ++i) account_->addItem(Q(OfferedAccountName(i)));
  account_->installEventFilter(this);
  distributed_ = new QLineEdit(this);
  distributed_->setObjectName(QStringLiteral("distributed"));
  // The distributed sum is computed by the screen and only shown, so it is read-only and keyboard
  // focus skips it.
  distributed_->setReadOnly(true);
  distributed_->setFocusPolicy(Qt::NoFocus);
  identifier_ = line("identifier");
  kind_ = new QComboBox(this);
  kind_->setObjectName(QStringLiteral("kind"));
  // Items are added in digit order 0 to 3, so the combo index equals the identifier type digit
  // passed to SetKind.
  for (const char* digit : {"0", "1", "2", "3"}) kind_->addItem(Q(IdentifierKindName(digit)));
  kind_->installEventFilter(this);
  name_ = line("name");
  amount_ = line("amount");

  auto* head = new QFormLayout;
  head->addRow(QStringLiteral("Обща сума за разпределение:"), total_);
  head->addRow(QStringLiteral("Вид сметка:"), account_);
  head->addRow(QStringLiteral("Разпределена сума:"), distributed_);

  auto* who = new QFormLayout;
  auto* id_row = new QHBoxLayout;
  id_row->addWidget(identifier_, 1);
  members_ = new QPushButton(QStringLiteral("Членове"), this);
  // Not auto-default, so Enter in a field never clicks "Членове".
  members_->setAutoDefault(false);
  id_row->addWidget(members_);
  who->addRow(QStringLiteral("Идентификатор на задълженото лице"), id_row);
  who->addRow(QStringLiteral("Тип на идентификатора на задълженото лице"), kind_);
  who->addRow(QStringLiteral("Наименование на ЗЛ"), name_);
  who->addRow(QStringLiteral("Сума на ЗЛ:"), amount_);

  auto* row_buttons = new QHBoxLayout;
  add_ = AddDialogButton(row_buttons, "Добави", this);
  delete_ = AddDialogButton(row_buttons, "Изтрий", this);
  row_buttons->addStretch();

  // The last column shows the stored row ID; Refresh leaves it empty for ID 0.
  model_ = new TextTableModel({"Идентификатор на ЗЛ", "Тип", "Наименование на задължено лице",
                               "Сума на плащане за разпределение", "ID"},
                              this);
  rows_ = MakeListView(model_, this);
  rows_->setObjectName(QStringLiteral("rows"));
  rows_->horizontalHeader()->setSectionsClickable(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* save = AddDialogButton(buttons, "Запази", this);
  QPushButton* cancel = AddDialogButton(buttons, "Откажи", this);

  connect(members_, &QPushButton::clicked, this, &CDistributionDlg::ChooseMember);
  connect(add_, &QPushButton::clicked, this, &CDistributionDlg::AddRow);
  connect(delete_, &QPushButton::clicked, this, &CDistributionDlg::DeleteRow);
  connect(save, &QPushButton::clicked, this, &CDistributionDlg::SaveAndClose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The connection is kept so the destructor can cut it before the child widgets are torn down,
  // which keeps focus moves during destruction away from OnFocusChanged.
  focus_connection_ =
      connect(qApp, &QApplication::focusChanged, this, &CDistributionDlg::OnFocusChanged);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addLayout(who);
  layout->addLayout(row_buttons);
  layout->addWidget(rows_, 1);
  layout->addLayout(buttons);
  setTabOrder(total_, account_);
  setTabOrder(account_, identifier_);
  setTabOrder(identifier_, kind_);
  // "Членове" comes after the type in tab order, even though it sits beside the identifier in the
  // layout.
  setTabOrder(kind_, members_);
  setTabOrder(members_, name_);
  setTabOrder(name_, amount_);
  setTabOrder(amount_, add_);
  resize(760, 560);
  Refresh();
  // The focus is set after Refresh, so the first field already holds the screen's value.
  total_->setFocus(Qt::OtherFocusReason);
}

CDistributionDlg::~CDistributionDlg() { disconnect(focus_connection_); }

QWidget* CDistributionDlg::FieldWidget(Field field) const {
  switch (field) {
    case Field::kTotal:
      return total_;
    case Field::kAccount:
      return account_;
    case Field::kIdentifier:
      return identifier_;
    case Field::kKind:
      return kind_;
    case Field::kMembers:
      return members_;
    case Field::kName:
      return name_;
    case Field::kAmount:
      return amount_;
    case Field::kRows:
      return rows_;
  }
  // Every listed field maps to a widget; any other value gives null, which Focus ignores.
  return nullptr;
}

void CDistributionDlg::Push() {
  // Every field is pushed each time, so the screen always checks the widgets' current text rather
  // than an older copy.
  screen_.SetTotal(total_->text().toStdString());
  screen_.SetAccount(account_->currentIndex());
  screen_.SetIdentifier(identifier_->text().toStdString());
  screen_.SetKind(kind_->currentIndex());
  screen_.SetName(name_->text().toStdString());
  screen_.SetAmount(amount_->text().toStdString());
}

void CDistributionDlg::Refresh() {
  total_->setText(Q(screen_.Total()));
  account_->setCurrentIndex(screen_.Account());
  distributed_->setText(Q(screen_.Distributed()));
  identifier_->setText(Q(screen_.Identifier()));
  kind_->setCurrentIndex(screen_.Kind());
  name_->setText(Q(screen_.Name()));
  amount_->setText(Q(screen_.Amount()));
  std::vector<std::vector<std::string>> rows;
  for (const DistributionRow& r : screen_.Rows()) {
    rows.push_back({r.EIK, std::string(IdentifierKindName(r.TYPE)), r.NAME_EIK,
                    FormatHundredths(r.SUMA), r.ID == 0 ? "" : std::to_string(r.ID)});
  }
  model_->SetRows(rows);
  // "Изтрий" is enabled only while there are rows.
  delete_->setEnabled(!rows.empty());
}

void CDistributionDlg::Focus(Field field) {
  if (QWidget* widget = FieldWidget(field)) widget->setFocus(Qt::OtherFocusReason);
}

bool CDistributionDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter works like Tab: on the amount it adds the row, on the type it jumps to the name past
    // "Членове", and elsewhere it goes to the next child. Returning true consumes the key, so no
    // default button fires.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == amount_) {
        AddRow();
      } else if (watched == kind_) {
        name_->setFocus(Qt::TabFocusReason);
      } else {
        focusNextChild();
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CDistributionDlg::OnFocusChanged(QWidget* old, QWidget* now) {
  // Only moves between this screen's own widgets: focus coming back from a message box is not
  // a move.
  if (checking_ || !old || !now || old->window() != this || now->window() != this) return;
  // Only these three fields have leave checks; moves away from any other field are ignored.
  if (old != total_ && old != amount_ && old != identifier_) return;
  // A button runs the checks it needs when it acts ("Откажи" none).
  if (qobject_cast<QAbstractButton*>(now)) return;
  checking_ = true;
  Push();
  // Leaving the identifier can't be refused, so the screen's values are always shown again.
  if (old == identifier_) {
    screen_.LeaveIdentifier();
    Refresh();
  } else if (!(old == total_ ? screen_.LeaveTotal() : screen_.LeaveAmount())) {
    Focus(screen_.focus());
  } else {
    Refresh();
  }
  checking_ = false;
}

void CDistributionDlg::AddRow() {
  checking_ = true;
  Push();
  // The focus goes to the screen's choice in both cases: the next entry field after a row is
  // added, or the refused field when it is not.
  const bool added = screen_.AddRow();
  if (added) Refresh();
  Focus(screen_.focus());
  checking_ = false;
}

void CDistributionDlg::DeleteRow() {
  const int row = CurrentRow(rows_);
  // CurrentRow is negative when no row is current, and then nothing is pushed or deleted.
  if (row < 0) return;
  checking_ = true;
  Push();
  // A refused deletion leaves the widgets as they are.
  if (screen_.DeleteRow(static_cast<size_t>(row))) Refresh();
  checking_ = false;
}

void CDistributionDlg::ChooseMember() {
  checking_ = true;
  Push();
  // The screen offers the candidates; a taken member is shown through Refresh and the focus moves
  // on to the name, while cancelling changes nothing.
  if (const std::optional<MemberCandidate> chosen = ask_member_(screen_.Members())) {
    screen_.TakeMember(*chosen);
    Refresh();
    name_->setFocus(Qt::OtherFocusReason);
  }
  checking_ = false;
}

void CDistributionDlg::SaveAndClose() {
  checking_ = true;
  Push();
  // The dialog closes only when Save succeeds; checking_ is lowered before accept.
  if (screen_.Save()) {
    checking_ = false;
    accept();
    return;
  }
  // On refusal the dialog stays open, with the focus on the field the screen names.
  Focus(screen_.focus());
  checking_ = false;
}

// Shows the candidates in a modal table; OK or activating a row accepts. It returns the candidate
// at the current row, or nullopt when cancelled or when no row is current.
std::optional<MemberCandidate> ChooseMemberOk(QWidget* parent,
                                              const std::vector<MemberCandidate>& members) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Членове на ОК"));
  auto* model =
      new TextTableModel({"Идентификатор на ЗЛ", "Тип", "Наименование на задължено лице"}, &dialog);
  std::vector<std::vector<std::string>> rows;
  for (const MemberCandidate& m : members) rows.push_back({m.EIK, m.kind, m.NAME});
  model->SetRows(rows);
  QTableView* list = MakeListView(model, &dialog);
  list->setObjectName(QStringLiteral("members"));
  list->horizontalHeader()->setSectionsClickable(false);
  // The first row is preselected, so OK with no click takes the first candidate.
  if (!members.empty()) SelectRow(list, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = AddDialogButton(buttons, "OK", &dialog);
  QPushButton* cancel = AddDialogButton(buttons, "Cancel", &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  // activated fires on Enter or, depending on the platform, on a click or double click, and
  // accepts just as OK does.
  QObject::connect(list, &QTableView::activated, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(list, 1);
  layout->addLayout(buttons);
  dialog.resize(560, 380);
  list->setFocus();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const int row = CurrentRow(list);
  if (row < 0) return std::nullopt;
  // The model rows were built in the same order as members, so the row index picks the matching
  // candidate.
  return members[static_cast<size_t>(row)];
}

}  // namespace tarv::gui
