/*
 * Turns header clicks into sorting decided outside Qt. WireHeaderSort passes the column to a
 * screen's sort and then refreshes the view. ListHeaderSort copies a tree widget's texts, asks its
 * ListSort rule for the new order and moves the items into it.
 */
#include "gui/ui/list_header_sort.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeWidget>
#include <string>
#include <vector>

namespace tarv::gui {

void WireHeaderSort(QAbstractItemView* list, std::function<void(int)> sort_by,
                    std::function<void()> show) {
  QHeaderView* header = nullptr;
  if (auto* table = qobject_cast<QTableView*>(list)) {
    table->setSortingEnabled(false);
    header = table->horizontalHeader();
  } else if (auto* tree = qobject_cast<QTreeView*>(list)) {
    tree->setSortingEnabled(false);
    header = tree->header();
  }
  // A view that is neither a table nor a tree gets no wiring at all.
  if (!header) return;
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  QObject::connect(header, &QHeaderView::sectionClicked, list,
                   [sort_by = std::move(sort_by), show = std::move(show)](int column) {
                     sort_by(column);
                     show();
                   });
}

ListHeaderSort::ListHeaderSort(QTreeWidget* list, ListSort rule)
    : QObject(list), list_(list), rule_(std::move(rule)) {
  list_->setSortingEnabled(false);
  list_->header()->setSectionsClickable(true);
  connect(list_->header(), &QHeaderView::sectionClicked, this, &ListHeaderSort::SortBy);
}

void ListHeaderSort::SortBy(int column) {
  const int count = list_->topLevelItemCount();
  const int columns = list_->columnCount();
  std::vector<std::vector<std::string>> rows(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const QTreeWidgetItem* item = list_->topLevelItem(i);
    auto& row = rows[static_cast<size_t>(i)];
    for (int c = 0; c < columns; ++c) row.push_back(item->text(c).toStdString());
  }
  // The rule returns row indices in their new order; for example {2, 0, 1} puts the third item
  // first. Each index must be below count, because it indexes items.
  const std::vector<size_t> order = rule_.Click(column, rows);

  // Items keep their check state and data when taken out; selection and the current item are
  // restored after the move.
  QTreeWidgetItem* current = list_->currentItem();
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  QList<QTreeWidgetItem*> items;
  items.reserve(count);
  for (int i = 0; i < count; ++i) items.append(list_->topLevelItem(i));
  // Signals stay blocked while the items are taken out and put back, so listeners get no signals
  // from the emptied list. The earlier blocking state is restored at the end.
  const bool blocked = list_->blockSignals(true);
  while (list_->topLevelItemCount() > 0) list_->takeTopLevelItem(0);
  QList<QTreeWidgetItem*> sorted;
  sorted.reserve(count);
  for (size_t i : order) sorted.append(items[static_cast<qsizetype>(i)]);
  list_->addTopLevelItems(sorted);
  // NoUpdate sets the current item without touching the selection, which is restored on the next
  // line.
  if (current) list_->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
  for (QTreeWidgetItem* item : selected) item->setSelected(true);
  list_->blockSignals(blocked);
}

}  // namespace tarv::gui
