/*
 * Shows the form 3 import screen CImportD3Dlg. The screen opens a register file and holds its
 * rows. The dialog lists those rows, rebuilding the whole list after every open or file choice,
 * and passes the selected row indexes to the screen's Import. A sixth column shows each row's
 * folder only in DOS mode. The progress bar is set to zero and never updated here.
 */
#include "gui/form3/import_d3_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/main_frame.h"
#include "gui/ui/qt_text.h"
#include "gui/ui/tree_rows.h"

namespace tarv::gui {

ImportD3Dialog::ImportD3Dialog(CMainFrame& frame)
    : ImportD3Dialog(frame.doc(), frame.prompter(), &frame) {}

ImportD3Dialog::ImportD3Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), screen_(doc, prompter) {
  setWindowTitle(Q(CImportD3Dlg::kTitle));
  list_ = new QTreeWidget(this);
  QStringList headers;
  for (const std::string& h : CImportD3Dlg::ColumnHeaders()) headers << Q(h);
  list_->setHeaderLabels(headers);
  list_->setRootIsDecorated(false);
  // Several rows can be selected, and ImportSelected passes all of them at once.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setAllColumnsShowFocus(true);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setValue(0);

  auto* dos = new QPushButton(QStringLiteral("Файл MSDOS"), this);
  auto* windows = new QPushButton(QStringLiteral("Файл Windows"), this);
  import_ = new QPushButton(QStringLiteral("Импорт"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  // Enter on a button presses that button only; it never closes the screen by default.
  for (QPushButton* b : {dos, windows, import_, close}) b->setAutoDefault(false);
  // A cancelled choice keeps the list; a register that cannot be read empties it.
  connect(dos, &QPushButton::clicked, this, [this] {
    screen_.ChooseDosFile();
    Fill();
  });
  connect(windows, &QPushButton::clicked, this, [this] {
    screen_.ChooseWindowsFile();
    Fill();
  });
  connect(import_, &QPushButton::clicked, this, &ImportD3Dialog::ImportSelected);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(dos);
  buttons->addWidget(windows);
  buttons->addWidget(import_);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
  resize(900, 480);
  dos->setFocus();
  // The first fill reflects the screen's initial state, so "Импорт" starts enabled or disabled as
  // the screen says.
  Fill();
}

void ImportD3Dialog::OpenDos(const std::string& path) {
  screen_.OpenDosRegister(path);
  Fill();
}

void ImportD3Dialog::OpenWindows(const std::string& path) {
  screen_.OpenWindowsRegister(path);
  Fill();
}

void ImportD3Dialog::Fill() {
  // The list is rebuilt from scratch, so any earlier selection is lost along with its items.
  list_->clear();
  const bool dos = screen_.mode() == CImportD3Dlg::Mode::kDos;
  for (const D3RegisterRow& r : screen_.rows()) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, QString::number(r.number));
    item->setText(1, Q(r.BULSTAT));
    item->setText(2, Q(r.NAME));
    item->setText(3, Q(r.CITY));
    item->setText(4, Q(r.ADRES));
    // Outside DOS mode the folder cell is left empty.
    if (dos) item->setText(5, Q(r.folder));
  }
  import_->setEnabled(screen_.CanImport());
  FitColumnsAndSelectFirst(list_);
}

void ImportD3Dialog::ImportSelected() {
  // Top-level row indexes equal indexes into screen_.rows(), because Fill adds the rows in that
  // order and this tree is not sorted.
  std::vector<size_t> selected = SelectedTopLevelRows(list_);
  // With nothing selected nothing happens: Import is not called and no message is shown.
  if (selected.empty()) return;
  screen_.Import(selected);
}

}  // namespace tarv::gui
