#include "gui/form1/check_d1_dlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/main_menu.h"
#include "gui/form1/recap_dlg.h"
#include "gui/main_frame.h"
#include "gui/ui/help_key.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {
namespace {

std::vector<QString> CheckD1Headers() {
  std::vector<QString> headers;
  for (const char* h : kCheckD1Headers) headers.push_back(QString::fromUtf8(h));
  return headers;
}

}  // namespace

CheckD1RecordsModel::CheckD1RecordsModel(CCheckD1Dlg& screen, QObject* parent)
    : ReadRowsModel(CheckD1Headers(), parent), screen_(screen) {}

CheckD1Dialog::CheckD1Dialog(CMainFrame& frame)
    : CheckD1Dialog(frame.doc(), frame.prompter(), &frame) {}

CheckD1Dialog::CheckD1Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), screen_(doc, prompter) {
  setWindowTitle(QString::fromUtf8(CCheckD1Dlg::kCaption));
  InstallHelpKey(this, prompter, kHelpFileCheck);
  // "Изчисли" opens the recap window with the sums of the accepted records.
  show_recap_ = [this, &doc, &prompter](const std::vector<RecapGroup>& groups) {
    CRecapDlg::Show(groups, doc, prompter, this);
  };

  list_ = new QTableView(this);
  model_ = new CheckD1RecordsModel(screen_, this);
  SetUpReadList(list_, model_);
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &CheckD1Dialog::ShowFindings);

  findings_ = new QPlainTextEdit(this);
  findings_->setReadOnly(true);
  notes_ = new QPlainTextEdit(this);
  notes_->setReadOnly(true);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setValue(0);

  file_ = new QPushButton(QStringLiteral("Файл"), this);
  print_errors_ = new QPushButton(QStringLiteral("Печат грешки"), this);
  compute_ = new QPushButton(QStringLiteral("Изчисли"), this);
  import_ = new QPushButton(QStringLiteral("Импорт"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  import_->setVisible(screen_.ImportShown());

  connect(file_, &QPushButton::clicked, this, &CheckD1Dialog::ChooseFile);
  connect(print_errors_, &QPushButton::clicked, this, &CheckD1Dialog::PrintErrors);
  connect(compute_, &QPushButton::clicked, this, &CheckD1Dialog::Compute);
  connect(import_, &QPushButton::clicked, this, &CheckD1Dialog::Import);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {file_, print_errors_, compute_, import_}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(findings_, 1);
  boxes->addWidget(notes_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 3);
  layout->addLayout(boxes, 1);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
  resize(1000, 640);
  UpdateButtons();
}

void CheckD1Dialog::set_recap_shower(RecapShower shower) {
  show_recap_ = std::move(shower);
  UpdateButtons();
}

void CheckD1Dialog::ChooseFile() {
  if (screen_.Reading()) return;
  model_->Reset();
  findings_->clear();
  notes_->clear();
  progress_->setValue(0);
  if (screen_.ChooseFile()) StartReading();
  UpdateButtons();
}

void CheckD1Dialog::Read(const std::string& path) {
  if (screen_.Reading()) return;
  model_->Reset();
  findings_->clear();
  notes_->clear();
  progress_->setValue(0);
  if (screen_.OpenFile(path)) StartReading();
  UpdateButtons();
}

void CheckD1Dialog::StartReading() {
  model_->Reset();
  if (screen_.Reading()) {
    QTimer::singleShot(0, this, &CheckD1Dialog::NextBatch);
  } else {
    // An empty file is read at once.
    notes_->setPlainText(BoxText(screen_.Notes()));
    progress_->setValue(100);
    ShowSummary();
  }
}

void CheckD1Dialog::NextBatch() {
  const bool more = screen_.ProcessBatch();
  model_->Grow();
  progress_->setValue(screen_.Percent());
  if (more) {
    QTimer::singleShot(0, this, &CheckD1Dialog::NextBatch);
    return;
  }
  list_->resizeColumnsToContents();
  notes_->setPlainText(BoxText(screen_.Notes()));
  UpdateButtons();
  ShowSummary();
}

void CheckD1Dialog::ShowSummary() {
  if (!screen_.Finished()) return;
  // One window at a time, beside the list, without stopping the user.
  if (summary_) summary_->close();
  auto* window = new QDialog(this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QString::fromUtf8(kCheckD1SummaryCaption));
  auto* text = new QPlainTextEdit(window);
  text->setReadOnly(true);
  text->setPlainText(QString::fromStdString(D1CheckSummary(*screen_.reader())));
  auto* close = new QPushButton(QStringLiteral("Затвори"), window);
  close->setDefault(true);
  connect(close, &QPushButton::clicked, window, &QDialog::close);
  auto* layout = new QVBoxLayout(window);
  layout->addWidget(text, 1);
  layout->addWidget(close, 0, Qt::AlignRight);
  window->resize(620, 360);
  window->show();
  summary_ = window;
}

void CheckD1Dialog::ShowFindings() {
  const QModelIndex current = list_->currentIndex();
  if (!current.isValid()) {
    findings_->clear();
    return;
  }
  findings_->setPlainText(BoxText(screen_.Findings(static_cast<size_t>(current.row()))));
}

void CheckD1Dialog::PrintErrors() { screen_.PrintErrors(); }

void CheckD1Dialog::Compute() {
  if (!show_recap_ || !screen_.CanCompute()) return;
  show_recap_(screen_.Compute());
}

void CheckD1Dialog::Import() {
  if (!screen_.CanImport()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  screen_.Import();
  QApplication::restoreOverrideCursor();
  UpdateButtons();
}

void CheckD1Dialog::UpdateButtons() {
  const bool reading = screen_.Reading();
  file_->setEnabled(!reading);
  print_errors_->setEnabled(!reading && screen_.CanPrintErrors());
  compute_->setEnabled(!reading && show_recap_ && screen_.CanCompute());
  compute_->setToolTip(show_recap_ ? QString() : QString::fromUtf8(kPendingStatusText));
  import_->setEnabled(!reading && screen_.CanImport());
}

}  // namespace tarv::gui
