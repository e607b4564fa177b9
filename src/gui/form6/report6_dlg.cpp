/*
 * Lists the current employer's form 6 declarations from CReport6 in a single-selection table,
 * where the selected one can be opened or deleted. The model reads the row count and cell text
 * live from the screen through lambdas, so after each Fill or Delete the model is reset instead of
 * being updated row by row. Editing goes through the replaceable edit_ function, which by default
 * opens a modal CAddTarv6Dlg on the row's ID. Both action buttons are enabled only while a row is
 * selected.
 */
#include "gui/form6/report6_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/form1/screen_rows_model.h"
#include "gui/form6/add_tarv6_dlg.h"
#include "gui/main_frame.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

CReport6Dlg::CReport6Dlg(CMainFrame& frame) : CReport6Dlg(frame.doc(), frame.prompter(), &frame) {}

CReport6Dlg::CReport6Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), screen_(doc.db(), prompter, doc.CurrentEmployer().EIK) {
  setWindowTitle(Q(CReport6::kCaption));
  // exec() blocks until the entry screen closes, so EditSelected refills the list only after the
  // edit is over.
  edit_ = [this, &doc, &prompter](int64_t id) {
    CAddTarv6Dlg entry(doc, prompter, id, this);
    entry.exec();
  };
  // The model keeps no copy of the rows; every count and cell is read from the screen when it is
  // asked for.
  model_ = new ScreenRowsModel(
      std::vector<std::string>(CReport6::kHeaders.begin(), CReport6::kHeaders.end()),
      [this] { return screen_.RowCount(); },
      [this](size_t row, size_t column) { return screen_.Text(row, column); }, this);
  list_ = new QTableView(this);
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->verticalHeader()->hide();
  // Uniform rows: a long list opens without measuring every row.
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->horizontalHeader()->setSectionsClickable(false);  // a header click does nothing
  list_->horizontalHeader()->setStretchLastSection(true);
  // Every change of selection enables or disables "Редакция" and "Изтриване".
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &CReport6Dlg::UpdateButtons);
  connect(list_, &QTableView::doubleClicked, this, &CReport6Dlg::EditSelected);

  edit_button_ = new QPushButton(QStringLiteral("Редакция"), this);
  delete_button_ = new QPushButton(QStringLiteral("Изтриване"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  // Enter on the list opens the selected declaration; it never deletes.
  edit_button_->setDefault(true);
  delete_button_->setAutoDefault(false);
  close->setAutoDefault(false);
  connect(edit_button_, &QPushButton::clicked, this, &CReport6Dlg::EditSelected);
  connect(delete_button_, &QPushButton::clicked, this, &CReport6Dlg::DeleteSelected);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(edit_button_);
  buttons->addWidget(delete_button_);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(1100, 520);

  // Fill must come before Reset, because the model reads RowCount again when it is reset.
  screen_.Fill();
  model_->Reset();
  // Column widths are measured on the filled rows, so this step has to follow Fill.
  list_->resizeColumnsToContents();
  // An empty list selects nothing, so UpdateButtons below starts both buttons disabled.
  if (screen_.RowCount() > 0) list_->selectRow(0);
  list_->setFocus();
  UpdateButtons();
}

std::optional<size_t> CReport6Dlg::SelectedRow() const {
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  // With single selection there is at most one selected row.
  return static_cast<size_t>(rows.front().row());
}

void CReport6Dlg::EditSelected() {
  const std::optional<size_t> row = SelectedRow();
  // With no selection or no editor set, nothing happens.
  if (!row || !edit_) return;
  // The ID is read before the edit, since the row index may point elsewhere after the refill.
  edit_(screen_.Row(*row).ID);
  // Read again; the same position stays selected.
  screen_.Fill();
  model_->Reset();
  // The selection is restored by position, not by ID: if row 5 was edited and the list now has 5
  // rows or fewer, nothing is selected.
  if (*row < screen_.RowCount()) list_->selectRow(static_cast<int>(*row));
  UpdateButtons();
}

void CReport6Dlg::DeleteSelected() {
  const std::optional<size_t> row = SelectedRow();
  if (!row) return;
  // A false result leaves the rows and the selection as they were.
  if (screen_.Delete(*row)) {
    model_->Reset();
    // The selection is cleared, so a second "Изтриване" needs a new choice and no neighbouring row
    // is deleted by accident.
    list_->clearSelection();
  }
  UpdateButtons();
}

void CReport6Dlg::UpdateButtons() {
  const bool selected = SelectedRow().has_value();
  edit_button_->setEnabled(selected);
  delete_button_->setEnabled(selected);
}

}  // namespace tarv::gui
