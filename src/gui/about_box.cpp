/*
 * Shows the given about text read-only in a small dialog whose one default button accepts it; Text
 * returns the text as the box holds it, with "\r\n" already turned into "\n".
 */
#include "gui/about_box.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarv::gui {

CAboutDlg::CAboutDlg(const std::string& text, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("За програмата"));
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  // Qt ends lines with "\n" alone; a "\r" would show as a stray mark.
  text_->setPlainText(
      QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  // Because this is the default button, Enter closes the dialog.
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addLayout(buttons);
  resize(380, 180);
}

QString CAboutDlg::Text() const { return text_->toPlainText(); }

}  // namespace tarv::gui
