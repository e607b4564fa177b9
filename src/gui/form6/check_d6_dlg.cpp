#include "gui/form6/check_d6_dlg.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/main_frame.h"
#include "gui/ui/help_key.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

namespace {

std::vector<QString> CheckD6QtHeaders() {
  std::vector<QString> headers;
  for (const std::string& h : CheckD6Headers()) headers.push_back(Q(h));
  return headers;
}

}  // namespace

CheckD6LinesModel::CheckD6LinesModel(CCheckD6Dlg& screen, QObject* parent)
    : ReadRowsModel(CheckD6QtHeaders(), parent), screen_(screen) {}

CheckD6Dialog::CheckD6Dialog(CMainFrame& frame)
    : CheckD6Dialog(frame.doc(), frame.prompter(), &frame) {}

CheckD6Dialog::CheckD6Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), screen_(doc, prompter) {
  setWindowTitle(QString::fromUtf8(CCheckD6Dlg::kCaption));
  InstallHelpKey(this, prompter, kHelpFileCheckD6);

  list_ = new QTableView(this);
  model_ = new CheckD6LinesModel(screen_, this);
  SetUpReadList(list_, model_);
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &CheckD6Dialog::ShowFindings);

  findings_ = new QPlainTextEdit(this);
  findings_->setReadOnly(true);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setValue(0);

  file_ = new QPushButton(QStringLiteral("Файл"), this);
  print_errors_ = new QPushButton(QStringLiteral("Печат грешки"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  // Enter on a button presses that button only; it never closes the screen by default.
  for (QPushButton* b : {file_, print_errors_, close}) b->setAutoDefault(false);

  connect(file_, &QPushButton::clicked, this, &CheckD6Dialog::ChooseFile);
  connect(print_errors_, &QPushButton::clicked, this, [this] { screen_.PrintErrors(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(file_);
  buttons->addWidget(print_errors_);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 3);
  layout->addWidget(findings_, 1);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
  resize(1000, 640);
  file_->setFocus();
  UpdateButtons();
}

void CheckD6Dialog::ChooseFile() {
  if (screen_.Reading()) return;
  if (screen_.ChooseFile()) StartReading();
  UpdateButtons();
}

void CheckD6Dialog::Read(const std::string& path) {
  if (screen_.Reading()) return;
  if (screen_.OpenFile(path)) StartReading();
  UpdateButtons();
}

void CheckD6Dialog::StartReading() {
  // The previous file goes only once the new one was read into memory.
  model_->Reset();
  findings_->clear();
  progress_->setValue(screen_.Percent());
  if (screen_.Reading()) QTimer::singleShot(0, this, &CheckD6Dialog::NextBatch);
}

void CheckD6Dialog::NextBatch() {
  const bool more = screen_.ProcessBatch();
  model_->Grow();
  progress_->setValue(screen_.Percent());
  if (more) {
    QTimer::singleShot(0, this, &CheckD6Dialog::NextBatch);
    return;
  }
  list_->resizeColumnsToContents();
  UpdateButtons();
}

void CheckD6Dialog::ShowFindings() {
  const QModelIndex current = list_->currentIndex();
  if (!current.isValid()) {
    findings_->clear();
    return;
  }
  findings_->setPlainText(BoxText(screen_.Findings(static_cast<size_t>(current.row()))));
}

void CheckD6Dialog::UpdateButtons() {
  const bool reading = screen_.Reading();
  file_->setEnabled(!reading);
  print_errors_->setEnabled(!reading && screen_.CanPrintErrors());
}

}  // namespace tarv::gui
