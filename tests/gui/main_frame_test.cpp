// The main window offscreen: title, enabling of menu items and toolbar buttons, routing of
// commands to screens, the status texts, the about box, help and the installation notice.
#include "gui/main_frame.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/resources.h"
#include "gui/about_box.h"
#include "support/test_support.h"

using namespace tarv;
using gui::CMainFrame;

namespace {

// Every command whose screen comes from the registry (the frame's own commands excluded).
const int kScreenCommands[] = {
    cmd::kChooseEmployer, cmd::kExportD1, cmd::kExportD3, cmd::kExportD6, cmd::kCheckD1,
    cmd::kCheckD3,        cmd::kCheckD6,  cmd::kInputD1,  cmd::kListD1,   cmd::kImportD1,
    cmd::kInputD3,        cmd::kListD3,   cmd::kImportD3, cmd::kInputD6,  cmd::kListD6,
    cmd::kFundPayments,   cmd::kArt73,    cmd::kCheck731, cmd::kCheck736, cmd::kArt47,
    cmd::kCheck47};
// Commands that the tests expect to be off while no employer is current and on once one is, as the
// first two tests check from both sides.
const int kEmployerBound[] = {cmd::kExportD1, cmd::kExportD3, cmd::kExportD6,
                              cmd::kInputD1,  cmd::kListD1,   cmd::kInputD3,
                              cmd::kListD3,   cmd::kInputD6,  cmd::kListD6};
// Commands the tests expect to be on with or without a current employer; the last three belong to
// the frame itself and so are not in kScreenCommands.
const int kAlwaysOn[] = {cmd::kChooseEmployer, cmd::kCheckD1,  cmd::kCheckD3,  cmd::kCheckD6,
                         cmd::kImportD1,       cmd::kImportD3, cmd::kCheck731, cmd::kCheck736,
                         cmd::kCheck47,        cmd::kExit,     cmd::kAbout,    cmd::kHelpTopics};

// A database with employers, a document on it and a frame whose screens record their runs.
struct Fixture {
  // Each fixture gets its own schema database file in its own temporary folder, so no test sees
  // another test's employer rows.
  Fixture() { test::CreateSchemaDatabase(db, dir.File("VIDUZA.MDB")); }

  // ok is a Variant so a test can leave the OK column null with Variant() or fill it with an EIK
  // string. The tests treat the employer inserted with last true as the current one, as the title
  // checks show.
  void AddEmployer(const std::string& eik, const Variant& ok, bool last) {
    db.Execute("INSERT INTO EMPLOYER (EIK, OK, LAST) VALUES (?, ?, ?)",
               {eik, ok, Variant::YesNo(last)});
  }

  // Call this only after inserting the rows a test needs at start: the title and enabling checked
  // right after it reflect those rows. DATA and DOUT both point at the temporary folder, and a
  // second call replaces both the document and the frame.
  CMainFrame& Frame(gui::ScreenRegistry screens) {
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
    doc = CTARV1Doc::Create(db, settings);
    // The document must exist before the frame, which is given *doc and the fixture's prompter.
    frame = std::make_unique<CMainFrame>(*doc, prompter, std::move(screens));
    return *frame;
  }

  // Every screen command registered; a run records its number (and may do more).
  gui::ScreenRegistry Recording(std::function<void(int, CMainFrame&)> also = {}) {
    // Every command in kScreenCommands gets a screen. The lambda captures this, so the registry
    // must not outlive the fixture. `also` is copied into each lambda and runs after the number is
    // pushed, so opened already holds the command when `also` looks at it.
    gui::ScreenRegistry screens;
    for (int c : kScreenCommands) {
      screens[c] = [this, c, also](CMainFrame& f) {
        opened.push_back(c);
        if (also) also(c, f);
      };
    }
    return screens;
  }

  // Gives the index of the first toolbar slot carrying the command, or -1 when no slot does.
  int ToolbarSlotOf(int command) const {
    for (size_t i = 0; i < kToolbarSlots; ++i) {
      if (MainToolbar()[i].command == command) return static_cast<int>(i);
    }
    return -1;
  }

  // Members are destroyed in reverse order, so the frame goes before the prompter and the document
  // it was given, and the database before its folder; keep this order when adding fields.
  test::TempDir dir;
  Database db;
  std::unique_ptr<CTARV1Doc> doc;
  test::ScriptedPrompter prompter;
  std::unique_ptr<CMainFrame> frame;
  // Commands in the order their screens ran; a disabled or pending command never adds an entry.
  std::vector<int> opened;
};

// Expected texts are UTF-8 source literals, so they are converted with fromUtf8 to compare
// Cyrillic exactly.
QString Utf(const char* s) { return QString::fromUtf8(s); }

// Runs `check` on the modal dialog that `open` brings up, then lets `open` return.
template <class Dialog>
void WithModal(const std::function<void()>& open, const std::function<void(Dialog&)>& check) {
  // seen makes the test fail when open() returns without ever showing a dialog, since the timer
  // body would then never run.
  bool seen = false;
  // A zero-delay timer fires only once an event loop runs, here the modal dialog's own loop inside
  // open(), so the lambda finds the dialog while open() is still blocked.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    // A failing QVERIFY only leaves the lambda; seen then stays false, so the check after open()
    // fails as well.
    QVERIFY(dialog);
    seen = true;
    check(*dialog);
    // If check did not close the dialog, it is rejected so that open() can return.
    if (dialog->isVisible()) dialog->reject();
  });
  open();
  QVERIFY(seen);
}

}  // namespace

// QTEST_MAIN runs each private slot below as one test case, with a fresh Fixture inside each.
class MainFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void NoEmployerLeavesOnlyUnboundCommandsOn();
  void ThirteenDigitEikTurnsStatementListsOff();
  void FundPaymentsNeedMembers();
  void PendingScreensAreOffWithTheirStatusText();
  void ToolbarStatusTextFollowsThePointer();
  void MenuIsBuiltFromTheTable();
  void CommandsOpenTheirScreensAndTheFrameFollowsTheEmployer();
  void ChooserReportsAnUnreadableEmployer();
  void PostedCommandRunsAfterTheCurrentOne();
  void AboutBoxShowsTheDatabaseVersion_data();
  void AboutBoxShowsTheDatabaseVersion();
  void HelpOpensThePageInTheBrowser();
  void InstallationNoticeShowsOnce();
  void LockPanesFollowKeyEvents();
  void StartPageShowsTheEmployerAndRunsTheFirstSteps();
};

// The only employer has LAST false, so no employer is current and the title ends in "- " with no
// EIK after it.
void MainFrameTest::NoEmployerLeavesOnlyUnboundCommandsOn() {
  Fixture fx;
  fx.AddEmployer("121212121", Variant(), false);
  CMainFrame& frame = fx.Frame(fx.Recording());
  QCOMPARE(frame.windowTitle(), Utf("Декларация Обр.1 и 6 - "));
  QVERIFY(frame.windowTitle().endsWith(QStringLiteral("- ")));
  for (int c : kEmployerBound)
    QVERIFY2(!frame.MenuAction(c)->isEnabled(), qPrintable(QString::number(c)));
  for (int c : kAlwaysOn)
    QVERIFY2(frame.MenuAction(c)->isEnabled(), qPrintable(QString::number(c)));
  // These three commands are in neither list and are also off when there is no employer.
  for (int c : {cmd::kFundPayments, cmd::kArt73, cmd::kArt47})
    QVERIFY(!frame.MenuAction(c)->isEnabled());
  // The toolbar follows the same rules, twins included.
  for (size_t i = 0; i < kToolbarSlots; ++i) {
    const ToolbarSlot& slot = MainToolbar()[i];
    if (slot.IsSeparator()) continue;
    // Without an employer only four toolbar commands stay on: the chooser button, CheckD1, About
    // and ContextHelp. Every other non-separator slot must be off.
    const bool bound = slot.command != cmd::kChooseEmployerButton &&
                       slot.command != cmd::kCheckD1 && slot.command != cmd::kAbout &&
                       slot.command != cmd::kContextHelp;
    QCOMPARE(frame.ToolbarAction(i)->isEnabled(), !bound);
  }
}

// A current employer with a 13-digit EIK turns on every employer-bound command but turns Art73 and
// Art47 off, while their check commands stay on.
void MainFrameTest::ThirteenDigitEikTurnsStatementListsOff() {
  Fixture fx;
  fx.AddEmployer("1212121210005", Variant(), true);
  CMainFrame& frame = fx.Frame(fx.Recording());
  QCOMPARE(frame.windowTitle(), Utf("Декларация Обр.1 и 6 - 1212121210005"));
  QVERIFY(!frame.MenuAction(cmd::kArt73)->isEnabled());
  QVERIFY(!frame.MenuAction(cmd::kArt47)->isEnabled());
  for (int c : kEmployerBound) QVERIFY(frame.MenuAction(c)->isEnabled());
  QVERIFY(frame.MenuAction(cmd::kCheck731)->isEnabled());
  QVERIFY(frame.MenuAction(cmd::kCheck47)->isEnabled());
}

// The test expects fund payments to be on only when some employer's OK column holds the current
// employer's EIK.
void MainFrameTest::FundPaymentsNeedMembers() {
  Fixture fx;
  fx.AddEmployer("111111111", Variant(), true);
  // 222222222 names 999999999, not the current 111111111, so it does not count and fund payments
  // stay off.
  fx.AddEmployer("222222222", "999999999", false);
  CMainFrame& frame = fx.Frame(fx.Recording());
  QVERIFY(!frame.MenuAction(cmd::kFundPayments)->isEnabled());
  // With a 9-digit current EIK the two statement lists are on, the opposite of the 13-digit case.
  QVERIFY(frame.MenuAction(cmd::kArt73)->isEnabled());
  QVERIFY(frame.MenuAction(cmd::kArt47)->isEnabled());
  // A member appears (as the employer screens would add it): the popup shows the change.
  fx.AddEmployer("333333333", "111111111", false);
  // The popup is the action's first associated object; the emptiness check lets a missing popup
  // fail the QVERIFY below instead of calling front() on an empty list.
  QMenu* popup =
      frame.MenuAction(cmd::kFundPayments)->associatedObjects().isEmpty()
          ? nullptr
          : qobject_cast<QMenu*>(frame.MenuAction(cmd::kFundPayments)->associatedObjects().front());
  QVERIFY(popup);
  // Emitting aboutToShow without opening the popup makes the frame re-check fund payments, which
  // now finds 333333333 naming 111111111, without building the frame again.
  QMetaObject::invokeMethod(popup, "aboutToShow");
  QVERIFY(frame.MenuAction(cmd::kFundPayments)->isEnabled());
}

// With an empty registry every screen command is pending: it is off and carries the status tip
// "Предстои". The frame's own commands stay on with no tip.
void MainFrameTest::PendingScreensAreOffWithTheirStatusText() {
  Fixture fx;
  fx.AddEmployer("111111111", Variant(), true);
  fx.AddEmployer("222222222", "111111111", false);
  CMainFrame& frame = fx.Frame({});
  for (int c : kScreenCommands) {
    QVERIFY2(!frame.MenuAction(c)->isEnabled(), qPrintable(QString::number(c)));
    QCOMPARE(frame.MenuAction(c)->statusTip(), Utf("Предстои"));
  }
  for (int c : {cmd::kExit, cmd::kAbout, cmd::kHelpTopics}) {
    QVERIFY(frame.MenuAction(c)->isEnabled());
    QVERIFY(frame.MenuAction(c)->statusTip().isEmpty());
  }
  // Slot 0 is the chooser's twin and has no screen here; slots 16 and 17 are About and Help, as
  // the hover texts in the next test show.
  QVERIFY(!frame.ToolbarAction(0)->isEnabled());
  QVERIFY(frame.ToolbarAction(16)->isEnabled());
  QVERIFY(frame.ToolbarAction(17)->isEnabled());
  // The menu says so while the pointer is on such an item.
  frame.show();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  // The first menu-bar action is the File menu, which holds CheckD1.
  QMenu* file = frame.menuBar()->actions().front()->menu();
  file->popup(frame.mapToGlobal(QPoint(10, 10)));
  QVERIFY(QTest::qWaitForWindowExposed(file));
  // Hovering even a disabled item puts that item's status tip in the message pane.
  QTest::mouseMove(file, file->actionGeometry(frame.MenuAction(cmd::kCheckD1)).center());
  QCoreApplication::processEvents();
  QCOMPARE(frame.MessageText(), Utf("Предстои"));
  file->hide();
  // A click that reaches a pending command does nothing.
  frame.RunCommand(cmd::kInputD1);
  QVERIFY(fx.prompter.messages.empty());
}

// Only the chooser is registered, so slot 0 is built while most other slots are pending.
void MainFrameTest::ToolbarStatusTextFollowsThePointer() {
  Fixture fx;
  gui::ScreenRegistry screens;
  screens[cmd::kChooseEmployer] = [](CMainFrame&) {};
  CMainFrame& frame = fx.Frame(std::move(screens));
  frame.show();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  QToolBar* bar = frame.ToolBar();
  // The toolbar has one action per table slot, separators included, so slot indices match toolbar
  // action indices.
  QCOMPARE(bar->actions().size(), static_cast<qsizetype>(kToolbarSlots));
  for (size_t i = 0; i < kToolbarSlots; ++i) {
    const ToolbarSlot& slot = MainToolbar()[i];
    QCOMPARE(frame.ToolbarAction(i)->isSeparator(), slot.IsSeparator());
    if (!slot.IsSeparator())
      QCOMPARE(frame.ToolbarAction(i)->toolTip(), QString::fromStdString(slot.description));
    if (!slot.IsSeparator()) QVERIFY(!frame.ToolbarAction(i)->icon().isNull());
  }
  auto hover = [&](size_t slot) {
    QTest::mouseMove(bar, bar->actionGeometry(frame.ToolbarAction(slot)).center());
    QCoreApplication::processEvents();
  };
  hover(0);  // the chooser's twin, built
  QCOMPARE(frame.MessageText(), Utf("Избор на Осигурител"));
  hover(1);  // a separator keeps the previous text
  QCOMPARE(frame.MessageText(), Utf("Избор на Осигурител"));
  hover(4);  // a disabled, pending command
  QCOMPARE(frame.MessageText(), Utf("Предстои"));
  // Slots 16 and 17 show their own texts because they are the frame's own commands.
  hover(16);
  QCOMPARE(frame.MessageText(), Utf("За програмата"));
  hover(17);
  QCOMPARE(frame.MessageText(), Utf("Помощ"));
  // Over the client area the pane is emptied.
  QWidget* view = frame.centralWidget();
  // Over the central widget the message pane is cleared, not left at the last tip.
  QTest::mouseMove(view, view->rect().center());
  QCoreApplication::processEvents();
  QCOMPARE(frame.MessageText(), QString());
}

// The menu is compared as one line per popup, with each item shown as its text and the command
// number stored in its data.
void MainFrameTest::MenuIsBuiltFromTheTable() {
  Fixture fx;
  CMainFrame& frame = fx.Frame({});
  // The menu as the user sees it: popup titles, items with their command numbers, "-" for
  // a separator.
  QStringList seen;
  for (QAction* top : frame.menuBar()->actions()) {
    QString line = top->text() + ":";
    for (QAction* item : top->menu()->actions()) {
      line += item->isSeparator()
                  ? QStringLiteral(" -")
                  : QStringLiteral(" %1=%2").arg(item->text()).arg(item->data().toInt());
    }
    seen << line;
  }
  // text() keeps the "&" mnemonic marker, which is why the help topics item shows it.
  const QStringList expected = {
      Utf("Файл: Избор на Осигурител=32785 Създаване на текстов файл за ГЪФ Обр.1=32786 "
          "Създаване на текстов файл за ГЪФ Обр.3=32799 Създаване на текстов файл за ГЪФ "
          "Обр.6=32794 - Четене от файл Обр.1=32789 Четене от файл Обр.3=32790 Четене от файл "
          "Обр.6=32802 - Изход=57665"),
      Utf("Образец 1: Нови декларации Обр.1=32773 Въведени Декларации Обр.1=32787 Импорт на "
          "декларации Обр.1=32796"),
      Utf("Образец 3: Нови декларации Обр.3=32791 Въведени Декларации Обр.3=32800 Импорт на "
          "декларации Обр.3=32797"),
      Utf("Образец 6: Нови декларации Обр.6=32792 Въведени Декларации Обр.6=32795 -"),
      Utf("Осигурителни каси: Файл за плащания от ОК=32801"),
      Utf("Член 73: СПРАВКИ ПО ЧЛ. 73 ОТ ЗДДФЛ=32803 Проверка на справки по Чл.73, Ал.1=32804 "
          "Проверка на справки по Чл.73, Ал.6=32805"),
      Utf("Член 47е: СПРАВКИ ПО ЧЛ. 47е ОТ ЗХ=32806 Проверка на справки по ЧЛ. 47е ОТ "
          "ЗХ=32807"),
      Utf("Помощ: &Теми на помощта=57667 - За програмата=57664"),
  };
  QCOMPARE(seen, expected);
}

// A screen gets the frame itself, and after each screen returns the frame re-reads which employer
// is current.
void MainFrameTest::CommandsOpenTheirScreensAndTheFrameFollowsTheEmployer() {
  Fixture fx;
  fx.AddEmployer("111111111", Variant(), false);
  // Lets the test check that the frame a screen receives is the frame it built.
  CMainFrame* seen_frame = nullptr;
  // The chooser makes 111111111 current, as the employer screen does.
  CMainFrame& frame = fx.Frame(fx.Recording([&](int c, CMainFrame& f) {
    seen_frame = &f;
    // Sets LAST on every employer row; here that is only 111111111.
    if (c == cmd::kChooseEmployer) fx.db.Execute("UPDATE EMPLOYER SET LAST = -1");
  }));
  // A disabled command does not reach its screen.
  frame.RunCommand(cmd::kInputD1);
  // InputD1 is off because no employer is current yet, so its screen never ran.
  QVERIFY(fx.opened.empty());
  // The toolbar twin opens the chooser; afterwards title and commands follow the employer.
  frame.ToolbarAction(0)->trigger();
  QCOMPARE(fx.opened, std::vector<int>{cmd::kChooseEmployer});
  QCOMPARE(seen_frame, &frame);
  // The title and enabling change only because the frame re-read the employer after the chooser
  // returned.
  QCOMPARE(frame.windowTitle(), Utf("Декларация Обр.1 и 6 - 111111111"));
  QVERIFY(frame.MenuAction(cmd::kInputD1)->isEnabled());
  QVERIFY(frame.ToolbarAction(3)->isEnabled());
  frame.ToolbarAction(3)->trigger();   // 32780, twin of 32786
  frame.ToolbarAction(13)->trigger();  // 32793, twin of 32794
  frame.MenuAction(cmd::kInputD1)->trigger();
  // Toolbar twins are recorded under the command they twin: slot 3 gives ExportD1 and slot 13
  // gives ExportD6.
  QCOMPARE(fx.opened,
           (std::vector<int>{cmd::kChooseEmployer, cmd::kExportD1, cmd::kExportD6, cmd::kInputD1}));
  // Any screen may change the current employer; the frame reads it back after each.
  fx.db.Execute("UPDATE EMPLOYER SET LAST = 0");
  frame.MenuAction(cmd::kCheckD3)->trigger();
  QCOMPARE(frame.windowTitle(), Utf("Декларация Обр.1 и 6 - "));
  QVERIFY(!frame.MenuAction(cmd::kInputD1)->isEnabled());
  QVERIFY(fx.prompter.messages.empty());
}

void MainFrameTest::ChooserReportsAnUnreadableEmployer() {
  Fixture fx;
  fx.AddEmployer("111111111", Variant(), true);
  CMainFrame& frame = fx.Frame(fx.Recording([&](int c, CMainFrame&) {
    // Renaming the table after the chooser returns makes the frame's re-read of the employer fail.
    if (c == cmd::kChooseEmployer) fx.db.Execute("ALTER TABLE EMPLOYER RENAME TO EMPLOYER_OLD");
    // This DbError is thrown past the screen and reaches the frame.
    if (c == cmd::kCheckD1) throw DbError("no such table: TARV1");
  }));
  frame.RunCommand(cmd::kChooseEmployer);
  QCOMPARE(fx.prompter.messages.size(), size_t{1});
  // The error box text is expected to mention the missing EMPLOYER table.
  QVERIFY(fx.prompter.messages[0].text.find("EMPLOYER") != std::string::npos);
  QCOMPARE(QString::fromStdString(fx.prompter.messages[0].caption), Utf("Декларация Обр.1 и 6"));
  QCOMPARE(fx.prompter.messages[0].icon, MessageIcon::kError);
  // The failed re-read leaves the title on the employer that was current before.
  QCOMPARE(frame.windowTitle(), Utf("Декларация Обр.1 и 6 - 111111111"));
  // An engine failure a screen let through is shown, and the run goes on.
  frame.RunCommand(cmd::kCheckD1);
  // The frame survived the throw and shows its text as a second message, unchanged.
  QCOMPARE(fx.prompter.messages.size(), size_t{2});
  QCOMPARE(fx.prompter.messages[1].text, std::string("no such table: TARV1"));
}

// A command posted from inside a screen runs only after the current screen has returned.
void MainFrameTest::PostedCommandRunsAfterTheCurrentOne() {
  Fixture fx;
  fx.AddEmployer("111111111", Variant(), true);
  std::vector<std::string> order;
  CMainFrame& frame = fx.Frame(fx.Recording([&](int c, CMainFrame& f) {
    if (c != cmd::kInputD1) return;
    order.push_back("entry");
    // Only the first entry posts a command, so the queued run does not post again and the sequence
    // ends with three entries.
    if (order.size() == 1) {
      f.PostCommand(cmd::kInputD1);
      order.push_back("returned");
    }
  }));
  frame.RunCommand(cmd::kInputD1);
  // Right after RunCommand the posted run has not happened yet: there is no second "entry".
  QCOMPARE(order, (std::vector<std::string>{"entry", "returned"}));
  // QTRY_COMPARE spins the event loop until the posted command has run or the timeout expires.
  QTRY_COMPARE(order.size(), size_t{3});
  QCOMPARE(order.back(), std::string("entry"));
}

// The database version is written into INFO. The text expected for 16.12 has an extra installation
// line that the text for 17.10 lacks.
void MainFrameTest::AboutBoxShowsTheDatabaseVersion_data() {
  QTest::addColumn<QString>("info");
  QTest::addColumn<QString>("text");
  QTest::newRow("16.12") << "16.12"
                         << Utf("Декларация Образец 1 и 6 - \nВерсия 17.03\nНекоректна "
                                "инсталация\nБаза данни версия 16.12");
  QTest::newRow("17.10") << "17.10"
                         << Utf("Декларация Образец 1 и 6 - \nВерсия 17.03\nБаза данни версия "
                                "17.10");
}

void MainFrameTest::AboutBoxShowsTheDatabaseVersion() {
  QFETCH(QString, info);
  QFETCH(QString, text);
  Fixture fx;
  // This must run before Frame so the document reads the updated version.
  fx.db.Execute("UPDATE INFO SET VERSION = ?", {info.toStdString()});
  CMainFrame& frame = fx.Frame({});
  frame.show();
  // Slot 16 is the About twin; its dialog is modal, so WithModal inspects it while the trigger is
  // blocked.
  WithModal<gui::CAboutDlg>([&] { frame.ToolbarAction(16)->trigger(); },
                            [&](gui::CAboutDlg& about) {
                              QCOMPARE(about.windowTitle(), Utf("За програмата"));
                              QCOMPARE(about.Text(), text);
                              const auto buttons = about.findChildren<QPushButton*>();
                              QCOMPARE(buttons.size(), 1);
                              QCOMPARE(buttons[0]->text(), Utf("Затвори"));
                              // The only button closes the box, so the visibility guard in
                              // WithModal skips its own reject.
                              buttons[0]->click();
                              QVERIFY(!about.isVisible());
                            });
}

void MainFrameTest::HelpOpensThePageInTheBrowser() {
  Fixture fx;
  CMainFrame& frame = fx.Frame({});
  frame.show();
  // F1 reaches the frame only when its window is active.
  frame.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  const std::string page = ResourcePath("help/index.html");
  // F1 and the help topics item both open the same page through the prompter, which records the
  // path instead of launching a browser.
  QTest::keyClick(&frame, Qt::Key_F1);
  QCOMPARE(fx.prompter.opened, std::vector<std::string>{page});
  frame.MenuAction(cmd::kHelpTopics)->trigger();
  QCOMPARE(fx.prompter.opened.size(), size_t{2});
  QVERIFY(fx.prompter.messages.empty());
  // The page lists the screens by their menu texts.
  const QString html = QString::fromStdString(test::ReadFileBytes(page));
  for (const char* screen :
       {"Избор на Осигурител", "Нови декларации Обр.1", "Файл за плащания от ОК",
        "СПРАВКИ ПО ЧЛ. 73 ОТ ЗДДФЛ", "СПРАВКИ ПО ЧЛ. 47е ОТ ЗХ"}) {
    QVERIFY2(html.contains(Utf(screen)), screen);
  }
  // Without the page the user is told, not left waiting.
  qputenv("TARV_RESOURCES", QByteArray::fromStdString(fx.dir.path()));
  frame.RunCommand(cmd::kHelp);
  qunsetenv("TARV_RESOURCES");
  // Nothing new was opened; instead one error box was shown.
  QCOMPARE(fx.prompter.opened.size(), size_t{2});
  QCOMPARE(fx.prompter.messages.size(), size_t{1});
  QCOMPARE(fx.prompter.messages[0].icon, MessageIcon::kError);
}

void MainFrameTest::InstallationNoticeShowsOnce() {
  Fixture fx;
  CMainFrame& frame = fx.Frame({});
  frame.show();
  // The notice is posted, so it appears only after control returns to the event loop.
  frame.PostInstallationNotice();
  QVERIFY(fx.prompter.messages.empty());  // not before the window is up
  QTRY_COMPARE(fx.prompter.messages.size(), size_t{1});
  // The short extra wait gives a second notice time to appear, so the next check proves the notice
  // is shown only once.
  QTest::qWait(20);
  QCOMPARE(fx.prompter.messages.size(), size_t{1});
  QCOMPARE(QString::fromStdString(fx.prompter.messages[0].text), Utf("Неправилна инсталация!"));
  QCOMPARE(QString::fromStdString(fx.prompter.messages[0].caption), Utf("Декларация Обр.1 и 6"));
  QCOMPARE(fx.prompter.messages[0].icon, MessageIcon::kError);
}

// NextLockStates maps the previous states, a key, press or release, and a mask to the new caps and
// num states.
void MainFrameTest::LockPanesFollowKeyEvents() {
  using gui::LockStates;
  using gui::NextLockStates;
  // The cases use these mask bits for the caps and num states. For an ordinary key both states are
  // read from the mask. Pressing a lock key sets its own state opposite to its bit and reads the
  // other from the mask. Releasing a lock key changes nothing.
  constexpr quint32 kLock = 0x2, kNum = 0x10;
  struct Case {
    LockStates before;
    int key;
    bool press;
    quint32 mask;
    LockStates after;
  } cases[] = {
      {{false, false}, Qt::Key_A, true, kLock | kNum, {true, true}},
      {{true, true}, Qt::Key_A, false, 0, {false, false}},
      {{false, false}, Qt::Key_CapsLock, true, 0, {true, false}},      // turned on by this press
      {{true, false}, Qt::Key_CapsLock, true, kLock, {false, false}},  // turned off
      {{true, false}, Qt::Key_CapsLock, false, 0, {true, false}},      // release tells nothing
      {{false, true}, Qt::Key_NumLock, true, kNum, {false, false}},
  };
  for (const Case& c : cases) {
    QCOMPARE(NextLockStates(c.before, c.key, c.press, c.mask), c.after);
  }
  Fixture fx;
  CMainFrame& frame = fx.Frame({});
  // A caps-lock click on the frame turns the caps pane to "CAP" and leaves the num pane empty.
  QTest::keyClick(&frame, Qt::Key_CapsLock);
  QCOMPARE(frame.CapsPane()->text(), QStringLiteral("CAP"));
  QCOMPARE(frame.NumPane()->text(), QString());
}

void MainFrameTest::StartPageShowsTheEmployerAndRunsTheFirstSteps() {
  Fixture fx;
  // Inserted directly because AddEmployer cannot set NAME; LAST 0 means no employer is current at
  // start.
  fx.db.Execute("INSERT INTO EMPLOYER (EIK, NAME, LAST) VALUES ('121212121', 'Пример ООД', 0)");
  // Only the chooser and the form 1 screens are built; choosing makes the employer current.
  gui::ScreenRegistry screens;
  // Only these four screens exist, so ExportD1 stays off even after an employer is chosen.
  for (int c : {cmd::kChooseEmployer, cmd::kInputD1, cmd::kListD1, cmd::kCheckD1}) {
    screens[c] = [&fx, c](CMainFrame&) {
      fx.opened.push_back(c);
      if (c == cmd::kChooseEmployer) fx.db.Execute("UPDATE EMPLOYER SET LAST = -1");
    };
  }
  CMainFrame& frame = fx.Frame(std::move(screens));
  // With no current employer the start page's employer line opens with the "none chosen" text.
  QVERIFY(frame.EmployerLine()->text().startsWith(Utf("Няма избран осигурител")));
  // Without an employer only the unbound steps are on; a step whose screen is not built stays
  // off whatever the employer.
  QVERIFY(frame.StepButton(cmd::kChooseEmployer)->isEnabled());
  QVERIFY(frame.StepButton(cmd::kCheckD1)->isEnabled());
  QVERIFY(frame.StepButton(cmd::kHelpTopics)->isEnabled());
  QVERIFY(!frame.StepButton(cmd::kInputD1)->isEnabled());
  QVERIFY(!frame.StepButton(cmd::kListD1)->isEnabled());
  QVERIFY(!frame.StepButton(cmd::kExportD1)->isEnabled());

  QTest::mouseClick(frame.StepButton(cmd::kChooseEmployer), Qt::LeftButton);
  QCOMPARE(fx.opened, std::vector<int>{cmd::kChooseEmployer});
  // Once an employer is chosen the line reads as name, then "ЕИК" and the EIK.
  QCOMPARE(frame.EmployerLine()->text(), Utf("Пример ООД, ЕИК 121212121"));
  QCOMPARE(frame.windowTitle(), Utf("Декларация Обр.1 и 6 - 121212121"));
  QVERIFY(frame.StepButton(cmd::kInputD1)->isEnabled());
  QVERIFY(!frame.StepButton(cmd::kExportD1)->isEnabled());  // not in this registry
  QTest::mouseClick(frame.StepButton(cmd::kInputD1), Qt::LeftButton);
  // Clicking the disabled ExportD1 step does nothing, so only two commands are recorded.
  QTest::mouseClick(frame.StepButton(cmd::kExportD1), Qt::LeftButton);
  QCOMPARE(fx.opened, (std::vector<int>{cmd::kChooseEmployer, cmd::kInputD1}));
}

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot.
QTEST_MAIN(MainFrameTest)
#include "main_frame_test.moc"
