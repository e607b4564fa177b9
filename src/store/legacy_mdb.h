// Reading Access (Jet 3/4) files of older versions: the old VIDUZA.MDB and the form 3 files
// OSIGR.MDB and TARV3.MDB. Read only; the file is never changed.
//
// Values arrive as the data layer hands them out: text as UTF-8, Yes/No as -1/0, whole
// numbers as integers, Double/Single/Currency as numbers, dates as "%Y/%m/%d %H:%M" text,
// NULL as NULL (a zero-length text stays "").
//
// A database password is not checked: the reader opens a protected file exactly like an
// unprotected one, so a password typed for such a file can be neither verified nor refused.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/variant.h"

namespace tarv {

// What kind of value a column holds.
enum class LegacyColumnKind { kText, kYesNo, kInteger, kNumber, kDate, kOther };

struct LegacyColumn {
  std::string name;
  LegacyColumnKind kind = LegacyColumnKind::kText;
};

// True when the first bytes of the file at `path` are those of an Access (Jet or ACE) database.
bool IsAccessFile(const std::string& path);

class LegacyMdb {
 public:
  LegacyMdb();
  ~LegacyMdb();
  LegacyMdb(const LegacyMdb&) = delete;
  LegacyMdb& operator=(const LegacyMdb&) = delete;

  // Opens the file for reading. Raises DbError with a Bulgarian text naming the file when it
  // is missing or not an Access database.
  void Open(const std::string& path);
  void Close();

  // The user tables, in catalog order.
  std::vector<std::string> Tables();
  bool HasTable(const std::string& table);
  // The columns of a table, in their order; raises DbError for an unknown table.
  std::vector<LegacyColumn> Columns(const std::string& table);
  // Calls `row` with the values of every row of the table, in the order of Columns.
  void ForEachRow(const std::string& table,
                  const std::function<void(const std::vector<Variant>&)>& row);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarv
