#include "gui/art47e/chlen47_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "art47e/export_chl47.h"
#include "gui/art47e/add_chl47_dlg.h"
#include "gui/form1/screen_rows_model.h"
#include "gui/main_frame.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

CChlen47Dlg::CChlen47Dlg(CMainFrame& frame) : CChlen47Dlg(frame.doc(), frame.prompter(), &frame) {}

CChlen47Dlg::CChlen47Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), doc_(doc), prompter_(prompter),
      screen_(doc.db(), prompter, doc.CurrentEmployer().EIK) {
  setWindowTitle(Q(CChlen47::kTitle));
  model_ = new ScreenRowsModel(
      std::vector<std::string>(CChlen47::kHeaders.begin(), CChlen47::kHeaders.end()),
      [this] { return screen_.RowCount(); },
      [this](size_t row, size_t column) { return screen_.Text(row, static_cast<int>(column)); },
      this);
  list_ = new QTableView(this);
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setShowGrid(true);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    screen_.SortBy(column);
    model_->Reset();
  });
  connect(list_, &QTableView::doubleClicked, this, &CChlen47Dlg::EditSelected);

  auto* buttons = new QHBoxLayout;
  auto add = [&](const char* text, auto slot) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    return b;
  };
  add("Нова 47е", &CChlen47Dlg::NewStatement);
  add("Редакция", &CChlen47Dlg::EditSelected)->setDefault(true);
  add("Изтриване", &CChlen47Dlg::DeleteSelected);
  add("Запис в XML", &CChlen47Dlg::ExportSelected);
  buttons->addStretch();
  add("Затвори", &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(560, 400);
  Reload();
  list_->setFocus();
}

void CChlen47Dlg::Reload() {
  screen_.Fill();
  model_->Reset();
  list_->resizeColumnsToContents();
  if (screen_.RowCount() > 0) list_->selectRow(0);
}

int CChlen47Dlg::SelectedRow() const {
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void CChlen47Dlg::NewStatement() {
  CAddChl47Dlg entry(doc_, prompter_, -1, {}, this);
  entry.exec();
  Reload();
}

void CChlen47Dlg::EditSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  CAddChl47Dlg entry(doc_, prompter_, screen_.ID(row), screen_.Text(row, CChlen47::kYear), this);
  if (entry.exec() == QDialog::Accepted) Reload();
}

void CChlen47Dlg::DeleteSelected() {
  const int row = SelectedRow();
  if (row >= 0 && screen_.Delete(row)) model_->Reset();
}

void CChlen47Dlg::ExportSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  ExportChl47Xml(doc_.db(), prompter_, doc_.OutputFolder(), doc_.CurrentEmployer().EIK,
                 screen_.ID(row), screen_.Text(row, CChlen47::kYear));
}

}  // namespace tarv::gui
