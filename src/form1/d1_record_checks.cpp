/*
 * Judges one line of a form 1 file, field by field and then as a whole, and rebuilds the stored
 * fields of a judged line. A record begins with BeginRecord. CheckRecordField then holds each
 * field to its fixed row in kFileFieldRules and to the checks that read fields stored before it,
 * the code lists and the reference cache; a field that passes is stored, normalised, in fields_.
 * CheckRecordEnd then judges the tag, the periods, field 16 and the amounts. Codes and failed
 * fields go into the CheckedRecord, and DecodeD1Line and DecodeConflictKey later split the line
 * again and store only the fields that did not fail. The checker remembers code lists, per-period
 * references and rule-table answers, so that repeated questions do not reach the cache again.
 */
#include "form1/d1_record_checks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "checks/identifiers.h"
#include "form1/d1_rule_pieces.h"
#include "form1/d1_year_constants.h"
#include "text/cp1251.h"
#include "text/format.h"

namespace tarv {
namespace {

using F = D1FileField;

// Only ASCII digits count, with no dependence on the locale.
constexpr bool IsFileDigit(char c) { return c >= '0' && c <= '9'; }

// A number: one or more digits.
bool IsNumber(std::string_view s) { return !s.empty() && AllDigits(s); }

// The value of a text of digits (leading digits only; saturates far above any field's range).
int DigitsValue(std::string_view s) {
  long long v = 0;
  for (char c : s) {
    if (!IsFileDigit(c)) break;
    // Example: "0012x" reads 12. The value stops at 1000000000, so a very long run of digits never
    // overflows the int.
    v = std::min<long long>(v * 10 + (c - '0'), 1000000000LL);
  }
  return static_cast<int>(v);
}

// Digits with at most one "." or "," (and at least one digit); an empty text is 0.
bool IsAmount(std::string_view s) {
  // An empty amount passes. A "," counts like ".", so "12,50" passes and "1.2.3" fails at its
  // second separator.
  if (s.empty()) return true;
  int separators = 0, digits = 0;
  for (char c : s) {
    if (IsFileDigit(c)) {
      ++digits;
    } else if (c == '.' || c == ',') {
      if (++separators > 1) return false;
    } else {
      return false;
    }
  }
  // A lone "." or "," has no digit, so it fails.
  return digits > 0;
}

// The value of an amount (digits with one "." or ","), as the C library reads it. An amount
// of at most 15 digits is an integer below 2^53 divided by a power of ten up to 10^22: both are
// exact doubles, so the one division gives the correctly rounded value, as strtod does.
double AmountValue(std::string_view s) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  int64_t mantissa = 0;
  // decimals stays -1 until a separator appears, and then counts the digits after it. Example:
  // "12,50" gives mantissa 1250 and decimals 2, and 1250 / 1e2 = 12.5.
  int digits = 0, decimals = -1;
  for (char c : s) {
    if (c == '.' || c == ',') {
      // A second separator ends the reading, and the value is that of the text before it.
      if (decimals >= 0) break;
      decimals = 0;
    } else if (IsFileDigit(c) && digits < 15) {
      mantissa = mantissa * 10 + (c - '0');
      ++digits;
      if (decimals >= 0) ++decimals;
    } else {
      char buf[64];
      // The text is copied, cut at 63 bytes, with "," turned into ".", so that ParseCDouble reads
      // a decimal comma as a point.
      const size_t n = std::min(s.size(), sizeof buf - 1);
      for (size_t i = 0; i < n; ++i) buf[i] = s[i] == ',' ? '.' : s[i];
      return ParseCDouble(std::string_view(buf, n));
    }
  }
  // With no separator, or only a trailing one as in "12.", decimals is at most 0 and the divisor
  // is 1e0. decimals never exceeds 15, the last index of kPowers.
  return static_cast<double>(mantissa) / kPowers[decimals > 0 ? decimals : 0];
}

// "%0*d" of a value that is not negative, into `out` (whose buffer is reused), without the
// cost of printf on every field.
void AssignPadded(std::string& out, int value, int width) {
  // Example of the fast path: 7 becomes "07".
  if (width == 2 && value < 100) {  // the day counts and codes of every record
    const char two[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
    out.assign(two, 2);
    return;
  }
  char buf[16];
  int n = 0;
  // The digits are written last first, padded with '0' up to width, then reversed. So 7 at width 4
  // becomes "0007", and a value wider than width keeps all its digits: 123 at width 2 stays "123".
  do {
    buf[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < 15);
  while (n < width) buf[n++] = '0';
  std::reverse(buf, buf + n);
  out.assign(buf, static_cast<size_t>(n));
}

std::string Padded(int value, int width) {
  std::string out;
  AssignPadded(out, value, width);
  return out;
}

// A value below 100 as two digits, held in place: the kind codes compared on every record.
struct TwoDigits {
  char text[2];
  // Callers pass a value below 100, or 0 in place of a wider one. The two characters live inside
  // the object, so a comparison needs no string.
  explicit TwoDigits(int value)
      : text{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)} {}
  std::string_view view() const { return {text, 2}; }
};

// One byte of a name in the DOS code page (866) as Windows-1251 has it.
char DosByteToWindows1251(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 0x80 && b <= 0xAF) return static_cast<char>(b + 0x40);  // А..Я, а..п
  if (b >= 0xE0 && b <= 0xEF) return static_cast<char>(b + 0x10);  // р..я
  // Bytes outside the two ranges, ASCII among them, are left as they are.
  return c;
}

// A name taken to be in the DOS code page: its first character is below 0xC0.
bool IsDosName(std::string_view name) {
  // An empty name is not a DOS name. A plain ASCII name counts as one, and converting it changes
  // nothing, since its bytes lie below 0x80.
  return !name.empty() && static_cast<unsigned char>(name.front()) < 0xC0;
}

// DosNameToWindows1251 into `out`, whose buffer is reused.
void AssignWindows1251Name(std::string& out, std::string_view name) {
  out.assign(name);
  if (IsDosName(name)) {
    for (char& c : out) c = DosByteToWindows1251(c);
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs are trimmed. A CR or any other control byte stays in the field.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// In Windows-1251 the Cyrillic letters are the bytes 0xC0 to 0xFF, so Latin letters, digits and
// signs all fail this test.
bool IsCyrillicLetter(unsigned char c) { return c >= 0xC0; }

// The fixed checks of the fields, one row a field.
using Fmt = D1FileFormat;
// One code serves both the length failure and the value failure. A max_length of 0 means no limit
// on length.
constexpr D1FileFieldRule FileLength(F field, size_t max_length, Fmt format, int code) {
  D1FileFieldRule r;
  r.field = field;
  r.max_length = max_length;
  r.format = format;
  r.length_code = r.value_code = code;
  return r;
}
constexpr D1FileFieldRule FileLengthThenValue(F field, size_t max_length, Fmt format,
                                              int length_code, int value_code) {
  D1FileFieldRule r = FileLength(field, max_length, format, length_code);
  r.value_code = value_code;
  return r;
}
// low and high bound the value. A high of 0 leaves it without an upper bound, as
// FixedFileFieldCode reads it.
constexpr D1FileFieldRule FileNumberIn(F field, size_t max_length, int length_code, int value_code,
                                       int low, int high) {
  D1FileFieldRule r = FileLengthThenValue(field, max_length, Fmt::kNumber, length_code, value_code);
  r.low = low;
  r.high = high;
  return r;
}
// The field is a single character from `allowed`. empty_ok lets an empty field pass, and quoted
// requires the field to be written in double quotes.
constexpr D1FileFieldRule FileOneOf(F field, std::string_view allowed, int length_code,
                                    int value_code, bool empty_ok = false, bool quoted = false) {
  D1FileFieldRule r = FileLengthThenValue(field, 1, Fmt::kOneOf, length_code, value_code);
  r.allowed = allowed;
  r.empty_ok = empty_ok;
  r.quoted = quoted;
  return r;
}
// A non-zero code_from_2017 replaces both codes from 2017 on. After last_year, the field is not
// checked at all.
constexpr D1FileFieldRule FileAmount(F field, size_t max_length, int code, int code_from_2017 = 0,
                                     int last_year = 9999) {
  D1FileFieldRule r = FileLength(field, max_length, Fmt::kAmount, code);
  r.code_from_2017 = code_from_2017;
  r.last_year = last_year;
  return r;
}

// Each field has at most one row, which is enforced at compile time below. A field without a row
// gets only the checks of CheckText. Example: month "13" passes the length of 2 but fails the
// range 1..12 with 71, while "123" fails the length with 2.
constexpr D1FileFieldRule kFileFieldRules[] = {
    FileNumberIn(F::kMonth, 2, 2, 71, 1, 12),
    // The year is also at most the current one (the checker's).
    FileNumberIn(F::kYear, 4, 3, 72, 2003, 0),
    FileLength(F::kEik, 0, Fmt::kDigits, 4),
    FileLength(F::kEgn, 0, Fmt::kDigits, 5),
    FileLength(F::kPkod, 4, Fmt::kDigits, 9),
    FileLength(F::kDistrict, 15, Fmt::kAny, 10),
    FileLength(F::kCity, 25, Fmt::kAny, 11),
    FileLength(F::kAddres, 50, Fmt::kAny, 12),
    FileLength(F::kC121, 0, Fmt::kDigits, 14),
    FileLength(F::kC123, 2, Fmt::kDigits, 16),
    FileOneOf(F::kC124, "01", 17, 80),
    FileOneOf(F::kCode151, "012", 179, 179),
    FileOneOf(F::kC13, "01", 18, 81),
    FileLength(F::kC14_1, 2, Fmt::kDigits, 19),
    FileLength(F::kC14_2, 2, Fmt::kDigits, 20),
    FileLength(F::kC14_3, 2, Fmt::kDigits, 21),
    FileLength(F::kC14_4, 2, Fmt::kDigits, 22),
    FileLength(F::kC14_5, 2, Fmt::kDigits, 23),
    FileLength(F::kC15_1, 2, Fmt::kDigits, 24),
    FileLength(F::kC15_2, 2, Fmt::kDigits, 25),
    FileLength(F::kC15_3, 2, Fmt::kDigits, 26),
    FileLength(F::kC15_4, 2, Fmt::kDigits, 27),
    FileLength(F::kC15_5, 2, Fmt::kDigits, 28),
    FileLength(F::kC161, 3, Fmt::kNumber, 30),
    FileLength(F::kC162, 3, Fmt::kNumber, 31),
    FileLength(F::kC163, 3, Fmt::kNumber, 32),
    FileLength(F::kC164, 3, Fmt::kNumber, 33),
    FileLength(F::kC165, 3, Fmt::kNumber, 34),
    FileLength(F::kC166, 3, Fmt::kNumber, 35),
    FileLength(F::kC16A, 3, Fmt::kNumber, 37),
    FileLength(F::kC167, 4, Fmt::kDigits, 38),
    FileLength(F::kC168, 4, Fmt::kDigits, 39),
    FileLength(F::kDayB, 2, Fmt::kDigits, 59),
    FileLength(F::kMonthB, 2, Fmt::kDigits, 60),
    FileLength(F::kYearB, 4, Fmt::kDigits, 61),
    FileOneOf(F::kSex, "01", 62, 93, /*empty_ok=*/true, /*quoted=*/true),
    FileOneOf(F::kInvalid, "01", 63, 94),
    FileOneOf(F::kKKor, "018", 1, 1),
    // Amounts and rates.
    FileAmount(F::kC17, 8, 53),
    FileAmount(F::kC171, 8, 54),
    FileAmount(F::kC17Sum, 8, 54),
    FileAmount(F::kC172, 8, 55),
    FileAmount(F::kC1801_2000, 0, 0),  // the rates of 2003-2004: read, never checked
    FileAmount(F::kC1802_2000, 0, 0),
    FileAmount(F::kC18, 6, 56),
    FileAmount(F::kC19, 8, 40),
    FileAmount(F::kC2001, 6, 41),
    FileAmount(F::kC2002, 6, 42),
    FileAmount(F::kC21, 9, 43),
    FileAmount(F::kC2201, 7, 44),
    FileAmount(F::kC2202, 7, 45),
    FileAmount(F::kC2211, 6, 50),
    FileAmount(F::kC2212, 6, 51),
    FileAmount(F::kC2221, 6, 52),
    FileAmount(F::kC2301, 6, 46),
    // Field 24 is checked in the layout of 2003-2004 only; later files carry 0.00.
    FileAmount(F::kC24, 8, 153, 0, 2004),
    FileAmount(F::kC2501, 6, 47, 183),
    FileAmount(F::kC2601, 6, 48, 185),
    FileAmount(F::kC2602, 6, 49, 186),
    FileAmount(F::kC27, 8, 57),
    FileAmount(F::kC2801, 6, 58),
    FileAmount(F::kC29, 10, 64),
    FileAmount(F::kC30, 6, 65),
    FileAmount(F::kC31, 10, 66),
    FileAmount(F::kC31A, 9, 67),
    FileAmount(F::kC32, 9, 68),
    FileAmount(F::kC33, 9, 69),
    FileAmount(F::kC34, 10, 70),
};

// The row of each field by its index; -1 for a field without one.
constexpr auto kFileFieldRuleRow = [] {
  // Built at compile time. A field with a second row would reach the throw, which a constant
  // expression cannot evaluate, so the build stops.
  std::array<int8_t, kD1FileFieldCount> rows{};
  rows.fill(-1);
  for (size_t i = 0; i < std::size(kFileFieldRules); ++i) {
    int8_t& row = rows[static_cast<size_t>(Index(kFileFieldRules[i].field))];
    if (row >= 0) throw "a field has two rows";  // fails the build: the rows must be unique
    row = static_cast<int8_t>(i);
  }
  return rows;
}();
// The rows are indexed by int8_t, so there must be fewer than 128 of them.
static_assert(std::size(kFileFieldRules) < 128);

bool IsAmountField(F f) {
  // StoreField uses this to keep the text of an amount with a point and to read its value.
  const D1FileFieldRule* rule = D1FileFieldRuleOf(f);
  return rule && rule->format == Fmt::kAmount;
}

// The code of the first fixed check of `rule` that `t` fails in a file of `year`; 0 when it
// passes them all.
int FixedFileFieldCode(const D1FileFieldRule& rule, const FieldText& t, int year) {
  // A field after its last_year is not judged; field 24 from 2005 is the case here.
  if (year > rule.last_year) return 0;
  // From 2017, a row with code_from_2017 answers both kinds of failure with that code. Example:
  // field 25.01 gives 183 in place of 47.
  const bool later = rule.code_from_2017 != 0 && year >= 2017;
  const int length_code = later ? rule.code_from_2017 : rule.length_code;
  const int value_code = later ? rule.code_from_2017 : rule.value_code;
  // Rows whose two codes are 0, the rates of 2003-2004, never fail.
  if (length_code == 0 && value_code == 0) return 0;
  const std::string_view s = t.text;
  // Missing quotes, or a text longer than allowed, give the length code before the format is
  // looked at.
  if ((rule.quoted && !t.quoted) || (rule.max_length > 0 && s.size() > rule.max_length)) {
    return length_code;
  }
  bool ok = true;
  switch (rule.format) {
    case Fmt::kAny:
      break;
    case Fmt::kDigits:
      ok = AllDigits(s);
      break;
    case Fmt::kNumber:
      // Example: year "2002" is below the low of 2003 and fails with 72. The year's high of 0
      // leaves its upper bound to CheckText.
      ok = IsNumber(s) && DigitsValue(s) >= rule.low &&
           (rule.high == 0 || DigitsValue(s) <= rule.high);
      break;
    case Fmt::kOneOf:
      ok = s.empty() ? rule.empty_ok
                     : s.size() == 1 && rule.allowed.find(s[0]) != std::string_view::npos;
      break;
    case Fmt::kAmount:
      ok = IsAmount(s);
      break;
  }
  return ok ? 0 : value_code;
}

// The codes a deleting declaration keeps.
const ErrorCodes& DeletingKeeps() {
  // Set up once, by the lambda, on the first call. CheckRecordEnd applies it to declarations with
  // correction "8".
  static const ErrorCodes keep = [] {
    ErrorCodes c;
    for (int code : {1, 2, 3, 4, 5, 6, 13, 59, 60, 61, 62, 75, 93}) c.Set(code);
    return c;
  }();
  return keep;
}

// Stores a field whose rule passed, in the form every later rule and the display read.
void StoreField(D1FileFields& f, F field, const FieldText& t, int variant, uint8_t flags) {
  // Both the text slot and the number slot are written. The field is also added to present, so
  // that D1FileFields::Clear empties it before the next record. kC17Sum counts as field 17.1, the
  // slot it writes.
  std::string& s = f.text[Index(field)];
  double& n = f.number[Index(field)];
  f.present.Add(field == F::kC17Sum ? F::kC171 : field);
  switch (field) {
    case F::kFamily:
    case F::kInitials:
      // Names are kept in Windows-1251 and converted when the first byte marks them as DOS.
      AssignWindows1251Name(s, t.text);
      return;
    case F::kC12:
    case F::kC12Second:
    case F::kC123:
      // A numeric kind or main activity becomes two digits, so "7" becomes "07". A text that is
      // not a number is kept as written.
      if (IsNumber(t.text)) {
        n = DigitsValue(t.text);
        AssignPadded(s, static_cast<int>(n), 2);
      } else {
        s = t.text;
      }
      return;
    case F::kC122:
      // The activity code becomes four digits, "123" to "0123". An inactive kind, or kind 94,
      // keeps the code as written.
      if (!(flags & kKindInactive) && !TextIs(f.Text(F::kC12), "94") && IsNumber(t.text)) {
        AssignPadded(s, DigitsValue(t.text), 4);
      } else {
        s = t.text;
      }
      return;
    case F::kC14_1:
    case F::kC14_2:
    case F::kC14_3:
    case F::kC14_4:
    case F::kC14_5:
    case F::kC15_1:
    case F::kC15_2:
    case F::kC15_3:
    case F::kC15_4:
    case F::kC15_5:
    case F::kC161:
    case F::kC162:
    case F::kC163:
    case F::kC164:
    case F::kC165:
    case F::kC166:
    case F::kC16A:
      // Day counts become two digits and hours three digits ("8" to "008"), with the number stored
      // alongside.
      n = DigitsValue(t.text);
      AssignPadded(s, static_cast<int>(n), 2);
      return;
    case F::kC167:
    case F::kC168:
      n = DigitsValue(t.text);
      AssignPadded(s, static_cast<int>(n), 3);
      return;
    case F::kC16:
      // Example: variant 3 with code 15.1 "1" and text "2288" gives "12288". Variant 5, or an
      // empty code, gives "02288", and an empty field gives "00000".
      if (variant <= 2) {
        s = t.text.empty() ? std::string_view("00000") : t.text;
      } else {
        // The code 15.1 (variants 3 and 4) or "0" stands in position 1.
        const std::string& code = f.Text(F::kCode151);
        if (variant <= 4 && !code.empty()) {
          s.assign(code);
        } else {
          s.assign(1, '0');
        }
        s += t.text.empty() ? std::string_view("0000") : t.text;
      }
      return;
    case F::kC17Sum:
      // 2003-2004 write field 17 + field 17.1 here; field 17 came before.
      f.number[Index(F::kC171)] = AmountValue(t.text) - f.Number(F::kC17);
      return;
    default:
      break;
  }
  if (IsAmountField(field)) {
    // Kept with a point, so that the rate lists read it as the number it is.
    s.assign(t.text);
    std::replace(s.begin(), s.end(), ',', '.');
    n = AmountValue(s);
    return;
  }
  s.assign(t.text);
  // Any other field keeps its text. Its number is the value of its digits, or 0 when it holds
  // anything else.
  n = AllDigits(t.text) ? DigitsValue(t.text) : 0;
}

uint64_t Mix(uint64_t h, std::string_view s) {
  // Each byte is xored in and the state is then multiplied by a 64-bit prime, in the manner of
  // FNV-1a.
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ULL;
  // The extra step closes each part, so "12" followed by "3" hashes apart from "1" followed by
  // "23".
  return (h ^ 0xff) * 0x100000001b3ULL;  // a separator after every part
}

uint64_t HashOf(const ConflictKey& k) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (std::string_view part : {k.egn, k.eik, k.month, k.year, k.kind}) h = Mix(h, part);
  // The high bits are folded into the low ones, so a table that picks its bucket from the low bits
  // also sees the high bits.
  return h ^ (h >> 29);
}

// The positions P1 to P5 of a stored field 16 (a missing position is 0).
std::array<int, 6> Positions16(std::string_view c16) {
  // Index 0 is unused, so p[k] is position Pk. Example: "12288" gives P1 1, P2 2, P3 2, P4 8 and
  // P5 8. A missing or non-digit position reads as 0.
  std::array<int, 6> p{};
  for (size_t i = 0; i < 5; ++i)
    p[i + 1] = i < c16.size() && IsFileDigit(c16[i]) ? c16[i] - '0' : 0;
  return p;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Codes, fields, texts

const D1FileFieldRule* D1FileFieldRuleOf(D1FileField field) {
  const int row = kFileFieldRuleRow[static_cast<size_t>(Index(field))];
  return row < 0 ? nullptr : &kFileFieldRules[row];
}

void ErrorCodes::Set(int code) {
  // Codes outside 1..kMaxErrorCode are ignored. Code n is bit (n - 1) % 32 of word (n - 1) / 32,
  // so code 33 is bit 0 of word 1.
  if (code < 1 || code > kMaxErrorCode) return;
  bits_[(code - 1) / 32] |= uint32_t{1} << ((code - 1) % 32);
}

bool ErrorCodes::Has(int code) const {
  if (code < 1 || code > kMaxErrorCode) return false;
  return (bits_[(code - 1) / 32] >> ((code - 1) % 32)) & 1;
}

bool ErrorCodes::Any() const {
  return std::any_of(bits_.begin(), bits_.end(), [](uint32_t w) { return w != 0; });
}

void ErrorCodes::KeepOnly(const ErrorCodes& keep) {
  // The codes are intersected with keep, word by word.
  for (size_t i = 0; i < bits_.size(); ++i) bits_[i] &= keep.bits_[i];
}

std::vector<int> ErrorCodes::List() const {
  std::vector<int> codes;
  // The codes come out in ascending order.
  for (int code = 1; code <= kMaxErrorCode; ++code) {
    if (Has(code)) codes.push_back(code);
  }
  return codes;
}

bool RecordHasErrors(const CheckedRecord& record) { return record.codes.Any(); }

void D1FileFields::Clear() {
  // Only fields marked present are reset, so clearing costs only what the record stored. A slot
  // written without present.Add keeps its old content.
  present.ForEachIndex([this](int i) {
    text[static_cast<size_t>(i)].clear();
    number[static_cast<size_t>(i)] = 0;
  });
  present.Clear();
}

FieldText NormalizeFieldText(std::string_view raw) {
  std::string_view t = TrimBlanks(raw);
  // One pair of enclosing double quotes is removed and the inside trimmed again, so ` " 12 " `
  // gives "12", marked quoted. A lone quote, or quotes at one end only, stay in the text.
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
    return {TrimBlanks(t.substr(1, t.size() - 2)), true};
  }
  return {t, false};
}

std::string DosNameToWindows1251(std::string_view name) {
  std::string out;
  AssignWindows1251Name(out, name);
  return out;
}

size_t SplitD1Line(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  const char* const data = line.data();
  const size_t size = line.size();
  size_t start = 0, commas = 0, i = 0;
  // Sixteen bytes at a time: the commas of a block as a bit mask, one field per bit. A line
  // of more fields than are kept only has its remaining commas counted.
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(',');
  // _mm_cmpeq_epi8 marks each comma byte, and movemask packs the marks into 16 bits. ctz finds the
  // lowest comma, and mask &= mask - 1 clears it for the next turn.
  for (; i + 16 <= size; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma)));
    for (; mask != 0; mask &= mask - 1) {
      const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
      ++commas;
      if (fields.size() + 1 >= kD1SplitFields) continue;  // the last field keeps the rest
      fields.emplace_back(data + start, at - start);
      start = at + 1;
    }
  }
#endif
  // The tail of fewer than 16 bytes is split byte by byte under the same rule, and so is the whole
  // line without SSE2.
  for (; i < size; ++i) {
    if (data[i] != ',') continue;
    ++commas;
    if (fields.size() + 1 >= kD1SplitFields) continue;
    fields.emplace_back(data + start, i - start);
    start = i + 1;
  }
  // The text after the last kept comma is always a field. An empty line gives one empty field and
  // 0 commas; n commas give min(n, kD1SplitFields - 1) + 1 fields.
  fields.emplace_back(data + start, size - start);
  // The count includes the commas inside the last field, so a line with more fields than are kept
  // still reports its true number of commas.
  return commas;
}

void DecodeD1Line(std::string_view line, const CheckedRecord& record, D1FileFields& out) {
  const int year = record.year;
  // out is cleared first, so it ends up holding only this line's fields.
  out.Clear();
  // One split buffer per thread keeps its capacity between calls, and threads that decode at the
  // same time do not share it.
  thread_local std::vector<std::string_view> fields;
  SplitD1Line(line, fields);
  const int variant = D1FileVariant(year);
  // A record read only as far as its period gets back its month and year, and only those of the
  // two that passed.
  if (record.reading == RecordReading::kPeriod) {
    for (size_t i = 0; i < 2 && i < fields.size(); ++i) {
      const D1FileField f = i == 0 ? F::kMonth : F::kYear;
      if (!record.failed.Has(f)) StoreField(out, f, NormalizeFieldText(fields[i]), variant, 0);
    }
    return;
  }
  // Any other reading kept nothing that could be decoded.
  if (record.reading != RecordReading::kWhole) return;
  const std::span<const D1FileField> layout = D1Layout(year);
  // Position i of the line is field layout[i]. kSkip positions and failed fields are left out,
  // just as the checker stored only the fields that passed.
  for (size_t i = 0; i < fields.size() && i < layout.size(); ++i) {
    const D1FileField f = layout[i];
    if (f == F::kSkip || record.failed.Has(f)) continue;
    // StoreField reads fields stored before the current one: the kind for 12.2, code 15.1 for
    // field 16 and field 17 for the 17 sum. So they see the order of the layout.
    StoreField(out, f, NormalizeFieldText(fields[i]), variant, record.flags);
  }
  // The field after the layout is the tag. It is kept normalised but not passed through
  // StoreField.
  if (fields.size() > layout.size() && !record.failed.Has(F::kTag)) {
    out.text[Index(F::kTag)] = NormalizeFieldText(fields[layout.size()]).text;
    out.present.Add(F::kTag);
  }
}

// ---------------------------------------------------------------------------------------------
// Conflict keys

uint64_t ConflictKeyHash(const ConflictKey& key) { return HashOf(key); }

ConflictKey DecodeConflictKey(std::string_view line, const CheckedRecord& record,
                              D1FileFields& scratch) {
  static constexpr F kKeyFields[] = {F::kEgn, F::kEik, F::kMonth, F::kYear, F::kC12};
  // Only the five key fields of scratch are emptied. A record not read whole, or one whose key
  // field failed, therefore gives empty parts rather than the previous record's.
  for (F f : kKeyFields) scratch.text[Index(f)].clear();
  if (record.reading == RecordReading::kWhole) {
    thread_local std::vector<std::string_view> fields;
    SplitD1Line(line, fields);
    const std::span<const D1FileField> layout = D1Layout(record.year);
    const int variant = D1FileVariant(record.year);
    for (size_t i = 0; i < fields.size() && i < layout.size(); ++i) {
      const F f = layout[i];
      // Only the key fields are stored, normalised by StoreField as the checker stored them, so
      // the parts match those of Key().
      if (std::find(std::begin(kKeyFields), std::end(kKeyFields), f) == std::end(kKeyFields) ||
          record.failed.Has(f)) {
        continue;
      }
      StoreField(scratch, f, NormalizeFieldText(fields[i]), variant, record.flags);
    }
  }
  return {scratch.Text(F::kEgn), scratch.Text(F::kEik), scratch.Text(F::kMonth),
          scratch.Text(F::kYear), scratch.Text(F::kC12)};
}

// ---------------------------------------------------------------------------------------------
// D1RecordChecker

struct D1RecordChecker::PeriodRefs {
  // The change dates of the social, health and ADD_VAL tables in force for one period, and the
  // ceilings of that ADD_VAL date.
  ChangeDate social, health, add_val;
  const AddValCeilings* ceilings = nullptr;
};

D1RecordChecker::D1RecordChecker(ReferenceCache& cache, int current_year)
    : cache_(cache), current_year_(current_year) {}

D1RecordChecker::~D1RecordChecker() = default;

void D1RecordChecker::Reset() {
  // The per-period references, the rate lists, the NOT_NULL memo and the remembered rule answers
  // are left as they are.
  code_lists_loaded_ = false;
  c120_ = c122_ = c123_ = ChangeDate();
  mode_decided_ = false;
  fund_mode_ = false;
  record_ = nullptr;
  kind_listed_.clear();
  kind_active_.clear();
  activity_listed_.clear();
  main_activity_listed_.clear();
}

template <typename Ask>
bool D1RecordChecker::Memo(std::vector<int8_t>& memo, int value, Ask ask) {
  // The memo holds 0 for not asked, 1 for yes and 2 for no, so each value is asked once. A value
  // outside the memo is asked every time. Example: kind 16 checked twice calls ask() once.
  if (value < 0 || static_cast<size_t>(value) >= memo.size()) return ask();
  int8_t& known = memo[static_cast<size_t>(value)];
  if (known == 0) known = ask() ? 1 : 2;
  return known == 1;
}

void D1RecordChecker::LoadCodeLists(int year, int month) {
  // The memos are emptied because their answers depend on the change dates resolved here. An empty
  // date makes every kind, activity or main activity unlisted, so this must run before those
  // checks.
  kind_listed_.assign(100, 0);
  kind_active_.assign(100, 0);
  // 10000 entries give one per four-digit activity code.
  activity_listed_.assign(10000, 0);
  main_activity_listed_.assign(100, 0);
  const std::string january = std::to_string(year) + "01";
  // Kinds and main activities use the lists in force in January of the year, and activity codes
  // (12.2) use those of the record's month.
  c120_ = cache_.ResolveChangeDate(ChangeFamily::kC120, january);
  c123_ = cache_.ResolveChangeDate(ChangeFamily::kC123, january);
  c122_ = cache_.ResolveChangeDate(ChangeFamily::kC122, std::to_string(year) + Padded(month, 2));
  code_lists_loaded_ = true;
}

void D1RecordChecker::BeginRecord(CheckedRecord& record) {
  // Fail and the flag updates write through record_ until the next BeginRecord. calendar_ is reset
  // so that the calendar of this record's period is fetched on first use.
  record_ = &record;
  before_end_.Clear();
  fields_.Clear();
  calendar_ = nullptr;
}

int D1RecordChecker::Variant() const { return D1FileVariant(year()); }

const D1RecordChecker::PeriodRefs& D1RecordChecker::Refs() {
  // References are resolved once per period under year * 100 + month (March 2012 is 201203). They
  // are held through unique_ptr, so a returned reference stays valid as the map grows.
  const int key = year() * 100 + month();
  auto it = period_refs_.find(key);
  if (it != period_refs_.end()) return *it->second;
  auto refs = std::make_unique<PeriodRefs>();
  const std::string period = std::to_string(year()) + Padded(month(), 2);
  refs->social = cache_.ResolveChangeDate(ChangeFamily::kSocial, period);
  refs->health = cache_.ResolveChangeDate(ChangeFamily::kHealth, period);
  refs->add_val = cache_.ResolveChangeDate(ChangeFamily::kAddVal, period);
  refs->ceilings = &cache_.Ceilings(refs->add_val);
  return *period_refs_.emplace(key, std::move(refs)).first->second;
}

RuleTable D1RecordChecker::SocialTableOfRecord() const {
  // The social table is chosen by the born-before-1960 flag that the identity and birth-year
  // checks set.
  return SocialTable(record_->flags & kBornBefore1960);
}

// One of the values of the rate lists of `column` over the VT01 rows of the record's kind.
bool D1RecordChecker::RateListed(RuleColumn column, double value) {
  const ChangeDate& social = Refs().social;
  if (social.empty()) return false;
  const RuleTable table = SocialTableOfRecord();
  // The key joins the social date, the table as a digit, the column as a letter and the kind, so
  // each list is parsed from the rule texts only once.
  std::string key = social.text();
  key += static_cast<char>('0' + static_cast<int>(table));
  key += static_cast<char>('A' + static_cast<int>(column));
  key += Kind();
  auto it = rate_lists_.find(key);
  if (it == rate_lists_.end()) {
    std::vector<double> rates;
    for (const std::string& text : cache_.RuleColumnTexts(table, social, column, Kind())) {
      for (const std::string& piece : SplitRateList(text)) rates.push_back(ParseCDouble(piece));
    }
    it = rate_lists_.emplace(std::move(key), std::move(rates)).first;
  }
  // The comparison is between exact doubles: the value read from the file and a listed text must
  // parse to the same double.
  return std::find(it->second.begin(), it->second.end(), value) != it->second.end();
}

bool D1RecordChecker::KindListed(NotNullColumn column) {
  const std::string& kind = Kind();
  // Only a kind of exactly two digits is remembered. Any other kind asks the cache every time.
  if (kind.size() != 2 || !IsFileDigit(kind[0]) || !IsFileDigit(kind[1])) {
    return cache_.NotNullListed(column, kind);
  }
  if (not_null_memo_.empty()) not_null_memo_.assign(100 * kNotNullColumnCount, 0);
  // Example: kind "16" and column c live at 16 * kNotNullColumnCount + c.
  const size_t at =
      static_cast<size_t>((kind[0] - '0') * 10 + (kind[1] - '0')) * kNotNullColumnCount +
      static_cast<size_t>(static_cast<int>(column));
  int8_t& known = not_null_memo_[at];
  if (known == 0) known = cache_.NotNullListed(column, kind) ? 1 : 2;
  return known == 1;
}

void D1RecordChecker::Fail(D1FileField field, int code) {
  record_->codes.Set(code);
  // The field is marked failed as well as coded, so it is not stored now and DecodeD1Line skips it
  // later.
  record_->failed.Add(field);
}

int D1RecordChecker::CheckRecordField(D1FileField field, std::string_view raw) {
  if (field == F::kSkip) return 0;
  const FieldText t = NormalizeFieldText(raw);
  // The raw text is passed too, for the marker check, which judges blanks that the normalised text
  // has lost.
  const int code = CheckText(field, t, raw);
  if (code != 0) {
    Fail(field, code);
    return code;
  }
  // Only a passing field is stored. A later check that reads a failed field finds its text empty.
  StoreField(fields_, field, t, Variant(), record_->flags);
  return 0;
}

int D1RecordChecker::CheckKind(const FieldText& t) {
  // A text with a non-digit fails with 13. Only a non-empty run of digits goes on, and a value of
  // 0 ("0", "00") fails with 75 below.
  if (!AllDigits(t.text)) return 13;
  if (!IsNumber(t.text)) return 75;
  const int value = DigitsValue(t.text);
  // The kind as two digits, held in place (a longer number keeps its digits).
  const TwoDigits two(value < 100 ? value : 0);
  std::string wide;
  std::string_view code = two.view();
  // Example: "7" gives the code "07", and 123 keeps "123". A value of 100 or more has no memo
  // entry, so it is asked every time.
  if (value >= 100) code = wide = Padded(value, 2);
  if (TextIs(code, "00")) return 75;
  const int y = year(), m = month();
  // Whether the kind is active is asked regardless of the period. Whether it is listed needs the
  // code list date of the year, and with an empty date nothing is listed.
  bool inactive = !Memo(kind_active_, value, [&] { return cache_.IsActiveKind(code); });
  const bool listed = !c120_.empty() &&
                      Memo(kind_listed_, value, [&] { return cache_.Cell120Exists(c120_, code); });
  // An unlisted kind fails with 75 when only listed kinds are accepted. Otherwise 95 passes after
  // July of a year after 2010, 97 after June of a year after 2014 and 94 after June of a year
  // after 2010. 93 after June of a year after 2009 passes marked inactive, so 93 in July 2010 is
  // inactive.
  if (!listed) {
    if (listed_kinds_only_) {
      return 75;
    } else if (TextIs(code, "95") && y > 2010 && m > 7) {
    } else if (TextIs(code, "97") && y > 2014 && m > 6) {
    } else if (TextIs(code, "93") && y > 2009 && m > 6) {
      inactive = true;
    } else if (TextIs(code, "94") && y > 2010 && m > 6) {
    } else {
      return 75;
    }
  }
  // The inactive flag lets 12.1 to 12.3 take zeros or blanks, and it spares the record code 205 in
  // AmountCheck.
  if (inactive) record_->flags |= kKindInactive;
  return 0;
}

// The first record whose marker is read (a line out of its layout has none) decides the mode
// of the file: "999" there makes it an insurance fund's file.
int D1RecordChecker::CheckMarker(const FieldText& t, std::string_view raw) {
  const bool fund_marker = TextIs(t.text, "999");
  // Only the first marker read sets the mode, and every later record is judged against it.
  if (!mode_decided_) {
    mode_decided_ = true;
    fund_mode_ = fund_marker;
  }
  // "999" passes only in a fund's file. In a file whose first marker was something else it gives
  // 131.
  if (fund_marker) return fund_mode_ ? 0 : 131;
  // Read like every other field: a marker in quotes is judged by what stands between them.
  std::string_view text = raw;
  // The blanks between the quotes are kept here, unlike in t.text.
  if (t.quoted) {
    text = TrimBlanks(raw);
    text = text.substr(1, text.size() - 2);
  }
  // Zero means one to three bytes, each a '0' or a blank. "0", "000" and "0 0" count; "" and
  // "0000" do not.
  const bool zero =
      !text.empty() && text.size() <= 3 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == ' '; });
  if (!zero) return 130;
  // A zero marker in a fund's file gives 131. Any marker that is neither zero nor "999" gives 130.
  return fund_mode_ ? 131 : 0;
}

int D1RecordChecker::CheckText(D1FileField field, const FieldText& t, std::string_view raw) {
  // period is year * 100 + month (June 2015 is 201506), the form every period comparison below
  // uses.
  const int y = year(), m = month(), period = y * 100 + m;
  if (const D1FileFieldRule* rule = D1FileFieldRuleOf(field)) {
    // The fixed row comes first, and only a field that passes it reaches the checks below.
    if (const int code = FixedFileFieldCode(*rule, t, y)) return code;
  }
  // The checks that read more than the field's own text.
  const std::string_view s = t.text;
  const size_t len = s.size();
  const std::string& kind = Kind();
  const bool inactive = record_->flags & kKindInactive;
  switch (field) {
    case F::kYear:
      // The fixed row already bounds the year below by 2003. Here it must also not exceed the
      // current year the checker was given.
      return DigitsValue(s) > current_year_ ? 72 : 0;
    case F::kEik: {
      bool valid = false;
      // An employer is a 9- or 13-digit EIK or a 10-digit EGN. Any other length fails with 73.
      if (len == 9 || len == 13) valid = JudgeEIK(s).valid;
      if (len == 10) valid = JudgeEGN(s, false).result > 0;
      return valid ? 0 : 73;
    }
    case F::kIdentKind: {
      // Kind "3" is accepted only from variant 3; anything else that is not "0" or "2" gives 6.
      if (len != 1 || !(TextIs(s, "0") || TextIs(s, "2") || (TextIs(s, "3") && Variant() >= 3)))
        return 6;
      // This reads the EGN stored before this field. If that field failed or has not been read
      // yet, the text is empty and fails 74.
      const std::string& egn = fields_.Text(F::kEgn);
      // "0" needs a valid EGN, which also settles the born-before-1960 flag. "2" needs an
      // identifier of 10 characters and "3" one of 9.
      if (TextIs(s, "0")) {
        const EgnVerdict v = JudgeEGN(egn, false);
        if (v.result != kEgnValid) return 74;
        if (v.born_before_1960 == 1) record_->flags |= kBornBefore1960;
        return 0;
      }
      return egn.size() == (TextIs(s, "2") ? 10u : 9u) ? 0 : 74;
    }
    case F::kFamily:
    case F::kInitials: {
      // A first byte below 0xC0 marks the name as converted from DOS, whether or not the name
      // passes.
      if (!s.empty() && static_cast<unsigned char>(s.front()) < 0xC0) {
        record_->flags |= kNamesConverted;
      }
      // Judged byte by byte as converted, without a copy of the name.
      const bool dos = IsDosName(s);
      // Each byte is converted on the fly, as StoreField converts the name, and then judged as a
      // Windows-1251 letter.
      auto letter = [dos](char c) {
        return IsCyrillicLetter(static_cast<unsigned char>(dos ? DosByteToWindows1251(c) : c));
      };
      bool ok;
      // A family name may have at most 25 bytes of letters, blanks, hyphens and dots. Initials
      // must be one or two letters.
      if (field == F::kFamily) {
        ok = len <= 25 && std::all_of(s.begin(), s.end(), [&](char c) {
               return letter(c) || c == ' ' || c == '-' || c == '.';
             });
      } else {
        ok = (len == 1 || len == 2) && std::all_of(s.begin(), s.end(), letter);
      }
      if (ok) return 0;
      // The verdict stays; the findings say why a Cyrillic name failed.
      if (LooksLikeUtf8(s)) record_->flags |= kUtf8Text;
      return field == F::kFamily ? 7 : 8;
    }
    case F::kC12:
      return CheckKind(t);
    case F::kC12Second: {
      std::string_view second = s;
      TwoDigits padded(0);
      std::string wide;
      // A numeric second kind is padded as StoreField padded the kind, so "7" matches kind "07".
      if (IsNumber(s)) {
        const int value = DigitsValue(s);
        if (value < 100) {
          padded = TwoDigits(value);
          second = padded.view();
        } else {
          wide = Padded(value, 2);
          second = wide;
        }
      }
      // "00" passes and marks the record. Anything else must equal the kind, or it fails with 76.
      if (TextIs(second, "00")) {
        record_->flags |= kSecondKindZero;
        return 0;
      }
      return TextIs(second, kind) ? 0 : 76;
    }
    case F::kC121:
      // 12.1 is not judged for kind 94. For an inactive kind it must be 0, or anything for kind 93
      // (else 162). Otherwise it must be a group from 1 to 9 (else 77).
      if (TextIs(kind, "94")) return 0;
      if (inactive) return TextIs(kind, "93") || DigitsValue(s) == 0 ? 0 : 162;
      return IsNumber(s) && DigitsValue(s) >= 1 && DigitsValue(s) <= 9 ? 0 : 77;
    case F::kC122:
      if (TextIs(kind, "94")) return 0;
      if (inactive) return TextIs(kind, "93") || s.empty() ? 0 : 162;
      // An active kind needs an activity code of at most four digits (15) that is listed for the
      // month (78). "123" is looked up as "0123".
      if (!IsNumber(s) || len > 4) return 15;
      if (c122_.empty() || !Memo(activity_listed_, DigitsValue(s), [&] {
            return cache_.Cell122Exists(c122_, Padded(DigitsValue(s), 4));
          })) {
        return 78;
      }
      return 0;
    case F::kC123: {
      if (TextIs(kind, "94")) return 0;
      if (inactive) return TextIs(kind, "93") || DigitsValue(s) == 0 ? 0 : 162;
      if (!IsNumber(s)) return 79;
      const int value = DigitsValue(s);
      const TwoDigits two(value < 100 ? value : 0);
      std::string wide;
      std::string_view code = two.view();
      if (value >= 100) code = wide = Padded(value, 2);
      if (!c123_.empty() &&
          Memo(main_activity_listed_, value, [&] { return cache_.Cell123Exists(c123_, code); })) {
        return 0;
      }
      // Besides a listed code, "99" passes from 2008, and from April 2011 any code up to 80
      // passes. So an unlisted "05" passes in 2012.
      if (TextIs(code, "99") && y >= 2008) return 0;
      if (period >= 201104 && DigitsValue(s) <= 80) return 0;
      return 79;
    }
    case F::kC131: {
      // Up to 2020, 13.1 has at most two characters. From 2021 it must be quoted and at most four
      // long (134). Only kind 16 has its content judged.
      if (y <= 2020 ? len > 2 : (!t.quoted || len > 4)) return 134;
      if (!TextIs(kind, "16")) return 0;
      if (!AllDigits(s)) return 133;
      int a, b;
      // Up to 2020, digits a and b must be at most 6 with a >= b. January to May 2015 refuse a =
      // 1, and from June 2015 a must be at least 2 and b at least 1. So "42" passes and "24" fails
      // with 133.
      if (y <= 2020) {
        a = len > 0 ? s[0] - '0' : 0;
        b = len > 1 ? s[1] - '0' : 0;
        if (a > 6 || b > 6 || a < b) return 133;
        if (y == 2015 && m <= 5 && a == 1) return 133;
        if (period >= 201506 && (a <= 1 || b == 0)) return 133;
        return 0;
      }
      // From 2021 the text holds two two-digit numbers: "0603" reads 603, so a is 6 and b is 3,
      // which passes. a must be 2 to 12 and b at most a.
      const int v = DigitsValue(s);
      a = v / 100;
      b = v % 100;
      return 1 < a && a <= 12 && b <= 12 && a >= b ? 0 : 133;
    }
    case F::kC14_1:
    case F::kC14_2:
    case F::kC14_3:
    case F::kC14_4:
    case F::kC14_5:
    case F::kC15_1:
    case F::kC15_2:
    case F::kC15_3:
    case F::kC15_4:
    case F::kC15_5: {
      // A day of the month: at most its last day.
      if (!calendar_) calendar_ = &cache_.Calendar(y, m);
      const bool start = Index(field) <= Index(F::kC14_5);
      // k is the position, 1 to 5, within field 14 or 15, and the code is 81 + k or 86 + k. A 31
      // in 15.3 in April gives 89. A day of 0 always passes.
      const int k =
          start ? Index(field) - Index(F::kC14_1) + 1 : Index(field) - Index(F::kC15_1) + 1;
      const int day = DigitsValue(s);
      if (day > 31 || day > calendar_->Days()) return (start ? 81 : 86) + k;
      return 0;
    }
    case F::kC16:
      // Field 16 has five positions up to variant 2 and four after it, where StoreField supplies
      // position 1 from code 15.1.
      if (len > (Variant() <= 2 ? 5u : 4u) || !AllDigits(s)) return 29;
      return 0;
    case F::kC16A:
      // A positive 16A fails with 178 for a kind listed in NOT_NULL.C16A.
      return DigitsValue(s) > 0 && KindListed(NotNullColumn::kC16A) ? 178 : 0;
    case F::kYearB:
      // An EGN's person has 0 here; only a written year tells the age.
      if (DigitsValue(s) > 0 && DigitsValue(s) < 1960) record_->flags |= kBornBefore1960;
      return 0;
    case F::kMarker:
      return CheckMarker(t, raw);
    case F::kC2221:
      // C2221 and C30 must be one of the rates the rule rows of the kind list. With no social date
      // nothing is listed, so every value fails.
      return RateListed(RuleColumn::kC222, AmountValue(s)) ? 0 : 92;
    case F::kC30:
      return RateListed(RuleColumn::kC30, AmountValue(s)) ? 0 : 95;
    default:
      return 0;
  }
}

ConflictKey D1RecordChecker::Key() const {
  // A failed part is empty here, as it is in DecodeConflictKey.
  return {fields_.Text(F::kEgn), fields_.Text(F::kEik), fields_.Text(F::kMonth),
          fields_.Text(F::kYear), Kind()};
}

bool D1RecordChecker::CheckRecordEnd(std::string_view tag) {
  CheckedRecord& r = *record_;
  // Reaching the end means the line was read whole, whatever the verdict.
  r.reading = RecordReading::kWhole;
  const std::string& correction = fields_.Text(F::kKKor);
  const bool deleting = TextIs(correction, "8");
  // Only the codes of DeletingKeeps survive for a deleting declaration. The tag and period codes
  // set after this line are not filtered.
  if (deleting) r.codes.KeepOnly(DeletingKeeps());
  // before_end_ keeps the codes from the fields alone, before the record-level checks add theirs.
  before_end_ = r.codes;

  const std::string_view t = NormalizeFieldText(tag).text;
  int tag_code = 0;
  // The tag may never be empty. In a fund's file it must be an EIK of digits (156 for other text,
  // 157 for an invalid EIK). In any other file it must be digits or one of two fixed texts.
  if (t.empty()) {
    tag_code = 156;
  } else if (fund_mode_) {
    if (!AllDigits(t)) {
      tag_code = 156;
    } else if (!JudgeEIK(t).valid) {
      tag_code = 157;
    }
  } else if (!AllDigits(t) && !TextIs(t, "QPXD12008") && !TextIs(t, "KMV2000")) {
    tag_code = 156;
  }
  if (tag_code != 0) Fail(F::kTag, tag_code);

  // A record without day fields still needs the calendar for PeriodCheck.
  if (!calendar_) calendar_ = &cache_.Calendar(year(), month());
  // PeriodCheck also fills facts_, which Field16Check and AmountCheck read, so it has to run
  // first.
  if (const int code = PeriodCheck()) r.codes.Set(code);

  // Field 16 and the amounts are judged only for a record that has no code yet and is not
  // deleting. A failure in field 16 skips the amount checks.
  if (!r.codes.Any() && !deleting) {
    if (const int code = Field16Check()) {
      r.codes.Set(code);
    } else {
      AmountCheck();
    }
  }
  return !r.codes.Any();
}

struct D1RecordChecker::Facts {
  int y, m, period, variant;
  std::string_view kind, correction;
  PeriodDays starts{}, ends{};  // 14.1 .. 14.5, 15.1 .. 15.5
  int field13;
  std::array<int, 6> p;  // P1 .. P5 at 1 .. 5
  // d16 is the day count of field 16: P2 and P3 read as one two-digit number.
  int d16;
  int n161, n162, n163, n164, n165, n166, n16a, n167, n168;
  // wp and cp are the working and calendar days that the periods of 14 and 15 cover. filled tells
  // whether any period day is given.
  int days_in_month, working_days, wp, cp;
  bool filled;
  bool field16_zero;  // field 16 as the variant writes it is all zeros

  int Sum16() const { return n161 + n162 + n163 + n164 + n165 + n166 + n16a; }
  bool AnyDayField() const {
    return n161 > 0 || n162 > 0 || n163 > 0 || n164 > 0 || n165 > 0 || n166 > 0 || n16a > 0 ||
           n167 > 0 || n168 > 0;
  }
  bool Is(std::string_view k) const { return TextIs(kind, k); }
  bool IsAny(std::initializer_list<std::string_view> kinds) const {
    for (std::string_view k : kinds) {
      if (TextIs(kind, k)) return true;
    }
    return false;
  }
  // Positions 2 to 5 of field 16 are 0.
  bool RestZero() const { return p[2] == 0 && p[3] == 0 && p[4] == 0 && p[5] == 0; }
  bool AnyOfFirstFive() const { return n161 > 0 || n162 > 0 || n163 > 0 || n164 > 0 || n16a > 0; }
};

namespace {

using Facts = D1RecordChecker::Facts;

Facts FactsOf(const D1FileFields& f, const MonthCalendar& calendar) {
  // Every member starts at zero before it is filled.
  Facts x{};
  x.y = f.Int(F::kYear);
  x.m = f.Int(F::kMonth);
  x.period = x.y * 100 + x.m;
  x.variant = D1FileVariant(x.y);
  x.kind = f.Text(F::kC12);
  x.correction = f.Text(F::kKKor);
  for (int k = 0; k < 5; ++k) {
    x.starts[k] = f.Int(static_cast<F>(Index(F::kC14_1) + k));
    x.ends[k] = f.Int(static_cast<F>(Index(F::kC15_1) + k));
  }
  x.field13 = f.Int(F::kC13);
  x.p = Positions16(f.Text(F::kC16));
  // Example: "12288" gives d16 = 2 * 10 + 2 = 22.
  x.d16 = x.p[2] * 10 + x.p[3];
  x.n161 = f.Int(F::kC161);
  x.n162 = f.Int(F::kC162);
  x.n163 = f.Int(F::kC163);
  x.n164 = f.Int(F::kC164);
  x.n165 = f.Int(F::kC165);
  x.n166 = f.Int(F::kC166);
  x.n16a = f.Int(F::kC16A);
  x.n167 = f.Int(F::kC167);
  x.n168 = f.Int(F::kC168);
  x.days_in_month = calendar.Days();
  x.working_days = calendar.WorkingDays();
  x.wp = WorkingDaysInPeriods(calendar, x.starts, x.ends);
  x.cp = CalendarDaysInPeriods(calendar, x.starts, x.ends);
  x.filled = AnyPeriodDay(x.starts, x.ends);
  // Variants up to 2 count P1 in the zero test. Later ones start at P2, since there P1 holds code
  // 15.1 or a '0'.
  const int first = x.variant <= 2 ? 1 : 2;
  x.field16_zero = true;
  for (int i = first; i <= 5; ++i) x.field16_zero = x.field16_zero && x.p[i] == 0;
  return x;
}

// Rule 3 of the field 16 check of the older variants (kind 23), in every variant.
int Kind23Days(const Facts& x) {
  // A regular record ("0") needs days in 16.4 and none in 16.1, 16.2, 16.3, 16.5, 16.6 or 16A
  // (175). A corrective one ("1") needs days in 16.1 (176) and none in 16.2, 16.3, 16.5, 16.6 or
  // 16A (177).
  if (TextIs(x.correction, "0") && (x.n164 == 0 || x.n161 > 0 || x.n162 > 0 || x.n163 > 0 ||
                                    x.n165 > 0 || x.n166 > 0 || x.n16a > 0)) {
    return 175;
  }
  if (TextIs(x.correction, "1") && x.n161 == 0) return 176;
  if (TextIs(x.correction, "1") &&
      (x.n162 > 0 || x.n163 > 0 || x.n165 > 0 || x.n166 > 0 || x.n16a > 0)) {
    return 177;
  }
  return 0;
}

// Kinds 28 and 85 declare no days in field 16 of their own; kind 85 accounts for the month's
// working days in sickness and accident days only. `wrong_sum_code` is the code the variant
// gives when those days do not add up (104 in the older variants, 188 from the newer one).
// std::nullopt for every other kind.
std::optional<int> Kinds28And85Days(const Facts& x, int wrong_sum_code) {
  if (x.Is("28")) {
    if (!x.field16_zero) return 100;
    if (x.AnyDayField()) return 101;
    return 0;
  }
  if (x.Is("85")) {
    if (!x.field16_zero) return 102;
    if (x.n161 > 0 || x.n163 > 0 || x.n164 > 0 || x.n167 > 0 || x.n168 > 0 || x.n16a > 0) {
      return 103;
    }
    // Example: with 21 working days in the periods, 16.2 of 10, 16.5 of 11 and 16.6 of 0 pass,
    // while 10 + 10 + 0 gives wrong_sum_code.
    if (x.n162 + x.n165 + x.n166 != x.wp) return wrong_sum_code;
    return 0;
  }
  return std::nullopt;
}

// The day counts of field 16 as the shared rule pieces read them: P1 counts only in the
// layouts up to 2016 (later it is field 15.1 or a blank).
D1DayCounts FileDayCounts(const Facts& x) {
  D1DayCounts d;
  // c16 holds P1 (or 0), the day count, P4 and P5.
  d.c16 = {x.variant <= 2 ? x.p[1] : 0, x.d16, x.p[4], x.p[5]};
  d.C161 = x.n161;
  d.C162 = x.n162;
  d.C163 = x.n163;
  d.C164 = x.n164;
  d.C165 = x.n165;
  d.C166 = x.n166;
  d.C16A = x.n16a;
  d.C167 = x.n167;
  d.C168 = x.n168;
  return d;
}

}  // namespace

int D1RecordChecker::PeriodCheck() {
  // facts_ is allocated once per checker and refilled for each record.
  if (!facts_) facts_ = std::make_unique<Facts>();
  *facts_ = FactsOf(fields_, *calendar_);
  const Facts& x = *facts_;
  const PeriodDays& first = x.starts;
  const PeriodDays& last = x.ends;
  // After 2008, a regular record of kind 22 or 23 may give no end day (173). With field 13 at 1,
  // its only period must start on the 1st (174).
  if (x.y > 2008 && TextIs(x.correction, "0") && (x.Is("22") || x.Is("23"))) {
    if (std::any_of(last.begin(), last.end(), [](int d) { return d > 0; })) return 173;
    if (x.field13 == 1 && (first[0] != 1 || std::any_of(first.begin() + 1, first.end(),
                                                        [](int d) { return d > 0; }))) {
      return 174;
    }
  }
  // In the old layouts, P1 = 1 requires some period day (129).
  if (x.variant <= 2 && x.p[1] == 1 && !x.filled) return 129;
  // Any fault FindPeriodFault reports in the periods, judged with field 13 and the month's
  // calendar, gives 96.
  if (FindPeriodFault(first, last, x.field13 == 1, *calendar_).fault != PeriodFault::kNone) {
    return 96;
  }
  // Kind 97 in July 2015 may not start on days 1 to 19 (142).
  if (x.Is("97") && x.period == 201507 && first[0] >= 1 && first[0] <= 19) return 142;
  return 0;
}

int D1RecordChecker::Field16Check() {
  return Variant() <= 2 ? Field16CheckOld() : Field16CheckNew();
}

int D1RecordChecker::Field16CheckOld() {
  const Facts& x = *facts_;
  const auto& p = x.p;
  const SummedWorkingTime summed = DecodeC131(x.y, fields_.Text(F::kC131));
  // P1 above 2 fails with 98. P1 = 2 passes only for kind 16 before June 2015, with P2 to P5 at 0,
  // no day counts and no month of the period in 13.1; otherwise it gives 99.
  if (p[1] > 2) return 98;
  if (p[1] == 2) {
    const bool pass = x.Is("16") && (x.y < 2015 || x.m <= 5) && x.RestZero() && !x.AnyDayField() &&
                      summed.month_in_period == 0;
    return pass ? 0 : 99;
  }
  if (x.y > 2008 && x.Is("23")) {
    if (const int code = Kind23Days(x)) return code;
  }
  if (const std::optional<int> code = Kinds28And85Days(x, 104)) return *code;
  // A zero field 16 ends the check here. It passes only for a kind with a zero row and no day
  // counts (29).
  if (x.field16_zero) return ZeroField16Allowed(x.AnyDayField()) ? 0 : 29;
  // Kind 98 must leave P1 at 0 outside 2016. In 2016, with income in field 21, P1 must be 0 and
  // the days within 2 of the working days (180); 22 working days allow 20 to 24.
  if (x.Is("98")) {
    if (x.y != 2016 && p[1] != 0) return 180;
    if (x.y == 2016 && fields_.Number(F::kC21) > 0 &&
        (p[1] != 0 || std::abs(x.d16 - x.working_days) > 2)) {
      return 180;
    }
  }
  if (!x.Is("97")) {
    // Days in 16.1 to 16.4 or 16A beyond the calendar days the periods cover fail with 148 up to
    // June 2015 and with 149 after that.
    if (x.AnyOfFirstFive() && x.filled && x.cp < x.d16) return x.period <= 201506 ? 148 : 149;
    if (!x.Is("16") || x.y < 2015) {
      // Kind 71 of 2016 is spared 106, 137 and 135.
      const bool kind71_2016 = x.Is("71") && x.y == 2016;
      // Example: 22 working days accept up to 24 days in field 16. 25 fails with 105 up to 2014
      // and with 106 after.
      if (x.d16 - x.working_days > 2 && !kind71_2016) return x.y <= 2014 ? 105 : 106;
      // P1 set while the periods, the month and field 16 all hold the same number of working days
      // fails (136/137).
      if (p[1] != 0 && x.wp == x.working_days && x.working_days == x.d16 && !kind71_2016) {
        return x.y <= 2014 ? 136 : 137;
      }
      // With P1 at 0, periods that cover more than 2 working days beyond field 16 fail (107/135).
      if (p[1] == 0 && x.wp - x.d16 > 2 && !kind71_2016) return x.y <= 2014 ? 107 : 135;
    } else {
      // Kind 16 from 2015 is held to calendar days. More than 2 above them gives 138; P1 1 with
      // the whole month gives 140; P1 1 with no days but hours given gives 141.
      if (x.d16 - x.days_in_month > 2) return 138;
      if (p[1] == 1 && x.d16 == x.days_in_month) return 140;
      if (p[1] == 1 && x.d16 == 0 && p[4] >= 1 && p[5] >= 1) return 141;
    }
  }
  if ((x.Is("97") || (x.Is("71") && x.y == 2016)) && x.d16 > x.days_in_month) return 143;
  if (x.Is("97")) {
    // Kind 97 needs 8 in P4 and P5 (144) and group "9" in 12.1 (145). With periods and days in
    // 16.1 or 16.4, its days must equal the calendar days covered (150).
    if (p[4] != 8 || p[5] != 8) return 144;
    if (!TextIs(fields_.Text(F::kC121), "9")) return 145;
    if (x.n161 + x.n164 > 0 && x.filled && x.d16 != x.cp) return 150;
  }
  // The days must equal the sum of 16.1 to 16.6 and 16A (108). 16.7 and 16.8 are not part of the
  // sum.
  if (x.d16 != x.Sum16()) return 108;
  // A statutory time P4 other than 0 must be 6 to 8 hours (109).
  if (p[4] != 0 && (p[4] < 6 || p[4] > 8)) return 109;
  // Every kind except 94 goes through WorkingTime, and the hours rule of 16.7 applies from 2005.
  if (!x.Is("94")) return WorkingTime(x, {109, 110, 111}, x.y >= 2005);
  // Kind 94 judges its hours here. P4 and P5 are both 0 or both given, and P4 is at least P5. With
  // hours and days in 16.1, 16.7 must be given and reach FileLeastHoursWorked; without hours, 16.7
  // must be 0.
  if (p[4] == 0 && p[5] > 0) return 97;
  if (p[4] >= 1 && p[5] == 0) return 36;
  if (p[4] < p[5]) return 111;
  if (p[4] >= 1 && x.n161 >= 1) {
    if (x.n167 == 0) return 128;
    if (x.n167 < FileLeastHoursWorked(x.n161, p[5])) return 115;
  }
  if (p[4] == 0 && x.n167 >= 1) return 127;
  return 0;
}

int D1RecordChecker::Field16CheckNew() {
  const Facts& x = *facts_;
  const auto& p = x.p;
  if (x.Is("23")) {
    if (const int code = Kind23Days(x)) return code;
  }
  if (const std::optional<int> code = Kinds28And85Days(x, 188)) return *code;
  if (x.field16_zero) return ZeroField16Allowed(x.AnyDayField()) ? 0 : 29;
  const std::string& eik = fields_.Text(F::kEik);
  // Kinds 98, and 15, 88 and 89, pass only with one fixed EIK each, and any other EIK gives 181.
  if (x.Is("98") && !TextIs(eik, "3076253705")) return 181;
  if (x.IsAny({"15", "88", "89"}) && !TextIs(eik, "121082521")) return 181;
  static constexpr std::string_view kWithoutTermination =
      "09, 12, 13, 14, 18, 19, 22, 25, 27, 28, 72, 86, 87, 90, 91, 94, 96, 97, 99";
  // Before 2021, a kind from this list needs code 15.1 "0" (182). A two-digit kind can match only
  // a whole entry, because ", " separates the entries.
  if (x.y < 2021 && x.kind.size() == 2 &&
      kWithoutTermination.find(x.kind) != std::string_view::npos &&
      !TextIs(fields_.Text(F::kCode151), "0")) {
    return 182;
  }
  if (!x.Is("97")) {
    // Kind 16 is held to calendar days instead (198). Kinds other than 16, 71 and 99 without
    // periods may exceed the working days by at most 2 (106).
    if (x.AnyOfFirstFive() && !x.Is("16") && x.filled && x.cp < x.d16) return 149;
    if (x.Is("16") && x.d16 - x.days_in_month > 2) return 198;
    if (!x.IsAny({"16", "71", "99"}) && !x.filled && x.d16 - x.working_days > 2) return 106;
  }
  if (x.Is("97")) {
    // Kind 97 may not exceed the calendar days (199). P4 must be 8, and P5 must be 8 up to April
    // 2018, 4, 6 or 8 from March to October 2020, and 4 or 8 otherwise (200); P5 6 in May 2019
    // fails.
    if (x.d16 > x.days_in_month) return 199;
    bool hours_ok = p[4] == 8;
    if (x.period <= 201804) {
      hours_ok = hours_ok && p[5] == 8;
    } else if (x.period >= 202003 && x.period <= 202010) {
      hours_ok = hours_ok && (p[5] == 4 || p[5] == 6 || p[5] == 8);
    } else {
      hours_ok = hours_ok && (p[5] == 4 || p[5] == 8);
    }
    if (!hours_ok) return 200;
    if (!TextIs(fields_.Text(F::kC121), "9")) return 145;
    if (x.n161 + x.n164 > 0 && x.filled && x.d16 != x.cp) return 150;
  }
  if (!x.filled) {
    // Without periods, the days may fall short of the working days by at most 2: with 22 working
    // days, 20 passes and 19 fails (202 before 2019, 203 from 2019). Before 2020 a record with no
    // days is spared. From 2020 kind 16 is spared, and kind 99 fails only when more than 5 short
    // (204).
    const int short_of = x.working_days - 2;
    if (x.y < 2019 && x.d16 > 0 && !x.Is("16") && x.d16 < short_of) return 202;
    if (x.y == 2019 && x.d16 > 0 && !x.IsAny({"16", "99"}) && x.d16 < short_of) return 203;
    if (x.y >= 2020 && !x.IsAny({"16", "99"}) && x.d16 < short_of) return 203;
    if (x.y >= 2020 && x.Is("99") && x.d16 < x.working_days - 5) return 204;
  }
  // 190 here plays the part of 108 in the old variants.
  if (x.d16 != x.Sum16()) return 190;
  // A P4 of 1 to 3 hours fails with 28, and so do 4, 5 or 9 hours for any kind except 99.
  if (p[4] >= 1 && p[4] <= 3) return 28;
  if ((p[4] == 4 || p[4] == 5 || p[4] == 9) && !x.Is("99")) return 28;
  // The hours rule of 16.7 always applies in these variants.
  if (!x.IsAny({"94", "99"})) return WorkingTime(x, {191, 109, 192}, true);
  // Kinds 94 and 99 judge their hours here, as kind 94 does in the old variants, using this
  // variant's codes.
  if (p[4] == 0 && p[5] > 0) return 187;
  if (p[4] >= 1 && p[5] == 0) return 36;
  if (p[4] < p[5]) return 192;
  if (p[4] >= 1 && x.n161 >= 1) {
    if (x.n167 == 0) return 194;
    if (x.n167 < FileLeastHoursWorked(x.n161, p[5])) return 115;
  }
  if (p[4] == 0 && x.n167 >= 1) return 193;
  return 0;
}

// A field 16 of zeros: the kind must have a VT01 row for it and every day field must be 0.
bool D1RecordChecker::ZeroField16Allowed(bool any_day_field) {
  const ChangeDate& social = Refs().social;
  // The cache is asked on every call, without a memo. No social date means no row can match.
  if (social.empty() || any_day_field) return false;
  return cache_.HasMatchingRuleRow(SocialTableOfRecord(), social, Kind(),
                                   {Equals(RuleColumn::kC16, kPatternZero)});
}

// The working time by NOT_NULL.C16_4 and the day and hour fields a kind must leave at 0.
// `codes` are those of a wrong statutory time, a wrong contract time and a contract time above
// the statutory one.
int D1RecordChecker::WorkingTime(const Facts& x, std::array<int, 3> codes, bool hours_rule) {
  const auto& p = x.p;
  // A kind without a NOT_NULL.C16_4 entry needs a statutory time of 6 to 8 hours, a contract time,
  // and a contract time not above the statutory one. A listed kind must leave both at 0.
  if (!KindListed(NotNullColumn::kC16_4)) {
    if (p[4] < 6 || p[4] > 8) return codes[0];
    if (p[5] == 0) return codes[1];
    if (p[4] < p[5]) return codes[2];
  } else {
    if (p[4] > 0) return codes[0];
    if (p[5] > 0) return codes[1];
  }
  // Kinds listed for 16.1, 16.2 or 16.8 must leave those fields at 0 (112, 113, 114).
  if (KindListed(NotNullColumn::kC161) && x.n161 > 0) return 112;
  if (KindListed(NotNullColumn::kC162) && x.n162 > 0) return 113;
  if (KindListed(NotNullColumn::kC168) && x.n168 > 0) return 114;
  if (hours_rule) {
    const bool listed167 = KindListed(NotNullColumn::kC167);
    // Example: 20 days at a contract time of 8 need at least |160 - 14| = 146 hours in 16.7. A
    // kind listed for 16.7 must leave it at 0.
    if (!listed167 && x.n161 > 0 && x.n167 < FileLeastHoursWorked(x.n161, p[5])) return 115;
    if (listed167 && x.n167 > 0) return 115;
  }
  return 0;
}

void D1RecordChecker::AmountCheck() {
  const Facts& x = *facts_;
  const bool old = x.variant <= 2;
  const PeriodRefs& refs = Refs();
  const AddValCeilings& c = *refs.ceilings;
  ErrorCodes& codes = record_->codes;
  auto value = [&](F f) { return fields_.Number(f); };
  const double v17 = value(F::kC17), v171 = value(F::kC171), v172 = value(F::kC172);
  const double v19 = value(F::kC19), v21 = value(F::kC21), v27 = value(F::kC27);

  double l17 = c.C17, l171 = c.C171;
  // Kind 12 has its own ceiling for field 17 from 2011, and for 17.1 as well up to 2014.
  if (x.Is("12") && x.y >= 2011) {
    l17 = c.C17_12;
    if (x.y <= 2014) l171 = c.C17_12;
  }
  const SummedWorkingTime summed = DecodeC131(x.y, fields_.Text(F::kC131));
  // The file's own ceiling of field 21 wins when there is one; otherwise the ADD_VAL ceiling
  // applies.
  double l21 = FileIncomeCeiling(x.variant, x.kind, x.y, x.m, summed.period_months).value_or(c.C21);
  // A positive ceiling gets 0.001 of slack, so a ceiling of 694.8 becomes 694.801.
  if (l21 > 0.001) l21 += 0.001;

  // Each amount must lie between 0 and its ceiling. Field 19 is judged only in the old variants.
  if (v17 < 0 || v17 > l17) codes.Set(116);
  if (v171 < 0 || v171 > l171) codes.Set(117);
  if (v172 < 0 || v172 > c.C172) codes.Set(118);
  if (old && (v19 < 0 || v19 > c.C19)) codes.Set(119);
  // For field 27, kind 15 before 2014 has its own ceiling and every other kind has the common one.
  // Kind 15 from 2014 is held only to being not negative.
  if (v27 < 0 || (x.Is("15") && x.y < 2014 && v27 > c.C27_15) || (!x.Is("15") && v27 > c.C27)) {
    codes.Set(120);
  }

  // The minimum insurable income of the activity and group, judged by the rule the entry
  // pages apply. The layouts up to 2016 differ from them in what they were written for: no
  // rules of their own for kinds 41, 42 and 12, and no day limit on the minimum of kind 16.
  const std::string& group = fields_.Text(F::kC121);
  const std::string& activity = fields_.Text(F::kC123);
  const std::string& nkid = fields_.Text(F::kC122);
  std::string& key = answer_key_;
  // The key is the raw bytes of the period int followed by the activity, group and 12.2 texts,
  // split by 0x1f so that "1" + "23" and "12" + "3" differ.
  key.assign(reinterpret_cast<const char*>(&x.period), sizeof x.period);
  key += activity;
  key += '\x1f';
  key += group;
  key += '\x1f';
  key += nkid;
  auto found = minimum_answers_.find(key);
  // Each distinct question reaches FindMinimumIncome once per checker, and its answer (a row or
  // none) is remembered.
  if (found == minimum_answers_.end()) {
    found =
        minimum_answers_.emplace(key, FindMinimumIncome(cache_, x.y, x.m, activity, group, nkid))
            .first;
  }
  const std::optional<double> row = found->second;
  // A kind to which 12.1 to 12.3 do not apply has no activity and group to look up.
  if (!row && !(record_->flags & kKindInactive)) codes.Set(205);
  MinimumIncomeTest test;
  test.kind = x.kind;
  test.year = x.y;
  test.month = x.m;
  test.income = v21;
  test.days = FileDayCounts(x);
  test.working_days = x.working_days;
  // The day limit of kind 16 and the kinds' own rules apply only outside the old variants.
  test.minimum = KindMinimumIncome(cache_, row, x.y, x.m, x.kind, activity, group, nkid, test.days,
                                   x.working_days, /*kind16_day_limit=*/!old);
  test.kind93_wage = Kind93MinimumWageForFileRecords(x.period);
  test.own_kind_rules = !old;
  // Code 121 is shared by income below the minimum and income above the ceiling of field 21.
  if (IncomeBelowMinimum(test)) codes.Set(121);
  if (v21 > l21) codes.Set(121);
  // The sums held to the ceiling of 21 are 21 + 19 + 27 in 2005 and 2006 (132), 21 + 19 + 17 + 27
  // in the other old years (164), and 21 + 17 + 27 in the new variants (195).
  if (old) {
    if (x.y == 2005 || x.y == 2006) {
      if (v21 + v19 + v27 > l21) codes.Set(132);
    } else if (v21 + v19 + v17 + v27 > l21) {
      codes.Set(164);
    }
  } else if (v21 + v17 + v27 > l21) {
    codes.Set(195);
  }

  const double v29 = value(F::kC29), v30 = value(F::kC30);
  // Fields 29 and 30 are judged only in the old variants of 2005 to 2010. A kind not listed for
  // C29 must leave 29 and 30 at 0 and 12.4 at "0". A listed kind with 12.4 other than "0" needs
  // both (123); with 12.4 "0" it must leave 30 at 0 (122).
  if (old && x.y >= 2005 && x.y <= 2010) {
    const std::string& c124 = fields_.Text(F::kC124);
    if (!KindListed(NotNullColumn::kC29)) {
      if (v30 > 0) codes.Set(160);
      if (v29 > 0) codes.Set(159);
      if (!TextIs(c124, "0")) codes.Set(161);
    } else {
      if (!TextIs(c124, "0") && (v29 <= 0 || v30 == 0)) codes.Set(123);
      if (TextIs(c124, "0") && v30 > 0) codes.Set(122);
    }
  }
  if (!old || (x.y >= 2005 && x.y <= 2010)) {
    const double v31 = value(F::kC31), v31a = value(F::kC31A);
    const double v32 = value(F::kC32), v33 = value(F::kC33);
    // A kind not listed for C31 must leave 31, 31A, 32 and 33 at 0; kind 41 in the old variants
    // may have 31A. A listed kind with 31 at 0 gets 165 for kind 90 and must leave 31A, 32 and 33
    // at 0; kind 41 in the new variants may have 31A.
    if (!KindListed(NotNullColumn::kC31)) {
      if (v31 > 0) codes.Set(163);
      if ((!old || !x.Is("41")) && v31a > 0) codes.Set(169);
      if (v32 > 0) codes.Set(170);
      if (v33 > 0) codes.Set(171);
    } else if (v31 == 0) {
      if (x.Is("90")) codes.Set(165);
      if ((old || !x.Is("41")) && v31a > 0) codes.Set(166);
      if (v32 > 0) codes.Set(167);
      if (v33 > 0) codes.Set(168);
    }
  }

  // Without a social or health date neither combination can be asked, so 124 alone stands for
  // both.
  if (refs.social.empty() || refs.health.empty()) {
    codes.Set(124);
    return;
  }
  if (!SocialCombinationMatches(x)) codes.Set(125);
  if (!HealthCombinationMatches()) codes.Set(126);
}

bool D1RecordChecker::SocialCombinationMatches(const Facts& x) {
  const bool old = x.variant <= 2;
  auto value = [&](F f) { return fields_.Number(f); };
  // What decides the answer: the table, the date and kind, the year, the day pattern, which
  // amounts are positive and the rate texts.
  const D1DayCounts days = FileDayCounts(x);
  // answer_key_ is a buffer shared with AmountCheck and HealthCombinationMatches.
  std::string& key = answer_key_;
  key.clear();
  const bool foreigner_key = !TextIs(fields_.Text(F::kIdentKind), "0");
  // Each flag adds one character. Together with the year, the social date, the kind and the rate
  // texts added below, they form the key of the question AskSocialCombination asks.
  const bool flags[] = {foreigner_key,
                        (record_->flags & kBornBefore1960) != 0,
                        old,
                        days.Field16IsZero(),
                        days.Field16IsCode2Only(),
                        days.DaysWithContributions() > 0,
                        days.C162 > 0,
                        days.C163 > 0,
                        days.C164 > 0,
                        days.C165 + days.C166 > 0,
                        value(F::kC17) > 0,
                        value(F::kC171) > 0,
                        value(F::kC172) > 0,
                        value(F::kC34) > 0,
                        value(F::kC24) > 0,
                        value(F::kC19) > 0,
                        value(F::kC21) > 0,
                        value(F::kC2221) > 0,
                        value(F::kC29) > 0,
                        value(F::kC30) > 0};
  for (bool b : flags) key += b ? '1' : '0';
  // The year goes in as raw int bytes, since the conditions asked change with it (2004 and 2005
  // differ).
  key.append(reinterpret_cast<const char*>(&x.y), sizeof x.y);
  key += Refs().social.text();
  key += '\x1f';
  key += Kind();
  for (F rate :
       {F::kC2001, F::kC2002, F::kC2201, F::kC2202, F::kC2301, F::kC2501, F::kC2601, F::kC2602}) {
    key += '\x1f';
    key += fields_.Text(rate);
  }
  // A hit answers at once. Otherwise the question is asked, and its answer is remembered while the
  // map holds fewer than 100000 keys; past that, new questions are asked every time.
  if (auto it = social_answers_.find(key); it != social_answers_.end()) return it->second;
  const std::string remembered = key;
  const bool answer = AskSocialCombination(x);
  if (social_answers_.size() < 100000) social_answers_.emplace(remembered, answer);
  return answer;
}

bool D1RecordChecker::AskSocialCombination(const Facts& x) {
  using C = RuleColumn;
  const bool old = x.variant <= 2;
  auto value = [&](F f) { return fields_.Number(f); };
  // The day pattern, asked as the entry pages ask it.
  std::vector<RuleCondition>& q = conditions_;
  // conditions_ is reused between records. The day pattern comes first, then one condition per
  // positive amount and per rate.
  q = DayPatternConditions(x.y, FileDayCounts(x));
  for (auto [column, field] : {std::pair{C::kC17, F::kC17}, std::pair{C::kC171, F::kC171},
                               std::pair{C::kC172, F::kC172}}) {
    // A positive 17, 17.1 or 17.2 needs a row that accepts any value or requires a positive one.
    if (value(field) > 0) q.push_back(EqualsEither(column, kPatternAny, kPatternPositive));
  }
  // C34 is asked from 2005 and C24 up to 2004. C2001, C2002 and C19 are asked only in the old
  // variants.
  if (x.y >= 2005) {
    q.push_back(value(F::kC34) > 0 ? EqualsEither(C::kC34, kPatternAny, kPatternPositive)
                                   : EqualsEither(C::kC34, kPatternAny, kPatternZero));
  }
  if (x.y <= 2004) q.push_back(ZeroOrPositive(C::kC24, value(F::kC24) > 0));
  if (old) {
    q.push_back(ListsRate(C::kC2001, fields_.Text(F::kC2001)));
    q.push_back(ListsRate(C::kC2002, fields_.Text(F::kC2002)));
    q.push_back(ZeroOrPositive(C::kC19, value(F::kC19) > 0));
  }
  q.push_back(ListsRate(C::kC2201, fields_.Text(F::kC2201)));
  q.push_back(ListsRate(C::kC2202, fields_.Text(F::kC2202)));
  q.push_back(ListsRate(C::kC23, fields_.Text(F::kC2301)));
  q.push_back(ListsRate(C::kC25, fields_.Text(F::kC2501)));
  q.push_back(ListsRate(C::kC2601, fields_.Text(F::kC2601)));
  q.push_back(ListsRate(C::kC2602, fields_.Text(F::kC2602)));
  q.push_back(ZeroOrPositive(C::kC21, value(F::kC21) > 0));
  if (x.y >= 2005) {
    // A positive C2221 needs a non-zero pattern, or the pattern of kind 92 for that kind. A zero
    // C2221 needs the zero pattern.
    if (value(F::kC2221) > 0) {
      q.push_back(x.Is("92") ? Equals(C::kC222, kPatternC222Kind92)
                             : NotEquals(C::kC222, kPatternZero));
    } else {
      q.push_back(Equals(C::kC222, kPatternZero));
    }
    if (value(F::kC29) > 0) q.push_back(EqualsEither(C::kC29, kPatternAny, kPatternPositive));
    if (value(F::kC30) > 0) q.push_back(NotEquals(C::kC30, kPatternZero));
  }
  const ChangeDate& social = Refs().social;
  const bool foreigner = !TextIs(fields_.Text(F::kIdentKind), "0");
  // An identifier other than an EGN counts as born before 1960. When that table has no row, such a
  // person is tried again in the table from 1960.
  const bool before1960 = foreigner || (record_->flags & kBornBefore1960);
  if (HasRow(SocialTable(before1960), social, q)) return true;
  return foreigner && HasRow(RuleTable::kSocialFrom1960, social, q);
}

// HasMatchingRuleRow of the kind, remembered: most records of a file ask the same question.
bool D1RecordChecker::HasRow(RuleTable table, const ChangeDate& date,
                             const std::vector<RuleCondition>& conditions) {
  // The key holds the table, the date and the kind, then for each condition its column letter,
  // match digit, text and other value, with 0x1f between conditions and 0x1e between a condition's
  // two texts.
  std::string& key = combination_key_;
  key.assign(1, static_cast<char>('0' + static_cast<int>(table)));
  key += date.text();
  key += Kind();
  for (const RuleCondition& c : conditions) {
    key += '\x1f';
    key += static_cast<char>('A' + static_cast<int>(c.column));
    key += static_cast<char>('0' + static_cast<int>(c.match));
    key += c.text;
    key += '\x1e';
    key += c.other;
  }
  auto it = combinations_.find(key);
  if (it != combinations_.end()) return it->second;
  const bool found = cache_.HasMatchingRuleRow(table, date, Kind(), conditions);
  // The questions differ in their rates and patterns only: a bounded number per file.
  if (combinations_.size() < 100000) combinations_.emplace(key, found);
  return found;
}

bool D1RecordChecker::HealthCombinationMatches() {
  auto value = [&](F f) { return fields_.Number(f); };
  std::string& key = answer_key_;
  key.clear();
  // Three flags (19 + 21 positive, 17 + 17.1 positive, 27 positive), then the health date, the
  // kind and the four rate texts.
  key += value(F::kC19) + value(F::kC21) > 0 ? '1' : '0';
  key += value(F::kC17) + value(F::kC171) > 0 ? '1' : '0';
  key += value(F::kC27) > 0 ? '1' : '0';
  key += Refs().health.text();
  key += '\x1f';
  key += Kind();
  for (F rate : {F::kC18, F::kC2211, F::kC2212, F::kC2801}) {
    key += '\x1f';
    key += fields_.Text(rate);
  }
  if (auto it = health_answers_.find(key); it != health_answers_.end()) return it->second;
  const std::string remembered = key;
  const bool answer = AskHealthCombination();
  // The answer is remembered while the map holds fewer than 100000 keys.
  if (health_answers_.size() < 100000) health_answers_.emplace(remembered, answer);
  return answer;
}

bool D1RecordChecker::AskHealthCombination() {
  auto value = [&](F f) { return fields_.Number(f); };
  D1Amounts amounts;
  amounts.C17 = value(F::kC17);
  amounts.C171 = value(F::kC171);
  amounts.C19 = value(F::kC19);
  amounts.C21 = value(F::kC21);
  amounts.C27 = value(F::kC27);
  D1RateTexts rates;
  rates.C18 = fields_.Text(F::kC18);
  rates.C2211 = fields_.Text(F::kC2211);
  rates.C2212 = fields_.Text(F::kC2212);
  rates.C2801 = fields_.Text(F::kC2801);
  // HasRow remembers the question again under its own key.
  return HasRow(RuleTable::kHealth, Refs().health, HealthConditions(amounts, rates));
}

}  // namespace tarv
