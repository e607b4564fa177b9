// The form 3 entry screen offscreen: the lists start at today's period, typing a kind of two
// characters moves on to "?", the person fields follow the kind, "Добави" stores a person and
// shows it, a refusal puts the focus on its field, Enter moves on, "Осигурени" copies the
// persons of the month before, and the menu commands open the form 3 screens.
#include "gui/form3/add_tarv3_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/install.h"
#include "app/main_menu.h"
#include "form3/d3_record.h"
#include "gui/form3/check_d3_dlg.h"
#include "gui/form3/export3_dlg.h"
#include "gui/form3/report3_dlg.h"
#include "gui/main_frame.h"
#include "support/test_support.h"

using namespace tarv;
using gui::CAddTarv3Dlg;
using gui::CInsured3Dlg;

namespace {

// Builds a QString from a UTF-8 literal, so the Cyrillic titles, labels and messages written in
// this source can be compared with widget text.
QString Utf(const char* s) { return QString::fromUtf8(s); }

// Saves the window as PNG into $TARV_SCREENSHOTS when set (to look at the screens).
void Shot(QWidget& w, const char* name) {
  const QByteArray dir = qgetenv("TARV_SCREENSHOTS");
  if (dir.isEmpty()) return;
  // Showing and then processing events before the grab lets the window lay itself out and paint.
  // When the variable is unset, the return above leaves the window exactly as the test left it.
  w.show();
  QApplication::processEvents();
  w.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// Each test gets a fresh database in its own temporary directory. The database holds one employer,
// whose EIK the records added by AddRow point to. The document reads and writes files in that same
// directory through DATA and DOUT.
struct Fixture {
  Fixture() {
    BuildNewDatabase(dir.File("VIDUZA.MDB"), test::DataDir());
    db.Open(dir.File("VIDUZA.MDB"));
    db.Execute("INSERT INTO EMPLOYER (EIK, NAME, LAST) VALUES ('121212121', 'Училище', -1)");
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
    doc = CTARV1Doc::Create(db, settings);
  }
  // Stores the person, then one form 3 row for them. The row has kind 50, the given month and
  // year, days 01 to 30, income 500 and percent 8.
  void AddRow(const char* egn, const char* month, const char* year) {
    SaveD3Person(db, {egn, "ИВАНОВ", "ИП", "0"});
    D3Record r;
    r.EIK = "121212121";
    r.C5 = "50";
    r.MONTH = month;
    r.YEAR = year;
    r.K_KOR = "0";
    r.EGN = egn;
    r.C9 = "01";
    r.C10 = "30";
    r.C11 = 500;
    r.C12 = 8;
    r.DATE_CREATE = "2026/04/01 09:00";
    InsertD3Record(db, r);
  }

  // Members are built in this order, so dir exists before the constructor body uses it. They are
  // destroyed in reverse order, so doc goes before db and db before dir.
  test::TempDir dir;
  Database db;
  std::unique_ptr<CTARV1Doc> doc;
  // Collects the messages the screens raise. The tests read them back through Texts().
  test::ScriptedPrompter prompter;
};

}  // namespace

class AddTarv3DlgTest : public QObject {
  Q_OBJECT

 private slots:
  void EntersAPersonWithTheKeyboard();
  void StaffCopiesTheMonthBefore();
  void MenuCommandsOpenTheFormThreeScreens();
};

void AddTarv3DlgTest::EntersAPersonWithTheKeyboard() {
  Fixture fx;
  CAddTarv3Dlg dlg(*fx.doc, fx.prompter);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  QCOMPARE(dlg.windowTitle(), Utf("Декларация 3"));
  // The period lists start at today's date, so the expected values come from QDate. currentIndex
  // is zero-based, which is why one is taken from the month.
  QCOMPARE(dlg.year()->currentText(), QString::number(QDate::currentDate().year()));
  QCOMPARE(dlg.month()->currentIndex(), QDate::currentDate().month() - 1);
  QVERIFY(!dlg.egn()->isEnabled());
  QCOMPARE(QApplication::focusWidget(), dlg.correction());

  dlg.month()->setCurrentIndex(3);  // April
  dlg.year()->setCurrentText(QStringLiteral("2026"));
  dlg.kind()->setFocus();
  // No Tab is sent: the second character alone must move the focus on to "?". The same typing
  // enables the identifier and fills percent 8 and days 01 to 30.
  QTest::keyClicks(dlg.kind(), QStringLiteral("50"));
  QCOMPARE(QApplication::focusWidget(), dlg.button(QStringLiteral("?")));
  QVERIFY(dlg.egn()->isEnabled());
  QCOMPARE(dlg.percent()->currentText(), QStringLiteral("8"));
  QCOMPARE(dlg.day_from()->text(), QStringLiteral("01"));
  QCOMPARE(dlg.day_to()->text(), QStringLiteral("30"));

  // Enter moves from the identifier on to the family name.
  dlg.egn()->setFocus();
  QTest::keyClicks(dlg.egn(), QStringLiteral("8001010008"));
  QTest::keyClick(dlg.egn(), Qt::Key_Return);
  QCOMPARE(QApplication::focusWidget(), dlg.family());
  dlg.family()->setText(Utf("ПЕТРОВ"));  // QTest types ASCII only
  dlg.initials()->setText(Utf("П"));
  dlg.income()->setText(QStringLiteral("700"));
  Shot(dlg, "d3_entry");
  // The first attempt has a one-letter value in initials. It is refused with the message below and
  // the focus is put on initials, so the second attempt with "ПП" is the one that stores.
  dlg.button(Utf("Добави"))->click();
  QCOMPARE(fx.prompter.Texts(), std::vector<std::string>{"Полето 'Инициали' трябва да е попълнено"});
  QCOMPARE(QApplication::focusWidget(), dlg.initials());
  dlg.initials()->setText(Utf("ПП"));
  dlg.button(Utf("Добави"))->click();
  // The stored person appears as one row. The family name is in column 2, and the income is in
  // column 6 with two decimals, so 700 shows as "700.00". The identifier is cleared and focused
  // for the next person.
  QCOMPARE(dlg.list()->rowCount(), 1);
  QCOMPARE(dlg.list()->item(0, 2)->text(), Utf("ПЕТРОВ"));
  QCOMPARE(dlg.list()->item(0, 6)->text(), QStringLiteral("700.00"));
  QVERIFY(dlg.egn()->text().isEmpty());
  QCOMPARE(QApplication::focusWidget(), dlg.egn());
  QCOMPARE(fx.db.Scalar("SELECT COUNT(*) FROM TARV3 WHERE MONTH = '04' AND C5 = '50'").AsInt(), 1);
  Shot(dlg, "d3_entry_added");
}

// AddRow puts two persons in March 2026, and the screen is set to April. Clicking "Персонал"
// blocks in the modal dialog's own event loop. The zero-delay timer armed before the click
// therefore runs inside that loop and drives the dialog.
void AddTarv3DlgTest::StaffCopiesTheMonthBefore() {
  Fixture fx;
  fx.AddRow("8001010008", "03", "2026");
  fx.AddRow("8001010013", "03", "2026");
  CAddTarv3Dlg dlg(*fx.doc, fx.prompter);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  dlg.year()->setCurrentText(QStringLiteral("2026"));
  dlg.month()->setCurrentIndex(3);
  dlg.kind()->setFocus();
  QTest::keyClicks(dlg.kind(), QStringLiteral("50"));
  QVERIFY(dlg.button(Utf("Персонал"))->isEnabled());
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* staff = qobject_cast<CInsured3Dlg*>(QApplication::activeModalWidget());
    QVERIFY(staff);
    seen = true;
    QCOMPARE(staff->list()->rowCount(), 2);
    // "Добави" stays disabled until something is selected. "Избери всички" selects both persons.
    QVERIFY(!staff->button(Utf("Добави"))->isEnabled());
    staff->button(Utf("Избери всички"))->click();
    QVERIFY(staff->button(Utf("Добави"))->isEnabled());
    staff->income()->setText(QStringLiteral("650"));
    Shot(*staff, "d3_staff");
    // Add copies both persons into April with income 650 each. That gives 2 × 650 = 1300 for month
    // '04'; March's 500s are not counted.
    staff->Add();
  });
  dlg.button(Utf("Персонал"))->click();
  // seen is set only once the lambda has found the modal dialog. This proves the timer actually
  // fired inside the dialog's loop.
  QVERIFY(seen);
  QCOMPARE(dlg.list()->rowCount(), 2);
  QCOMPARE(fx.db.Scalar("SELECT SUM(C11) FROM TARV3 WHERE MONTH = '04'").AsDouble(), 1300.0);
}

void AddTarv3DlgTest::MenuCommandsOpenTheFormThreeScreens() {
  Fixture fx;
  fx.AddRow("8001010008", "03", "2026");
  gui::CMainFrame frame(*fx.doc, fx.prompter, gui::BuiltScreens());
  // Each command gets its own timer and its own seen flag. Closing the dialog at the end of the
  // lambda ends the modal loop, so RunCommand returns and the next command can run.
  for (int command : {cmd::kInputD3, cmd::kListD3, cmd::kExportD3, cmd::kCheckD3}) {
    QVERIFY(frame.HasScreen(command));
    bool seen = false;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog);
      seen = true;
      QCOMPARE(dialog->parentWidget(), &frame);
      if (auto* list = qobject_cast<gui::CReport3Dlg*>(dialog)) {
        list->set_period_picker([](const std::vector<D3Period>& p) { return std::optional(p[0]); });
        list->ChoosePeriod();
        QCOMPARE(list->list()->rowCount(), 1);
        Shot(*list, "d3_list");
      }
      if (auto* check = qobject_cast<gui::CheckD3Dialog*>(dialog)) Shot(*check, "d3_check");
      if (auto* exp = qobject_cast<gui::CExport3Dlg*>(dialog)) {
        exp->set_period_picker([](const std::vector<D3Period>& p) { return std::optional(p[0]); });
        exp->button(Utf("За период"))->click();
        Shot(*exp, "d3_export");
      }
      dialog->close();
    });
    frame.RunCommand(command);
    QVERIFY(seen);
  }
}

QTEST_MAIN(AddTarv3DlgTest)
#include "add_tarv3_dlg_test.moc"
