// "Член 73 ал.1" over CAddChl731: the header, the row editor of Part II and the row list. Each
// widget shows the logic's state after every action; leaving a field runs its check and a
// refused value keeps the focus. Enter moves to the next field. Also the code picker "Код доход".
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "app/tarv1_doc.h"
#include "art73/add_chl731.h"
#include "gui/ui/entry_dialog.h"
#include "gui/ui/find_button.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class QWidget;

namespace tarv::gui {

class ScreenRowsModel;

// "Код доход": the codes of the year; the chosen one, or none on "Отказ".
std::optional<std::string> PickIncomeCode(QWidget* parent, const std::vector<TypeIncomeRow>& rows,
                                          const std::string& current);

class CAddChl731Dlg : public EntryDialog {
  Q_OBJECT

 public:
  CAddChl731Dlg(CTARV1Doc& doc, Prompter& prompter, int64_t id, const std::string& year,
                bool is_term, QWidget* parent = nullptr);

  CAddChl731& screen() { return screen_; }
  QWidget* field(int number) const { return fields_.at(number); }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();
  int SelectedRow() const;

  CAddChl731 screen_;
  bool refreshing_ = false;
  QCheckBox* term_;
  QComboBox* year_;
  std::array<QWidget*, 16> fields_{};
  QPushButton* pick_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* edit_;
  QPushButton* save_;
  QTableView* list_;
  ScreenRowsModel* model_;
};

}  // namespace tarv::gui
