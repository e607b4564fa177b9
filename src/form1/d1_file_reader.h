// Reading a form 1 submission file: the whole file in memory, its lines judged in batches by
// the record checks, and the statistics per month. No user interaction: the screen, the
// command line and the benchmark drive it.
//
// The lines of a batch are checked on one thread or on several: each worker checks a chunk
// of lines with a checker of its own, and what depends on the order of the file (the year of
// the records before, the conflicts with earlier records, the statistics, the end of the
// reading) is settled in file order on the calling thread, chunk by chunk as soon as each is
// checked, while the other workers check the chunks after it. The verdicts, the
// statistics and everything derived from them do not depend on the number of threads.
//
// Memory: the file's bytes, 16 bytes per line, an index of 10 bytes per line for the conflict
// check, and the codes of the records that have any.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "form1/d1_record_checks.h"
#include "platform/file_access.h"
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

// Why one line makes the file's format invalid.
struct D1FormatFault {
  enum class Kind : uint8_t {
    kTooFewCommas,  // fewer than ten commas: the reading ends
    kNoValidYear,   // the year failed its rule, so the line has no layout
    kCommasOfYear,  // the number of commas differs from the layout of the record's year
    kOtherLayout,   // a record of another layout than the file's: the reading ends
    kCutShort,      // the line ends before its last field: the reading ends
  };
  int64_t line = 0;  // from 1
  Kind kind = Kind::kTooFewCommas;
  int commas = 0;
  int expected = 0;   // kTooFewCommas: 10; kCommasOfYear: the commas of the year's layout
  int year = 0;       // kCommasOfYear, kOtherLayout: the record's year
  int file_year = 0;  // kOtherLayout: the year of the first record, whose layout the file has
  // The bytes after an end-of-file byte 0x1A within the line (at most 16), when it has one.
  std::string after_end_byte;
  bool has_end_byte = false;
};

class D1FileReader;

// The records of a reader as a list of CheckedRecord values (each one put together from the
// compact form the reader keeps).
class D1RecordList {
 public:
  class Iterator {
   public:
    Iterator(const D1FileReader* reader, size_t index) : reader_(reader), index_(index) {}
    CheckedRecord operator*() const;
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const D1FileReader* reader_;
    size_t index_;
  };
  explicit D1RecordList(const D1FileReader* reader) : reader_(reader) {}
  size_t size() const;
  bool empty() const { return size() == 0; }
  CheckedRecord operator[](size_t index) const;
  CheckedRecord at(size_t index) const;
  Iterator begin() const { return {reader_, 0}; }
  Iterator end() const { return {reader_, size()}; }

 private:
  const D1FileReader* reader_;
};

class D1FileReader {
 public:
  // `current_year` is the last year a record may have; the statistics run from 2003 to it.
  D1FileReader(ReferenceCache& cache, int current_year);
  ~D1FileReader();
  D1FileReader(const D1FileReader&) = delete;
  D1FileReader& operator=(const D1FileReader&) = delete;

  // The threads that check the lines: 1 checks them on the calling thread; more start that
  // many workers for each batch large enough to share (the calling thread is one of them).
  // 0 means the machine's hardware threads. Takes effect from the next batch.
  void SetThreads(int threads);
  int Threads() const { return threads_; }

  // Takes the file's bytes and counts its lines; the previous file is forgotten. A line ends
  // with CR LF, or with LF in a file without CR LF. The end-of-file byte 0x1A after the last
  // line end is no line; any other text after it is a last line of its own.
  void Load(FileBytes bytes);
  void Load(std::string_view bytes) { Load(FileBytes(bytes)); }

  int64_t LineCount() const { return line_count_; }
  int64_t LinesDone() const { return lines_done_; }
  // Lines per batch: 1% of the lines, at least one.
  int64_t BatchSize() const;
  // Judges the next batch of lines; false once reading is over (every line read, or a
  // structural error ended it). A database failure raises DbError (from any worker).
  bool ProcessBatch();
  bool Done() const { return done_; }
  // Percentage of the lines read.
  int Percent() const;

  // A structural error was found: too few commas, a wrong number of commas for the year, a
  // record of another layout or a truncated line.
  bool InvalidFormat() const { return invalid_format_; }
  // The lines that made the format invalid, in file order (at most kMaxFormatFaults of them;
  // FormatFaultCount() counts them all).
  static constexpr size_t kMaxFormatFaults = 100;
  const std::vector<D1FormatFault>& FormatFaults() const { return format_faults_; }
  int64_t FormatFaultCount() const { return format_fault_count_; }
  // The last line of the file has no line end (it is read all the same).
  bool EndsWithoutLineEnd() const { return ends_without_line_end_; }
  // The file begins with the UTF-8 byte order mark.
  bool ByteOrderMark() const { return byte_order_mark_; }
  // The records whose names failed their rule because they are written in UTF-8.
  int64_t Utf8Records() const { return utf8_records_; }

  bool FundMode() const { return fund_mode_; }
  // The year of the first record that reached its layout (0 before).
  int FirstYear() const { return first_year_; }

  D1RecordList Records() const { return D1RecordList(this); }
  size_t RecordCount() const { return records_.size(); }
  CheckedRecord Record(size_t index) const;
  // The month a record was read with (0 when its rule failed or it was not read).
  int RecordMonth(size_t index) const { return static_cast<int>(records_.at(index).offset_month & 15); }
  size_t RejectedCount() const { return rejected_; }
  std::string_view Line(const CheckedRecord& record) const;
  // The stored fields of record `index` (see DecodeD1Line).
  void Decode(size_t index, D1FileFields& out) const;

  // The statistics of a year from 2003 to the current year and a month 1..12; nullptr when the
  // month has no record.
  const D1MonthStats* Stats(int year, int month) const;
  int FirstStatsYear() const { return 2003; }
  int LastStatsYear() const { return current_year_; }
  // The records read whole whose month or year failed its rule (always rejected): they have
  // no month of their own.
  const D1MonthStats& WithoutPeriodStats() const { return without_period_; }
  // The database holds no reference tables for this month (it lies before the first change
  // date of the kinds' code list or of the social rules), so its records are judged without
  // them. Known once reading is done.
  bool NoReferenceData(int year, int month) const;

 private:
  struct LineSpan {
    uint64_t offset;
    uint32_t length;
  };
  struct LineResult;
  struct Worker;
  class ConflictIndex;
  // A record as kept: where its line is and what was read of it. Codes and failed fields are
  // kept in `details_` for the records that have any.
  struct StoredRecord {
    uint64_t offset_month;  // offset * 16 + the month read (0 when its rule failed)
    uint32_t length;
    uint16_t year;
    uint8_t reading;
    uint8_t flags;  // RecordFlag, and kHasDetail
  };
  struct Detail {
    uint32_t record;
    ErrorCodes codes;
    D1FieldSet failed;
  };
  static constexpr uint8_t kHasDetail = 128;

  void Prepare();
  void PrepareChecker(D1RecordChecker& checker) const;
  void CheckLine(D1RecordChecker& checker, const LineSpan& span, int assumed_last_year,
                 LineResult& out) const;
  void CheckChunk(Worker& worker, size_t first, size_t count, std::vector<LineResult>& out);
  void CheckInParallel(size_t count);
  void Settle(LineResult& result);
  void AddFault(const LineResult& result, int64_t line);
  void AddToStats(const LineResult& result, bool accepted);
  void FinishReading();
  bool NextLine(LineSpan& span);

  ReferenceCache& cache_;
  int current_year_;
  int threads_ = 1;
  D1RecordChecker checker_;
  std::mutex db_lock_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<std::vector<LineResult>> chunk_results_;

  FileBytes bytes_;
  bool crlf_ = false;
  uint64_t next_ = 0;  // where the next line starts
  uint64_t end_ = 0;   // where the lines end
  int64_t line_count_ = 0;
  int64_t lines_done_ = 0;
  bool done_ = true;
  bool prepared_ = false;

  // What the first records decide for the whole file.
  int file_variant_ = 0;
  int first_year_ = 0;
  bool fund_mode_ = false;
  bool fund_mode_decided_ = false;
  int code_list_year_ = 0, code_list_month_ = 0;

  int last_year_ = 0;  // of the nearest earlier record without code 158
  bool invalid_format_ = false;
  std::vector<D1FormatFault> format_faults_;
  int64_t format_fault_count_ = 0;
  bool ends_without_line_end_ = false;
  bool byte_order_mark_ = false;
  int64_t utf8_records_ = 0;
  size_t rejected_ = 0;

  std::vector<StoredRecord> records_;
  std::vector<Detail> details_;  // by record number, ascending
  std::unique_ptr<ConflictIndex> conflicts_;
  std::vector<LineSpan> batch_lines_;
  std::vector<LineResult> inline_results_;
  std::vector<D1MonthStats> stats_;  // (year - 2003) * 12 + month - 1
  std::vector<bool> no_reference_data_;
  D1MonthStats without_period_;
  D1FileFields key_scratch_[2];
};

}  // namespace tarv
