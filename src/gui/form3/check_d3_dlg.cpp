#include "gui/form3/check_d3_dlg.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/main_frame.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

namespace {

std::vector<QString> CheckD3QtHeaders() {
  std::vector<QString> headers;
  for (const std::string& h : CheckD3Headers()) headers.push_back(Q(h));
  return headers;
}

}  // namespace

CheckD3LinesModel::CheckD3LinesModel(CCheckD3Dlg& screen, QObject* parent)
    : ReadRowsModel(CheckD3QtHeaders(), parent), screen_(screen) {}

CheckD3Dialog::CheckD3Dialog(CMainFrame& frame)
    : CheckD3Dialog(frame.doc(), frame.prompter(), &frame) {}

CheckD3Dialog::CheckD3Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), screen_(doc, prompter) {
  setWindowTitle(QString::fromUtf8(CCheckD3Dlg::kCaption));
  list_ = new QTableView(this);
  model_ = new CheckD3LinesModel(screen_, this);
  SetUpReadList(list_, model_);
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &CheckD3Dialog::ShowFindings);
  findings_ = new QPlainTextEdit(this);
  findings_->setReadOnly(true);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setValue(0);

  file_ = new QPushButton(QStringLiteral("Файл"), this);
  print_errors_ = new QPushButton(QStringLiteral("Печат грешки"), this);
  import_ = new QPushButton(QStringLiteral("Импорт"), this);
  import_->setVisible(screen_.ImportShown());
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  for (QPushButton* b : {file_, print_errors_, import_, close}) b->setAutoDefault(false);
  connect(file_, &QPushButton::clicked, this, &CheckD3Dialog::ChooseFile);
  connect(print_errors_, &QPushButton::clicked, this, [this] { screen_.PrintErrors(); });
  connect(import_, &QPushButton::clicked, this, [this] { screen_.Import(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(file_);
  buttons->addWidget(print_errors_);
  buttons->addWidget(import_);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 3);
  layout->addWidget(findings_, 1);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
  resize(1100, 640);
  file_->setFocus();
  UpdateButtons();
}

void CheckD3Dialog::ChooseFile() {
  if (screen_.Reading()) return;
  if (screen_.ChooseFile()) StartReading();
  UpdateButtons();
}

void CheckD3Dialog::Read(const std::string& path) {
  if (screen_.Reading()) return;
  if (screen_.OpenFile(path)) StartReading();
  UpdateButtons();
}

void CheckD3Dialog::StartReading() {
  model_->Reset();
  findings_->clear();
  progress_->setValue(screen_.Percent());
  if (screen_.Reading()) QTimer::singleShot(0, this, &CheckD3Dialog::NextBatch);
}

void CheckD3Dialog::NextBatch() {
  const bool more = screen_.ProcessBatch();
  model_->Grow();
  progress_->setValue(screen_.Percent());
  if (more) {
    QTimer::singleShot(0, this, &CheckD3Dialog::NextBatch);
    return;
  }
  list_->resizeColumnsToContents();
  UpdateButtons();
}

void CheckD3Dialog::ShowFindings() {
  const QModelIndex current = list_->currentIndex();
  if (!current.isValid()) {
    findings_->clear();
    return;
  }
  findings_->setPlainText(BoxText(screen_.Findings(static_cast<size_t>(current.row()))));
}

void CheckD3Dialog::UpdateButtons() {
  const bool reading = screen_.Reading();
  file_->setEnabled(!reading);
  print_errors_->setEnabled(!reading && screen_.CanPrintErrors());
  import_->setEnabled(!reading && screen_.CanImport());
}

}  // namespace tarv::gui
