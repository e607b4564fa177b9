// The two Art. 73 file checks offscreen: rows checked in steps through the event loop with
// the progress bar, the header box, the error box, "Детайли", "Печат грешки" and the menu
// commands.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/install.h"
#include "app/main_menu.h"
#include "gui/art73/check_chl731_dlg.h"
#include "gui/art73/check_chl736_dlg.h"
#include "gui/art73/statement_header_box.h"
#include "gui/main_frame.h"
#include "support/test_support.h"
#include "text/cp1251.h"

using namespace tarv;
using gui::Check731Dialog;
using gui::Check736Dialog;

namespace {

// Turns a UTF-8 literal, Cyrillic included, into a QString.
QString Utf(const char* s) { return QString::fromUtf8(s); }

// The declaration names windows-1251, matching Write, which stores every file in that code page.
const char* const kDecl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";

// One paragraph 1 row with the given correction code, income code 401 and income 10.00.
std::string Row731(const char* corr) {
  return std::string("<rowsenum><correctioncode>") + corr +
         "</correctioncode><incomecode>401</incomecode><income>10.00</income></rowsenum>";
}

// One paragraph 6 person with a single income row of 100.00 from the filer's EIK; two persons with
// the same ident repeat the same income.
std::string Person736(const std::string& ident) {
  return "<rowsenum><correctioncode>0</correctioncode><firstname>ИВАН</firstname>"
         "<thirdname>ИВАНОВ</thirdname><identtype>1</identtype><ident>" +
         ident +
         "</ident><ismainemployer>0</ismainemployer><incomedata><incomerows><rowsenum>"
         "<incomecode>101</incomecode><employereik>121212121</employereik>"
         "<employername>ФИРМА</employername><income>100.00</income>"
         "<advancetax>10.00</advancetax><deductedtax>10.00</deductedtax></rowsenum></incomerows>"
         "<sumtaxdeducted>10.00</sumtaxdeducted></incomedata></rowsenum>";
}

// Builds a new database from the test data in a temporary folder, with DATA and DOUT pointing
// there, so reports land in that folder.
struct Fixture {
  Fixture() {
    BuildNewDatabase(dir.File("VIDUZA.MDB"), test::DataDir());
    db.Open(dir.File("VIDUZA.MDB"));
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
    doc = CTARV1Doc::Create(db, settings);
  }
  // Converts the UTF-8 text to cp1251, writes it under the temporary folder and returns the full
  // path.
  std::string Write(const std::string& name, const std::string& utf8) {
    test::WriteFileBytes(dir.File(name), Utf8ToCp1251(utf8));
    return dir.File(name);
  }

  test::TempDir dir;
  Database db;
  std::unique_ptr<CTARV1Doc> doc;
  test::ScriptedPrompter prompter;
};

}  // namespace

class CheckChl73DlgTest : public QObject {
  Q_OBJECT

 private slots:
  void Paragraph1RowsInStepsWithTheirLines();
  void Paragraph6DetailsAndErrorReport();
  void TheMenuCommandsOpenTheScreens();
};

void CheckChl73DlgTest::Paragraph1RowsInStepsWithTheirLines() {
  Fixture fx;
  Check731Dialog dlg(*fx.doc, fx.prompter, 2026);
  QCOMPARE(dlg.windowTitle(), Utf("Четене от файл Чл.73, ал.1"));
  QCOMPARE(dlg.list()->model()->columnCount(), 17);
  QCOMPARE(dlg.list()->model()->headerData(11, Qt::Horizontal).toString(),
           Utf("Бр.размер доход"));

  std::string rows;
  // i == 1 is file row 2: it alone gets correction code 5, which the check refuses, while the
  // other 299 rows use 8.
  for (int i = 0; i < 300; ++i) rows += Row731(i == 1 ? "5" : "8");
  dlg.Read(fx.Write("a.xml", std::string(kDecl) +
                                 "<dec731><isterm>1</isterm><year>2024</year><part1><eik>"
                                 "121212121</eik><name>ФИРМА</name></part1><part2>" +
                                 rows + "</part2></dec731>"));
  // The header shows at once; the rows follow through the event loop.
  QCOMPARE(dlg.header()->name()->text(), Utf("ФИРМА"));
  QVERIFY(dlg.header()->term()->isChecked());
  // Right after Read the check is still running, and "Файл" stays disabled until it finishes.
  QVERIFY(dlg.screen().Checking());
  QVERIFY(!dlg.button(Utf("Файл"))->isEnabled());
  QTRY_VERIFY(dlg.screen().Finished());
  QCOMPARE(dlg.progress()->value(), 100);
  QCOMPARE(dlg.list()->model()->rowCount(), 300);
  // Only the refused row carries a decoration, so row 2 has an icon and row 1 has none.
  QVERIFY(!dlg.list()->model()->index(1, 0).data(Qt::DecorationRole).isNull());
  QVERIFY(dlg.list()->model()->index(0, 0).data(Qt::DecorationRole).isNull());
  QVERIFY(dlg.errors()->toPlainText().startsWith(
      Utf("На ред 2 липсва/некоректна стойност в поле Код корекция\n")));
  QVERIFY(dlg.button(Utf("Файл"))->isEnabled());

  // A refused file leaves the screen as it was.
  dlg.Read(fx.Write("b.xml", "<dec731><year>2024 & 2025</year></dec731>"));
  // The refusal comes through the prompter as a message about the bare '&'.
  QCOMPARE(fx.prompter.Texts().back(), std::string("Има символ '&', който е специален за XML"));
  // The 300 rows and the header year from the earlier file are still shown.
  QCOMPARE(dlg.list()->model()->rowCount(), 300);
  QCOMPARE(dlg.header()->year()->text(), QStringLiteral("2024"));
}

void CheckChl73DlgTest::Paragraph6DetailsAndErrorReport() {
  Fixture fx;
  Check736Dialog dlg(*fx.doc, fx.prompter, 2026);
  QCOMPARE(dlg.windowTitle(), Utf("Четене от файл Чл.73, ал.6"));
  QCOMPARE(dlg.list()->model()->columnCount(), 26);
  // Two identical persons make the second one a duplicate of the first, which gives the single
  // error line for row 2.
  dlg.Read(fx.Write("c.xml", std::string(kDecl) +
                                 "<dec736><year>2022</year><part1><eik>121212121</eik><name>"
                                 "ФИРМА</name></part1><part2>" +
                                 Person736("1234567890") + Person736("1234567890") +
                                 "</part2></dec736>"));
  QTRY_VERIFY(dlg.screen().Finished());
  QCOMPARE(dlg.errors()->toPlainText(),
           Utf("На ред 2 вече има въведен ред с този доход!\n"));
  // "Печат грешки" writes Report_Errors736.txt into DOUT and hands it to the prompter to open.
  dlg.button(Utf("Печат грешки"))->click();
  QCOMPARE(fx.prompter.opened.back(), fx.dir.File("Report_Errors736.txt"));

  // "Детайли" shows the income rows of the selected person with the columns of 2022.
  dlg.list()->setCurrentIndex(dlg.list()->model()->index(0, 0));
  bool seen = false;
  // "Детайли" opens a modal window and its click does not return until that window closes, so this
  // timer runs inside the window's event loop, checks the table and accepts it; seen proves the
  // timer ran.
  QTimer::singleShot(0, [&] {
    auto* details = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    QVERIFY(details);
    QCOMPARE(details->windowTitle(), Utf("Детайли за работодатели, изплатили доходи"));
    auto* table = details->findChild<QTableWidget*>();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->horizontalHeaderItem(3)->text(), Utf("3.Доход"));
    QCOMPARE(table->horizontalHeaderItem(7)->text(), Utf("7a.Възст. сума..."));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("100.00"));
    seen = true;
    details->accept();
  });
  dlg.button(Utf("Детайли"))->click();
  QVERIFY(seen);
}

void CheckChl73DlgTest::TheMenuCommandsOpenTheScreens() {
  Fixture fx;
  // The main frame gets the built screens, and each check command must open a modal dialog of one
  // of the two check kinds, which the timer then rejects.
  gui::CMainFrame frame(*fx.doc, fx.prompter, gui::BuiltScreens());
  for (int command : {cmd::kCheck731, cmd::kCheck736}) {
    QVERIFY(frame.HasScreen(command));
    bool seen = false;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog);
      QVERIFY(qobject_cast<Check731Dialog*>(dialog) || qobject_cast<Check736Dialog*>(dialog));
      seen = true;
      qobject_cast<QDialog*>(dialog)->reject();
    });
    frame.RunCommand(command);
    QVERIFY(seen);
  }
}

QTEST_MAIN(CheckChl73DlgTest)
#include "check_chl73_dlg_test.moc"
