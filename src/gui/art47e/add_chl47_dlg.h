// "Член 47е" over CAddChl47: the year, the editors and lists of Part II and Part III, "Запис"
// and "Отказ". Each widget shows the logic's state after every action; leaving a field runs its
// check and a refused value keeps the focus. Enter moves to the next field; identifiers take
// digits only, names turn to capitals as typed.
#pragma once

#include <QDialog>
#include <array>

#include "app/tarv1_doc.h"
#include "art47e/add_chl47.h"
#include "gui/ui/entry_dialog.h"
#include "gui/ui/find_button.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarv::gui {

class ScreenRowsModel;

class CAddChl47Dlg : public EntryDialog {
  Q_OBJECT

 public:
  // A new statement (id < 0) or the stored one with this ID and year.
  CAddChl47Dlg(CTARV1Doc& doc, Prompter& prompter, int64_t id, const std::string& year,
               QWidget* parent = nullptr);

  CAddChl47& screen() { return screen_; }
  QComboBox* year() const { return year_; }
  // Field 1..8 of a part's editor.
  QWidget* field(Chl47Part part, int number) const { return Widgets(part).fields.at(number); }
  QPushButton* add(Chl47Part part) const { return Widgets(part).add; }
  QPushButton* edit(Chl47Part part) const { return Widgets(part).edit; }
  QPushButton* remove(Chl47Part part) const { return Widgets(part).remove; }
  QTableView* list(Chl47Part part) const { return Widgets(part).list; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct PartWidgets {
    std::array<QWidget*, 9> fields{};  // 1..8
    std::array<QLabel*, 9> labels{};
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* edit = nullptr;
    QTableView* list = nullptr;
    ScreenRowsModel* model = nullptr;
  };
  const PartWidgets& Widgets(Chl47Part part) const { return part == kChl47Part2 ? p2_ : p3_; }
  PartWidgets& Widgets(Chl47Part part) { return part == kChl47Part2 ? p2_ : p3_; }

  QGroupBox* BuildPart(Chl47Part part);
  // The year for a new statement, field 1 of Part II for a stored one.
  QWidget* FirstField() const;
  void Refresh();
  void RefreshPart(Chl47Part part);
  int SelectedRow(Chl47Part part) const;

  CAddChl47 screen_;
  bool refreshing_ = false;
  bool checking_ = false;
  QComboBox* year_;
  PartWidgets p2_, p3_;
  QPushButton* save_;
};

}  // namespace tarv::gui
