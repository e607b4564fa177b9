// The form 6 file checker offscreen: reading in batches through the event loop with the
// progress bar, the list model with its error icons, the findings box, "Печат грешки" and the
// menu command.
#include "gui/form6/check_d6_dlg.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/install.h"
#include "app/main_menu.h"
#include "form6/d6_file_lines.h"
#include "gui/main_frame.h"
#include "support/test_support.h"

using namespace tarv;
using gui::CheckD6Dialog;

namespace {

// Converts a UTF-8 literal to QString, so the Cyrillic texts below compare equal to the strings
// the widgets hold.
QString Utf(const char* s) { return QString::fromUtf8(s); }

// Builds a new database from the test data in a temporary folder, opens it, and creates the
// document with DATA and DOUT both pointing at that folder, so any report the screen writes lands
// where the test can name it.
struct Fixture {
  Fixture() {
    BuildNewDatabase(dir.File("VIDUZA.MDB"), test::DataDir());
    db.Open(dir.File("VIDUZA.MDB"));
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
    doc = CTARV1Doc::Create(db, settings);
  }
  // Always writes the same name, QPX62007.txt, so a second call overwrites the first file; returns
  // the path for Read.
  std::string WriteFile(const std::vector<std::string>& lines) {
    test::WriteFileBytes(dir.File("QPX62007.txt"), test::D6File(lines));
    return dir.File("QPX62007.txt");
  }

  // Members are destroyed in reverse order, so doc goes before db and the folder is removed last,
  // after nothing still uses its files.
  test::TempDir dir;
  Database db;
  std::unique_ptr<CTARV1Doc> doc;
  test::ScriptedPrompter prompter;
};

}  // namespace

class CheckD6DlgTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsInBatchesAndListsTheLines();
  void TheMenuCommandOpensTheScreen();
};

void CheckD6DlgTest::ReadsInBatchesAndListsTheLines() {
  Fixture fx;
  CheckD6Dialog dlg(*fx.doc, fx.prompter);
  QCOMPARE(dlg.windowTitle(), Utf("Четене от файл Обр.6"));
  // The list shows 61 columns; column 59 is the "ГРЕШЕН" flag that is checked per row further
  // down.
  QCOMPARE(dlg.model()->columnCount(), 61);
  QCOMPARE(dlg.model()->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), Utf("ГОДИНА 1"));
  QCOMPARE(dlg.model()->headerData(59, Qt::Horizontal, Qt::DisplayRole).toString(), Utf("ГРЕШЕН"));
  QVERIFY(!dlg.button(Utf("Печат грешки"))->isEnabled());
  QCOMPARE(dlg.progress()->value(), 0);

  const std::string valid = test::JoinD6(test::ValidD6());
  std::vector<std::string> lines(300, valid);
  // Row 1 gets a different date in the second column and row 2 gets a trailing comma; every other
  // row is the valid line.
  lines[1] = test::JoinD6(test::WithD6(test::ValidD6(), {{test::Col(1, 2), "30/05/2024"}}));
  lines[2] = valid + ",";
  dlg.Read(fx.WriteFile(lines));
  // Nothing is read before the event loop runs: the window stays responsive.
  QCOMPARE(dlg.model()->rowCount(), 0);
  QVERIFY(dlg.screen().Reading());
  QVERIFY(!dlg.button(Utf("Файл"))->isEnabled());
  bool other_event_ran_while_reading = false;
  // This zero timer is queued behind the reading; it records whether reading was still going when
  // it ran, which shows the reader gave the event loop a turn between batches.
  QTimer::singleShot(0, [&] { other_event_ran_while_reading = dlg.screen().Reading(); });
  // QTRY_VERIFY keeps running the event loop until reading finishes or the wait times out.
  QTRY_VERIFY(dlg.screen().Finished());
  QVERIFY(other_event_ran_while_reading);
  QCOMPARE(dlg.model()->rowCount(), 300);
  QCOMPARE(dlg.progress()->value(), 100);
  // A finished read opens Report6.txt from DOUT through the prompter, which records the path.
  QCOMPARE(fx.prompter.opened, std::vector<std::string>{fx.dir.File("Report6.txt")});

  const QModelIndex rejected = dlg.model()->index(1, 0);
  // Column 0 holds the line number counted from 1, so row 1 shows "2".
  QCOMPARE(rejected.data().toString(), QStringLiteral("2"));
  QVERIFY(!rejected.data(Qt::DecorationRole).isNull());
  QVERIFY(dlg.model()->index(0, 0).data(Qt::DecorationRole).isNull());
  QVERIFY(!dlg.model()->index(2, 0).data(Qt::DecorationRole).isNull());
  // Both rows 1 and 2 carry an error icon, but only row 1 is marked "Да" as rejected.
  QCOMPARE(dlg.model()->index(1, 59).data().toString(), Utf("Да"));
  QCOMPARE(dlg.model()->index(2, 59).data().toString(), QString());
  QCOMPARE(dlg.model()->index(0, 3).data().toString(), Utf("ФИРМА ЕООД"));

  dlg.list()->setCurrentIndex(rejected);
  // Selecting the rejected row shows the text for code 132 followed by a newline in the findings
  // box; selecting a valid row empties it.
  QCOMPARE(dlg.findings()->toPlainText(),
           QString::fromStdString(dlg.screen().CodeText(132)) + QStringLiteral("\n"));
  dlg.list()->setCurrentIndex(dlg.model()->index(0, 0));
  QVERIFY(dlg.findings()->toPlainText().isEmpty());
  QVERIFY(dlg.button(Utf("Печат грешки"))->isEnabled());
  dlg.button(Utf("Печат грешки"))->click();
  QCOMPARE(fx.prompter.opened.back(), fx.dir.File("Report_Errors.txt"));

  // A file that cannot be read leaves the list as it was.
  dlg.Read(fx.dir.File("none.txt"));
  QCOMPARE(dlg.model()->rowCount(), 300);
  // A missing file leaves the 300 rows in place and the last prompter text is the message that the
  // file cannot be opened.
  QCOMPARE(fx.prompter.Texts().back(), std::string("Файла не може да се отвори!"));

  // A clean file: no error to print.
  dlg.Read(fx.WriteFile({valid}));
  QTRY_VERIFY(dlg.screen().Finished());
  // With one valid line and no errors, "Печат грешки" goes back to disabled.
  QCOMPARE(dlg.model()->rowCount(), 1);
  QVERIFY(!dlg.button(Utf("Печат грешки"))->isEnabled());
}

void CheckD6DlgTest::TheMenuCommandOpensTheScreen() {
  Fixture fx;
  gui::CMainFrame frame(*fx.doc, fx.prompter, gui::BuiltScreens());
  QVERIFY(frame.HasScreen(cmd::kCheckD6));
  // Reading a file needs no current employer.
  QVERIFY(frame.MenuAction(cmd::kCheckD6)->isEnabled());
  bool seen = false;
  // RunCommand runs the dialog modally and blocks; this timer fires inside that loop, checks the
  // dialog and its parent, and rejects it so RunCommand returns. A QVERIFY failure here only
  // leaves the lambda, so `seen` is checked afterwards.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<CheckD6Dialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    seen = true;
    QCOMPARE(dialog->parentWidget(), &frame);
    dialog->reject();
  });
  frame.RunCommand(cmd::kCheckD6);
  QVERIFY(seen);
}

// QTEST_MAIN creates the QApplication and runs each private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(CheckD6DlgTest)
#include "check_d6_dlg_test.moc"
