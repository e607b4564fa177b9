// Header-click sorting for the program's lists (QTreeWidget list views): a click on a column
// header reorders the rows as the shared ListSort rule says, by the texts the list shows.
#pragma once

#include <QObject>

#include "ui/list_sort.h"

class QTreeWidget;

namespace tarv::gui {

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
