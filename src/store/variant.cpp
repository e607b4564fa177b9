/*
 * Implements Variant's conversions: each accessor tests which alternative is held, returns it
 * directly when the type already fits, and converts otherwise, with NULL falling through to an
 * empty or zero result.
 */
#include "store/variant.h"

#include <charconv>
#include <cmath>

#include "text/format.h"

namespace tarv {
namespace {
// Truncates toward zero; values no 64-bit integer can hold read as 0.
int64_t ClampToInt(double d) {
  // The bound keeps the cast inside int64_t range, where it is defined: 2.7 gives 2, -2.7 gives
  // -2, 1e19 gives 0.
  return (std::isfinite(d) && std::fabs(d) < 9.2e18) ? static_cast<int64_t>(d) : 0;
}
}  // namespace

std::string Variant::AsText() const {
  if (const auto* s = std::get_if<std::string>(&value_)) return *s;
  if (const auto* i = std::get_if<int64_t>(&value_)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value_)) {
    char buf[64];
    // to_chars without a format writes the shortest text that reads back as the same double, so
    // 2.5 gives "2.5".
    auto res = std::to_chars(buf, buf + sizeof buf, *d);
    return std::string(buf, res.ptr);
  }
  return {};
}

double Variant::AsDouble() const {
  if (const auto* d = std::get_if<double>(&value_)) return *d;
  if (const auto* i = std::get_if<int64_t>(&value_)) return static_cast<double>(*i);
  if (const auto* s = std::get_if<std::string>(&value_)) return ParseCDouble(*s);
  return 0.0;
}

int64_t Variant::AsInt() const {
  if (const auto* i = std::get_if<int64_t>(&value_)) return *i;
  if (const auto* d = std::get_if<double>(&value_)) {
    return ClampToInt(*d);
  }
  if (const auto* s = std::get_if<std::string>(&value_)) return ClampToInt(ParseCDouble(*s));
  return 0;
}

}  // namespace tarv
