/*
 * Splits the ordered recap groups into blocks of consecutive groups that share month, year and
 * employer, then builds the window's three-column lines and correction notes from those blocks.
 * CsvText renders the same blocks again as semicolon-separated text with CRLF line ends, and Print
 * writes that text to a numbered file in the export folder. In every total, kind "14" is kept
 * apart from all other kinds.
 */
#include "form1/recap_window.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "form1/export_d1.h"
#include "platform/settings.h"
#include "platform/staged_file.h"
#include "text/cp1251.h"
#include "text/currency.h"
#include "text/format.h"

namespace tarv {
namespace {

// Kind "14" gets its own column and its own totals, separate from all other kinds.
constexpr const char* kKind14 = "14";

// A sum in hundredths with the currency of its period: "%.2f лв." up to 2025, "%.2f евро" after.
std::string RecapMoney(int64_t hundredths, int year, int month) {
  // Hundredths are turned back into an amount before formatting, so 8380 becomes 83.80 followed by
  // the currency name of the group's period.
  return FormatAmount(static_cast<double>(hundredths) / 100.0) + " " +
         std::string(CurrencyName(year, month));
}

// Output longer than the 64-byte buffer is cut short by snprintf.
std::string FormatTwo(const char* format, int a, int b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

// The employer's EIK as the notes print it: the number its digits make ("%d" of the EIK).
long long EikNumber(const std::string& eik) { return std::strtoll(eik.c_str(), nullptr, 10); }

// Blocks only join neighbouring groups, so the constructor relies on the groups arriving ordered
// by month and employer.
bool SameBlock(const RecapGroup& a, const RecapGroup& b) {
  return a.month == b.month && a.year == b.year && a.EIK == b.EIK;
}

}  // namespace

std::string RecapKindCell(const RecapGroup& group, int fund) {
  return "бр. дек с вид осигурен " + group.C12 + " - " + std::to_string(group.count) + " бр. – " +
         RecapMoney(group.funds[static_cast<size_t>(fund)], group.year, group.month);
}

CRecap::CRecap(std::vector<RecapGroup> groups, std::string submitter_eik, std::string output_folder)
    : groups_(std::move(groups)),
      submitter_eik_(std::move(submitter_eik)),
      output_folder_(std::move(output_folder)) {
  // Each pass extends `end` while the next group matches group i. Keys A, A, B give the blocks
  // {0,2} and {2,3}; no groups give no blocks and no lines.
  for (size_t i = 0; i < groups_.size();) {
    size_t end = i + 1;
    while (end < groups_.size() && SameBlock(groups_[i], groups_[end])) ++end;
    blocks_.push_back({i, end});
    i = end;
  }
  Build();
}

void CRecap::Build() {
  for (const Block& block : blocks_) {
    const RecapGroup& head = groups_[block.first];
    lines_.push_back({FormatTwo("Месец:%02d/%d", head.month, head.year), "", ""});
    lines_.push_back({"Осигурител:" + head.EIK, "", ""});

    std::array<int64_t, kRecapFundCount> others{}, kind14{};
    bool corrections = false;
    // For each fund there is a name line, and the kinds are laid out from it. Kind "14" goes into
    // column 2 of the name line. Other kinds fill column 1 from the name line downwards, adding
    // blank lines as needed. Kinds 01, 03 and 14 give 01 and 14 on the name line and 03 on the
    // next line.
    for (int f = 0; f < kRecapFundCount; ++f) {
      const size_t first_line = lines_.size();
      lines_.push_back({kRecapFundNames[f], "", ""});
      size_t next_other = first_line;
      for (size_t g = block.first; g < block.end; ++g) {
        const RecapGroup& group = groups_[g];
        corrections = corrections || group.corrections;
        if (group.C12 == kKind14) {
          lines_[first_line][2] = RecapKindCell(group, f);
          kind14[f] += group.funds[f];
        } else {
          // When next_other equals the line count, every line for this fund already holds a kind,
          // so a new line is added.
          if (next_other == lines_.size()) lines_.push_back({"", "", ""});
          lines_[next_other][1] = RecapKindCell(group, f);
          ++next_other;
          others[f] += group.funds[f];
        }
      }
    }
    // The kind "14" total column stays empty unless some fund of kind "14" has a non-zero sum.
    bool kind14_amount = false;
    for (int64_t u : kind14) kind14_amount = kind14_amount || u != 0;
    for (int f = 0; f < kRecapFundCount; ++f) {
      lines_.push_back(
          {std::string(kRecapFundNames[f]) + "-общо", RecapMoney(others[f], head.year, head.month),
           kind14_amount ? RecapMoney(kind14[f], head.year, head.month) : std::string()});
    }

    if (corrections) {
      // The "Забележка:" heading is added only before the first block with corrections; each such
      // block then adds its own text.
      if (notes_.empty()) notes_ = "Забележка:\r\n";
      notes_ += "  За месец " + std::to_string(head.month) + ", година " +
                std::to_string(head.year) + " и осигурител " + std::to_string(EikNumber(head.EIK)) +
                " се подават декларации с код за корекция и/или заличаване.\r\n"
                "Изчислените задължителни осигурителни вноски и/или вноски за фонд 'ГВРС' са "
                "определени само въз основа на посочените данни в тези декларации.\r\n";
    }
  }
}

// Unlike the window list, each fund here is one line holding every group's cell in block order,
// each cell followed by ";".
std::string CRecap::CsvText() const {
  std::string out;
  for (const Block& block : blocks_) {
    const RecapGroup& head = groups_[block.first];
    out += FormatTwo("Месец:%02d/%d\r\n", head.month, head.year);
    out += "Осигурител:" + head.EIK + "\r\n";
    std::array<int64_t, kRecapFundCount> others{}, kind14{};
    for (int f = 0; f < kRecapFundCount; ++f) {
      out += std::string(kRecapFundNames[f]) + ";";
      for (size_t g = block.first; g < block.end; ++g) {
        const RecapGroup& group = groups_[g];
        out += RecapKindCell(group, f) + ";";
        (group.C12 == kKind14 ? kind14 : others)[f] += group.funds[f];
      }
      out += "\r\n";
    }
    bool kind14_amount = false;
    for (int64_t u : kind14) kind14_amount = kind14_amount || u != 0;
    // Every total line ends its line; kind "14" puts its own total after the others'.
    for (int f = 0; f < kRecapFundCount; ++f) {
      out += std::string(kRecapFundNames[f]) + "-общо;" +
             RecapMoney(others[f], head.year, head.month) + ";";
      if (kind14_amount) out += RecapMoney(kind14[f], head.year, head.month) + ";";
      out += "\r\n";
    }
  }
  return out;
}

std::string CRecap::Print(Prompter& prompter) const {
  // If the dated export folder cannot be made, the installation message is shown and nothing is
  // written.
  const std::optional<std::string> made = CreateExportFolder(output_folder_);
  if (!made) {
    prompter.Error(kInstallationProblemMessage, kErrorCaption);
    return {};
  }
  const std::string& folder = *made;
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string path;
  // Tries the suffixes 00 to 99 and takes the first name not already present in the folder.
  for (int nn = 0; nn < 100; ++nn) {
    char name[96];
    std::snprintf(name, sizeof name, "REP_%s_D1_%02d.csv", submitter_eik_.c_str(), nn);
    const std::string candidate = JoinPath(folder, name);
    if (!fs::exists(candidate, ec)) {
      path = candidate;
      break;
    }
  }
  // All 100 names are already taken.
  if (path.empty()) {
    prompter.Error(kCannotCreateFileMessage, kErrorCaption);
    return {};
  }
  StagedFile file(path);
  // The UTF-8 report is converted to Windows-1251. Failure at opening, writing or committing shows
  // the same message and returns "".
  if (!file.ok() || !file.Write(Utf8ToCp1251(CsvText())) || !file.Commit()) {
    prompter.Error(kCannotCreateFileMessage, kErrorCaption);
    return {};
  }
  prompter.OpenForUser(path);
  return path;
}

}  // namespace tarv
