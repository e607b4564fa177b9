// "Избор на декларации": the form 6 export screen over CExport6. The list is a model over the
// screen's rows with a check box in its first column; every button forwards to CExport6 and the
// enabling follows its rules.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "form1/period_choice.h"
#include "form6/export_screen.h"
#include "gui/form1/period_dlg.h"
#include "gui/ui/export_list_dlg.h"
#include "gui/ui/tick_rows_model.h"

namespace tarv::gui {

class CMainFrame;

// The rows of CExport6: column 0 ("ИЗПРАТЕН") carries the check box.
class Export6RowsModel : public ScreenTickRowsModel<CExport6> {
 public:
  Export6RowsModel(CExport6& screen, std::function<std::vector<size_t>()> selected,
                   QObject* parent = nullptr);
};

// The period choice of form 6: "Избери" closes it only when the screen accepts the periods
// (a fund's members take one year at a time); otherwise the refusal is shown and it stays.
class CPeriod6Dlg : public CPeriodDlg {
  Q_OBJECT

 public:
  CPeriod6Dlg(CPeriodChoice& choice, CExport6& screen, QWidget* parent = nullptr)
      : CPeriodDlg(choice, parent), choice_(choice), screen_(screen) {}

  void accept() override {
    if (screen_.AcceptPeriods(choice_.Chosen())) CPeriodDlg::accept();
  }

 private:
  CPeriodChoice& choice_;
  CExport6& screen_;
};

class CExport6Dlg : public ExportListDlg {
  Q_OBJECT

 public:
  explicit CExport6Dlg(CMainFrame& frame);
  CExport6Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CExport6& screen() { return screen_; }
  Export6RowsModel* model() const { return model_; }

  // The period choice "За период" shows; replaceable by tests. Returns the chosen periods or
  // none when cancelled.
  using PeriodAsker = std::function<std::optional<std::vector<D6Period>>(CPeriodChoice&)>;
  void set_period_asker(PeriodAsker asker) { ask_periods_ = std::move(asker); }
  // The member choice "Членове ОК" (the employer register's "Избор на фирми"): the checked
  // identifiers, or none when cancelled; replaceable by tests.
  using MemberAsker = std::function<std::optional<std::vector<std::string>>()>;
  void set_member_asker(MemberAsker asker) { ask_members_ = std::move(asker); }

 private:
  void ChoosePeriods();
  void ChooseMembers();
  void WriteFile();
  void UpdateButtons() override;

  CExport6 screen_;
  PeriodAsker ask_periods_;
  MemberAsker ask_members_;
  Export6RowsModel* model_;
};

}  // namespace tarv::gui
