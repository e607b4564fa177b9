/*
 * Helpers for a QTreeWidget used as a flat list. Selected rows are found by scanning the top-level
 * items in order. Setup fits each column, then makes row 0 current.
 */
#include "gui/ui/tree_rows.h"

#include <QTreeWidget>

namespace tarv::gui {

std::vector<size_t> SelectedTopLevelRows(const QTreeWidget* list) {
  std::vector<size_t> selected;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    if (list->topLevelItem(i)->isSelected()) selected.push_back(static_cast<size_t>(i));
  }
  return selected;
}

void FitColumnsAndSelectFirst(QTreeWidget* list) {
  for (int c = 0; c < list->columnCount(); ++c) list->resizeColumnToContents(c);
  if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
}

}  // namespace tarv::gui
