// The Qt side of the shared dialog helpers: Bulgarian button captions with and without Qt's
// translation, the yes-to-all box, and header-click sorting of a list.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "gui/qt_prompter.h"
#include "gui/ui/list_header_sort.h"
#include "gui/ui/message_box.h"

using tarv::Answer;
using tarv::MessageButtons;
using tarv::MessageIcon;

namespace {

// Runs `inspect` on the modal dialog once it is up; `inspect` must close it.
void WhenModalShows(std::function<void(QWidget*)> inspect) {
  // Polls every 10 ms with no limit on tries; it stops only when a visible modal widget is found.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
    QWidget* modal = QApplication::activeModalWidget();
    // Until the box has been shown, there is either no active modal or it is not yet visible.
    if (!modal || !modal->isVisible()) return;
    timer->stop();
    // deleteLater is used because this runs inside the timer's own timeout signal.
    timer->deleteLater();
    inspect(modal);
  });
  timer->start();
}

// Button texts of a dialog from left to right, without accelerator marks.
QStringList ButtonTexts(QWidget* dialog) {
  // Hidden buttons are left out so that only what the user sees is compared.
  QList<QAbstractButton*> buttons = dialog->findChildren<QAbstractButton*>();
  buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                               [](QAbstractButton* b) { return !b->isVisible(); }),
                buttons.end());
  // Positions are mapped into the dialog's coordinates so that buttons inside nested layouts
  // compare on one axis.
  std::sort(buttons.begin(), buttons.end(), [dialog](QAbstractButton* a, QAbstractButton* b) {
    return a->mapTo(dialog, QPoint(0, 0)).x() < b->mapTo(dialog, QPoint(0, 0)).x();
  });
  QStringList texts;
  // Accelerator marks are removed, so "&Да" compares as "Да".
  for (QAbstractButton* b : buttons) texts << b->text().remove(QLatin1Char('&'));
  return texts;
}

QAbstractButton* ButtonNamed(QWidget* dialog, const QString& text) {
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
    if (b->text().remove(QLatin1Char('&')) == text) return b;
  }
  return nullptr;
}

}  // namespace

// QtTest runs private slots in declaration order. The translation installed by
// qtTranslationGivesBulgarianStandardButtons stays installed for every slot after it.
class DialogHelpersTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before the translation is installed: our captions do not depend on it.
  void bulgarianBoxHasBulgarianButtonsWithoutTranslation() {
    QStringList seen;
    WhenModalShows([&](QWidget* box) {
      seen = ButtonTexts(box);
      ButtonNamed(box, QStringLiteral("Не"))->click();
    });
    const auto result = tarv::gui::BulgarianMessageBox(nullptr, QStringLiteral("Изтриване?"),
                                                       QStringLiteral("Член 73"),
                                                       QMessageBox::Yes | QMessageBox::No);
    // Clicking Не returns QMessageBox::No.
    QCOMPARE(result, QMessageBox::No);
    // The list is sorted because the left-to-right order of standard buttons depends on the
    // platform's layout.
    seen.sort();
    QCOMPARE(seen, QStringList({QStringLiteral("Да"), QStringLiteral("Не")}));
  }

  void yesNoCancelBoxAndEscape() {
    QStringList seen;
    WhenModalShows([&](QWidget* box) {
      seen = ButtonTexts(box);
      // Escape answers Cancel when the box has a Cancel button.
      QTest::keyClick(box, Qt::Key_Escape);
    });
    const auto result = tarv::gui::BulgarianMessageBox(
        nullptr, QStringLiteral("Запис?"), QStringLiteral("Декларация Обр.1 и 6"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(result, QMessageBox::Cancel);
    seen.sort();
    QCOMPARE(seen,
             QStringList({QStringLiteral("Да"), QStringLiteral("Не"), QStringLiteral("Отказ")}));
  }

  void qtTranslationGivesBulgarianStandardButtons() {
    // Installs Qt's own Bulgarian translation on the application and fails when it cannot be
    // loaded.
    QVERIFY(tarv::gui::InstallBulgarianQtTranslation(*qApp));
    // A plain QMessageBox, without our captions, now reads Bulgarian too.
    QMessageBox box(QMessageBox::Question, QStringLiteral("К"), QStringLiteral("Т"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Да"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Не"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
             QStringLiteral("Отказ"));
  }

  void prompterYesNoAnswers() {
    // The prompter turns the MessageButtons choice into a box and the pressed button into an
    // Answer.
    tarv::gui::QtPrompter prompter;
    WhenModalShows([](QWidget* box) { ButtonNamed(box, QStringLiteral("Да"))->click(); });
    QCOMPARE(
        prompter.Message("Изтриване?", "Член 47", MessageIcon::kQuestion, MessageButtons::kYesNo),
        Answer::kYes);
    // When no buttons are given, the error box offers a single button captioned OK, which answers
    // kOk.
    WhenModalShows([](QWidget* box) { ButtonNamed(box, QStringLiteral("OK"))->click(); });
    QCOMPARE(prompter.Message("Грешка", "Член 47", MessageIcon::kError), Answer::kOk);
  }

  // In the data rows, an empty button means pressing Escape and "\n" means pressing Return; every
  // other value is a caption to click.
  void yesToAllBoxOffersFiveButtonsInOrder_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << QStringLiteral("Да") << static_cast<int>(Answer::kYes);
    QTest::newRow("yes to all") << QStringLiteral("Да за всички")
                                << static_cast<int>(Answer::kYesToAll);
    QTest::newRow("no") << QStringLiteral("Не") << static_cast<int>(Answer::kNo);
    QTest::newRow("no to all") << QStringLiteral("Не за всички")
                               << static_cast<int>(Answer::kNoToAll);
    QTest::newRow("cancel") << QStringLiteral("Откажи") << static_cast<int>(Answer::kCancel);
    QTest::newRow("escape") << QString() << static_cast<int>(Answer::kCancel);
    // Return answers kYes, so Да is the box's default button.
    QTest::newRow("enter") << QStringLiteral("\n") << static_cast<int>(Answer::kYes);
  }

  void yesToAllBoxOffersFiveButtonsInOrder() {
    QFETCH(QString, button);
    QFETCH(int, answer);
    tarv::gui::QtPrompter prompter;
    QStringList seen;
    QString caption, text;
    WhenModalShows([&](QWidget* box) {
      seen = ButtonTexts(box);
      caption = box->windowTitle();
      // The message label is found by its object name "text".
      text = box->findChild<QLabel*>(QStringLiteral("text"))->text();
      if (button.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Escape);
      } else if (button == QStringLiteral("\n")) {
        QTest::keyClick(box, Qt::Key_Return);
      } else {
        ButtonNamed(box, button)->click();
      }
    });
    const Answer got = prompter.Message(
        "Вече има попълнени данни за ЕГН:7501010010! Искате ли да ги замените?", "Декларация Обр.3",
        MessageIcon::kQuestion, MessageButtons::kYesYesToAllNoNoToAll);
    // The answer travels as an int because the data column is declared as int.
    QCOMPARE(static_cast<int>(got), answer);
    // Here the order is compared unsorted: the five buttons have to read in exactly this order
    // from left to right.
    QCOMPARE(seen, QStringList({QStringLiteral("Да"), QStringLiteral("Да за всички"),
                                QStringLiteral("Не"), QStringLiteral("Не за всички"),
                                QStringLiteral("Откажи")}));
    QCOMPARE(caption, QStringLiteral("Декларация Обр.3"));
    // Only the start is compared, so the label may hold more than the message passed in.
    QVERIFY(text.startsWith(QStringLiteral("Вече има попълнени данни за ЕГН:7501010010!")));
  }

  void headerClickSortsByShownTextKeepingRowState() {
    QTreeWidget list;
    list.setColumnCount(2);
    list.setHeaderLabels({QStringLiteral("Номер"), QStringLiteral("Име")});
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    // Row "9" is ticked and row "20" is selected, so the test can check that both states follow
    // their rows through the sorts.
    for (const char* n : {"20", "100", "9"}) {
      auto* item = new QTreeWidgetItem(&list, {QString::fromUtf8(n), QStringLiteral("И") + n});
      item->setCheckState(
          0, QString::fromUtf8(n) == QStringLiteral("9") ? Qt::Checked : Qt::Unchecked);
    }
    list.topLevelItem(0)->setSelected(true);  // "20"
    // The sorter is attached after the items exist. Its remembered column is column 0, so the
    // first click on column 1 sorts ascending.
    new tarv::gui::ListHeaderSort(&list, tarv::ListSort::Remembering());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    auto texts = [&list](int column) {
      QStringList out;
      for (int i = 0; i < list.topLevelItemCount(); ++i) out << list.topLevelItem(i)->text(column);
      return out;
    };
    auto clickHeader = [&list](int column) {
      QHeaderView* header = list.header();
      const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                      header->height() / 2);
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };

    clickHeader(1);  // another column than the remembered one: ascending
    // The sort compares shown text, so "100" < "20" < "9" as strings, and column 1 reorders along
    // with it.
    QCOMPARE(texts(0), QStringList({"100", "20", "9"}));
    QCOMPARE(texts(1), QStringList({"И100", "И20", "И9"}));
    clickHeader(1);  // the remembered column again: reversed
    QCOMPARE(texts(0), QStringList({"9", "20", "100"}));
    // The tick stayed with "9", and "20", now in row 1, is still the only selected row.
    QCOMPARE(list.topLevelItem(0)->checkState(0), Qt::Checked);
    QVERIFY(list.topLevelItem(1)->isSelected());
    QCOMPARE(list.selectedItems().size(), 1);
  }
};

QTEST_MAIN(DialogHelpersTest)
#include "dialog_helpers_test.moc"
