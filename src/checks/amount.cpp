#include "checks/amount.h"

#include <algorithm>

namespace tarv {
namespace {

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

bool NormalizeAmount(std::string& amount, int max_length, bool allow_negative) {
  size_t begin = 0, end = amount.size();
  while (begin < end && IsWhiteSpace(amount[begin])) ++begin;
  while (end > begin && IsWhiteSpace(amount[end - 1])) --end;
  if (begin == end) return true;
  std::string text = amount.substr(begin, end - begin);
  std::replace(text.begin(), text.end(), ',', '.');

  size_t first = 0;
  if (allow_negative && text[0] == '-') {
    if (text == "-" || text == "-.") return false;
    first = 1;
  }
  size_t point = std::string::npos;
  for (size_t i = first; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') continue;
    if (c != '.' || point != std::string::npos) return false;
    point = i;
  }

  // The length includes a minus sign; every branch keeps the result within max_length.
  const long long length = static_cast<long long>(text.size());
  if (point == std::string::npos) {
    if (length > max_length - 3) return false;
    text += ".00";
  } else {
    if (text == ".") return false;
    switch (text.size() - point - 1) {
      case 0:
        if (length > max_length - 2) return false;
        text += "00";
        break;
      case 1:
        if (length > max_length - 1) return false;
        text += "0";
        break;
      case 2:
        // Kept as typed; a text that is already too long for its field is refused as well.
        if (length > max_length) return false;
        break;
      default:
        return false;
    }
  }
  amount = std::move(text);
  return true;
}

}  // namespace tarv
