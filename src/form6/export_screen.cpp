/*
 * Lists a set of form 6 declarations with check marks and writes the checked ones to a submission
 * file and a monthly report. The list belongs to the current employer or, when it is a fund's
 * member, to the members chosen through SetMembers. SetMembers empties the list, so periods are
 * offered, accepted and loaded only after the members are set. Write and WriteTo both go through
 * WriteFile, which calls WriteD6File, marks the written rows as sent in the list and then writes
 * the report.
 */
#include "form6/export_screen.h"

#include <algorithm>
#include <filesystem>

#include "form6/d6_rules.h"
#include "text/format.h"

namespace tarv {

CExport6::CExport6(Database& db, Employer current, std::string output_folder, Prompter& prompter)
    : db_(db),
      current_(std::move(current)),
      output_folder_(std::move(output_folder)),
      prompter_(prompter) {}

CExport6::CExport6(CTARV1Doc& doc, Prompter& prompter)
    : CExport6(doc.db(), doc.CurrentEmployer(), doc.OutputFolder(), prompter) {}

void CExport6::SetMembers(std::vector<std::string> eiks) {
  members_ = std::move(eiks);
  rows_.items().clear();
}

std::vector<std::string> CExport6::Employers() const {
  // When linked, only the chosen members are listed, never the current employer; before members
  // are chosen this is empty.
  if (Linked()) return members_;
  return {current_.EIK};
}

void CExport6::ShowDbError(const DbError& e) { prompter_.Error(e.ShownText(), kD6Caption); }

std::vector<D6Period> CExport6::OfferedPeriods() {
  try {
    return LoadD6Periods(db_, Employers());
  } catch (const DbError& e) {
    ShowDbError(e);
    return {};
  }
}

std::vector<D6Period> CExport6::OfferedPeriodsOf(
    const std::vector<std::pair<int, int>>& year_months) {
  // The periods to pick from are the ones offered for the current employers, so a number pair with
  // no stored declaration gives no period.
  return PeriodsOfNumbers(OfferedPeriods(), year_months);
}

bool CExport6::AcceptPeriods(const std::vector<D6Period>& chosen) {
  if (!Linked()) return true;
  for (const D6Period& p : chosen) {
    // Every period is compared with the first, so an empty choice passes.
    if (p.YEAR != chosen.front().YEAR) {
      prompter_.Error(kD6DifferentYearsMessage, kPeriodCaption);
      return false;
    }
  }
  return true;
}

bool CExport6::LoadPeriods(const std::vector<D6Period>& periods) {
  // The list is emptied before the query, so a failure leaves it empty rather than stale.
  rows_.items().clear();
  std::vector<D6ExportRow> rows;
  try {
    rows = LoadD6ExportRows(db_, Employers(), periods);
  } catch (const DbError& e) {
    ShowDbError(e);
    return false;
  }
  rows_.items().reserve(rows.size());
  for (auto& r : rows) rows_.items().push_back({std::move(r), false});
  return true;
}

std::string CExport6::CellText(size_t row, int column) const {
  const std::string text = rows_.at(row).row.Text(column);
  // Columns 18 and 19 hold the stored creation and change stamps.
  return column == 18 || column == 19 ? ShownTimeStamp(text) : text;
}

std::optional<D6ExportOutcome> CExport6::Write() {
  const std::optional<std::string> made = CreateExportFolder(output_folder_);
  if (!made) {
    prompter_.Error(kInstallationProblemMessage, kD6Caption);
    return std::nullopt;
  }
  const std::string folder = *made;
  // Kept before the dialog, so a cancelled "Запис" still records today's folder.
  export_folder_ = folder;

  const std::optional<std::string> path =
      prompter_.SaveFileName("Save file", "Text file (*.txt)|*.txt|All Files (*.*)|*.*||",
                             JoinPath(folder, D6FileName(SubmitterId())));
  if (!path) return std::nullopt;

  // WriteFile shows its own refusal or failure and returns none then.
  std::optional<D6ExportOutcome> outcome = WriteFile(*path, folder);
  // A set after_write_ takes the place of the closing message.
  if (outcome && after_write_) {
    after_write_(*outcome);
  } else if (outcome) {
    prompter_.Message(WrittenMessage(*outcome), kD6Caption, MessageIcon::kInformation);
  }
  return outcome;
}

std::optional<D6ExportOutcome> CExport6::WriteTo(const std::string& path) {
  // A bare file name has no parent, so the report then goes to the working directory.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return WriteFile(path, folder.empty() ? std::string(".") : folder);
}

std::optional<D6ExportOutcome> CExport6::WriteFile(const std::string& path,
                                                   const std::string& folder) {
  // Only the checked rows, in the list's current order.
  const std::vector<int64_t> ids = rows_.TickedIds();
  D6ExportOutcome outcome;
  try {
    outcome.file = WriteD6File(db_, ids, path, Mode());
  } catch (const DbError& e) {
    ShowDbError(e);
    return std::nullopt;
  }
  if (!outcome.file.written) {
    // An empty refusal means a file or system failure, shown with the generic message.
    prompter_.Error(outcome.file.refusal.empty() ? std::string(kCannotCreateFileMessage)
                                                 : outcome.file.refusal,
                    kD6Caption);
    return std::nullopt;
  }
  outcome.path = path;
  // The list shows the written rows as sent; order and ticks stay.
  rows_.MarkWritten(outcome.file.written_ids);
  // A report that cannot be made leaves report_path empty but does not undo the written file.
  outcome.report_path = WriteD6Report(folder, SubmitterId(), outcome.file.summary);
  return outcome;
}

std::string CExport6::WrittenMessage(const D6ExportOutcome& outcome) {
  std::string text = "Брой записани декларации: " + std::to_string(outcome.file.declarations) +
                     "\r\nФайл: " + outcome.path;
  if (!outcome.report_path.empty()) text += "\r\nСправка: " + outcome.report_path;
  return text;
}

}  // namespace tarv
