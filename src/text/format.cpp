#include "text/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tarv {

std::string FormatFixed(double value, int decimals) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return "0";
  std::string out(buf, res.ptr);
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

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace tarv
