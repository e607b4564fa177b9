#include "gui/form6/check_d6_dlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/main_frame.h"
#include "gui/ui/help_key.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

CheckD6LinesModel::CheckD6LinesModel(CCheckD6Dlg& screen, QObject* parent)
    : QAbstractTableModel(parent), screen_(screen) {}

int CheckD6LinesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

int CheckD6LinesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kCheckD6ColumnCount;
}

QVariant CheckD6LinesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= shown_) return {};
  const auto row = static_cast<size_t>(index.row());
  if (role == Qt::DisplayRole) return Q(screen_.CellText(row, index.column()));
  // Every line with a code carries the icon, a line that was not read for its number of
  // fields too: its row shows nothing else.
  if (role == Qt::DecorationRole && index.column() == 0 && screen_.HasErrors(row)) {
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
  }
  return {};
}

QVariant CheckD6LinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= kCheckD6ColumnCount) return {};
  return Q(CheckD6Headers()[static_cast<size_t>(section)]);
}

void CheckD6LinesModel::Reset() {
  beginResetModel();
  shown_ = 0;
  endResetModel();
}

void CheckD6LinesModel::Grow() {
  const int count = static_cast<int>(screen_.RowCount());
  if (count <= shown_) return;
  beginInsertRows(QModelIndex(), shown_, count - 1);
  shown_ = count;
  endInsertRows();
}

CheckD6Dialog::CheckD6Dialog(CMainFrame& frame)
    : CheckD6Dialog(frame.doc(), frame.prompter(), &frame) {}

CheckD6Dialog::CheckD6Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), screen_(doc, prompter) {
  setWindowTitle(QString::fromUtf8(CCheckD6Dlg::kCaption));
  InstallHelpKey(this, prompter, kHelpFileCheckD6);

  list_ = new QTableView(this);
  model_ = new CheckD6LinesModel(screen_, this);
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->verticalHeader()->hide();
  // Every row has the same height: the view never measures a million rows.
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->horizontalHeader()->setHighlightSections(false);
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
  QString text = Q(screen_.Findings(static_cast<size_t>(current.row())));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  findings_->setPlainText(text);
}

void CheckD6Dialog::UpdateButtons() {
  const bool reading = screen_.Reading();
  file_->setEnabled(!reading);
  print_errors_->setEnabled(!reading && screen_.CanPrintErrors());
}

}  // namespace tarv::gui
