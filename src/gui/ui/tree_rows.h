// The rows of a flat list shown in a QTreeWidget, as the import screens use it.
#pragma once

#include <cstddef>
#include <vector>

class QTreeWidget;

namespace tarv::gui {

// The indexes of the selected top-level rows, ascending.
std::vector<size_t> SelectedTopLevelRows(const QTreeWidget* list);

// Every column fitted to its contents and the first row, when there is one, made current.
void FitColumnsAndSelectFirst(QTreeWidget* list);

}  // namespace tarv::gui
