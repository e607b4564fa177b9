/*
 * Drives the form 1 export screen: it resolves which employers are exported, loads their TARV1
 * rows for the chosen periods into a tickable list with each person's name, checks the ticked
 * rows, then writes the submission file or only sums the recap. Every path reads the shared
 * `rows_` list, so `SetMembers` and `LoadPeriods` must run before `Write`, `WriteTo` or
 * `Calculate`. `groups_` keeps the recap of the last successful write or calculation. Database
 * errors are caught and shown through the prompter rather than passed on.
 */
#include "form1/export_screen.h"

#include <algorithm>
#include <map>

#include "form1/d1_person.h"
#include "platform/settings.h"
#include "registers/employer_store.h"
#include "text/format.h"

namespace tarv {

// Stops at the first EIK with no employer. If the first employer is a fund member, every other one
// must have the same OK. If it is not, only one employer is allowed: for example, two employers
// that are not fund members get the refusal.
ExportEmployers ResolveExportEmployers(Database& db, const std::vector<std::string>& eiks) {
  ExportEmployers out;
  for (const std::string& eik : eiks) {
    std::optional<Employer> employer = FindEmployer(db, eik);
    if (!employer) {
      out.refusal = "Няма осигурител с ЕИК " + eik;
      return out;
    }
    out.employers.push_back(std::move(*employer));
  }
  if (out.employers.empty()) {
    out.refusal = "Не е посочен осигурител";
    return out;
  }
  const Employer& first = out.employers.front();
  if (first.IsFundMember()) {
    for (const Employer& e : out.employers) {
      if (e.OK != first.OK) {
        out.refusal = "Осигурителят " + e.EIK + " не е член на осигурителна каса " + first.OK;
        return out;
      }
    }
  } else if (out.employers.size() > 1) {
    out.refusal = "Няколко осигурители се посочват само за членове на една осигурителна каса";
  }
  return out;
}

CExport::CExport(Database& db, Employer current, std::string output_folder, Prompter& prompter)
    : db_(db),
      current_(std::move(current)),
      output_folder_(std::move(output_folder)),
      prompter_(prompter) {
  sort_.JoinColumns({1, 2});
}

CExport::CExport(CTARV1Doc& doc, Prompter& prompter)
    : CExport(doc.db(), doc.CurrentEmployer(), doc.OutputFolder(), prompter) {}

// Rows loaded for the earlier members no longer match, so the list and the year are reset.
void CExport::SetMembers(std::vector<std::string> eiks) {
  members_ = std::move(eiks);
  rows_.items().clear();
  last_year_ = 0;
}

std::vector<std::string> CExport::Employers() const {
  // Fund mode exports all members; employer mode exports only the current employer.
  if (FundMode()) return members_;
  return {current_.EIK};
}

void CExport::ShowDbError(const DbError& e) { prompter_.Error(e.ShownText(), kD1ExportCaption); }

// A database error is shown and gives an empty period list.
std::vector<D1Period> CExport::OfferedPeriods() {
  try {
    return LoadD1Periods(db_, Employers());
  } catch (const DbError& e) {
    ShowDbError(e);
    return {};
  }
}

std::vector<D1Period> CExport::OfferedPeriodsOf(
    const std::vector<std::pair<int, int>>& year_months) {
  return PeriodsOfNumbers(OfferedPeriods(), year_months);
}

bool CExport::LoadPeriods(const std::vector<D1Period>& periods) {
  // Clearing comes first, so every failure below leaves an empty list and year 0.
  rows_.items().clear();
  last_year_ = 0;
  std::vector<ExportRow> rows;
  try {
    rows = LoadExportRows(db_, Employers(), periods);
  } catch (const DbError& e) {
    ShowDbError(e);
    return false;
  }
  rows_.items().reserve(rows.size());
  std::map<std::string, std::string> names;
  try {
    for (auto& r : rows) {
      // Each EGN is looked up only once. A person who is not found keeps the empty name and is not
      // asked for again.
      auto [it, fresh] = names.try_emplace(r.EGN);
      if (fresh) {
        if (const auto person = LoadD1Person(db_, r.EGN)) {
          it->second = person->FAMILY + " " + person->INITIALS;
        }
      }
      rows_.items().push_back({std::move(r), false, it->second});
    }
  } catch (const DbError& e) {
    // A failure partway through drops the rows already added, so the list is never half loaded.
    rows_.items().clear();
    ShowDbError(e);
    return false;
  }
  // The year comes from the last period given. For example, YEAR "2021" gives 2021.
  if (!periods.empty()) last_year_ = static_cast<int>(ParseCDouble(periods.back().YEAR));
  return true;
}

std::string CExport::CellText(size_t row, int column) const {
  const ListRow& r = rows_.at(row);
  std::string text = r.row.Text(column);
  // Only the EGN column carries the name, after two spaces. The other columns pass through
  // ShownTimeStamp.
  if (column == kExportEgnColumn && !r.name.empty()) return text + "  " + r.name;
  return ShownTimeStamp(text);
}

std::vector<ExportRow> CExport::TickedRows() const {
  std::vector<ExportRow> out;
  for (const ListRow& r : rows_.items()) {
    if (r.ticked) out.push_back(r.row);
  }
  return out;
}

// Shows the refusal itself. On success it returns the layout variant, which is 0 for an empty
// selection.
std::optional<int> CExport::PreCheck() {
  const ExportSelectionCheck check = CheckExportSelection(TickedRows());
  if (!check.ok()) {
    prompter_.Error(check.message, kD1ExportCaption);
    return std::nullopt;
  }
  return check.variant;
}

std::optional<SubmissionResult> CExport::Write() {
  const std::optional<int> variant = PreCheck();
  if (!variant) return std::nullopt;

  const std::optional<std::string> made = CreateExportFolder(output_folder_);
  if (!made) {
    prompter_.Error(kInstallationProblemMessage, kD1ExportCaption);
    return std::nullopt;
  }
  const std::string folder = *made;
  export_folder_ = folder;

  // Suggests the variant's file name, built from the submitter's EIK, inside the created folder. A
  // cancelled dialog writes nothing.
  const std::optional<std::string> path =
      prompter_.SaveFileName("Save file", "Text file (*.txt)|*.txt|All Files (*.*)|*.*||",
                             JoinPath(folder, D1FileName(*variant, SubmitterEik())));
  if (!path) return std::nullopt;

  std::optional<SubmissionResult> result = WriteFile(*path);
  // A registered after-write handler replaces the default count-and-path message.
  if (result && after_write_) {
    after_write_(*result);
  } else if (result) {
    prompter_.Message(WrittenMessage(*result, *path), kD1ExportCaption, MessageIcon::kInformation);
  }
  return result;
}

std::optional<SubmissionResult> CExport::WriteTo(const std::string& path) {
  // Skips folder creation and the file dialog; the caller gives the path directly.
  if (!PreCheck()) return std::nullopt;
  return WriteFile(path);
}

std::optional<SubmissionResult> CExport::WriteFile(const std::string& path) {
  // Cleared first, so a failed write leaves no recap from an earlier run.
  groups_.clear();
  SubmissionResult result;
  try {
    result = WriteSubmissionFile(db_, rows_.TickedIds(), path, Mode());
  } catch (const DbError& e) {
    ShowDbError(e);
    return std::nullopt;
  }
  if (!result.written) {
    // An empty refusal means a system failure, which is shown with the generic cannot-create
    // message.
    prompter_.Error(result.refusal.empty() ? std::string(kCannotCreateFileMessage) : result.refusal,
                    kD1ExportCaption);
    return std::nullopt;
  }
  // The list shows the written rows as sent; order and ticks stay.
  rows_.MarkWritten(result.written_ids);
  groups_ = result.groups;
  return result;
}

std::optional<std::vector<RecapGroup>> CExport::Calculate() {
  // Cleared before the check, so a refused selection also leaves no recap.
  groups_.clear();
  if (!PreCheck()) return std::nullopt;
  try {
    groups_ = SumExportRecap(db_, rows_.TickedIds());
  } catch (const DbError& e) {
    ShowDbError(e);
    return std::nullopt;
  }
  return groups_;
}

std::string CExport::WrittenMessage(const SubmissionResult& result, const std::string& path) {
  return "Брой записани декларации: " + std::to_string(result.records) + "\r\nФайл: " + path;
}

}  // namespace tarv
