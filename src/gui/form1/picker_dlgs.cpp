/*
 * Builds the picker dialogs over logic classes that hold the rows and the selection. Each dialog
 * reads its picker through a ScreenRowsModel whose callbacks ask the picker on demand, so no rows
 * are copied. The view's selection is passed to the picker's Select, and "Избери" and a double
 * click accept only while the picker HasSelection. CCodePickerDlg serves both code pickers through
 * one private constructor and adds the search row only when it is given a CNkidPicker.
 * CD3KindPickerDlg lets its picker decide which rows a click selects, then redraws the view from
 * the picker, using syncing_ to ignore the selection signals its own redraw causes.
 */
#include "gui/form1/picker_dlgs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/form1/screen_rows_model.h"
#include "gui/ui/list_header_sort.h"

namespace tarv::gui {
namespace {

// Creates "Избери" as the default button and hands it back through `choose` so the caller can wire
// it; only "Отказ" is connected here, to reject. The returned layout has no parent until the
// caller adds it.
QHBoxLayout* ChooseCancel(QDialog* dialog, QPushButton** choose) {
  *choose = new QPushButton(QStringLiteral("Избери"), dialog);
  (*choose)->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Отказ"), dialog);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(*choose);
  row->addWidget(cancel);
  return row;
}

std::optional<size_t> SelectedRowOf(QTableView* view) {
  // The views are single-selection by rows, so at most one row comes back and front() is that row.
  const QModelIndexList rows = view->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  return static_cast<size_t>(rows.front().row());
}

// Keeps the picker's selection in step with the view's, enables "Избери" only while a row is
// chosen, and accepts the dialog on a double click or "Избери" when one is.
template <typename Picker>
void WireChoice(QDialog* dialog, QTableView* list, QPushButton* choose, Picker& picker) {
  QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, dialog,
                   [list, choose, &picker] {
                     const std::optional<size_t> row = SelectedRowOf(list);
                     // With no row selected, the largest size_t goes to Select; HasSelection on
                     // the next line then decides whether "Избери" stays enabled.
                     picker.Select(row.value_or(static_cast<size_t>(-1)));
                     choose->setEnabled(picker.HasSelection());
                   });
  // The lambda captures the picker by reference, so the caller-owned picker must outlive the
  // dialog; one copy of it serves both the double click and the button.
  auto accept_chosen = [dialog, &picker] {
    if (picker.HasSelection()) dialog->accept();
  };
  QObject::connect(list, &QTableView::doubleClicked, dialog, accept_chosen);
  QObject::connect(choose, &QPushButton::clicked, dialog, accept_chosen);
}

}  // namespace

// Sorting in the view stays off, so model row n is always the picker's row n. Reordering is done
// in the picker through the header-sort wiring, followed by a model reset.
QTableView* MakePickerView(QWidget* parent, ScreenRowsModel* model) {
  auto* view = new QTableView(parent);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setSortingEnabled(false);
  view->setShowGrid(true);
  view->verticalHeader()->hide();
  view->horizontalHeader()->setStretchLastSection(true);
  view->horizontalHeader()->setHighlightSections(false);
  return view;
}

CPersonPickerDlg::CPersonPickerDlg(CPersonPicker& picker, QWidget* parent)
    : QDialog(parent), picker_(picker) {
  setWindowTitle(QString::fromUtf8(CPersonPicker::kCaption));
  // The model keeps no rows; every paint calls back into picker_, so the picker has to be valid
  // for as long as the view is shown.
  model_ = new ScreenRowsModel(
      std::vector<std::string>(CPersonPicker::kHeaders.begin(), CPersonPicker::kHeaders.end()),
      [this] { return picker_.RowCount(); },
      [this](size_t row, size_t column) { return picker_.Text(row, column); }, this);
  list_ = MakePickerView(this, model_);
  auto* buttons = ChooseCancel(this, &choose_);
  choose_->setEnabled(false);

  WireHeaderSort(
      list_, [this](int column) { picker_.SortBy(column); },
      [this] {
        // The reset makes the view re-read the rows in their new order and drops its selection. If
        // the picker still has a selection, that row is selected again, which also scrolls the
        // sort result back to it.
        model_->Reset();
        if (picker_.HasSelection()) list_->selectRow(static_cast<int>(picker_.Selected()));
      });
  // This is wired after MakePickerView because the view's selection model exists only once a model
  // is set.
  WireChoice(this, list_, choose_, picker_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  list_->resizeColumnsToContents();
  resize(520, 420);
}

// Field 12 has no search, so null goes in as the search target and no search row is built.
CCodePickerDlg::CCodePickerDlg(CKind12Picker& picker, QWidget* parent)
    : CCodePickerDlg(picker, CKind12Picker::kHeaders, nullptr, parent) {}

// For field 12.2 the same picker is both the code list and the search target.
CCodePickerDlg::CCodePickerDlg(CNkidPicker& picker, QWidget* parent)
    : CCodePickerDlg(picker, CNkidPicker::kHeaders, &picker, parent) {}

CCodePickerDlg::CCodePickerDlg(CodeList& list, const char* const headers[2], CNkidPicker* search,
                               QWidget* parent)
    : QDialog(parent), picker_(list), nkid_(search) {
  setWindowTitle(QString::fromUtf8(headers[0]));
  model_ = new ScreenRowsModel(
      {headers[0], headers[1]}, [this] { return picker_.RowCount(); },
      [this](size_t row, size_t column) {
        // Column 0 shows the code and any other column shows the name.
        const CodeName& r = picker_.Row(row);
        return column == 0 ? r.code : r.name;
      },
      this);
  list_ = MakePickerView(this, model_);
  auto* buttons = ChooseCancel(this, &choose_);
  choose_->setEnabled(false);
  WireChoice(this, list_, choose_, picker_);

  auto* layout = new QVBoxLayout(this);
  if (nkid_) {
    search_text_ = new QLineEdit(this);
    search_ = new QPushButton(QString::fromUtf8(nkid_->SearchButtonText()), this);
    search_->setEnabled(false);
    // Each keystroke updates the picker's search text and then re-reads the button's label and
    // enabled state from the picker.
    connect(search_text_, &QLineEdit::textChanged, this, [this](const QString& text) {
      nkid_->SetSearchText(text.toStdString());
      search_->setText(QString::fromUtf8(nkid_->SearchButtonText()));
      search_->setEnabled(nkid_->CanSearch());
    });
    connect(search_, &QPushButton::clicked, this, [this] {
      // ShowSelection runs only when Search reports success; the label is re-read after every
      // search either way.
      if (nkid_->Search()) ShowSelection();
      search_->setText(QString::fromUtf8(nkid_->SearchButtonText()));
    });
    // Routes Enter in the search text through eventFilter so that Enter searches instead of
    // reaching the default button.
    search_text_->installEventFilter(this);
    // The search button never becomes the default, so "Избери" keeps the default role.
    search_->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(search_text_, 1);
    row->addWidget(search_);
    layout->addLayout(row);
  }
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  // Only the code column is fitted; the name column, as the last section, stretches over the rest
  // of the width.
  list_->resizeColumnToContents(0);
  resize(620, 460);
  // The field's current code shows selected; typing in the list jumps to a code.
  ShowSelection();
  // Keyboard focus goes to the list rather than to the search text, so keys typed at once go to
  // the list.
  list_->setFocus();
}

bool CCodePickerDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == search_text_ && event->type() == QEvent::KeyPress) {
    // Both the main Return key and the keypad Enter key count. The event is consumed even when the
    // search is disabled, so Enter here never chooses.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (search_->isEnabled()) search_->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CCodePickerDlg::ShowSelection() {
  if (!picker_.HasSelection()) return;
  const int row = static_cast<int>(picker_.Selected());
  // selectRow fires selectionChanged, and the WireChoice handler then passes the same row back to
  // the picker.
  list_->selectRow(row);
  list_->scrollTo(model_->index(row, 0));
}

CD3KindPickerDlg::CD3KindPickerDlg(CD3KindPicker& picker, QWidget* parent)
    : QDialog(parent), picker_(picker) {
  setWindowTitle(QString::fromUtf8(CD3KindPicker::kHeaders[0]));
  model_ = new ScreenRowsModel(
      {CD3KindPicker::kHeaders[0], CD3KindPicker::kHeaders[1]},
      [this] { return picker_.RowCount(); },
      [this](size_t row, size_t column) {
        const CodeName& r = picker_.Row(row);
        return column == 0 ? r.code : r.name;
      },
      this);
  list_ = MakePickerView(this, model_);
  // MultiSelection lets the view show a whole group of rows; which rows belong to the group is
  // decided by the picker, not by the view.
  list_->setSelectionMode(QAbstractItemView::MultiSelection);
  auto* buttons = ChooseCancel(this, &choose_);
  // The current row (clicked or reached by the keyboard) chooses the group; any other change
  // of the selection is put back to the whole group.
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // syncing_ is set while ShowSelection rebuilds the selection, so the current-row
            // changes it causes are not taken as new choices.
            if (syncing_ || !current.isValid()) return;
            picker_.Select(static_cast<size_t>(current.row()));
            ShowSelection();
          });
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // Any other change, such as a click that deselects a row in MultiSelection mode, is undone by
    // redrawing the picker's group.
    if (!syncing_) ShowSelection();
  });
  connect(list_, &QTableView::doubleClicked, this, [this] {
    if (picker_.HasSelection()) accept();
  });
  connect(choose_, &QPushButton::clicked, this, [this] {
    if (picker_.HasSelection()) accept();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  list_->resizeColumnToContents(0);
  resize(620, 460);
  // The view opens with the group that the picker already holds, if it holds one.
  ShowSelection();
}

void CD3KindPickerDlg::ShowSelection() {
  syncing_ = true;
  // The old rows are cleared first so that rows from a previous group do not stay highlighted.
  list_->clearSelection();
  if (picker_.HasSelection()) {
    const int first = static_cast<int>(picker_.SelectedFirst());
    // The group is SelectedFirst plus the next SelectedCount - 1 rows; for example, first 4 and
    // count 3 select rows 4 to 6, in both columns.
    const int last = first + static_cast<int>(picker_.SelectedCount()) - 1;
    list_->selectionModel()->select(QItemSelection(model_->index(first, 0), model_->index(last, 1)),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list_->scrollTo(model_->index(first, 0));
  }
  // The button follows the picker's state; syncing_ is cleared only after this, so all selection
  // signals from the redraw are ignored.
  choose_->setEnabled(picker_.HasSelection());
  syncing_ = false;
}

}  // namespace tarv::gui
