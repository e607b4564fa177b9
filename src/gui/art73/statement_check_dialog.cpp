/*
 * Builds the shared Art. 73 check frame and runs a file check through the screen calls that Build
 * installed. ChooseFile or Read asks the screen to start. Started then repaints the header, list
 * and error box from the screen, and NextStep runs one screen step per zero-delay timer event
 * until the screen reports no more. The error box is appended to bit by bit, tracked by
 * shown_errors_, and "Файл" stays disabled while steps are pending. BuildWidgets must run before
 * any read, because every other method uses the widgets and the model it stores.
 */
#include "gui/art73/statement_check_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/art73/statement_header_box.h"

namespace tarv::gui {

StatementCheckDialog::StatementCheckDialog(CTARV1Doc& doc, QWidget* parent)
    : QDialog(parent), doc_(doc) {}

std::vector<QPushButton*> StatementCheckDialog::BuildWidgets(
    const QString& title, const QString& part1, const QString& part2_caption,
    ReadRowsModel* model, const std::vector<QString>& captions) {
  setWindowTitle(title);
  header_ = new StatementHeaderBox(part1, this);

  auto* part2 = new QGroupBox(part2_caption, this);
  list_ = new QTableView(part2);
  model_ = model;
  SetUpReadList(list_, model_);
  (new QVBoxLayout(part2))->addWidget(list_);

  errors_ = new QPlainTextEdit(this);
  errors_->setReadOnly(true);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setValue(0);

  file_ = new QPushButton(QStringLiteral("Файл"), this);
  std::vector<QPushButton*> own;
  // One button per caption, in caption order; the caller connects them through the returned
  // vector.
  for (const QString& caption : captions) own.push_back(new QPushButton(caption, this));
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  // With auto-default off, a focused button does not become the dialog's default, so Enter does
  // not press it.
  file_->setAutoDefault(false);
  for (QPushButton* b : own) b->setAutoDefault(false);
  close->setAutoDefault(false);
  connect(file_, &QPushButton::clicked, this, &StatementCheckDialog::ChooseFile);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(file_);
  for (QPushButton* b : own) buttons->addWidget(b);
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
  return own;
}

void StatementCheckDialog::ChooseFile() {
  // A request during a running check is ignored, so two step chains never interleave.
  if (screen_.checking()) return;
  Started(screen_.choose(doc_.OutputFolder()));
}

void StatementCheckDialog::Read(const std::string& path) {
  if (screen_.checking()) return;
  Started(screen_.open(path));
}

void StatementCheckDialog::Started(bool ok) {
  // The dialog shows what the check holds: unchanged after a refused file, the new header
  // (and its lines) at once otherwise; the rows follow step by step.
  model_->Reset();
  // Reset drops the old rows, then Grow lists whatever rows the screen holds at this point.
  model_->Grow();
  header_->Show(screen_.header());
  // Zeroing the count first makes ShowNewErrors copy the whole error text of the new check.
  shown_errors_ = 0;
  errors_->clear();
  ShowNewErrors();
  // A started check begins at 0; a refused file keeps the percent the screen still reports.
  progress_->setValue(ok ? 0 : screen_.percent());
  if (screen_.checking()) {
    file_->setEnabled(false);
    // The zero-delay timer returns to the event loop first, so the dialog paints before the first
    // step.
    QTimer::singleShot(0, this, &StatementCheckDialog::NextStep);
  }
}

void StatementCheckDialog::ShowNewErrors() {
  const std::string& text = screen_.errors();
  // Text shorter than what is shown means the screen started over, so the box is rebuilt. Example:
  // 120 bytes shown, text now 40 bytes, so the box is cleared, the count drops to 0 and all 40
  // bytes are inserted.
  if (text.size() < shown_errors_) {
    errors_->clear();
    shown_errors_ = 0;
  }
  if (text.size() == shown_errors_) return;
  // Inserting through a cursor at the end appends only the new tail instead of replacing the whole
  // text.
  QTextCursor end = errors_->textCursor();
  end.movePosition(QTextCursor::End);
  end.insertText(BoxText(text.substr(shown_errors_)));
  // The count is in bytes of the std::string, so it compares with text.size() and not with the
  // length of the converted box text.
  shown_errors_ = text.size();
}

void StatementCheckDialog::NextStep() {
  // Each step runs one piece of the check; Grow and ShowNewErrors then pick up only what that step
  // added.
  const bool more = screen_.step();
  model_->Grow();
  ShowNewErrors();
  progress_->setValue(screen_.percent());
  if (more) {
    QTimer::singleShot(0, this, &StatementCheckDialog::NextStep);
    return;
  }
  // Columns are sized once, after the last row, rather than on every step.
  list_->resizeColumnsToContents();
  file_->setEnabled(true);
}

}  // namespace tarv::gui
