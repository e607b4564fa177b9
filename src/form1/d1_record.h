// The declaration form 1 record: one row of TARV1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/database.h"

namespace tarv {

// One TARV1 row. Fields 12 to 16 are coded texts (see d1_codes.h), fields 17 to 34 numbers;
// a NULL column reads as "" or 0.
struct D1Record {
  int64_t ID = 0;  // assigned by the database on insert
  // Identity and period: employer (field 4), person (field 5), year (3), month (2) and the
  // correction code (1): "0" regular, "1" corrective, "8" deleting.
  std::string EIK, EGN, YEAR, MONTH, K_KOR;
  // Fields 12 to 16.
  std::string C12, C121, C122, C123, C124, C13, C131, C14, C15, C16;
  std::string C161, C162, C163, C164, C165, C166, C16A, C167, C168;
  // Fields 17 to 34: amounts in leva and rates in percent.
  double C17 = 0, C171 = 0, C172 = 0, C1801_2000 = 0, C1802_2000 = 0, C18 = 0, C19 = 0;
  double C2001 = 0, C2002 = 0, C21 = 0, C2201 = 0, C2202 = 0, C2211 = 0, C2212 = 0;
  double C2221 = 0, C2301 = 0, C24 = 0, C2501 = 0, C2601 = 0, C2602 = 0, C27 = 0, C2801 = 0;
  double C29 = 0, C30 = 0, C31 = 0, C31A = 0, C32 = 0, C33 = 0, C34 = 0;
  // Status: SEND "1" once written to a submission file; ERROR_C "1" when saved with failed
  // checks; DATE_CREATE, DATE_MODIFIED "%Y/%m/%d %H:%M" (DATE_MODIFIED "" until changed).
  std::string SEND, ERROR_C, DATE_CREATE, DATE_MODIFIED;

  bool operator==(const D1Record&) const = default;
};

// Which columns a write stores.
enum class D1Columns {
  // Every column (imports).
  kAll,
  // The columns of the year's form, as the entry pages store them: for 2003 and 2004 the
  // identity, C12 to C16, C161 to C165, C17, C171, C1801_2000, C1802_2000, C18, C19, C2001,
  // C2002, C21, C2201, C2202, C2211, C2212, C2301, C24, C2501, C2601, C2602, C27, C2801 and the
  // status columns; from 2005 every column but C1801_2000, C1802_2000 and C24. The others are
  // left NULL on insert and untouched on update.
  kYearForm,
};

// The TARV1 column names a write of `record` stores (ID never).
std::vector<std::string_view> D1WrittenColumns(const D1Record& record, D1Columns columns);

// Reads the current row of a result set holding TARV1 columns (a column the set lacks reads
// as "" or 0).
D1Record ReadD1Record(const Recordset& rs);

// The row with this ID, or none.
std::optional<D1Record> LoadD1Record(Database& db, int64_t id);

// Adds a row (record.ID is ignored) and returns its new ID. An empty DATE_MODIFIED is stored
// as NULL.
int64_t InsertD1Record(Database& db, const D1Record& record, D1Columns columns = D1Columns::kAll);

// Rewrites the row record.ID; false when there is no such row.
bool UpdateD1Record(Database& db, const D1Record& record, D1Columns columns = D1Columns::kAll);

// Deletes the row; false when there is no such row.
bool DeleteD1Record(Database& db, int64_t id);

}  // namespace tarv
