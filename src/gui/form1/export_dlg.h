// "Избор на осигурени": the form 1 export screen over CExport. The list is a model over the
// screen's rows; every button forwards to CExport and the enabling follows its rules.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "form1/export_screen.h"
#include "gui/ui/find_button.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace tarv::gui {

class CMainFrame;

// The rows of CExport: column 0 carries the check box and the error icon.
class ExportRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `selected` tells which rows are selected when a check box is clicked: ticking one of them
  // ticks them all.
  ExportRowsModel(CExport& screen, std::function<std::vector<size_t>()> selected,
                  QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The rows changed in CExport (reloaded, sorted, ticked or marked sent).
  void Reset();
  void RowsChanged();

 signals:
  void ticksChanged();

 private:
  CExport& screen_;
  std::function<std::vector<size_t>()> selected_;
};

class CExportDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CExportDlg(CMainFrame& frame);
  CExportDlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CExport& screen() { return screen_; }
  QTableView* list() const { return list_; }
  ExportRowsModel* model() const { return model_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }
  QString CountText() const;

  // The period choice "За период" shows; replaceable by tests. Returns the chosen periods or
  // none when cancelled.
  using PeriodAsker = std::function<std::optional<std::vector<D1Period>>(CPeriodChoice&)>;
  void set_period_asker(PeriodAsker asker) { ask_periods_ = std::move(asker); }
  // The recap window "Изчисли" opens with the groups; replaceable by tests.
  using RecapShower = std::function<void(const std::vector<RecapGroup>&)>;
  void set_recap_shower(RecapShower shower) { show_recap_ = std::move(shower); }

  // The member choice "Членове ОК" shows in fund mode (the employer register's "Избор на
  // фирми"): the ticked EIKs in list order, or none when cancelled. While there is none the
  // button stays disabled with "Предстои".
  using MemberAsker = std::function<std::optional<std::vector<std::string>>()>;
  void set_member_asker(MemberAsker asker);

 private:
  void ChoosePeriods();
  void ChooseMembers();
  void WriteFile();
  void UpdateButtons();
  std::vector<size_t> SelectedRows() const;

  CExport screen_;
  PeriodAsker ask_periods_;
  RecapShower show_recap_;
  MemberAsker ask_members_;
  QTableView* list_;
  ExportRowsModel* model_;
  QLineEdit* count_;
  QPushButton* periods_;
  QPushButton* write_;
  QPushButton* tick_all_;
  QPushButton* unsent_;
  QPushButton* untick_all_;
  QPushButton* calculate_;
  QPushButton* members_;
};

}  // namespace tarv::gui
