// The employer register's dialogs offscreen: the first employer typed into the form's widgets
// from the chooser command ends up in the database as the current employer; the chooser sorts
// on a header click; "Избор на фирми" returns the ticked members.
#include "gui/registers/employer_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/main_menu.h"
#include "gui/main_frame.h"
#include "gui/registers/fund_members_dialog.h"
#include "gui/screens.h"
#include "support/test_support.h"

using namespace tarv;

namespace {

// Every Cyrillic caption and text in these tests passes through here, so the bytes of the literal
// are read as UTF-8.
QString Utf(const char* s) { return QString::fromUtf8(s); }

// Runs `act` on the modal dialog of type T once it is up; `act` must close it. A dialog that
// never shows fails the test instead of hanging it.
template <class T>
void WhenModal(std::function<void(T*)> act) {
  // The timer has no parent and is released with deleteLater on both the success and the give-up
  // path; it polls every 10 ms.
  auto* timer = new QTimer;
  // The count is shared so that every copy of the lambda sees the same number of misses. 500 tries
  // at 10 ms gives the dialog about five seconds to appear.
  auto tries = std::make_shared<int>(0);
  timer->setInterval(10);
  // Everything is captured by value because WhenModal returns before the command that opens the
  // dialog runs; the lambda outlives this frame.
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    // qobject_cast yields null when a modal of another type is on top, so a wrong dialog also
    // counts as a miss until the limit.
    if (!dialog || !dialog->isVisible()) {
      if (++*tries < 500) return;
      timer->stop();
      timer->deleteLater();
      // Rejecting whatever modal is up lets the blocking call in the test return, so a missing
      // dialog ends as a recorded failure rather than a hang.
      if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
      QFAIL("the expected dialog did not show");
      return;
    }
    // Stop before act: act may open a nested modal whose event loop would otherwise fire this
    // timer again on the same dialog.
    timer->stop();
    timer->deleteLater();
    act(dialog);
    // A failed check returns early: close the dialog so the command returns.
    if (QTest::currentTestFailed() && dialog->isVisible()) dialog->reject();
  });
  timer->start();
}

// Returns the first child button whose caption equals text exactly, with any accelerator mark
// counted as part of the caption; returns nullptr when none matches.
QAbstractButton* Button(QWidget* dialog, const char* text) {
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
    if (b->text() == Utf(text)) return b;
  }
  return nullptr;
}

// Finds the line edit by object name. Selecting all first makes the typed text replace what is
// there, which lets a refused EIK be retyped.
void Type(QWidget* dialog, const char* field, const QString& text) {
  auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(field));
  // On failure QVERIFY2 returns from Type only; the caller goes on and sees the failure through
  // its own checks.
  QVERIFY2(edit, field);
  // Taking focus here is also what makes the previously focused field lose it, and leaving a field
  // is what triggers its check.
  edit->setFocus();
  edit->selectAll();
  // Key by key as typed; QTest's own key clicks know ASCII only.
  for (const QChar c : text) {
    // Key code 0 with the character as text makes the widget insert the text, so the form's
    // per-key handling sees each character as real typing would. For example, the ten keys of
    // "1234a56786" leave "123456786".
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
  }
}

// Members are destroyed in reverse order: frame first, then doc, then db, then the temp dir. The
// frame is built over doc, which is built over db.
struct Fixture {
  // The schema database file is created in the temp directory before any step of the test runs.
  Fixture() { test::CreateSchemaDatabase(db, dir.File("VIDUZA.MDB")); }

  // Builds the document over the fixture's database with its DATA and DOUT folders both set to the
  // temp dir, then the main frame over that document with the built screens.
  gui::CMainFrame& Frame() {
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir.path()}, {"DOUT", dir.path()}};
    doc = CTARV1Doc::Create(db, settings);
    frame = std::make_unique<gui::CMainFrame>(*doc, prompter, gui::BuiltScreens());
    return *frame;
  }

  test::TempDir dir;
  Database db;
  test::ScriptedPrompter prompter;
  std::unique_ptr<CTARV1Doc> doc;
  std::unique_ptr<gui::CMainFrame> frame;
};

}  // namespace

// Each slot builds its own Fixture, so every test starts from a fresh database in its own temp
// directory.
class EmployerDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void FirstEmployerIsTypedIntoTheFormAndChosen();
  void ChooserSortsOnAHeaderClick();
  void FundMembersDialogReturnsTheTickedMembers();
};

// With an empty register the command opens the form. Saving opens the chooser, and choosing there
// makes the new row the current employer.
void EmployerDialogsTest::FirstEmployerIsTypedIntoTheFormAndChosen() {
  Fixture fx;
  gui::CMainFrame& frame = fx.Frame();
  frame.show();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  // The command has to be enabled even though the register is still empty.
  QVERIFY(frame.MenuAction(cmd::kChooseEmployer)->isEnabled());

  // Each lambda sets its flag as its last step; a check that fails earlier returns first, so a
  // false flag means the dialog's steps did not all run.
  bool form_done = false, chooser_done = false;
  // An empty register: the command goes straight to the employer form.
  WhenModal<gui::EmployerFormDialog>([&](gui::EmployerFormDialog* form) {
    // The offscreen platform leaves the frame active under a modal dialog; focus moves between
    // the form's fields are what is tested here.
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    // An employer that is not yet stored has nothing to delete, so the delete button is hidden.
    QVERIFY(!Button(form, "Изтрий")->isVisible());
    // Leaving a refused EIK for another field brings the focus back to it.
    Type(form, "EIK", Utf("12345"));
    // Typing into NAME takes focus out of EIK, which runs the length check on "12345". The
    // scripted prompter records the message instead of showing it.
    Type(form, "NAME", Utf("Х"));
    QCOMPARE(fx.prompter.Texts(),
             std::vector<std::string>{"ЕИК трябва да бъде 9,10 или 13 разряден"});
    QCOMPARE(form->focusWidget(), form->FieldWidget(EmployerField::kEIK));

    // The letter is dropped as it is typed, so nine digits remain, one of the lengths the check
    // accepts.
    Type(form, "EIK", Utf("1234a56786"));
    Type(form, "NAME", Utf("фирма-1 еоод"));
    Type(form, "CITY", Utf("софия"));
    Type(form, "PKOD", Utf("100"));
    Type(form, "ADDRES", Utf("ул. витоша № 5"));
    Type(form, "EMAIL", Utf("office@firma.bg"));
    Type(form, "PHONE", Utf("02 987"));
    Type(form, "MOBIL", Utf("0888123456"));
    Type(form, "REPRESANT_EGN", Utf("7501010010"));
    Type(form, "REPRESANT_NAME", Utf("Иван Петров"));
    // Index 1 is stored as "1" and index 2 as "0.6", as the database checks below expect.
    form->findChild<QComboBox*>(QStringLiteral("ZGVRS"))->setCurrentIndex(1);
    form->findChild<QComboBox*>(QStringLiteral("TR_ZL"))->setCurrentIndex(2);
    QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("EIK"))->text(), Utf("123456786"));
    // Lowercase input is stored in capitals.
    QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("NAME"))->text(), Utf("ФИРМА-1 ЕООД"));
    // Enter in a field moves to the next one instead of confirming.
    form->FieldWidget(EmployerField::kName)->setFocus();
    // The field has focus before the key is sent, so the handler sees Return coming from NAME.
    QTest::keyClick(form->FieldWidget(EmployerField::kName), Qt::Key_Return);
    QVERIFY(form->isVisible());
    QCOMPARE(form->focusWidget(), form->FieldWidget(EmployerField::kCity));

    // A three-digit postcode is refused and the postcode takes the focus.
    fx.prompter.messages.clear();
    QTest::mouseClick(Button(form, "Запиши"), Qt::LeftButton);
    QVERIFY(form->isVisible());
    QCOMPARE(fx.prompter.Texts(),
             std::vector<std::string>{"Пощенския код не може да е по-малко от 4 цифри"});
    QCOMPARE(form->focusWidget(), form->FieldWidget(EmployerField::kPkod));

    Type(form, "PKOD", Utf("1000"));
    // This is registered before the second save because that click opens the chooser modally and
    // does not return until the chooser has closed.
    WhenModal<gui::EmployerChooserDialog>([&](gui::EmployerChooserDialog* chooser) {
      QAbstractItemModel* model = chooser->list()->model();
      // The only row is the new employer, with its name in column 1, and it starts selected.
      QCOMPARE(model->rowCount(), 1);
      QCOMPARE(model->data(model->index(0, 1)).toString(), Utf("ФИРМА-1 ЕООД"));
      QCOMPARE(chooser->list()->selectionModel()->selectedRows().size(), 1);
      QTest::mouseClick(Button(chooser, "Избери"), Qt::LeftButton);
      chooser_done = true;
    });
    // This click blocks while the chooser runs, so form_done is set only after both dialogs have
    // closed.
    QTest::mouseClick(Button(form, "Запиши"), Qt::LeftButton);
    form_done = true;
  });
  // RunCommand stays inside the modal dialogs until they close; the timers set up above drive
  // them.
  frame.RunCommand(cmd::kChooseEmployer);
  QVERIFY(form_done);
  QVERIFY(chooser_done);

  Recordset rs = fx.db.Query("SELECT * FROM EMPLOYER");
  QVERIFY(!rs.IsEOF());
  QCOMPARE(rs.Text("EIK"), std::string("123456786"));
  QCOMPARE(rs.Text("NAME"), std::string("ФИРМА-1 ЕООД"));
  QCOMPARE(rs.Text("CITY"), std::string("СОФИЯ"));
  QCOMPARE(rs.Text("PKOD"), std::string("1000"));
  QCOMPARE(rs.Text("ADDRES"), std::string("УЛ. ВИТОША № 5"));
  // The space typed into the phone number is not stored.
  QCOMPARE(rs.Text("PHONE"), std::string("02987"));
  QCOMPARE(rs.Text("REPRESANT_EGN"), std::string("7501010010"));
  // Unlike the other text fields, the representative's name keeps its case.
  QCOMPARE(rs.Text("REPRESANT_NAME"), std::string("Иван Петров"));
  QCOMPARE(rs.Text("ZGVRS"), std::string("1"));
  QCOMPARE(rs.Text("TR_ZL"), std::string("0.6"));
  // An empty OK means this employer is not listed as a member of a fund.
  QCOMPARE(rs.Text("OK"), std::string());
  // LAST is set on the chosen employer, and it is the only row in the table.
  QVERIFY(rs.YesNo("LAST"));
  rs.MoveNext();
  QVERIFY(rs.IsEOF());
  // The frame took the chosen employer.
  QCOMPARE(frame.windowTitle(), Utf("Декларация Обр.1 и 6 - 123456786"));
  QCOMPARE(fx.doc->CurrentEmployer().EIK, std::string("123456786"));
}

void EmployerDialogsTest::ChooserSortsOnAHeaderClick() {
  Fixture fx;
  // LAST is set only on 300000003, so ВИТА is the current employer the chooser must keep selected.
  for (const auto& [eik, name] : {std::pair{"111111113", "БЕТА"}, std::pair{"200000002", "АЛФА"},
                                  std::pair{"300000003", "ВИТА"}}) {
    fx.db.Execute("INSERT INTO EMPLOYER (EIK, NAME, LAST) VALUES (?, ?, ?)",
                  {eik, name, Variant::YesNo(std::string(eik) == "300000003")});
  }
  // The chooser dialog is built directly over the register without a frame; Start loads the rows
  // and has to succeed before the dialog is shown.
  CEmployer chooser(fx.db, fx.prompter);
  gui::EmployerChooserDialog dialog(chooser, nullptr);
  QVERIFY(dialog.Start());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QTableView* list = dialog.list();
  // Reads the name column in the view's current row order.
  auto names = [list] {
    QStringList texts;
    for (int r = 0; r < list->model()->rowCount(); ++r) {
      texts << list->model()->data(list->model()->index(r, 1)).toString();
    }
    return texts;
  };
  // Clicks the middle of a header section in viewport coordinates, which is what the header's own
  // click handling uses.
  auto click = [list](int section) {
    QHeaderView* header = list->horizontalHeader();
    const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  };
  // The dialog opens sorted by the EIK column, ascending, which here is also the order the rows
  // were inserted.
  QCOMPARE(names(), (QStringList{Utf("БЕТА"), Utf("АЛФА"), Utf("ВИТА")}));
  click(0);  // the remembered first column: descending
  QCOMPARE(names(), (QStringList{Utf("ВИТА"), Utf("АЛФА"), Utf("БЕТА")}));
  // A column other than the remembered one sorts ascending.
  click(1);
  QCOMPARE(names(), (QStringList{Utf("АЛФА"), Utf("БЕТА"), Utf("ВИТА")}));
  // The current employer stays selected.
  const QModelIndexList selected = list->selectionModel()->selectedRows();
  QCOMPARE(selected.size(), 1);
  // ВИТА moved to row 2, and the register's selection follows the row through both sorts.
  QCOMPARE(selected.front().row(), 2);
  QCOMPARE(chooser.selected(), std::optional<size_t>(2));
  dialog.reject();
}

void EmployerDialogsTest::FundMembersDialogReturnsTheTickedMembers() {
  Fixture fx;
  // 300000003 has an empty OK, and the other two name it in OK, so they are its members.
  fx.db.Execute(
      "INSERT INTO EMPLOYER (EIK, OK) VALUES ('300000003', ''), "
      "('200000002', '300000003'), ('111111113', '300000003')");
  bool shown = false;
  WhenModal<gui::FundMembersDialog>([&](gui::FundMembersDialog* dialog) {
    shown = true;
    QAbstractItemModel* model = dialog->list()->model();
    // Only the two members are listed, not the fund itself.
    QCOMPARE(model->rowCount(), 2);
    // 111111113 comes first even though it was inserted last.
    QCOMPARE(model->data(model->index(0, 1)).toString(), Utf("111111113"));
    // 200000002 starts ticked because it is in the list passed to ChooseFundMembers.
    QCOMPARE(model->data(model->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(Button(dialog, "Избери")->isEnabled());
    QVERIFY(Button(dialog, "Избор всички")->isEnabled());
    // With nothing ticked, both Избери and Откажи всички are disabled.
    QTest::mouseClick(Button(dialog, "Откажи всички"), Qt::LeftButton);
    QVERIFY(!Button(dialog, "Избери")->isEnabled());
    QVERIFY(!Button(dialog, "Откажи всички")->isEnabled());
    // Ticking through the model, not by a click, still enables Избери again, so the buttons follow
    // changes to the model.
    model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QVERIFY(Button(dialog, "Избери")->isEnabled());
    QTest::mouseClick(Button(dialog, "Избери"), Qt::LeftButton);
  });
  // Blocks while the dialog runs; the result holds the EIKs ticked when Избери was pressed.
  const auto chosen =
      gui::ChooseFundMembers(nullptr, fx.db, fx.prompter, "300000003", {"200000002"});
  QVERIFY(shown);
  QVERIFY(chosen.has_value());
  QCOMPARE(*chosen, std::vector<std::string>{"111111113"});
}

QTEST_MAIN(EmployerDialogsTest)
#include "employer_dialogs_test.moc"
