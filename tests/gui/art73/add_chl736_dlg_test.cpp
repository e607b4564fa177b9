// The paragraph 6 screen offscreen: a person entered from the keyboard with one income row
// through the editor window, its computed columns shown, saved, and reopened from the list
// with the header locked; the details window lists the person's income rows. Writes
// add_chl736_dlg.png and add_chl736_empl.png into the test folder for a look at the layout.
#include "gui/art73/add_chl736_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "art73/art73_fixture.h"
#include "art73/chl736_store.h"
#include "gui/art73/chl736_details_dlg.h"
#include "gui/art73/chlen73_dlg.h"

using namespace tarv;

namespace {

struct Fixture736 {
  Fixture736() {
    a73.db.Execute(
        "INSERT INTO EMPLOYER (EIK, NAME, EMAIL, PHONE, MOBIL, OK, ZGVRS, LAST) "
        "VALUES (?, 'ФИРМА', '', '', '', '', 0, -1)",
        {test::kArt73Eik});
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", a73.dir.path()}, {"DOUT", a73.dir.path()}};
    doc = CTARV1Doc::Create(a73.db, settings);
  }
  test::Art73Fixture a73;
  std::unique_ptr<CTARV1Doc> doc;
};

void TypeInto(QWidget* w, const char* text) {
  QApplication::setActiveWindow(w->window());
  w->setFocus();
  auto* edit = static_cast<QLineEdit*>(w);
  edit->selectAll();
  const QString t = QString::fromUtf8(text);
  if (t.toLatin1() == QByteArray(text)) {
    QTest::keyClicks(edit, t);
  } else {  // the test keyboard knows no Cyrillic keys: the same edit as the user's typing
    edit->setText(t);
    emit edit->textEdited(t);
  }
  QTest::keyClick(edit, Qt::Key_Return);  // Enter moves on and runs the field's check
}

class AddChl736DlgTest : public QObject {
  Q_OBJECT
 private slots:
  void EnterAPersonSaveAndReopen() {
    Fixture736 f;
    gui::CAddChl736Dlg dlg(*f.doc, f.a73.prompter, -1, {}, false);
    bool editor_shown = false, payer_locked = false;
    dlg.income_editor = [&](CAddChel736Empl& editor) {
      gui::CAddChel736EmplDlg window(editor, &dlg);
      window.show();
      QApplication::setActiveWindow(&window);
      payer_locked = !window.field(CAddChel736Empl::kPayerEik)->isEnabled();
      TypeInto(window.field(CAddChel736Empl::kIncome), "10000");
      TypeInto(window.field(CAddChel736Empl::kContribBg), "1378");
      TypeInto(window.field(CAddChel736Empl::kAdvance), "800");
      window.grab().save(QStringLiteral("add_chl736_empl.png"));
      window.button(QStringLiteral("OK"))->click();
      editor_shown = window.result() == QDialog::Accepted;
      return editor_shown;
    };
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    auto* year = static_cast<QComboBox*>(dlg.findChildren<QComboBox*>().front());
    year->setCurrentIndex(year->findText(QStringLiteral("2024")));
    emit year->activated(year->currentIndex());
    auto* corr = static_cast<QComboBox*>(dlg.field(CAddChl736::kCorrection));
    QVERIFY(corr->isEnabled());
    emit corr->activated(0);
    QCOMPARE(QApplication::focusWidget(), dlg.field(CAddChl736::kIdent));
    TypeInto(dlg.field(CAddChl736::kIdent), "7501010010");
    TypeInto(dlg.field(CAddChl736::kFirst), "ИВАН");
    TypeInto(dlg.field(CAddChl736::kFamily), "ИВАНОВ");
    static_cast<QCheckBox*>(dlg.field(CAddChl736::kBox7))->setChecked(true);
    dlg.button(QString::fromUtf8("Добави"))->click();  // the income "Добави" comes first
    QVERIFY(editor_shown);
    QVERIFY(payer_locked);  // the first row is the filer's own
    QCOMPARE(dlg.incomes()->rowCount(), 1);
    QCOMPARE(static_cast<QLineEdit*>(dlg.field(83))->text(), QStringLiteral("8622.00"));
    QCOMPARE(static_cast<QLineEdit*>(dlg.field(19))->text(), QStringLiteral("62"));
    QVERIFY(!dlg.field(21)->isEnabled());
    QVERIFY(!dlg.field(CAddChl736::kBox7)->isEnabled());

    // A relief above the limit is refused and keeps the focus.
    TypeInto(dlg.field(8), "8000");
    QVERIFY(!f.a73.prompter.messages.empty());
    QCOMPARE(
        f.a73.prompter.messages.back().text,
        std::string("Стойността на поле '8.Данъчно .....' не може да е по-голямо от 7920 лв."));
    TypeInto(dlg.field(8), "100");
    QCOMPARE(static_cast<QLineEdit*>(dlg.field(17))->text(), QStringLiteral("8522.00"));
    dlg.grab().save(QStringLiteral("add_chl736_dlg.png"));

    QList<QPushButton*> adds;
    for (QPushButton* b : dlg.findChildren<QPushButton*>()) {
      if (b->text() == QString::fromUtf8("Добави")) adds << b;
    }
    QCOMPARE(adds.size(), 2);
    adds.back()->click();  // the person "Добави"
    QCOMPARE(dlg.persons()->model()->rowCount(), 1);
    QCOMPARE(dlg.persons()->model()->index(0, 20).data().toString(), QStringLiteral("852.20"));
    dlg.button(QString::fromUtf8("Запис"))->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const int64_t id = dlg.screen().ID();
    QVERIFY(id > 0);

    gui::CAddChl736Dlg stored(*f.doc, f.a73.prompter, id, "2024", false);
    QVERIFY(!stored.findChildren<QComboBox*>().front()->isEnabled());
    QCOMPARE(stored.persons()->model()->rowCount(), 1);
    stored.persons()->selectRow(0);
    gui::CDlgChl736DetailsDlg details(stored.screen().Details(0));
    QCOMPARE(details.table()->rowCount(), 1);
    QCOMPARE(details.table()->item(0, 3)->text(), QStringLiteral("10000.00"));
    stored.reject();
    QCOMPARE(f.a73.db.Scalar("SELECT COUNT(*) FROM CHL73_DETAILS6 WHERE MARKED <> 0").AsInt(),
             int64_t{0});

    gui::CChlen73Dlg list(*f.doc, f.a73.prompter);
    QCOMPARE(list.list()->model()->index(0, 1).data().toString(), QString::fromUtf8("Чл.73, ал.6"));
    QVERIFY(list.button(QString::fromUtf8("Нова 73.6"))->isEnabled());
  }
};

}  // namespace

QTEST_MAIN(AddChl736DlgTest)
#include "add_chl736_dlg_test.moc"
