// The checks of one form 1 record read from a submission file. Every finding is a numeric
// code (the texts are the ERRORS table's); a record keeps every code it collects and is
// accepted when it has none.
//
// A checked record keeps the place of its line in the file's bytes, its codes, which fields
// failed their rule and a few flags; the texts of its fields are read again from the line
// when they are needed (DecodeD1Line), so a file of a million records costs its own bytes plus
// a few dozen bytes per record.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "form1/d1_file_layout.h"
#include "form1/d1_file_rules.h"
#include "store/reference_tables.h"

namespace tarv {

// Codes given by the reader itself rather than by a field or the end of a record.
inline constexpr int kCodeOtherYear = 155;      // a year other than that of the earlier records
inline constexpr int kCodeInvalidFormat = 158;  // the line does not have the layout's fields
inline constexpr int kMaxErrorCode = 224;

// The fixed checks of one field of a record read from a file: its longest text, its form and
// the codes its faults give. The checks that read other fields (the kind, the identifier kind),
// the layout variant or the period's tables are the checker's own and follow these.
enum class D1FileFormat : uint8_t {
  kAny,     // any text
  kDigits,  // digits only; empty passes
  kNumber,  // one or more digits, at least `low` and (when `high` > 0) at most `high`
  kOneOf,   // one of the characters of `allowed`; empty passes where `empty_ok`
  kAmount,  // digits with at most one "." or "," and at least one digit; empty passes
};

struct D1FileFieldRule {
  D1FileField field = D1FileField::kSkip;
  size_t max_length = 0;  // 0: any length
  D1FileFormat format = D1FileFormat::kAny;
  int length_code = 0;  // the text is longer than `max_length` (or not quoted where `quoted`)
  int value_code = 0;   // the text is not of the format; 0 and 0: the field is not checked
  int low = 0, high = 0;
  std::string_view allowed;
  bool empty_ok = false;
  bool quoted = false;     // the text must stand in double quotes
  int code_from_2017 = 0;  // from 2017 both faults give this code instead (0: the same codes)
  int last_year = 9999;    // the field is checked in files of years up to this one
};

// The fixed checks of `field`; nullptr for a field that has none.
const D1FileFieldRule* D1FileFieldRuleOf(D1FileField field);

// The codes 1 to 224 of one record, as seven 32-bit words (code n is bit n - 1).
class ErrorCodes {
 public:
  void Set(int code);
  bool Has(int code) const;
  bool Any() const;
  void Clear() { bits_ = {}; }
  // Keeps only the codes that `keep` has.
  void KeepOnly(const ErrorCodes& keep);
  // The codes set, ascending.
  std::vector<int> List() const;
  bool operator==(const ErrorCodes&) const = default;

 private:
  std::array<uint32_t, 7> bits_{};
};

// A set of fields (the fields whose rule failed).
class D1FieldSet {
 public:
  void Clear() { bits_ = {}; }
  void Add(D1FileField f) { bits_[Index(f) / 64] |= uint64_t{1} << (Index(f) % 64); }
  void Remove(D1FileField f) { bits_[Index(f) / 64] &= ~(uint64_t{1} << (Index(f) % 64)); }
  bool Has(D1FileField f) const { return (bits_[Index(f) / 64] >> (Index(f) % 64)) & 1; }
  bool Any() const { return bits_[0] != 0 || bits_[1] != 0; }
  // Calls `fn(index)` for the index of every field in the set, ascending.
  template <typename Fn>
  void ForEachIndex(Fn fn) const {
    for (size_t w = 0; w < bits_.size(); ++w) {
      for (uint64_t bits = bits_[w]; bits != 0; bits &= bits - 1) {
        fn(static_cast<int>(w * 64) + __builtin_ctzll(bits));
      }
    }
  }

 private:
  std::array<uint64_t, 2> bits_{};
};
static_assert(kD1FileFieldCount <= 128);

// How much of a line was read.
enum class RecordReading : uint8_t {
  kNothing,  // too few commas: nothing but its place
  kPeriod,   // only month and year (wrong number of fields, another layout)
  kWhole,    // every field and the end of the record
};

// Flags of a checked record.
enum RecordFlag : uint8_t {
  kBornBefore1960 = 1,  // selects the VT01 copy "_1"
  kKindInactive = 2,    // fields 12.1 to 12.3 do not apply to the kind
  kSecondKindZero = 4,  // variant 1: the second field 12 was "00"
  kNamesConverted = 8,  // the names were in the DOS code page and have been converted
  kUtf8Text = 16,       // a name failed its rule and is written in UTF-8, not Windows-1251
  kByteOrderMark = 32,  // the line begins with the UTF-8 byte order mark
};

struct CheckedRecord {
  uint64_t offset = 0;  // where the line starts in the file's bytes
  uint32_t length = 0;  // its length without the line end
  RecordReading reading = RecordReading::kNothing;
  uint8_t flags = 0;
  uint16_t year = 0;  // the year the line was read with (0 when it was not read)
  ErrorCodes codes;
  D1FieldSet failed;  // fields whose rule failed: their texts are not kept
};

// True when any code is set on the record.
bool RecordHasErrors(const CheckedRecord& record);

// The texts and numbers of one record's fields as stored after their rules: trimmed, without
// quotes, two- and four-digit codes padded with zeros, names in Windows-1251. A field that
// failed its rule (or that the layout lacks) is empty and 0.
struct D1FileFields {
  std::array<std::string, kD1FileFieldCount> text;
  std::array<double, kD1FileFieldCount> number{};
  D1FieldSet present;  // the fields stored (read from the line and passed)

  // Empties the fields stored: only they can hold a text or a number, so a record costs its
  // own fields, not the whole table.
  void Clear();
  const std::string& Text(D1FileField f) const { return text[Index(f)]; }
  double Number(D1FileField f) const { return number[Index(f)]; }
  int Int(D1FileField f) const { return static_cast<int>(number[Index(f)]); }
};

// A field's text between two commas with the blanks around it removed; a text in double quotes
// loses the quotes and the blanks just inside them.
struct FieldText {
  std::string_view text;
  bool quoted = false;
};
FieldText NormalizeFieldText(std::string_view raw);

// A name whose first character is below 0xC0 is taken to be in the DOS code page (866) and is
// converted to Windows-1251; any other text is returned as it is.
std::string DosNameToWindows1251(std::string_view name);

// The most fields a line is split into: those of the longest layout and its tag, plus one that
// holds whatever follows. A line with more commas fails its layout on the count of its commas
// alone, so a line of millions of commas costs no more than a normal one.
inline constexpr size_t kD1SplitFields = 96 + 1 + 1;  // the layout of 2007-2014 is the longest

// Splits a line at its commas (the values cannot hold commas or quotes) into at most
// kD1SplitFields fields; the last one keeps the rest of a longer line, commas and all.
// Returns the number of commas in the whole line.
size_t SplitD1Line(std::string_view line, std::vector<std::string_view>& fields);

// Reads the fields of a line in the layout of `record.year` into `out` as the checks stored
// them, leaving out the fields of `record.failed` and the tag when it failed. The record's
// flags decide what the checks decided from context (an inactive kind keeps 12.2 as read).
void DecodeD1Line(std::string_view line, const CheckedRecord& record, D1FileFields& out);

// The person, employer, month, year and kind of a record: the key of the conflict check.
struct ConflictKey {
  std::string_view egn, eik, month, year, kind;
  bool operator==(const ConflictKey&) const = default;
};

// A 64-bit hash of a conflict key; equal keys hash alike.
uint64_t ConflictKeyHash(const ConflictKey& key);

// The conflict key of a record read again from its line (the texts as the checks stored them;
// a field that failed its rule is empty). The views point into `scratch`.
ConflictKey DecodeConflictKey(std::string_view line, const CheckedRecord& record,
                              D1FileFields& scratch);

// The record checks of one file. The reader gives each line's fields in the order of the
// layout (CheckRecordField), then the text after the last comma (CheckRecordEnd). The checker
// holds what the checks need of the file: the code lists of the first record's year and the
// fund mode decided by the first record's marker. The conflict with earlier records is the
// reader's: the checker tells the key and the codes a conflicting record keeps. Checkers of
// one file on several threads give the same verdicts when each is given the same file state.
class D1RecordChecker {
 public:
  // `current_year` is the last year a record may have.
  D1RecordChecker(ReferenceCache& cache, int current_year);
  ~D1RecordChecker();
  D1RecordChecker(const D1RecordChecker&) = delete;
  D1RecordChecker& operator=(const D1RecordChecker&) = delete;

  int current_year() const { return current_year_; }

  // Forgets the file: code lists and fund mode.
  void Reset();
  bool CodeListsLoaded() const { return code_lists_loaded_; }
  // Chooses the code lists of the file from the first record whose year passed: CELL120 and
  // CELL123 of January of the year, CELL122 of the record's month.
  void LoadCodeLists(int year, int month);
  // Kinds of field 12 only from the year's code list: the kinds a file may have without it
  // in certain periods ("93", "94", "95", "97") are refused too. Off unless set; Reset keeps it.
  void SetListedKindsOnly(bool listed_only) { listed_kinds_only_ = listed_only; }
  bool FundMode() const { return fund_mode_; }
  bool FundModeDecided() const { return mode_decided_; }
  // Decides the mode as the first record's marker would (a checker of a later part of the
  // file learns it from the reader).
  void DecideFundMode(bool fund_mode) {
    mode_decided_ = true;
    fund_mode_ = fund_mode;
  }

  // Starts a record; its codes and flags are collected in `record` until CheckRecordEnd.
  void BeginRecord(CheckedRecord& record);
  // Checks one field's text as read between two commas and stores it when it passes. Returns
  // 0 or the code set on the record.
  int CheckRecordField(D1FileField field, std::string_view raw);
  // The end of the record: keeps only the allowed codes of a deleting declaration, then the
  // tag check, the period check and, for a record without codes, the field 16 and amount
  // checks of its variant. True when accepted. The conflict with earlier records comes
  // before these: a reader that finds one gives the record CodesBeforeEnd() and the conflict
  // code instead of what this found.
  bool CheckRecordEnd(std::string_view tag);
  // The codes of the record when its end was reached (after the rule of deleting records).
  const ErrorCodes& CodesBeforeEnd() const { return before_end_; }
  // Whether the record takes part in the conflict check (its correction code was read).
  bool Keyed() const { return fields_.Text(D1FileField::kKKor).size() == 1; }
  char Correction() const { return Keyed() ? fields_.Text(D1FileField::kKKor)[0] : '\0'; }
  ConflictKey Key() const;

  const D1FileFields& fields() const { return fields_; }
  // The year and month of the current record (0 when they failed).
  int year() const { return fields_.Int(D1FileField::kYear); }
  int month() const { return fields_.Int(D1FileField::kMonth); }

 private:
  struct PeriodRefs;
  const PeriodRefs& Refs();
  // NOT_NULL lists the record's kind in `column` (remembered by the kind's number).
  bool KindListed(NotNullColumn column);
  const std::string& Kind() const { return fields_.Text(D1FileField::kC12); }
  int Variant() const;
  bool RateListed(RuleColumn column, double value);
  RuleTable SocialTableOfRecord() const;

  int CheckText(D1FileField field, const FieldText& t, std::string_view raw);
  int CheckKind(const FieldText& t);
  int CheckMarker(const FieldText& t, std::string_view raw);
  void Fail(D1FileField field, int code);

  int PeriodCheck();
  int Field16Check();
  int Field16CheckOld();  // variants 1 and 2
  int Field16CheckNew();  // variants 3 to 5
  void AmountCheck();

 public:
  // What the period, field 16 and amount checks read of the current record (in the .cpp).
  struct Facts;

 private:
  bool ZeroField16Allowed(bool any_day_field);
  int WorkingTime(const Facts& x, std::array<int, 3> codes, bool hours_rule);
  bool SocialCombinationMatches(const Facts& x);
  bool AskSocialCombination(const Facts& x);
  bool HealthCombinationMatches();
  bool AskHealthCombination();
  bool HasRow(RuleTable table, const ChangeDate& date,
              const std::vector<RuleCondition>& conditions);

  ReferenceCache& cache_;
  int current_year_;

  bool code_lists_loaded_ = false;
  ChangeDate c120_, c122_, c123_;
  bool mode_decided_ = false;
  bool fund_mode_ = false;
  bool listed_kinds_only_ = false;

  CheckedRecord* record_ = nullptr;
  ErrorCodes before_end_;
  D1FileFields fields_;
  const MonthCalendar* calendar_ = nullptr;

  // The answers of the file's code lists by the code's value (CELL120 and ACTIVE_CELL12 by
  // kind, CELL122 by activity code, CELL123 by main activity): 0 not asked yet, 1 yes, 2 no.
  std::vector<int8_t> kind_listed_, kind_active_, activity_listed_, main_activity_listed_;
  template <typename Ask>
  bool Memo(std::vector<int8_t>& memo, int value, Ask ask);
  std::unordered_map<int, std::unique_ptr<PeriodRefs>> period_refs_;
  std::unordered_map<std::string, std::vector<double>> rate_lists_;
  std::vector<RuleCondition> conditions_;  // reused by the combination queries
  std::string combination_key_;
  std::unordered_map<std::string, bool> combinations_;
  // The answers of the social and health combination checks by what decides them (patterns,
  // rates, period, kind), so that most records build no query at all.
  std::string answer_key_;
  std::unordered_map<std::string, bool> social_answers_, health_answers_;
  std::unordered_map<std::string, std::optional<double>> minimum_answers_;
  std::vector<int8_t> not_null_memo_;
  std::unique_ptr<Facts> facts_;  // of the current record, from its period check on
};

}  // namespace tarv
