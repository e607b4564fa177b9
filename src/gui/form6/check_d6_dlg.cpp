/*
 * Wires the form 6 file checker into the shared checker frame: the lines model reads rows, cells
 * and error icons straight from the CCheckD6Dlg screen, and the dialog adds F1 help, the layout
 * and the starting focus.
 */
#include "gui/form6/check_d6_dlg.h"

#include "gui/main_frame.h"
#include "gui/ui/help_key.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

namespace {

// The screen's headers are std::string, so they are converted to QString on each model
// construction.
std::vector<QString> CheckD6QtHeaders() {
  std::vector<QString> headers;
  for (const std::string& h : CheckD6Headers()) headers.push_back(Q(h));
  return headers;
}

}  // namespace

CheckD6LinesModel::CheckD6LinesModel(CCheckD6Dlg& screen, QObject* parent)
    : ReadRowsModel(CheckD6QtHeaders(), parent), screen_(screen) {}

CheckD6Dialog::CheckD6Dialog(CMainFrame& frame)
    : CheckD6Dialog(frame.doc(), frame.prompter(), &frame) {}

CheckD6Dialog::CheckD6Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : CheckFileDlg(doc, prompter, CCheckD6Dlg::kCaption, parent) {
  InstallHelpKey(this, prompter, kHelpFileCheckD6);
  KeepEnterOnButtons();
  LayOut({}, nullptr, 1000);
  file_->setFocus();
}

}  // namespace tarv::gui
