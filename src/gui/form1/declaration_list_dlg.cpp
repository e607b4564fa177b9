/*
 * Shows the current employer's declarations for one chosen month through CListD1. A
 * ScreenRowsModel reads the row count and the cells from the screen on demand. "За период" loads
 * periods from the database and hands a single-choice CPeriodChoice to ask_period_. "Редакция" and
 * a double click pass the selected row's ID to edit_, and "Изтриване" goes to the screen. Both
 * askers default to modal dialogs and can be replaced. After each change the model is reset, and
 * UpdateButtons enables edit and delete only while a row is selected.
 */
#include "gui/form1/declaration_list_dlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/form1/input_data_dlg.h"
#include "gui/form1/period_dlg.h"
#include "gui/form1/screen_rows_model.h"
#include "gui/main_frame.h"
#include "gui/ui/help_key.h"
#include "gui/ui/list_header_sort.h"
#include "text/format.h"

namespace tarv::gui {

CListD1Dlg::CListD1Dlg(CMainFrame& frame) : CListD1Dlg(frame.doc(), frame.prompter(), &frame) {}

CListD1Dlg::CListD1Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      prompter_(prompter),
      screen_(doc.db(), prompter, doc.CurrentEmployer().EIK) {
  InstallHelpKey(this, prompter, kHelpDeclarationList);
  setWindowTitle(QString::fromUtf8(CListD1::kCaption));
  ask_period_ = [this](CPeriodChoice& choice) -> std::optional<D1Period> {
    CPeriodDlg dlg(choice, this);
    // Cancelling, or accepting with nothing chosen, yields no period; otherwise only the first
    // chosen period is used.
    if (dlg.exec() != QDialog::Accepted || choice.Chosen().empty()) return std::nullopt;
    return choice.Chosen().front();
  };
  edit_ = [this](int64_t id) {
    CInputDataDlg sheet(doc_, prompter_, CInputDataDlg::Mode::kEditFromList, id, this);
    // True only when the sheet was accepted, which tells EditSelected to reload.
    return sheet.exec() == QDialog::Accepted;
  };

  std::vector<std::string> headers(CListD1::kHeaders.begin(), CListD1::kHeaders.end());
  model_ = new ScreenRowsModel(
      std::move(headers), [this] { return screen_.RowCount(); },
      // Dates shown as dd.mm.yyyy; the list sorts by the stored text.
      [this](size_t row, size_t column) { return ShownTimeStamp(screen_.Text(row, column)); }, this,
      [this](size_t row, size_t column, int role) -> QVariant {
        // Only column 0 of a row flagged with an error gets the critical icon; any other role or
        // column returns an empty QVariant, meaning no data for that role.
        if (column == 0 && role == Qt::DecorationRole && screen_.Row(row).error) {
          return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
        }
        return {};
      });
  list_ = new QTableView(this);
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->verticalHeader()->hide();
  WireHeaderSort(
      list_, [this](int column) { screen_.SortBy(column); },
      [this] {
        // Selection is cleared before the reset, because after sorting the same row index would
        // point at a different declaration.
        list_->clearSelection();
        model_->Reset();
        UpdateButtons();
      });
  // The selection model exists only after setModel, so this connection must follow it.
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &CListD1Dlg::UpdateButtons);
  connect(list_, &QTableView::doubleClicked, this, &CListD1Dlg::EditSelected);

  auto* period = new QPushButton(QStringLiteral("За период"), this);
  edit_button_ = new QPushButton(QStringLiteral("Редакция"), this);
  delete_button_ = new QPushButton(QStringLiteral("Изтриване"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  connect(period, &QPushButton::clicked, this, &CListD1Dlg::ChoosePeriod);
  connect(edit_button_, &QPushButton::clicked, this, &CListD1Dlg::EditSelected);
  connect(delete_button_, &QPushButton::clicked, this, &CListD1Dlg::DeleteSelected);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {period, edit_button_, delete_button_}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(1000, 520);
  // Nothing is selected yet, so edit and delete start disabled.
  UpdateButtons();
}

std::optional<size_t> CListD1Dlg::SelectedRow() const {
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  return static_cast<size_t>(rows.front().row());
}

void CListD1Dlg::ChoosePeriod() {
  std::vector<D1Period> periods;
  try {
    // A database error is shown to the user and leaves the list unchanged.
    periods = LoadD1Periods(doc_.db(), {doc_.CurrentEmployer().EIK});
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kD1ListCaption);
    return;
  }
  CPeriodChoice choice(std::move(periods), CPeriodChoice::Mode::kSingle);
  const std::optional<D1Period> chosen = ask_period_(choice);
  if (!chosen) return;
  screen_.ShowPeriod(chosen->YEAR, chosen->MONTH);
  model_->Reset();
  list_->resizeColumnsToContents();
  UpdateButtons();
}

void CListD1Dlg::EditSelected() {
  const std::optional<size_t> row = SelectedRow();
  if (!row || !edit_) return;
  // The screen reloads only after a saved edit; a cancelled sheet leaves the rows as they were.
  if (edit_(screen_.Row(*row).ID)) {
    screen_.Reload();
    model_->Reset();
  }
  // Runs in every case, because a model reset drops the selection.
  UpdateButtons();
}

void CListD1Dlg::DeleteSelected() {
  const std::optional<size_t> row = SelectedRow();
  if (!row) return;
  // When Delete reports false, the rows stay as shown.
  if (screen_.Delete(*row)) {
    model_->Reset();
  }
  UpdateButtons();
}

void CListD1Dlg::UpdateButtons() {
  const bool selected = SelectedRow().has_value();
  edit_button_->setEnabled(selected);
  delete_button_->setEnabled(selected);
}

}  // namespace tarv::gui
