// A column value as the data layer hands it out: NULL, text, integer or number. Yes/No columns
// hold the integers -1 (true) and 0 (false).
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tarv {

class Variant {
 public:
  Variant() = default;  // NULL
  Variant(std::string text) : value_(std::move(text)) {}
  Variant(const char* text) : value_(std::string(text)) {}
  Variant(int64_t number) : value_(number) {}
  Variant(int number) : value_(static_cast<int64_t>(number)) {}
  Variant(double number) : value_(number) {}
  // Yes/No: stored as -1 or 0.
  static Variant YesNo(bool flag) { return Variant(static_cast<int64_t>(flag ? -1 : 0)); }

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsText() const { return std::holds_alternative<std::string>(value_); }
  bool IsInteger() const { return std::holds_alternative<int64_t>(value_); }
  bool IsReal() const { return std::holds_alternative<double>(value_); }

  // NULL reads as "" and 0; numbers read as text in their shortest exact form ("5", "2.5").
  std::string AsText() const;
  // NULL and text that is not a number read as 0.
  double AsDouble() const;
  int64_t AsInt() const;
  // Yes/No: true when non-zero.
  bool AsBool() const { return AsInt() != 0; }

  bool operator==(const Variant& other) const = default;

  const std::variant<std::monostate, std::string, int64_t, double>& raw() const {
    return value_;
  }

 private:
  std::variant<std::monostate, std::string, int64_t, double> value_;
};

}  // namespace tarv
