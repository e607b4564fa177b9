/*
 * Builds a five-page form over a CInputData sheet, which holds the data, the rules and the paging;
 * the widgets only mirror it. Each edit, choice, tick or button goes to the sheet, and then
 * AfterAction runs. If the sheet has closed, AfterAction accepts or rejects the dialog; otherwise
 * Sync rewrites every control's text, entries, enabled and visible state from the sheet, and
 * ApplyFocus moves the focus to the field the sheet asks for. While Sync runs, syncing_ is set so
 * that the widget handlers do nothing. InstallDialogs gives the sheet callbacks that open the
 * picker and duplicate dialogs. The document keeps the period for the next new sheet.
 */
#include "gui/form1/input_data_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "app/main_menu.h"
#include "app/resources.h"
#include "form1/d1_field_facts.h"
#include "gui/form1/picker_dlgs.h"
#include "gui/form1/screen_rows_model.h"
#include "gui/main_frame.h"
#include "gui/registers/employer_dialogs.h"
#include "gui/ui/help_key.h"
#include "gui/ui/qt_text.h"
#include "registers/activity_picker.h"

namespace tarv::gui {
namespace {

// Shared by every row label and by the first rate heading, so the boxes line up in one column
// across rows.
constexpr int kLabelWidth = 330;
// Used by both the page-4 rate combos and the payer headings above them, so each heading sits over
// its column.
constexpr int kRateComboWidth = 120;

// The width an edit needs to show its longest value: digits for numbers and codes, wide
// capitals for names, plus the frame.
int SheetEditWidth(const QLineEdit& edit, const D1FieldFacts& facts) {
  // Example: a code of max_length 4 is measured as "0000"; the edit gets that text width plus 16
  // for the frame, or fixed_width if that is larger.
  const bool letters = facts.field == D1Field::kFamily || facts.field == D1Field::kInitials;
  const QString widest(facts.max_length, letters ? QChar(0x0428) : QChar('0'));  // "Ш"
  const int text = edit.fontMetrics().horizontalAdvance(widest);
  return std::max(facts.fixed_width, text + 16);
}

// Boxes of a fixed number of characters that move on by themselves when full.
bool MovesOnWhenFull(const D1FieldFacts& facts) {
  // A count moves on only when it has a fixed width; other counts wait for Enter or Tab.
  return facts.kind == D1ValueKind::kDigitBox || facts.kind == D1ValueKind::kCode ||
         (facts.kind == D1ValueKind::kCount && facts.fixed_width > 0);
}

// The number of a field as the form prints it, shown beside its box.
QString FieldNumber(D1Field field) { return Q(std::string(D1FieldFactsOf(field)->number)); }

}  // namespace

// New mode with id -1. frame_ is set only here, so only a sheet opened from the main frame can
// post the next entry from exec.
CInputDataDlg::CInputDataDlg(CMainFrame& frame)
    : CInputDataDlg(frame.doc(), frame.prompter(), Mode::kNew, -1, &frame) {
  frame_ = &frame;
}

CInputDataDlg::CInputDataDlg(CTARV1Doc& doc, Prompter& prompter, Mode mode, int64_t id,
                             QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      prompter_(prompter),
      mode_(mode),
      sheet_(doc.db(), prompter, doc.CurrentEmployer(), mode, id, doc.LocaleDecimal()) {
  // After a declaration saved with "Продължение" the next one starts on its period.
  if (mode == Mode::kNew && doc.ContinuedPeriod().year != 0) {
    // The new sheet takes the continued year and month in place of its own starting period.
    sheet_.SetToday(doc.ContinuedPeriod().year, doc.ContinuedPeriod().month);
  }
  // The pages must exist before Sync, because Sync walks fields_; the callbacks are in place
  // before Open; Sync and ApplyFocus then show what Open loaded.
  BuildPages();
  InstallDialogs();
  sheet_.Open();
  Sync();
  ApplyFocus();
}

void CInputDataDlg::reject() {
  // An already closed sheet is not asked again; otherwise Cancel returning false means the user
  // chose to stay.
  if (!sheet_.Closed() && !sheet_.Cancel()) return;  // "Не": the sheet stays
  // A new sheet that was not saved clears the continued period, so the next new sheet does not
  // start on an old one.
  if (mode_ == Mode::kNew && !sheet_.Saved()) doc_.SetContinuedPeriod({});
  QDialog::reject();
}

int CInputDataDlg::exec() {
  if (sheet_.Closed()) return QDialog::Rejected;  // the row to edit could not be read
  const int result = QDialog::exec();
  // Posting kInputD1 opens a fresh sheet after this one has closed; this happens only when it was
  // saved with further entry asked for.
  if (result == QDialog::Accepted && sheet_.FurtherEntry() && frame_) {
    frame_->PostCommand(cmd::kInputD1);
  }
  return result;
}

// Every edit gets the event filter, so Enter is handled by eventFilter. textEdited fires only on
// typing, so writes made by Sync do not come back to the sheet.
QLineEdit* CInputDataDlg::AddEdit(D1Field field) {
  const D1FieldFacts& facts = *D1FieldFactsOf(field);
  auto* edit = new QLineEdit(this);
  edit->setMaxLength(facts.max_length);
  // Codes, counts and digit boxes are as wide as their longest value; texts and amounts grow.
  if (facts.fixed_width > 0 || facts.kind == D1ValueKind::kCode ||
      facts.kind == D1ValueKind::kCount || facts.kind == D1ValueKind::kDigitBox) {
    edit->setFixedWidth(SheetEditWidth(*edit, facts));
  } else {
    edit->setMinimumWidth(SheetEditWidth(*edit, facts));
  }
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textEdited, this, [this, field, edit](const QString& typed) {
    if (syncing_) return;
    sheet_.SetText(field, typed.toStdString());
    // The sheet may hold the text otherwise (names in capitals); the cursor stays put.
    const QString held = Q(sheet_.Text(field));
    // The held text is written back only when it has the same length, so the saved cursor position
    // is still valid. Example: typed "ivan", held "IVAN", cursor stays at 4.
    if (held != typed && held.size() == typed.size()) {
      const int cursor = edit->cursorPosition();
      edit->setText(held);
      edit->setCursorPosition(cursor);
    }
    const D1FieldFacts& f = *D1FieldFactsOf(field);
    // Moves on only when the box is full, the cursor is at its end and the sheet asked for no
    // focus of its own. Example: a digit box of length 4 moves on after the fourth digit typed at
    // its end.
    const bool full = MovesOnWhenFull(f) && held.size() == f.max_length &&
                      edit->cursorPosition() == held.size() && sheet_.Focus() == D1Field::kNone;
    // AfterAction comes first: it may close the dialog, so MoveOn runs only when the sheet is
    // still open and the edit still has the focus.
    AfterAction();
    if (full && edit->hasFocus() && !sheet_.Closed()) MoveOn();
  });
  // Fires on Enter or when the focus leaves. Leave lets the sheet check the field; any focus it
  // then asks for is applied by AfterAction.
  connect(edit, &QLineEdit::editingFinished, this, [this, field] {
    if (syncing_ || sheet_.Closed()) return;
    sheet_.Leave(field);
    AfterAction();
  });
  fields_[field] = edit;
  return edit;
}

// activated fires only on a user's choice, not on the setCurrentIndex calls in Sync.
QComboBox* CInputDataDlg::AddCombo(D1Field field) {
  auto* combo = new QComboBox(this);
  // Never narrower than its longest entry.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  combo->installEventFilter(this);
  connect(combo, &QComboBox::activated, this, [this, field, combo](int) {
    if (syncing_) return;
    sheet_.SetText(field, combo->currentText().toStdString());
    AfterAction();
  });
  fields_[field] = combo;
  return combo;
}

// clicked fires only on a user's click, not when Sync calls setChecked.
QCheckBox* CInputDataDlg::AddBox(SheetBox box) {
  auto* check = new QCheckBox(Q(sheet_.BoxLabel(box)), this);
  check->installEventFilter(this);
  connect(check, &QCheckBox::clicked, this, [this, box](bool ticked) {
    if (syncing_) return;
    sheet_.SetBox(box, ticked);
    AfterAction();
  });
  boxes_[box] = check;
  return check;
}

// A row is a fixed-width label followed by its widgets. A label with no fixed text is kept in
// labels_, so Sync writes its text. The row shows or hides with the field it follows: label_field,
// or else the first of its widgets that is a registered field.
QWidget* CInputDataDlg::Row(D1Field label_field, std::initializer_list<QWidget*> widgets,
                            const QString& fixed_label) {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(fixed_label, row);
  label->setWordWrap(true);
  label->setFixedWidth(kLabelWidth);
  layout->addWidget(label);
  if (fixed_label.isEmpty() && label_field != D1Field::kNone) labels_[label_field] = label;
  for (QWidget* w : widgets) layout->addWidget(w);
  layout->addStretch();
  D1Field follows = label_field;
  for (QWidget* w : widgets) {
    for (const auto& [field, widget] : fields_) {
      // Once follows is set it is no longer kNone, so later matches cannot replace the first one.
      if (widget == w && follows == D1Field::kNone) follows = field;
    }
  }
  rows_.emplace_back(row, follows);
  return row;
}

void CInputDataDlg::BuildPages() {
  pages_ = new QStackedWidget(this);
  title_ = new QLabel(this);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);

  // ---- Page 1
  auto* p1 = new QWidget(this);
  auto* l1 = new QVBoxLayout(p1);
  l1->addWidget(Row(D1Field::kCorrection, {AddCombo(D1Field::kCorrection)}));
  l1->addWidget(Row(D1Field::kMonth, {AddCombo(D1Field::kMonth)}));
  l1->addWidget(Row(D1Field::kYear, {AddCombo(D1Field::kYear)}));
  l1->addWidget(Row(D1Field::kEik, {AddEdit(D1Field::kEik)}));
  // "Персонал" acts on the identifier; Sync enables it with kIdentifier.
  personal_ = new QPushButton(QStringLiteral("Персонал"), this);
  personal_->setAutoDefault(true);
  connect(personal_, &QPushButton::clicked, this, [this] {
    sheet_.Personal();
    AfterAction();
  });
  l1->addWidget(
      Row(D1Field::kIdentKind, {AddCombo(D1Field::kIdentKind), AddEdit(D1Field::kIdentifier),
                                personal_, AddBox(SheetBox::kPreviousMonth)}));
  // A plain caption above the birth data; Sync shows it only while kBirthDay is visible.
  group_ = new QLabel(this);
  l1->addWidget(group_);
  auto* birth_year = AddEdit(D1Field::kBirthYear);
  l1->addWidget(Row(D1Field::kBirthDay,
                    {new QLabel(QStringLiteral("Ден"), this), AddCombo(D1Field::kBirthDay),
                     new QLabel(QStringLiteral("Месец"), this), AddCombo(D1Field::kBirthMonth),
                     new QLabel(QStringLiteral("Година"), this), birth_year}));
  l1->addWidget(Row(D1Field::kSex, {AddCombo(D1Field::kSex)}));
  l1->addWidget(AddBox(SheetBox::kUniversalFund));
  invalid_ = new QComboBox(this);
  invalid_->addItems({QStringLiteral("0"), QStringLiteral("1")});
  invalid_->installEventFilter(this);
  connect(invalid_, &QComboBox::activated, this, [this](int index) {
    if (syncing_) return;
    sheet_.SetBox(SheetBox::kInvalid, index == 1);
    AfterAction();
  });
  // invalid_ is not in fields_, so this row would follow kNone and always show; the next line ties
  // it to kSex.
  auto* invalid_row = Row(D1Field::kNone, {invalid_}, Q(sheet_.BoxLabel(SheetBox::kInvalid)));
  rows_.back().second = D1Field::kSex;  // shown with the birth data (up to 2014)
  l1->addWidget(invalid_row);
  l1->addWidget(Row(D1Field::kFamily, {AddEdit(D1Field::kFamily)}));
  l1->addWidget(Row(D1Field::kInitials, {AddEdit(D1Field::kInitials)}));
  const char* address_labels[] = {"8.Пощенски код", "9.Област", "10.Населено място",
                                  "11.Адрес по местоживеене на лицето"};
  // These edits are disabled and only show the person's address; Sync fills them in the order of
  // address_labels.
  for (const char* text : address_labels) {
    auto* edit = new QLineEdit(this);
    edit->setEnabled(false);
    address_.push_back(edit);
    l1->addWidget(Row(D1Field::kNone, {edit}, QString::fromUtf8(text)));
    // Without this the row would follow kNone and would never hide.
    rows_.back().second = D1Field::kSex;
  }
  l1->addStretch();
  pages_->addWidget(p1);

  // ---- Page 2
  auto* p2 = new QWidget(this);
  auto* l2 = new QVBoxLayout(p2);
  pick_kind_ = new QPushButton(QStringLiteral("?"), this);
  pick_nkid_ = new QPushButton(QStringLiteral("?"), this);
  pick_activity_ = new QPushButton(QStringLiteral("?"), this);
  for (QPushButton* b : {pick_kind_, pick_nkid_, pick_activity_}) {
    b->setAutoDefault(true);
    // Each "?" button is as wide as its text plus 24.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
    b->setToolTip(QStringLiteral("Избор от списъка"));
  }
  connect(pick_kind_, &QPushButton::clicked, this, [this] {
    sheet_.PickKind();
    AfterAction();
  });
  connect(pick_nkid_, &QPushButton::clicked, this, [this] {
    sheet_.PickNkid();
    AfterAction();
  });
  connect(pick_activity_, &QPushButton::clicked, this, [this] {
    sheet_.PickActivity();
    AfterAction();
  });
  l2->addWidget(Row(D1Field::kC12, {AddEdit(D1Field::kC12), pick_kind_}));
  l2->addWidget(Row(D1Field::kC121, {AddCombo(D1Field::kC121)}));
  l2->addWidget(Row(D1Field::kC122, {AddEdit(D1Field::kC122), pick_nkid_}));
  l2->addWidget(Row(D1Field::kC123, {AddEdit(D1Field::kC123), pick_activity_}));
  l2->addWidget(Row(D1Field::kC124, {AddCombo(D1Field::kC124)}));
  l2->addWidget(Row(D1Field::kC13, {AddCombo(D1Field::kC13)}));
  l2->addWidget(Row(D1Field::kC13_1,
                    {new QLabel(FieldNumber(D1Field::kC13_1), this), AddEdit(D1Field::kC13_1),
                     new QLabel(FieldNumber(D1Field::kC13_2), this), AddEdit(D1Field::kC13_2)}));
  // Each row starts with only its label at index 0, so box k goes in at position k, ahead of the
  // row's stretch.
  auto* starts = Row(D1Field::kC14_1, {});
  auto* ends = Row(D1Field::kC15_1, {});
  // Created row by row, so that Enter and Tab go along 14.1 .. 14.5, then 15.1 .. 15.5.
  for (int k = 1; k <= 5; ++k) {
    static_cast<QHBoxLayout*>(starts->layout())->insertWidget(k, AddEdit(StartDayField(k)));
  }
  for (int k = 1; k <= 5; ++k) {
    static_cast<QHBoxLayout*>(ends->layout())->insertWidget(k, AddEdit(EndDayField(k)));
  }
  l2->addWidget(starts);
  l2->addWidget(ends);
  l2->addWidget(Row(D1Field::kCode15_1, {AddCombo(D1Field::kCode15_1)}));
  l2->addStretch();
  pages_->addWidget(p2);

  // ---- Page 3
  auto* p3 = new QWidget(this);
  auto* l3 = new QVBoxLayout(p3);
  l3->addWidget(AddBox(SheetBox::kOnlyHealth));
  l3->addWidget(AddBox(SheetBox::kOnlyZgvrs));
  // The row follows kP2, but its label is moved to kP1, so Sync names the row after kP1.
  auto* positions = Row(D1Field::kP2, {});
  labels_.erase(D1Field::kP2);
  // At this point the label is the row's only QLabel child.
  labels_[D1Field::kP1] = positions->findChild<QLabel*>();
  for (D1Field f : {D1Field::kP1, D1Field::kP2, D1Field::kP3, D1Field::kP4, D1Field::kP5}) {
    QLineEdit* box = AddEdit(f);
    static_cast<QHBoxLayout*>(positions->layout())
        ->insertWidget(static_cast<int>(f) - static_cast<int>(D1Field::kP1) + 1, box);
  }
  l3->addWidget(positions);
  for (D1Field f : {D1Field::kC161, D1Field::kC162, D1Field::kC163, D1Field::kC164, D1Field::kC165,
                    D1Field::kC166, D1Field::kC16A}) {
    l3->addWidget(Row(f, {AddEdit(f)}));
  }
  l3->addWidget(Row(D1Field::kC167, {AddEdit(D1Field::kC167)}));
  l3->addWidget(Row(D1Field::kC168, {AddEdit(D1Field::kC168)}));
  l3->addStretch();
  pages_->addWidget(p3);

  // ---- Page 4
  auto* p4 = new QWidget(this);
  auto* l4 = new QVBoxLayout(p4);
  {
    // The form's column headings: the kinds of rate, then the payer over each list.
    auto* heading = new QWidget(this);
    auto* hl = new QHBoxLayout(heading);
    hl->setContentsMargins(0, 0, 0, 0);
    auto* kinds = new QLabel(heading);
    kinds->setWordWrap(true);
    kinds->setFixedWidth(kLabelWidth);
    hl->addWidget(kinds);
    rate_headings_.push_back(kinds);
    // One heading per payer column, matching the two combos of each rate row.
    for (int payer = 0; payer < 2; ++payer) {
      auto* label = new QLabel(heading);
      label->setWordWrap(true);
      label->setFixedWidth(kRateComboWidth);
      label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
      hl->addWidget(label);
      rate_headings_.push_back(label);
    }
    hl->addStretch();
    QFont bold = kinds->font();
    bold.setBold(true);
    for (QLabel* l : rate_headings_) l->setFont(bold);
    l4->addWidget(heading);
  }
  for (D1Field f : {D1Field::kC17, D1Field::kC171, D1Field::kC172}) {
    l4->addWidget(Row(f, {AddEdit(f)}));
  }
  // Rate rows hold one combo per payer; the row follows the first field.
  l4->addWidget(Row(D1Field::kC1801, {AddCombo(D1Field::kC1801), AddCombo(D1Field::kC1802)}));
  l4->addWidget(Row(D1Field::kC18, {AddCombo(D1Field::kC18)}));
  l4->addWidget(Row(D1Field::kC19, {AddEdit(D1Field::kC19)}));
  l4->addWidget(Row(D1Field::kC2001, {AddCombo(D1Field::kC2001), AddCombo(D1Field::kC2002)}));
  l4->addWidget(Row(D1Field::kC21, {AddEdit(D1Field::kC21)}));
  l4->addWidget(Row(D1Field::kC2201, {AddCombo(D1Field::kC2201), AddCombo(D1Field::kC2202)}));
  l4->addWidget(Row(D1Field::kC2211, {AddCombo(D1Field::kC2211), AddCombo(D1Field::kC2212)}));
  l4->addWidget(Row(D1Field::kC2221, {AddCombo(D1Field::kC2221)}));
  l4->addWidget(Row(D1Field::kC2301, {AddCombo(D1Field::kC2301)}));
  l4->addWidget(Row(D1Field::kC24, {AddEdit(D1Field::kC24)}));
  l4->addWidget(Row(D1Field::kC2501, {AddCombo(D1Field::kC2501)}));
  l4->addWidget(Row(D1Field::kC2601, {AddCombo(D1Field::kC2601), AddCombo(D1Field::kC2602)}));
  l4->addWidget(Row(D1Field::kC27, {AddEdit(D1Field::kC27)}));
  l4->addWidget(Row(D1Field::kC2801, {AddCombo(D1Field::kC2801)}));
  l4->addStretch();
  pages_->addWidget(p4);

  // ---- Page 5
  auto* p5 = new QWidget(this);
  auto* l5 = new QVBoxLayout(p5);
  l5->addWidget(Row(D1Field::kC29, {AddEdit(D1Field::kC29)}));
  l5->addWidget(Row(D1Field::kC30, {AddCombo(D1Field::kC30)}));
  for (D1Field f : {D1Field::kC31, D1Field::kC31A, D1Field::kC32, D1Field::kC33, D1Field::kC34}) {
    l5->addWidget(Row(f, {AddEdit(f)}));
  }
  l5->addWidget(AddBox(SheetBox::kContinue));
  l5->addStretch();
  pages_->addWidget(p5);
  // Fixed after all pages exist, because FieldWidget needs fields_ to be filled; this puts every
  // rate combo under the payer headings.
  for (const D1FieldFacts& f : D1FieldFactsTable()) {
    if (f.page == 4 && f.kind == D1ValueKind::kRate) {
      FieldWidget(f.field)->setFixedWidth(kRateComboWidth);
    }
  }

  // ---- Buttons
  back_ = new QPushButton(QStringLiteral("Предходен"), this);
  next_ = new QPushButton(QStringLiteral("Следващ"), this);
  finish_ = new QPushButton(QStringLiteral("Запази"), this);
  auto* cancel = new QPushButton(QStringLiteral("Отказ"), this);
  auto* help = new QPushButton(QStringLiteral("Помощ"), this);
  // Autodefault buttons take Enter when they have the focus; MoveOn brings the focus to "Следващ"
  // or "Запази".
  for (QPushButton* b : {back_, next_, finish_, help}) b->setAutoDefault(true);
  // Enter never discards work: "Отказ" is pressed only by itself and then asks.
  cancel->setAutoDefault(false);
  connect(back_, &QPushButton::clicked, this, [this] {
    sheet_.Back();
    AfterAction();
  });
  connect(next_, &QPushButton::clicked, this, [this] {
    sheet_.Next();
    AfterAction();
  });
  connect(finish_, &QPushButton::clicked, this, [this] {
    sheet_.Finish();
    AfterAction();
  });
  connect(cancel, &QPushButton::clicked, this, &CInputDataDlg::reject);
  connect(help, &QPushButton::clicked, this, [this] { ShowHelpPage(prompter_, kHelpEntrySheet); });
  InstallHelpKey(this, prompter_, kHelpEntrySheet);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {back_, next_, finish_, cancel, help}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);
  resize(860, 720);
}

void CInputDataDlg::InstallDialogs() {
  SheetDialogs& d = sheet_.dialogs();
  // Each callback returns nullopt when its dialog is not accepted, and the sheet leaves its value
  // as it was.
  d.person = [this](CPersonPicker& picker) -> std::optional<PickedPerson> {
    CPersonPickerDlg dlg(picker, this);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return picker.Choose();
  };
  d.kind = [this](int year, int month) -> std::optional<std::string> {
    // Each code picker opens on the code already entered, for the sheet's year and month.
    CKind12Picker picker(doc_.db(), year, month);
    picker.SelectCode(sheet_.Text(D1Field::kC12));
    CCodePickerDlg dlg(picker, this);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return picker.Choose();
  };
  d.nkid = [this](int year, int month) -> std::optional<std::string> {
    CNkidPicker picker(doc_.db(), year, month);
    picker.SelectCode(sheet_.Text(D1Field::kC122));
    CCodePickerDlg dlg(picker, this);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return picker.Choose();
  };
  // The month is not used; if the picker cannot Open, no dialog is shown.
  d.activity = [this](int year, int, const std::string& current) -> std::optional<std::string> {
    CAddPNID picker(doc_.db(), prompter_, std::to_string(year), current);
    if (!picker.Open()) return std::nullopt;
    ActivityPickerDialog dlg(picker, this);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return picker.chosen().code;
  };
  d.duplicates = [this](const std::vector<DuplicateRow>& rows) {
    CDuplicatesDlg dlg(rows, this);
    dlg.exec();
    // The choice is read whether or not the dialog was accepted.
    return dlg.choice();
  };
}

QWidget* CInputDataDlg::FieldWidget(D1Field field) const {
  auto it = fields_.find(field);
  // nullptr for a field with no control, such as kNone or the two fields that are shown by
  // checkboxes.
  return it == fields_.end() ? nullptr : it->second;
}

QCheckBox* CInputDataDlg::BoxWidget(SheetBox box) const {
  auto it = boxes_.find(box);
  return it == boxes_.end() ? nullptr : it->second;
}

int CInputDataDlg::CurrentPage() const { return pages_->currentIndex(); }

void CInputDataDlg::Sync() {
  syncing_ = true;
  setWindowTitle(Q(sheet_.Caption()));
  title_->setText(Q(CInputData::PageTitle(sheet_.Page())));
  pages_->setCurrentIndex(sheet_.Page());
  group_->setText(Q(sheet_.GroupCaption()));
  group_->setVisible(sheet_.State(D1Field::kBirthDay).visible);

  for (const auto& [field, widget] : fields_) {
    const ControlState state = sheet_.State(field);
    widget->setEnabled(state.enabled);
    widget->setVisible(state.visible);
    const QString text = Q(sheet_.Text(field));
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      // Equal text is not rewritten, so the cursor and selection of the edit being typed in stay
      // as they are.
      if (edit->text() != text) edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      QStringList entries;
      for (const std::string& e : sheet_.Entries(field)) entries << Q(e);
      QStringList shown;
      for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
      // The items are replaced only when the list changed; findText gives -1 for a text that is
      // not in the list, so no item is shown.
      if (shown != entries) {
        combo->clear();
        combo->addItems(entries);
      }
      combo->setCurrentIndex(combo->findText(text));
    }
  }
  for (const auto& [field, label] : labels_) {
    const bool named = !D1FieldFactsOf(field)->short_name.empty();
    // Fields with a short name get the sheet's field name; the others get its label.
    label->setText(Q(named ? sheet_.FieldName(field) : sheet_.Label(field)));
  }
  const auto headings = sheet_.RateHeadings();
  // The first heading joins the two rate kinds on two lines; each payer gets its own heading.
  rate_headings_[0]->setText(Q(headings[0] + " /\n" + headings[1]));
  rate_headings_[1]->setText(Q(headings[2]));
  rate_headings_[2]->setText(Q(headings[3]));
  for (const auto& [row, field] : rows_) {
    // Rows that follow kNone always show.
    row->setVisible(field == D1Field::kNone || sheet_.State(field).visible);
  }
  for (const auto& [box, check] : boxes_) {
    const ControlState state = sheet_.BoxState(box);
    check->setText(Q(sheet_.BoxLabel(box)));
    check->setChecked(sheet_.Box(box));
    check->setEnabled(state.enabled);
    check->setVisible(state.visible);
  }
  invalid_->setCurrentIndex(sheet_.Box(SheetBox::kInvalid) ? 1 : 0);
  invalid_->setEnabled(sheet_.BoxState(SheetBox::kInvalid).enabled);
  const auto address = sheet_.PersonAddress();
  // address_ holds four edits; the first four entries of PersonAddress fill them.
  for (size_t i = 0; i < address_.size(); ++i) address_[i]->setText(Q(address[i]));

  // Each button is enabled with the field it fills.
  personal_->setEnabled(sheet_.State(D1Field::kIdentifier).enabled);
  pick_kind_->setEnabled(sheet_.State(D1Field::kC12).enabled);
  pick_nkid_->setEnabled(sheet_.State(D1Field::kC122).enabled);
  pick_activity_->setEnabled(sheet_.State(D1Field::kC123).enabled);
  back_->setEnabled(sheet_.BackEnabled());
  next_->setVisible(sheet_.NextVisible());
  finish_->setVisible(sheet_.FinishVisible());
  syncing_ = false;
}

void CInputDataDlg::ApplyFocus() {
  const D1Field focus = sheet_.Focus();
  // The request is cleared so that it is applied only once; the next action starts with no focus
  // asked for.
  sheet_.ClearFocus();
  QWidget* target = FieldWidget(focus);
  // kOnlyHealth and kOnlyZgvrs have no edit; the focus goes to their checkboxes.
  if (!target && focus == D1Field::kOnlyHealth) target = BoxWidget(SheetBox::kOnlyHealth);
  if (!target && focus == D1Field::kOnlyZgvrs) target = BoxWidget(SheetBox::kOnlyZgvrs);
  if (!target) return;
  // After the signal that called us has finished (a field left keeps its focus).
  QTimer::singleShot(0, target, [target] {
    target->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->selectAll();
  });
}

void CInputDataDlg::AfterAction() {
  // A closed sheet ends the dialog: accept when saved, reject otherwise. The reject finds the
  // sheet closed and does not ask again.
  if (sheet_.Closed()) {
    if (sheet_.Saved()) {
      if (mode_ == Mode::kNew) {
        // The period is kept only when further entry was asked for, so that exec's next sheet
        // starts on it; otherwise it is cleared.
        doc_.SetContinuedPeriod(sheet_.FurtherEntry()
                                    ? CTARV1Doc::Period{sheet_.Year(), sheet_.Month()}
                                    : CTARV1Doc::Period{});
      }
      accept();
    } else {
      reject();
    }
    return;
  }
  Sync();
  ApplyFocus();
}

bool CInputDataDlg::eventFilter(QObject* watched, QEvent* event) {
  // Enter moves to the next control; only the sheet's buttons confirm.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Returning true consumes the key, so Enter in a field never presses the dialog's default
    // button.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !qobject_cast<QPushButton*>(watched)) {
      MoveOn();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CInputDataDlg::MoveOn() {
  QWidget* page = pages_->currentWidget();
  // Enter passes over the page's own buttons ("Персонал", "?"); Tab still reaches them.
  for (int step = 0; step < 64; ++step) {
    focusNextChild();
    QWidget* now = QApplication::focusWidget();
    if (!now || !page->isAncestorOf(now)) break;
    if (!qobject_cast<QPushButton*>(now)) return;
  }
  // After the page's last field the focus goes to "Запази" when it is shown, else to "Следващ".
  QPushButton* go = finish_->isVisible() ? finish_ : next_;
  go->setFocus(Qt::TabFocusReason);
}

CDuplicatesDlg::CDuplicatesDlg(const std::vector<DuplicateRow>& rows, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kDuplicateCaption));
  // The model reads rows through references, so rows must outlive the dialog; in InstallDialogs
  // they do, since the dialog lives only inside the callback.
  auto* model = new ScreenRowsModel(
      std::vector<std::string>(kDuplicateHeaders.begin(), kDuplicateHeaders.end()),
      [&rows] { return rows.size(); },
      [&rows](size_t row, size_t column) { return rows[row].texts.at(column); }, this,
      [&rows](size_t row, size_t column, int role) -> QVariant {
        // Rows flagged as errors get a critical icon in their first column.
        if (column == 0 && role == Qt::DecorationRole && rows[row].error) {
          return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
        }
        return {};
      });
  auto* list = MakePickerView(this, model);
  auto* edit = new QPushButton(QStringLiteral("Редакция"), this);
  auto* fresh = new QPushButton(QStringLiteral("Нов"), this);
  auto* cancel = new QPushButton(QStringLiteral("Отказ"), this);
  edit->setEnabled(false);
  connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [list, edit] { edit->setEnabled(list->selectionModel()->hasSelection()); });
  connect(edit, &QPushButton::clicked, this, [this, list, &rows] {
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    if (selected.isEmpty()) return;
    // Takes the ID of the first selected row; the dialog then ends accepted with kEdit.
    choice_ = {DuplicateChoice::kEdit, rows[static_cast<size_t>(selected.front().row())].ID};
    accept();
  });
  connect(list, &QTableView::doubleClicked, edit, &QPushButton::click);
  connect(fresh, &QPushButton::clicked, this, [this] {
    // "Нов" carries no ID, only the choice to enter a new declaration.
    choice_ = {DuplicateChoice::kNew, 0};
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {edit, fresh, cancel}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list, 1);
  layout->addLayout(buttons);
  // Columns are sized after the model is attached, so each column fits its widest text.
  list->resizeColumnsToContents();
  resize(560, 300);
}

}  // namespace tarv::gui
