/*
 * Builds the form 6 entry screen over CAddTarv6. The screen is a grid of kD6ColumnCount columns,
 * each with a correction code, a payment kind with a "?" picker, month and year, the amounts and a
 * payment date. Every widget action goes to the screen and is followed by AfterAction. AfterAction
 * copies the screen's whole state back into the widgets (Sync) and then moves the focus where the
 * screen asks (ApplyFocus). The syncing_ and leaving_ flags stop signals raised by Sync, or by a
 * box being left, from being fed back to the screen.
 */
#include "gui/form6/add_tarv6_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/form1/screen_rows_model.h"
#include "gui/form6/d6_print.h"
#include "gui/main_frame.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

namespace {

// Label of amount row f, which is field kD6FirstAmountField + f. The null entry gets an empty
// label that is kept as label16_, and Sync sets its text from the screen.
constexpr const char* kAmountLabels[kD6AmountCount] = {
    "10.ДОО",
    "11.Учителски пенсионен фонд",
    "12.ДЗПО в УПФ и/или за фонд \"Пенсии\" в размера за УПФ",
    "13.ДЗПО-Професионален пенсионен фонд",
    "14.Здравно осигуряване",
    "15.Фонд \"ГВРС\"",
    nullptr,  // 16: follows the years of the columns
    "17.Авансово данък по чл.42, ал.6 от ЗДДФЛ",
};

// Items are replaced only when they differ, so an unchanged list is not cleared and rebuilt on
// every Sync.
void SetItems(QComboBox* combo, const QStringList& items) {
  QStringList now;
  for (int i = 0; i < combo->count(); ++i) now << combo->itemText(i);
  if (now == items) return;
  combo->clear();
  combo->addItems(items);
}

// setText moves the cursor to the end, so it is skipped for equal text; this keeps the cursor
// where the user types, since textEdited has already given the screen that text.
void SetTextKeepingCursor(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  edit->setText(text);
}

}  // namespace

CAddTarv6Dlg::CAddTarv6Dlg(CMainFrame& frame)
    : CAddTarv6Dlg(frame.doc(), frame.prompter(), -1, &frame) {}

CAddTarv6Dlg::CAddTarv6Dlg(CTARV1Doc& doc, Prompter& prompter, int64_t id, QWidget* parent)
    : EntryDialog(parent),
      doc_(doc),
      prompter_(prompter),
      screen_(doc.db(), prompter, doc.CurrentEmployer(), QDate::currentDate().year(), id) {
  setWindowTitle(Q(screen_.Caption()));
  screen_.set_kind_picker([this](const std::vector<PaymentKindRow>& rows, int current) {
    CPaymentPickerDlg picker(rows, current, this);
    // A cancelled picker and a chosen code of 0 both mean no kind.
    if (picker.exec() != QDialog::Accepted || picker.chosen() == 0) return std::optional<int>();
    return std::optional<int>(picker.chosen());
  });
  print_ = [this](const D6PrintPage& page) {
    // The PDF path is Obr6_<EIK>.pdf in the output folder, so every print for the same employer
    // uses the same path.
    const QString pdf =
        QDir(Q(doc_.OutputFolder()))
            .filePath(QStringLiteral("Obr6_%1.pdf").arg(Q(doc_.CurrentEmployer().EIK)));
    RunD6Print(this, page, pdf);
  };
  Build();
  // Open runs before the first Sync, so the widgets start from the state Open leaves in the
  // screen.
  SetOpened(screen_.Open());
  Sync();
  // The focus starts on the first column's correction code.
  cols_[0].code->setFocus(Qt::OtherFocusReason);
}


QComboBox* CAddTarv6Dlg::AddCombo() {
  auto* combo = new QComboBox(this);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Every combo gets the filter, so Enter in a closed combo moves on instead of acting.
  combo->installEventFilter(this);
  return combo;
}

void CAddTarv6Dlg::Build() {
  auto* eik_label = new QLabel(QStringLiteral("1.Код на задълженото лице"), this);
  auto* eik = new QLineEdit(Q(screen_.employer().EIK), this);
  eik->setReadOnly(true);
  eik->setFocusPolicy(Qt::NoFocus);
  eik->setMaximumWidth(160);

  QStringList codes, months, years;
  for (const char* c : CAddTarv6::CodeEntries()) codes << Q(c);
  for (const char* m : CAddTarv6::MonthEntries()) months << Q(m);
  for (const std::string& y : screen_.YearEntries()) years << Q(y);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  // Created column by column, so that Enter and Tab go down a column before the next, and
  // within a column in the order of entry: code, month and year, then the kind they open.
  for (int n = 1; n <= kD6ColumnCount; ++n) {
    ColumnWidgets& w = cols_[n - 1];
    const int gc = n;  // grid column; the field labels stand in column 0
    const QString digit = QString::number(n);
    grid->addWidget(new QLabel(QStringLiteral("7.%1.Код корекция").arg(digit), this), 0, gc);
    w.code = AddCombo();
    w.code->addItems(codes);
    grid->addWidget(w.code, 1, gc);
    grid->addWidget(new QLabel(QStringLiteral("9.%1.Месец/Година").arg(digit), this), 4, gc);
    w.month = AddCombo();
    w.month->addItems(months);
    w.year = AddCombo();
    w.year->addItems(years);
    auto* period_row = new QHBoxLayout;
    period_row->addWidget(w.month, 1);
    period_row->addWidget(w.year);
    grid->addLayout(period_row, 5, gc);
    grid->addWidget(new QLabel(QStringLiteral("8.%1.Вид Плащане").arg(digit), this), 2, gc);
    w.kind = AddCombo();
    w.pick = new QPushButton(QStringLiteral("?"), this);
    w.pick->setAutoDefault(true);  // Enter on "?" opens the picker
    w.pick->setFixedWidth(28);
    auto* kind_row = new QHBoxLayout;
    kind_row->addWidget(w.kind, 1);
    kind_row->addWidget(w.pick);
    grid->addLayout(kind_row, 3, gc);
    for (int f = 0; f < kD6AmountCount; ++f) {
      auto* edit = new QLineEdit(this);
      edit->setMaxLength(20);  // longer texts are refused with their message when left
      edit->setAlignment(Qt::AlignRight);
      edit->installEventFilter(this);
      const int field = kD6FirstAmountField + f;
      // Each keystroke passes the whole text to the screen; the screen checks it only when the box
      // is left, through LeaveAmount.
      connect(edit, &QLineEdit::textEdited, this, [this, n, field](const QString& text) {
        if (!syncing_) screen_.SetAmount(n, field, text.toStdString());
      });
      connect(edit, &QLineEdit::editingFinished, this, [this, n, field] {
        // leaving_ stops an editingFinished raised while LeaveAmount or SetDateText runs from
        // starting a nested check; once the screen is saved, leaving a box does nothing.
        if (syncing_ || leaving_ || screen_.Saved()) return;
        leaving_ = true;
        screen_.LeaveAmount(n, field);
        leaving_ = false;
        AfterAction();
      });
      w.amounts[f] = edit;
      grid->addWidget(edit, 7 + f, gc);
    }
    w.date = new QLineEdit(this);
    w.date->setInputMask(QStringLiteral("00.00.0000;_"));
    w.date->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    w.date->installEventFilter(this);
    connect(w.date, &QLineEdit::editingFinished, this, [this, n] {
      if (syncing_ || leaving_ || screen_.Saved()) return;
      leaving_ = true;
      screen_.SetDateText(n, cols_[n - 1].date->text().toStdString());
      leaving_ = false;
      AfterAction();
    });
    grid->addWidget(w.date, 15, gc);

    // activated is emitted only for the user's choices, not for setCurrentIndex, so Sync's own
    // index changes do not reach the screen.
    connect(w.code, &QComboBox::activated, this, [this, n](int index) {
      if (syncing_) return;
      screen_.SetCode(n, index);
      AfterAction();
    });
    connect(w.month, &QComboBox::activated, this, [this, n](int index) {
      if (syncing_) return;
      screen_.SetMonth(n, index);
      AfterAction();
    });
    connect(w.year, &QComboBox::activated, this, [this, n](int index) {
      if (syncing_) return;
      // Year item 0 means no year (0), and item i means kD6FirstYear - 1 + i; item 1 is therefore
      // kD6FirstYear. Sync applies the inverse.
      screen_.SetYear(n, index == 0 ? 0 : kD6FirstYear - 1 + index);
      AfterAction();
    });
    connect(w.kind, &QComboBox::activated, this, [this, n](int index) {
      if (syncing_) return;
      const std::vector<int>& kinds = screen_.Kinds(n);
      // The item index maps through screen_.Kinds(n), the list Sync put into this combo; an index
      // out of range sets kind 0.
      screen_.SetKind(n,
                      index >= 0 && static_cast<size_t>(index) < kinds.size() ? kinds[index] : 0);
      AfterAction();
    });
    connect(w.pick, &QPushButton::clicked, this, [this, n] {
      screen_.PickKind(n);
      AfterAction();
    });
  }
  auto* group = new QLabel(QStringLiteral("Дължими вноски за:"), this);
  QFont bold = group->font();
  bold.setBold(true);
  group->setFont(bold);
  // The group caption spans the label column and every entry column.
  grid->addWidget(group, 6, 0, 1, kD6ColumnCount + 1);
  for (int f = 0; f < kD6AmountCount; ++f) {
    QLabel* label = new QLabel(kAmountLabels[f] ? Q(kAmountLabels[f]) : QString(), this);
    label->setWordWrap(true);
    label->setMaximumWidth(330);
    // The entry with no text is kept as label16_, because its wording follows the columns' years.
    if (!kAmountLabels[f]) label16_ = label;
    grid->addWidget(label, 7 + f, 0);
  }
  grid->addWidget(new QLabel(QStringLiteral("18.Дата на изплащане/изчисляване"), this), 15, 0);
  grid->setColumnMinimumWidth(0, 300);

  save_ = new QPushButton(QStringLiteral("Запис"), this);
  edit_ = new QPushButton(QStringLiteral("Редакция"), this);
  close_ = new QPushButton(QStringLiteral("Затвори"), this);
  print_button_ = new QPushButton(QStringLiteral("Печат"), this);
  // Enter presses "Редакция" and "Затвори" when they have the focus; on "Запис" and "Печат"
  // it moves on like everywhere else, so it never saves by surprise.
  for (QPushButton* b : {save_, print_button_}) {
    b->setAutoDefault(false);
    // The filter turns Enter on these two buttons into moving on.
    b->installEventFilter(this);
  }
  for (QPushButton* b : {edit_, close_}) b->setAutoDefault(true);
  // Only one of "Запис" and "Редакция" is visible at a time, and Sync chooses by Saved().
  edit_->hide();
  connect(save_, &QPushButton::clicked, this, &CAddTarv6Dlg::Save);
  connect(edit_, &QPushButton::clicked, this, &CAddTarv6Dlg::Edit);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  connect(print_button_, &QPushButton::clicked, this, &CAddTarv6Dlg::Print);

  auto* top = new QHBoxLayout;
  top->addWidget(eik_label);
  top->addWidget(eik);
  top->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {save_, edit_, close_, print_button_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(grid);
  layout->addStretch();
  layout->addLayout(buttons);
}

void CAddTarv6Dlg::Sync() {
  // syncing_ stays set for the whole copy, so any signal it raises is ignored by the handlers.
  syncing_ = true;
  label16_->setText(Q(screen_.Field16Label()));
  for (int n = 1; n <= kD6ColumnCount; ++n) {
    ColumnWidgets& w = cols_[n - 1];
    w.code->setCurrentIndex(screen_.Code(n));
    w.code->setEnabled(screen_.Enabled(n, D6Control::kCode));
    w.month->setCurrentIndex(screen_.Month(n));
    w.month->setEnabled(screen_.Enabled(n, D6Control::kMonth));
    // Inverse of the year mapping: year 0 shows item 0, and year kD6FirstYear shows item 1.
    w.year->setCurrentIndex(screen_.Year(n) == 0 ? 0 : screen_.Year(n) - kD6FirstYear + 1);
    w.year->setEnabled(screen_.Enabled(n, D6Control::kYear));
    QStringList kinds;
    // If the screen's kind is not in Kinds(n), the first item is shown.
    int selected = 0;
    for (size_t i = 0; i < screen_.Kinds(n).size(); ++i) {
      const int kind = screen_.Kinds(n)[i];
      // Kind 0 shows as a single blank item.
      kinds << (kind == 0 ? QStringLiteral(" ") : QString::number(kind));
      if (kind == screen_.Kind(n)) selected = static_cast<int>(i);
    }
    SetItems(w.kind, kinds);
    w.kind->setCurrentIndex(selected);
    w.kind->setEnabled(screen_.Enabled(n, D6Control::kKind));
    w.pick->setEnabled(screen_.PickEnabled(n));
    for (int f = 0; f < kD6AmountCount; ++f) {
      const int field = kD6FirstAmountField + f;
      SetTextKeepingCursor(w.amounts[f], Q(screen_.Amount(n, field)));
      w.amounts[f]->setEnabled(screen_.Enabled(n, D6Control::kAmount, field));
    }
    const QString date = Q(screen_.DateText(n));
    // Both sides are compared without dots, and the edit's side is also trimmed, so a masked box
    // that reads back as only dots or spaces counts as equal to an empty date and is not
    // rewritten.
    if (QString(w.date->text()).remove(QLatin1Char('.')).trimmed() !=
        QString(date).remove(QLatin1Char('.'))) {
      w.date->setText(date);
    }
    w.date->setEnabled(screen_.Enabled(n, D6Control::kDate));
  }
  save_->setVisible(!screen_.Saved());
  edit_->setVisible(screen_.Saved());
  syncing_ = false;
}

void CAddTarv6Dlg::ApplyFocus() {
  const D6Focus focus = screen_.Focus();
  // Each focus request is consumed here, so a later Sync alone does not move the focus again.
  screen_.ClearFocus();
  // A column outside 1..kD6ColumnCount, which includes no request at all, leaves the focus where
  // it is.
  if (focus.column < 1 || focus.column > kD6ColumnCount) return;
  const ColumnWidgets& w = cols_[focus.column - 1];
  QWidget* target = nullptr;
  switch (focus.control) {
    case D6Control::kCode:
      target = w.code;
      break;
    case D6Control::kKind:
      target = w.kind;
      break;
    case D6Control::kMonth:
      target = w.month;
      break;
    case D6Control::kYear:
      target = w.year;
      break;
    case D6Control::kDate:
      target = w.date;
      break;
    case D6Control::kAmount:
      target = w.amounts.at(focus.field - kD6FirstAmountField);
      break;
    case D6Control::kNone:
      break;
  }
  if (!target) return;
  // After the signal that called us has finished (a box left keeps its focus).
  QTimer::singleShot(0, target, [target] {
    target->setFocus(Qt::OtherFocusReason);
    // In a line edit the text is selected, so typing replaces it.
    if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->selectAll();
  });
}

void CAddTarv6Dlg::AfterAction() {
  Sync();
  ApplyFocus();
}

void CAddTarv6Dlg::Save() {
  // A successful save moves the focus to the now visible "Редакция"; a refused save follows the
  // screen's focus request like any other action.
  if (screen_.Save()) {
    Sync();
    edit_->setFocus(Qt::OtherFocusReason);
    return;
  }
  AfterAction();
}

void CAddTarv6Dlg::Edit() {
  // After Edit, "Запис" is visible again and takes the focus.
  screen_.Edit();
  Sync();
  save_->setFocus(Qt::OtherFocusReason);
}

void CAddTarv6Dlg::Print() {
  // The page is built from the screen's PrintSource at the time of the click; with no print_ set,
  // nothing happens.
  if (print_) print_(BuildD6PrintPage(screen_.PrintSource()));
}

bool CAddTarv6Dlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      auto* combo = qobject_cast<QComboBox*>(watched);
      if (combo && combo->view() && combo->view()->isVisible()) {
        return QDialog::eventFilter(watched, event);  // Enter chooses in an open list
      }
      // Any other Enter in a filtered widget is consumed, and the focus moves to the next control.
      MoveOn();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CAddTarv6Dlg::MoveOn() {
  // Enter passes over the "?" buttons; Tab still reaches them.
  for (int step = 0; step < 128; ++step) {
    // Each step advances the focus in creation order, which runs down a column before moving to
    // the next.
    focusNextChild();
    QWidget* now = QApplication::focusWidget();
    if (!now) return;
    bool pick = false;
    // The loop continues only while the focus sits on one of the "?" buttons.
    for (const ColumnWidgets& w : cols_) pick = pick || now == w.pick;
    // The 128-step bound ends the loop even if the focus kept landing on "?" buttons.
    if (!pick) return;
  }
}

CPaymentPickerDlg::CPaymentPickerDlg(const std::vector<PaymentKindRow>& rows, int current,
                                     QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Вид на плащане"));
  auto* model = new ScreenRowsModel(
      {"Код", "Вид на плащане"}, [&rows] { return rows.size(); },
      [&rows](size_t row, size_t column) {
        // Column 0 shows the code and column 1 shows the description of the same row.
        return column == 0 ? std::to_string(rows[row].code) : rows[row].description;
      },
      this);
  auto* list = new QTableView(this);
  list->setModel(model);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->verticalHeader()->hide();
  list->horizontalHeader()->setStretchLastSection(true);
  list->setWordWrap(true);
  for (size_t i = 0; i < rows.size(); ++i) {
    // The row whose code equals current is preselected; if no row matches, the next line selects
    // the first row.
    if (rows[i].code == current) list->selectRow(static_cast<int>(i));
  }
  if (!list->selectionModel()->hasSelection() && !rows.empty()) list->selectRow(0);
  auto* choose = new QPushButton(QStringLiteral("Избери"), this);
  auto* cancel = new QPushButton(QStringLiteral("Отказ"), this);
  // As the default button, "Избери" is pressed by Enter in the list.
  choose->setDefault(true);
  cancel->setAutoDefault(false);
  connect(choose, &QPushButton::clicked, this, [this, list, &rows] {
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    if (selected.isEmpty()) return;
    // The view's row indexes rows directly, because this view has no sorting.
    chosen_ = rows[static_cast<size_t>(selected.front().row())].code;
    accept();
  });
  // A double click goes through "Избери", so it takes the same path and sets chosen_ the same way.
  connect(list, &QTableView::doubleClicked, choose, &QPushButton::click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(choose);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list, 1);
  layout->addLayout(buttons);
  list->resizeColumnToContents(0);
  list->resizeRowsToContents();
  list->setFocus();
  resize(620, 340);
}

}  // namespace tarv::gui
