#include "form1/d1_file_reader.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace tarv {
namespace {

constexpr char kFileEndByte = '\x1A';
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The fewest lines a worker takes at a time and the most; a batch of fewer than two chunks is
// checked on the calling thread.
constexpr size_t kLeastChunkLines = 16;
constexpr size_t kMostChunkLines = 1024;

size_t CountCommas(std::string_view line) {
  return static_cast<size_t>(std::count(line.begin(), line.end(), ','));
}

// The position of the marker in a layout, or -1.
int MarkerPosition(std::span<const D1FileField> layout) {
  for (size_t i = 0; i < layout.size(); ++i) {
    if (layout[i] == D1FileField::kMarker) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// What a worker found in one line, settled later in file order.
struct D1FileReader::LineResult {
  enum class Outcome : uint8_t {
    kRead,    // the record was read whole
    kFormat,  // 158: the line has no layout; the reading goes on
    kEnds,    // 158: the reading ends with this line
  };
  CheckedRecord record;
  ErrorCodes before_end;  // the codes a conflicting record keeps
  uint64_t key_hash = 0;
  double income = 0;          // field 21
  int assumed_last_year = 0;  // the year of the records before, as this check took it
  int last_year_after = 0;    // the same after this record
  int year = 0, month = 0;    // as read (0 when the rule failed)
  int commas = 0;
  Outcome outcome = Outcome::kRead;
  D1FormatFault::Kind fault = D1FormatFault::Kind::kTooFewCommas;
  char correction = '\0';  // the correction code of a record in the conflict check
};

struct D1FileReader::Worker {
  std::unique_ptr<ReferenceCache> cache;
  std::unique_ptr<D1RecordChecker> checker;
};

// The earlier records of a file by their conflict key, one probe per record. A slot holds a
// 26-bit fingerprint of the key's hash, the order in which the correction codes "0", "1" and
// "8" last occurred with the key (all the conflict rules need), and the first record of the
// key; a fingerprint that matches is confirmed by reading that record's key again, so the
// answers are exact. Sized once for the file: 8 bytes a slot, 1.25 slots a record, in a block
// of huge pages (the probes land at random places of tens of megabytes); a slot of zeros is
// empty, so the block needs no filling.
class D1FileReader::ConflictIndex {
 public:
  explicit ConflictIndex(size_t records)
      : size_(records + records / 4 + 64),
        block_(size_ * sizeof(Slot)),
        slots_(static_cast<Slot*>(block_.data())) {}

  // Brings the slot of `hash` into the cache ahead of its CheckAndAdd.
  void Prefetch(uint64_t hash) const {
    __builtin_prefetch(&slots_[static_cast<size_t>(((hash >> 32) * size_) >> 32)]);
  }

  // The conflict code of the record (152, 153, 154 or 0) against the earlier records with the
  // same key, then records it. `same(earlier)` tells whether record `earlier` has its key.
  template <typename Same>
  int CheckAndAdd(uint64_t hash, char correction, uint32_t record, Same same) {
    const uint32_t id = CodeId(correction);
    if (id == 0) return 0;
    const uint32_t fingerprint = static_cast<uint32_t>(hash) & ~kOrderMask;
    size_t i = static_cast<size_t>(((hash >> 32) * size_) >> 32);
    for (;; i = i + 1 == size_ ? 0 : i + 1) {
      Slot& slot = slots_[i];
      if (slot.record_plus_one == 0) {
        slot.record_plus_one = record + 1;
        slot.state = fingerprint | id;
        return 0;
      }
      if ((slot.state & ~kOrderMask) == fingerprint && same(slot.record_plus_one - 1)) {
        const uint32_t order = slot.state & kOrderMask;
        slot.state = fingerprint | Touch(order, id);
        return Code(order, id);
      }
    }
  }

 private:
  struct Slot {
    uint32_t state;            // fingerprint in bits 6..31, order in bits 0..5
    uint32_t record_plus_one;  // the first record of the key plus one; 0: the slot is empty
  };
  static constexpr uint32_t kOrderMask = 0x3F;

  // "0" is 1, "1" is 2, "8" is 3; anything else takes no part.
  static uint32_t CodeId(char correction) {
    return correction == '0' ? 1 : correction == '1' ? 2 : correction == '8' ? 3 : 0;
  }
  // The order of last occurrences, most recent first, two bits each; `id` becomes the most
  // recent.
  static uint32_t Touch(uint32_t order, uint32_t id) {
    uint32_t out = id, shift = 2;
    for (int k = 0; k < 3; ++k) {
      const uint32_t earlier = (order >> (2 * k)) & 3;
      if (earlier != 0 && earlier != id) {
        out |= earlier << shift;
        shift += 2;
      }
    }
    return out;
  }
  // The nearest earlier code among `a` and `b`, or 0.
  static uint32_t NearestOf(uint32_t order, uint32_t a, uint32_t b) {
    for (int k = 0; k < 3; ++k) {
      const uint32_t earlier = (order >> (2 * k)) & 3;
      if (earlier == a || earlier == b) return earlier;
    }
    return 0;
  }
  // Walking back from the record: "0" meets an earlier "1" (154); "1" meets "0" (154) or "8"
  // (153) first; "8" meets "1" (153) or "8" (152) first. Other pairs are passed by.
  static int Code(uint32_t order, uint32_t id) {
    switch (id) {
      case 1:
        return NearestOf(order, 2, 2) ? 154 : 0;
      case 2:
        switch (NearestOf(order, 1, 3)) {
          case 1:
            return 154;
          case 3:
            return 153;
          default:
            return 0;
        }
      default:
        switch (NearestOf(order, 2, 3)) {
          case 2:
            return 153;
          case 3:
            return 152;
          default:
            return 0;
        }
    }
  }

  size_t size_;  // slots
  ZeroedBlock block_;
  Slot* slots_;
};

// ---------------------------------------------------------------------------------------------
// D1RecordList

size_t D1RecordList::size() const { return reader_->RecordCount(); }
CheckedRecord D1RecordList::operator[](size_t index) const { return reader_->Record(index); }
CheckedRecord D1RecordList::at(size_t index) const {
  if (index >= size()) throw std::out_of_range("record");
  return reader_->Record(index);
}
CheckedRecord D1RecordList::Iterator::operator*() const { return reader_->Record(index_); }

// ---------------------------------------------------------------------------------------------
// D1FileReader

D1FileReader::D1FileReader(ReferenceCache& cache, int current_year)
    : cache_(cache), current_year_(current_year), checker_(cache, current_year) {
  SetThreads(0);
}

D1FileReader::~D1FileReader() = default;

void D1FileReader::SetThreads(int threads) {
  if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
  threads_ = std::clamp(threads, 1, 64);
}

void D1FileReader::Load(FileBytes bytes) {
  bytes_ = std::move(bytes);
  records_.clear();
  details_.clear();
  stats_.assign(static_cast<size_t>(std::max(0, current_year_ - 2003 + 1)) * 12, D1MonthStats{});
  no_reference_data_.clear();
  without_period_ = D1MonthStats{};
  checker_.Reset();
  workers_.clear();
  prepared_ = false;
  file_variant_ = 0;
  first_year_ = 0;
  fund_mode_ = false;
  fund_mode_decided_ = false;
  code_list_year_ = code_list_month_ = 0;
  last_year_ = 0;
  invalid_format_ = false;
  format_faults_.clear();
  format_fault_count_ = 0;
  utf8_records_ = 0;
  rejected_ = 0;
  next_ = 0;
  lines_done_ = 0;

  const std::string_view all = bytes_.view();
  byte_order_mark_ = all.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
  crlf_ = all.find("\r\n") != std::string_view::npos;
  // Count the line ends in one pass over the bytes.
  line_count_ = 0;
  size_t after_last_end = 0;
  const char* base = all.data();
  for (size_t pos = 0; pos < all.size();) {
    const void* found = std::memchr(base + pos, '\n', all.size() - pos);
    if (!found) break;
    const size_t at = static_cast<size_t>(static_cast<const char*>(found) - base);
    pos = at + 1;
    if (crlf_ && (at == 0 || base[at - 1] != '\r')) continue;  // a bare LF inside a line
    ++line_count_;
    after_last_end = at + 1;
  }
  // What follows the last line end: the end-of-file byte, or a last line without its end,
  // which is read like any other (a record cut short there fails its layout).
  std::string_view rest = all.substr(after_last_end);
  while (!rest.empty() && (rest.back() == kFileEndByte || rest.back() == '\r'))
    rest.remove_suffix(1);
  end_ = after_last_end + rest.size();
  ends_without_line_end_ = !rest.empty();
  if (ends_without_line_end_) ++line_count_;
  // Every line that does not end the reading has ten commas at least, and a record in the
  // conflict check fifty at least: the sizes need not follow a count of empty lines.
  const size_t lines = static_cast<size_t>(line_count_);
  records_.reserve(std::min(lines, all.size() / 11 + 2));
  conflicts_ = std::make_unique<ConflictIndex>(std::min(lines, all.size() / 50 + 2));
  done_ = line_count_ == 0;
  if (done_) FinishReading();
}

int64_t D1FileReader::BatchSize() const { return std::max<int64_t>(1, line_count_ / 100); }

int D1FileReader::Percent() const {
  if (line_count_ == 0) return 100;
  return static_cast<int>(lines_done_ * 100 / line_count_);
}

bool D1FileReader::NextLine(LineSpan& span) {
  if (next_ >= end_) return false;
  const char* base = bytes_.view().data();
  uint64_t stop = end_, following = end_;
  for (uint64_t pos = next_; pos < end_;) {
    const void* found = std::memchr(base + pos, '\n', end_ - pos);
    if (!found) break;
    const uint64_t at = static_cast<uint64_t>(static_cast<const char*>(found) - base);
    pos = at + 1;
    if (crlf_) {
      if (at == next_ || base[at - 1] != '\r') continue;
      stop = at - 1;
    } else {
      stop = at;
    }
    following = at + 1;
    break;
  }
  span = {next_, static_cast<uint32_t>(stop - next_)};
  next_ = following;
  return true;
}

void D1FileReader::Prepare() {
  prepared_ = true;
  // The first records decide for the whole file: the code lists come with the first record
  // whose year passes, the layout and the fund mode with the first record of a layout.
  const uint64_t resume = next_;
  next_ = 0;
  thread_local std::vector<std::string_view> fields;
  LineSpan span{};
  while (NextLine(span)) {
    const std::string_view line = bytes_.view().substr(span.offset, span.length);
    const size_t commas = CountCommas(line);
    if (commas < 10) break;  // the reading ends here
    SplitD1Line(line, fields);
    CheckedRecord scratch;
    checker_.BeginRecord(scratch);
    checker_.CheckRecordField(D1FileField::kMonth, fields[0]);
    checker_.CheckRecordField(D1FileField::kYear, fields[1]);
    const int year = checker_.year();
    if (year != 0 && !checker_.CodeListsLoaded()) {
      code_list_year_ = year;
      code_list_month_ = checker_.month();
      checker_.LoadCodeLists(code_list_year_, code_list_month_);
    }
    if (year == 0 || static_cast<int>(commas) != D1ExpectedCommas(year)) continue;
    file_variant_ = D1FileVariant(year);
    first_year_ = year;
    const std::span<const D1FileField> layout = D1Layout(year);
    const int marker = MarkerPosition(layout);
    if (fields.size() >= layout.size() + 1 && marker >= 0) {
      fund_mode_decided_ = true;
      fund_mode_ = NormalizeFieldText(fields[static_cast<size_t>(marker)]).text == "999";
      checker_.DecideFundMode(fund_mode_);
    }
    break;
  }
  next_ = resume;
}

void D1FileReader::PrepareChecker(D1RecordChecker& checker) const {
  if (code_list_year_ != 0) checker.LoadCodeLists(code_list_year_, code_list_month_);
  if (fund_mode_decided_) checker.DecideFundMode(fund_mode_);
}

void D1FileReader::CheckLine(D1RecordChecker& checker, const LineSpan& span, int assumed_last_year,
                             LineResult& out) const {
  using Outcome = LineResult::Outcome;
  using Kind = D1FormatFault::Kind;
  out = LineResult{};
  CheckedRecord& record = out.record;
  record.offset = span.offset;
  record.length = span.length;
  out.assumed_last_year = out.last_year_after = assumed_last_year;
  const std::string_view line = bytes_.view().substr(span.offset, span.length);
  if (span.offset == 0 && byte_order_mark_) record.flags |= kByteOrderMark;
  thread_local std::vector<std::string_view> fields;
  out.commas = static_cast<int>(SplitD1Line(line, fields));
  auto format_fault = [&](Outcome outcome, Kind kind) {
    record.codes.Set(kCodeInvalidFormat);
    out.outcome = outcome;
    out.fault = kind;
  };
  if (out.commas < 10) return format_fault(Outcome::kEnds, Kind::kTooFewCommas);

  checker.BeginRecord(record);
  checker.CheckRecordField(D1FileField::kMonth, fields[0]);
  checker.CheckRecordField(D1FileField::kYear, fields[1]);
  record.reading = RecordReading::kPeriod;
  const int year = checker.year();
  record.year = static_cast<uint16_t>(year);
  out.year = year;
  out.month = checker.month();
  if (year == 0) return format_fault(Outcome::kFormat, Kind::kNoValidYear);
  if (out.commas != D1ExpectedCommas(year))
    return format_fault(Outcome::kFormat, Kind::kCommasOfYear);
  if (assumed_last_year != 0 && assumed_last_year != year) record.codes.Set(kCodeOtherYear);
  out.last_year_after = year;
  if (D1FileVariant(year) != file_variant_) return format_fault(Outcome::kEnds, Kind::kOtherLayout);
  const std::span<const D1FileField> layout = D1Layout(year);
  if (fields.size() < layout.size() + 1) return format_fault(Outcome::kEnds, Kind::kCutShort);

  for (size_t i = 2; i < layout.size(); ++i) checker.CheckRecordField(layout[i], fields[i]);
  checker.CheckRecordEnd(fields[layout.size()]);
  out.before_end = checker.CodesBeforeEnd();
  if (checker.Keyed()) {
    out.correction = checker.Correction();
    out.key_hash = ConflictKeyHash(checker.Key());
  }
  out.income = checker.fields().Number(D1FileField::kC21);
}

void D1FileReader::CheckChunk(Worker& worker, size_t first, size_t count,
                              std::vector<LineResult>& out) {
  out.resize(count);
  int last_year = last_year_;  // exact for the batch's first chunk, a guess for the others
  for (size_t i = 0; i < count; ++i) {
    CheckLine(*worker.checker, batch_lines_[first + i], last_year, out[i]);
    last_year = out[i].last_year_after;
    if (out[i].outcome == LineResult::Outcome::kEnds) {
      out.resize(i + 1);
      return;
    }
  }
}

void D1FileReader::CheckInParallel(size_t count) {
  // Many chunks a worker, so that one slow chunk does not hold the others up and the last
  // chunk of the batch, which the settling waits for, is short.
  const size_t chunk_lines =
      std::clamp(count / (static_cast<size_t>(threads_) * 16), kLeastChunkLines, kMostChunkLines);
  const size_t chunks = (count + chunk_lines - 1) / chunk_lines;
  const size_t threads = std::min<size_t>(static_cast<size_t>(threads_), chunks);
  while (workers_.size() < threads) {
    auto worker = std::make_unique<Worker>();
    worker->cache = std::make_unique<ReferenceCache>(cache_.db());
    worker->cache->SetDatabaseLock(&db_lock_);
    worker->checker = std::make_unique<D1RecordChecker>(*worker->cache, current_year_);
    PrepareChecker(*worker->checker);
    workers_.push_back(std::move(worker));
  }
  if (chunk_results_.size() < chunks) chunk_results_.resize(chunks);
  // The state of each chunk: 0 not checked yet, 1 checked, 2 never to be checked (a worker
  // failed). The calling thread settles the chunks in file order as soon as each is checked,
  // while the helpers check the chunks after it.
  enum : uint8_t { kPending, kChecked, kAbandoned };
  std::unique_ptr<std::atomic<uint8_t>[]> state(new std::atomic<uint8_t>[chunks]);
  for (size_t k = 0; k < chunks; ++k) state[k].store(kPending, std::memory_order_relaxed);
  std::atomic<size_t> next_chunk{0};
  std::mutex error_lock;
  std::exception_ptr error;
  auto check_chunk = [&](Worker& worker, size_t k) {
    const size_t first = k * chunk_lines;
    CheckChunk(worker, first, std::min(chunk_lines, count - first), chunk_results_[k]);
    state[k].store(kChecked, std::memory_order_release);
    state[k].notify_one();
  };
  auto abandon = [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      uint8_t pending = kPending;
      state[k].compare_exchange_strong(pending, kAbandoned);
      state[k].notify_one();
    }
  };
  auto help = [&](Worker& worker) {
    size_t k = chunks;
    try {
      while ((k = next_chunk.fetch_add(1)) < chunks) check_chunk(worker, k);
    } catch (...) {
      {
        std::lock_guard<std::mutex> guard(error_lock);
        if (!error) error = std::current_exception();
      }
      // The calling thread must not wait for this chunk nor for those no one will take.
      abandon(std::min(next_chunk.exchange(chunks), chunks), chunks);
      abandon(k, k + 1);
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(help, std::ref(*workers_[t]));
  try {
    for (size_t settled = 0; settled < chunks && !done_;) {
      const uint8_t now = state[settled].load(std::memory_order_acquire);
      if (now == kAbandoned) break;
      if (now == kChecked) {
        std::vector<LineResult>& results = chunk_results_[settled++];
        for (size_t i = 0; i < results.size() && !done_; ++i) {
          if (i + 8 < results.size()) conflicts_->Prefetch(results[i + 8].key_hash);
          Settle(results[i]);
        }
        continue;
      }
      if (const size_t k = next_chunk.fetch_add(1); k < chunks) {
        check_chunk(*workers_[0], k);
      } else {
        state[settled].wait(kPending, std::memory_order_acquire);
      }
    }
  } catch (...) {
    std::lock_guard<std::mutex> guard(error_lock);
    if (!error) error = std::current_exception();
  }
  next_chunk = chunks;  // the reading ended or failed: the helpers stop after their chunk
  for (std::thread& helper : helpers) helper.join();
  if (error) std::rethrow_exception(error);
}

bool D1FileReader::ProcessBatch() {
  if (done_) return false;
  if (!prepared_) Prepare();
  batch_lines_.clear();
  LineSpan span{};
  for (int64_t n = BatchSize(); n > 0 && NextLine(span); --n) batch_lines_.push_back(span);
  const size_t count = batch_lines_.size();
  if (threads_ > 1 && count >= 2 * kLeastChunkLines) {
    CheckInParallel(count);
  } else {
    // One line at a time, each settled before the next is checked.
    for (size_t i = 0; i < count && !done_; ++i) {
      inline_results_.resize(1);
      CheckLine(checker_, batch_lines_[i], last_year_, inline_results_[0]);
      Settle(inline_results_[0]);
    }
  }
  if (count == 0 || lines_done_ >= line_count_) done_ = true;
  if (done_) FinishReading();
  return !done_;
}

void D1FileReader::Settle(LineResult& result) {
  using Outcome = LineResult::Outcome;
  if (result.assumed_last_year != last_year_) {
    // A worker guessed the year of the records before its chunk wrongly: check again.
    CheckLine(checker_, {result.record.offset, result.record.length}, last_year_, result);
  }
  const uint32_t number = static_cast<uint32_t>(records_.size());
  ++lines_done_;
  CheckedRecord& r = result.record;
  last_year_ = result.last_year_after;
  if (result.outcome != Outcome::kRead) {
    invalid_format_ = true;
    AddFault(result, static_cast<int64_t>(number) + 1);
    if (result.outcome == Outcome::kEnds) done_ = true;
    // A record whose year failed has no period: it is counted where no rejected record is lost.
    if (result.fault == D1FormatFault::Kind::kNoValidYear) AddToStats(result, false);
  } else {
    if (result.correction != '\0') {
      const std::string_view line = Line(r);
      const int conflict = conflicts_->CheckAndAdd(
          result.key_hash, result.correction, number, [&](uint32_t earlier) {
            const CheckedRecord other = Record(earlier);
            return DecodeConflictKey(Line(other), other, key_scratch_[0]) ==
                   DecodeConflictKey(line, r, key_scratch_[1]);
          });
      if (conflict != 0) {
        // Rejected at once: the checks after the conflict do not count.
        r.codes = result.before_end;
        r.codes.Set(conflict);
        r.failed.Remove(D1FileField::kTag);
      }
    }
    AddToStats(result, !RecordHasErrors(r));
  }
  if (r.flags & kUtf8Text) ++utf8_records_;
  if (RecordHasErrors(r)) ++rejected_;
  const uint64_t month = result.month >= 1 && result.month <= 12 ? result.month : 0;
  StoredRecord stored{r.offset << 4 | month, r.length, r.year, static_cast<uint8_t>(r.reading),
                      r.flags};
  if (r.codes.Any() || r.failed.Any()) {
    stored.flags |= kHasDetail;
    details_.push_back({number, r.codes, r.failed});
  }
  records_.push_back(stored);
}

void D1FileReader::AddFault(const LineResult& result, int64_t line) {
  ++format_fault_count_;
  if (format_faults_.size() >= kMaxFormatFaults) return;
  D1FormatFault fault;
  fault.line = line;
  fault.kind = result.fault;
  fault.commas = result.commas;
  fault.year = result.year;
  fault.file_year = first_year_;
  if (fault.kind == D1FormatFault::Kind::kTooFewCommas) fault.expected = 10;
  if (fault.kind == D1FormatFault::Kind::kCommasOfYear)
    fault.expected = D1ExpectedCommas(result.year);
  const std::string_view text = Line(result.record);
  const size_t end_byte = text.find(kFileEndByte);
  if (end_byte != std::string_view::npos) {
    fault.has_end_byte = true;
    fault.after_end_byte = std::string(text.substr(end_byte + 1, 16));
  }
  format_faults_.push_back(std::move(fault));
}

void D1FileReader::AddToStats(const LineResult& result, bool accepted) {
  const int year = result.year, month = result.month;
  const bool dated = year >= 2003 && year <= current_year_ && month >= 1 && month <= 12;
  D1MonthStats& s =
      dated ? stats_[static_cast<size_t>((year - 2003) * 12 + month - 1)] : without_period_;
  const double income = result.income;
  (accepted ? s.accepted : s.rejected) += 1;
  (accepted ? s.accepted_sum : s.rejected_sum) += income;
  if (result.correction == '1') {
    (accepted ? s.accepted_corrections : s.rejected_corrections) += 1;
    (accepted ? s.accepted_corrections_sum : s.rejected_corrections_sum) += income;
  } else if (result.correction == '8') {
    (accepted ? s.accepted_deleting : s.rejected_deleting) += 1;
  }
}

void D1FileReader::FinishReading() {
  no_reference_data_.assign(stats_.size(), false);
  for (size_t i = 0; i < stats_.size(); ++i) {
    if (stats_[i].Records() == 0) continue;
    const int year = 2003 + static_cast<int>(i / 12), month = static_cast<int>(i % 12) + 1;
    char period[16];
    std::snprintf(period, sizeof period, "%d%02d", year, month);
    no_reference_data_[i] =
        cache_.ResolveChangeDate(ChangeFamily::kC120, std::to_string(year) + "01").empty() ||
        cache_.ResolveChangeDate(ChangeFamily::kSocial, period).empty();
  }
}

bool D1FileReader::NoReferenceData(int year, int month) const {
  if (year < 2003 || year > current_year_ || month < 1 || month > 12) return false;
  const size_t i = static_cast<size_t>((year - 2003) * 12 + month - 1);
  return i < no_reference_data_.size() && no_reference_data_[i];
}

const D1MonthStats* D1FileReader::Stats(int year, int month) const {
  if (year < 2003 || year > current_year_ || month < 1 || month > 12) return nullptr;
  const D1MonthStats& s = stats_[static_cast<size_t>((year - 2003) * 12 + month - 1)];
  return s.Records() > 0 ? &s : nullptr;
}

CheckedRecord D1FileReader::Record(size_t index) const {
  const StoredRecord& s = records_.at(index);
  CheckedRecord r;
  r.offset = s.offset_month >> 4;
  r.length = s.length;
  r.year = s.year;
  r.reading = static_cast<RecordReading>(s.reading);
  r.flags = static_cast<uint8_t>(s.flags & ~kHasDetail);
  if (s.flags & kHasDetail) {
    const auto it =
        std::lower_bound(details_.begin(), details_.end(), index,
                         [](const Detail& d, size_t number) { return d.record < number; });
    r.codes = it->codes;
    r.failed = it->failed;
  }
  return r;
}

std::string_view D1FileReader::Line(const CheckedRecord& record) const {
  return bytes_.view().substr(record.offset, record.length);
}

void D1FileReader::Decode(size_t index, D1FileFields& out) const {
  const CheckedRecord record = Record(index);
  DecodeD1Line(Line(record), record, out);
}

}  // namespace tarv
