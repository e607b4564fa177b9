/*
 * Provides the frame that statement list dialogs build in three calls. BuildList binds the
 * StatementList and creates the model and table, AddButton appends the derived dialog's buttons,
 * and Finish adds "Затвори", lays everything out and fills the list. Every change to the screen's
 * rows, whether sorting, reloading or deleting, is followed by model_->Reset so the table re-reads
 * the row count and cells through the lambdas.
 */
#include "gui/art73/statement_list_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/form1/screen_rows_model.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

StatementListDialog::StatementListDialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), doc_(doc), prompter_(prompter) {}

StatementListDialog::~StatementListDialog() {
  // model_ is null when BuildList never ran, so a dialog destroyed before it was built skips the
  // call.
  if (model_) model_->Detach();
}

void StatementListDialog::BuildList(StatementList& screen, const char* title,
                                    const std::vector<std::string>& headers) {
  // The lambdas below read screen_ on every model call rather than copying its rows.
  screen_ = &screen;
  setWindowTitle(Q(title));
  model_ = new ScreenRowsModel(
      headers, [this] { return screen_->RowCount(); },
      [this](size_t row, size_t column) { return screen_->Text(row, static_cast<int>(column)); },
      this);
  list_ = new QTableView(this);
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setShowGrid(true);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  // A header click sorts the screen itself; Reset makes the table re-read the rows in the new
  // order.
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    screen_->SortBy(column);
    model_->Reset();
  });
  connect(list_, &QTableView::doubleClicked, this, [this] { EditSelected(); });
  // The row is created here but added to the layout only in Finish, so AddButton calls between the
  // two append in order.
  buttons_ = new QHBoxLayout;
}

QPushButton* StatementListDialog::AddButton(const char* text,
                                            const std::function<void()>& clicked) {
  auto* b = new QPushButton(QString::fromUtf8(text), this);
  b->setAutoDefault(false);
  // clicked is captured by copy, so the caller's function object may go out of scope.
  connect(b, &QPushButton::clicked, this, [clicked] { clicked(); });
  buttons_->addWidget(b);
  return b;
}

void StatementListDialog::Finish(int width, int height) {
  buttons_->addStretch();
  // Added after the stretch, "Затвори" sits at the right end of the row.
  AddButton("Затвори", [this] { reject(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons_);
  resize(width, height);
  Reload();
  list_->setFocus();
}

void StatementListDialog::Reload() {
  screen_->Fill();
  model_->Reset();
  list_->resizeColumnsToContents();
  // An empty list selects nothing, so SelectedRow returns -1 and DeleteSelected does nothing.
  if (screen_->RowCount() > 0) list_->selectRow(0);
}

int StatementListDialog::SelectedRow() const {
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  // Single selection mode allows at most one row, so front is that row.
  return rows.isEmpty() ? -1 : rows.front().row();
}

void StatementListDialog::DeleteSelected() {
  const int row = SelectedRow();
  // The model resets only when the screen reports a deletion.
  if (row >= 0 && screen_->Delete(row)) model_->Reset();
}

}  // namespace tarv::gui
