/*
 * Edits one statement over CAddChl731: the header (the term flag and the year), a fifteen-field
 * editor for one Part II row, and the list of rows. Every user action calls one setter on screen_
 * and then Refresh, which rewrites all widgets from screen_ while refreshing_ is set, so the
 * signals it triggers are not fed back. Leaving a checked text field calls screen_.Leave, and a
 * refused value gets the focus back once the event loop turns. PickIncomeCode is handed to screen_
 * as its code picker, so the logic opens the code list itself when "?" is pressed.
 */
#include "gui/art73/add_chl731_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/form1/screen_rows_model.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

// Shows the codes as a modal two-column list. The row whose TYPE equals `current` is selected and
// scrolled to, and the TYPE of the current row is returned on "Избери" or a double click. The
// result is nullopt on "Отказ", when the window is closed, or when no row is current, for example
// with an empty `rows`.
std::optional<std::string> PickIncomeCode(QWidget* parent, const std::vector<TypeIncomeRow>& rows,
                                          const std::string& current) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Код доход"));
  auto* table = new QTableWidget(static_cast<int>(rows.size()), 3, &dialog);
  table->setHorizontalHeaderLabels(
      {QStringLiteral("Код доход"), QStringLiteral("Наименование доход"), QStringLiteral("   ")});
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    table->setItem(i, 0, new QTableWidgetItem(Q(rows[i].TYPE)));
    table->setItem(i, 1, new QTableWidgetItem(Q(rows[i].NAME)));
    if (rows[i].TYPE == current) table->selectRow(i);
  }
  table->resizeColumnsToContents();
  // currentItem is null when no code matched `current`, and then nothing is scrolled.
  if (table->currentItem()) table->scrollToItem(table->currentItem());
  auto* choose = new QPushButton(QStringLiteral("Избери"), &dialog);
  auto* cancel = new QPushButton(QStringLiteral("Отказ"), &dialog);
  choose->setDefault(true);
  QObject::connect(choose, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(table, &QTableWidget::doubleClicked, &dialog, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(choose);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(table);
  layout->addLayout(buttons);
  dialog.resize(760, 420);
  table->setFocus();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const int row = table->currentRow();
  // currentRow is -1 when the list is empty or nothing was made current.
  if (row < 0) return std::nullopt;
  return rows[row].TYPE;
}

namespace {
// Indexed by field number, like fields_; entry 0 is unused so that kFieldLabels[f] labels
// fields_[f].
const char* const kFieldLabels[16] = {
    "", "1.Код корекция", "2.ЧФЛ", "3.Тип идентификатор",
    "4.ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ/БУЛСТАТ на физическо лице ", "5.Дата на раждане",
    "6.Собствено име", "7.Презиме", "8.Фамилно име", "9.Код държава", "10.Код на дохода",
    "11.Брутен размер на дохода", "12.Удържани ЗОВ", "13.Удържан данък по ЗДДФЛ",
    "14.Брой лица", "15.ЕИК на преобразуващото се предприятие"};
}  // namespace

CAddChl731Dlg::CAddChl731Dlg(CTARV1Doc& doc, Prompter& prompter, int64_t id,
                             const std::string& year, bool is_term, QWidget* parent)
    : EntryDialog(parent),
      screen_(doc.db(), prompter, doc.CurrentEmployer().EIK, QDate::currentDate().year(), id,
              year, is_term) {
  setWindowTitle(Q(CAddChl731::kTitle));
  // The screen calls this with the year's code rows and the code now in field 10, and receives the
  // chosen code or nothing.
  screen_.set_code_picker([this](const std::vector<TypeIncomeRow>& rows, const std::string& c) {
    return PickIncomeCode(this, rows, c);
  });
  SetOpened(screen_.Open());

  term_ = new QCheckBox(Q(CAddChl731::kTermLabel), this);
  year_ = new QComboBox(this);
  connect(term_, &QCheckBox::toggled, this, [this](bool on) {
    // toggled also fires when Refresh calls setChecked, so that case is skipped; the combo boxes
    // use activated, which fires only on user choice and needs no such guard.
    if (refreshing_) return;
    screen_.SetTerm(on);
    Refresh();
  });
  connect(year_, &QComboBox::activated, this, [this](int) {
    screen_.SetYear(year_->currentText().toStdString());
    Refresh();
  });

  auto* corr = new QComboBox(this);
  for (const char* c : CAddChl731::kCorrections) corr->addItem(Q(c));
  connect(corr, &QComboBox::activated, this, [this](int i) {
    screen_.SetCorrection(i);
    Refresh();
  });
  auto* foreign = new QCheckBox(this);
  connect(foreign, &QCheckBox::toggled, this, [this](bool on) {
    if (refreshing_) return;
    screen_.SetForeign(on);
    Refresh();
  });
  auto* type = new QComboBox(this);
  connect(type, &QComboBox::activated, this, [this](int i) {
    screen_.SetType(i);
    Refresh();
  });
  auto* country = new QComboBox(this);
  for (const CountryEntry& c : screen_.Countries()) country->addItem(Q(c.NAME_C));
  // Choosing a country only stores the index and does not refresh the other widgets.
  connect(country, &QComboBox::activated, this, [this](int i) { screen_.SetCountry(i); });
  fields_[1] = corr;
  fields_[2] = foreign;
  fields_[3] = type;
  fields_[9] = country;
  for (int f : {4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}) {
    auto* edit = new QLineEdit(this);
    // Lengths by field: fields 6 to 8 take 200, field 10 takes 5, and fields 4, 5 and 15 take 10;
    // the rest (11 to 14) get 32767, which is QLineEdit's default. For example, f = 10 gives 5 and
    // f = 12 gives 32767.
    edit->setMaxLength(f >= 6 && f <= 8 ? 200 : f == 10 ? 5 : f == 4 || f == 5 || f == 15 ? 10 : 32767);
    // textEdited fires only on typing, not on the setText calls in Refresh, so showing screen_'s
    // text never writes it back.
    connect(edit, &QLineEdit::textEdited, this,
            [this, f](const QString& t) { screen_.SetText(f, t.toStdString()); });
    edit->installEventFilter(this);
    fields_[f] = edit;
  }
  pick_ = new QPushButton(QStringLiteral("?"), this);
  pick_->setAutoDefault(false);
  connect(pick_, &QPushButton::clicked, this, [this] {
    screen_.PickCode();
    Refresh();
  });
  // The combo boxes and the check box are filtered too, so Enter moves on from them; the leave
  // check in eventFilter names only text fields.
  for (int f : {1, 2, 3, 9}) fields_[f]->installEventFilter(this);

  auto* editor = new QGroupBox(QStringLiteral("Част II"), this);
  auto* grid = new QGridLayout(editor);
  for (int f = 1; f <= 15; ++f) {
    // Fields 1 to 8 fill rows 0 to 7 in columns 0 and 1, and fields 9 to 15 fill rows 0 to 6 in
    // columns 3 and 4. For f = 10, r = 1 and c = 3, so the "?" button lands in row 1, column 5.
    const int r = (f - 1) % 8, c = (f - 1) / 8 * 3;
    grid->addWidget(new QLabel(Q(kFieldLabels[f]), editor), r, c);
    grid->addWidget(fields_[f], r, c + 1);
    if (f == 10) grid->addWidget(pick_, r, c + 2);
  }
  add_ = new QPushButton(this);
  remove_ = new QPushButton(QStringLiteral("Премахни"), this);
  edit_ = new QPushButton(this);
  for (QPushButton* b : {add_, remove_, edit_}) b->setAutoDefault(false);
  connect(add_, &QPushButton::clicked, this, [this] {
    screen_.Add();
    Refresh();
  });
  connect(remove_, &QPushButton::clicked, this, [this] {
    screen_.Remove(SelectedRow());
    Refresh();
  });
  connect(edit_, &QPushButton::clicked, this, [this] {
    screen_.Edit(SelectedRow());
    Refresh();
  });
  // Row 8 lies just below field 8, the last field in the first column.
  grid->addWidget(add_, 8, 1);
  grid->addWidget(remove_, 8, 4);
  grid->addWidget(edit_, 8, 5);

  model_ = new ScreenRowsModel(
      std::vector<std::string>(CAddChl731::kHeaders.begin(), CAddChl731::kHeaders.end()),
      [this] { return screen_.Rows().size(); },
      [this](size_t row, size_t column) -> std::string {
        // Columns past kP1ColumnCount are shown empty, so the header list may be longer than a
        // stored row.
        return column < kP1ColumnCount ? screen_.Rows().at(row)[column] : std::string();
      },
      this);
  list_ = new QTableView(this);
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] {
            // A change of selection refreshes the enabled state of "Премахни" and the edit button;
            // the guard matters because Refresh itself reselects the row.
            if (!refreshing_) Refresh();
          });

  save_ = new QPushButton(QStringLiteral("Запис"), this);
  auto* cancel = new QPushButton(QStringLiteral("Отказ"), this);
  save_->setAutoDefault(false);
  cancel->setAutoDefault(false);
  connect(save_, &QPushButton::clicked, this, [this] {
    // The dialog stays open when Save refuses.
    if (screen_.Save()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* header = new QHBoxLayout;
  header->addWidget(term_);
  header->addStretch();
  header->addWidget(new QLabel(QStringLiteral("Година"), this));
  header->addWidget(year_);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(save_);
  bottom->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(header);
  layout->addWidget(editor);
  layout->addWidget(list_, 1);
  layout->addLayout(bottom);
  resize(1200, 640);
  Refresh();
  (screen_.HeaderEnabled() ? static_cast<QWidget*>(year_) : fields_[1])->setFocus();
}

int CAddChl731Dlg::SelectedRow() const {
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  // -1 means no row is selected; with single selection, at most one row is returned.
  return rows.isEmpty() ? -1 : rows.front().row();
}

bool CAddChl731Dlg::eventFilter(QObject* watched, QEvent* event) {
  // The key is consumed, so Enter never reaches the field or presses a button; every button here
  // has autoDefault turned off.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();  // Enter moves on; the field check runs on leaving
      return true;
    }
  }
  if (event->type() == QEvent::FocusOut && !refreshing_) {
    // Fields 14 and 15 are not in this list, so leaving them runs no check.
    for (int f : {4, 5, 6, 7, 8, 10, 11, 12, 13}) {
      if (watched != fields_[f]) continue;
      const bool ok = screen_.Leave(f);
      Refresh();
      // The focus is given back later because focus is still moving while FocusOut is handled, and
      // an immediate setFocus would be undone by that move.
      if (!ok) QTimer::singleShot(0, fields_[f], [w = fields_[f]] { w->setFocus(); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CAddChl731Dlg::Refresh() {
  refreshing_ = true;
  term_->setChecked(screen_.Term());
  term_->setEnabled(screen_.HeaderEnabled());
  // The year list is rebuilt on every refresh. clear and setCurrentIndex do not emit activated, so
  // this never calls SetYear.
  year_->clear();
  for (const std::string& y : screen_.Years()) year_->addItem(Q(y));
  // findText returns -1 when the year is not in the list, which leaves the combo box blank.
  year_->setCurrentIndex(year_->findText(Q(screen_.Year())));
  year_->setEnabled(screen_.HeaderEnabled());
  for (int f = 1; f <= 15; ++f) fields_[f]->setEnabled(screen_.Enabled(f));
  static_cast<QComboBox*>(fields_[1])->setCurrentIndex(screen_.Correction());
  static_cast<QCheckBox*>(fields_[2])->setChecked(screen_.Foreign());
  auto* type = static_cast<QComboBox*>(fields_[3]);
  // The type list is rebuilt because TypeCount may change with the other fields; it shows the
  // first TypeCount entries of kTypes.
  type->clear();
  for (int i = 0; i < screen_.TypeCount(); ++i) type->addItem(Q(CAddChl731::kTypes[i]));
  type->setCurrentIndex(screen_.Type());
  static_cast<QComboBox*>(fields_[9])->setCurrentIndex(screen_.Country());
  for (int f : {4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}) {
    auto* edit = static_cast<QLineEdit*>(fields_[f]);
    // Text is set only when it differs, because setText moves the cursor to the end and would
    // disturb typing.
    if (edit->text() != Q(screen_.Text(f))) edit->setText(Q(screen_.Text(f)));
  }
  pick_->setEnabled(screen_.Enabled(CAddChl731::kPick));
  add_->setText(Q(screen_.AddText()));
  add_->setEnabled(screen_.Enabled(CAddChl731::kAdd));
  edit_->setText(Q(screen_.EditText()));
  // The selection is read before the model reset clears it, and is restored below only while that
  // row still exists.
  const int selected = SelectedRow();
  edit_->setEnabled(screen_.EditEnabled(selected));
  remove_->setEnabled(screen_.RemoveEnabled(selected));
  save_->setEnabled(screen_.SaveEnabled());
  model_->Reset();
  list_->resizeColumnsToContents();
  if (selected >= 0 && selected < static_cast<int>(screen_.Rows().size())) {
    list_->selectRow(selected);
  }
  // Focus is a one-shot request from the logic: it is honoured once and then cleared.
  if (screen_.Focus() > 0) {
    fields_[screen_.Focus()]->setFocus();
    screen_.ClearFocus();
  }
  refreshing_ = false;
}

}  // namespace tarv::gui
