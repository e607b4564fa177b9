/*
 * Connects the form 6 export list to CExport6. The constructor installs default period and member
 * askers, puts a tick model over the screen's rows, and wires each button to a handler. Every
 * handler forwards to the screen, refreshes the model and reruns UpdateButtons, so the enabling
 * always follows the screen's state. After the screen writes a file it calls back into this
 * dialog, which then opens the print screen on that outcome.
 */
#include "gui/form6/export6_dlg.h"

#include <QDate>
#include <QPushButton>

#include "gui/main_frame.h"
#include "gui/protocols/print_dialog.h"
#include "gui/registers/fund_members_dialog.h"

namespace tarv::gui {

// The header array is turned into a vector by pointer range, so kD6ExportColumnCount must not
// exceed the array's length.
Export6RowsModel::Export6RowsModel(CExport6& screen, std::function<std::vector<size_t>()> selected,
                                   QObject* parent)
    : ScreenTickRowsModel(screen, {kD6ExportHeaders, kD6ExportHeaders + kD6ExportColumnCount},
                          std::move(selected), parent) {}

CExport6Dlg::CExport6Dlg(CMainFrame& frame) : CExport6Dlg(frame.doc(), frame.prompter(), &frame) {}

CExport6Dlg::CExport6Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : ExportListDlg(parent), screen_(doc, prompter) {
  setWindowTitle(QString::fromUtf8(CExport6::kCaption));
  // The default asker shows CPeriod6Dlg, whose accept only closes when the screen accepts the
  // chosen periods; cancelling gives nullopt.
  ask_periods_ = [this](CPeriodChoice& choice) -> std::optional<std::vector<D6Period>> {
    CPeriod6Dlg dlg(choice, screen_, this);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return choice.Chosen();
  };
  // doc and prompter are captured by reference in a stored lambda, so both must outlive this
  // dialog; the screen's current members are passed to the picker.
  ask_members_ = [this, &doc, &prompter]() -> std::optional<std::vector<std::string>> {
    return ChooseFundMembers(this, doc.db(), prompter, doc.CurrentEmployer().OK, screen_.Members());
  };

  model_ = new Export6RowsModel(
      screen_, [this] { return SelectedRows(); }, this);
  SetModel(model_, [this](int column) { screen_.SortBy(column); });
  members_->setVisible(screen_.Linked());

  connect(periods_, &QPushButton::clicked, this, &CExport6Dlg::ChoosePeriods);
  connect(write_, &QPushButton::clicked, this, &CExport6Dlg::WriteFile);
  // A written file is followed by the print screen "Печат".
  screen_.set_after_write([this, &doc, &prompter](const D6ExportOutcome& outcome) {
    // The rows are refreshed before the modal print screen opens, so the list behind it already
    // shows the written state.
    model_->RowsChanged();
    const int year = QDate::currentDate().year();
    PrintDialog print(doc.db(),
                      D6PrintJob(screen_.current(), outcome, screen_.ExportFolder(), year),
                      prompter, this);
    print.exec();
  });
  WireTickButtons([this] { screen_.TickAll(); }, [this] { screen_.TickUnsent(); },
                  [this] { screen_.UntickAll(); });
  connect(members_, &QPushButton::clicked, this, &CExport6Dlg::ChooseMembers);

  LayOut(1100);
  UpdateButtons();
  // The keyboard starts on the first thing to do: choosing periods, or members for a fund.
  (screen_.Linked() ? members_ : periods_)->setFocus();
}

void CExport6Dlg::ChoosePeriods() {
  // The screen's rule is checked here too, not only through the button's enabling.
  if (!screen_.PeriodsEnabled()) return;
  CPeriodChoice choice(screen_.OfferedPeriods(), CPeriodChoice::Mode::kMultiple);
  const std::optional<std::vector<D6Period>> chosen = ask_periods_(choice);
  // Cancelling leaves the loaded periods and rows unchanged.
  if (!chosen) return;
  screen_.LoadPeriods(*chosen);
  ShowNewRows(true);
  UpdateButtons();
}

void CExport6Dlg::ChooseMembers() {
  // Members only exist for a linked employer; without an asker nothing happens.
  if (!ask_members_ || !screen_.Linked()) return;
  const std::optional<std::vector<std::string>> eiks = ask_members_();
  if (!eiks) return;
  screen_.SetMembers(*eiks);
  ShowNewRows(false);
  UpdateButtons();
}

void CExport6Dlg::WriteFile() {
  // The write condition is checked again here, so a call through any path obeys the screen.
  if (!screen_.CanWrite()) return;
  screen_.Write();
  model_->RowsChanged();
  UpdateButtons();
}

void CExport6Dlg::UpdateButtons() {
  ShowScreenState(screen_);
  // The members button is enabled only for a linked employer, on top of the shared state shown
  // above.
  members_->setEnabled(screen_.Linked());
}

}  // namespace tarv::gui
