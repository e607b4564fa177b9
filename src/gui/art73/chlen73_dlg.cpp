/*
 * Lists the current employer's Art. 73 statements and opens an entry dialog or an exporter for
 * them. Each action button runs one method here. A new statement opens the entry dialog of its
 * paragraph. Editing opens the dialog that the selected row's paragraph calls for, passing the
 * row's id, year and term.
 */
#include "gui/art73/chlen73_dlg.h"

#include <QDate>

#include "art73/export_chl73.h"
#include "gui/art73/add_chl731_dlg.h"
#include "gui/art73/add_chl736_dlg.h"
#include "gui/main_frame.h"

namespace tarv::gui {

CChlen73Dlg::CChlen73Dlg(CMainFrame& frame) : CChlen73Dlg(frame.doc(), frame.prompter(), &frame) {}

CChlen73Dlg::CChlen73Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : StatementListDialog(doc, prompter, parent),
      screen_(doc.db(), prompter, doc.CurrentEmployer().EIK) {
  BuildList(screen_, CChlen73::kTitle,
            std::vector<std::string>(CChlen73::kHeaders.begin(), CChlen73::kHeaders.end()));
  AddButton("Нова 73.1", [this] { NewParagraph1(); });
  AddButton("Нова 73.6", [this] { NewParagraph6(); });
  // Default, so Enter on the list edits the selected statement.
  AddButton("Редакция", [this] { EditSelected(); })->setDefault(true);
  AddButton("Изтриване", [this] { DeleteSelected(); });
  AddButton("Запис в XML", [this] { ExportXmlSelected(); });
  AddButton("Запис в CSV", [this] { ExportCsvSelected(); });
  Finish(820, 420);
}

void CChlen73Dlg::NewParagraph1() {
  // Passes id -1 with no year or term. The list reloads however the dialog closes, while
  // EditSelected reloads only on acceptance.
  CAddChl731Dlg entry(doc_, prompter_, -1, {}, false, this);
  entry.exec();
  Reload();
}

void CChlen73Dlg::NewParagraph6() {
  CAddChl736Dlg entry(doc_, prompter_, -1, {}, false, this);
  entry.exec();
  Reload();
}

void CChlen73Dlg::EditSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  // Any row that is not paragraph 1 opens the paragraph 6 entry.
  if (!screen_.Paragraph1(row)) {
    CAddChl736Dlg entry(doc_, prompter_, screen_.ID(row), screen_.Text(row, CChlen73::kYear),
                        screen_.Term(row), this);
    if (entry.exec() == QDialog::Accepted) Reload();
    return;
  }
  CAddChl731Dlg entry(doc_, prompter_, screen_.ID(row), screen_.Text(row, CChlen73::kYear),
                      screen_.Term(row), this);
  if (entry.exec() == QDialog::Accepted) Reload();
}

void CChlen73Dlg::ExportXmlSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  // A fresh exporter on each call picks up the current employer, output folder and decimal
  // setting.
  CChl73Export exporter(doc_.db(), prompter_, doc_.CurrentEmployer().EIK, doc_.OutputFolder(),
                        doc_.LocaleDecimal());
  exporter.ExportXml(screen_, row);
}

void CChlen73Dlg::ExportCsvSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  CChl73Export exporter(doc_.db(), prompter_, doc_.CurrentEmployer().EIK, doc_.OutputFolder(),
                        doc_.LocaleDecimal());
  exporter.ExportCsv(screen_, row);
}

}  // namespace tarv::gui
