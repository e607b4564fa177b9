#include "text/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tarv {

namespace {

// "%.2f" and "%.3f" of an amount in the usual range, without the general conversion: the
// magnitude times 100 (or 1000) is rounded to an integer exactly as printf rounds the exact
// binary value, to nearest with ties to even. The computed product p lies within half a unit
// in its last place of the exact one, and p's fraction lies on the grid of those units, so
// the fraction decides alone unless it is exactly one half; then the exact error of p,
// fma(a, scale, -p), tells above, below or a true tie. False when the value is outside the
// range where this holds.
bool AppendFixedFast(std::string& out, double value, int decimals) {
  if (decimals != 2 && decimals != 3) return false;
  const double a = std::fabs(value);
  if (!(a == 0 || (a >= 1e-200 && a < 1e12))) return false;  // also refuses NaN
  const double scale = decimals == 2 ? 100.0 : 1000.0;
  const double p = a * scale;
  auto n = static_cast<int64_t>(p);  // p >= 0: truncation is the floor
  const double f = p - static_cast<double>(n);
  if (f > 0.5) {
    ++n;
  } else if (f == 0.5) {
    const double e = std::fma(a, scale, -p);
    if (e > 0 || (e == 0 && n % 2 != 0)) ++n;
  }
  const auto unit = static_cast<int64_t>(scale);
  char buf[32];
  char* end = buf + sizeof buf;
  char* at = end;
  int64_t fraction = n % unit;
  for (int i = 0; i < decimals; ++i) {
    *--at = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  *--at = '.';
  int64_t whole = n / unit;
  do {
    *--at = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (std::signbit(value)) *--at = '-';
  out.append(at, end);
  return true;
}

}  // namespace

void AppendFixed(std::string& out, double value, int decimals) {
  if (AppendFixedFast(out, value, decimals)) return;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) {
    out += '0';
    return;
  }
  out.append(buf, res.ptr);
}

std::string FormatFixed(double value, int decimals) {
  std::string out;
  AppendFixed(out, value, decimals);
  return out;
}

std::string FormatAmount(double value) { return FormatFixed(value, 2); }

double ParseCDouble(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\f' || text[i] == '\v')) {
    ++i;
  }
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::string_view rest = text.substr(i);
  double value = 0;
  auto res =
      std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    return (start < text.size() && text[start] == '-') ? -HUGE_VAL : HUGE_VAL;
  }
  if (res.ec != std::errc()) return 0.0;
  return (start < text.size() && text[start] == '-') ? -value : value;
}

namespace {
std::string FormatLocal(std::time_t when, const char* format) {
  std::tm tm{};
  localtime_r(&when, &tm);
  char buf[64];
  size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return std::string(buf, n);
}
}  // namespace

std::string RecordTimeStamp(std::time_t when) { return FormatLocal(when, "%Y/%m/%d %H:%M"); }
std::string RecordTimeStampNow() { return RecordTimeStamp(std::time(nullptr)); }
std::string ExportFolderDate(std::time_t when) { return FormatLocal(when, "%Y_%m_%d"); }

std::string ShownTimeStamp(std::string_view text) {
  const bool dated = text.size() >= 10 && (text[4] == '/' || text[4] == '-') &&
                     text[7] == text[4] && AllDigits(text.substr(0, 4)) &&
                     AllDigits(text.substr(5, 2)) && AllDigits(text.substr(8, 2)) &&
                     (text.size() == 10 || text[10] == ' ');
  if (!dated) return std::string(text);
  std::string shown;
  shown.reserve(text.size());
  shown.append(text.substr(8, 2)).append(".").append(text.substr(5, 2)).append(".");
  shown.append(text.substr(0, 4)).append(text.substr(10));
  return shown;
}

std::string_view TrimQuotedField(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  const bool quoted = !t.empty() && t.front() == '"';
  if (quoted) {
    t.remove_prefix(1);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  }
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (quoted && !t.empty() && t.back() == '"') {
    t.remove_suffix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  }
  return t;
}

std::string TrimSpaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace tarv
