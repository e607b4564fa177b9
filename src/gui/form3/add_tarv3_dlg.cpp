/*
 * Two dialogs for form 3 entry. CInsured3Dlg picks staff rows and their days and income;
 * CAddTarv3Dlg is the declaration screen. Both are thin views over screen objects that hold the
 * data and the checks: a dialog copies the edited text into its screen, calls the screen's action,
 * then redraws from the screen and moves focus to the field that Focus() names. syncing_ flags
 * mute widget signals while a dialog fills its own widgets. CAddTarv3Dlg gives its screen
 * callbacks that open the kind picker and the staff dialog, so those dialogs run from inside the
 * screen's calls. In both dialogs, Enter moves on to the next field.
 */
#include "gui/form3/add_tarv3_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "form1/code_pickers.h"
#include "gui/form1/picker_dlgs.h"
#include "gui/form3/d3_tables.h"
#include "gui/main_frame.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

namespace {

std::string D3Std(const QString& text) { return text.toStdString(); }

// The validator is parented to the edit, and a pattern such as "[0-9]*" also accepts empty text.
// Range checks, for example a day of 99, are left to the screen.
QLineEdit* D3Edit(QWidget* parent, int max_length, const char* pattern = nullptr) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(max_length);
  if (pattern) {
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString::fromUtf8(pattern)), edit));
  }
  return edit;
}

// True for key presses of both the main Return key and the keypad Enter key, and false for every
// other event.
bool D3EnterKey(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// ---- "Осигурени"

CInsured3Dlg::CInsured3Dlg(CInsured3& screen, QWidget* parent) : QDialog(parent), screen_(screen) {
  // The screen is held by reference and stays with the caller, which learns from exec() whether
  // Add succeeded.
  setWindowTitle(QString::fromUtf8(CInsured3::kCaption));
  list_ = NewD3List(this, CInsured3::Headers());
  day_from_ = D3Edit(this, 2, "[0-9]*");
  day_to_ = D3Edit(this, 2, "[0-9]*");
  income_ = D3Edit(this, 12, "[0-9.,]*");
  day_from_->setText(Q(screen_.day_from()));
  day_to_->setText(Q(screen_.day_to()));
  add_ = new QPushButton(QStringLiteral("Добави"), this);
  auto* cancel = new QPushButton(QStringLiteral("Отказ"), this);
  auto* all = new QPushButton(QStringLiteral("Избери всички"), this);
  auto* not_added = new QPushButton(QStringLiteral("Избери недобавени"), this);
  auto* period = new QPushButton(QStringLiteral("За период"), this);
  for (QPushButton* b : {add_, cancel, all, not_added, period}) b->setAutoDefault(false);
  // The screen calls this from ChoosePeriod to let the user pick one of `periods` in a dialog over
  // this one.
  screen_.set_period_picker(
      [this](const std::vector<D3Period>& periods) { return ChooseD3Period(this, periods); });

  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (syncing_) return;
    // All flags are cleared and then set again from the view. List rows are mapped to screen rows
    // through SelectedD3Rows, because the two orders need not match.
    for (size_t i = 0; i < screen_.Rows().size(); ++i) screen_.SetSelected(i, false);
    for (size_t row : SelectedD3Rows(list_)) screen_.SetSelected(row, true);
    UpdateButtons();
  });
  connect(all, &QPushButton::clicked, this, [this] {
    screen_.SelectAll();
    SelectFromScreen();
  });
  connect(not_added, &QPushButton::clicked, this, [this] {
    screen_.SelectNotAdded();
    SelectFromScreen();
  });
  connect(period, &QPushButton::clicked, this, [this] {
    // The list is rebuilt only when the screen reports that a period was chosen.
    if (screen_.ChoosePeriod()) ShowRows();
  });
  connect(add_, &QPushButton::clicked, this, &CInsured3Dlg::Add);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  for (QLineEdit* e : {day_from_, day_to_, income_}) {
    // textEdited fires only for user edits, not for setText, so the screen always holds the typed
    // text and CanAdd judges it.
    connect(e, &QLineEdit::textEdited, this, [this] {
      screen_.day_from() = D3Std(day_from_->text());
      screen_.day_to() = D3Std(day_to_->text());
      screen_.income() = D3Std(income_->text());
      UpdateButtons();
    });
  }
  connect(day_from_, &QLineEdit::editingFinished, this, [this] {
    // When the screen rejects the value, focus moves to the field the screen names, which may
    // differ from the one just left.
    if (!screen_.LeaveDayFrom()) FocusOn(screen_.Focus());
  });
  connect(day_to_, &QLineEdit::editingFinished, this, [this] {
    if (!screen_.LeaveDayTo()) FocusOn(screen_.Focus());
  });
  connect(income_, &QLineEdit::editingFinished, this, [this] {
    if (!screen_.LeaveIncome()) FocusOn(screen_.Focus());
    // The box then shows whatever text the screen now holds, whether or not the value was
    // accepted.
    income_->setText(Q(screen_.income()));
  });

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Ден, от който се внасят вноски "), day_from_);
  fields->addRow(QStringLiteral("Ден, до който се внасят вноски "), day_to_);
  fields->addRow(QStringLiteral("Доход"), income_);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {all, not_added, period}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(add_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  for (QWidget* w : std::initializer_list<QWidget*>{list_, day_from_, day_to_, income_}) {
    // Enter in the list and in the three edits moves focus on instead of pressing a button.
    w->installEventFilter(this);
  }
  resize(900, 520);
  ShowRows();
  list_->setFocus();
}

bool CInsured3Dlg::eventFilter(QObject* watched, QEvent* event) {
  if (D3EnterKey(event)) {
    focusNextChild();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CInsured3Dlg::ShowRows() {
  std::vector<std::vector<std::string>> rows;
  for (const D3StaffRow& row : screen_.Rows()) rows.push_back(row.Cells());
  // Filling the table changes its selection; syncing_ stops those changes from clearing the
  // screen's flags, and SelectFromScreen then restores the highlight.
  syncing_ = true;
  FillD3List(list_, rows);
  syncing_ = false;
  SelectFromScreen();
}

void CInsured3Dlg::SelectFromScreen() {
  syncing_ = true;
  list_->clearSelection();
  for (int r = 0; r < list_->rowCount(); ++r) {
    // D3RowOf turns a table row into the screen's row index, so the highlight follows the screen
    // even if the table order differs.
    if (screen_.Selected(D3RowOf(list_, r))) {
      list_->selectionModel()->select(list_->model()->index(r, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  syncing_ = false;
  UpdateButtons();
}

void CInsured3Dlg::UpdateButtons() { add_->setEnabled(screen_.CanAdd()); }

void CInsured3Dlg::Add() {
  // The fields are copied again here because editingFinished may not have fired for the field
  // still being typed in.
  screen_.day_from() = D3Std(day_from_->text());
  screen_.day_to() = D3Std(day_to_->text());
  screen_.income() = D3Std(income_->text());
  if (screen_.Add()) {
    accept();
  } else {
    FocusOn(screen_.Focus());
  }
}

void CInsured3Dlg::FocusOn(D3Field field) {
  // D3Field values other than these three leave the focus where it is.
  if (field == D3Field::kDayFrom) day_from_->setFocus();
  if (field == D3Field::kDayTo) day_to_->setFocus();
  if (field == D3Field::kIncome) income_->setFocus();
}

// ---- "Декларация 3"

// QDialog's destructor hides the window, which moves the focus and makes the focused box
// emit editingFinished; by then this object is no longer a CAddTarv3Dlg, so the boxes' links
// to it go first.
CAddTarv3Dlg::~CAddTarv3Dlg() {
  // disconnect(this) drops every link from the edit to this dialog, so a late editingFinished
  // reaches no handler.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->disconnect(this);
}

CAddTarv3Dlg::CAddTarv3Dlg(CMainFrame& frame)
    : CAddTarv3Dlg(frame.doc(), frame.prompter(), &frame) {}

// The screen starts with the current year and month as its period.
CAddTarv3Dlg::CAddTarv3Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      screen_(doc.db(), prompter, doc.CurrentEmployer(), QDate::currentDate().year(),
              QDate::currentDate().month()) {
  setWindowTitle(QString::fromUtf8(CAddTarv3::kCaption));
  Database& db = doc.db();
  screen_.set_kind_picker([this, &db](const std::string& period, const std::string& kind)
                              -> std::optional<std::string> {
    // The picker is built for the requested period and kind; a cancelled dialog and a database
    // error both return nullopt to the screen.
    try {
      CD3KindPicker picker(db, period, screen_.employer().EIK, kind);
      CD3KindPickerDlg dlg(picker, this);
      if (dlg.exec() != QDialog::Accepted) return std::nullopt;
      return picker.Choose();
    } catch (const DbError&) {
      return std::nullopt;
    }
  });
  screen_.set_staff_screen([this](CInsured3& staff) {
    CInsured3Dlg dlg(staff, this);
    // The screen gets only whether the staff dialog was accepted; the chosen rows are left in
    // `staff`.
    return dlg.exec() == QDialog::Accepted;
  });

  correction_ = new QComboBox(this);
  for (const char* c : CAddTarv3::CorrectionEntries()) correction_->addItem(Q(c));
  month_ = new QComboBox(this);
  for (const char* m : CAddTarv3::MonthEntries()) month_->addItem(Q(m));
  year_ = new QComboBox(this);
  for (const std::string& y : screen_.YearEntries()) year_->addItem(Q(y));
  employer_ = new QLineEdit(Q(screen_.employer().EIK), this);
  employer_->setReadOnly(true);
  kind_ = D3Edit(this, 2, "[0-9]*");
  pick_ = new QPushButton(QStringLiteral("?"), this);
  staff_ = new QPushButton(QStringLiteral("Персонал"), this);
  egn_tick_ = new QCheckBox(QStringLiteral("ЕГН"), this);
  egn_tick_->setChecked(true);
  egn_ = D3Edit(this, 10);
  family_ = D3Edit(this, static_cast<int>(kD3FamilyMax));
  initials_ = D3Edit(this, 4);
  day_from_ = D3Edit(this, 2, "[0-9]*");
  day_to_ = D3Edit(this, 2, "[0-9]*");
  income_ = D3Edit(this, 12, "[0-9.,]*");
  percent_ = new QComboBox(this);
  add_ = new QPushButton(QStringLiteral("Добави"), this);
  list_ = NewD3List(this, CAddTarv3::Headers());
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  // No button becomes the default when it gets focus, so Enter is left to the event filter.
  for (QPushButton* b : {pick_, staff_, add_, ok_, cancel_}) b->setAutoDefault(false);

  auto* head = new QGridLayout;
  head->addWidget(new QLabel(QStringLiteral("1.Код корекция"), this), 0, 0);
  head->addWidget(correction_, 1, 0);
  head->addWidget(new QLabel(QStringLiteral("2.Месец"), this), 0, 1);
  head->addWidget(month_, 1, 1);
  head->addWidget(new QLabel(QStringLiteral("3.Година"), this), 0, 2);
  head->addWidget(year_, 1, 2);
  head->addWidget(new QLabel(QStringLiteral("4.Код на задълженото лице"), this), 0, 3);
  head->addWidget(employer_, 1, 3);
  head->addWidget(new QLabel(QStringLiteral("5.Вид осигурен"), this), 0, 4);
  auto* kind_row = new QHBoxLayout;
  kind_row->addWidget(kind_);
  kind_row->addWidget(pick_);
  head->addLayout(kind_row, 1, 4);
  head->addWidget(staff_, 1, 5);

  auto* person = new QGridLayout;
  const std::pair<const char*, QWidget*> fields[] = {
      {"6.ЕГН", egn_},
      {"7.Фамилия", family_},
      {"8.Инициали", initials_},
      {"9.Ден, от който се внасят вноски ", day_from_},
      {"10.Ден, до който се внасят вноски ", day_to_},
      {"11.Доход", income_},
      {"12. Процент вноска", percent_}};
  // The ЕГН tick box sits at column 0 of the input row; the seven labelled fields take columns 1
  // to 7, with labels above them, and "Добави" goes in column 8.
  person->addWidget(egn_tick_, 1, 0);
  int column = 1;
  for (const auto& [label, widget] : fields) {
    person->addWidget(new QLabel(QString::fromUtf8(label), this), 0, column);
    person->addWidget(widget, 1, column);
    ++column;
  }
  person->addWidget(add_, 1, column);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(ok_);
  bottom->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addLayout(person);
  layout->addWidget(list_, 1);
  layout->addLayout(bottom);

  // The screen order is the order the keyboard visits.
  QWidget* order[] = {correction_, month_, year_, kind_, pick_, staff_, egn_tick_, egn_,
                      family_, initials_, day_from_, day_to_, income_, percent_, add_, list_,
                      ok_, cancel_};
  // Each widget in `order` is chained to the next one in the tab order.
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
  for (QWidget* w : order) {
    // OK, Cancel and "?" are left out of the filter, so Enter on them is not turned into a focus
    // move.
    if (w != ok_ && w != cancel_ && w != pick_) w->installEventFilter(this);
  }

  correction_->setCurrentIndex(screen_.CorrectionIndex());
  // Combo index 0 is month 1, so, for example, month 3 selects index 2.
  month_->setCurrentIndex(screen_.Month() - 1);
  year_->setCurrentText(QString::number(screen_.Year()));
  // Handlers are connected after the initial values are set, so those settings do not reach the
  // screen; afterwards syncing_ guards against ShowState's own refills.
  connect(correction_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (syncing_) return;
    screen_.SetCorrection(index);
    ShowState();
  });
  connect(month_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (syncing_) return;
    screen_.SetMonth(index + 1);
    ShowState();
  });
  connect(year_, &QComboBox::currentIndexChanged, this, [this] {
    if (syncing_) return;
    screen_.SetYear(year_->currentText().toInt());
    ShowState();
  });
  connect(kind_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // TypeKind returns true once the kind is fully typed, and focus then moves to "?".
    const bool full = screen_.TypeKind(D3Std(text));
    ShowState();
    if (full) pick_->setFocus();
  });
  connect(kind_, &QLineEdit::editingFinished, this, [this] {
    screen_.LeaveKind();
    ShowState();
  });
  connect(pick_, &QPushButton::clicked, this, [this] {
    screen_.PickKind();
    ShowState();
  });
  connect(staff_, &QPushButton::clicked, this, [this] {
    // The typed person data reaches the screen before the staff dialog opens, so it is not lost
    // when ShowState redraws the fields.
    TakePerson();
    screen_.OpenStaff();
    ShowState();
  });
  connect(egn_, &QLineEdit::editingFinished, this, [this] {
    TakePerson();
    screen_.LeaveEgn();
    ShowPerson();
  });
  connect(income_, &QLineEdit::editingFinished, this, [this] {
    TakePerson();
    // The result is taken before ShowPerson so that focus moves only after the fields show the
    // screen's values.
    const bool ok = screen_.LeaveIncome();
    ShowPerson();
    if (!ok) FocusOn(screen_.Focus());
  });
  connect(add_, &QPushButton::clicked, this, &CAddTarv3Dlg::Add);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  resize(1150, 600);
  ShowState();
  correction_->setFocus();
}

bool CAddTarv3Dlg::eventFilter(QObject* watched, QEvent* event) {
  if (D3EnterKey(event)) {
    focusNextChild();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CAddTarv3Dlg::TakePerson() {
  D3PersonInput& p = screen_.person();
  p.egn = D3Std(egn_->text());
  p.is_egn = egn_tick_->isChecked();
  p.family = D3Std(family_->text());
  p.initials = D3Std(initials_->text());
  p.day_from = D3Std(day_from_->text());
  p.day_to = D3Std(day_to_->text());
  p.income = D3Std(income_->text());
}

void CAddTarv3Dlg::ShowPerson() {
  const D3PersonInput& p = screen_.person();
  egn_->setText(Q(p.egn));
  egn_tick_->setChecked(p.is_egn);
  family_->setText(Q(p.family));
  initials_->setText(Q(p.initials));
  day_from_->setText(Q(p.day_from));
  day_to_->setText(Q(p.day_to));
  income_->setText(Q(p.income));
}

void CAddTarv3Dlg::ShowState() {
  syncing_ = true;
  // The text is set only when it differs, so the caret is not reset while the user is typing a
  // kind that already matches.
  if (kind_->text() != Q(screen_.Kind())) kind_->setText(Q(screen_.Kind()));
  percent_->clear();
  for (const std::string& p : screen_.Percents()) percent_->addItem(Q(p));
  const bool on = screen_.PersonFieldsEnabled();
  // The person fields, "Персонал" and "Добави" are enabled and disabled together from one screen
  // flag.
  for (QWidget* w : std::initializer_list<QWidget*>{egn_, family_, initials_, day_from_, day_to_,
                                                    income_, staff_, add_}) {
    w->setEnabled(on);
  }
  pick_->setEnabled(screen_.PickEnabled());
  ShowPerson();
  std::vector<std::vector<std::string>> rows;
  for (const D3EntryRow& row : screen_.Rows()) rows.push_back(row.Cells());
  FillD3List(list_, rows);
  // syncing_ is cleared before the focus move, so the combo and list signals from the move are
  // handled normally.
  syncing_ = false;
  // With no field requested, the focus stays where it is.
  if (screen_.Focus() != D3Field::kNone) FocusOn(screen_.Focus());
}

void CAddTarv3Dlg::Add() {
  TakePerson();
  // ShowState runs whether or not the add succeeded, redrawing the rows and moving focus to any
  // field the screen flagged.
  screen_.Add();
  ShowState();
}

void CAddTarv3Dlg::FocusOn(D3Field field) {
  QWidget* target = nullptr;
  switch (field) {
    case D3Field::kKind:
      target = kind_;
      break;
    case D3Field::kEgn:
      target = egn_;
      break;
    case D3Field::kFamily:
      target = family_;
      break;
    case D3Field::kInitials:
      target = initials_;
      break;
    case D3Field::kDayFrom:
      target = day_from_;
      break;
    case D3Field::kDayTo:
      target = day_to_;
      break;
    case D3Field::kIncome:
      target = income_;
      break;
    default:
      break;
  }
  // The request is cleared so that the next ShowState does not jump to the same field again.
  screen_.ClearFocus();
  if (target) target->setFocus();
}

}  // namespace tarv::gui
