// The Art. 73 list and paragraph 1 screens offscreen: the list shows a stored statement and
// hides it after "Изтриване"; the entry screen starts on the year, opens an existing statement
// with the header locked and its rows listed.
#include "gui/art73/chlen73_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "art73/art73_fixture.h"
#include "art73/chl73_store.h"
#include "gui/art73/add_chl731_dlg.h"
#include "gui/art73/add_chl736_dlg.h"

using namespace tarv;

namespace {

struct Fixture {
  Fixture() {
    a73.db.Execute(
        "INSERT INTO EMPLOYER (EIK, NAME, EMAIL, PHONE, MOBIL, OK, ZGVRS, LAST) "
        "VALUES (?, 'Иван Петров', '', '', '', '', 0, -1)",
        {test::kArt73Eik});
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", a73.dir.path()}, {"DOUT", a73.dir.path()}};
    doc = CTARV1Doc::Create(a73.db, settings);
    Chl731Row row{};
    row[kP1Corr] = "0";
    row[kP1Code] = "8141";
    row[kP1Gross] = "50";
    row[kP1Persons] = "1";
    id = SaveChl731(a73.db, -1, test::kArt73Eik, "2024", false, {row});
  }
  test::Art73Fixture a73;
  std::unique_ptr<CTARV1Doc> doc;
  int64_t id = 0;
};

class Chlen73DlgTest : public QObject {
  Q_OBJECT
 private slots:
  void ListShowsAndSoftDeletes() {
    Fixture f;
    gui::CChlen73Dlg dlg(*f.doc, f.a73.prompter);
    QCOMPARE(dlg.list()->model()->rowCount(), 1);
    QCOMPARE(dlg.list()->model()->index(0, 1).data().toString(), QString::fromUtf8("Чл.73, ал.1"));
    f.a73.prompter.answers = {Answer::kYes};
    dlg.button(QString::fromUtf8("Изтриване"))->click();
    QCOMPARE(dlg.list()->model()->rowCount(), 0);
    QCOMPARE(f.a73.db.Scalar("SELECT DELETED FROM CHL73").AsInt(), int64_t{-1});
  }

  void EntryStartsOnTheYearAndOpensAStoredStatement() {
    Fixture f;
    gui::CAddChl731Dlg fresh(*f.doc, f.a73.prompter, -1, {}, false);
    fresh.show();
    QApplication::setActiveWindow(&fresh);
    QApplication::processEvents();
    auto* year = fresh.findChild<QComboBox*>();
    QVERIFY(year);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(year));
    QVERIFY(!fresh.field(1)->isEnabled());
    if (qEnvironmentVariableIsSet("ART73_SHOT")) fresh.grab().save(qgetenv("ART73_SHOT"));

    gui::CAddChl731Dlg stored(*f.doc, f.a73.prompter, f.id, "2024", false);
    QCOMPARE(stored.screen().Rows().size(), size_t{1});
    QVERIFY(stored.field(1)->isEnabled());
    QVERIFY(stored.button(QString::fromUtf8("Запис"))->isEnabled());
  }

  // A stored statement whose rows cannot be read is not opened: the error is shown, exec()
  // returns at once, and nothing can be saved over the stored rows.
  void AStoredStatementThatCannotBeReadIsNotOpened() {
    Fixture f;
    f.a73.db.Execute("ALTER TABLE CHL73_DETAILS1 RENAME TO CHL73_DETAILS1_AWAY");
    f.a73.db.Execute("ALTER TABLE CHL73_DETAILS6 RENAME TO CHL73_DETAILS6_AWAY");
    gui::CAddChl731Dlg p1(*f.doc, f.a73.prompter, f.id, "2024", false);
    QCOMPARE(p1.exec(), int(QDialog::Rejected));
    gui::CAddChl736Dlg p6(*f.doc, f.a73.prompter, f.id, "2024", false);
    QCOMPARE(p6.exec(), int(QDialog::Rejected));
    QCOMPARE(f.a73.prompter.messages.size(), size_t{2});
    f.a73.db.Execute("ALTER TABLE CHL73_DETAILS1_AWAY RENAME TO CHL73_DETAILS1");
    QCOMPARE(f.a73.db.Scalar("SELECT COUNT(*) FROM CHL73_DETAILS1").AsInt(), int64_t{1});
  }
};

}  // namespace

QTEST_MAIN(Chlen73DlgTest)
#include "chlen73_dlg_test.moc"
