// The declaration form 6 record: one row of TARV6, a declaration of one employer with up to
// four payment columns.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "store/database.h"

namespace tarv {

inline constexpr int kD6ColumnCount = 4;
// Fields 10 to 17 of a column: the amounts.
inline constexpr int kD6FirstAmountField = 10;
inline constexpr int kD6AmountCount = 8;

// One payment column n of a declaration: KOD_Kn, KOD_PAYMENTn, MONTH_In, YEAR_In,
// DATE_PAYMENTn and the amounts C10n .. C17n (C[0] is field 10). A column whose KOD_K is empty
// is empty; NULL reads as "" or 0.
struct D6Column {
  std::string KOD_K;         // "0" or "1" ("K" on the screen)
  std::string KOD_PAYMENT;   // "1" .. "9", "" for month 13
  std::string MONTH_I;       // "1" .. "13"
  std::string YEAR_I;        // "2005" ..
  std::string DATE_PAYMENT;  // "%d/%m/%Y" (05/03/2024), "" for month 13
  std::array<double, kD6AmountCount> C{};

  bool Used() const { return !KOD_K.empty(); }
  bool operator==(const D6Column&) const = default;
};

struct D6Record {
  int64_t ID = 0;  // assigned by the database on insert
  std::string EIK;
  std::array<D6Column, kD6ColumnCount> columns;
  // SEND "1" once written to a submission file; DATE_CREATE, DATE_MODIFIED "%Y/%m/%d %H:%M"
  // (DATE_MODIFIED "" until changed).
  std::string SEND, DATE_CREATE, DATE_MODIFIED;

  bool operator==(const D6Record&) const = default;
};

// "KOD_K1", "C171" and the like: the TARV6 column of `base` for payment column n (1..4).
std::string D6ColumnName(const char* base, int n);
// The amount column of field 10..17 of payment column n: "C101" .. "C174".
std::string D6AmountColumn(int field, int n);

// Reads the current row of a result set holding TARV6 columns (a column the set lacks reads
// as "" or 0).
D6Record ReadD6Record(const Recordset& rs);

// The row with this ID, or none.
std::optional<D6Record> LoadD6Record(Database& db, int64_t id);

// Adds a row (record.ID is ignored) and returns its new ID. SEND and an empty DATE_MODIFIED
// are stored as NULL.
int64_t InsertD6Record(Database& db, const D6Record& record);

// Rewrites the row record.ID: EIK, every payment column and DATE_MODIFIED; SEND and
// DATE_CREATE are kept. An empty column is stored as NULL in all its fields, and an empty
// date as NULL, so that a column blanked or turned to month 13 on the screen leaves nothing
// behind that a later load or a submission file would bring back. False when there is no
// such row.
bool UpdateD6Record(Database& db, const D6Record& record);

// Deletes the row; false when there is no such row.
bool DeleteD6Record(Database& db, int64_t id);

}  // namespace tarv
