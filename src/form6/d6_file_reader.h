// Reading a form 6 submission file: the whole file in memory, its lines found in one scan and
// judged in batches by the line checks. No user interaction and no database: the screen, the
// command line, the benchmark and the fuzz target drive it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "form6/d6_line_checks.h"

namespace tarv {

// One line of the file. An accepted line keeps only where it is; a line with a code points
// at its finding.
struct D6FileLine {
  uint64_t offset = 0;
  uint32_t length = 0;
  int32_t finding = -1;  // index into Findings(), -1 for an accepted (or not yet read) line
};

class D6FileReader {
 public:
  explicit D6FileReader(int last_year) : checker_(last_year) {}

  // Takes the file's bytes and finds its lines; the previous file is forgotten. A line ends
  // with CR LF, or with LF in a file without any CR LF. The end-of-file byte 0x1A after the
  // last line end is no line; any other text after it is a last line of its own, read like
  // the others (a line cut short there fails its field count rather than vanishing unread).
  void Load(std::string bytes);

  int64_t LineCount() const { return static_cast<int64_t>(lines_.size()); }
  int64_t LinesDone() const { return static_cast<int64_t>(done_); }
  // Lines per batch: 1% of the lines, at least one.
  int64_t BatchSize() const;
  // Judges the next batch; false once every line is read.
  bool ProcessBatch();
  bool Done() const { return done_ >= lines_.size(); }
  // (lines done × 100) / lines; 100 for a file without lines.
  int Percent() const;

  size_t AcceptedCount() const { return accepted_; }
  size_t RejectedCount() const { return rejected_; }
  // Lines without 59 fields (code 7): neither accepted nor rejected.
  size_t UnreadCount() const { return unread_; }
  bool FundFile() const { return checker_.FundFile(); }
  int LastYear() const { return checker_.LastYear(); }

  // The lines read so far are the first LinesDone() of these.
  const std::vector<D6FileLine>& Lines() const { return lines_; }
  // The verdict of a line that has a code; nullptr for an accepted line.
  const D6LineVerdict* Finding(size_t line) const;
  bool HasErrors(size_t line) const { return Finding(line) != nullptr; }
  bool Rejected(size_t line) const;
  std::string_view LineText(size_t line) const;
  // Field `field` (0-based) of a read line as the list shows it: the trimmed text (a name
  // converted from the DOS code page) when it passed its check, else empty. Windows-1251.
  std::string ShownField(size_t line, int field) const;

 private:
  D6LineChecker checker_;
  std::string bytes_;
  std::vector<D6FileLine> lines_;
  std::vector<D6LineVerdict> findings_;
  size_t done_ = 0;
  size_t accepted_ = 0, rejected_ = 0, unread_ = 0;
  D6LineVerdict verdict_;
};

}  // namespace tarv
