// "Четене от файл Обр.1": the form 1 file checker over CCheckD1Dlg. The file is read in
// batches posted to the dialog itself, so the window keeps repainting; the list is a model
// that reads each shown cell from the file's bytes, so a file of a million records costs no
// widget per cell.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "form1/check_d1.h"
#include "gui/ui/find_button.h"
#include "gui/ui/read_rows_model.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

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

class CheckD1Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit CheckD1Dialog(CMainFrame& frame);
  CheckD1Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent = nullptr);

  CCheckD1Dlg& screen() { return screen_; }
  QTableView* list() const { return list_; }
  CheckD1RecordsModel* model() const { return model_; }
  QPlainTextEdit* findings() const { return findings_; }
  QPlainTextEdit* notes() const { return notes_; }
  // The window with the totals of the file last read (nullptr before one was read).
  QDialog* summary() const { return summary_; }
  QProgressBar* progress() const { return progress_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // Reads `path` as "Файл" does once the file is chosen: the batches follow one by one
  // through the event loop.
  void Read(const std::string& path);

  // "Изчисли" hands its groups to the recap window "Изчислени ЗОВ и ОВ за фонд ГВРС". While
  // none is plugged in, the button stays disabled with "Предстои".
  using RecapShower = std::function<void(const std::vector<RecapGroup>&)>;
  void set_recap_shower(RecapShower shower);

 private:
  void ChooseFile();
  void StartReading();
  void NextBatch();
  void ShowFindings();
  void PrintErrors();
  void Compute();
  void Import();
  void UpdateButtons();

  CCheckD1Dlg screen_;
  RecapShower show_recap_;
  QTableView* list_;
  CheckD1RecordsModel* model_;
  QPlainTextEdit* findings_;
  QPlainTextEdit* notes_;
  QPointer<QDialog> summary_;
  void ShowSummary();
  QProgressBar* progress_;
  QPushButton* file_;
  QPushButton* print_errors_;
  QPushButton* compute_;
  QPushButton* import_;
};

}  // namespace tarv::gui
