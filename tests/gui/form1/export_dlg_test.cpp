// The export screen and the period choice offscreen: the list model, the ticks with multiple
// selection, the buttons' enabling, writing, fund mode and the command that opens the screen.
#include "gui/form1/export_dlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <ctime>
#include <filesystem>

#include "form1/export_fixture.h"
#include "gui/form1/period_dlg.h"
#include "gui/main_frame.h"
#include "gui/protocols/print_dialog.h"
#include "support/test_support.h"
#include "text/format.h"

using namespace tarv;
using gui::CExportDlg;

namespace {

QString Utf(const char* s) { return QString::fromUtf8(s); }

// The schema database with the export rows is built once per test; the returned data is kept on
// the fixture.
struct Fixture {
  Fixture() {
    test::CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
    data = test::AddExportData(db);
  }
  // A document whose current employer is `eik`.
  CTARV1Doc& Doc(const std::string& eik) {
    // Sets LAST to -1 for `eik` and 0 for every other employer, so the new document treats `eik`
    // as current; each call replaces the document held in `doc`.
    db.Execute("UPDATE EMPLOYER SET LAST = CASE WHEN EIK = ? THEN -1 ELSE 0 END", {eik});
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
    doc = CTARV1Doc::Create(db, settings);
    return *doc;
  }

  test::TempDir dir;
  Database db;
  test::ExportData data;
  std::unique_ptr<CTARV1Doc> doc;
  test::ScriptedPrompter prompter;
};

}  // namespace

class ExportDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void PeriodsFillTheListAndTicksFollowTheSelection();
  void WriteMarksTheRowsSentAndKeepsTheTicks();
  void FundModeWaitsForTheMemberChoice();
  void PeriodDialogChoosesTickedRows();
  void TheExportCommandOpensTheScreen();
  void CalculateOpensTheRecapWindow();
};

void ExportDlgTest::PeriodsFillTheListAndTicksFollowTheSelection() {
  Fixture fx;
  CExportDlg dlg(fx.Doc(test::kEmployer), fx.prompter);
  QCOMPARE(dlg.windowTitle(), Utf("Избор на осигурени"));
  // isVisibleTo is used because the dialog is never shown; the members button exists only in fund
  // mode, and is hidden for an ordinary employer.
  QVERIFY(!dlg.button(Utf("Членове ОК"))->isVisibleTo(&dlg));
  QVERIFY(dlg.button(Utf("За период"))->isEnabled());
  // Until a period has been chosen the list is empty, so these buttons are all disabled; QVERIFY2
  // names the caption that fails.
  for (const char* b : {"Запис", "Избор всички", "Непратени", "Откажи всички", "Изчисли"})
    QVERIFY2(!dlg.button(Utf(b))->isEnabled(), b);

  std::vector<D1Period> offered;
  // The asker stands in for the period window: it records all six periods offered and answers with
  // two, which fill the list with four rows.
  dlg.set_period_asker([&](CPeriodChoice& choice) -> std::optional<std::vector<D1Period>> {
    for (size_t i = 0; i < choice.RowCount(); ++i) offered.push_back(choice.Row(i));
    return std::vector<D1Period>{{"2017", "2"}, {"2015", "6"}};
  });
  dlg.button(Utf("За период"))->click();
  QCOMPARE(offered.size(), size_t{6});
  auto* model = dlg.model();
  QCOMPARE(model->rowCount(), 4);
  QCOMPARE(model->columnCount(), 12);
  QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), Utf("ЗАПИС"));
  QCOMPARE(model->headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(), Utf("ЕИК"));
  QCOMPARE(model->index(0, 1).data().toString(), Utf("2017"));
  QCOMPARE(model->index(0, 7).data().toString(), Utf("Да"));
  // Row 0 carries the error icon and row 1 does not, so the icon depends on the row rather than
  // appearing on every row.
  QVERIFY(!model->index(0, 0).data(Qt::DecorationRole).isNull());  // the error icon
  QVERIFY(model->index(1, 0).data(Qt::DecorationRole).isNull());
  QCOMPARE(model->index(3, 5).data().toString(), Utf("3"));
  // The person's name beside the EGN; a person without a PEOPLE row shows the EGN alone.
  bool named = false;
  for (int r = 0; r < model->rowCount(); ++r) {
    const QString egn = QString::fromStdString(dlg.screen().Row(static_cast<size_t>(r)).EGN);
    const QString cell = model->index(r, 3).data().toString();
    if (egn == Utf(test::kEgnPerson)) {
      QCOMPARE(cell, egn + Utf("  ИВАНОВ ИП"));
      named = true;
    } else if (egn == Utf(test::kUnknownPerson)) {
      QCOMPARE(cell, egn);
    }
  }
  QVERIFY(named);
  // Column 0 carries the tick, which is why setData below targets column 0 with CheckStateRole.
  QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);
  QVERIFY(dlg.button(Utf("Избор всички"))->isEnabled());
  QVERIFY(dlg.button(Utf("Непратени"))->isEnabled());
  QVERIFY(!dlg.button(Utf("Запис"))->isEnabled());
  // CountText shows the number of ticked rows, and nothing is ticked right after the list fills.
  QCOMPARE(dlg.CountText(), QStringLiteral("0"));

  // Ticking a selected row ticks every selected row.
  QItemSelectionModel* sel = dlg.list()->selectionModel();
  sel->select(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  sel->select(model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // Rows 1 and 2 are both selected, so ticking row 2 also ticks row 1: the count goes to 2, and
  // "Запис", "Откажи всички" and "Изчисли" become enabled.
  QVERIFY(model->setData(model->index(2, 0), Qt::Checked, Qt::CheckStateRole));
  QCOMPARE(dlg.CountText(), QStringLiteral("2"));
  QCOMPARE(model->index(1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
  QVERIFY(dlg.button(Utf("Запис"))->isEnabled());
  QVERIFY(dlg.button(Utf("Откажи всички"))->isEnabled());
  QVERIFY(dlg.button(Utf("Изчисли"))->isEnabled());
  // An unselected row alone.
  QVERIFY(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
  QCOMPARE(dlg.CountText(), QStringLiteral("3"));

  dlg.button(Utf("Откажи всички"))->click();
  QCOMPARE(dlg.CountText(), QStringLiteral("0"));
  dlg.button(Utf("Избор всички"))->click();
  QCOMPARE(dlg.CountText(), QStringLiteral("4"));
  // With all four rows ticked there is nothing left to tick, so "Избор всички" disables itself.
  QVERIFY(!dlg.button(Utf("Избор всички"))->isEnabled());

  // A click on the month header sorts by year and month: 2015 first.
  emit dlg.list()->horizontalHeader()->sectionClicked(2);
  QCOMPARE(model->index(0, 1).data().toString(), Utf("2015"));
}

void ExportDlgTest::WriteMarksTheRowsSentAndKeepsTheTicks() {
  Fixture fx;
  CExportDlg dlg(fx.Doc(test::kEmployer), fx.prompter);
  dlg.set_period_asker([](CPeriodChoice&) -> std::optional<std::vector<D1Period>> {
    // Periods 2021/12 and 2026/1; "Непратени" then ticks the two rows not yet sent.
    return std::vector<D1Period>{{"2021", "12"}, {"2026", "1"}};
  });
  dlg.button(Utf("За период"))->click();
  dlg.button(Utf("Непратени"))->click();
  QCOMPARE(dlg.CountText(), QStringLiteral("2"));
  // The output goes into a dated subfolder of DOUT named by ExportFolderDate for today; the
  // prompter answers the save dialog with a file in that subfolder.
  const std::string folder = fx.dir.path() + "/" + ExportFolderDate(std::time(nullptr));
  fx.prompter.file_names.push_back(folder + "/Empl2021_121212121.txt");
  // The print screen follows the writing, in place of a message; its opening wrote the monthly
  // report and its protocol button writes a protocol (no grounds).
  bool printed = false;
  // The timer fires inside the print dialog's modal loop; if no print dialog is modal, `printed`
  // stays false and the check after the click fails.
  QTimer::singleShot(0, [&] {
    auto* print = qobject_cast<gui::PrintDialog*>(QApplication::activeModalWidget());
    if (!print) return;
    printed = print->windowTitle() == Utf("Печат") &&
              std::filesystem::exists(folder + "/REP_121212121_D1_00.csv");
    // An asker returning 0 chooses no grounds, so the protocol button writes its file without
    // asking.
    print->set_grounds_asker([] { return 0; });
    print->protocol_button()->click();
    print->accept();
  });
  dlg.button(Utf("Запис"))->click();
  QVERIFY(printed);
  QVERIFY(std::filesystem::exists(folder + "/PROT_121212121_D1_00.rtf"));
  QCOMPARE(fx.prompter.opened, std::vector<std::string>{folder + "/PROT_121212121_D1_00.rtf"});
  QCOMPARE(test::ReadFileBytes(folder + "/Empl2021_121212121.txt"),
           test::ExpectedFile("Empl2021_121212121.txt"));
  // Column 6 now reads "Да" for both written rows, while the ticks stay at 2; with no unsent row
  // left, "Непратени" is disabled.
  QCOMPARE(dlg.model()->index(0, 6).data().toString(), Utf("Да"));
  QCOMPARE(dlg.model()->index(1, 6).data().toString(), Utf("Да"));
  QCOMPARE(dlg.CountText(), QStringLiteral("2"));
  QVERIFY(!dlg.button(Utf("Непратени"))->isEnabled());
  QCOMPARE(fx.prompter.messages.size(), size_t{0});
}

void ExportDlgTest::FundModeWaitsForTheMemberChoice() {
  Fixture fx;
  // kMember1 as the current employer turns on fund mode: "Членове ОК" is shown and enabled, and
  // "За период" waits for a member choice.
  CExportDlg dlg(fx.Doc(test::kMember1), fx.prompter);
  QPushButton* members = dlg.button(Utf("Членове ОК"));
  QVERIFY(members->isVisibleTo(&dlg));
  QVERIFY(members->isEnabled());
  QVERIFY(members->toolTip().isEmpty());
  QVERIFY(!dlg.button(Utf("За период"))->isEnabled());
  // The member choice's answer opens the periods and a new choice empties the list.
  std::optional<std::vector<std::string>> answer;
  dlg.set_member_asker([&] { return answer; });
  // An empty optional stands for a cancelled choice and leaves "За период" disabled.
  members->click();  // cancelled
  QVERIFY(!dlg.button(Utf("За период"))->isEnabled());
  answer = std::vector<std::string>{test::kMember1, test::kMember2};
  members->click();
  QVERIFY(dlg.button(Utf("За период"))->isEnabled());
  std::vector<D1Period> offered;
  dlg.set_period_asker([&](CPeriodChoice& choice) -> std::optional<std::vector<D1Period>> {
    for (size_t i = 0; i < choice.RowCount(); ++i) offered.push_back(choice.Row(i));
    return std::vector<D1Period>{{"2019", "1"}};
  });
  dlg.button(Utf("За период"))->click();
  // The two chosen members between them offer 2006/12 and 2019/1; choosing 2019/1 lists one row
  // for each member, and row 1's EIK column is kMember2.
  QCOMPARE(offered, (std::vector<D1Period>{{"2006", "12"}, {"2019", "1"}}));
  QCOMPARE(dlg.model()->rowCount(), 2);
  QCOMPARE(dlg.model()->index(1, 11).data().toString(), Utf(test::kMember2));
  // A new member choice clears the rows from the earlier one, so both the list and the count drop
  // to 0.
  answer = std::vector<std::string>{test::kMember2};
  members->click();
  QCOMPARE(dlg.model()->rowCount(), 0);
  QCOMPARE(dlg.CountText(), QStringLiteral("0"));
}

void ExportDlgTest::PeriodDialogChoosesTickedRows() {
  // Three periods in multiple mode; the last of them, 2021/10, starts ticked, so "Избор" is
  // enabled from the start and is disabled while no row is ticked.
  CPeriodChoice choice({{"2020", "12"}, {"2021", "1"}, {"2021", "10"}},
                       CPeriodChoice::Mode::kMultiple);
  gui::CPeriodDlg dlg(choice);
  QCOMPARE(dlg.windowTitle(), Utf("Избор на период"));
  QTreeWidget* list = dlg.list();
  QCOMPARE(list->topLevelItemCount(), 3);
  QCOMPARE(list->headerItem()->text(0), Utf("ГОДИНА"));
  QCOMPARE(list->headerItem()->text(1), Utf("МЕСЕЦ"));
  // The latest month comes ticked: one click less.
  QCOMPARE(list->topLevelItem(2)->checkState(0), Qt::Checked);
  QVERIFY(dlg.chooseButton()->isEnabled());
  list->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
  QVERIFY(!dlg.chooseButton()->isEnabled());
  list->topLevelItem(2)->setCheckState(0, Qt::Checked);
  QVERIFY(dlg.chooseButton()->isEnabled());
  list->topLevelItem(0)->setCheckState(0, Qt::Checked);
  // Chosen follows the list's current order, so 2020/12 comes before 2021/10 here.
  QCOMPARE(choice.Chosen(), (std::vector<D1Period>{{"2020", "12"}, {"2021", "10"}}));
  // Sorting the month column as text puts "1" before "10" before "12", so 2021/1 moves to the top,
  // 2021/10 becomes row 1 with its tick kept, and Chosen turns to 2021/10 then 2020/12.
  emit list->header()->sectionClicked(1);  // month as text: 1, 10, 12
  QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("1"));
  QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Checked);
  dlg.chooseButton()->click();
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(choice.Chosen(), (std::vector<D1Period>{{"2021", "10"}, {"2020", "12"}}));

  // Single choice: the selected row.
  CPeriodChoice single({{"2020", "12"}, {"2021", "1"}}, CPeriodChoice::Mode::kSingle);
  // In single mode the current item starts on the last row, and Chosen is always the one current
  // row.
  gui::CPeriodDlg one(single);
  QVERIFY(one.chooseButton()->isEnabled());
  QCOMPARE(one.list()->currentItem(), one.list()->topLevelItem(1));
  QCOMPARE(single.Chosen(), (std::vector<D1Period>{{"2021", "1"}}));
  one.list()->setCurrentItem(one.list()->topLevelItem(0));
  QCOMPARE(single.Chosen(), (std::vector<D1Period>{{"2020", "12"}}));
}

void ExportDlgTest::TheExportCommandOpensTheScreen() {
  Fixture fx;
  gui::CMainFrame frame(fx.Doc(test::kEmployer), fx.prompter, gui::BuiltScreens());
  // HasScreen is asked for kExportD1, but the command is run as kExportD1Button; the modal that
  // comes up must still be a CExportDlg whose parent is the frame.
  QVERIFY(frame.HasScreen(cmd::kExportD1));
  QVERIFY(frame.MenuAction(cmd::kExportD1)->isEnabled());
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<CExportDlg*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    seen = true;
    QCOMPARE(dialog->parentWidget(), &frame);
    // Rejecting ends the modal loop so that RunCommand returns and `seen` can be checked.
    dialog->reject();
  });
  frame.RunCommand(cmd::kExportD1Button);
  QVERIFY(seen);
}

void ExportDlgTest::CalculateOpensTheRecapWindow() {
  Fixture fx;
  CExportDlg dlg(fx.Doc(test::kEmployer), fx.prompter);
  dlg.set_period_asker([](CPeriodChoice&) -> std::optional<std::vector<D1Period>> {
    return std::vector<D1Period>{{"2021", "12"}, {"2026", "1"}};
  });
  std::vector<RecapGroup> recap;
  int shown = 0;
  dlg.set_recap_shower([&](const std::vector<RecapGroup>& groups) {
    ++shown;
    recap = groups;
  });
  dlg.button(Utf("За период"))->click();
  // "Изчисли" stays disabled while the list is filled but nothing is ticked.
  QVERIFY(!dlg.button(Utf("Изчисли"))->isEnabled());
  dlg.button(Utf("Непратени"))->click();
  QVERIFY(dlg.button(Utf("Изчисли"))->isEnabled());
  dlg.button(Utf("Изчисли"))->click();
  // One click calls the shower once, and the counts across its groups add up to the two rows
  // "Непратени" ticked.
  QCOMPARE(shown, 1);
  int counted = 0;
  for (const RecapGroup& g : recap) counted += g.count;
  QCOMPARE(counted, 2);
}

QTEST_MAIN(ExportDlgTest)
#include "export_dlg_test.moc"
