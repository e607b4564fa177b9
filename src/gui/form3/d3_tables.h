// What the form 3 windows share: a read-only list of texts that sorts by a header click (a
// second click on the same header reverses the order), and the D3 period chooser "Избор на
// период".
#pragma once

#include <QDialog>
#include <QTableWidget>
#include <optional>
#include <string>
#include <vector>

#include "form3/d3_lists.h"

namespace tarv::gui {

// A list of whole rows, several selectable, not editable, sorting by header clicks.
QTableWidget* NewD3List(QWidget* parent, const std::vector<std::string>& headers);
// Puts `rows` (UTF-8 cells) into the list; the list's row i keeps i as its data, so that the
// screen's row is found after sorting (D3RowOf).
void FillD3List(QTableWidget* list, const std::vector<std::vector<std::string>>& rows);
// The screen's row of the list's row, and the screen's rows of the selected list rows.
size_t D3RowOf(const QTableWidget* list, int row);
std::vector<size_t> SelectedD3Rows(const QTableWidget* list);

// "Избор на период": one row per stored declaration; "Избери" (enabled with a selection)
// returns the last selected one.
class D3PeriodDlg : public QDialog {
  Q_OBJECT

 public:
  D3PeriodDlg(const std::vector<D3Period>& periods, QWidget* parent = nullptr);
  QTableWidget* list() const { return list_; }
  std::optional<D3Period> Chosen() const;

 private:
  std::vector<D3Period> periods_;
  QTableWidget* list_;
};

// Runs the chooser; the chosen declaration, or none on "Отказ".
std::optional<D3Period> ChooseD3Period(QWidget* parent, const std::vector<D3Period>& periods);

}  // namespace tarv::gui
