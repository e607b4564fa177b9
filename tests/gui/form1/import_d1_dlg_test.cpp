// The form 1 import screen offscreen: the DOS index listed, "Импорт" enabled only with rows,
// the selected employers imported and the report opened.
#include "gui/form1/import_d1_dlg.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "support/dbf_fixture.h"
#include "support/test_support.h"

using namespace tarv;
using gui::ImportD1Dialog;

class ImportD1DlgTest : public QObject {
  Q_OBJECT

 private slots:
  void ListsTheIndexAndImportsTheSelectedEmployer();
};

// Builds a DOS folder: DB_OSIG.DBF lists one employer whose data sits in the subfolder OSIG1,
// shown in column 3.
void ImportD1DlgTest::ListsTheIndexAndImportsTheSelectedEmployer() {
  test::TempDir dir;
  Database db;
  test::CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
  SettingsKey settings;
  settings.opened = true;
  settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
  auto doc = CTARV1Doc::Create(db, settings);
  test::ScriptedPrompter prompter;

  const std::string src = dir.File("dos");
  std::filesystem::create_directories(src + "/OSIG1");
  test::WriteDbf(src + "/DB_OSIG.DBF", {{"BULSTAT", 'C', 13}, {"NAMEOSIG", 'C', 40}},
                 {{"121082521", "ЕНЕРГО СТРОЙ ООД"}});
  test::WriteDbf(src + "/OSIG1/EMPLOYER.DBF", {{"BULS", 'C', 13}, {"NAME", 'C', 40}},
                 {{"121082521", "ЕНЕРГО СТРОЙ ООД"}});
  test::WriteDbf(src + "/OSIG1/EMPLOYEN.DBF", {{"BULSTAT", 'C', 13}}, {{"121082521"}});
  // EMPLOYEE and EMPLOYED are given their fields but no rows, so only the employer itself comes
  // in.
  test::WriteDbf(src + "/OSIG1/EMPLOYEE.DBF", {{"ID", 'N', 4}, {"EGN", 'C', 10}}, {});
  test::WriteDbf(src + "/OSIG1/EMPLOYED.DBF", {{"ID", 'N', 4}}, {});

  ImportD1Dialog dlg(*doc, prompter);
  QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Импортиране на Декларации Обр.1 и 6"));
  // "Импорт" is disabled until an index with rows has been opened.
  QVERIFY(!dlg.button(QString::fromUtf8("Импорт"))->isEnabled());
  dlg.OpenIndex(src + "/DB_OSIG.DBF");
  QCOMPARE(dlg.list()->topLevelItemCount(), 1);
  QCOMPARE(dlg.list()->topLevelItem(0)->text(2), QString::fromUtf8("ЕНЕРГО СТРОЙ ООД"));
  QCOMPARE(dlg.list()->topLevelItem(0)->text(3), QString("OSIG1"));
  QVERIFY(dlg.button(QString::fromUtf8("Импорт"))->isEnabled());
  // ImportSelected imports only the selected rows, so the single row is selected first; the
  // employer's name then appears in EMPLOYER and one report is opened through the prompter.
  dlg.list()->topLevelItem(0)->setSelected(true);
  dlg.ImportSelected();
  QCOMPARE(db.Scalar("SELECT NAME FROM EMPLOYER").AsText(), std::string("ЕНЕРГО СТРОЙ ООД"));
  QCOMPARE(prompter.opened.size(), size_t{1});
}

QTEST_MAIN(ImportD1DlgTest)
#include "import_d1_dlg_test.moc"
