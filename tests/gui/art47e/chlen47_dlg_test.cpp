// The Art. 47e list and entry screens offscreen: the list shows the stored statement, writes it
// with "Запис в XML" and hides it after "Изтриване"; the entry screen is worked from the
// keyboard from the year to "Запис", and a stored statement opens with its rows.
#include "gui/art47e/chlen47_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "art47e/art47e_fixture.h"
#include "gui/art47e/add_chl47_dlg.h"
#include "gui/art47e/check_chl47_dlg.h"

using namespace tarv;

namespace {

struct Fixture {
  Fixture() {
    a47.db.Execute("UPDATE EMPLOYER SET LAST = -1");
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", a47.dir.path()}, {"DOUT", a47.dir.path()}};
    doc = CTARV1Doc::Create(a47.db, settings);
  }
  test::Art47Fixture a47;
  std::unique_ptr<CTARV1Doc> doc;
};

// Shows the widget, makes it the active window and processes pending events, so that focus and
// layout are settled before the test reads them.
void Show(QWidget& w) {
  w.show();
  QApplication::setActiveWindow(&w);
  QApplication::processEvents();
}

// Writes a grab of the widget only when A47_SHOT_DIR is set; without it the test saves nothing.
void Shot(QWidget& w, const char* name) {
  if (qEnvironmentVariableIsSet("A47_SHOT_DIR")) {
    w.grab().save(qEnvironmentVariable("A47_SHOT_DIR") + "/" + name);
  }
}

// Types any text, Cyrillic included, key by key.
void Type(QWidget* w, const QString& text) {
  // Each character is sent with Qt::Key_unknown and the character as its text, so that letters
  // with no Qt key code still arrive as typed input.
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Processes events first, so that focus moves queued by the last key click are applied before the
// focus widget is read.
QWidget* Focused() {
  QApplication::processEvents();
  return QApplication::focusWidget();
}

class Chlen47DlgTest : public QObject {
  Q_OBJECT
 private slots:
  // A stored statement shows as one list row, exports byte for byte as the golden file, and after
  // a confirmed delete leaves the list while its row stays in CHL47.
  void ListExportsAndSoftDeletes() {
    Fixture f;
    test::StoreGoldenChl47(f.a47.db);
    gui::CChlen47Dlg dlg(*f.doc, f.a47.prompter);
    Show(dlg);
    QCOMPARE(dlg.list()->model()->rowCount(), 1);
    QCOMPARE(dlg.list()->model()->index(0, 1).data().toString(), QStringLiteral("7"));
    Shot(dlg, "chlen47.png");
    const std::string out = f.a47.dir.File("SPR47.xml");
    // The scripted prompter answers the save dialog with this path.
    f.a47.prompter.file_names = {out};
    dlg.button(QStringLiteral("Запис в XML"))->click();
    QCOMPARE(test::ReadFileBytes(out), test::GoldenChl47File());
    // Answers the delete confirmation with Yes.
    f.a47.prompter.answers = {Answer::kYes};
    dlg.button(QStringLiteral("Изтриване"))->click();
    QCOMPARE(dlg.list()->model()->rowCount(), 0);
    // The row is still in the table, marked DELETED = -1, rather than removed.
    QCOMPARE(f.a47.db.Scalar("SELECT DELETED FROM CHL47").AsInt(), int64_t{-1});
  }

  // A stored statement whose rows cannot be read is not opened: the error is shown and exec()
  // returns at once, so nothing can be saved over the stored rows.
  void AStoredStatementThatCannotBeReadIsNotOpened() {
    Fixture f;
    const int64_t id = test::StoreGoldenChl47(f.a47.db);
    // With the details table renamed, reading the stored rows fails.
    f.a47.db.Execute("ALTER TABLE CHL47_DETAILS RENAME TO CHL47_DETAILS_AWAY");
    const std::string year = f.a47.db.Scalar("SELECT YEAR_D FROM CHL47").AsText();
    gui::CAddChl47Dlg stored(*f.doc, f.a47.prompter, id, year);
    QCOMPARE(stored.exec(), int(QDialog::Rejected));
    // Exactly one message, the read error, is shown.
    QCOMPARE(f.a47.prompter.messages.size(), size_t{1});
  }

  // A new statement, ID -1 with no year, is entered by keys only, saved, and then reopened by its
  // ID and year.
  void EntryWorksFromTheKeyboard() {
    Fixture f;
    gui::CAddChl47Dlg dlg(*f.doc, f.a47.prompter, -1, {});
    Show(dlg);
    const Chl47Part two = kChl47Part2;
    QCOMPARE(Focused(), static_cast<QWidget*>(dlg.year()));
    // The part 2 fields stay disabled until a year is chosen.
    QVERIFY(!dlg.field(two, 1)->isEnabled());
    // Key_Down on the year selects the year before the current one.
    QTest::keyClick(dlg.year(), Qt::Key_Down);
    QCOMPARE(dlg.year()->currentText(), QString::number(QDate::currentDate().year() - 1));
    QVERIFY(dlg.field(two, 1)->isEnabled());
    QTest::keyClick(dlg.year(), Qt::Key_Return);
    QCOMPARE(Focused(), dlg.field(two, 1));
    QTest::keyClick(dlg.field(two, 1), Qt::Key_Down);  // correction "0"
    QCOMPARE(Focused(), dlg.field(two, 2));
    QTest::keyClick(dlg.field(two, 2), Qt::Key_Down);  // type "0-ЕГН"
    QCOMPARE(Focused(), dlg.field(two, 3));
    // The "x" is dropped, so only the ten digits are kept.
    QTest::keyClicks(dlg.field(two, 3), QStringLiteral("75x01010010"));
    QCOMPARE(static_cast<QLineEdit*>(dlg.field(two, 3))->text(), QStringLiteral("7501010010"));
    // Field 4 opens only after field 3 is confirmed with Return.
    QVERIFY(!dlg.field(two, 4)->isEnabled());
    QTest::keyClick(dlg.field(two, 3), Qt::Key_Return);
    QCOMPARE(Focused(), dlg.field(two, 4));
    QVERIFY(dlg.add(two)->isEnabled());
    Type(dlg.field(two, 4), QStringLiteral("иван"));
    // Lower-case letters are turned to upper case as they are typed.
    QCOMPARE(static_cast<QLineEdit*>(dlg.field(two, 4))->text(), QStringLiteral("ИВАН"));
    // Focus is set straight on field 7, skipping the fields in between.
    static_cast<QLineEdit*>(dlg.field(two, 7))->setFocus();
    QTest::keyClicks(dlg.field(two, 7), QStringLiteral("5000"));
    // "5000" is refused because the value must be above 5000.00; the message is shown and the
    // focus stays in field 7.
    QTest::keyClick(dlg.field(two, 7), Qt::Key_Return);  // refused: the focus stays
    QCOMPARE(f.a47.prompter.messages.back().text,
             std::string("Стойноста на поле 7 трябва да превишава 5000.00 лв."));
    QCOMPARE(Focused(), dlg.field(two, 7));
    // Appending ",5" gives "5000,5"; the comma becomes a dot, 5000.5 passes the limit and the
    // focus moves to field 8.
    QTest::keyClicks(dlg.field(two, 7), QStringLiteral(",5"));
    QTest::keyClick(dlg.field(two, 7), Qt::Key_Return);
    QCOMPARE(static_cast<QLineEdit*>(dlg.field(two, 7))->text(), QStringLiteral("5000.5"));
    QCOMPARE(Focused(), dlg.field(two, 8));
    Shot(dlg, "add_chl47.png");
    dlg.add(two)->click();
    QCOMPARE(dlg.list(two)->model()->rowCount(), 1);
    // Field 8 was left empty, and its column shows 0.00.
    QCOMPARE(dlg.list(two)->model()->index(0, 8).data().toString(), QStringLiteral("0.00"));
    // The year is locked once the statement has a row.
    QVERIFY(!dlg.year()->isEnabled());
    QCOMPARE(Focused(), dlg.field(two, 1));
    QVERIFY(dlg.button(QStringLiteral("Запис"))->isEnabled());
    dlg.button(QStringLiteral("Запис"))->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(f.a47.db.Scalar("SELECT PROFIT FROM CHL47_DETAILS").AsDouble(), 5000.5);

    // Reopens the saved statement by its ID and year: its row loads, the year stays locked and the
    // focus starts on field 1.
    gui::CAddChl47Dlg stored(*f.doc, f.a47.prompter, dlg.screen().ID(),
                             dlg.year()->currentText().toStdString());
    Show(stored);
    QCOMPARE(stored.list(two)->model()->rowCount(), 1);
    QCOMPARE(stored.list(two)->model()->index(0, 4).data().toString(), QStringLiteral("ИВАН"));
    QVERIFY(!stored.year()->isEnabled());
    QCOMPARE(Focused(), stored.field(two, 1));
  }

  // The check screen reads the golden file in steps, lists its two part 2 rows and one part 3 row,
  // and shows the filer's name and the error text.
  void CheckReadsAFileInStepsAndShowsTheResult() {
    Fixture f;
    gui::Check47Dialog dlg(*f.doc, f.a47.prompter);
    Show(dlg);
    QCOMPARE(Focused(), static_cast<QWidget*>(dlg.button(QStringLiteral("Файл"))));
    // The file is for 2025: clean while that is last year, else only the year line; its rows
    // are shown either way.
    dlg.Read(test::TestDataDir() + "/art47e/SPR47_golden.xml");
    // The rows are read through the event loop, so the test waits until the check has finished.
    QTRY_VERIFY(dlg.screen().Finished());
    QCOMPARE(dlg.list(kChl47Part2)->model()->rowCount(), 2);
    QCOMPARE(dlg.list(kChl47Part3)->model()->rowCount(), 1);
    QCOMPARE(dlg.name()->text(), QStringLiteral("Казино & Бинго ЕООД"));
    QCOMPARE(dlg.progress()->value(), 100);
    const QString expected = QDate::currentDate().year() == 2026
                                 ? QStringLiteral("Файлът е валидиран успешно!")
                                 : QStringLiteral("Липсва/некоректна стойност в поле година, за "
                                                  "която се подава справката\n");
    QCOMPARE(dlg.errors()->toPlainText(), expected);
    Shot(dlg, "check47.png");
  }
};

}  // namespace

QTEST_MAIN(Chlen47DlgTest)
#include "chlen47_dlg_test.moc"
