/*
 * Displays a written file in a dialog and chooses by suffix how to show it. HTML pages go through
 * QTextBrowser, RTF documents become a note with a folder button, and anything else is unwrapped
 * fixed-width text decoded by ReportFileText. ShowInViewer makes a self-deleting, non-modal
 * instance.
 */
#include "gui/ui/report_viewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "text/cp1251.h"

namespace tarv::gui {

QString ReportFileText(const QByteArray& bytes) {
  QByteArray body = bytes;
  while (body.endsWith('\x1A')) body.chop(1);
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString as_utf8 = utf8.decode(body);
  // Bytes that are not valid UTF-8 are decoded again, from the same trimmed bytes, as
  // Windows-1251.
  QString text = utf8.hasError() ? QString::fromStdString(Cp1251ToUtf8(std::string_view(
                                       body.constData(), static_cast<size_t>(body.size()))))
                                 : as_utf8;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

ReportViewer::ReportViewer(const QString& path, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QFileInfo(path).fileName());
  view_ = new QTextBrowser(this);
  view_->setReadOnly(true);
  view_->setOpenLinks(true);
  // Links open inside the viewer; none is handed to the desktop.
  view_->setOpenExternalLinks(false);
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("rtf")) {
    // A document this viewer cannot lay out: say where it is and offer its folder.
    loaded_ = QFileInfo::exists(path);
    view_->setPlainText(
        QStringLiteral("Документът е записан във файла:\n%1\n\nОтворете го с текстов редактор "
                       "(например LibreOffice Writer или WordPad), за да го прегледате и "
                       "отпечатате.")
            .arg(QDir::toNativeSeparators(path)));
    open_folder_ = new QPushButton(QStringLiteral("Отвори папката"), this);
    const QString folder = QFileInfo(path).absolutePath();
    connect(open_folder_, &QPushButton::clicked, this,
            [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
  } else if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
    view_->setSource(QUrl::fromLocalFile(path));
    // An HTML file counts as loaded only when the browser produced a non-empty document, so an
    // unreadable page gets the error text below.
    loaded_ = !view_->document()->isEmpty();
  } else {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      view_->setLineWrapMode(QTextEdit::NoWrap);
      view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
      view_->setPlainText(ReportFileText(file.readAll()));
      loaded_ = true;
    }
  }
  // The RTF branch never shows the read error, since its note already names the path.
  if (!loaded_ && !open_folder_) {
    view_->setPlainText(QStringLiteral("Файлът %1 не може да бъде прочетен.").arg(path));
  }
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  if (open_folder_) buttons->addWidget(open_folder_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);
  // The short note of an RTF document gets a smaller window.
  if (open_folder_) {
    resize(640, 220);
  } else {
    resize(820, 600);
  }
}

ReportViewer* ShowInViewer(const QString& path, QWidget* parent) {
  auto* viewer = new ReportViewer(path, parent);
  // WA_DeleteOnClose frees the viewer once it is closed, so callers must not use the returned
  // pointer after that.
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  viewer->show();
  viewer->raise();
  return viewer;
}

}  // namespace tarv::gui
