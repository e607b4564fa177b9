#include "gui/qt_prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QUrl>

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

Answer QtPrompter::Show(const std::string& text, const std::string& caption,
                           MessageIcon icon, MessageButtons buttons) {
  QMessageBox box(parent_);
  box.setWindowTitle(Q(caption));
  box.setText(Q(text));
  switch (icon) {
    case MessageIcon::kInformation: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::kWarning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::kError: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::kQuestion: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::kNone: break;
  }
  // Bulgarian button texts whatever the installed Qt translation says.
  struct Choice {
    const char* text;
    QMessageBox::ButtonRole role;
    Answer answer;
  };
  std::vector<Choice> choices;
  switch (buttons) {
    case MessageButtons::kOk:
      choices = {{"OK", QMessageBox::AcceptRole, Answer::kOk}};
      break;
    case MessageButtons::kOkCancel:
      choices = {{"OK", QMessageBox::AcceptRole, Answer::kOk},
                 {"Отказ", QMessageBox::RejectRole, Answer::kCancel}};
      break;
    case MessageButtons::kYesNo:
      choices = {{"Да", QMessageBox::YesRole, Answer::kYes},
                 {"Не", QMessageBox::NoRole, Answer::kNo}};
      break;
    case MessageButtons::kYesNoCancel:
      choices = {{"Да", QMessageBox::YesRole, Answer::kYes},
                 {"Не", QMessageBox::NoRole, Answer::kNo},
                 {"Отказ", QMessageBox::RejectRole, Answer::kCancel}};
      break;
    case MessageButtons::kYesYesToAllNoNoToAll:
      choices = {{"Да", QMessageBox::YesRole, Answer::kYes},
                 {"Да за всички", QMessageBox::YesRole, Answer::kYesToAll},
                 {"Не", QMessageBox::NoRole, Answer::kNo},
                 {"Не за всички", QMessageBox::NoRole, Answer::kNoToAll}};
      break;
  }
  std::vector<QPushButton*> pushed;
  for (const auto& c : choices) pushed.push_back(box.addButton(QString::fromUtf8(c.text), c.role));
  box.exec();
  for (size_t i = 0; i < pushed.size(); ++i) {
    if (box.clickedButton() == pushed[i]) return choices[i].answer;
  }
  // Closed with Escape or the window's close button.
  return buttons == MessageButtons::kOk ? Answer::kOk
         : buttons == MessageButtons::kYesNo ? Answer::kNo
                                             : Answer::kCancel;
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
