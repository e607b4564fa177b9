// The file checker screen offscreen: reading in batches through the event loop, the list
// model with its error icons, the findings and notes boxes, the buttons and the command.
#include "gui/form1/check_d1_dlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/install.h"
#include "app/main_menu.h"
#include "form1/d1_file_lines.h"
#include "gui/main_frame.h"
#include "support/test_support.h"

using namespace tarv;
using gui::CheckD1Dialog;

namespace {

// The captions and texts compared in this file are Cyrillic, so each literal is read as UTF-8 to
// match the QStrings the widgets hold.
QString Utf(const char* s) { return QString::fromUtf8(s); }

// Builds a fresh database in a temporary folder with one employer marked current (LAST = -1) and a
// document whose DATA and DOUT folders are both that temporary folder, so every file the screen
// writes lands there.
struct Fixture {
  explicit Fixture(bool import = false) {
    BuildNewDatabase(dir.File("VIDUZA.MDB"), test::DataDir());
    db.Open(dir.File("VIDUZA.MDB"));
    db.Execute("INSERT INTO EMPLOYER (EIK, NAME, LAST) VALUES ('121082521', 'ФИРМА', -1)");
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
    // Only the key's presence is set here, with an empty value: with it the "Импорт" button is
    // shown, and without it ReadsInBatchesAndListsTheRecords finds the button hidden.
    if (import) settings.values["IMPORT"] = "";
    doc = CTARV1Doc::Create(db, settings);
  }
  // Always writes to the same Empl.txt and overwrites it, so each later Read in a test sees only
  // the newest lines.
  std::string WriteFile(const std::vector<std::string>& lines) {
    test::WriteFileBytes(dir.File("Empl.txt"), test::File(lines));
    return dir.File("Empl.txt");
  }

  // Members are destroyed in reverse order of declaration: the prompter goes first, then doc, then
  // db, then dir.
  test::TempDir dir;
  Database db;
  std::unique_ptr<CTARV1Doc> doc;
  test::ScriptedPrompter prompter;
};

}  // namespace

class CheckD1DlgTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsInBatchesAndListsTheRecords();
  void ImportIsShownOnlyWhenAllowed();
  void TheCheckCommandOpensTheScreen();
  void ExplainsAnInvalidFileAndItsNotes();
};

void CheckD1DlgTest::ReadsInBatchesAndListsTheRecords() {
  Fixture fx;
  CheckD1Dialog dlg(*fx.doc, fx.prompter);
  QCOMPARE(dlg.windowTitle(), Utf("Четене от файл Обр.1"));
  QCOMPARE(dlg.model()->columnCount(), 62);
  QCOMPARE(dlg.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), Utf("Пор.№"));
  QCOMPARE(dlg.model()->headerData(61, Qt::Horizontal, Qt::DisplayRole).toString(), Utf("КЛ.15.1"));
  QVERIFY(!dlg.button(Utf("Печат грешки"))->isEnabled());
  QVERIFY(dlg.button(Utf("Импорт"))->isHidden());

  // 300 copies of one valid 2021 line, with the second changed to C21 = 500.00; that is the line
  // the checks below expect to be rejected.
  std::vector<std::string> lines(300, test::Line(test::Valid2021()));
  lines[1] = test::Line(test::With(test::Valid2021(), {{"C21", "500.00"}}));
  dlg.Read(fx.WriteFile(lines));
  // Nothing is read before the event loop runs: the window stays responsive.
  QCOMPARE(dlg.model()->rowCount(), 0);
  QVERIFY(dlg.screen().Reading());
  QVERIFY(!dlg.button(Utf("Файл"))->isEnabled());
  // The zero timer can only fire while QTRY_VERIFY lets the event loop run; if it still finds
  // Reading() true, another event got through between batches before the read finished.
  bool other_event_ran_while_reading = false;
  QTimer::singleShot(0, [&] { other_event_ran_while_reading = dlg.screen().Reading(); });
  QTRY_VERIFY(dlg.screen().Finished());
  QVERIFY(other_event_ran_while_reading);
  QCOMPARE(dlg.model()->rowCount(), 300);
  // Once reading has finished, the bar stands at its full 100.
  QCOMPARE(dlg.progress()->value(), 100);
  // The totals come up in a window of their own.
  QTRY_VERIFY(dlg.summary() && dlg.summary()->isVisible());
  QCOMPARE(dlg.summary()->windowTitle(), Utf("Резултат от проверката на файла"));
  auto* totals = dlg.summary()->findChild<QPlainTextEdit*>();
  QVERIFY(totals);
  QVERIFY(totals->toPlainText().startsWith(Utf("Прочетени записи: 300\n")));
  QVERIFY(totals->toPlainText().contains(Utf("03.2021: приети")));

  // The model's row 1 is the file's second line; column 0 shows its order number counted from 1,
  // hence "2".
  const QModelIndex rejected = dlg.model()->index(1, 0);
  QCOMPARE(rejected.data().toString(), QStringLiteral("2"));
  // Only the rejected row carries a decoration icon, and the accepted row 0 has none.
  QVERIFY(!rejected.data(Qt::DecorationRole).isNull());
  QVERIFY(dlg.model()->index(0, 0).data(Qt::DecorationRole).isNull());
  QCOMPARE(dlg.model()->index(1, 59).data().toString(), Utf("Да"));
  QCOMPARE(dlg.model()->index(0, 9).data().toString(), Utf("ИВАНОВ"));

  // Making the rejected row current fills the findings box with the text of code 121, one line
  // ending in a newline.
  dlg.list()->setCurrentIndex(rejected);
  QCOMPARE(dlg.findings()->toPlainText(),
           QString::fromStdString(dlg.screen().CodeText(121)) + QStringLiteral("\n"));
  QVERIFY(dlg.notes()->toPlainText().startsWith(Utf("Забележка:\n  За месец 3, година 2021")));
  QVERIFY(dlg.button(Utf("Печат грешки"))->isEnabled());
  // No month is clean, and the recap window is not plugged in.
  QVERIFY(!dlg.button(Utf("Изчисли"))->isEnabled());
  // The error report goes to Report_Errors.txt in the DOUT folder and is handed to the prompter to
  // open; the last opened path is checked.
  dlg.button(Utf("Печат грешки"))->click();
  QCOMPARE(fx.prompter.opened.back(), fx.dir.File("Report_Errors.txt"));

  // A clean file: "Изчисли" hands the groups to the recap window.
  std::vector<RecapGroup> shown;
  // The shower is set before the clean read, because "Изчисли" only has a recap window to hand the
  // groups to once one is plugged in.
  dlg.set_recap_shower([&](const std::vector<RecapGroup>& groups) { shown = groups; });
  dlg.Read(fx.WriteFile({test::Line(test::Valid2021())}));
  QTRY_VERIFY(dlg.screen().Finished());
  QCOMPARE(dlg.model()->rowCount(), 1);
  QVERIFY(dlg.notes()->toPlainText().isEmpty());
  QVERIFY(dlg.button(Utf("Изчисли"))->isEnabled());
  dlg.button(Utf("Изчисли"))->click();
  QCOMPARE(shown.size(), size_t{1});
  // A one-line clean file gives a single group that counts that one record.
  QCOMPARE(shown[0].count, 1);
}

void CheckD1DlgTest::ImportIsShownOnlyWhenAllowed() {
  Fixture fx(true);
  CheckD1Dialog dlg(*fx.doc, fx.prompter);
  // With IMPORT in the settings the button is shown but stays disabled until a file has been read.
  QVERIFY(!dlg.button(Utf("Импорт"))->isHidden());
  QVERIFY(!dlg.button(Utf("Импорт"))->isEnabled());
  dlg.Read(fx.WriteFile({test::Line(test::Valid2021())}));
  QTRY_VERIFY(dlg.screen().Finished());
  QVERIFY(dlg.button(Utf("Импорт"))->isEnabled());
  dlg.button(Utf("Импорт"))->click();
  // Clicking it stores the one record of the clean file in TARV1.
  QCOMPARE(fx.db.Scalar("SELECT COUNT(*) FROM TARV1").AsInt(), int64_t{1});
}

void CheckD1DlgTest::TheCheckCommandOpensTheScreen() {
  Fixture fx;
  gui::CMainFrame frame(*fx.doc, fx.prompter, gui::BuiltScreens());
  QVERIFY(frame.HasScreen(cmd::kCheckD1));
  QVERIFY(frame.MenuAction(cmd::kCheckD1)->isEnabled());
  bool seen = false;
  // RunCommand blocks in the modal dialog's own event loop, and this zero timer runs inside that
  // loop; reject() ends the loop, and `seen` proves the timer actually ran.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<CheckD1Dialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    seen = true;
    QCOMPARE(dialog->parentWidget(), &frame);
    dialog->reject();
  });
  frame.RunCommand(cmd::kCheckD1);
  QVERIFY(seen);
}

// A file whose format is invalid shows why in the findings of its line and in the notes; a
// file with a byte order mark and no last line end shows its notes. TARV_SHOTS=DIR keeps the
// windows to look at.
void CheckD1DlgTest::ExplainsAnInvalidFileAndItsNotes() {
  Fixture fx;
  CheckD1Dialog dlg(*fx.doc, fx.prompter);
  // A fixed size keeps the saved window pictures alike from run to run.
  dlg.resize(1000, 640);
  dlg.show();
  // The pictures are saved only when TARV_SHOTS names a folder; otherwise shot does nothing.
  auto shot = [&](const char* name) {
    const QByteArray dir = qgetenv("TARV_SHOTS");
    if (!dir.isEmpty()) dlg.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
  };
  const std::string valid = test::Line(test::Valid2021());
  // The middle line has one comma too many, so it is the single line that D1FormatFaultLines
  // reports below.
  dlg.Read(fx.WriteFile({valid, valid + ",", valid}));
  QTRY_VERIFY(dlg.screen().Finished());
  QCOMPARE(dlg.model()->rowCount(), 3);
  dlg.list()->setCurrentIndex(dlg.model()->index(1, 0));
  QVERIFY(dlg.findings()->toPlainText().contains(
      QString::fromStdString(dlg.screen().CodeText(kCodeInvalidFormat))));
  // Why the format is invalid: the totals window names the line and its commas.
  QTRY_VERIFY(dlg.summary() && dlg.summary()->isVisible());
  const QString totals = dlg.summary()->findChild<QPlainTextEdit*>()->toPlainText();
  const std::vector<std::string> faults = D1FormatFaultLines(*dlg.screen().reader());
  QCOMPARE(faults.size(), size_t{1});
  QVERIFY(totals.startsWith(Utf(kInvalidFileFormatText)));
  QVERIFY(totals.contains(QString::fromStdString(faults[0])));
  // The notes box beside the list says the same.
  QVERIFY(dlg.notes()->toPlainText().startsWith(Utf(kInvalidFileFormatText)));
  QVERIFY(dlg.notes()->toPlainText().contains(QString::fromStdString(faults[0])));
  shot("check_d1_invalid");
  if (const QByteArray dir = qgetenv("TARV_SHOTS"); !dir.isEmpty()) {
    dlg.summary()->grab().save(QString::fromLocal8Bit(dir) + "/check_d1_invalid_totals.png");
  }
  // Closing the totals window means the QTRY_VERIFY after the second read waits for it to come up
  // again, rather than passing on this one.
  dlg.summary()->close();

  // The bytes EF BB BF open the file as a UTF-8 byte order mark, the first line ends in CRLF and
  // the second has no line end, so two records are read and both notes apply.
  test::WriteFileBytes(fx.dir.File("Empl.txt"), "\xEF\xBB\xBF" + valid + "\r\n" + valid);
  dlg.Read(fx.dir.File("Empl.txt"));
  QTRY_VERIFY(dlg.screen().Finished());
  QCOMPARE(dlg.model()->rowCount(), 2);
  dlg.list()->setCurrentIndex(dlg.model()->index(0, 0));
  QTRY_VERIFY(dlg.summary() && dlg.summary()->isVisible());
  // Every note line the reader yields must appear in the notes box, whatever their number.
  for (const std::string& note : D1FileNoteLines(*dlg.screen().reader())) {
    QVERIFY(dlg.notes()->toPlainText().contains(QString::fromStdString(note)));
  }
  QVERIFY(dlg.screen().reader()->ByteOrderMark());
  QVERIFY(dlg.screen().reader()->EndsWithoutLineEnd());
  shot("check_d1_notes");
  if (const QByteArray dir = qgetenv("TARV_SHOTS"); !dir.isEmpty()) {
    dlg.summary()->grab().save(QString::fromLocal8Bit(dir) + "/check_d1_notes_totals.png");
  }
  dlg.summary()->close();
}

QTEST_MAIN(CheckD1DlgTest)
#include "check_d1_dlg_test.moc"
