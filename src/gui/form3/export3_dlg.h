// "Избор на осигурени": the form 3 export screen over CExport3. The list holds the rows of one
// declaration chosen with "За период", each with a check box in its first column; "Запис"
// writes the checked ones and the protocol, then the print screen "Печат" follows.
#pragma once

#include <string>
#include <vector>

#include "app/tarv1_doc.h"
#include "form3/export_d3.h"
#include "gui/ui/export_list_dlg.h"
#include "gui/ui/tick_rows_model.h"

namespace tarv::gui {

class CMainFrame;

class Export3RowsModel : public ScreenTickRowsModel<CExport3> {
 public:
  Export3RowsModel(CExport3& screen, std::function<std::vector<size_t>()> selected,
                   QObject* parent = nullptr);
};

class CExport3Dlg : public ExportListDlg {
  Q_OBJECT

 public:
  explicit CExport3Dlg(CMainFrame& frame);
  CExport3Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CExport3& screen() { return screen_; }
  Export3RowsModel* model() const { return model_; }
  // The chooser "За период" and what follows a written file; replaceable by tests.
  void set_period_picker(CExport3::PeriodPicker picker) { screen_.set_period_picker(std::move(picker)); }
  void set_after_write(CExport3::AfterWrite after) { screen_.set_after_write(std::move(after)); }

 private:
  void ChoosePeriod();
  void WriteFile();
  void UpdateButtons() override;

  CExport3 screen_;
  Export3RowsModel* model_;
};

}  // namespace tarv::gui
