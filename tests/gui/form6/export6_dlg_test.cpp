// The form 6 export screen offscreen: the list model and its check boxes, the buttons'
// enabling, writing, a fund's members, the period choice that refuses mixed years, and the
// command that opens the screen.
#include "gui/form6/export6_dlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <ctime>
#include <filesystem>

#include "app/main_menu.h"
#include "form6/export_fixture.h"
#include "gui/main_frame.h"
#include "gui/protocols/print_dialog.h"
#include "gui/screens.h"
#include "support/test_support.h"
#include "text/format.h"

using namespace tarv;
using gui::CExport6Dlg;

namespace {

// Converts a UTF-8 literal to QString for comparison with widget texts.
QString Utf(const char* s) { return QString::fromUtf8(s); }

// Creates the schema in a temporary folder and fills it with the form 6 export data; the document
// is only created later by Doc.
struct Fixture {
  Fixture() {
    test::CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
    data = test::AddD6ExportData(db);
  }
  // Makes the given EIK the current employer, because the CASE sets LAST to -1 for that row and 0
  // for all others, then creates a fresh document. Each call replaces the previous doc.
  CTARV1Doc& Doc(const std::string& eik) {
    db.Execute("UPDATE EMPLOYER SET LAST = CASE WHEN EIK = ? THEN -1 ELSE 0 END", {eik});
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
    doc = CTARV1Doc::Create(db, settings);
    return *doc;
  }
  // The dated subfolder under DOUT, built from the current time, where the written files are
  // expected.
  std::string TodayFolder() const {
    return dir.path() + "/" + ExportFolderDate(std::time(nullptr));
  }

  // Members are destroyed in reverse order: doc before db, and the temporary folder last.
  test::TempDir dir;
  Database db;
  test::D6ExportData data;
  std::unique_ptr<CTARV1Doc> doc;
  test::ScriptedPrompter prompter;
};

}  // namespace

class Export6DlgTest : public QObject {
  Q_OBJECT

 private slots:
  void PeriodsFillTheListAndWriteMarksItSent();
  void AFundWaitsForItsMembersAndTakesOneYear();
  void TheExportCommandOpensTheScreen();
};

void Export6DlgTest::PeriodsFillTheListAndWriteMarksItSent() {
  Fixture fx;
  CExport6Dlg dlg(fx.Doc(test::kD6Employer), fx.prompter);
  QCOMPARE(dlg.windowTitle(), Utf("Избор на декларации"));
  QVERIFY(!dlg.button(Utf("Членове ОК"))->isVisibleTo(&dlg));
  // At the start only "За период" is enabled; the buttons that act on the list need rows.
  QVERIFY(dlg.button(Utf("За период"))->isEnabled());
  for (const char* b : {"Запис", "Избор всички", "Непратени", "Откажи всички"})
    QVERIFY2(!dlg.button(Utf(b))->isEnabled(), b);

  std::vector<D6Period> offered;
  // Replaces the period dialog with a lambda. It records every row offered and returns the choice
  // unchanged, so only the latest period, which starts checked, is taken.
  dlg.set_period_asker([&](CPeriodChoice& choice) -> std::optional<std::vector<D6Period>> {
    for (size_t i = 0; i < choice.RowCount(); ++i) offered.push_back(choice.Row(i));
    return choice.Chosen();  // the latest period starts checked
  });
  dlg.button(Utf("За период"))->click();
  // Four periods are offered, but the chosen one yields one row. Column 20 holds the EIK and
  // column 3 the month, here 13.
  QCOMPARE(offered.size(), size_t{4});
  QCOMPARE(dlg.model()->rowCount(), 1);
  QCOMPARE(dlg.model()->headerData(20, Qt::Horizontal, Qt::DisplayRole).toString(), Utf("ЕИК"));
  QCOMPARE(dlg.model()->index(0, 3).data().toString(), QStringLiteral("13"));
  QCOMPARE(dlg.CountText(), QStringLiteral("0"));

  // The check box of the first column.
  QVERIFY(dlg.model()->setData(dlg.model()->index(0, 0), Qt::Checked, Qt::CheckStateRole));
  // Checking the only row through the model sets the count to 1 and enables "Запис"; with that
  // single row already checked, "Избор всички" is disabled.
  QCOMPARE(dlg.CountText(), QStringLiteral("1"));
  QVERIFY(dlg.button(Utf("Запис"))->isEnabled());
  QVERIFY(!dlg.button(Utf("Избор всички"))->isEnabled());

  const std::string file = fx.TodayFolder() + "/QPX62007_121212121.txt";
  // The queued file name answers the save prompt that "Запис" raises.
  fx.prompter.file_names.push_back(file);
  // The print screen follows the writing, in place of a message.
  bool printed = false;
  // Fires inside the modal loop of whatever dialog opens next; if that is not the print screen,
  // `printed` stays false and the check after the click fails.
  QTimer::singleShot(0, [&] {
    auto* print = qobject_cast<gui::PrintDialog*>(QApplication::activeModalWidget());
    if (!print) return;
    printed = print->windowTitle() == Utf("Печат") && print->report_button()->isVisibleTo(print);
    print->accept();
  });
  dlg.button(Utf("Запис"))->click();
  QVERIFY(printed);
  // Writing produces both the text file and the REP_..._D6_00.csv beside it.
  QVERIFY(std::filesystem::exists(file));
  QVERIFY(std::filesystem::exists(fx.TodayFolder() + "/REP_121212121_D6_00.csv"));
  // After writing, the row shows "Да" and stays checked. No message was shown, and "Непратени" is
  // disabled.
  QCOMPARE(dlg.model()->index(0, 0).data().toString(), Utf("Да"));
  QCOMPARE(dlg.model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int{Qt::Checked});
  QCOMPARE(fx.prompter.messages.size(), size_t{0});
  QVERIFY(!dlg.button(Utf("Непратени"))->isEnabled());
}

void Export6DlgTest::AFundWaitsForItsMembersAndTakesOneYear() {
  Fixture fx;
  // Adds a December 2024 row for the first member, so the period choice offers two years, 2024 and
  // 2025.
  test::AddD6Row(fx.db, {{"EIK", test::kD6Member1},
                         {"KOD_K1", "0"},
                         {"KOD_PAYMENT1", "4"},
                         {"MONTH_I1", "12"},
                         {"YEAR_I1", "2024"},
                         {"DATE_PAYMENT1", "31/12/2024"}});
  // With the first member as the current employer, the "Членове ОК" button shows and "За период"
  // waits until the members are confirmed.
  CExport6Dlg dlg(fx.Doc(test::kD6Member1), fx.prompter);
  QPushButton* members = dlg.button(Utf("Членове ОК"));
  QVERIFY(members->isVisibleTo(&dlg));
  QVERIFY(members->isEnabled());
  QVERIFY(!dlg.button(Utf("За период"))->isEnabled());
  std::optional<std::vector<std::string>> answer;
  // The member asker returns `answer`: nullopt counts as cancelled and leaves "За период"
  // disabled, while a list of two EIKs enables it.
  dlg.set_member_asker([&] { return answer; });
  members->click();  // cancelled
  QVERIFY(!dlg.button(Utf("За период"))->isEnabled());
  answer = std::vector<std::string>{test::kD6Member1, test::kD6Member2};
  members->click();
  QVERIFY(dlg.button(Utf("За период"))->isEnabled());

  // The real period choice: both years checked is refused and the choice stays open; January
  // 2025 alone is taken.
  bool refused_and_open = false;
  // Wraps the real period dialog. It expects exactly two year items, one per year, and returns
  // nullopt otherwise, which makes the checks after the click fail.
  dlg.set_period_asker([&](CPeriodChoice& choice) -> std::optional<std::vector<D6Period>> {
    gui::CPeriod6Dlg period(choice, dlg.screen(), &dlg);
    QTreeWidget* list = period.list();
    if (list->topLevelItemCount() != 2) return std::nullopt;
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // Runs inside period.exec: the first click with both years checked must leave the dialog open
    // with one message; unchecking item 0 then lets the second click accept.
    QTimer::singleShot(0, [&] {
      period.chooseButton()->click();
      refused_and_open = period.isVisible() && fx.prompter.messages.size() == 1;
      list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
      period.chooseButton()->click();
    });
    if (period.exec() != QDialog::Accepted) return std::nullopt;
    return choice.Chosen();
  });
  dlg.button(Utf("За период"))->click();
  QVERIFY(refused_and_open);
  QCOMPARE(fx.prompter.messages[0].text,
           std::string("Не може да се подава декларации за различни години в един файл"));
  // The accepted choice lists two rows, and the first one belongs to the second member.
  QCOMPARE(dlg.model()->rowCount(), 2);
  QCOMPARE(dlg.model()->index(0, 20).data().toString(), Utf(test::kD6Member2));
}

void Export6DlgTest::TheExportCommandOpensTheScreen() {
  Fixture fx;
  gui::CMainFrame frame(fx.Doc(test::kD6Employer), fx.prompter, gui::BuiltScreens());
  QVERIFY(frame.HasScreen(cmd::kExportD6));
  QVERIFY(frame.MenuAction(cmd::kExportD6)->isEnabled());
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<CExport6Dlg*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    seen = true;
    QCOMPARE(dialog->parentWidget(), &frame);
    // Running the button command id opens the same export screen, with focus starting on "За
    // период".
    QCOMPARE(dialog->focusWidget(), dialog->button(Utf("За период")));
    dialog->reject();
  });
  // RunCommand blocks in the dialog's loop until the timer above rejects it.
  frame.RunCommand(cmd::kExportD6Button);
  QVERIFY(seen);
}

QTEST_MAIN(Export6DlgTest)
#include "export6_dlg_test.moc"
