// "Четене от файл Обр.1": the form 1 file checker over CCheckD1Dlg, in the frame all file
// checkers share, with the notes about the file beside the findings, the totals in their own
// window when reading ends, "Изчисли" and, where the installation allows it, "Импорт".
#pragma once

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "form1/check_d1.h"
#include "gui/ui/check_file_dlg.h"
#include "gui/ui/read_rows_model.h"

namespace tarv::gui {

class CMainFrame;

// The records read so far: one row per line, the columns of the screen, the error icon in
// the first column of a rejected record.
class CheckD1RecordsModel : public ReadRowsModel {
 public:
  explicit CheckD1RecordsModel(CCheckD1Dlg& screen, QObject* parent = nullptr);

 protected:
  size_t RowsRead() const override { return screen_.RecordCount(); }
  std::string Cell(size_t row, int column) const override { return screen_.CellText(row, column); }
  bool ShowsErrorIcon(size_t row) const override { return screen_.Rejected(row); }

 private:
  CCheckD1Dlg& screen_;
};

class CheckD1Dialog : public CheckFileDlg<CCheckD1Dlg, CheckD1RecordsModel> {
  Q_OBJECT

 public:
  explicit CheckD1Dialog(CMainFrame& frame);
  CheckD1Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  QPlainTextEdit* notes() const { return notes_; }
  // The window with the totals of the file last read (nullptr before one was read).
  QDialog* summary() const { return summary_; }

  // "Изчисли" hands its groups to the recap window "Изчислени ЗОВ и ОВ за фонд ГВРС". While
  // none is plugged in, the button stays disabled with "Предстои".
  using RecapShower = std::function<void(const std::vector<RecapGroup>&)>;
  void set_recap_shower(RecapShower shower);

 private:
  // A new file clears the list, the boxes and the progress bar before it is chosen.
  void BeforeOpen() override;
  void ReadAtOnce() override;
  void ReadingEnded() override;
  void UpdateButtons() override;
  void ShowSummary();
  void Compute();
  void Import();

  RecapShower show_recap_;
  QPlainTextEdit* notes_;
  QPointer<QDialog> summary_;
  QPushButton* compute_;
  QPushButton* import_;
};

}  // namespace tarv::gui
