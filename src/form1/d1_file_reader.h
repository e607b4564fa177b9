// Reading a form 1 submission file: the whole file in memory, its lines judged in batches by
// the record checks, and the statistics per month. No user interaction: the screen, the
// command line and the benchmark drive it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "form1/d1_record_checks.h"
#include "store/reference_tables.h"

namespace tarv {

// The figures of one month: accepted and rejected records with the sums of their field 21,
// the same for corrections ("1") and the counts of deleting declarations ("8").
struct D1MonthStats {
  int accepted = 0, rejected = 0;
  double accepted_sum = 0, rejected_sum = 0;
  int accepted_corrections = 0, rejected_corrections = 0;
  double accepted_corrections_sum = 0, rejected_corrections_sum = 0;
  int accepted_deleting = 0, rejected_deleting = 0;

  int Records() const { return accepted + rejected; }
};

class D1FileReader {
 public:
  // `current_year` is the last year a record may have; the statistics run from 2003 to it.
  D1FileReader(ReferenceCache& cache, int current_year);

  // Takes the file's bytes and counts its lines; the previous file is forgotten. A line ends
  // with CR LF, or with LF in a file without CR LF. The end-of-file byte 0x1A after the last
  // line end is no line; any other text after it is a last line of its own.
  void Load(std::string bytes);

  int64_t LineCount() const { return line_count_; }
  int64_t LinesDone() const { return lines_done_; }
  // Lines per batch: 1% of the lines, at least one.
  int64_t BatchSize() const;
  // Judges the next batch of lines; false once reading is over (every line read, or a
  // structural error ended it).
  bool ProcessBatch();
  bool Done() const { return done_; }
  // Percentage of the lines read.
  int Percent() const;

  // A structural error was found: too few commas, a wrong number of commas for the year, a
  // record of another layout or a truncated line.
  bool InvalidFormat() const { return invalid_format_; }
  bool FundMode() const { return checker_.FundMode(); }
  // The year of the first record that reached its layout (0 before).
  int FirstYear() const { return first_year_; }

  const std::vector<CheckedRecord>& Records() const { return records_; }
  size_t RejectedCount() const { return rejected_; }
  std::string_view Line(const CheckedRecord& record) const;
  // The stored fields of record `index` (see DecodeD1Line).
  void Decode(size_t index, D1FileFields& out) const;

  // The statistics of a year from 2003 to the current year and a month 1..12; nullptr when the
  // month has no record.
  const D1MonthStats* Stats(int year, int month) const;
  int FirstStatsYear() const { return 2003; }
  int LastStatsYear() const { return current_year_; }

 private:
  void ProcessLine(std::string_view line, uint64_t offset);
  ConflictKey KeyOf(uint32_t record);
  void AddToStats(const CheckedRecord& record, const D1FileFields& fields);

  int current_year_;
  D1RecordChecker checker_;
  std::string bytes_;
  bool crlf_ = false;
  uint64_t next_ = 0;  // where the next line starts
  uint64_t end_ = 0;   // where the lines end
  int64_t line_count_ = 0;
  int64_t lines_done_ = 0;
  bool done_ = true;
  bool invalid_format_ = false;
  int file_variant_ = 0;
  int first_year_ = 0;
  int last_year_ = 0;  // of the nearest earlier record without code 158
  size_t rejected_ = 0;
  std::vector<CheckedRecord> records_;
  std::vector<std::string_view> fields_;
  std::vector<D1MonthStats> stats_;  // (year - 2003) * 12 + month - 1
  D1FileFields key_fields_;          // the earlier record read back by KeyOf
};

}  // namespace tarv
