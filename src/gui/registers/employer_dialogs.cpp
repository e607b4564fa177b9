/*
 * Shows the employer register's screens as Qt dialogs: a chooser list, the employer form and an
 * activity picker. Each dialog is a thin view over a screen object (CEmployer, CAddEmployer,
 * CAddPNID) that holds the data and its rules. The dialogs forward clicks, edits and selections to
 * their screen, then read rows, selection and enablement back. QtEmployerScreens lets a screen
 * open the nested form or picker with the current dialog as parent. Rows pass between Qt's int
 * convention, where -1 means none, and optional<size_t> through ToRow and FromRow.
 */
#include "gui/registers/employer_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "gui/main_frame.h"
#include "gui/registers/text_table_model.h"
#include "gui/ui/list_header_sort.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {
namespace {

// Qt's -1 for no row becomes nullopt, and row 3 stays 3.
std::optional<size_t> ToRow(int row) {
  if (row < 0) return std::nullopt;
  return static_cast<size_t>(row);
}

// The inverse of ToRow: nullopt becomes -1, which SelectRow receives as no row.
int FromRow(std::optional<size_t> row) { return row ? static_cast<int>(*row) : -1; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Screens

bool QtEmployerScreens::RunEmployerForm(CAddEmployer& form) {
  // The form runs modally over the chooser, and only an accepted form counts as success.
  EmployerFormDialog dialog(form, parent_);
  return dialog.exec() == QDialog::Accepted;
}

// The picker likewise reports success only when it was accepted.
bool QtEmployerScreens::RunActivityPicker(CAddPNID& picker) {
  ActivityPickerDialog dialog(picker, parent_);
  return dialog.exec() == QDialog::Accepted;
}

// The factory keeps one CEmployer in shared state captured by the returned lambda, so whatever the
// chooser holds survives between openings. A new one is built only when the call comes from a
// different main frame.
ScreenFactory EmployerChooserScreen() {
  struct Kept {
    CMainFrame* frame = nullptr;
    std::unique_ptr<CEmployer> chooser;
  };
  auto kept = std::make_shared<Kept>();
  return [kept](CMainFrame& frame) {
    if (kept->frame != &frame) {
      kept->frame = &frame;
      kept->chooser = std::make_unique<CEmployer>(frame.doc().db(), frame.prompter());
    }
    EmployerChooserDialog dialog(*kept->chooser, &frame);
    // The dialog is shown only when Start managed to open the chooser and fill the list.
    if (dialog.Start()) dialog.exec();
  };
}

// ---------------------------------------------------------------------------------------------
// Chooser

EmployerChooserDialog::EmployerChooserDialog(CEmployer& chooser, QWidget* parent)
    : QDialog(parent), chooser_(chooser), screens_(this) {
  setWindowTitle(QString::fromUtf8(kEmployerChooserCaption));
  model_ = new TextTableModel(CEmployer::Headers(), this);
  list_ = MakeListView(model_, this);
  list_->setObjectName(QStringLiteral("employers"));
  // The header click is handed to the chooser, and the second callback reloads the list from it.
  WireHeaderSort(
      list_, [this](int column) { chooser_.ClickHeader(column); }, [this] { Refresh(); });
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // Selection changes made by Refresh itself are ignored, so resetting the model never
    // overwrites the chooser's selected row.
    if (!refreshing_) chooser_.Select(ToRow(CurrentRow(list_)));
  });

  auto* buttons = new QHBoxLayout;
  QPushButton* choose = AddDialogButton(buttons, "Избери", this);
  QPushButton* add = AddDialogButton(buttons, "ПРИБАВИ", this);
  edit_ = AddDialogButton(buttons, "Редакция", this);
  QPushButton* cancel = AddDialogButton(buttons, "Отказ", this);
  connect(choose, &QPushButton::clicked, this, &EmployerChooserDialog::OnChoose);
  connect(add, &QPushButton::clicked, this, &EmployerChooserDialog::OnAdd);
  connect(edit_, &QPushButton::clicked, this, &EmployerChooserDialog::OnEdit);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(640, 420);
}

bool EmployerChooserDialog::Start() {
  // When the chooser cannot open, nothing is loaded and the caller does not show the dialog.
  if (!chooser_.Open(screens_)) return false;
  Refresh();
  return true;
}

void EmployerChooserDialog::Refresh() {
  // The flag stays set across SetRows and SelectRow, whose selection signals would otherwise
  // report the reset's passing selection to the chooser.
  refreshing_ = true;
  model_->SetRows(chooser_.rows());
  SelectRow(list_, FromRow(chooser_.selected()));
  refreshing_ = false;
  // Edit enablement is read after the selection is restored, so it matches the row now shown.
  edit_->setEnabled(chooser_.edit_enabled());
}

void EmployerChooserDialog::OnChoose() {
  // The dialog closes only when the chooser accepts the choice; otherwise it stays open.
  if (chooser_.Choose()) accept();
}

void EmployerChooserDialog::OnAdd() {
  // A failed add closes the whole chooser as rejected; a successful one reloads the list.
  if (!chooser_.AddEmployer(screens_)) {
    reject();
    return;
  }
  Refresh();
}

void EmployerChooserDialog::OnEdit() {
  // The edit's result is not checked; the list is reloaded either way.
  chooser_.EditEmployer(screens_);
  Refresh();
}

// ---------------------------------------------------------------------------------------------
// Employer form

EmployerFormDialog::EmployerFormDialog(CAddEmployer& form, QWidget* parent)
    : QDialog(parent), form_(form), screens_(this) {
  // Each text field goes through AddLine, which records it in lines_ for FieldWidget. The combos,
  // the check box and the activity list are kept in their own members.
  setWindowTitle(QString::fromUtf8(kEmployerFormCaption));
  using F = EmployerField;
  auto* fields = new QFormLayout;
  auto label = [](const char* text) { return QString::fromUtf8(text); };

  QLineEdit* eik = AddLine(F::kEIK, "EIK");
  // Whether the EIK can be edited is decided by the form when the dialog is built.
  eik->setReadOnly(form_.eik_read_only());
  fields->addRow(label("БУЛСТАТ на осигурителя"), eik);
  fields->addRow(label("Име на осигурителя"), AddLine(F::kName, "NAME"));
  fields->addRow(label("Населено място"), AddLine(F::kCity, "CITY"));
  fields->addRow(label("ПК"), AddLine(F::kPkod, "PKOD"));
  fields->addRow(label("Адрес за кореспонденция"), AddLine(F::kAddress, "ADDRES"));
  fields->addRow(label("E-mail на осигурителя"), AddLine(F::kEmail, "EMAIL"));
  fields->addRow(label("Телефон"), AddLine(F::kPhone, "PHONE"));
  fields->addRow(label("GSM"), AddLine(F::kMobil, "MOBIL"));

  auto* representative = new QGroupBox(label("Представляващ"), this);
  auto* rep_fields = new QFormLayout(representative);
  rep_fields->addRow(label("Идентификатор"), AddLine(F::kRepresentativeId, "REPRESANT_EGN"));
  rep_fields->addRow(label("Име"), AddLine(F::kRepresentativeName, "REPRESANT_NAME"));
  fields->addRow(representative);

  zgvrs_ = new QComboBox(this);
  zgvrs_->setObjectName(QStringLiteral("ZGVRS"));
  for (const std::string& entry : CAddEmployer::ZgvrsEntries()) zgvrs_->addItem(Q(entry));
  // Each index change is written straight into the form. The event filter makes Enter move on to
  // the next field, as it does in the text fields.
  zgvrs_->setCurrentIndex(form_.zgvrs());
  connect(zgvrs_, &QComboBox::currentIndexChanged, this,
          [this](int index) { form_.SetZgvrs(index); });
  zgvrs_->installEventFilter(this);
  auto* zgvrs_label = new QLabel(
      label("Осигурителят дължи вноски по ЗГВ на работниците и служителите при несъстоя- "
            "телност на работодателя"),
      this);
  zgvrs_label->setWordWrap(true);
  fields->addRow(zgvrs_label, zgvrs_);

  tr_zl_ = new QComboBox(this);
  tr_zl_->setObjectName(QStringLiteral("TR_ZL"));
  for (const std::string& entry : form_.tr_zl_entries()) tr_zl_->addItem(Q(entry));
  tr_zl_->setCurrentIndex(form_.tr_zl());
  connect(tr_zl_, &QComboBox::currentIndexChanged, this,
          [this](int index) { form_.SetTrZl(index); });
  tr_zl_->installEventFilter(this);
  fields->addRow(label("Процент при трудова злополука"), tr_zl_);

  member_ = new QCheckBox(label("Член на осигурителна каса"), this);
  member_->setObjectName(QStringLiteral("member"));
  // The check box starts from the form's membership state. Clicks go through OnMemberClicked,
  // which may set it back.
  member_->setChecked(form_.member());
  member_->installEventFilter(this);
  connect(member_, &QCheckBox::clicked, this, &EmployerFormDialog::OnMemberClicked);
  fields->addRow(member_);
  fund_label_ = new QLabel(label("БУЛСТАТ на ОК"), this);
  fund_eik_ = AddLine(F::kFundEIK, "OK");
  fields->addRow(fund_label_, fund_eik_);

  activity_model_ = new TextTableModel(CAddEmployer::ActivityHeaders(), this);
  activities_ = MakeListView(activity_model_, this);
  activities_->setObjectName(QStringLiteral("activities"));
  activities_->horizontalHeader()->setSectionsClickable(false);
  activities_->installEventFilter(this);
  connect(activities_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { form_.SelectActivity(ToRow(CurrentRow(activities_))); });
  auto* activity_box = new QVBoxLayout;
  activity_box->addWidget(
      new QLabel(label("Пореден номер на основната иконом. дейност на осигурителя"), this));
  activity_box->addWidget(activities_);
  auto* activity_buttons = new QHBoxLayout;
  activity_buttons->addStretch();
  QPushButton* edit_activity = AddDialogButton(activity_buttons, "Редакция", this);
  edit_activity->setObjectName(QStringLiteral("editActivity"));
  connect(edit_activity, &QPushButton::clicked, this, &EmployerFormDialog::OnEditActivity);
  activity_box->addLayout(activity_buttons);

  auto* buttons = new QHBoxLayout;
  save_ = AddDialogButton(buttons, "Запиши", this);
  cancel_ = AddDialogButton(buttons, "Отказ", this);
  delete_ = AddDialogButton(buttons, "Изтрий", this);
  delete_->setVisible(form_.delete_visible());
  connect(save_, &QPushButton::clicked, this, &EmployerFormDialog::OnSave);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(delete_, &QPushButton::clicked, this, &EmployerFormDialog::OnDelete);

  auto* columns = new QHBoxLayout;
  columns->addLayout(fields, 1);
  columns->addLayout(activity_box, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(buttons);

  // Membership visibility and the activity rows are drawn once from the form before the dialog is
  // shown.
  RefreshMembership();
  RefreshActivities();
  // The hook is on the application, so it fires for focus moves in every window; OnFocusChanged
  // keeps only moves within this dialog. The connection is stored so the destructor can remove it.
  focus_connection_ =
      connect(qApp, &QApplication::focusChanged, this, &EmployerFormDialog::OnFocusChanged);
  resize(960, 560);
}

// Qt drops the connection only when the QObject part is destroyed, after the child widgets are
// torn down. Focus changes during that teardown could otherwise still reach OnFocusChanged.
EmployerFormDialog::~EmployerFormDialog() { disconnect(focus_connection_); }

QLineEdit* EmployerFormDialog::AddLine(EmployerField field, const char* name) {
  // Starts from the form's current text, and the object name makes the field findable by name.
  auto* edit = new QLineEdit(Q(form_.Text(field)), this);
  edit->setObjectName(QString::fromLatin1(name));
  connect(edit, &QLineEdit::textEdited, this, [this, edit, field](const QString& typed) {
    // The field keeps what its input rule lets through (digits only, capitals).
    const QString held = Q(form_.SetText(field, typed.toStdString()));
    if (held == typed) return;
    // The cursor moves back by the number of characters dropped. Typing "a" between "12" and "3"
    // gives "12a3" with the cursor at 3; if the form keeps "123", the cursor becomes 3 - 1 = 2,
    // right after "2". An uppercased result of the same length leaves the cursor unchanged.
    const qsizetype cursor = edit->cursorPosition() - (typed.size() - held.size());
    edit->setText(held);
    // The clamp keeps the cursor within the held text.
    edit->setCursorPosition(static_cast<int>(std::clamp<qsizetype>(cursor, 0, held.size())));
  });
  edit->installEventFilter(this);
  lines_.emplace_back(field, edit);
  return edit;
}

QWidget* EmployerFormDialog::FieldWidget(EmployerField field) const {
  // The line fields are searched first. Then the four other fields map to their own widgets, and a
  // field with no widget gives nullptr, which Focus ignores.
  for (const auto& [f, edit] : lines_) {
    if (f == field) return edit;
  }
  switch (field) {
    case EmployerField::kZgvrs:
      return zgvrs_;
    case EmployerField::kTrZl:
      return tr_zl_;
    case EmployerField::kMember:
      return member_;
    case EmployerField::kActivities:
      return activities_;
    default:
      return nullptr;
  }
}

bool EmployerFormDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Enter in any filtered widget moves focus to the next field and is consumed. It therefore
    // never reaches the default button or closes the dialog.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void EmployerFormDialog::Focus(EmployerField field) {
  if (QWidget* widget = FieldWidget(field)) widget->setFocus(Qt::OtherFocusReason);
}

void EmployerFormDialog::OnFocusChanged(QWidget* old, QWidget* now) {
  // Only moves between this form's own fields: focus coming back from a message box or a
  // nested screen is not a move, and the buttons run their checks when they act.
  if (checking_ || !old || !now || old->window() != this || now->window() != this) return;
  if (qobject_cast<QAbstractButton*>(now) || now == activities_) return;
  // checking_ stops the focus moves caused by the checks' own message boxes, and by Focus below,
  // from starting another check.
  checking_ = true;
  bool accepted = true;
  // Leaving the representative's id checks it first. Then the EIK is checked on every move except
  // one into the EIK field, and a failed check returns focus to the field the form names.
  if (old == FieldWidget(EmployerField::kRepresentativeId)) {
    accepted = form_.CheckRepresentative();
  }
  if (accepted && now != FieldWidget(EmployerField::kEIK)) accepted = form_.CheckEik(false);
  if (!accepted) Focus(form_.focus());
  checking_ = false;
}

void EmployerFormDialog::OnMemberClicked(bool checked) {
  // checking_ keeps the focus changes during SetMember and Focus from running the field checks.
  checking_ = true;
  const bool state = form_.SetMember(checked);
  // The form may keep a different state than the click asked for. The box is then set back to that
  // state, and focus goes to the field the form names.
  if (state != checked) {
    member_->setChecked(state);
    Focus(form_.focus());
  }
  checking_ = false;
  // Runs after the flag is cleared, with the state the form actually kept.
  RefreshMembership();
}

void EmployerFormDialog::OnEditActivity() {
  checking_ = true;
  // A failed activity edit sends focus to the EIK field; the list is reloaded either way.
  if (!form_.EditActivity(screens_)) Focus(EmployerField::kEIK);
  checking_ = false;
  RefreshActivities();
}

void EmployerFormDialog::OnSave() {
  checking_ = true;
  // Confirm gets the nested screens so it can open dialogs of its own. A refusal leaves the form
  // open, with focus on the field it names.
  const bool confirmed = form_.Confirm(screens_);
  if (!confirmed) Focus(form_.focus());
  checking_ = false;
  if (confirmed) accept();
}

void EmployerFormDialog::OnDelete() {
  checking_ = true;
  const bool deleted = form_.Delete();
  checking_ = false;
  // A deleted employer closes the form as rejected, so RunEmployerForm reports false.
  if (deleted) reject();
}

void EmployerFormDialog::RefreshMembership() {
  // The membership box and the fund's EIK show only when the form allows membership. The fund's
  // EIK can then still be disabled on its own.
  const bool visible = form_.membership_visible();
  member_->setVisible(visible);
  fund_label_->setVisible(visible);
  fund_eik_->setVisible(visible);
  fund_label_->setEnabled(form_.fund_eik_enabled());
  fund_eik_->setEnabled(form_.fund_eik_enabled());
}

void EmployerFormDialog::RefreshActivities() {
  std::vector<std::vector<std::string>> rows;
  for (const ActivityRow& a : form_.activities()) rows.push_back({a.year, a.code, a.name});
  // The selection is read before SetRows, because resetting the model can report a cleared
  // selection through the unguarded connection. The saved row is then selected again and sent to
  // the form once more, in case reselecting emitted nothing.
  const std::optional<size_t> selected = form_.selected_activity();
  activity_model_->SetRows(rows);
  SelectRow(activities_, FromRow(selected));
  form_.SelectActivity(selected);
}

// ---------------------------------------------------------------------------------------------
// Activity picker

ActivityPickerDialog::ActivityPickerDialog(CAddPNID& picker, QWidget* parent)
    : QDialog(parent), picker_(picker) {
  // The title comes from the picker.
  setWindowTitle(Q(picker_.Title()));
  model_ = new TextTableModel(CAddPNID::Headers(), this);
  list_ = MakeListView(model_, this);
  list_->setObjectName(QStringLiteral("activities"));
  WireHeaderSort(
      list_, [this](int column) { picker_.ClickHeader(column); }, [this] { Refresh(); });
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!refreshing_) picker_.Select(ToRow(CurrentRow(list_)));
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = AddDialogButton(buttons, "OK", this);
  QPushButton* cancel = AddDialogButton(buttons, "Отказ", this);
  connect(ok, &QPushButton::clicked, this, [this] {
    // OK closes the dialog only when the picker confirms its selected row.
    if (picker_.Confirm()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A double click chooses; typed letters jump to a matching row (the current code shows
  // selected when the picker opens).
  connect(list_, &QTableView::doubleClicked, ok, &QPushButton::click);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  // Rows and the picker's selected row are loaded before the list takes focus.
  Refresh();
  list_->setFocus();
  resize(640, 480);
}

void ActivityPickerDialog::Refresh() {
  // The flag keeps the reload's own selection signals from being passed back to the picker.
  refreshing_ = true;
  model_->SetRows(picker_.Texts());
  SelectRow(list_, FromRow(picker_.selected()));
  refreshing_ = false;
}

}  // namespace tarv::gui
