#include "form6/export_screen.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "form6/d6_rules.h"
#include "platform/settings.h"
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
  rows_.clear();
}

std::vector<std::string> CExport6::Employers() const {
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
  const std::vector<D6Period> offered = OfferedPeriods();
  std::vector<D6Period> chosen;
  for (const auto& [year, month] : year_months) {
    for (const D6Period& o : offered) {
      if (ParseCDouble(o.YEAR) == year && ParseCDouble(o.MONTH) == month &&
          std::find(chosen.begin(), chosen.end(), o) == chosen.end()) {
        chosen.push_back(o);
      }
    }
  }
  return chosen;
}

bool CExport6::AcceptPeriods(const std::vector<D6Period>& chosen) {
  if (!Linked()) return true;
  for (const D6Period& p : chosen) {
    if (p.YEAR != chosen.front().YEAR) {
      prompter_.Error(kD6DifferentYearsMessage, kPeriodCaption);
      return false;
    }
  }
  return true;
}

bool CExport6::LoadPeriods(const std::vector<D6Period>& periods) {
  rows_.clear();
  std::vector<D6ExportRow> rows;
  try {
    rows = LoadD6ExportRows(db_, Employers(), periods);
  } catch (const DbError& e) {
    ShowDbError(e);
    return false;
  }
  rows_.reserve(rows.size());
  for (auto& r : rows) rows_.push_back({std::move(r), false});
  return true;
}

std::string CExport6::CellText(size_t row, int column) const {
  const std::string text = rows_.at(row).row.Text(column);
  return column == 18 || column == 19 ? ShownTimeStamp(text) : text;
}

void CExport6::SetTicked(size_t row, bool ticked, const std::vector<size_t>& selected) {
  rows_.at(row).ticked = ticked;
  if (std::find(selected.begin(), selected.end(), row) == selected.end()) return;
  for (size_t s : selected) {
    if (s < rows_.size()) rows_[s].ticked = ticked;
  }
}

void CExport6::TickAll() {
  for (auto& r : rows_) r.ticked = true;
}

void CExport6::TickUnsent() {
  for (auto& r : rows_) {
    if (!r.row.sent) r.ticked = true;
  }
}

void CExport6::UntickAll() {
  for (auto& r : rows_) r.ticked = false;
}

size_t CExport6::TickedCount() const {
  return static_cast<size_t>(
      std::count_if(rows_.begin(), rows_.end(), [](const ListRow& r) { return r.ticked; }));
}

bool CExport6::CanTickAll() const {
  return std::any_of(rows_.begin(), rows_.end(), [](const ListRow& r) { return !r.ticked; });
}

bool CExport6::CanTickUnsent() const {
  return std::any_of(rows_.begin(), rows_.end(),
                     [](const ListRow& r) { return !r.ticked && !r.row.sent; });
}

void CExport6::SortBy(int column) {
  std::vector<std::vector<std::string>> texts;
  texts.reserve(rows_.size());
  for (const ListRow& r : rows_) {
    std::vector<std::string> cells;
    cells.reserve(kD6ExportColumnCount);
    for (int c = 0; c < kD6ExportColumnCount; ++c) cells.push_back(r.row.Text(c));
    texts.push_back(std::move(cells));
  }
  const std::vector<size_t> order = sort_.Click(column, texts);
  std::vector<ListRow> sorted;
  sorted.reserve(rows_.size());
  for (size_t i : order) sorted.push_back(std::move(rows_[i]));
  rows_ = std::move(sorted);
}

std::optional<D6ExportOutcome> CExport6::Write() {
  namespace fs = std::filesystem;
  const std::string folder = JoinPath(output_folder_, ExportFolderDate(std::time(nullptr)));
  std::error_code ec;
  fs::create_directory(folder, ec);
  if (ec && !fs::is_directory(folder)) {
    prompter_.Error(kD6InstallationProblemMessage, kD6Caption);
    return std::nullopt;
  }
  export_folder_ = folder;

  const std::optional<std::string> path =
      prompter_.SaveFileName("Save file", "Text file (*.txt)|*.txt|All Files (*.*)|*.*||",
                             JoinPath(folder, D6FileName(SubmitterId())));
  if (!path) return std::nullopt;

  std::optional<D6ExportOutcome> outcome = WriteFile(*path, folder);
  if (outcome && after_write_) {
    after_write_(*outcome);
  } else if (outcome) {
    prompter_.Message(WrittenMessage(*outcome), kD6Caption, MessageIcon::kInformation);
  }
  return outcome;
}

std::optional<D6ExportOutcome> CExport6::WriteTo(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return WriteFile(path, folder.empty() ? std::string(".") : folder);
}

std::optional<D6ExportOutcome> CExport6::WriteFile(const std::string& path,
                                                   const std::string& folder) {
  std::vector<int64_t> ids;
  for (const ListRow& r : rows_) {
    if (r.ticked) ids.push_back(r.row.ID);
  }
  D6ExportOutcome outcome;
  try {
    outcome.file = WriteD6File(db_, ids, path, Mode());
  } catch (const DbError& e) {
    ShowDbError(e);
    return std::nullopt;
  }
  if (!outcome.file.written) {
    prompter_.Error(outcome.file.refusal.empty() ? std::string(kD6CannotCreateFileMessage)
                                                 : outcome.file.refusal,
                    kD6Caption);
    return std::nullopt;
  }
  outcome.path = path;
  // The list shows the written rows as sent; order and ticks stay.
  std::vector<int64_t> written = outcome.file.written_ids;
  std::sort(written.begin(), written.end());
  for (ListRow& r : rows_) {
    if (std::binary_search(written.begin(), written.end(), r.row.ID)) r.row.sent = true;
  }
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
