#include "form1/d1_file_reader.h"

#include <algorithm>

namespace tarv {
namespace {

constexpr char kFileEndByte = '\x1A';

}  // namespace

D1FileReader::D1FileReader(ReferenceCache& cache, int current_year)
    : current_year_(current_year),
      checker_(cache, current_year, [this](uint32_t record) { return KeyOf(record); }) {}

void D1FileReader::Load(std::string bytes) {
  bytes_ = std::move(bytes);
  records_.clear();
  stats_.assign(static_cast<size_t>(std::max(0, current_year_ - 2003 + 1)) * 12, D1MonthStats{});
  checker_.Reset();
  invalid_format_ = false;
  file_variant_ = 0;
  first_year_ = 0;
  last_year_ = 0;
  rejected_ = 0;
  next_ = 0;
  lines_done_ = 0;

  const std::string_view all(bytes_);
  crlf_ = all.find("\r\n") != std::string_view::npos;
  const std::string_view line_end = crlf_ ? "\r\n" : "\n";
  line_count_ = 0;
  size_t after_last_end = 0;
  for (size_t pos = all.find(line_end); pos != std::string_view::npos;
       pos = all.find(line_end, pos + line_end.size())) {
    ++line_count_;
    after_last_end = pos + line_end.size();
  }
  // What follows the last line end: the end-of-file byte, or a last line without its end,
  // which is read like any other (a record cut short there fails its layout).
  std::string_view rest = all.substr(after_last_end);
  while (!rest.empty() && (rest.back() == kFileEndByte || rest.back() == '\r'))
    rest.remove_suffix(1);
  end_ = after_last_end + rest.size();
  if (!rest.empty()) ++line_count_;
  records_.reserve(static_cast<size_t>(line_count_));
  checker_.ExpectRecords(static_cast<size_t>(line_count_));
  done_ = line_count_ == 0;
}

int64_t D1FileReader::BatchSize() const { return std::max<int64_t>(1, line_count_ / 100); }

int D1FileReader::Percent() const {
  if (line_count_ == 0) return 100;
  return static_cast<int>(lines_done_ * 100 / line_count_);
}

bool D1FileReader::ProcessBatch() {
  const std::string_view all(bytes_);
  const std::string_view line_end = crlf_ ? "\r\n" : "\n";
  for (int64_t n = BatchSize(); n > 0 && !done_; --n) {
    if (next_ >= end_ || lines_done_ >= line_count_) {
      done_ = true;
      break;
    }
    size_t stop = all.find(line_end, next_);
    size_t following;
    if (stop == std::string_view::npos || stop >= end_) {
      stop = end_;
      following = end_;
    } else {
      following = stop + line_end.size();
    }
    const uint64_t offset = next_;
    next_ = following;
    ++lines_done_;
    ProcessLine(all.substr(offset, stop - offset), offset);
    if (lines_done_ >= line_count_) done_ = true;
  }
  return !done_;
}

void D1FileReader::ProcessLine(std::string_view line, uint64_t offset) {
  const uint32_t number = static_cast<uint32_t>(records_.size());
  records_.emplace_back();
  CheckedRecord& record = records_.back();
  record.offset = offset;
  record.length = static_cast<uint32_t>(line.size());

  const int commas = static_cast<int>(std::count(line.begin(), line.end(), ','));
  if (commas < 10) {
    record.codes.Set(kCodeInvalidFormat);
    invalid_format_ = true;
    ++rejected_;
    done_ = true;
    return;
  }
  SplitD1Line(line, fields_);
  checker_.BeginRecord(record, number);
  checker_.CheckRecordField(D1FileField::kMonth, fields_[0]);
  checker_.CheckRecordField(D1FileField::kYear, fields_[1]);
  record.reading = RecordReading::kPeriod;
  const int year = checker_.year();
  record.year = static_cast<uint16_t>(year);
  if (year != 0 && !checker_.CodeListsLoaded()) checker_.LoadCodeLists(year, checker_.month());

  if (year == 0 || commas != D1ExpectedCommas(year)) {
    record.codes.Set(kCodeInvalidFormat);
    invalid_format_ = true;
    ++rejected_;
    return;
  }
  if (last_year_ != 0 && last_year_ != year) record.codes.Set(kCodeOtherYear);
  last_year_ = year;
  const int variant = D1FileVariant(year);
  if (file_variant_ == 0) {
    file_variant_ = variant;
    first_year_ = year;
  } else if (variant != file_variant_) {
    record.codes.Set(kCodeInvalidFormat);
    invalid_format_ = true;
    ++rejected_;
    done_ = true;
    return;
  }

  const std::span<const D1FileField> layout = D1Layout(year);
  if (fields_.size() < layout.size() + 1) {  // the line ends before its last field
    record.codes.Set(kCodeInvalidFormat);
    invalid_format_ = true;
    ++rejected_;
    done_ = true;
    return;
  }
  for (size_t i = 2; i < layout.size(); ++i) checker_.CheckRecordField(layout[i], fields_[i]);
  checker_.CheckRecordEnd(fields_[layout.size()]);
  if (RecordHasErrors(record)) ++rejected_;
  AddToStats(record, checker_.fields());
}

void D1FileReader::AddToStats(const CheckedRecord& record, const D1FileFields& fields) {
  const int year = fields.Int(D1FileField::kYear);
  const int month = fields.Int(D1FileField::kMonth);
  if (year < 2003 || year > current_year_ || month < 1 || month > 12) return;
  D1MonthStats& s = stats_[static_cast<size_t>((year - 2003) * 12 + month - 1)];
  const bool accepted = !RecordHasErrors(record);
  const double income = fields.Number(D1FileField::kC21);
  const std::string& correction = fields.Text(D1FileField::kKKor);
  (accepted ? s.accepted : s.rejected) += 1;
  (accepted ? s.accepted_sum : s.rejected_sum) += income;
  if (correction == "1") {
    (accepted ? s.accepted_corrections : s.rejected_corrections) += 1;
    (accepted ? s.accepted_corrections_sum : s.rejected_corrections_sum) += income;
  } else if (correction == "8") {
    (accepted ? s.accepted_deleting : s.rejected_deleting) += 1;
  }
}

const D1MonthStats* D1FileReader::Stats(int year, int month) const {
  if (year < 2003 || year > current_year_ || month < 1 || month > 12) return nullptr;
  const D1MonthStats& s = stats_[static_cast<size_t>((year - 2003) * 12 + month - 1)];
  return s.Records() > 0 ? &s : nullptr;
}

std::string_view D1FileReader::Line(const CheckedRecord& record) const {
  return std::string_view(bytes_).substr(record.offset, record.length);
}

void D1FileReader::Decode(size_t index, D1FileFields& out) const {
  const CheckedRecord& record = records_[index];
  DecodeD1Line(Line(record), record, out);
}

ConflictKey D1FileReader::KeyOf(uint32_t record) {
  Decode(record, key_fields_);
  const auto& f = key_fields_;
  return {f.Text(D1FileField::kEgn), f.Text(D1FileField::kEik), f.Text(D1FileField::kMonth),
          f.Text(D1FileField::kYear), f.Text(D1FileField::kC12)};
}

}  // namespace tarv
