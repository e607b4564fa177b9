#include "gui/art73/chlen73_dlg.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "art73/export_chl73.h"
#include "gui/art73/add_chl731_dlg.h"
#include "gui/form1/screen_rows_model.h"
#include "gui/main_frame.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

CChlen73Dlg::CChlen73Dlg(CMainFrame& frame) : CChlen73Dlg(frame.doc(), frame.prompter(), &frame) {}

CChlen73Dlg::CChlen73Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      prompter_(prompter),
      screen_(doc.db(), prompter, doc.CurrentEmployer().EIK) {
  setWindowTitle(Q(CChlen73::kTitle));
  model_ = new ScreenRowsModel(
      std::vector<std::string>(CChlen73::kHeaders.begin(), CChlen73::kHeaders.end()),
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
  connect(list_, &QTableView::doubleClicked, this, &CChlen73Dlg::EditSelected);

  auto* buttons = new QHBoxLayout;
  auto add = [&](const char* text, auto slot, bool enabled = true) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setAutoDefault(false);
    b->setEnabled(enabled);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    return b;
  };
  add("Нова 73.1", &CChlen73Dlg::NewParagraph1);
  add(
      "Нова 73.6", [] {}, false);
  add("Редакция", &CChlen73Dlg::EditSelected)->setDefault(true);
  add("Изтриване", &CChlen73Dlg::DeleteSelected);
  add("Запис в XML", &CChlen73Dlg::ExportXmlSelected);
  add("Запис в CSV", &CChlen73Dlg::ExportCsvSelected);
  buttons->addStretch();
  add("Затвори", &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(820, 420);
  Reload();
  list_->setFocus();
}

void CChlen73Dlg::Reload() {
  screen_.Fill();
  model_->Reset();
  list_->resizeColumnsToContents();
  if (screen_.RowCount() > 0) list_->selectRow(0);
}

int CChlen73Dlg::SelectedRow() const {
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void CChlen73Dlg::NewParagraph1() {
  CAddChl731Dlg entry(doc_, prompter_, -1, {}, false, this);
  entry.exec();
  Reload();
}

void CChlen73Dlg::EditSelected() {
  const int row = SelectedRow();
  if (row < 0 || !screen_.Paragraph1(row)) return;
  CAddChl731Dlg entry(doc_, prompter_, screen_.ID(row), screen_.Text(row, CChlen73::kYear),
                      screen_.Term(row), this);
  if (entry.exec() == QDialog::Accepted) Reload();
}

void CChlen73Dlg::DeleteSelected() {
  const int row = SelectedRow();
  if (row >= 0 && screen_.Delete(row)) model_->Reset();
}

void CChlen73Dlg::ExportXmlSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  CChl73Export exporter(doc_.db(), prompter_, doc_.CurrentEmployer().EIK, doc_.OutputFolder(),
                        doc_.LocaleDecimal());
  exporter.ExportXml(screen_, row);
}

void CChlen73Dlg::ExportCsvSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  CChl73Export exporter(doc_.db(), prompter_, doc_.CurrentEmployer().EIK, doc_.OutputFolder(),
                        doc_.LocaleDecimal());
  exporter.ExportCsv(screen_, row);
}

}  // namespace tarv::gui
