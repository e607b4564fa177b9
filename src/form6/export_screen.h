// The form 6 export screen "Избор на декларации": the declarations of the chosen periods (of
// the current employer, or of the chosen members of its insurance fund) with check marks, the
// writing of the checked ones to the submission file and the monthly report beside it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/tarv1_doc.h"
#include "form6/export_d6.h"
#include "registers/employer_record.h"
#include "store/database.h"
#include "ui/list_sort.h"
#include "ui/prompter.h"
#include "ui/tick_list.h"

namespace tarv {

// What a successful "Запис" wrote.
struct D6ExportOutcome {
  D6FileResult file;
  std::string path;         // the submission file
  std::string report_path;  // the monthly report, "" when it could not be made
};

class CExport6 {
 public:
  static constexpr const char* kCaption = "Избор на декларации";
  // The caption of the period choice's refusal, as the period choice of form 1 has it.
  static constexpr const char* kPeriodCaption = "Декларация Обр.1";

  // The screen for `current` (the current employer); exports go into dated folders under
  // `output_folder`.
  CExport6(Database& db, Employer current, std::string output_folder, Prompter& prompter);
  CExport6(CTARV1Doc& doc, Prompter& prompter);

  // The current employer belongs to an insurance fund (its OK holds the fund's 9-character
  // identifier): the file is the fund's, "Членове ОК" chooses whose declarations it holds.
  bool Linked() const { return current_.IsFundMember(); }
  // The identifier in the names of the file and the report: the fund's, else the employer's.
  const std::string& SubmitterId() const { return Linked() ? current_.OK : current_.EIK; }
  D6ExportMode Mode() const { return D6ExportMode{Linked() ? current_.OK : std::string()}; }
  const Employer& current() const { return current_; }

  // "Членове ОК" confirmed: the chosen members replace the previous ones and the list empties.
  void SetMembers(std::vector<std::string> eiks);
  const std::vector<std::string>& Members() const { return members_; }
  // Whose declarations are listed: the chosen members when linked, else the current employer.
  std::vector<std::string> Employers() const;

  // "За период": when not linked, or once members were chosen.
  bool PeriodsEnabled() const { return !Linked() || !members_.empty(); }
  // The periods the period choice offers. A database failure is shown and gives none.
  std::vector<D6Period> OfferedPeriods();
  // The offered periods of these (year, month) numbers in the order asked, each once; month
  // 13 is a month of its own.
  std::vector<D6Period> OfferedPeriodsOf(const std::vector<std::pair<int, int>>& year_months);
  // "Избери" of the period choice: with a member list every chosen period must be of one year;
  // otherwise the refusal is shown and false returned (the choice stays open).
  bool AcceptPeriods(const std::vector<D6Period>& chosen);
  // Fills the list anew. False (list emptied, message shown) when the database fails.
  bool LoadPeriods(const std::vector<D6Period>& periods);

  size_t RowCount() const { return rows_.size(); }
  const D6ExportRow& Row(size_t row) const { return rows_.at(row).row; }
  // A cell as the list shows it: dates as dd.mm.yyyy, every other cell as the row holds it.
  std::string CellText(size_t row, int column) const;
  bool Ticked(size_t row) const { return rows_.Ticked(row); }
  // Checks or unchecks `row`; when it is among the `selected` rows, all of them get that state.
  void SetTicked(size_t row, bool ticked, const std::vector<size_t>& selected = {}) {
    rows_.SetTicked(row, ticked, selected);
  }
  void TickAll() { rows_.TickAll(); }  // "Избор всички"
  // "Непратени": every row not sent is checked; checked rows stay checked.
  void TickUnsent() { rows_.TickUnsent(); }
  void UntickAll() { rows_.UntickAll(); }                    // "Откажи всички"
  size_t TickedCount() const { return rows_.TickedCount(); }  // "Брой избрани:"
  // A header click: ascending by the column's stored text, byte by byte. Ticks move along.
  void SortBy(int column) { rows_.SortBy(sort_, column, kD6ExportColumnCount); }

  bool CanWrite() const { return TickedCount() > 0; }
  bool CanTickAll() const { return rows_.CanTickAll(); }
  bool CanTickUnsent() const { return rows_.CanTickUnsent(); }
  bool CanUntickAll() const { return TickedCount() > 0; }

  // "Запис": creates today's folder under the output folder, asks for the file name (the
  // file's name proposed), writes the file and the monthly report and says what was written.
  // The written rows show as sent. None when refused, cancelled or failed (the reason shown).
  std::optional<D6ExportOutcome> Write();
  // The same writing into `path`, the report beside it, without the dialog and the closing
  // message (no window).
  std::optional<D6ExportOutcome> WriteTo(const std::string& path);
  // The folder of the last "Запис".
  const std::string& ExportFolder() const { return export_folder_; }

  // What follows a written file (the window opens the print screen "Печат" with it). Without
  // it "Запис" ends with WrittenMessage.
  using AfterWrite = std::function<void(const D6ExportOutcome&)>;
  void set_after_write(AfterWrite after_write) { after_write_ = std::move(after_write); }

  // The count, the file and the report, said after a "Запис" that nothing follows.
  static std::string WrittenMessage(const D6ExportOutcome& outcome);

 private:
  struct ListRow {
    D6ExportRow row;
    bool ticked = false;
    bool Sent() const { return row.sent; }
    void MarkSent() { row.sent = true; }
  };

  std::optional<D6ExportOutcome> WriteFile(const std::string& path, const std::string& folder);
  void ShowDbError(const DbError& e);

  Database& db_;
  Employer current_;
  std::string output_folder_;
  Prompter& prompter_;
  std::vector<std::string> members_;
  TickList<ListRow> rows_;
  ListSort sort_;
  std::string export_folder_;
  AfterWrite after_write_;
};

}  // namespace tarv
