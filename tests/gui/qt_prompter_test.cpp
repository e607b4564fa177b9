// The Qt side of the interaction interface: boxes with the caller's caption, icon and
// Bulgarian buttons, file dialogs with the caller's title and filter, the progress dialog and
// opening a file in the desktop's application.
#include "gui/qt_prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>

#include "gui/ui/report_viewer.h"
#include "support/test_support.h"

using namespace tarv;

namespace {

QString Utf(const char* s) { return QString::fromUtf8(s); }

// Runs `act` on the modal dialog that appears while `open` runs.
template <class Dialog>
void WhenShown(const std::function<void(Dialog&)>& act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    act(*dialog);
  });
}

QPushButton* ButtonWithText(QMessageBox& box, const QString& text) {
  for (QAbstractButton* b : box.buttons()) {
    if (b->text() == text) return qobject_cast<QPushButton*>(b);
  }
  return nullptr;
}

}  // namespace

// Records the URLs handed to the desktop.
class UrlSink : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void Open(const QUrl& url) { urls << url; }
};

class QtPrompterTest : public QObject {
  Q_OBJECT

 private slots:
  void FiltersBecomeQtFilters_data();
  void FiltersBecomeQtFilters();
  void MessageBoxHasCaptionIconAndBulgarianButtons();
  void FileDialogsUseTitleFilterAndDefaultExtension();
  void ProgressReportsPositionAndCancel();
  void OpenForUserHandsTheFileToTheDesktop();
};

void QtPrompterTest::FiltersBecomeQtFilters_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("qt");
  QTest::addColumn<QString>("suffix");
  QTest::newRow("text") << "Text file (*.txt)|*.txt|All Files (*.*)|*.*||"
                        << "Text file (*.txt);;All Files (*.*)"
                        << "txt";
  QTest::newRow("xml three")
      << "XML Files (*.xml)|*.xml|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"
      << "XML Files (*.xml);;Text Files (*.txt);;All Files (*.*)"
      << "xml";
  // The pattern names one file although the description says "*.dbf": Qt must use the file.
  QTest::newRow("one file") << "Dbase file (*.dbf)|db_osig.dbf||"
                            << "Dbase file (*.dbf) (db_osig.dbf)"
                            << "dbf";
  QTest::newRow("two patterns") << "Data (*.txt;*.csv)|*.txt;*.csv||"
                                << "Data (*.txt;*.csv) (*.txt *.csv)"
                                << "txt";
  QTest::newRow("descriptions only") << "Text files (*.txt)|All (*.*)"
                                     << "Text files (*.txt);;All (*.*)"
                                     << "txt";
  QTest::newRow("all files") << "All Files (*.*)|*.*||"
                             << "All Files (*.*)"
                             << "";
}

void QtPrompterTest::FiltersBecomeQtFilters() {
  QFETCH(QString, filter);
  QFETCH(QString, qt);
  QFETCH(QString, suffix);
  QCOMPARE(gui::ToQtFilter(filter.toStdString()), qt);
  QCOMPARE(gui::DefaultSuffix(filter.toStdString()), suffix);
}

void QtPrompterTest::MessageBoxHasCaptionIconAndBulgarianButtons() {
  gui::QtPrompter prompter;
  struct Case {
    MessageButtons buttons;
    QStringList texts;
    const char* click;  // nullptr: close with Escape
    Answer answer;
  } cases[] = {
      {MessageButtons::kOk, {"OK"}, "OK", Answer::kOk},
      {MessageButtons::kYesNo, {Utf("Да"), Utf("Не")}, "Не", Answer::kNo},
      {MessageButtons::kYesNo, {Utf("Да"), Utf("Не")}, nullptr, Answer::kNo},
      {MessageButtons::kYesNoCancel, {Utf("Да"), Utf("Не"), Utf("Отказ")}, "Да", Answer::kYes},
      {MessageButtons::kOkCancel, {"OK", Utf("Отказ")}, nullptr, Answer::kCancel},
      // The yes-to-all box is a dialog of its own, tested with the dialog helpers.
  };
  for (const Case& c : cases) {
    WhenShown<QMessageBox>([&c](QMessageBox& box) {
      QCOMPARE(box.windowTitle(), Utf("Член 73"));
      QCOMPARE(box.text(), Utf("Въведете ЕГН!"));
      QCOMPARE(box.icon(), QMessageBox::Warning);
      QStringList texts;
      for (QAbstractButton* b : box.buttons()) texts << b->text();
      for (const QString& t : c.texts) QVERIFY2(texts.contains(t), qPrintable(t));
      QCOMPARE(texts.size(), c.texts.size());
      if (c.click) {
        ButtonWithText(box, Utf(c.click))->click();
      } else {
        QTest::keyClick(&box, Qt::Key_Escape);
      }
    });
    QCOMPARE(prompter.Message("Въведете ЕГН!", "Член 73", MessageIcon::kWarning, c.buttons),
             c.answer);
  }
  WhenShown<QMessageBox>([](QMessageBox& box) {
    QCOMPARE(box.icon(), QMessageBox::Critical);
    QCOMPARE(box.windowTitle(), Utf("Декларация Обр.1 и 6"));
    box.buttons().front()->click();
  });
  prompter.Error("Неправилна инсталация!", kMainCaption);
}

void QtPrompterTest::FileDialogsUseTitleFilterAndDefaultExtension() {
  test::TempDir dir;
  test::WriteFileBytes(dir.File("QPX62007.txt"), "x");
  gui::QtPrompter prompter;
  const std::string filter = "Text file (*.txt)|*.txt|All Files (*.*)|*.*||";

  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    // In Bulgarian, in Qt's own (translated) dialog.
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("Отваряне на файл"));
    QCOMPARE(dialog.nameFilters(), (QStringList{QString::fromUtf8("Текстов файл (*.txt)"),
                                                QString::fromUtf8("Всички файлове (*.*)")}));
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
    // The proposed name is selected in its folder.
    QCOMPARE(dialog.selectedFiles(), QStringList{QString::fromStdString(dir.File("QPX62007.txt"))});
    static_cast<QDialog&>(dialog).accept();  // as the dialog's own button does
  });
  QCOMPARE(prompter.OpenFileName("Open file", filter, dir.File("QPX62007.txt")),
           std::optional<std::string>(dir.File("QPX62007.txt")));

  WhenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  QCOMPARE(prompter.OpenFileName("Open file", filter, dir.path()), std::nullopt);

  // A name typed without an extension gets the filter's.
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("Запис на файл"));
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("txt"));
    dialog.selectFile(QString::fromStdString(dir.File("Empl2021_1")));
    static_cast<QDialog&>(dialog).accept();  // as the dialog's own button does
  });
  QCOMPARE(prompter.SaveFileName("Save file", filter, dir.File("Empl2021_121212121.txt")),
           std::optional<std::string>(dir.File("Empl2021_1.txt")));
}

void QtPrompterTest::ProgressReportsPositionAndCancel() {
  QWidget parent;
  gui::QtPrompter prompter(&parent);
  auto progress = prompter.StartProgress("Проверка", 200);
  auto* dialog = parent.findChild<QProgressDialog*>();
  QVERIFY(dialog);
  QCOMPARE(dialog->maximum(), 200);
  QVERIFY(progress->SetPosition(50));
  QCOMPARE(dialog->value(), 50);
  progress->SetText("Ред 50");
  QCOMPARE(dialog->labelText(), Utf("Ред 50"));
  dialog->show();
  QVERIFY(progress->SetPosition(500));  // never past the end, which closes the dialog
  QVERIFY(!dialog->isVisible());
  // A count beyond int stays in range.
  auto big = prompter.StartProgress("Проверка", 5'000'000'000LL);
  QVERIFY(big->SetPosition(4'000'000'000LL));
  progress = prompter.StartProgress("Проверка", 10);
  dialog = nullptr;
  for (auto* d : parent.findChildren<QProgressDialog*>()) {
    if (d->maximum() == 10) dialog = d;
  }
  QVERIFY(dialog);
  dialog->cancel();
  QVERIFY(!progress->SetPosition(3));
}

void QtPrompterTest::OpenForUserHandsTheFileToTheDesktop() {
  test::TempDir dir;
  const std::string path = dir.File("Report.txt");
  test::WriteFileBytes(path, "x");
  gui::QtPrompter prompter;
  UrlSink sink;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "Open");
  prompter.OpenForUser(path);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  QCOMPARE(sink.urls, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(path))});

  // With no application to open it (as offscreen), the program's own viewer shows the file
  // (Windows-1251, without the end-of-file byte) and no error box appears.
  test::WriteFileBytes(path, "\xC3\xEE\xE4\xE8\xED\xE0=2021\r\n\x1A");
  prompter.OpenForUser(path);
  gui::ReportViewer* viewer = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* v = qobject_cast<gui::ReportViewer*>(w); v && v->isVisible()) viewer = v;
  }
  QVERIFY(viewer);
  QVERIFY(viewer->loaded());
  QCOMPARE(viewer->view()->toPlainText(), QStringLiteral("Година=2021\n"));
  QVERIFY(viewer->view()->isReadOnly());
  viewer->close();
}

QTEST_MAIN(QtPrompterTest)
#include "qt_prompter_test.moc"
