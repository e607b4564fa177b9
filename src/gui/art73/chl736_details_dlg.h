// "Детайли за работодатели, изплатили доходи" over CDlgChl736Details: the income rows of one
// person of a paragraph 6 statement, read only, closed with "Затвори" (or Esc).
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "art73/add_chl736.h"

class QTableWidget;

namespace tarv::gui {

class CDlgChl736DetailsDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CDlgChl736DetailsDlg(const CDlgChl736Details& details, QWidget* parent = nullptr);
  QTableWidget* table() const { return table_; }

 private:
  QTableWidget* table_;
};

// Fills `table` with `headers` and the rows `cells` gives, read only, sized to their content.
void FillChl736IncomeTable(QTableWidget* table, const std::vector<std::string>& headers,
                           size_t rows,
                           const std::function<std::vector<std::string>(size_t)>& cells);

}  // namespace tarv::gui
