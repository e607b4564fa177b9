/*
 * Builds the print screen around a CDlgPrint screen object: the two print buttons call it
 * directly, and Close accepts the dialog. The grounds question reaches the screen only through
 * ask_grounds_, which is declared before screen_ and so is built first. The screen's callback
 * calls ask_grounds_ through this, so a later set_grounds_asker changes what the screen asks.
 */
#include "gui/protocols/print_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "gui/protocols/osnovanie6_dialog.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

PrintDialog::PrintDialog(Database& db, PrintJob job, Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      ask_grounds_([this] { return Osnovanie6Dialog::Ask(this); }),
      screen_(db, std::move(job), prompter, [this] { return ask_grounds_(); }) {
  setWindowTitle(Q(CDlgPrint::kCaption));
  protocol_ = new QPushButton(QStringLiteral("Печат Протокол"), this);
  report_ = new QPushButton(QStringLiteral("Печат Справка"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  // The report button's visibility is decided once, when the dialog is built.
  report_->setVisible(screen_.ReportButtonVisible());
  protocol_->setDefault(true);
  connect(protocol_, &QPushButton::clicked, this, [this] { screen_.PrintProtocol(); });
  connect(report_, &QPushButton::clicked, this, [this] { screen_.PrintReport(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(protocol_);
  layout->addWidget(report_);
  layout->addWidget(close);
  protocol_->setFocus();
}

}  // namespace tarv::gui
