/*
 * Shows the paragraph 1 file check in the shared statement check frame. The row model reads its
 * rows and error marks straight from CCheck731Dlg, and the dialog builds the frame with the two
 * part titles and no buttons of its own.
 */
#include "gui/art73/check_chl731_dlg.h"

#include "form1/check_d1.h"
#include "gui/main_frame.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

namespace {

// Converts the logic's column titles to Qt strings one for one, keeping their order.
std::vector<QString> Check731QtHeaders() {
  std::vector<QString> headers;
  for (const std::string& h : Check731Headers()) headers.push_back(Q(h));
  return headers;
}

}  // namespace

Check731RowsModel::Check731RowsModel(CCheck731Dlg& screen, QObject* parent)
    : ReadRowsModel(Check731QtHeaders(), parent), screen_(screen) {}

Check731Dialog::Check731Dialog(CMainFrame& frame)
    : Check731Dialog(frame.doc(), frame.prompter(), CurrentYear(), &frame) {}

Check731Dialog::Check731Dialog(CTARV1Doc& doc, Prompter& prompter, int current_year,
                               QWidget* parent)
    : StatementCheckDialog(doc, parent), screen_(doc.db(), prompter, current_year) {
  Build(screen_, QStringLiteral("Част I Идентификационни данни за платеца на дохода"),
        QStringLiteral("Част II Данни за изплатените доходи "),
        new Check731RowsModel(screen_, this), {});
}

}  // namespace tarv::gui
