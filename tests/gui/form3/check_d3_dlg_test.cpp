// The form 3 file checker offscreen: reading through the event loop, the rejected line with its
// icon and findings, and "Импорт", shown only where the installation allows it, adding the
// accepted lines once.
#include "gui/form3/check_d3_dlg.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/install.h"
#include "support/test_support.h"
#include "text/cp1251.h"

using namespace tarv;
using gui::CheckD3Dialog;

namespace {

// Builds a QString from a UTF-8 literal, for the Cyrillic titles, headers and button labels
// compared below.
QString Utf(const char* s) { return QString::fromUtf8(s); }

struct Fixture {
  explicit Fixture(bool import) {
    BuildNewDatabase(dir.File("VIDUZA.MDB"), test::DataDir());
    db.Open(dir.File("VIDUZA.MDB"));
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
    // The IMPORT value decides whether the dialog shows "Импорт"; each test builds the fixture
    // with or without it.
    if (import) settings.values.insert({"IMPORT", "1"});
    doc = CTARV1Doc::Create(db, settings);
  }
  std::string File() {
    const std::string good =
        "04,2026,\"121212121\",50,\"8001010008\",0,\"ИВАНОВ\",\"ИП\",01,30,700.00,8.00,0,\"D32008D\"";
    const std::string other =
        "04,2026,\"121212121\",50,\"8001010013\",0,\"ПЕТРОВ\",\"ПП\",01,30,800.00,8.00,0,\"D32008D\"";
    std::string text;
    // The first line is written again as the third. The checker should flag that repeat, which
    // gives row 2 its icon and "Да" in column 14, while only two lines can be imported.
    for (const std::string* line : {&good, &other, &good}) text.append(*line).append("\r\n");
    // Each line ends in CRLF, and the text is converted to cp1251. Byte 0x1A is appended after
    // conversion, so it reaches the file unchanged.
    test::WriteFileBytes(dir.File("BUDJ2000.txt"), Utf8ToCp1251(text).append("\x1A"));
    return dir.File("BUDJ2000.txt");
  }

  test::TempDir dir;
  Database db;
  std::unique_ptr<CTARV1Doc> doc;
  test::ScriptedPrompter prompter;
};

}  // namespace

class CheckD3DlgTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsListsAndImports();
  void ImportIsHiddenWithoutTheSetting();
};

void CheckD3DlgTest::ReadsListsAndImports() {
  Fixture fx(true);
  CheckD3Dialog dlg(*fx.doc, fx.prompter);
  QCOMPARE(dlg.windowTitle(), Utf("Четене от файл Обр.3"));
  QVERIFY(!dlg.button(Utf("Импорт"))->isHidden());
  QVERIFY(!dlg.button(Utf("Импорт"))->isEnabled());
  dlg.Read(fx.File());
  // Reading runs through the event loop, so QTRY_VERIFY keeps processing events until the screen
  // reports it has finished.
  QTRY_VERIFY(dlg.screen().Finished());
  QCOMPARE(dlg.progress()->value(), 100);
  QAbstractItemModel* model = dlg.list()->model();
  QCOMPARE(model->rowCount(), 3);
  QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), Utf("КОР."));
  QCOMPARE(model->index(0, 8).data().toString(), Utf("ИВАНОВ"));
  QCOMPARE(model->index(2, 14).data().toString(), Utf("Да"));
  QVERIFY(!model->index(2, 0).data(Qt::DecorationRole).isNull());
  QVERIFY(model->index(0, 0).data(Qt::DecorationRole).isNull());
  dlg.list()->setCurrentIndex(model->index(2, 0));
  // Selecting the flagged row fills the findings pane with that row's finding text, followed by a
  // newline.
  QCOMPARE(dlg.findings()->toPlainText(),
           QString::fromStdString(dlg.screen().CodeText(27)) + QStringLiteral("\n"));
  // The report is written as Report.txt in the DOUT directory and opened once through the
  // prompter.
  QCOMPARE(fx.prompter.opened, std::vector<std::string>{fx.dir.File("Report.txt")});

  dlg.button(Utf("Импорт"))->click();
  QCOMPARE(fx.db.Scalar("SELECT COUNT(*) FROM TARV3").AsInt(), 2);
  QCOMPARE(fx.prompter.Texts().back(),
           std::string("Добавени записи: 2\r\nПропуснати записи (вече въведени): 0"));
  // A second import finds both accepted lines already stored. The count stays 2 and the message
  // reports 0 added and 2 skipped.
  dlg.button(Utf("Импорт"))->click();
  QCOMPARE(fx.db.Scalar("SELECT COUNT(*) FROM TARV3").AsInt(), 2);
  QCOMPARE(fx.prompter.Texts().back(),
           std::string("Добавени записи: 0\r\nПропуснати записи (вече въведени): 2"));
}

void CheckD3DlgTest::ImportIsHiddenWithoutTheSetting() {
  Fixture fx(false);
  CheckD3Dialog dlg(*fx.doc, fx.prompter);
  QVERIFY(dlg.button(Utf("Импорт"))->isHidden());
}

QTEST_MAIN(CheckD3DlgTest)
#include "check_d3_dlg_test.moc"
