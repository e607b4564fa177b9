/*
 * Holds two entry dialogs. CAddChel736EmplDlg edits one income row through a CAddChel736Empl it
 * gets by reference; CAddChl736Dlg edits a whole statement through CAddChl736, covering the
 * header, the fields of the person being entered, that person's income rows with columns 8.1 to
 * 22, and the list of persons. Both use the same pattern: a user action calls the logic, and
 * Refresh then rewrites the widgets while refreshing_ is set. Leaving an editable text field runs
 * Leave; a refusal sets refused_, which blocks "OK" and every Act action until a later Leave
 * succeeds, and the focus is sent back to that field. "Добави" of group 8 reaches the row editor
 * through the income_editor callback set in the constructor.
 */
#include "gui/art73/add_chl736_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/art73/chl736_details_dlg.h"
#include "gui/form1/screen_rows_model.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

namespace {

using Empl = CAddChel736Empl;

// Both event filters use this to treat Return and keypad Enter alike.
bool IsEnterKey736(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QLabel* WrappedLabel736(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(Q(text), parent);
  label->setWordWrap(true);
  return label;
}

// The widget is always one of the QLineEdits made here. Text is set only when it changed, so the
// cursor is not moved while the user is typing.
void ShowText736(QWidget* w, const std::string& text) {
  auto* edit = static_cast<QLineEdit*>(w);
  if (edit->text() != Q(text)) edit->setText(Q(text));
}

}  // namespace

// ---- CAddChel736EmplDlg

CAddChel736EmplDlg::CAddChel736EmplDlg(CAddChel736Empl& editor, QWidget* parent)
    : QDialog(parent), editor_(editor) {
  setWindowTitle(Q(Empl::kTitle));
  // The code list is filled once from editor_; the chosen index is shown again from CodeIndex on
  // each Refresh.
  auto* code = new QComboBox(this);
  for (const std::string& c : editor_.Codes()) code->addItem(Q(c));
  connect(code, &QComboBox::activated, this, [this](int i) {
    editor_.SetCode(i);
    Refresh();
  });
  fields_[Empl::kCode] = code;
  for (Empl::Field f : Empl::kFields) {
    if (f == Empl::kCode) continue;
    auto* edit = new QLineEdit(this);
    // Both identifier fields take at most 10 characters.
    if (f == Empl::kPayerEik || f == Empl::kTransform) edit->setMaxLength(10);
    // The withheld field cannot be typed in; its text comes only from editor_ through Refresh.
    if (f == Empl::kWithheld) edit->setReadOnly(true);
    connect(edit, &QLineEdit::textEdited, this,
            [this, f](const QString& t) { editor_.SetText(f, t.toStdString()); });
    fields_[f] = edit;
  }
  // Every field, the code combo included, is filtered so that Enter moves on from it; the leave
  // check in eventFilter skips the code.
  for (auto& [f, w] : fields_) w->installEventFilter(this);

  // The order here is the order in the grid. The empty label of kIncome is replaced by
  // editor_.Label3(). The two contribution fields go into one group box, placed where kContribBg
  // comes: kCode is in row 0, kIncome in row 3, the group in row 4 and kAdvance in row 5.
  const std::pair<Empl::Field, const char*> rows[] = {
      {Empl::kCode, "1.Код доходA"},
      {Empl::kPayerEik, "2.1.ЕИК"},
      {Empl::kPayerName, "2.2.Име"},
      {Empl::kIncome, ""},
      {Empl::kContribBg,
       "4.Удържани по реда на КСО и ЗЗО или авансово внесени чрез дружеството на "
       "самооси-гуряващо се лице"},
      {Empl::kContribAbroad, "5.Внесени в чужбина"},
      {Empl::kAdvance, "7.Авансов данък по чл. 42 от ЗДДФЛ"},
      {Empl::kRefund, "7a.Възстановена сума по § 2, ал. 7 от ПЗР на ЗДБРБ за 2022 г."},
      {Empl::kWithheld, "7b. Удържан  данък. (к 7 – к. 7б)"},
      {Empl::kRelief8,
       "8.Данъчно облекчение за лица с намалена работоспособност по чл. 18, ал. 1 или ал. 2 "
       "от ЗДДФЛ"},
      {Empl::kRelief9,
       "9.ДО за лични вноски за доброволно осигуряване по чл. 19,  ал. 1 или   ал. 2 от "
       "ЗДДФЛ"},
      {Empl::kRelief10,
       "10.Данъчно облекчение за лични вноски за доброволно здравно осигуряване и за "
       "застраховки „Живот” по чл. 19, ал. 1 или ал. 2 от ЗДДФЛ"},
      {Empl::kTransform, "23.ЕИК на преобразуващото се предприятие"},
  };
  auto* grid = new QGridLayout;
  auto* contrib = new QGroupBox(
      QStringLiteral("Задължителни осигурителни вноски за сметка на физическото лице"), this);
  auto* contrib_grid = new QGridLayout(contrib);
  int r = 0;
  for (const auto& [f, text] : rows) {
    QLabel* label = WrappedLabel736(f == Empl::kIncome ? editor_.Label3() : text, this);
    label->setMinimumWidth(360);
    labels_[f] = label;
    if (f == Empl::kContribBg || f == Empl::kContribAbroad) {
      const int cr = f == Empl::kContribBg ? 0 : 1;
      contrib_grid->addWidget(label, cr, 0);
      contrib_grid->addWidget(fields_[f], cr, 1);
      // kContribAbroad takes no grid row of its own, because it sits in the group's second row.
      if (f == Empl::kContribBg) grid->addWidget(contrib, r++, 0, 1, 2);
      continue;
    }
    grid->addWidget(label, r, 0);
    grid->addWidget(fields_[f], r++, 1);
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  // With autoDefault off, Enter never presses OK; the event filter moves the focus instead.
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, [this] {
    // While a field's value stands refused, OK does nothing.
    if (refused_) return;
    const bool accepted = editor_.Ok();
    Refresh();
    if (accepted) {
      accept();
    } else if (fields_.count(editor_.Focus())) {
      fields_[editor_.Focus()]->setFocus();
    }
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttons);
  resize(720, 560);
  Refresh();
  code->setFocus();
}

bool CAddChel736EmplDlg::eventFilter(QObject* watched, QEvent* event) {
  if (IsEnterKey736(event)) {
    focusNextChild();  // Enter moves on; the field check runs on leaving
    return true;
  }
  if (event->type() == QEvent::FocusOut && !refreshing_) {
    for (auto& [f, w] : fields_) {
      // The code combo is set through activated and has no leave check.
      if (watched != w || f == Empl::kCode) continue;
      const bool ok = editor_.Leave(static_cast<Empl::Field>(f));
      // A success on any field clears refused_, and a refusal on any field sets it.
      refused_ = !ok;
      Refresh();
      // The focus returns after the current focus change has finished, just as in the main dialog.
      if (!ok) QTimer::singleShot(0, w, [w = w] { w->setFocus(); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CAddChel736EmplDlg::Refresh() {
  refreshing_ = true;
  static_cast<QComboBox*>(fields_[Empl::kCode])->setCurrentIndex(editor_.CodeIndex());
  for (Empl::Field f : Empl::kFields) {
    // The withheld field stays enabled whatever Enabled says; it is read-only, so it still cannot
    // be typed in.
    fields_[f]->setEnabled(editor_.Enabled(f) || f == Empl::kWithheld);
    if (f != Empl::kCode) ShowText736(fields_[f], editor_.Text(f));
  }
  // Field 7a and the withheld field, with their labels, show only when editor_ asks for them.
  for (Empl::Field f : {Empl::kRefund, Empl::kWithheld}) {
    fields_[f]->setVisible(editor_.Shows7a());
    labels_[f]->setVisible(editor_.Shows7a());
  }
  refreshing_ = false;
}

// ---- CAddChl736Dlg

CAddChl736Dlg::CAddChl736Dlg(CTARV1Doc& doc, Prompter& prompter, int64_t id,
                             const std::string& year, bool is_term, QWidget* parent)
    : EntryDialog(parent),
      screen_(doc.db(), prompter, doc.CurrentEmployer().EIK, doc.CurrentEmployer().NAME,
              QDate::currentDate().year(), id, year, is_term) {
  setWindowTitle(Q(CAddChl736::kTitle));
  // The row editor is edited in place by the modal dialog, so after "OK" the caller can take
  // editor.Result(); Cancel or closing the window gives false.
  income_editor = [this](CAddChel736Empl& editor) {
    CAddChel736EmplDlg dialog(editor, this);
    return dialog.exec() == QDialog::Accepted;
  };
  SetOpened(screen_.Open());

  term_ = new QCheckBox(Q(CAddChl736::kTermLabel), this);
  year_ = new QComboBox(this);
  // toggled also fires from Refresh, hence the guard; the year combo's activated fires only on
  // user choice.
  connect(term_, &QCheckBox::toggled, this, [this](bool on) {
    if (refreshing_) return;
    screen_.SetTerm(on);
    Refresh();
  });
  connect(year_, &QComboBox::activated, this, [this](int) {
    screen_.SetYear(year_->currentText().toStdString());
    Refresh();
  });

  // Person fields 1..7.
  auto* corr = new QComboBox(this);
  for (const char* c : CAddChl736::kCorrections) corr->addItem(Q(c));
  connect(corr, &QComboBox::activated, this, [this](int i) {
    screen_.SetCorrection(i);
    Refresh();
  });
  auto* is_egn = new QCheckBox(QStringLiteral("5.ЕГН"), this);
  connect(is_egn, &QCheckBox::toggled, this, [this](bool on) {
    // Changing the EGN flag only stores it and starts no Refresh.
    if (!refreshing_) screen_.SetIsEgn(on);
  });
  auto* box7 = new QCheckBox(
      QStringLiteral("7.Работодател по основно трудово правоотношение към 31 декември"), this);
  connect(box7, &QCheckBox::toggled, this, [this](bool on) {
    if (refreshing_) return;
    screen_.SetBox7(on);
    Refresh();
  });
  fields_[CAddChl736::kCorrection] = corr;
  fields_[CAddChl736::kIsEgn] = is_egn;
  fields_[CAddChl736::kBox7] = box7;
  // Makes a line edit for `control`, registers it in fields_ under that id and sends each typed
  // change to screen_; a max_length of 0 or less keeps the default length.
  auto text_field = [this](int control, int max_length) {
    auto* edit = new QLineEdit(this);
    if (max_length > 0) edit->setMaxLength(max_length);
    connect(edit, &QLineEdit::textEdited, this,
            [this, control](const QString& t) { screen_.SetText(control, t.toStdString()); });
    fields_[control] = edit;
    return edit;
  };
  text_field(CAddChl736::kIdent, 10);
  for (int c : {CAddChl736::kFirst, CAddChl736::kMiddle, CAddChl736::kFamily}) text_field(c, 200);
  for (int c : CAddChl736::kAllColumns) {
    QLineEdit* edit = text_field(c, 15);
    edit->setAlignment(Qt::AlignRight);
    // Columns that are not typed are read-only and show the values screen_ gives them.
    if (!CAddChl736::IsTyped(c)) edit->setReadOnly(true);
  }
  // Every field gets the Enter handling; only editable line edits get the leave check.
  for (auto& [c, w] : fields_) w->installEventFilter(this);

  auto* person = new QGroupBox(QStringLiteral("Част II"), this);
  auto* pgrid = new QGridLayout(person);
  pgrid->addWidget(new QLabel(QStringLiteral("1.Код корекция"), person), 0, 0);
  pgrid->addWidget(corr, 0, 1);
  pgrid->addWidget(is_egn, 0, 2);
  pgrid->addWidget(new QLabel(QStringLiteral("6.ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ"), person), 0,
                   3);
  pgrid->addWidget(fields_[CAddChl736::kIdent], 0, 4);
  pgrid->addWidget(new QLabel(QStringLiteral("2.Собствено име"), person), 1, 0);
  pgrid->addWidget(fields_[CAddChl736::kFirst], 1, 1);
  pgrid->addWidget(new QLabel(QStringLiteral("3.Презиме"), person), 1, 2);
  pgrid->addWidget(fields_[CAddChl736::kMiddle], 1, 3);
  pgrid->addWidget(new QLabel(QStringLiteral("4.Фамилно име"), person), 1, 4);
  pgrid->addWidget(fields_[CAddChl736::kFamily], 1, 5);
  pgrid->addWidget(box7, 2, 0, 1, 6);

  // Group 8: the income rows.
  auto* income_group =
      new QGroupBox(QStringLiteral("8.Данни за дохода по трудови правоотношения"), this);
  auto* igrid = new QVBoxLayout(income_group);
  auto* ibuttons = new QHBoxLayout;
  auto make_button = [this](int id, const char* text, QBoxLayout* layout) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setAutoDefault(false);
    layout->addWidget(b);
    buttons_[id] = b;
    return b;
  };
  // A new row editor is made from screen_, and its row is accepted only when the callback exists
  // and the dialog returned true.
  connect(make_button(CAddChl736::kIncomeAdd, "Добави", ibuttons), &QPushButton::clicked, this,
          [this] {
            Act([this] {
              CAddChel736Empl editor = screen_.NewIncomeEditor();
              if (income_editor && income_editor(editor)) screen_.AcceptIncome(editor.Result());
            });
          });
  connect(make_button(CAddChl736::kIncomeRemove, "Премахни", ibuttons), &QPushButton::clicked, this,
          [this] { Act([this] { screen_.RemoveIncome(SelectedIncome()); }); });
  connect(make_button(CAddChl736::kIncomeClear, "Изчисти", ibuttons), &QPushButton::clicked, this,
          [this] { Act([this] { screen_.ClearIncomes(); }); });
  ibuttons->addStretch();
  igrid->addLayout(ibuttons);
  incomes_ = new QTableWidget(this);
  incomes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  incomes_->setSelectionBehavior(QAbstractItemView::SelectRows);
  incomes_->setSelectionMode(QAbstractItemView::SingleSelection);
  incomes_->verticalHeader()->hide();
  incomes_->horizontalHeader()->setStretchLastSection(true);
  incomes_->setMinimumHeight(110);
  connect(incomes_, &QTableWidget::itemSelectionChanged, this, [this] {
    if (!refreshing_) Refresh();
  });
  igrid->addWidget(incomes_);

  // Columns 8.1 .. 22, three to a row.
  auto* cgrid = new QGridLayout;
  int i = 0;
  for (int c : CAddChl736::kAllColumns) {
    QLabel* label = WrappedLabel736(screen_.ColumnLabel(c), this);
    // Label 19 is kept because its text is set again from ColumnLabel(19) on every Refresh.
    if (c == 19) label19_ = label;
    label->setMinimumWidth(250);
    // Three columns to a row, each taking a label cell and a field cell: the fifth column (i = 4)
    // goes to row 1, with its label in cell 2 and its field in cell 3.
    cgrid->addWidget(label, i / 3, (i % 3) * 2);
    cgrid->addWidget(fields_[c], i / 3, (i % 3) * 2 + 1);
    ++i;
  }
  igrid->addLayout(cgrid);

  auto* pbuttons = new QHBoxLayout;
  connect(make_button(CAddChl736::kPersonAdd, "Добави", pbuttons), &QPushButton::clicked, this,
          [this] { Act([this] { screen_.AddPerson(); }); });
  connect(make_button(CAddChl736::kPersonRemove, "Премахни", pbuttons), &QPushButton::clicked, this,
          [this] { Act([this] { screen_.RemovePerson(SelectedPerson()); }); });
  connect(make_button(CAddChl736::kDetails, "Детайли", pbuttons), &QPushButton::clicked, this,
          [this] {
            // "Детайли" is not run through Act, so it opens even while a value stands refused, and
            // no Refresh follows it.
            CDlgChl736DetailsDlg details(screen_.Details(SelectedPerson()), this);
            details.exec();
          });
  connect(make_button(CAddChl736::kPersonEdit, "Редакция", pbuttons), &QPushButton::clicked, this,
          [this] { Act([this] { screen_.EditPerson(SelectedPerson()); }); });
  pbuttons->addStretch();

  model_ = new ScreenRowsModel(
      std::vector<std::string>(CAddChl736::kPersonHeaders.begin(),
                               CAddChl736::kPersonHeaders.end()),
      [this] { return screen_.PersonCount(); },
      [this](size_t row, size_t column) { return screen_.PersonCells(row).at(column); }, this);
  persons_ = new QTableView(this);
  persons_->setModel(model_);
  persons_->setSelectionBehavior(QAbstractItemView::SelectRows);
  persons_->setSelectionMode(QAbstractItemView::SingleSelection);
  persons_->verticalHeader()->hide();
  persons_->horizontalHeader()->setStretchLastSection(true);
  persons_->setMinimumHeight(120);
  connect(persons_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!refreshing_) Refresh();
  });

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  connect(make_button(CAddChl736::kSave, "Запис", bottom), &QPushButton::clicked, this, [this] {
    Act([this] {
      // The dialog closes only when Save succeeds; otherwise Act refreshes the widgets and the
      // dialog stays open.
      if (screen_.Save()) accept();
    });
  });
  auto* cancel = new QPushButton(QStringLiteral("Отказ"), this);
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(cancel);

  auto* header = new QHBoxLayout;
  header->addWidget(term_);
  header->addStretch();
  header->addWidget(new QLabel(QStringLiteral("Година"), this));
  header->addWidget(year_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(header);
  layout->addWidget(person);
  layout->addWidget(income_group, 1);
  layout->addLayout(pbuttons);
  layout->addWidget(persons_, 1);
  layout->addLayout(bottom);
  resize(1280, 900);
  Refresh();
  (screen_.HeaderEnabled() ? static_cast<QWidget*>(year_) : fields_[CAddChl736::kCorrection])
      ->setFocus();
}

// screen_ is closed before the dialog. "Отказ" ends here through a virtual call, and Escape and
// the window's close button end here too.
void CAddChl736Dlg::reject() {
  screen_.Close();
  QDialog::reject();
}

int CAddChl736Dlg::SelectedPerson() const {
  const QModelIndexList rows = persons_->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

int CAddChl736Dlg::SelectedIncome() const {
  const QList<QTableWidgetItem*> items = incomes_->selectedItems();
  // With whole-row single selection, the first selected item gives the row; -1 means nothing is
  // selected.
  return items.isEmpty() ? -1 : items.front()->row();
}

// While a value stands refused, no action runs and no Refresh follows.
void CAddChl736Dlg::Act(const std::function<void()>& action) {
  if (refused_) return;
  action();
  Refresh();
}

bool CAddChl736Dlg::eventFilter(QObject* watched, QEvent* event) {
  if (IsEnterKey736(event)) {
    focusNextChild();  // Enter moves on; the field check runs on leaving
    return true;
  }
  if (event->type() == QEvent::FocusOut && !refreshing_) {
    for (auto& [c, w] : fields_) {
      // Combo boxes, check boxes and read-only column fields are skipped; only typed text fields
      // are checked on leaving.
      if (watched != w || !qobject_cast<QLineEdit*>(w)) continue;
      if (static_cast<QLineEdit*>(w)->isReadOnly()) continue;
      const bool ok = screen_.Leave(c);
      refused_ = !ok;
      Refresh();
      if (!ok) QTimer::singleShot(0, w, [w = w] { w->setFocus(); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CAddChl736Dlg::Refresh() {
  refreshing_ = true;
  term_->setChecked(screen_.Term());
  term_->setEnabled(screen_.HeaderEnabled());
  year_->clear();
  for (const std::string& y : screen_.Years()) year_->addItem(Q(y));
  year_->setCurrentIndex(year_->findText(Q(screen_.Year())));
  year_->setEnabled(screen_.HeaderEnabled());
  // Both selections are read before the tables are rebuilt, because rebuilding clears them.
  const int person = SelectedPerson();
  const int income = SelectedIncome();

  auto* corr = static_cast<QComboBox*>(fields_[CAddChl736::kCorrection]);
  corr->setEnabled(screen_.Enabled(CAddChl736::kCorrection));
  corr->setCurrentIndex(screen_.Correction());
  auto* is_egn = static_cast<QCheckBox*>(fields_[CAddChl736::kIsEgn]);
  is_egn->setEnabled(screen_.Enabled(CAddChl736::kIsEgn));
  is_egn->setChecked(screen_.IsEgn());
  auto* box7 = static_cast<QCheckBox*>(fields_[CAddChl736::kBox7]);
  // Box 7's state depends on the selected person and income row, so it is asked through
  // ButtonEnabled rather than Enabled.
  box7->setEnabled(screen_.ButtonEnabled(CAddChl736::kBox7, person, income));
  box7->setChecked(screen_.Box7());
  for (int c : {CAddChl736::kIdent, CAddChl736::kFirst, CAddChl736::kMiddle, CAddChl736::kFamily}) {
    fields_[c]->setEnabled(screen_.Enabled(c));
    ShowText736(fields_[c], screen_.Text(c));
  }
  for (int c : CAddChl736::kAllColumns) {
    // Columns that are not typed always stay enabled; only typed columns follow Enabled.
    fields_[c]->setEnabled(!CAddChl736::IsTyped(c) || screen_.Enabled(c));
    ShowText736(fields_[c], screen_.Text(c));
  }
  label19_->setText(Q(screen_.ColumnLabel(19)));

  FillChl736IncomeTable(incomes_, screen_.IncomeHeaders(), screen_.IncomeCount(),
                        [this](size_t r) { return screen_.IncomeCells(r); });
  // The income row is reselected only if it still exists after the rebuild.
  if (income >= 0 && income < static_cast<int>(screen_.IncomeCount())) incomes_->selectRow(income);
  // The selections are read again after being restored, so the buttons follow what is really
  // selected, which is -1 when the old row is gone.
  const int selected_income = SelectedIncome();

  model_->Reset();
  // Fitting the columns to their contents measures every row, so it is skipped when there are 2000
  // persons or more.
  if (screen_.PersonCount() < 2000) persons_->resizeColumnsToContents();
  if (person >= 0 && person < static_cast<int>(screen_.PersonCount())) persons_->selectRow(person);
  const int selected_person = SelectedPerson();

  for (auto& [id, b] : buttons_)
    b->setEnabled(screen_.ButtonEnabled(id, selected_person, selected_income));
  buttons_[CAddChl736::kPersonAdd]->setText(Q(screen_.PersonAddText()));
  buttons_[CAddChl736::kPersonEdit]->setText(Q(screen_.PersonEditText()));
  // A focus request may name either a field or a button, so both maps are searched before the
  // request is cleared.
  if (screen_.Focus() > 0) {
    auto it = fields_.find(screen_.Focus());
    if (it != fields_.end()) it->second->setFocus();
    auto b = buttons_.find(screen_.Focus());
    if (b != buttons_.end()) b->second->setFocus();
    screen_.ClearFocus();
  }
  refreshing_ = false;
}

}  // namespace tarv::gui
