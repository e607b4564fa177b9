/*
 * Shows the grounds question as a Qt dialog over a COsnovanie6Dlg screen, which holds the answer
 * and its rules. The radio buttons, the number field and the done button each forward to the
 * screen. After every change, Update copies the screen's enablement back onto the field and the
 * button. Ask runs the dialog modally and reads the screen's number once exec returns. Because
 * reject does nothing, only accept through the screen's CanFinish check ends it.
 */
#include "gui/protocols/osnovanie6_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "gui/ui/qt_text.h"

namespace tarv::gui {

Osnovanie6Dialog::Osnovanie6Dialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QString());
  auto* question = new QLabel(Q(COsnovanie6Dlg::kQuestion), this);
  question->setWordWrap(true);
  yes_ = new QRadioButton(QStringLiteral("Да"), this);
  no_ = new QRadioButton(QStringLiteral("Не"), this);
  auto* group = new QButtonGroup(this);
  group->addButton(yes_);
  group->addButton(no_);
  number_ = new QLineEdit(Q(screen_.NumberText()), this);
  // Lets through at most six digits; an empty field is also accepted.
  number_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), this));
  number_->setMaximumWidth(100);
  done_ = new QPushButton(QStringLiteral("Готово"), this);
  done_->setDefault(true);

  // Once the choice is made, the field is rewritten from the screen, so it shows the number the
  // screen holds after ChooseYes.
  connect(yes_, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    screen_.ChooseYes();
    number_->setText(Q(screen_.NumberText()));
    Update();
  });
  // Update runs before the focus move, so the number field is already enabled when it takes focus.
  // Selecting all lets the next keystroke replace the number.
  connect(no_, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    screen_.ChooseNo();
    Update();
    number_->setFocus();
    number_->selectAll();
  });
  connect(number_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // When the screen refuses the typed text, the field is put back to the screen's text, so
    // widget and screen never disagree.
    if (!screen_.SetNumberText(text.toStdString())) number_->setText(Q(screen_.NumberText()));
    Update();
  });
  // Enter in the number field finishes when the answer is complete, and never discards it.
  connect(number_, &QLineEdit::returnPressed, this, [this] {
    if (screen_.CanFinish()) accept();
  });
  connect(done_, &QPushButton::clicked, this, [this] {
    if (screen_.CanFinish()) accept();
  });

  auto* choices = new QHBoxLayout;
  choices->addWidget(yes_);
  choices->addWidget(no_);
  choices->addStretch();
  auto* count = new QHBoxLayout;
  count->addWidget(new QLabel(Q(COsnovanie6Dlg::kCountLabel), this));
  count->addWidget(number_);
  count->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(done_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(question);
  layout->addLayout(choices);
  layout->addLayout(count);
  layout->addLayout(buttons);
  resize(460, 170);
  // Sets the field's and the button's enablement for the starting answer before the dialog is
  // shown.
  Update();
  yes_->setFocus();
}

void Osnovanie6Dialog::Update() {
  number_->setEnabled(screen_.NumberEnabled());
  done_->setEnabled(screen_.CanFinish());
}

int Osnovanie6Dialog::Ask(QWidget* parent) {
  Osnovanie6Dialog dlg(parent);
  dlg.exec();
  return dlg.Number();
}

}  // namespace tarv::gui
