// The declaration form 3 record: one row of TARV3, one insured person of one declaration.
// A declaration is not stored on its own: it is the set of rows that share the employer, the
// kind of insured, the month, the year and the correction code (D3Declaration).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/database.h"

namespace tarv {

// The correction code the screens show as "3" is stored as "8".
inline constexpr const char* kD3ShownCorrection3 = "3";
inline constexpr const char* kD3StoredCorrection3 = "8";

struct D3Record {
  int64_t ID = 0;       // assigned by the database on insert
  std::string EIK;      // field 4, the employer
  std::string C5;       // field 5, kind of insured, two digits
  std::string MONTH;    // field 2, "01" .. "12"
  std::string YEAR;     // field 3, "2000" ..
  std::string K_KOR;    // field 1, "0", "1" or "8"
  std::string EGN;      // field 6, the person (PEOPLE.EGN)
  std::string C9, C10;  // fields 9 and 10, days as typed ("" for none)
  double C11 = 0;       // field 11, income
  double C12 = 0;       // field 12, contribution percent
  // "%Y/%m/%d %H:%M"; DATE_MODIFIED "" until the row is replaced.
  std::string DATE_CREATE, DATE_MODIFIED;
  std::string SEND;     // "1" once written to a D3 file
  std::string ERROR_C;  // "1" when taken over from an old data file despite a failed check

  bool operator==(const D3Record&) const = default;
};

// The key shared by the rows of one declaration.
struct D3Declaration {
  std::string EIK, C5, MONTH, YEAR, K_KOR;
  bool operator==(const D3Declaration&) const = default;
};
D3Declaration DeclarationOf(const D3Record& record);

// The PEOPLE columns form 3 reads and writes. TYPE_IDENT "0" is an EGN, anything else not.
struct D3Person {
  std::string EGN, FAMILY, INITIALS, TYPE_IDENT;
  bool operator==(const D3Person&) const = default;
};

// Reads the current row of a result set holding TARV3 columns (a column the set lacks reads as
// "" or 0, NULL likewise).
D3Record ReadD3Record(const Recordset& rs);

std::optional<D3Record> LoadD3Record(Database& db, int64_t id);

// Adds a row (record.ID is ignored) and returns its new ID. Empty texts of SEND,
// DATE_MODIFIED, ERROR_C, C9 and C10 are stored as NULL.
int64_t InsertD3Record(Database& db, const D3Record& record);

// Replaces the person data of row record.ID: EGN, C9, C10, C11, C12 and DATE_MODIFIED. The
// declaration key, SEND and DATE_CREATE stay. False when there is no such row.
bool ReplaceD3Record(Database& db, const D3Record& record);

bool DeleteD3Record(Database& db, int64_t id);

// The ID of the row of this person in the declaration (the first one by ID), or none.
std::optional<int64_t> FindD3Row(Database& db, const D3Declaration& declaration,
                                 std::string_view egn);

// The rows of one declaration in ID order.
std::vector<D3Record> D3DeclarationRows(Database& db, const D3Declaration& declaration);

// The first PEOPLE row of this identifier (any TYPE_IDENT), or none.
std::optional<D3Person> LoadD3Person(Database& db, std::string_view egn);

// Edits FAMILY, INITIALS and TYPE_IDENT of the PEOPLE row of person.EGN (every row of that
// identifier), or adds one when there is none. Never adds a second row for an identifier.
void SaveD3Person(Database& db, const D3Person& person);

}  // namespace tarv
