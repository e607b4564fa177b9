// The checks of one line of a form 6 submission file: the field count, every field on its own,
// then the line as a whole with the payment-kind and field rules of the entry screen
// (d6_rules.h), so that the entry and the file checker judge by one rule source.
//
// A line is 59 comma-separated fields: the identifier, name, fund flag, e-mail, telephone and
// mobile of the employer, four columns of 13 fields (month, year, payment date, correction
// code, payment kind, the amounts of fields 10 to 17) and a closing tag, which is not judged.
// The checks work on views into the file's bytes (Windows-1251) and allocate nothing for a
// line of the usual kind.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarv {

inline constexpr int kD6LineFieldCount = 59;
inline constexpr int kD6ColumnFieldCount = 13;
inline constexpr int kD6LastErrorCode = 147;

// The fields of a line, 0-based. Column n (1..4) starts at D6ColumnField(n, 0).
enum D6LineField : int {
  kD6Identifier = 0,
  kD6Name = 1,
  kD6FundFlag = 2,
  kD6Email = 3,
  kD6Phone = 4,
  kD6Mobile = 5,
  kD6FirstColumnField = 6,
  kD6Tag = 58,
};
// Offsets inside a column.
enum D6ColumnOffset : int {
  kD6Month = 0,
  kD6Year = 1,
  kD6Date = 2,
  kD6Correction = 3,
  kD6Kind = 4,
  kD6FirstAmount = 5,  // field 10; field f is at kD6FirstAmount + f - 10
};
constexpr int D6ColumnField(int n, int offset) {
  return kD6FirstColumnField + (n - 1) * kD6ColumnFieldCount + offset;
}

// The codes a line can get. A code given "for column 1" is that code plus n - 1 for column n.
namespace d6code {
inline constexpr int kOtherIdentifier = 1;  // a single-employer file names another identifier
inline constexpr int kOtherFundFlag = 6;    // field 3 differs from the first line's
inline constexpr int kFieldCount = 7;       // not 59 fields: the line is not read
inline constexpr int kNoColumn = 8;         // no column has a correction code
inline constexpr int kMonth13Mixed = 9;     // month 13 beside a month 1 .. 12
inline constexpr int kIdentifier = 10;
inline constexpr int kName = 11;
inline constexpr int kMobile = 12;
inline constexpr int kEmail = 13;
inline constexpr int kFundFlag = 14;
inline constexpr int kPhone = 15;
inline constexpr int kAmountField = 16;  // field 10; field f: 16 + 4 * (f - 10)
inline constexpr int kMonthField = 48;
inline constexpr int kYearField = 52;
inline constexpr int kDateField = 56;
inline constexpr int kCorrectionField = 60;
inline constexpr int kNoCorrection = 64;  // a column without correction code holds data
inline constexpr int kMonth13 = 68;       // month 13 not for a person, with a date or amount
inline constexpr int kKindMissing = 72;   // no payment kind for a month 1 .. 12, or one for 13
inline constexpr int kMonthEmpty = 76;
inline constexpr int kYearEmpty = 80;
inline constexpr int kKindOfYear = 84;
inline constexpr int kAmountNotAllowed = 88;  // field 10; field f: 88 + 4 * (f - 10)
inline constexpr int kDateInvalid = 124;
inline constexpr int kLastDay = 132;     // kinds 4 and 7
inline constexpr int kDateBefore = 136;  // the payment before the month it is for
inline constexpr int kDayOfMonth = 140;  // kind 8
inline constexpr int kKind5Date = 144;
}  // namespace d6code

// Every code the checks can give, ascending (the error texts must name each one).
const std::vector<int>& D6CheckCodes();

// A set of codes 1 .. 147.
class D6ErrorSet {
 public:
  void Set(int code) { bits_[code >> 6] |= uint64_t{1} << (code & 63); }
  bool Has(int code) const { return (bits_[code >> 6] >> (code & 63)) & 1; }
  bool Empty() const { return (bits_[0] | bits_[1] | bits_[2]) == 0; }
  // The codes, ascending.
  std::vector<int> List() const;
  bool operator==(const D6ErrorSet&) const = default;

 private:
  std::array<uint64_t, 3> bits_{};
};

// Splits a line at its commas into `fields`. False, with `fields` unspecified, unless the line
// has exactly 58 commas; a line of any length is refused after its 59th comma.
bool SplitD6Line(std::string_view line, std::array<std::string_view, kD6LineFieldCount>& fields);

// A name whose first character is neither a Cyrillic letter of Windows-1251 nor a digit is
// taken to be in the DOS code page and converted to Windows-1251.
std::string D6NameText(std::string_view name);

// The verdict of one line.
struct D6LineVerdict {
  D6ErrorSet codes;
  // Bit i set when field i (0-based, fields 1 .. 58) passed its field check; the payment kinds,
  // which have no field check of their own, always pass. Zero for a line of code 7.
  uint64_t passed = 0;
  // Not 59 fields: the line was not read and counts neither as accepted nor as rejected.
  bool Unread() const { return codes.Has(d6code::kFieldCount); }
  bool Rejected() const { return !codes.Empty() && !Unread(); }
};

inline constexpr uint64_t kD6AllFieldsPassed = (uint64_t{1} << kD6Tag) - 1;

// Judges the lines of one file in order: it remembers the file's first identifier and whether
// the first line made it a fund file.
class D6LineChecker {
 public:
  // `last_year` is the last year a column may name (the current year); payment dates may run
  // to the end of the following January's year, i.e. one year more. Years after the last one
  // of the payment-kind tables are judged as that year.
  explicit D6LineChecker(int last_year);

  // A new file.
  void Reset();
  // Judges the next line of the file (without its line end) into `verdict`.
  void Check(std::string_view line, D6LineVerdict& verdict);

  // The first line with 59 fields had "1" in field 3.
  bool FundFile() const { return fund_file_; }
  int LastYear() const { return last_year_; }

 private:
  bool IdentifierValid(std::string_view id);
  void CheckColumns(const std::array<std::string_view, kD6LineFieldCount>& f, D6ErrorSet& codes);

  int last_year_;
  // Per year from 2005: bit k set when payment kind k is one of the year's kinds.
  std::vector<uint16_t> kinds_of_year_;
  bool first_line_seen_ = false;
  bool fund_file_ = false;
  bool have_remembered_ = false;
  std::string remembered_;
  // The identifier judged last and its verdict: a file names the same one line after line.
  std::string last_id_;
  bool last_id_valid_ = false;
  std::array<std::string_view, kD6LineFieldCount> fields_{};
};

}  // namespace tarv
