#include "gui/art73/check_chl731_dlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "form1/check_d1.h"
#include "gui/art73/statement_header_box.h"
#include "gui/main_frame.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

namespace {

std::vector<QString> Check731QtHeaders() {
  std::vector<QString> headers;
  for (const std::string& h : Check731Headers()) headers.push_back(Q(h));
  return headers;
}

}  // namespace

Check731RowsModel::Check731RowsModel(CCheck731Dlg& screen, QObject* parent)
    : ReadRowsModel(Check731QtHeaders(), parent), screen_(screen) {}

Check731Dialog::Check731Dialog(CMainFrame& frame)
    : Check731Dialog(frame.doc(), frame.prompter(), CurrentYear(), &frame) {}

Check731Dialog::Check731Dialog(CTARV1Doc& doc, Prompter& prompter, int current_year,
                               QWidget* parent)
    : QDialog(parent), doc_(doc), screen_(doc.db(), prompter, current_year) {
  setWindowTitle(QString::fromUtf8(CCheck731Dlg::kCaption));
  header_ = new StatementHeaderBox(
      QStringLiteral("Част I Идентификационни данни за платеца на дохода"), this);

  auto* part2 = new QGroupBox(QStringLiteral("Част II Данни за изплатените доходи "), this);
  list_ = new QTableView(part2);
  model_ = new Check731RowsModel(screen_, this);
  SetUpReadList(list_, model_);
  (new QVBoxLayout(part2))->addWidget(list_);

  errors_ = new QPlainTextEdit(this);
  errors_->setReadOnly(true);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setValue(0);

  file_ = new QPushButton(QStringLiteral("Файл"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  for (QPushButton* b : {file_, close}) b->setAutoDefault(false);
  connect(file_, &QPushButton::clicked, this, &Check731Dialog::ChooseFile);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(file_);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(header_);
  layout->addWidget(part2, 3);
  layout->addWidget(errors_, 1);
  layout->addWidget(progress_);
  resize(1100, 760);
  file_->setFocus();
}

void Check731Dialog::ChooseFile() {
  if (screen_.Checking()) return;
  Started(screen_.ChooseFile(doc_.OutputFolder()));
}

void Check731Dialog::Read(const std::string& path) {
  if (screen_.Checking()) return;
  Started(screen_.OpenFile(path));
}

void Check731Dialog::Started(bool ok) {
  // The screen shows what the check holds: unchanged after a refused file, the new header
  // (and its lines) at once otherwise; the rows follow step by step.
  model_->Reset();
  model_->Grow();
  header_->Show(screen_.header());
  shown_errors_ = 0;
  errors_->clear();
  ShowNewErrors();
  progress_->setValue(ok ? 0 : screen_.Percent());
  if (screen_.Checking()) {
    file_->setEnabled(false);
    QTimer::singleShot(0, this, &Check731Dialog::NextStep);
  }
}

void Check731Dialog::ShowNewErrors() {
  const std::string& text = screen_.ErrorText();
  if (text.size() < shown_errors_) {
    errors_->clear();
    shown_errors_ = 0;
  }
  if (text.size() == shown_errors_) return;
  QTextCursor end = errors_->textCursor();
  end.movePosition(QTextCursor::End);
  end.insertText(BoxText(text.substr(shown_errors_)));
  shown_errors_ = text.size();
}

void Check731Dialog::NextStep() {
  const bool more = screen_.ProcessStep();
  model_->Grow();
  ShowNewErrors();
  progress_->setValue(screen_.Percent());
  if (more) {
    QTimer::singleShot(0, this, &Check731Dialog::NextStep);
    return;
  }
  list_->resizeColumnsToContents();
  file_->setEnabled(true);
}

}  // namespace tarv::gui
