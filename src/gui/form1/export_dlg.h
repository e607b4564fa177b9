// "Избор на осигурени": the form 1 export screen over CExport. The list is a model over the
// screen's rows; every button forwards to CExport and the enabling follows its rules.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "form1/export_screen.h"
#include "gui/ui/export_list_dlg.h"
#include "gui/ui/tick_rows_model.h"

namespace tarv::gui {

class CMainFrame;

// The rows of CExport: column 0 carries the check box and the error icon.
class ExportRowsModel : public ScreenTickRowsModel<CExport> {
 public:
  ExportRowsModel(CExport& screen, std::function<std::vector<size_t>()> selected,
                  QObject* parent = nullptr);

 protected:
  bool ShowsErrorIcon(size_t row) const override { return screen_.Row(row).HasErrorIcon(); }
};

class CExportDlg : public ExportListDlg {
  Q_OBJECT

 public:
  explicit CExportDlg(CMainFrame& frame);
  CExportDlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CExport& screen() { return screen_; }
  ExportRowsModel* model() const { return model_; }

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
  void UpdateButtons() override;

  CExport screen_;
  PeriodAsker ask_periods_;
  RecapShower show_recap_;
  MemberAsker ask_members_;
  ExportRowsModel* model_;
  QPushButton* calculate_;
};

}  // namespace tarv::gui
