/*
 * Builds the form 3 file checker. The lines model reads its rows, cells and rejected marks from
 * the CCheckD3Dlg screen, and the dialog adds an "Импорт" button to the frame that CheckFileDlg
 * supplies.
 */
#include "gui/form3/check_d3_dlg.h"

#include <QPushButton>

#include "gui/main_frame.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

namespace {

// Converts the screen's UTF-8 headers to Qt strings, in the same order, for ReadRowsModel.
std::vector<QString> CheckD3QtHeaders() {
  std::vector<QString> headers;
  for (const std::string& h : CheckD3Headers()) headers.push_back(Q(h));
  return headers;
}

}  // namespace

CheckD3LinesModel::CheckD3LinesModel(CCheckD3Dlg& screen, QObject* parent)
    : ReadRowsModel(CheckD3QtHeaders(), parent), screen_(screen) {}

CheckD3Dialog::CheckD3Dialog(CMainFrame& frame)
    : CheckD3Dialog(frame.doc(), frame.prompter(), &frame) {}

CheckD3Dialog::CheckD3Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : CheckFileDlg(doc, prompter, CCheckD3Dlg::kCaption, parent) {
  import_ = new QPushButton(QStringLiteral("Импорт"), this);
  // Shown or hidden only once, here; UpdateButtons only enables or disables it.
  import_->setVisible(screen_.ImportShown());
  connect(import_, &QPushButton::clicked, this, [this] { screen_.Import(); });
  KeepEnterOnButtons();
  LayOut({import_}, nullptr, 1100);
  file_->setFocus();
}

void CheckD3Dialog::UpdateButtons() {
  CheckFileDlg::UpdateButtons();
  // Disabled while the screen reports a file being read, and whenever the screen refuses to
  // import.
  import_->setEnabled(!screen_.Reading() && screen_.CanImport());
}

}  // namespace tarv::gui
