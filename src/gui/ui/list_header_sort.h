// Header-click sorting for the program's lists. Every list of a screen sorts through its logic
// class (which holds the ListSort rule and the rows); WireHeaderSort connects a view's header to
// it the same way for every list. ListHeaderSort serves a plain QTreeWidget that has no logic
// class: it sorts the texts the list shows.
#pragma once

#include <QObject>
#include <functional>

#include "ui/list_sort.h"

class QAbstractItemView;
class QTreeWidget;

namespace tarv::gui {

// Makes the column headers of `list` (a QTableView or a QTreeView) clickable; a click on a
// header calls `sort_by` with the column, then `show` so the view shows the new order.
// Qt's own sorting stays off: the order is the screen's.
void WireHeaderSort(QAbstractItemView* list, std::function<void(int)> sort_by,
                    std::function<void()> show);

class ListHeaderSort : public QObject {
  Q_OBJECT

 public:
  // Attaches to `list` (and is owned by it). Qt's own sorting of the list is switched off.
  ListHeaderSort(QTreeWidget* list, ListSort rule = ListSort());

  // What a click on the header of `column` does; also usable by the screen itself.
  void SortBy(int column);

  const ListSort& rule() const { return rule_; }

 private:
  QTreeWidget* list_;
  ListSort rule_;
};

}  // namespace tarv::gui
