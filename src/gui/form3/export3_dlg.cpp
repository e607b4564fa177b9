/*
 * Wires the form 3 export screen CExport3 into the shared export list frame. The screen owns the
 * rows, ticks, sort order and writing. The rows model reads from the screen and from the list's
 * selection, and the dialog refreshes the model and the buttons after each action. The screen
 * calls back into the dialog to pick a period and, after a file is written, to print its protocol.
 */
#include "gui/form3/export3_dlg.h"

#include <QPushButton>

#include "form3/d3_protocol.h"
#include "gui/form3/d3_tables.h"
#include "gui/main_frame.h"
#include "gui/protocols/print_dialog.h"

namespace tarv::gui {

namespace {

// The export headers as C strings, in the screen's order, for ScreenTickRowsModel.
std::vector<const char*> Export3Headers() {
  std::vector<const char*> headers;
  for (const std::string& h : D3ExportHeaders()) headers.push_back(h.c_str());
  return headers;
}

}  // namespace

Export3RowsModel::Export3RowsModel(CExport3& screen, std::function<std::vector<size_t>()> selected,
                                   QObject* parent)
    : ScreenTickRowsModel(screen, Export3Headers(), std::move(selected), parent) {}

CExport3Dlg::CExport3Dlg(CMainFrame& frame) : CExport3Dlg(frame.doc(), frame.prompter(), &frame) {}

CExport3Dlg::CExport3Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : ExportListDlg(parent),
      screen_(doc.db(), doc.CurrentEmployer(), doc.OutputFolder(), prompter) {
  setWindowTitle(QString::fromUtf8(CExport3::kCaption));
  screen_.set_period_picker(
      [this](const std::vector<D3Period>& periods) { return ChooseD3Period(this, periods); });
  // A written file is followed by the print screen "Печат" with the export's protocol.
  screen_.set_after_write([this, &doc, &prompter](const std::string&, const D3FileResult& result) {
    // The model is refreshed before the modal print screen blocks, so the list behind it shows the
    // screen's rows after the write.
    model_->RowsChanged();
    PrintDialog print(doc.db(),
                      D3PrintJob(screen_.current(), result.folder, result.protocol_path,
                                 result.checked),
                      prompter, this);
    print.exec();
  });
  model_ = new Export3RowsModel(
      screen_, [this] { return SelectedRows(); }, this);
  // Header clicks sort inside the screen rather than in the view, so the model's rows follow the
  // screen's order.
  SetModel(model_, [this](int column) { screen_.SortBy(column); });
  members_->setVisible(false);  // form 3 has no insurance-fund members
  connect(periods_, &QPushButton::clicked, this, &CExport3Dlg::ChoosePeriod);
  connect(write_, &QPushButton::clicked, this, &CExport3Dlg::WriteFile);
  WireTickButtons([this] { screen_.TickAll(); }, [this] { screen_.TickUnsent(); },
                  [this] { screen_.UntickAll(); });
  LayOut(1100);
  UpdateButtons();
  periods_->setFocus();
}

void CExport3Dlg::ChoosePeriod() {
  if (!screen_.ChoosePeriod()) return;
  // Rows are reloaded only when a period was chosen; a cancelled choice leaves the list and the
  // buttons as they were.
  ShowNewRows(true);
  UpdateButtons();
}

void CExport3Dlg::WriteFile() {
  // A click is ignored unless the screen can write, whatever state the button is in.
  if (!screen_.CanWrite()) return;
  screen_.Write();
  // The model is refreshed after every Write call, without checking its outcome.
  model_->RowsChanged();
  UpdateButtons();
}

void CExport3Dlg::UpdateButtons() { ShowScreenState(screen_); }

}  // namespace tarv::gui
