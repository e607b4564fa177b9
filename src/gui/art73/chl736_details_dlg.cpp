/*
 * Shows one person's paragraph 6 income rows, read only. The dialog hands the headers, row count
 * and per-row cells of CDlgChl736Details to FillChl736IncomeTable, which rebuilds the table from
 * them. The table therefore shows the details as they were at construction.
 */
#include "gui/art73/chl736_details_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/ui/qt_text.h"

namespace tarv::gui {

void FillChl736IncomeTable(QTableWidget* table, const std::vector<std::string>& headers,
                           size_t rows,
                           const std::function<std::vector<std::string>(size_t)>& cells) {
  // Clearing first drops the items and header labels of an earlier fill, so the same table can be
  // filled again.
  table->clear();
  table->setColumnCount(static_cast<int>(headers.size()));
  QStringList labels;
  for (const std::string& h : headers) labels << Q(h);
  table->setHorizontalHeaderLabels(labels);
  table->setRowCount(static_cast<int>(rows));
  for (size_t r = 0; r < rows; ++r) {
    const std::vector<std::string> row = cells(r);
    // Cells beyond the header count are dropped; a shorter row leaves its last cells empty.
    for (size_t c = 0; c < row.size() && c < headers.size(); ++c) {
      auto* item = new QTableWidgetItem(Q(row[c]));
      // From the fourth column on, text that starts with a minus or a digit and holds a dot is
      // right-aligned as an amount: "-12.50" and "3.00" are, "12" and "А.Б" are not.
      if (c >= 3 && !row[c].empty() &&
          (row[c][0] == '-' || (row[c][0] >= '0' && row[c][0] <= '9')) &&
          row[c].find('.') != std::string::npos) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      table->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  table->resizeColumnsToContents();
}

CDlgChl736DetailsDlg::CDlgChl736DetailsDlg(const CDlgChl736Details& details, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(Q(CDlgChl736Details::kTitle));
  table_ = new QTableWidget(this);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  FillChl736IncomeTable(table_, details.Headers(), details.RowCount(),
                        [&details](size_t r) { return details.Cells(r); });
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  // Default, so Enter closes the window.
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  resize(1000, 360);
  table_->setFocus();
  // The first row is selected only when there is one.
  if (details.RowCount() > 0) table_->selectRow(0);
}

}  // namespace tarv::gui
