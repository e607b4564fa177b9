/*
 * Wires the form 1 file check CCheckD1Dlg into the shared CheckFileDlg frame, adding a notes box,
 * "Изчисли" and "Импорт". The frame calls the overrides. BeforeOpen clears everything; ReadAtOnce
 * or ReadingEnded fill the notes and open a totals window once the screen reports Finished.
 * UpdateButtons layers this dialog's enabling on top of the frame's. The recap window is reached
 * through show_recap_, which set_recap_shower can replace.
 */
#include "gui/form1/check_d1_dlg.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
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
  // One column per entry of kCheckD1Headers, in order, converted from UTF-8.
  for (const char* h : kCheckD1Headers) headers.push_back(QString::fromUtf8(h));
  return headers;
}

}  // namespace

CheckD1RecordsModel::CheckD1RecordsModel(CCheckD1Dlg& screen, QObject* parent)
    : ReadRowsModel(CheckD1Headers(), parent), screen_(screen) {}

CheckD1Dialog::CheckD1Dialog(CMainFrame& frame)
    : CheckD1Dialog(frame.doc(), frame.prompter(), &frame) {}

CheckD1Dialog::CheckD1Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : CheckFileDlg(doc, prompter, CCheckD1Dlg::kCaption, parent) {
  InstallHelpKey(this, prompter, kHelpFileCheck);
  // "Изчисли" opens the recap window with the sums of the accepted records.
  show_recap_ = [this, &doc, &prompter](const std::vector<RecapGroup>& groups) {
    CRecapDlg::Show(groups, doc, prompter, this);
  };

  notes_ = new QPlainTextEdit(this);
  notes_->setReadOnly(true);
  compute_ = new QPushButton(QStringLiteral("Изчисли"), this);
  import_ = new QPushButton(QStringLiteral("Импорт"), this);
  // Import is shown or hidden once, at construction, as the screen reports.
  import_->setVisible(screen_.ImportShown());
  connect(compute_, &QPushButton::clicked, this, &CheckD1Dialog::Compute);
  connect(import_, &QPushButton::clicked, this, &CheckD1Dialog::Import);
  LayOut({compute_, import_}, notes_, 1000);
}

void CheckD1Dialog::set_recap_shower(RecapShower shower) {
  show_recap_ = std::move(shower);
  // Enabling is refreshed at once, because "Изчисли" depends on whether a shower is set.
  UpdateButtons();
}

void CheckD1Dialog::BeforeOpen() {
  model_->Reset();
  findings_->clear();
  notes_->clear();
  progress_->setValue(0);
}

void CheckD1Dialog::ReadAtOnce() {
  // An empty file is read at once.
  notes_->setPlainText(BoxText(screen_.Notes()));
  // No steps report progress for a file read at once, so the bar is set to full here.
  progress_->setValue(100);
  ShowSummary();
}

void CheckD1Dialog::ReadingEnded() {
  notes_->setPlainText(BoxText(screen_.Notes()));
  ShowSummary();
}

void CheckD1Dialog::ShowSummary() {
  // Without a finished read there are no totals to show, and a window from an earlier file stays
  // open.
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
  // show rather than exec keeps the window modeless beside the list.
  window->show();
  summary_ = window;
}

void CheckD1Dialog::Compute() {
  // With no shower set, or nothing to compute, the click does nothing.
  if (!show_recap_ || !screen_.CanCompute()) return;
  show_recap_(screen_.Compute());
}

void CheckD1Dialog::Import() {
  if (!screen_.CanImport()) return;
  // Import runs synchronously under the wait cursor; each setOverrideCursor needs its matching
  // restore.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  screen_.Import();
  QApplication::restoreOverrideCursor();
  UpdateButtons();
}

void CheckD1Dialog::UpdateButtons() {
  CheckFileDlg::UpdateButtons();
  const bool reading = screen_.Reading();
  // All three conditions must hold: not reading, a shower set, and the screen able to compute.
  compute_->setEnabled(!reading && show_recap_ && screen_.CanCompute());
  compute_->setToolTip(show_recap_ ? QString() : QString::fromUtf8(kPendingStatusText));
  import_->setEnabled(!reading && screen_.CanImport());
}

}  // namespace tarv::gui
