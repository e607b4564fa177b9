// The code pickers of the entry sheet offscreen: the field's code selected when the picker
// opens, Enter in the search text searching without choosing, a double click choosing.
#include "gui/form1/picker_dlgs.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "form1/code_pickers.h"
#include "form1/rules_fixture.h"

using namespace tarv;
using gui::CCodePickerDlg;

namespace {

int SelectedRow(QTableView* list) {
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

}  // namespace

class PickerDlgsTest : public QObject {
  Q_OBJECT

 private slots:
  void NkidPickerOpensOnTheCodeSearchesOnEnterChoosesOnDoubleClick();
};

void PickerDlgsTest::NkidPickerOpensOnTheCodeSearchesOnEnterChoosesOnDoubleClick() {
  test::RulesFixture fx;
  CNkidPicker picker(fx.db(), 2021, 3);
  QVERIFY(picker.RowCount() >= 2);
  const std::string last = picker.Row(picker.RowCount() - 1).code;
  QVERIFY(picker.SelectCode(last));
  QVERIFY(!picker.SelectCode("no such code"));

  CCodePickerDlg dlg(picker, nullptr);
  dlg.show();
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  QCOMPARE(SelectedRow(dlg.list()), static_cast<int>(picker.RowCount() - 1));

  // Enter in the search text searches from the top and leaves the picker open.
  const std::string name = picker.Row(0).name;
  dlg.searchText()->setFocus();
  dlg.searchText()->setText(QString::fromStdString(name).left(3));
  QTest::keyClick(dlg.searchText(), Qt::Key_Return);
  QApplication::processEvents();
  QVERIFY(dlg.isVisible());
  QCOMPARE(dlg.result(), 0);
  QVERIFY(picker.HasSelection());

  const QModelIndex first = dlg.list()->model()->index(0, 1);
  dlg.list()->selectRow(0);
  const QRect cell = dlg.list()->visualRect(first);
  QTest::mouseClick(dlg.list()->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(dlg.list()->viewport(), Qt::LeftButton, {}, cell.center());
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QCOMPARE(picker.Choose(), std::optional<std::string>(picker.Row(0).code));
}

QTEST_MAIN(PickerDlgsTest)
#include "picker_dlgs_test.moc"
