// The form 6 entry screen and its list offscreen, driven through their widgets: focus on the
// first field, a declaration typed with the keyboard alone, Enter never saving, a refusal
// putting the focus on its field, the saved state, "Печат" handing over the screen, and the
// list's edit and delete.
#include "gui/form6/add_tarv6_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "form6/d6_fixture.h"
#include "form6/d6_record.h"
#include "gui/form6/report6_dlg.h"

using namespace tarv;
using gui::CAddTarv6Dlg;

namespace {

// Builds a QString from a UTF-8 literal, for the Cyrillic captions, labels and messages compared
// below.
QString Utf(const char* s) { return QString::fromUtf8(s); }

// The D6Fixture supplies the database, directory, prompter and employer. d6 is declared before
// doc, so it is built before the constructor body uses it and outlives doc.
struct Fixture {
  Fixture() {
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", d6.dir.path()}, {"DOUT", d6.dir.path()}};
    doc = CTARV1Doc::Create(d6.db, settings);
  }
  test::D6Fixture d6;
  std::unique_ptr<CTARV1Doc> doc;
};

// The helpers below always send keys to whatever has the focus. The tests therefore follow the
// focus moves the way a user at the keyboard would.
QWidget* Focused() { return QApplication::focusWidget(); }

// Runs the event loop twice, so events queued while the first pass runs, such as focus moves, are
// handled before the next check.
void Settle() {
  QApplication::processEvents();
  QApplication::processEvents();
}

void Key(Qt::Key key) {
  QWidget* target = Focused();
  QVERIFY(target);
  QTest::keyClick(target, key);
  Settle();
}

// The focus is looked up again for every character, so characters typed after a focus jump go to
// the new widget. Each character is sent as text with Key_unknown, so digits, commas and minus
// signs reach the widget only as typed text.
void Keys(const QString& text) {
  for (const QChar c : text) {
    QWidget* target = Focused();
    QVERIFY(target);
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  Settle();
}

// Unlike a plain grab of a shown window, this neither shows the window nor processes events, so it
// captures the widget as it currently stands. The directory name is decoded with the local 8-bit
// encoding.
void Shot(QWidget& w, const char* name) {
  const QByteArray dir = qgetenv("TARV_SHOTS");
  if (!dir.isEmpty()) w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

}  // namespace

class AddTarv6DlgTest : public QObject {
  Q_OBJECT

 private slots:
  void KeyboardAloneEntersAndSavesADeclaration();
  void EnterOnSaveMovesOnAndDoesNotSave();
  void RefusalPutsTheFocusOnItsField();
  void AmountLeftWithACommaShowsThePoint();
  void SavedStateAndEditAgain();
  void PrintHandsOverTheScreenAsItStands();
  void ListEditsAndDeletes();
};

void AddTarv6DlgTest::KeyboardAloneEntersAndSavesADeclaration() {
  Fixture fx;
  CAddTarv6Dlg dlg(*fx.doc, fx.d6.prompter);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  Settle();
  QCOMPARE(dlg.windowTitle(), Utf("Декларация Обр.6 - Иван Петров"));
  // The code box of column 1 holds the focus as soon as the window appears, with no click.
  QCOMPARE(Focused(), dlg.CodeBox(1));
  Key(Qt::Key_Down);  // "0"
  QCOMPARE(dlg.YearBox(1)->currentText(), QStringLiteral("2026"));
  Key(Qt::Key_Return);
  QCOMPARE(Focused(), dlg.MonthBox(1));
  for (int i = 0; i < 5; ++i) Key(Qt::Key_Down);  // "Май"
  QCOMPARE(dlg.MonthBox(1)->currentText(), Utf("Май"));
  Key(Qt::Key_Return);
  QCOMPARE(Focused(), dlg.YearBox(1));
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);  // 2024
  Key(Qt::Key_Return);
  QCOMPARE(Focused(), dlg.KindBox(1));
  Key(Qt::Key_Down);  // kind 4
  QCOMPARE(dlg.KindBox(1)->currentText(), QStringLiteral("4"));
  Key(Qt::Key_Return);  // passes over "?"
  // With kind 4 the Return skips "?" and lands on amount 10.
  QCOMPARE(Focused(), dlg.AmountBox(1, 10));
  Keys("150");
  Key(Qt::Key_Return);
  // Return on amount 12 with nothing typed leaves it empty and moves on to 14.
  QCOMPARE(Focused(), dlg.AmountBox(1, 12));  // 11 is not allowed for kind 4
  Key(Qt::Key_Return);
  QCOMPARE(Focused(), dlg.AmountBox(1, 14));
  Keys("48,6");
  Key(Qt::Key_Return);
  // The comma typed as "48,6" is shown as a point once the field is left.
  QCOMPARE(dlg.AmountBox(1, 14)->text(), QStringLiteral("48.6"));
  QCOMPARE(Focused(), dlg.DateBox(1));
  Keys("31052024");
  Key(Qt::Key_Return);
  // Return on the date ends column 1, so the focus moves to column 2's code.
  QCOMPARE(Focused(), dlg.CodeBox(2));
  QCOMPARE(dlg.Field16Label()->text(),
           Utf("16.Удържан данък по чл.41а, чл.42 и чл.49, ал.5 от ЗДДФЛ"));
  Shot(dlg, "form6_entry");
  // Space presses the button that has the focus.
  dlg.button(Utf("Запис"))->setFocus();
  // Pressing Space on the focused "Запис" saves. Return on it does not (see the next test).
  Key(Qt::Key_Space);
  // An empty message list means no check refused the declaration. Otherwise the first message's
  // text becomes the failure note.
  QVERIFY2(fx.d6.prompter.messages.empty(),
           fx.d6.prompter.messages.empty() ? "" : fx.d6.prompter.messages[0].text.c_str());
  const std::optional<D6Record> stored = LoadD6Record(fx.d6.db, dlg.screen().ID());
  QVERIFY(stored);
  QCOMPARE(stored->columns[0].KOD_K, std::string("0"));
  QCOMPARE(stored->columns[0].KOD_PAYMENT, std::string("4"));
  QCOMPARE(stored->columns[0].MONTH_I, std::string("5"));
  QCOMPARE(stored->columns[0].YEAR_I, std::string("2024"));
  QCOMPARE(stored->columns[0].DATE_PAYMENT, std::string("31/05/2024"));
  // C is indexed from field 10: field 10 is C[0] (150), and field 14 is 14 − 10 = C[4] (48.6).
  QCOMPARE(stored->columns[0].C[0], 150.0);
  QCOMPARE(stored->columns[0].C[4], 48.6);
}

void AddTarv6DlgTest::EnterOnSaveMovesOnAndDoesNotSave() {
  Fixture fx;
  CAddTarv6Dlg dlg(*fx.doc, fx.d6.prompter);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  QPushButton* save = dlg.button(Utf("Запис"));
  save->setFocus();
  Settle();
  Key(Qt::Key_Return);
  // An empty message list here means no check ran, so nothing was saved.
  QVERIFY(fx.d6.prompter.messages.empty());  // no check ran: nothing was saved
  QVERIFY(Focused() != save);
  QVERIFY(dlg.isVisible());
}

// Column 2 gets a code, month and kind but no date.
void AddTarv6DlgTest::RefusalPutsTheFocusOnItsField() {
  Fixture fx;
  CAddTarv6Dlg dlg(*fx.doc, fx.d6.prompter);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  dlg.screen().SetCode(2, 1);
  dlg.screen().SetMonth(2, 5);
  dlg.screen().SetKind(2, 4);
  dlg.button(Utf("Запис"))->click();
  Settle();
  QCOMPARE(fx.d6.prompter.messages.size(), size_t(1));
  QCOMPARE(QString::fromStdString(fx.d6.prompter.messages[0].text),
           Utf("Некоректна дата на изплащане / начисляване.(Колона 2)"));
  QCOMPARE(QString::fromStdString(fx.d6.prompter.messages[0].caption), Utf("Декларация Обр.6"));
  QCOMPARE(Focused(), dlg.DateBox(2));
  QCOMPARE(fx.d6.db.Scalar("SELECT COUNT(*) FROM TARV6").AsInt(), int64_t(0));
}

// The Down and Return choose code "0" and move to the month. End jumps to the last month entry,
// 13.
void AddTarv6DlgTest::AmountLeftWithACommaShowsThePoint() {
  Fixture fx;
  CAddTarv6Dlg dlg(*fx.doc, fx.d6.prompter);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  Settle();
  Key(Qt::Key_Down);  // "0"
  Key(Qt::Key_Return);
  Key(Qt::Key_End);  // month "13"
  QCOMPARE(dlg.MonthBox(1)->currentText(), QStringLiteral("13"));
  Key(Qt::Key_Return);
  Key(Qt::Key_Return);  // the year stays 2026; month 13 has no kind
  QLineEdit* box = dlg.AmountBox(1, 10);
  QCOMPARE(Focused(), box);
  Keys("1,5");
  Key(Qt::Key_Return);
  // The comma becomes a point both in the box and in the value the screen holds.
  QCOMPARE(box->text(), QStringLiteral("1.5"));
  QCOMPARE(dlg.screen().Amount(1, 10), std::string("1.5"));
  QCOMPARE(Focused(), dlg.AmountBox(1, 12));
  Keys("-5");
  Key(Qt::Key_Return);
  QCOMPARE(QString::fromStdString(fx.d6.prompter.messages.back().text), Utf("Некоректна стойност"));
  // A negative amount is refused with "Некоректна стойност" and the focus stays on amount 12.
  QCOMPARE(Focused(), dlg.AmountBox(1, 12));
}

void AddTarv6DlgTest::SavedStateAndEditAgain() {
  Fixture fx;
  CAddTarv6Dlg dlg(*fx.doc, fx.d6.prompter);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  CAddTarv6& s = dlg.screen();
  s.SetCode(1, 2);
  s.SetYear(1, 2024);
  s.SetMonth(1, 13);
  s.SetAmount(1, 10, "100");
  dlg.button(Utf("Запис"))->click();
  Settle();
  // After saving, "Запис" is hidden and "Редакция" is shown. The fields are disabled while "Печат"
  // stays enabled.
  QVERIFY(s.Saved());
  QVERIFY(dlg.button(Utf("Запис"))->isHidden());
  QVERIFY(!dlg.button(Utf("Редакция"))->isHidden());
  QVERIFY(!dlg.CodeBox(1)->isEnabled());
  QVERIFY(!dlg.AmountBox(1, 10)->isEnabled());
  QVERIFY(dlg.button(Utf("Печат"))->isEnabled());
  Shot(dlg, "form6_saved");
  dlg.button(Utf("Редакция"))->click();
  Settle();
  QVERIFY(dlg.CodeBox(1)->isEnabled());
  QVERIFY(dlg.AmountBox(1, 10)->isEnabled());
  // "Редакция" enables the fields again, but amount 11 stays disabled here.
  QVERIFY(!dlg.AmountBox(1, 11)->isEnabled());
  QVERIFY(!dlg.button(Utf("Запис"))->isHidden());
  dlg.button(Utf("Запис"))->click();
  // Saving again leaves one row in TARV6, so the second save does not add a record.
  QCOMPARE(fx.d6.db.Scalar("SELECT COUNT(*) FROM TARV6").AsInt(), int64_t(1));
}

void AddTarv6DlgTest::PrintHandsOverTheScreenAsItStands() {
  Fixture fx;
  CAddTarv6Dlg dlg(*fx.doc, fx.d6.prompter);
  std::optional<D6PrintPage> printed;
  // The printer callback receives the page. The dialog is never shown, and nothing is saved first.
  dlg.set_printer([&](const D6PrintPage& page) { printed = page; });
  dlg.screen().SetCode(3, 1);
  dlg.screen().SetYear(3, 2025);
  dlg.screen().SetMonth(3, 13);
  dlg.screen().SetAmount(3, 14, "9.99");
  dlg.button(Utf("Печат"))->click();
  QVERIFY(printed);
  bool found = false;
  for (const D6PrintText& t : printed->texts) {
    if (t.text == "9.99") {
      found = true;
      // The printed 9.99 must sit where D6ValueCell places field 14 of column 3.
      QCOMPARE(t.cell.left, D6ValueCell(14, 3).left);
      QCOMPARE(t.cell.top, D6ValueCell(14, 3).top);
    }
  }
  QVERIFY(found);
  QCOMPARE(fx.d6.db.Scalar("SELECT COUNT(*) FROM TARV6").AsInt(), int64_t(0));  // nothing stored
}

void AddTarv6DlgTest::ListEditsAndDeletes() {
  Fixture fx;
  // Three declarations for the same employer, differing only in month (5, 6, 7), give the list
  // three rows.
  for (const char* month : {"5", "6", "7"}) {
    D6Record r;
    r.EIK = fx.d6.employer.EIK;
    r.columns[0] = {"0", "4", month, "2024", "31/05/2024", {}};
    r.DATE_CREATE = "2024/06/01 09:30";
    InsertD6Record(fx.d6.db, r);
  }
  gui::CReport6Dlg list(*fx.doc, fx.d6.prompter);
  list.show();
  QVERIFY(QTest::qWaitForWindowExposed(&list));
  QCOMPARE(list.list()->model()->rowCount(), 3);
  QCOMPARE(list.list()->model()->headerData(0, Qt::Horizontal).toString(), Utf("ИЗПРАТЕН"));
  Shot(list, "form6_list");
  int64_t edited = -1;
  // The editor callback receives the selected row's ID and changes that record's month to 9
  // directly in the database. The list must then reload to show it.
  list.set_editor([&](int64_t id) {
    edited = id;
    fx.d6.db.Execute("UPDATE TARV6 SET MONTH_I1 = '9' WHERE ID = ?", {id});
  });
  list.list()->selectRow(1);
  list.button(Utf("Редакция"))->click();
  QCOMPARE(edited, list.screen().Row(1).ID);
  QCOMPARE(list.list()->model()->index(1, 3).data().toString(), QStringLiteral("9"));
  // After the reload the list still shows the edited month in column 3 and keeps row 1 selected.
  QCOMPARE(list.list()->selectionModel()->selectedRows().front().row(), 1);

  // Answers the delete confirmation with Yes.
  fx.d6.prompter.answers = {Answer::kYes};
  list.button(Utf("Изтриване"))->click();
  QCOMPARE(list.list()->model()->rowCount(), 2);
  QCOMPARE(fx.d6.db.Scalar("SELECT COUNT(*) FROM TARV6").AsInt(), int64_t(2));
  // After the delete no row is selected, so "Изтриване" is disabled.
  QVERIFY(!list.button(Utf("Изтриване"))->isEnabled());
}

QTEST_MAIN(AddTarv6DlgTest)
#include "add_tarv6_dlg_test.moc"
