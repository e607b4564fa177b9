/*
 * Connects the form 1 export screen CExport to the shared ExportListDlg frame. ExportRowsModel
 * shows the screen's rows with tick boxes and an error icon. The buttons call CExport, then
 * refresh the model and, through UpdateButtons, the enabling the screen reports. Periods and fund
 * members are chosen through replaceable askers. A written file leads into the print dialog via
 * the screen's after-write callback, and "Изчисли" hands the calculated groups to show_recap_.
 */
#include "gui/form1/export_dlg.h"

#include <QPushButton>

#include "app/main_menu.h"
#include "gui/form1/period_dlg.h"
#include "gui/form1/recap_dlg.h"
#include "gui/main_frame.h"
#include "gui/protocols/print_dialog.h"
#include "gui/registers/fund_members_dialog.h"
#include "gui/ui/help_key.h"

namespace tarv::gui {

ExportRowsModel::ExportRowsModel(CExport& screen, std::function<std::vector<size_t>()> selected,
                                 QObject* parent)
    : ScreenTickRowsModel(screen, {kExportHeaders, kExportHeaders + kExportColumnCount},
                          std::move(selected), parent) {}

CExportDlg::CExportDlg(CMainFrame& frame) : CExportDlg(frame.doc(), frame.prompter(), &frame) {}

CExportDlg::CExportDlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : ExportListDlg(parent, {QStringLiteral("Изчисли")}), screen_(doc, prompter) {
  setWindowTitle(QString::fromUtf8(CExport::kCaption));
  InstallHelpKey(this, prompter, kHelpExport);
  ask_periods_ = [this](CPeriodChoice& choice) -> std::optional<std::vector<D1Period>> {
    CPeriodDlg dlg(choice, this);
    // Cancelling returns none; an accepted dialog returns whatever is chosen, which may be empty.
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return choice.Chosen();
  };
  // "Членове ОК" opens the employer register's member choice "Избор на фирми".
  ask_members_ = [this, &doc, &prompter]() -> std::optional<std::vector<std::string>> {
    return ChooseFundMembers(this, doc.db(), prompter, doc.CurrentEmployer().OK, screen_.Members());
  };

  model_ = new ExportRowsModel(
      screen_, [this] { return SelectedRows(); }, this);
  SetModel(model_, [this](int column) { screen_.SortBy(column); });
  // The single extra caption passed to the frame makes extra_ hold one button, which becomes
  // "Изчисли".
  calculate_ = extra_.front();
  // "Членове ОК" shows only in fund mode, decided once at construction.
  members_->setVisible(screen_.FundMode());

  connect(periods_, &QPushButton::clicked, this, &CExportDlg::ChoosePeriods);
  connect(write_, &QPushButton::clicked, this, &CExportDlg::WriteFile);
  // A written file is followed by the print screen "Печат".
  screen_.set_after_write([this, &doc, &prompter](const SubmissionResult& result) {
    // The list is refreshed before the modal print dialog opens, so it is current behind it.
    model_->RowsChanged();
    PrintDialog print(doc.db(), D1PrintJob(screen_.current(), result, screen_.ExportFolder()),
                      prompter, this);
    print.exec();
  });
  show_recap_ = [this, &doc, &prompter](const std::vector<RecapGroup>& groups) {
    CRecapDlg::Show(groups, doc, prompter, this);
  };
  connect(calculate_, &QPushButton::clicked, this, [this] {
    if (!screen_.CanCalculate()) return;
    // Calculate may return nothing; then no window opens, but the buttons still update.
    if (const auto groups = screen_.Calculate()) show_recap_(*groups);
    UpdateButtons();
  });
  WireTickButtons([this] { screen_.TickAll(); }, [this] { screen_.TickUnsent(); },
                  [this] { screen_.UntickAll(); });
  connect(members_, &QPushButton::clicked, this, &CExportDlg::ChooseMembers);

  LayOut(980);
  UpdateButtons();
}

void CExportDlg::ChoosePeriods() {
  // A click while periods are not enabled does nothing.
  if (!screen_.PeriodsEnabled()) return;
  CPeriodChoice choice(screen_.OfferedPeriods(), CPeriodChoice::Mode::kMultiple);
  const std::optional<std::vector<D1Period>> chosen = ask_periods_(choice);
  if (!chosen) return;
  screen_.LoadPeriods(*chosen);
  ShowNewRows(true);
  UpdateButtons();
}

void CExportDlg::set_member_asker(MemberAsker asker) {
  ask_members_ = std::move(asker);
  // The members button depends on whether an asker exists, so enabling is refreshed at once.
  UpdateButtons();
}

void CExportDlg::ChooseMembers() {
  // Cancelling the choice leaves the members and the rows unchanged.
  if (!ask_members_ || !screen_.FundMode()) return;
  const std::optional<std::vector<std::string>> eiks = ask_members_();
  if (!eiks) return;
  screen_.SetMembers(*eiks);
  ShowNewRows(false);
  UpdateButtons();
}

void CExportDlg::WriteFile() {
  // A click while the screen refuses to write does nothing.
  if (!screen_.CanWrite()) return;
  screen_.Write();
  model_->RowsChanged();
  UpdateButtons();
}

void CExportDlg::UpdateButtons() {
  // The frame's shared enabling comes first; this dialog's two own buttons follow.
  ShowScreenState(screen_);
  calculate_->setEnabled(screen_.CanCalculate());
  members_->setEnabled(static_cast<bool>(ask_members_));
  members_->setToolTip(ask_members_ ? QString() : QString::fromUtf8(kPendingStatusText));
}

}  // namespace tarv::gui
