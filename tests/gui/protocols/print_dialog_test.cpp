// The print screen and the grounds question as widgets, and the program's own viewer for a
// document no desktop application opens.
#include "gui/protocols/print_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

#include "gui/protocols/osnovanie6_dialog.h"
#include "gui/ui/report_viewer.h"
#include "support/test_support.h"

namespace tarv::gui {
namespace {

// Expected texts are UTF-8 source literals, converted with fromUtf8 for exact comparison.
QString Utf(const char* text) { return QString::fromUtf8(text); }

}  // namespace

class PrintDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void QuestionClosesOnlyWithACompleteAnswer();
  void ReportButtonFollowsTheJob();
  void ADocumentIsShownAsANoteWithItsFolder();
};

// The dialog opens with neither answer chosen, Done off and the number field off holding 0.
void PrintDialogTest::QuestionClosesOnlyWithACompleteAnswer() {
  Osnovanie6Dialog dlg;
  dlg.show();
  QVERIFY(dlg.windowTitle().isEmpty());
  QVERIFY(!dlg.yes()->isChecked() && !dlg.no()->isChecked());
  QVERIFY(!dlg.done()->isEnabled());
  QVERIFY(!dlg.number()->isEnabled());
  QCOMPARE(dlg.number()->text(), QStringLiteral("0"));
  // Escape does not close it.
  QTest::keyClick(&dlg, Qt::Key_Escape);
  QVERIFY(dlg.isVisible());
  dlg.no()->click();
  QVERIFY(dlg.number()->isEnabled());
  // "No" with a count of 0 keeps Done off; a positive count turns it on.
  QVERIFY(!dlg.done()->isEnabled());  // "Не" with 0
  dlg.number()->clear();
  // The field refuses letters, so typing "3x" leaves "3".
  QTest::keyClicks(dlg.number(), "3x");  // letters are refused
  QCOMPARE(dlg.number()->text(), QStringLiteral("3"));
  QVERIFY(dlg.done()->isEnabled());
  QCOMPARE(dlg.Number(), 3);
  // Choosing Yes resets the count to 0 and turns the field off, and Done stays on.
  dlg.yes()->click();
  QCOMPARE(dlg.number()->text(), QStringLiteral("0"));
  QVERIFY(!dlg.number()->isEnabled());
  QCOMPARE(dlg.Number(), 0);
  dlg.done()->click();
  QCOMPARE(dlg.result(), int{QDialog::Accepted});
}

void PrintDialogTest::ReportButtonFollowsTheJob() {
  test::TempDir dir;
  Database db;
  test::CreateSchemaDatabase(db, dir.File("t.db"));
  test::ScriptedPrompter prompter;
  PrintJob job;
  job.form = PrintForm::kD1;
  job.current.EIK = "121212121";
  job.folder = dir.path();
  {
    // Scoped so this first dialog is destroyed before the second is built on the same job.
    PrintDialog dlg(db, job, prompter);
    // With no groups the report button is hidden; isVisibleTo checks this without showing the
    // dialog.
    QVERIFY(!dlg.report_button()->isVisibleTo(&dlg));  // no group written
    QCOMPARE(dlg.windowTitle(), Utf("Печат"));
    QCOMPARE(dlg.protocol_button()->text(), Utf("Печат Протокол"));
  }
  RecapGroup g;
  g.EIK = "121212121";
  g.C12 = "01";
  g.month = 1;
  g.year = 2013;
  job.groups = {g};
  job.year = 2013;
  PrintDialog dlg(db, job, prompter);
  QVERIFY(dlg.report_button()->isVisibleTo(&dlg));
  dlg.report_button()->click();
  // The report name comes from the EIK, the form and C12: REP_121212121_D1_01.csv in the job's
  // folder.
  QCOMPARE(prompter.opened, std::vector<std::string>{dir.File("REP_121212121_D1_01.csv")});
  // 2013: no question asked.
  bool asked = false;
  // The comma expression records that the asker was called, then answers 0.
  dlg.set_grounds_asker([&] { return asked = true, 0; });
  dlg.protocol_button()->click();
  // For 2013 the asker is never called, and the protocol is named with 00.
  QVERIFY(!asked);
  QCOMPARE(prompter.opened.back(), dir.File("PROT_121212121_D1_00.rtf"));
}

void PrintDialogTest::ADocumentIsShownAsANoteWithItsFolder() {
  test::TempDir dir;
  test::WriteFileBytes(dir.File("PROT_1_D6_00.rtf"), "{\\rtf1 x}");
  ReportViewer rtf(QString::fromStdString(dir.File("PROT_1_D6_00.rtf")));
  // An RTF is shown as a note naming its path, with an open-folder button, not as its raw content.
  QVERIFY(rtf.loaded());
  QVERIFY(rtf.open_folder() != nullptr);
  QCOMPARE(rtf.open_folder()->text(), Utf("Отвори папката"));
  QVERIFY(rtf.view()->toPlainText().contains(QString::fromStdString(dir.File("PROT_1_D6_00.rtf"))));
  QVERIFY(!rtf.view()->toPlainText().contains(QStringLiteral("rtf1")));
  // A report stays text.
  test::WriteFileBytes(dir.File("REP.csv"), "\xcc\xe5\xf1\xe5\xf6:05/2024\r\n");
  ReportViewer csv(QString::fromStdString(dir.File("REP.csv")));
  // A report gets no open-folder button.
  QVERIFY(csv.open_folder() == nullptr);
  QCOMPARE(csv.view()->toPlainText(), Utf("Месец:05/2024\n"));
}

}  // namespace tarv::gui

// QTEST_MAIN creates the application and runs each private slot.
QTEST_MAIN(tarv::gui::PrintDialogTest)
#include "print_dialog_test.moc"
