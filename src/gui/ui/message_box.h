// The Qt side of the shared dialog helpers: Qt's own Bulgarian translation for the standard
// dialogs, message boxes whose buttons read "Да", "Не", "OK", "Отказ" whatever the language of
// the system, and the yes-to-all box with its buttons in a fixed order.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>

#include "ui/prompter.h"

class QCoreApplication;
class QPushButton;

namespace tarv::gui {

// Installs Qt's Bulgarian translation (qtbase_bg.qm from Qt's translations folder) so that the
// standard dialogs (file dialogs, progress, context menus) speak Bulgarian. Call once at start;
// returns false when the translation is not installed, which leaves Qt's English texts.
bool InstallBulgarianQtTranslation(QCoreApplication& app);

// A QMessageBox with the given text, caption and standard buttons, whose Yes, Cancel, OK and No
// buttons carry "Да", "Отказ", "OK", "Не". Returns the button chosen (QMessageBox::NoButton when
// the box was closed without one).
QMessageBox::StandardButton BulgarianMessageBox(QWidget* owner, const QString& text,
                                                const QString& caption,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::Icon icon = QMessageBox::Question);

QMessageBox::Icon ToQtIcon(MessageIcon icon);

// The five-way question: "Да" (default), "Да за всички", "Не", "Не за всички", "Откажи", left
// to right on every desktop. Escape and the close button answer as "Откажи".
class Yes2AllDialog : public QDialog {
 public:
  Yes2AllDialog(QWidget* parent, const QString& caption, const QString& text, MessageIcon icon);
  Answer answer() const { return answer_; }

 private:
  Answer answer_;
};

}  // namespace tarv::gui
