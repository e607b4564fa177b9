// The form 1 export screen "Избор на осигурени": the declarations of the chosen months (of the
// current employer, or of the chosen members of its insurance fund) with check marks, and the
// writing of the ticked ones to the submission file.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tarv1_doc.h"
#include "form1/export_d1.h"
#include "registers/employer_record.h"
#include "store/database.h"
#include "ui/list_sort.h"
#include "ui/prompter.h"
#include "ui/tick_list.h"

namespace tarv {

// The employers named by EIK for an export without the window. The first one decides the mode:
// a member of an insurance fund exports for its fund, and every other one named must be a member
// of the same fund; an employer outside a fund is named alone. `refusal` says why the choice
// cannot be exported (then `employers` is incomplete). A database failure throws DbError.
struct ExportEmployers {
  std::vector<Employer> employers;
  std::string refusal;
};
ExportEmployers ResolveExportEmployers(Database& db, const std::vector<std::string>& eiks);

class CExport {
 public:
  static constexpr const char* kCaption = "Избор на осигурени";

  // The screen for `current` (the current employer); exports go into dated folders under
  // `output_folder`.
  CExport(Database& db, Employer current, std::string output_folder, Prompter& prompter);
  CExport(CTARV1Doc& doc, Prompter& prompter);

  // Fund mode: the current employer is a member of an insurance fund (its OK holds the fund's
  // 9-digit EIK). The file then belongs to the fund and may hold the chosen members' rows.
  bool FundMode() const { return current_.IsFundMember(); }
  // The EIK that names the file: the fund's in fund mode, the current employer's otherwise.
  const std::string& SubmitterEik() const { return FundMode() ? current_.OK : current_.EIK; }
  ExportMode Mode() const { return ExportMode{FundMode() ? current_.OK : std::string()}; }
  const Employer& current() const { return current_; }

  // "Членове ОК" (fund mode only): the member EIKs chosen replace the previous choice; the
  // list of the previous members is emptied.
  void SetMembers(std::vector<std::string> eiks);
  const std::vector<std::string>& Members() const { return members_; }
  // Whose declarations are listed: the chosen members in fund mode, else the current employer.
  std::vector<std::string> Employers() const;

  // "За период": always in employer mode, in fund mode once members were chosen.
  bool PeriodsEnabled() const { return !FundMode() || !members_.empty(); }
  // The periods the period choice offers (of every employer listed). A database failure is
  // shown and gives an empty list.
  std::vector<D1Period> OfferedPeriods();
  // The offered periods of these (year, month) numbers, each once, in the order asked: a stored
  // month matches by its number however it was written ("1" or "01").
  std::vector<D1Period> OfferedPeriodsOf(const std::vector<std::pair<int, int>>& year_months);
  // Fills the list anew with the rows of the chosen periods, period by period in the order
  // given. False (list emptied, message shown) when the database fails.
  bool LoadPeriods(const std::vector<D1Period>& periods);

  size_t RowCount() const { return rows_.size(); }
  const ExportRow& Row(size_t row) const { return rows_.at(row).row; }
  static constexpr int kExportEgnColumn = 3;
  // A cell as the list shows it: the EGN with the person's family name and initials beside
  // it, dates as dd.mm.yyyy; the other cells as the row holds them.
  std::string CellText(size_t row, int column) const;
  bool Ticked(size_t row) const { return rows_.Ticked(row); }
  // Ticks or unticks `row`; when it is among the `selected` rows, all of them get that state.
  void SetTicked(size_t row, bool ticked, const std::vector<size_t>& selected = {}) {
    rows_.SetTicked(row, ticked, selected);
  }
  void TickAll() { rows_.TickAll(); }  // "Избор всички"
  // "Непратени": ticks every row not yet sent; ticked rows stay ticked.
  void TickUnsent() { rows_.TickUnsent(); }
  void UntickAll() { rows_.UntickAll(); }  // "Откажи всички"
  // "Брой избрани:".
  size_t TickedCount() const { return rows_.TickedCount(); }
  // A header click: by the column's text, the year and month columns as one text. Ticks move
  // with their rows.
  void SortBy(int column) { rows_.SortBy(sort_, column, kExportColumnCount); }

  bool CanWrite() const { return TickedCount() > 0; }
  bool CanTickAll() const { return rows_.CanTickAll(); }
  bool CanTickUnsent() const { return rows_.CanTickUnsent(); }
  bool CanUntickAll() const { return TickedCount() > 0; }
  // "Изчисли": some row ticked and the last period loaded is after 2013.
  bool CanCalculate() const { return TickedCount() > 0 && last_year_ > 2013; }

  // The ticked rows in list order.
  std::vector<ExportRow> TickedRows() const;

  // "Запис": checks the ticked rows, creates today's folder under the output folder, asks for
  // the file name (the variant's name proposed) and writes the file. The written rows show as
  // sent. Returns what was written, or none when refused, cancelled or failed (the reason was
  // shown).
  std::optional<SubmissionResult> Write();
  // The same check and writing into `path`, without the folder and the dialog (no window).
  std::optional<SubmissionResult> WriteTo(const std::string& path);
  // The folder of the last "Запис" (today's folder under the output folder).
  const std::string& ExportFolder() const { return export_folder_; }

  // "Изчисли": checks the ticked rows and sums them into the recap groups (replacing those of
  // any earlier "Запис" or "Изчисли"); none when refused or failed.
  std::optional<std::vector<RecapGroup>> Calculate();
  // The recap groups of the last "Запис" or "Изчисли".
  const std::vector<RecapGroup>& Groups() const { return groups_; }

  // What follows a written file (the window opens the print screen "Печат" with it). Without
  // it "Запис" ends with WrittenMessage.
  using AfterWrite = std::function<void(const SubmissionResult&)>;
  void set_after_write(AfterWrite after_write) { after_write_ = std::move(after_write); }

  // The count of records and the file, said after a "Запис" that nothing follows.
  static std::string WrittenMessage(const SubmissionResult& result, const std::string& path);

 private:
  struct ListRow {
    ExportRow row;
    bool ticked = false;
    std::string name;  // "FAMILY INITIALS" of the person, "" when unknown
    bool Sent() const { return row.Sent(); }
    void MarkSent() { row.SEND = "1"; }
  };

  // The variant of the ticked rows, or none after showing why they may not go into one file.
  std::optional<int> PreCheck();
  std::optional<SubmissionResult> WriteFile(const std::string& path);
  void ShowDbError(const DbError& e);

  Database& db_;
  Employer current_;
  std::string output_folder_;
  Prompter& prompter_;
  std::vector<std::string> members_;
  TickList<ListRow> rows_;
  int last_year_ = 0;
  ListSort sort_;
  std::string export_folder_;
  std::vector<RecapGroup> groups_;
  AfterWrite after_write_;
};

}  // namespace tarv
