/*
 * Holds one submission file in memory and judges it line by line. Load finds every line once as an
 * offset and a length. ProcessBatch runs the D6LineChecker over the next lines in file order and
 * keeps a verdict only for lines that got a code. The checker remembers the first line's
 * identifier and fund flag, so lines must be checked in order, and Load resets it for each new
 * file. ShownField splits a line again on demand instead of storing its fields.
 */
#include "form6/d6_file_reader.h"

#include <algorithm>
#include <cstring>

#include "text/format.h"

namespace tarv {
namespace {

constexpr char kD6FileEndByte = '\x1A';

}  // namespace

void D6FileReader::Load(std::string bytes) {
  bytes_ = std::move(bytes);
  lines_.clear();
  findings_.clear();
  checker_.Reset();
  done_ = accepted_ = rejected_ = unread_ = 0;

  const std::string_view all(bytes_);
  // One CR LF anywhere fixes the line end for the whole file; e.g. "a\r\nb\nc\r\n" gives the lines
  // "a" and "b\nc".
  const bool crlf = all.find("\r\n") != std::string_view::npos;
  lines_.reserve(static_cast<size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
  const char* const base = all.data();
  const char* const end = base + all.size();
  uint64_t start = 0;
  for (const char* p = base; p < end;) {
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!lf) break;
    p = lf + 1;
    // In a CR LF file a lone LF is part of its line.
    if (crlf && (lf == base || lf[-1] != '\r')) continue;
    const auto stop = static_cast<uint64_t>(lf - base) - (crlf ? 1 : 0);
    lines_.push_back({start, static_cast<uint32_t>(std::min<uint64_t>(stop - start, UINT32_MAX))});
    start = static_cast<uint64_t>(p - base);
  }
  std::string_view rest = all.substr(start);
  // Trailing 0x1A and CR bytes, in any mix, are dropped from the tail; if nothing else remains
  // there, no last line is added.
  while (!rest.empty() && (rest.back() == kD6FileEndByte || rest.back() == '\r')) {
    rest.remove_suffix(1);
  }
  if (!rest.empty()) lines_.push_back({start, static_cast<uint32_t>(rest.size())});
}

// E.g. 250 lines give batches of 2, so a large file takes about 100 batches; below 200 lines each
// batch is a single line.
int64_t D6FileReader::BatchSize() const { return std::max<int64_t>(1, LineCount() / 100); }

int D6FileReader::Percent() const {
  if (lines_.empty()) return 100;
  // Integer division rounds down: 3 of 7 lines show 42.
  return static_cast<int>(static_cast<int64_t>(done_) * 100 / LineCount());
}

bool D6FileReader::ProcessBatch() {
  for (int64_t n = BatchSize(); n > 0 && done_ < lines_.size(); --n, ++done_) {
    D6FileLine& line = lines_[done_];
    // verdict_ is reused for each line; only lines with a code are copied into findings_, so
    // accepted lines cost no verdict.
    checker_.Check(LineText(done_), verdict_);
    if (verdict_.codes.Empty()) {
      ++accepted_;
      continue;
    }
    if (verdict_.Unread()) {
      ++unread_;
    } else {
      ++rejected_;
    }
    line.finding = static_cast<int32_t>(findings_.size());
    findings_.push_back(verdict_);
  }
  return !Done();
}

const D6LineVerdict* D6FileReader::Finding(size_t line) const {
  if (line >= lines_.size() || lines_[line].finding < 0) return nullptr;
  return &findings_[static_cast<size_t>(lines_[line].finding)];
}

bool D6FileReader::Rejected(size_t line) const {
  const D6LineVerdict* finding = Finding(line);
  return finding && finding->Rejected();
}

std::string_view D6FileReader::LineText(size_t line) const {
  const D6FileLine& l = lines_.at(line);
  return std::string_view(bytes_).substr(l.offset, l.length);
}

std::string D6FileReader::ShownField(size_t line, int field) const {
  if (line >= done_ || field < 0 || field >= kD6Tag) return {};
  const D6LineVerdict* finding = Finding(line);
  const uint64_t passed = finding ? finding->passed : kD6AllFieldsPassed;
  if (!((passed >> field) & 1)) return {};
  std::array<std::string_view, kD6LineFieldCount> fields;
  if (!SplitD6Line(LineText(line), fields)) return {};
  const std::string_view text = TrimQuotedField(fields[static_cast<size_t>(field)]);
  return field == kD6Name ? D6NameText(text) : std::string(text);
}

}  // namespace tarv
