/*
 * Shows the employer rows of a CImportD1Dlg screen in a multi-select tree list and passes the
 * dialog's buttons through to that screen, which owns the rows and does the import. Fill rebuilds
 * the list from screen_.rows() and sets whether "Импорт" is enabled; it runs after every step that
 * can change the rows: construction, choosing a file and OpenIndex. ImportSelected hands the
 * indexes of the selected rows to screen_.Import.
 */
#include "gui/form1/import_d1_dlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/main_frame.h"
#include "gui/ui/qt_text.h"
#include "gui/ui/tree_rows.h"

namespace tarv::gui {

// Uses the frame's document and prompter, and makes the frame the dialog's parent.
ImportD1Dialog::ImportD1Dialog(CMainFrame& frame)
    : ImportD1Dialog(frame.doc(), frame.prompter(), &frame) {}

ImportD1Dialog::ImportD1Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), screen_(doc, prompter) {
  setWindowTitle(Q(CImportD1Dlg::kTitle));
  list_ = new QTreeWidget(this);
  list_->setHeaderLabels({QStringLiteral("Пор.№"), QStringLiteral("БУЛСТАТ"),
                          QStringLiteral("Име"), QStringLiteral("Папка")});
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setAllColumnsShowFocus(true);

  auto* file = new QPushButton(QStringLiteral("Файл MSDOS"), this);
  import_ = new QPushButton(QStringLiteral("Импорт"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  // Enter on a button presses that button only; it never closes the screen by default.
  for (QPushButton* b : {file, import_, close}) b->setAutoDefault(false);
  // Fill runs after ChooseFile even if nothing new was chosen; it rebuilds the list from whatever
  // rows the screen holds now.
  connect(file, &QPushButton::clicked, this, [this] {
    screen_.ChooseFile();
    Fill();
  });
  connect(import_, &QPushButton::clicked, this, &ImportD1Dialog::ImportSelected);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(file);
  buttons->addWidget(import_);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(760, 420);
  file->setFocus();
  // Fill here sets the first state of "Импорт" from CanImport before any file is chosen.
  Fill();
}

void ImportD1Dialog::OpenIndex(const std::string& path) {
  screen_.OpenIndex(path);
  Fill();
}

void ImportD1Dialog::Fill() {
  // Clearing first keeps rows from doubling on each refill; items are added in the order of
  // screen_.rows(), so a selected row's position is also its index in the screen.
  list_->clear();
  for (const DosEmployerRow& r : screen_.rows()) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, QString::number(r.number));
    item->setText(1, Q(r.BULSTAT));
    item->setText(2, Q(r.NAMEOSIG));
    item->setText(3, Q(r.folder));
  }
  import_->setEnabled(screen_.CanImport());
  FitColumnsAndSelectFirst(list_);
}

void ImportD1Dialog::ImportSelected() {
  std::vector<size_t> selected = SelectedTopLevelRows(list_);
  // With nothing selected the screen is not called at all.
  if (selected.empty()) return;
  screen_.Import(selected);
}

}  // namespace tarv::gui
