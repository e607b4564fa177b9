// The entry sheet offscreen, driven through its widgets: page 1 to "Запази", a failed rule
// putting the focus on its field, Enter moving between fields, a declaration typed by the
// keyboard alone, "Отказ" asking, "Продължение" keeping the period, and the declaration
// list's edit and delete.
#include "gui/form1/input_data_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "form1/d1_record.h"
#include "form1/rules_fixture.h"
#include "gui/form1/declaration_list_dlg.h"
#include "support/test_support.h"

using namespace tarv;
using gui::CInputDataDlg;

namespace {

QString Utf(const char* s) { return QString::fromUtf8(s); }

// Makes 121212121 the current employer, with a PNOID row for 2021, on the database that
// RulesFixture holds; the sheet's EIK field is filled from this employer.
struct Fixture {
  Fixture() {
    db().Execute("INSERT INTO EMPLOYER (EIK, NAME, ZGVRS, LAST) VALUES ('121212121', 'Ф', 0, -1)");
    db().Execute("INSERT INTO PNOID (EIK, YEAR, PNOID) VALUES ('121212121', '2021', '01')");
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
    doc = CTARV1Doc::Create(db(), settings);
  }
  // `rules` is declared first, so it is built before `doc` and destroyed after it.
  Database& db() { return rules.db(); }

  test::RulesFixture rules;
  test::TempDir dir;
  std::unique_ptr<CTARV1Doc> doc;
  test::ScriptedPrompter prompter;
};

// Yields null when the field's widget is not a line edit; Type checks for that.
QLineEdit* Edit(CInputDataDlg& dlg, D1Field field) {
  return qobject_cast<QLineEdit*>(dlg.FieldWidget(field));
}

// Types into a field as the user does: focus, keys, then Enter (which moves on).
void Type(CInputDataDlg& dlg, D1Field field, const QString& text) {
  QLineEdit* edit = Edit(dlg, field);
  // A failed QVERIFY returns from this helper only, not from the calling test, though the failure
  // is still recorded.
  QVERIFY(edit);
  QVERIFY2(edit->isEnabled() && edit->isVisible(), qPrintable(QString::number(int(field))));
  edit->setFocus();
  // Selecting everything first makes the typed text replace whatever the field held.
  edit->selectAll();
  // Key by key, with the character as the event's text (keyClicks takes Latin-1 only).
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  // A full code box has moved on by itself.
  if (edit->hasFocus()) QTest::keyClick(edit, Qt::Key_Return);
  // Lets queued focus changes and the checks set off by typing land before the caller looks.
  QApplication::processEvents();
}

// ---- The keyboard alone: every key goes to the widget that has the focus.
QWidget* Focused() { return QApplication::focusWidget(); }

void Settle() {
  QApplication::processEvents();  // the focus a page or a refusal asks for comes in a timer
  // A second pass delivers what a handler may post during the first, such as the focus a page asks
  // for.
  QApplication::processEvents();
}

// Each character goes to whatever widget holds the focus at that moment, settling after every key;
// this is how Keys("01") fills C12 and ends on C121.
void Keys(const QString& text) {
  for (const QChar c : text) {
    QWidget* target = Focused();
    QVERIFY(target);
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    Settle();
  }
}

void Press(Qt::Key key) {
  QWidget* target = Focused();
  QVERIFY(target);
  QTest::keyClick(target, key);
  Settle();
}

// Enter, as often as it takes (and never more than `limit` times) to reach `target`.
void EnterUntil(QWidget* target, int limit = 25) {
  // Stops as soon as the target has the focus; on failure, QVERIFY2 names the class of the widget
  // that holds it.
  for (int i = 0; i < limit && Focused() != target; ++i) Press(Qt::Key_Return);
  QVERIFY2(Focused() == target, Focused() ? qPrintable(Focused()->metaObject()->className()) : "");
}

// findText needs an exact match; setCurrentIndex does not emit activated, which Qt sends only for
// user choices, so the signal is emitted by hand for the sheet to react.
void Choose(CInputDataDlg& dlg, D1Field field, const QString& text) {
  auto* combo = qobject_cast<QComboBox*>(dlg.FieldWidget(field));
  QVERIFY(combo);
  const int index = combo->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

void Click(CInputDataDlg& dlg, const char* caption) {
  QPushButton* b = dlg.button(Utf(caption));
  QVERIFY(b);
  // A hidden or disabled button fails here, before mouseClick would quietly do nothing.
  QVERIFY(b->isVisible() && b->isEnabled());
  QTest::mouseClick(b, Qt::LeftButton);
  QApplication::processEvents();
}

}  // namespace

class InputDataDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void SheetIsDrivenFromPage1ToSaving();
  void KeyboardAloneTypesADeclarationThroughFivePages();
  void EnterOnPage5NeverDiscards();
  void CancelAsksBeforeDiscardingEnteredData();
  void ContinueKeepsTheMonthAndYearJustUsed();
  void ListEditsAndDeletesTheChosenRow();
};

void InputDataDlgTest::SheetIsDrivenFromPage1ToSaving() {
  Fixture fx;
  CInputDataDlg dlg(*fx.doc, fx.prompter, CInputDataDlg::Mode::kNew, -1);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  QCOMPARE(dlg.windowTitle(), Utf("ДЕКЛАРАЦИЯ Обр.1"));
  QCOMPARE(Edit(dlg, D1Field::kEik)->text(), Utf("121212121"));
  QVERIFY(!dlg.button(Utf("Предходен"))->isEnabled());

  Choose(dlg, D1Field::kYear, "2021");
  Choose(dlg, D1Field::kMonth, Utf("Март"));
  Type(dlg, D1Field::kIdentifier, "7501010010");
  // Enter moved on to the next control.
  QVERIFY(!Edit(dlg, D1Field::kIdentifier)->hasFocus());

  // A failed rule: the message, and the focus on the family name.
  Click(dlg, "Следващ");
  QTRY_VERIFY(Edit(dlg, D1Field::kFamily)->hasFocus());
  QCOMPARE(dlg.CurrentPage(), 0);
  QCOMPARE(fx.prompter.Texts(), std::vector<std::string>{"Полето 'Фамилия' трябва да е попълнено"});

  Type(dlg, D1Field::kFamily, Utf("ИВАНОВ"));
  Type(dlg, D1Field::kInitials, Utf("ИП"));
  Click(dlg, "Следващ");
  QCOMPARE(dlg.CurrentPage(), 1);
  // The title carries the EGN, the family name and initials, and the period as year followed by a
  // two-digit month.
  QCOMPARE(dlg.windowTitle(),
           Utf("Обр.1 - СТРАНИЦА 2 - ЕГН:7501010010 Име ИВАНОВ ИП за период:202103"));

  Type(dlg, D1Field::kC12, "01");
  QCOMPARE(Edit(dlg, D1Field::kC123)->text(), Utf("01"));  // the employer's activity
  Choose(dlg, D1Field::kC121, "3");
  Type(dlg, D1Field::kC122, "0111");
  Click(dlg, "Следващ");
  QCOMPARE(dlg.CurrentPage(), 2);

  QVERIFY(!dlg.FieldWidget(D1Field::kP1)->isVisible());  // hidden from 2017
  // March 2021 has 23 weekdays (March 1 is a Monday), so P2 gets 2 and P3 gets 3; with 8 and 8 in
  // P4 and P5, C16 is stored as 02388.
  const int wm = test::WeekdayCount(2021, 3);
  Type(dlg, D1Field::kP2, QString::number(wm / 10));
  Type(dlg, D1Field::kP3, QString::number(wm % 10));
  Type(dlg, D1Field::kP4, "8");
  Type(dlg, D1Field::kP5, "8");
  Type(dlg, D1Field::kC161, QString::number(wm));
  Type(dlg, D1Field::kC167, QString::number(wm * 8));
  Click(dlg, "Следващ");
  QCOMPARE(dlg.CurrentPage(), 3);

  auto* rate = qobject_cast<QComboBox*>(dlg.FieldWidget(D1Field::kC2201));
  QCOMPARE(rate->currentText(), Utf("14.6"));
  QVERIFY(!dlg.FieldWidget(D1Field::kC17)->isEnabled());
  // A comma typed as the decimal sign is shown as a point, and the value is stored as 1000.5.
  Type(dlg, D1Field::kC21, "1000,50");
  QCOMPARE(Edit(dlg, D1Field::kC21)->text(), Utf("1000.50"));
  Click(dlg, "Следващ");
  QCOMPARE(dlg.CurrentPage(), 4);
  // Page index 4 is the last page, so it has no "Следващ".
  QVERIFY(!dlg.button(Utf("Следващ"))->isVisible());

  Type(dlg, D1Field::kC29, "1000.50");
  Choose(dlg, D1Field::kC30, "0");
  Type(dlg, D1Field::kC31, "800");
  // The continue box starts ticked; unticking it leaves FurtherEntry false once the sheet is
  // saved.
  QVERIFY(dlg.BoxWidget(SheetBox::kContinue)->isChecked());
  dlg.BoxWidget(SheetBox::kContinue)->click();
  QVERIFY(!dlg.sheet().Box(SheetBox::kContinue));
  Click(dlg, "Запази");
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QVERIFY(!dlg.sheet().FurtherEntry());
  // The one message is the earlier family-name refusal, so saving added none.
  QCOMPARE(fx.prompter.messages.size(), size_t{1});

  const auto row = LoadD1Record(fx.db(), dlg.sheet().ID());
  QVERIFY(row);
  QCOMPARE(row->EGN, std::string("7501010010"));
  QCOMPARE(row->MONTH, std::string("3"));
  QCOMPARE(row->C16, std::string("02388"));
  QCOMPARE(row->C21, 1000.5);
  QCOMPARE(row->C2201, 14.6);
  QCOMPARE(fx.db().Scalar("SELECT FAMILY FROM PEOPLE WHERE EGN = '7501010010'").AsText(),
           std::string("ИВАНОВ"));
}

// A declaration of March 2021 typed with keys only: each page opens on its first field, full
// code boxes move on by themselves, Enter walks the fields and then presses "Следващ" or
// "Запази", names turn to capitals.
void InputDataDlgTest::KeyboardAloneTypesADeclarationThroughFivePages() {
  Fixture fx;
  CInputDataDlg dlg(*fx.doc, fx.prompter, CInputDataDlg::Mode::kNew, -1);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  Settle();
  // A new sheet opens with the focus on the correction field, and Enter walks to the month from
  // there.
  QCOMPARE(Focused(), dlg.FieldWidget(D1Field::kCorrection));

  Press(Qt::Key_Return);
  QCOMPARE(Focused(), dlg.FieldWidget(D1Field::kMonth));
  // Typing the first letters into the month box picks "Март", which makes the sheet's month 3.
  Keys(Utf("Мар"));
  Press(Qt::Key_Return);
  QCOMPARE(Focused(), dlg.FieldWidget(D1Field::kYear));
  Keys("2021");
  QCOMPARE(dlg.sheet().Month(), 3);
  QCOMPARE(dlg.sheet().Year(), 2021);
  EnterUntil(dlg.FieldWidget(D1Field::kIdentifier));
  Keys("7501010010");
  Press(Qt::Key_Return);  // passes "Персонал" by
  QCOMPARE(Focused(), dlg.FieldWidget(D1Field::kFamily));
  Keys(Utf("иванов"));
  // Lower-case letters typed into the name are stored as capitals.
  QCOMPARE(Edit(dlg, D1Field::kFamily)->text(), Utf("ИВАНОВ"));
  Press(Qt::Key_Return);
  Keys(Utf("ип"));
  Press(Qt::Key_Return);
  QCOMPARE(Focused(), dlg.button(Utf("Следващ")));
  Press(Qt::Key_Return);
  QCOMPARE(dlg.CurrentPage(), 1);

  QCOMPARE(Focused(), dlg.FieldWidget(D1Field::kC12));
  Keys("01");  // full: on to 12.1, past its "?"
  QCOMPARE(Focused(), dlg.FieldWidget(D1Field::kC121));
  Keys("3");
  Press(Qt::Key_Return);
  QCOMPARE(Focused(), dlg.FieldWidget(D1Field::kC122));
  Keys("0111");
  QCOMPARE(Focused(), dlg.FieldWidget(D1Field::kC123));
  QCOMPARE(Edit(dlg, D1Field::kC123)->text(), Utf("01"));
  EnterUntil(dlg.button(Utf("Следващ")));
  Press(Qt::Key_Return);
  QCOMPARE(dlg.CurrentPage(), 2);

  QCOMPARE(Focused(), dlg.FieldWidget(D1Field::kP2));  // 16 position 1 is hidden from 2017
  const int wm = test::WeekdayCount(2021, 3);
  // Each of the four boxes takes one digit and moves on when full, so "2388" lands in P2 to P5 and
  // the focus ends on C161.
  Keys(QString::number(wm / 10) + QString::number(wm % 10) + "88");  // four one-digit boxes
  QCOMPARE(Focused(), dlg.FieldWidget(D1Field::kC161));
  Keys(QString::number(wm));
  EnterUntil(dlg.FieldWidget(D1Field::kC167));
  Keys(QString::number(wm * 8));
  EnterUntil(dlg.button(Utf("Следващ")));
  Press(Qt::Key_Return);
  QCOMPARE(dlg.CurrentPage(), 3);

  // Page index 3 opens on its first editable field, not on a button, so Enter starts walking its
  // fields.
  QVERIFY(!qobject_cast<QPushButton*>(Focused()));
  QCOMPARE(Focused(), dlg.FieldWidget(dlg.sheet().FirstEditableField()));
  EnterUntil(dlg.FieldWidget(D1Field::kC21));
  Keys("1000,50");
  EnterUntil(dlg.button(Utf("Следващ")));
  QCOMPARE(Edit(dlg, D1Field::kC21)->text(), Utf("1000.50"));
  Press(Qt::Key_Return);
  QCOMPARE(dlg.CurrentPage(), 4);

  QCOMPARE(Focused(), dlg.FieldWidget(D1Field::kC29));
  Keys("1000.50");
  Press(Qt::Key_Return);
  QCOMPARE(Focused(), dlg.FieldWidget(D1Field::kC30));
  Keys("0");
  EnterUntil(dlg.FieldWidget(D1Field::kC31));
  Keys("800");
  EnterUntil(dlg.BoxWidget(SheetBox::kContinue));
  // Space toggles the focused continue box off; Enter then reaches "Запази", and one more Enter
  // saves.
  Press(Qt::Key_Space);
  QVERIFY(!dlg.sheet().Box(SheetBox::kContinue));
  Press(Qt::Key_Return);
  QCOMPARE(Focused(), dlg.button(Utf("Запази")));
  Press(Qt::Key_Return);

  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  // No rule refused any page along the way, so the prompter shows nothing.
  QVERIFY(fx.prompter.messages.empty());
  const auto row = LoadD1Record(fx.db(), dlg.sheet().ID());
  QVERIFY(row);
  QCOMPARE(row->EGN, std::string("7501010010"));
  QCOMPARE(row->YEAR + "/" + row->MONTH, std::string("2021/3"));
  QCOMPARE(row->C122, std::string("0111"));
  QCOMPARE(row->C16, std::string("02388"));
  QCOMPARE(row->C21, 1000.5);
  QCOMPARE(row->C31, 800.0);
  // Family name and initials are joined in SQL; "ИВАНОВИП" shows that both were stored in
  // capitals.
  QCOMPARE(fx.db().Scalar("SELECT FAMILY || INITIALS FROM PEOPLE").AsText(),
           std::string("ИВАНОВИП"));
}

// Walks a sheet of March 2021 to page 5 through its widgets.
void ToPage5(Fixture& fx, CInputDataDlg& dlg) {
  dlg.show();
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  Choose(dlg, D1Field::kYear, "2021");
  Choose(dlg, D1Field::kMonth, Utf("Март"));
  Type(dlg, D1Field::kIdentifier, "7501010010");
  Type(dlg, D1Field::kFamily, Utf("ИВАНОВ"));
  Type(dlg, D1Field::kInitials, Utf("ИП"));
  Click(dlg, "Следващ");
  Type(dlg, D1Field::kC12, "01");
  Choose(dlg, D1Field::kC121, "3");
  Type(dlg, D1Field::kC122, "0111");
  Click(dlg, "Следващ");
  const int wm = test::WeekdayCount(2021, 3);
  Type(dlg, D1Field::kP2, QString::number(wm / 10));
  Type(dlg, D1Field::kP3, QString::number(wm % 10));
  Type(dlg, D1Field::kP4, "8");
  Type(dlg, D1Field::kP5, "8");
  Type(dlg, D1Field::kC161, QString::number(wm));
  Type(dlg, D1Field::kC167, QString::number(wm * 8));
  Click(dlg, "Следващ");
  Type(dlg, D1Field::kC21, "1000");
  Click(dlg, "Следващ");
  QCOMPARE(dlg.CurrentPage(), 4);
  QCOMPARE(fx.prompter.messages.size(), size_t{0});
  Settle();
}

// Enter on every control of page 5 walks to "Запази" (never to "Отказ") and saves.
void InputDataDlgTest::EnterOnPage5NeverDiscards() {
  Fixture fx;
  CInputDataDlg dlg(*fx.doc, fx.prompter, CInputDataDlg::Mode::kNew, -1);
  ToPage5(fx, dlg);
  QCOMPARE(Focused(), dlg.FieldWidget(D1Field::kC29));
  Keys("1000");
  QPushButton* cancel = dlg.button(Utf("Отказ"));
  // At most 12 presses; each one is checked not to land on "Отказ" or to close the dialog before
  // "Запази" is reached.
  for (int i = 0; i < 12 && Focused() != dlg.button(Utf("Запази")); ++i) {
    QVERIFY(Focused() != cancel);
    Press(Qt::Key_Return);
    QVERIFY(dlg.isVisible());
  }
  QCOMPARE(Focused(), dlg.button(Utf("Запази")));
  // "Отказ" is neither default nor auto-default, so Enter in a field never presses it.
  QVERIFY(!cancel->autoDefault() && !cancel->isDefault());
  Press(Qt::Key_Return);
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QVERIFY(dlg.sheet().Saved());
  // Saving writes exactly one TARV1 row.
  QCOMPARE(fx.db().Scalar("SELECT COUNT(*) FROM TARV1").AsInt(), int64_t{1});
}

void InputDataDlgTest::CancelAsksBeforeDiscardingEnteredData() {
  Fixture fx;
  {
    // Nothing entered: "Отказ" closes at once.
    CInputDataDlg dlg(*fx.doc, fx.prompter, CInputDataDlg::Mode::kNew, -1);
    // An empty sheet closes on "Отказ" without asking.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    Click(dlg, "Отказ");
    QVERIFY(!dlg.isVisible());
    QVERIFY(fx.prompter.messages.empty());
  }
  CInputDataDlg dlg(*fx.doc, fx.prompter, CInputDataDlg::Mode::kNew, -1);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  Type(dlg, D1Field::kIdentifier, "7501010010");
  // Answers are handed out in order, one for each question; "Нет" here keeps the sheet open with
  // what was typed.
  fx.prompter.answers = {Answer::kNo};
  Click(dlg, "Отказ");
  QCOMPARE(fx.prompter.messages.size(), size_t{1});
  QCOMPARE(fx.prompter.messages[0].text, std::string(kDiscardSheetQuestion));
  QCOMPARE(fx.prompter.messages[0].buttons, MessageButtons::kYesNo);
  QVERIFY(dlg.isVisible());
  QCOMPARE(Edit(dlg, D1Field::kIdentifier)->text(), Utf("7501010010"));

  // Escape asks the same; "Да" discards.
  fx.prompter.answers = {Answer::kYes};
  // Escape asks the same question; answered "Да", the dialog closes as Rejected and nothing
  // reaches TARV1.
  QTest::keyClick(Edit(dlg, D1Field::kFamily), Qt::Key_Escape);
  QCOMPARE(fx.prompter.messages.size(), size_t{2});
  QVERIFY(!dlg.isVisible());
  QCOMPARE(dlg.result(), int(QDialog::Rejected));
  QCOMPARE(fx.db().Scalar("SELECT COUNT(*) FROM TARV1").AsInt(), int64_t{0});
}

void InputDataDlgTest::ContinueKeepsTheMonthAndYearJustUsed() {
  Fixture fx;
  {
    CInputDataDlg dlg(*fx.doc, fx.prompter, CInputDataDlg::Mode::kNew, -1);
    ToPage5(fx, dlg);
    Type(dlg, D1Field::kC29, "1000");
    Choose(dlg, D1Field::kC30, "0");
    QVERIFY(dlg.BoxWidget(SheetBox::kContinue)->isChecked());
    // Saving with the continue box ticked sets FurtherEntry, and the next new sheet starts on
    // March 2021 with the identifier empty.
    Click(dlg, "Запази");
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(dlg.sheet().FurtherEntry());
  }
  {
    CInputDataDlg next(*fx.doc, fx.prompter, CInputDataDlg::Mode::kNew, -1);
    QCOMPARE(next.sheet().Month(), 3);
    QCOMPARE(next.sheet().Year(), 2021);
    QCOMPARE(qobject_cast<QComboBox*>(next.FieldWidget(D1Field::kMonth))->currentText(),
             Utf("Март"));
    QVERIFY(next.sheet().Text(D1Field::kIdentifier).empty());
    next.show();
    QVERIFY(QTest::qWaitForWindowActive(&next));
    // Cancelling a sheet with nothing entered also drops the kept period, so a later fresh sheet
    // is not on 2021/3.
    Click(next, "Отказ");  // nothing entered: closed, and the period is forgotten
  }
  CInputDataDlg fresh(*fx.doc, fx.prompter, CInputDataDlg::Mode::kNew, -1);
  QVERIFY(fresh.sheet().Year() != 2021 || fresh.sheet().Month() != 3);
}

void InputDataDlgTest::ListEditsAndDeletesTheChosenRow() {
  Fixture fx;
  D1Record r;
  r.EIK = "121212121";
  r.EGN = "7501010010";
  r.YEAR = "2021";
  r.MONTH = "3";
  r.K_KOR = "0";
  r.C12 = "01";
  // Two records for the same period that differ only by EGN, so the asker below is offered exactly
  // one period.
  const int64_t first = InsertD1Record(fx.db(), r);
  r.EGN = "8001010010";
  const int64_t second = InsertD1Record(fx.db(), r);

  gui::CListD1Dlg dlg(*fx.doc, fx.prompter);
  QCOMPARE(dlg.windowTitle(), Utf("Справка за въведени декларации Обр.1"));
  // Answers with the only period offered, or cancels when there is not exactly one.
  dlg.set_period_asker([](CPeriodChoice& choice) -> std::optional<D1Period> {
    return choice.RowCount() == 1 ? std::optional<D1Period>(choice.Row(0)) : std::nullopt;
  });
  std::vector<int64_t> edited;
  // The editor stands in for the entry sheet: it records the ID it is given and returns true.
  dlg.set_editor([&](int64_t id) {
    edited.push_back(id);
    return true;
  });
  QVERIFY(!dlg.button(Utf("Редакция"))->isEnabled());
  dlg.button(Utf("За период"))->click();
  QCOMPARE(dlg.list()->model()->rowCount(), 2);
  QCOMPARE(dlg.list()->model()->columnCount(), 62);
  QCOMPARE(dlg.list()->model()->headerData(4, Qt::Horizontal).toString(), Utf("ЕГН"));

  // The list is expected to show the second inserted record in row 1, which is why editing that
  // row passes `second`.
  dlg.list()->selectRow(1);
  QVERIFY(dlg.button(Utf("Редакция"))->isEnabled());
  dlg.button(Utf("Редакция"))->click();
  QCOMPARE(edited, std::vector<int64_t>{second});

  dlg.list()->selectRow(0);
  // "Да" confirms the delete: row 0's record leaves both the list and the database, and the other
  // record stays.
  fx.prompter.answers = {Answer::kYes};
  dlg.button(Utf("Изтриване"))->click();
  QCOMPARE(dlg.list()->model()->rowCount(), 1);
  QVERIFY(!LoadD1Record(fx.db(), first));
  QVERIFY(LoadD1Record(fx.db(), second));
}

QTEST_MAIN(InputDataDlgTest)
#include "input_data_dlg_test.moc"
