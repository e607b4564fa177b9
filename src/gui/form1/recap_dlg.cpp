/*
 * Shows a CRecap in a dialog: its lines in a headerless three-column table read through
 * ScreenRowsModel, its notes in a read-only box, and "Печат", which passes printing to the recap
 * along with the prompter. Show builds the recap on the stack for the document's current employer
 * and runs the dialog modally, so the recap and the prompter outlive the dialog.
 */
#include "gui/form1/recap_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/form1/screen_rows_model.h"
#include "gui/ui/help_key.h"

namespace tarv::gui {

CRecapDlg::CRecapDlg(CRecap& recap, Prompter& prompter, QWidget* parent)
    : QDialog(parent), recap_(recap) {
  setWindowTitle(QString::fromUtf8(CRecap::kCaption));
  InstallHelpKey(this, prompter, kHelpRecap);
  model_ = new ScreenRowsModel(
      {"", "", ""}, [this] { return recap_.Lines().size(); },
      [this](size_t row, size_t column) { return recap_.Lines()[row][column]; }, this);
  list_ = new QTableView(this);
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->hide();
  list_->setShowGrid(false);
  list_->resizeColumnsToContents();

  notes_ = new QPlainTextEdit(this);
  notes_->setReadOnly(true);
  notes_->setPlainText(
      QString::fromStdString(recap_.Notes()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  notes_->setMaximumHeight(110);

  print_ = new QPushButton(QStringLiteral("Печат"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  // The prompter is captured by reference; Show keeps it alive because exec() returns before Show
  // does.
  connect(print_, &QPushButton::clicked, this, [this, &prompter] { recap_.Print(prompter); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(print_);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(notes_);
  layout->addLayout(buttons);
  resize(900, 560);
}

void CRecapDlg::Show(const std::vector<RecapGroup>& groups, CTARV1Doc& doc, Prompter& prompter,
                     QWidget* parent) {
  const Employer& employer = doc.CurrentEmployer();
  // For a fund member the submitter code is the employer's OK; otherwise it is the EIK.
  CRecap recap(groups, employer.IsFundMember() ? employer.OK : employer.EIK, doc.OutputFolder());
  CRecapDlg dlg(recap, prompter, parent);
  dlg.exec();
}

}  // namespace tarv::gui
