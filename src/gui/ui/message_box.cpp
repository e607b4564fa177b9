/*
 * Qt-side message dialogs with fixed Bulgarian button texts. A translator is loaded at start for
 * Qt's standard dialogs, and a QMessageBox gets its standard buttons relabelled from the shared
 * captions. The program's icons map to Qt's. A five-button dialog is built by hand from the shared
 * button list, so its order and default do not depend on the desktop style.
 */
#include "gui/ui/message_box.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QStyle>
#include <QTranslator>
#include <QVBoxLayout>

#include "app/resources.h"
#include "ui/message_boxes.h"

namespace tarv::gui {
namespace {

QString Text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

bool InstallBulgarianQtTranslation(QCoreApplication& app) {
  // The translator is parented to the application, so it lives as long as the application does. It
  // is deleted at once when neither folder holds the file.
  auto* translator = new QTranslator(&app);
  // The copy installed with the program first, then Qt's own.
  if (!translator->load(QStringLiteral("qtbase_bg"),
                        QString::fromStdString(ResourcePath("translations"))) &&
      !translator->load(QStringLiteral("qtbase_bg"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

QMessageBox::StandardButton BulgarianMessageBox(QWidget* owner, const QString& text,
                                                const QString& caption,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::Icon icon) {
  QMessageBox box(icon, caption, text, buttons, owner);
  // Our own captions, set after the box made its buttons, whatever translation is installed.
  const std::pair<QMessageBox::StandardButton, Answer> kCaptions[] = {
      {QMessageBox::Yes, Answer::kYes},
      {QMessageBox::Cancel, Answer::kCancel},
      {QMessageBox::Ok, Answer::kOk},
      {QMessageBox::No, Answer::kNo}};
  for (const auto& [standard, answer] : kCaptions) {
    if (QAbstractButton* b = box.button(standard)) b->setText(Text(StandardButtonText(answer)));
  }
  // When clickedButton is null, the result is NoButton, whatever exec returned.
  const int result = box.exec();
  return box.clickedButton() ? static_cast<QMessageBox::StandardButton>(result)
                             : QMessageBox::NoButton;
}

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation:
      return QMessageBox::Information;
    case MessageIcon::kWarning:
      return QMessageBox::Warning;
    case MessageIcon::kError:
      return QMessageBox::Critical;
    case MessageIcon::kQuestion:
      return QMessageBox::Question;
    // kNone, and any value outside the enum, falls through to NoIcon.
    case MessageIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

Yes2AllDialog::Yes2AllDialog(QWidget* parent, const QString& caption, const QString& text,
                             MessageIcon icon)
    : QDialog(parent), answer_(ClosedAnswer(MessageButtons::kYesYesToAllNoNoToAll)) {
  setWindowTitle(caption);
  setModal(true);
  auto* top = new QHBoxLayout;
  // SP_CustomBase stands for no icon; only the four named icons add a picture.
  QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
  switch (icon) {
    case MessageIcon::kInformation:
      pixmap = QStyle::SP_MessageBoxInformation;
      break;
    case MessageIcon::kWarning:
      pixmap = QStyle::SP_MessageBoxWarning;
      break;
    case MessageIcon::kError:
      pixmap = QStyle::SP_MessageBoxCritical;
      break;
    case MessageIcon::kQuestion:
      pixmap = QStyle::SP_MessageBoxQuestion;
      break;
    case MessageIcon::kNone:
      break;
  }
  if (pixmap != QStyle::SP_CustomBase) {
    auto* picture = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(size, size));
    picture->setAlignment(Qt::AlignTop);
    top->addWidget(picture);
  }
  auto* label = new QLabel(text, this);
  label->setObjectName(QStringLiteral("text"));
  label->setWordWrap(true);
  // PlainText keeps markup-like characters in the message from being rendered.
  label->setTextFormat(Qt::PlainText);
  top->addWidget(label, 1);

  auto* row = new QHBoxLayout;
  row->addStretch();
  bool first = true;
  for (const BoxButton& b : BoxButtons(MessageButtons::kYesYesToAllNoNoToAll)) {
    auto* button = new QPushButton(Text(b.text), this);
    // Auto-default is off and only the first button is the default. Enter therefore answers with
    // the first button of the list, whichever button has focus.
    button->setAutoDefault(false);
    if (first) button->setDefault(true);
    first = false;
    const Answer answer = b.answer;
    connect(button, &QPushButton::clicked, this, [this, answer] {
      answer_ = answer;
      // A cancel answer rejects the dialog and every other answer accepts it; answer() tells them
      // apart.
      if (answer == Answer::kCancel) {
        reject();
      } else {
        accept();
      }
    });
    row->addWidget(button);
  }
  row->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(row);
  // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tarv::gui
