/*
 * Qt front end of a CAddChl47 screen, which holds all the values and rules. The widgets pass each
 * choice or keystroke to the screen, and Refresh copies the screen's state back: enabled flags,
 * labels, texts, combo indices, list rows and a waiting focus request. Part II and Part III are
 * built by the same code, each with fields 1..8: two combos, then six line edits. Field checks run
 * when the focus leaves a line edit, caught in eventFilter. refreshing_ and checking_ stop focus
 * and selection changes made by the code itself from starting checks or refreshes.
 */
#include "gui/art47e/add_chl47_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/form1/screen_rows_model.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

namespace {

// Alignment of the list columns: numbers and codes centred, amounts right.
QVariant Chl47ColumnAlignment(size_t column) {
  switch (column) {
    // Columns 0, 1, 2, 6 and 9 are centred, 7 and 8 right-aligned, and all others left-aligned.
    case 0: case 1: case 2: case 6: case 9: return int(Qt::AlignCenter);
    case 7: case 8: return int(Qt::AlignRight | Qt::AlignVCenter);
    default: return int(Qt::AlignLeft | Qt::AlignVCenter);
  }
}

}  // namespace

CAddChl47Dlg::CAddChl47Dlg(CTARV1Doc& doc, Prompter& prompter, int64_t id,
                           const std::string& year, QWidget* parent)
    : EntryDialog(parent),
      screen_(doc.db(), prompter, doc.CurrentEmployer().EIK, QDate::currentDate().year(), id,
              year) {
  setWindowTitle(Q(CAddChl47::kTitle));
  SetOpened(screen_.Open());
  year_ = new QComboBox(this);
  for (const std::string& y : screen_.Years()) year_->addItem(Q(y));
  // With index -1 the combo shows nothing until Refresh selects the screen's year.
  year_->setCurrentIndex(-1);
  year_->installEventFilter(this);
  // activated is emitted only for a choice made by the user, not for setCurrentIndex in Refresh,
  // so refreshing cannot call this back.
  connect(year_, &QComboBox::activated, this, [this](int) {
    screen_.SetYear(year_->currentText().toStdString());
    Refresh();
  });

  // Created in the order the keyboard walks them: year, Part II, Part III, then the buttons.
  QGroupBox* part2 = BuildPart(kChl47Part2);
  QGroupBox* part3 = BuildPart(kChl47Part3);
  save_ = new QPushButton(QStringLiteral("Запис"), this);
  auto* cancel = new QPushButton(QStringLiteral("Отказ"), this);
  // With autoDefault off, Enter in a field never clicks a button; eventFilter turns Enter into
  // moving to the next field.
  save_->setAutoDefault(false);
  cancel->setAutoDefault(false);
  connect(save_, &QPushButton::clicked, this, [this] {
    // The dialog closes only when the screen accepts the save; after a refusal it stays open.
    if (screen_.Save()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* header = new QHBoxLayout;
  header->addWidget(new QLabel(QStringLiteral("Година"), this));
  header->addWidget(year_);
  header->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(save_);
  bottom->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(header);
  layout->addWidget(part2, 1);
  layout->addWidget(part3, 1);
  layout->addLayout(bottom);
  resize(1180, 820);
  Refresh();
  FirstField()->setFocus();
}

QWidget* CAddChl47Dlg::FirstField() const {
  // The year combo when it is enabled, otherwise the correction combo of Part II.
  return screen_.YearEnabled() ? static_cast<QWidget*>(year_) : p2_.fields[1];
}

QGroupBox* CAddChl47Dlg::BuildPart(Chl47Part part) {
  PartWidgets& w = Widgets(part);
  auto* group =
      new QGroupBox(Q(part == kChl47Part2 ? CAddChl47::kGroup2 : CAddChl47::kGroup3), this);
  auto* corr = new QComboBox(group);
  for (const char* c : CAddChl47::kCorrections) corr->addItem(Q(c));
  connect(corr, &QComboBox::activated, this, [this, part](int i) {
    screen_.SetCorrection(part, i);
    Refresh();
  });
  auto* type = new QComboBox(group);
  for (const char* t : CAddChl47::kTypes) type->addItem(Q(t));
  connect(type, &QComboBox::activated, this, [this, part](int i) {
    screen_.SetType(part, i);
    Refresh();
  });
  w.fields[1] = corr;
  w.fields[2] = type;
  // Field 3 takes digits only, up to 10. Fields 4..6 take up to 200 characters and are upper-cased
  // as typed. Fields 7 and 8 have no limit here.
  for (int f = 3; f <= 8; ++f) {
    auto* edit = new QLineEdit(group);
    if (f == 3) {
      edit->setMaxLength(10);
      edit->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    } else if (f <= 6) {
      edit->setMaxLength(200);
    }
    connect(edit, &QLineEdit::textEdited, this, [this, part, f, edit](const QString& typed) {
      QString text = typed;
      // setText moves the cursor to the end, so its old position is restored. setText does not
      // emit textEdited, so upper-casing does not call this again.
      if (f >= 4 && f <= 6 && text != text.toUpper()) {
        const int cursor = edit->cursorPosition();
        text = text.toUpper();
        edit->setText(text);
        edit->setCursorPosition(cursor);
      }
      screen_.SetText(part, f, text.toStdString());
    });
    w.fields[f] = edit;
  }
  // The filter is on all eight fields so Enter moves on from the combos too; the leave check only
  // looks at fields 3..8.
  for (int f = 1; f <= 8; ++f) w.fields[f]->installEventFilter(this);

  auto* grid = new QGridLayout;
  for (int f = 1; f <= 8; ++f) {
    const int row = f <= 3 ? 0 : f <= 6 ? 1 : 2;
    // Fields 1–3 take two columns each on the first row and 4–6 on the second; 7 and 8 take three
    // columns each on the third. Example: f=8 goes to column 3, label at grid row 4, field at grid
    // row 5.
    const int col = f <= 3 ? (f - 1) * 2 : f <= 6 ? (f - 4) * 2 : (f - 7) * 3;
    w.labels[f] = new QLabel(group);
    w.labels[f]->setWordWrap(true);
    grid->addWidget(w.labels[f], row * 2, col, 1, f >= 7 ? 3 : 2);
    grid->addWidget(w.fields[f], row * 2 + 1, col, 1, f >= 7 ? 3 : 2);
  }

  w.add = new QPushButton(group);
  w.remove = new QPushButton(QStringLiteral("Премахни"), group);
  w.edit = new QPushButton(group);
  for (QPushButton* b : {w.add, w.remove, w.edit}) b->setAutoDefault(false);
  connect(w.add, &QPushButton::clicked, this, [this, part] {
    screen_.Add(part);
    Refresh();
  });
  connect(w.remove, &QPushButton::clicked, this, [this, part] {
    screen_.Remove(part, SelectedRow(part));
    Refresh();
  });
  connect(w.edit, &QPushButton::clicked, this, [this, part] {
    screen_.Edit(part, SelectedRow(part));
    Refresh();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(w.add);
  buttons->addWidget(w.remove);
  buttons->addWidget(w.edit);
  buttons->addStretch();

  const std::vector<std::string> headers = screen_.Headers(part);
  w.model = new ScreenRowsModel(
      headers, [this, part] { return screen_.Rows(part).size(); },
      [this, part](size_t row, size_t column) -> std::string {
        // Columns past kC47ColumnCount give empty text, so a header wider than a row never reads
        // past the row.
        return column < kC47ColumnCount ? screen_.Rows(part).at(row)[column] : std::string();
      },
      this,
      [](size_t, size_t column, int role) {
        return role == Qt::TextAlignmentRole ? Chl47ColumnAlignment(column) : QVariant();
      });
  w.list = new QTableView(group);
  w.list->setModel(w.model);
  w.list->setSelectionBehavior(QAbstractItemView::SelectRows);
  w.list->setSelectionMode(QAbstractItemView::SingleSelection);
  w.list->verticalHeader()->hide();
  w.list->horizontalHeader()->setStretchLastSection(true);
  // A new selection changes whether edit and remove are enabled. Selection changes made inside
  // Refresh are skipped, or Refresh would call itself.
  connect(w.list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!refreshing_) Refresh();
  });

  auto* box = new QVBoxLayout(group);
  box->addLayout(grid);
  box->addLayout(buttons);
  box->addWidget(w.list, 1);
  return group;
}

int CAddChl47Dlg::SelectedRow(Chl47Part part) const {
  const QModelIndexList rows = Widgets(part).list->selectionModel()->selectedRows();
  // -1 when no row is selected; this is the value passed to the screen's edit and remove checks.
  return rows.isEmpty() ? -1 : rows.front().row();
}

void CAddChl47Dlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The focus is set again once the dialog is shown, since the constructor set it while the dialog
  // was still hidden.
  FirstField()->setFocus();
}

bool CAddChl47Dlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Returning true uses up the key, so the field and the dialog never see Enter.
      focusNextChild();  // Enter moves on; the field check runs on leaving
      return true;
    }
  }
  // A FocusOut caused by Refresh or by a running check is ignored, so a check's own message or
  // focus change never starts a second check.
  if (event->type() == QEvent::FocusOut && !refreshing_ && !checking_) {
    // A message box or a list popup taking the focus is not leaving the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
      return QDialog::eventFilter(watched, event);
    }
    // Closing the screen is not leaving the field either.
    if (QApplication::focusWidget() == button(QStringLiteral("Отказ"))) {
      return QDialog::eventFilter(watched, event);
    }
    for (Chl47Part part : {kChl47Part2, kChl47Part3}) {
      for (int f = 3; f <= 8; ++f) {
        if (watched != Widgets(part).fields[f]) continue;
        checking_ = true;
        screen_.Leave(part, f);  // a refusal puts the focus where its check says
        checking_ = false;
        Refresh();
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CAddChl47Dlg::RefreshPart(Chl47Part part) {
  PartWidgets& w = Widgets(part);
  for (int f = 1; f <= 8; ++f) {
    w.fields[f]->setEnabled(screen_.Enabled(part, f));
    w.labels[f]->setText(Q(screen_.Label(part, f)));
  }
  // These casts rely on BuildPart having put combos in fields 1 and 2 and line edits in 3..8.
  static_cast<QComboBox*>(w.fields[1])->setCurrentIndex(screen_.Correction(part));
  static_cast<QComboBox*>(w.fields[2])->setCurrentIndex(screen_.Type(part));
  for (int f = 3; f <= 8; ++f) {
    auto* edit = static_cast<QLineEdit*>(w.fields[f]);
    // The text is replaced only when it differs, so a field that is being typed in keeps its
    // cursor and undo history.
    if (edit->text() != Q(screen_.Text(part, f))) edit->setText(Q(screen_.Text(part, f)));
  }
  w.add->setText(Q(screen_.AddText(part)));
  w.add->setEnabled(screen_.Enabled(part, CAddChl47::kAdd));
  w.edit->setText(Q(screen_.EditText(part)));
  const int selected = SelectedRow(part);
  w.edit->setEnabled(screen_.EditEnabled(part, selected));
  w.remove->setEnabled(screen_.RemoveEnabled(part, selected));
  w.model->Reset();
  w.list->resizeColumnsToContents();
  // The model reset clears the selection, so the row is selected again if it still exists.
  if (selected >= 0 && selected < static_cast<int>(screen_.Rows(part).size())) {
    w.list->selectRow(selected);
  }
}

void CAddChl47Dlg::Refresh() {
  refreshing_ = true;
  // findText gives -1 when the screen's year is not offered, which leaves the combo empty.
  year_->setCurrentIndex(year_->findText(Q(screen_.Year())));
  year_->setEnabled(screen_.YearEnabled());
  RefreshPart(kChl47Part2);
  RefreshPart(kChl47Part3);
  save_->setEnabled(screen_.SaveEnabled());
  if (screen_.Focus() > 0) {
    QWidget* target = Widgets(screen_.FocusPart()).fields.at(screen_.Focus());
    // The request is cleared first so it is applied only once. The zero-delay timer sets the focus
    // after the event now being handled, such as the FocusOut that ran the check, so Qt's own
    // focus move does not override it.
    screen_.ClearFocus();
    QTimer::singleShot(0, target, [target] { target->setFocus(); });
  }
  refreshing_ = false;
}

}  // namespace tarv::gui
