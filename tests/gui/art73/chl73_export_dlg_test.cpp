// "Запис в XML" and "Запис в CSV" of the Art. 73 list offscreen: the selected statement is
// written to the file the save dialog gives, in the format of its kind.
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/tarv1_doc.h"
#include "art73/export_chl73_fixture.h"
#include "gui/art73/chlen73_dlg.h"
#include "text/cp1251.h"

using namespace tarv;

namespace {

class Chl73ExportDlgTest : public QObject {
  Q_OBJECT
 private slots:
  void ButtonsWriteTheSelectedStatement() {
    test::TempDir dir;
    Database db;
    test::CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
    test::AddChl73ExportData(db);
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
    std::unique_ptr<CTARV1Doc> doc = CTARV1Doc::Create(db, settings);
    QVERIFY(doc);
    test::ScriptedPrompter prompter;
    gui::CChlen73Dlg dlg(*doc, prompter);
    QCOMPARE(dlg.list()->model()->rowCount(), 2);
    QVERIFY(dlg.button(QString::fromUtf8("Запис в XML"))->isEnabled());
    QVERIFY(dlg.button(QString::fromUtf8("Запис в CSV"))->isEnabled());
    if (qEnvironmentVariableIsSet("ART73_SHOT")) {
      dlg.show();
      QTest::qWait(50);
      dlg.grab().save(qgetenv("ART73_SHOT"));
    }

    // Newest year first: row 0 is the paragraph 1 statement of 2024.
    dlg.list()->selectRow(0);
    prompter.file_names = {dir.File("a.xml"), dir.File("b.csv")};
    dlg.button(QString::fromUtf8("Запис в XML"))->click();
    dlg.button(QString::fromUtf8("Запис в CSV"))->click();
    QVERIFY(prompter.messages.empty());
    QCOMPARE(test::ReadFileBytes(dir.File("a.xml")), test::ExpectedChl73File("dec731_2024.xml"));
    const std::string csv = test::ReadFileBytes(dir.File("b.csv"));
    QVERIFY(csv.rfind(Utf8ToCp1251("Код корекция;ЧФЛ;"), 0) == 0);

    dlg.list()->selectRow(1);
    prompter.file_names = {dir.File("c.xml")};
    dlg.button(QString::fromUtf8("Запис в XML"))->click();
    QCOMPARE(test::ReadFileBytes(dir.File("c.xml")), test::ExpectedChl73File("dec736_2022.xml"));
    QCOMPARE(prompter.dialog_titles.size(), size_t{3});
  }
};

}  // namespace

QTEST_MAIN(Chl73ExportDlgTest)
#include "chl73_export_dlg_test.moc"
