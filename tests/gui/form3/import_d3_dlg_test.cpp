// The form 3 import screen offscreen: the register listed with the exact headers, "Импорт"
// enabled only with rows, several rows imported at once, the report opened, and the menu
// command routed to the screen.
#include "gui/form3/import_d3_dlg.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/main_menu.h"
#include "gui/screens.h"
#include "support/test_support.h"

using namespace tarv;
using gui::ImportD3Dialog;

namespace {

struct Fixture {
  Fixture() {
    test::CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
    doc = CTARV1Doc::Create(db, settings);
  }
  test::TempDir dir;
  Database db;
  std::unique_ptr<CTARV1Doc> doc;
  test::ScriptedPrompter prompter;
};

}  // namespace

class ImportD3DlgTest : public QObject {
  Q_OBJECT

 private slots:
  void ListsTheRegisterAndImportsTheSelectedRows();
  void TheMenuCommandHasTheScreen();
};

void ImportD3DlgTest::ListsTheRegisterAndImportsTheSelectedRows() {
  Fixture fx;
  ImportD3Dialog dlg(*fx.doc, fx.prompter);
  QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Импортиране на Декларации Обр.3"));
  QCOMPARE(dlg.list()->headerItem()->text(1), QString::fromUtf8("   БУЛСТАТ   "));
  QCOMPARE(dlg.list()->headerItem()->text(5), QString::fromUtf8("ПАПКА"));
  QVERIFY(!dlg.button(QString::fromUtf8("Импорт"))->isEnabled());

  dlg.OpenWindows(test::TestDataDir() + "/legacy/OSIGR.MDB");
  QCOMPARE(dlg.list()->topLevelItemCount(), 4);
  QCOMPARE(dlg.list()->topLevelItem(1)->text(1), QString("000601780"));
  QVERIFY(dlg.button(QString::fromUtf8("Импорт"))->isEnabled());

  // The third and fourth insurers: two employers, one form 3 row.
  dlg.list()->clearSelection();
  dlg.list()->topLevelItem(2)->setSelected(true);
  dlg.list()->topLevelItem(3)->setSelected(true);
  dlg.ImportSelected();
  QCOMPARE(dlg.screen().counts().new_employers, 2);
  QCOMPARE(dlg.screen().counts().read, 1);
  QCOMPARE(fx.db.Scalar("SELECT count(*) FROM TARV3").AsInt(), int64_t{1});
  QCOMPARE(fx.prompter.opened.size(), size_t{1});

  // A register that cannot be read empties the list.
  dlg.OpenWindows(fx.dir.File("none.mdb"));
  QCOMPARE(dlg.list()->topLevelItemCount(), 0);
  QVERIFY(!dlg.button(QString::fromUtf8("Импорт"))->isEnabled());
}

void ImportD3DlgTest::TheMenuCommandHasTheScreen() {
  const gui::ScreenRegistry screens = gui::BuiltScreens();
  QVERIFY(screens.count(cmd::kImportD3) == 1);
  QVERIFY(screens.count(cmd::kImportD1) == 1);
}

QTEST_MAIN(ImportD3DlgTest)
#include "import_d3_dlg_test.moc"
