#include "gui/qt_prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QUrl>

#include "gui/ui/message_box.h"
#include "ui/message_boxes.h"

namespace tarv::gui {

namespace {
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

class QtProgress : public Progress {
 public:
  QtProgress(QWidget* parent, const std::string& caption, long long maximum)
      : dialog_(Q(caption), QStringLiteral("Отказ"), 0, static_cast<int>(maximum), parent),
        maximum_(maximum) {
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(300);
  }
  bool SetPosition(long long position) override {
    dialog_.setValue(static_cast<int>(std::min(position, maximum_)));
    QApplication::processEvents();
    return !dialog_.wasCanceled();
  }
  void SetText(const std::string& text) override { dialog_.setLabelText(Q(text)); }

 private:
  QProgressDialog dialog_;
  long long maximum_;
};
}  // namespace

QString ToQtFilter(const std::string& filter) {
  QString f = Q(filter);
  f.replace(QLatin1Char('|'), QStringLiteral(";;"));
  while (f.endsWith(QStringLiteral(";;"))) f.chop(2);
  return f;
}

Answer QtPrompter::Show(const std::string& text, const std::string& caption, MessageIcon icon,
                        MessageButtons buttons) {
  if (buttons == MessageButtons::kYesYesToAllNoNoToAll) {
    Yes2AllDialog box(parent_, Q(caption), Q(text), icon);
    box.exec();
    return box.answer();
  }
  QMessageBox::StandardButtons standard;
  switch (buttons) {
    case MessageButtons::kOk:
      standard = QMessageBox::Ok;
      break;
    case MessageButtons::kOkCancel:
      standard = QMessageBox::Ok | QMessageBox::Cancel;
      break;
    case MessageButtons::kYesNo:
      standard = QMessageBox::Yes | QMessageBox::No;
      break;
    default:
      standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      break;
  }
  switch (BulgarianMessageBox(parent_, Q(text), Q(caption), standard, ToQtIcon(icon))) {
    case QMessageBox::Ok:
      return Answer::kOk;
    case QMessageBox::Cancel:
      return Answer::kCancel;
    case QMessageBox::Yes:
      return Answer::kYes;
    case QMessageBox::No:
      return Answer::kNo;
    default:
      return ClosedAnswer(buttons);
  }
}

std::optional<std::string> QtPrompter::OpenFileName(const std::string& title,
                                                    const std::string& filter,
                                                    const std::string& folder) {
  const QString name = QFileDialog::getOpenFileName(parent_, Q(title), Q(folder),
                                                    ToQtFilter(filter));
  if (name.isEmpty()) return std::nullopt;
  return name.toStdString();
}

std::optional<std::string> QtPrompter::SaveFileName(const std::string& title,
                                                    const std::string& filter,
                                                    const std::string& suggested) {
  const QString name = QFileDialog::getSaveFileName(parent_, Q(title), Q(suggested),
                                                    ToQtFilter(filter));
  if (name.isEmpty()) return std::nullopt;
  return name.toStdString();
}

std::unique_ptr<Progress> QtPrompter::StartProgress(const std::string& caption,
                                                    long long maximum) {
  return std::make_unique<QtProgress>(parent_, caption, maximum);
}

void QtPrompter::OpenForUser(const std::string& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

}  // namespace tarv::gui
