// The fund payment screens offscreen: from the menu command, a payment is typed into the
// distribution screen by keyboard alone (Enter moves on, Enter in the amount adds the row, a
// bad total brings the focus back with its message), saved, selected in the list and written.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/main_menu.h"
#include "gui/fundpay/distribution_dlg.h"
#include "gui/fundpay/payment_list_dlg.h"
#include "gui/main_frame.h"
#include "gui/registers/text_table_model.h"
#include "gui/screens.h"
#include "support/test_support.h"
#include "text/format.h"

using namespace tarv;

namespace {

// Converts a UTF-8 literal to QString for comparison with widget texts.
QString Utf(const char* s) { return QString::fromUtf8(s); }

// Runs `act` on the modal dialog of type T once it is up; `act` must close it.
template <class T>
void WhenModalUp(std::function<void(T*)> act) {
  // The timer has no parent and deletes itself with deleteLater once it has finished, whether the
  // dialog showed or not.
  auto* timer = new QTimer;
  // The tries counter is held by shared_ptr because the lambda is copied into the connection and
  // cannot change a captured int, while the count must persist across timeouts.
  auto tries = std::make_shared<int>(0);
  timer->setInterval(10);
  // Polls every 10 ms for a visible active modal of type T; registering this before the blocking
  // call lets `act` run inside that call's event loop.
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) {
      // Gives up after 500 tries, about 5 seconds.
      if (++*tries < 500) return;
      timer->stop();
      timer->deleteLater();
      // Rejects whatever other dialog is modal so its blocking exec returns instead of hanging the
      // test, then fails.
      if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
      QFAIL("the expected dialog did not show");
      return;
    }
    timer->stop();
    timer->deleteLater();
    act(dialog);
    // A failed check inside `act` returns early, possibly before closing the dialog, so it is
    // rejected here to unblock the caller.
    if (QTest::currentTestFailed() && dialog->isVisible()) dialog->reject();
  });
  timer->start();
}

// Returns the first button whose text matches, or nullptr. Callers dereference it directly, so a
// missing button crashes the test.
QAbstractButton* ButtonOf(QWidget* dialog, const char* text) {
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
    if (b->text() == Utf(text)) return b;
  }
  return nullptr;
}

// Looks up a child widget by its objectName and type.
template <class W>
W* Child(QWidget* dialog, const char* name) {
  return dialog->findChild<W*>(QString::fromLatin1(name));
}

}  // namespace

class PaymentScreensTest : public QObject {
  Q_OBJECT

 private slots:
  void APaymentIsTypedByKeyboardSavedAndWritten();
};

void PaymentScreensTest::APaymentIsTypedByKeyboardSavedAndWritten() {
  test::TempDir dir;
  Database db;
  test::ScriptedPrompter prompter;
  test::CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
  // The fund has an empty OK and is current (LAST -1); the member's OK holds the fund's EIK, which
  // ties it to the fund.
  db.Execute("INSERT INTO EMPLOYER (EIK, NAME, OK, LAST) VALUES ('121212121', 'КАСА', '', -1)");
  db.Execute(
      "INSERT INTO EMPLOYER (EIK, NAME, OK, LAST) VALUES ('131313139', 'ЧЛЕН ЕДНО ООД', "
      "'121212121', 0)");
  SettingsKey settings;
  settings.opened = true;
  settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
  std::unique_ptr<CTARV1Doc> doc = CTARV1Doc::Create(db, settings);
  gui::CMainFrame frame(*doc, prompter, gui::BuiltScreens());
  frame.show();
  // The frame is shown and exposed because the checks below compare QApplication::focusWidget,
  // which needs a real active window.
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  QVERIFY(frame.MenuAction(cmd::kFundPayments)->isEnabled());

  const std::string target =
      dir.path() + "/" + ExportFolderDate(std::time(nullptr)) + "/OK_121212121_1.txt";
  bool typed = false, listed = false;
  // Nested waits: the outer one catches the list opened by the menu trigger near the end, and each
  // inner one is registered just before the click that opens its dialog.
  WhenModalUp<gui::CReportPaymentOKDlg>([&](gui::CReportPaymentOKDlg* list) {
    QVERIFY(!ButtonOf(list, "Запис")->isEnabled());  // nothing selected
    WhenModalUp<gui::CDistributionDlg>([&](gui::CDistributionDlg* screen) {
      // The screen is made active and the test waits, so keyboard events and focusWidget refer to
      // it.
      QApplication::setActiveWindow(screen);
      QVERIFY(QTest::qWaitForWindowActive(screen));
      auto* total = Child<QLineEdit>(screen, "total");
      QCOMPARE(QApplication::focusWidget(), total);
      // A total with three decimals is refused on leaving it; the focus comes back.
      QTest::keyClicks(total, "1.005");
      QTest::keyClick(total, Qt::Key_Return);
      QCOMPARE(prompter.Texts().back(),
               std::string("Некоректна стойност на поле 'Обща сума за разпределение'"));
      QCOMPARE(QApplication::focusWidget(), total);
      total->clear();
      // A comma as the decimal sign is accepted; the field later reads "100.00".
      QTest::keyClicks(total, "100,00");
      QTest::keyClick(total, Qt::Key_Return);
      QCOMPARE(QApplication::focusWidget(), Child<QComboBox>(screen, "account"));
      // The account box starts with no selection, so one is picked before Enter moves on.
      QCOMPARE(Child<QComboBox>(screen, "account")->currentIndex(), -1);
      Child<QComboBox>(screen, "account")->setCurrentIndex(0);  // "ДЗПО"
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

      // Enter walks identifier, kind, name, amount; Enter in the amount adds the row and returns
      // the focus to the identifier.
      auto add_row = [&](const char* id, const char* amount, const char* name) {
        auto* identifier = Child<QLineEdit>(screen, "identifier");
        QCOMPARE(QApplication::focusWidget(), identifier);
        QTest::keyClicks(identifier, id);
        QTest::keyClick(identifier, Qt::Key_Return);  // looks the identifier up
        auto* kind = Child<QComboBox>(screen, "kind");
        QCOMPARE(QApplication::focusWidget(), kind);
        // If the lookup did not fill the kind, index 1 is chosen.
        if (kind->currentIndex() < 0) kind->setCurrentIndex(1);  // "ЕГН"
        QTest::keyClick(kind, Qt::Key_Return);
        auto* name_edit = Child<QLineEdit>(screen, "name");
        QCOMPARE(QApplication::focusWidget(), name_edit);
        if (name_edit->text().isEmpty()) name_edit->setText(Utf(name));
        QTest::keyClick(name_edit, Qt::Key_Return);
        auto* amount_edit = Child<QLineEdit>(screen, "amount");
        QCOMPARE(QApplication::focusWidget(), amount_edit);
        QTest::keyClicks(amount_edit, amount);
        QTest::keyClick(amount_edit, Qt::Key_Return);  // adds the row
      };
      // The first identifier is in the EMPLOYER register, so its name and "БУЛСТАТ" kind are
      // filled from there; the second is typed by hand.
      add_row("131313139", "60", "");  // name and kind from the register
      add_row("7505121238", "40", "ИВАН ПЕТРОВ");
      QCOMPARE(screen->rows()->model()->rowCount(), 2);
      QCOMPARE(screen->rows()->model()->index(0, 2).data().toString(), Utf("ЧЛЕН ЕДНО ООД"));
      QCOMPARE(screen->rows()->model()->index(0, 1).data().toString(), Utf("БУЛСТАТ"));
      // The distributed sum is 60 + 40 = 100.00, matching the total.
      QCOMPARE(Child<QLineEdit>(screen, "distributed")->text(), QStringLiteral("100.00"));
      QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(screen, "identifier"));
      // Only the refused total produced a message; neither added row raised one.
      QCOMPARE(prompter.messages.size(), size_t{1});
      ButtonOf(screen, "Запази")->click();
      typed = true;
    });
    // "Добави" blocks in the distribution screen until "Запази" closes it.
    ButtonOf(list, "Добави")->click();
    QVERIFY(typed);
    QCOMPARE(list->list()->model()->rowCount(), 1);
    QCOMPARE(gui::CurrentRow(list->list()), 0);  // the new payment is selected
    QCOMPARE(list->list()->model()->index(0, 3).data().toString(), Utf("ДЗПО"));
    QVERIFY(ButtonOf(list, "Запис")->isEnabled());
    prompter.file_names.push_back(target);
    // The queued target answers the save prompt; after writing, column 5 of the payment shows
    // "Да".
    ButtonOf(list, "Запис")->click();
    QCOMPARE(list->list()->model()->index(0, 5).data().toString(), Utf("Да"));
    // Enter on the payment opens it; "Членове" offers the rows and members, Enter takes one;
    // "Откажи" leaves the payment as it was.
    bool reopened = false;
    WhenModalUp<gui::CDistributionDlg>([&](gui::CDistributionDlg* screen) {
      QCOMPARE(Child<QLineEdit>(screen, "total")->text(), QStringLiteral("100.00"));
      QCOMPARE(screen->rows()->model()->rowCount(), 2);
      // The member chooser lists the two payment rows, then the fund. Down moves from the first
      // row to the second, 7505121238, and Enter takes it into the edit fields.
      WhenModalUp<QDialog>([&](QDialog* chooser) {
        QCOMPARE(chooser->windowTitle(), Utf("Членове на ОК"));
        auto* members = Child<QTableView>(chooser, "members");
        QCOMPARE(members->model()->rowCount(), 3);  // two rows, then the fund itself
        QTest::keyClick(members, Qt::Key_Down);
        QTest::keyClick(members, Qt::Key_Return);
      });
      ButtonOf(screen, "Членове")->click();
      QCOMPARE(Child<QLineEdit>(screen, "identifier")->text(), QStringLiteral("7505121238"));
      QCOMPARE(Child<QComboBox>(screen, "kind")->currentText(), Utf("ЕГН"));
      QCOMPARE(Child<QLineEdit>(screen, "name")->text(), Utf("ИВАН ПЕТРОВ"));
      // "Откажи" closes without saving, so the payment keeps its two rows.
      ButtonOf(screen, "Откажи")->click();
      reopened = true;
    });
    list->list()->setFocus();
    // Enter on the selected payment opens it again in the distribution screen.
    QTest::keyClick(list->list(), Qt::Key_Return);
    QVERIFY(reopened);
    QCOMPARE(gui::CurrentRow(list->list()), 0);
    listed = true;
    // Closing the list ends its modal loop, so the menu trigger returns.
    ButtonOf(list, "Затвори")->click();
  });
  frame.MenuAction(cmd::kFundPayments)->trigger();
  QVERIFY(listed);
  QVERIFY(std::filesystem::exists(target));
  // The saved payment has ID 0, and writing set its SEND column to "1".
  QCOMPARE(db.Scalar("SELECT SEND FROM PAYMENTS_OK WHERE ID = 0").AsText(), std::string("1"));
}

QTEST_MAIN(PaymentScreensTest)
#include "payment_screens_test.moc"
