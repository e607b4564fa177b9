// The data layer: the one open database of the run and the result sets read from it.
//
// Every outside value in a statement is bound as a parameter ("?"); statement text is always
// the program's own. Table names built at run time go through IsSafeTableName first.
// Every engine failure surfaces as DbError carrying the engine's own text.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "store/variant.h"

namespace tarv {

// The one error type of the data layer; what() is the engine's text.
class DbError : public std::runtime_error {
 public:
  explicit DbError(const std::string& text) : std::runtime_error(text) {}
  // The text as screens show it: at most 255 characters (bytes of UTF-8, cut on a character
  // boundary).
  std::string ShownText() const;
};

using Params = std::vector<Variant>;
// Column name and value pairs of one row.
using ColumnValues = std::vector<std::pair<std::string, Variant>>;

class Database;

// One value of a row read in place: what Query would hand out as a Variant, without copying a
// text. `text` points into the engine's row and is valid until the visit of the row ends.
struct FieldView {
  enum class Kind { kNull, kText, kInteger, kReal };
  Kind kind = Kind::kNull;
  std::string_view text;  // kText (a blob reads as text)
  int64_t integer = 0;    // kInteger
  double real = 0;        // kReal

  bool IsNull() const { return kind == Kind::kNull; }
  bool IsText() const { return kind == Kind::kText; }
  // As Variant::AsDouble and Variant::AsInt read the same value.
  double AsDouble() const;
  int64_t AsInt() const;
  Variant ToVariant() const;
};

// The current row of a statement that Database::StreamRows steps through.
class RowView {
 public:
  explicit RowView(sqlite3_stmt* stmt) : stmt_(stmt) {}

  int FieldCount() const;
  const char* FieldName(int index) const;
  FieldView Field(int index) const;

 private:
  sqlite3_stmt* stmt_;
};

// A result set opened on a SELECT. The rows are read when the set is opened; a set opened
// with Database::OpenTable is updatable (AddNew/Edit/SetField/Update write the base table).
class Recordset {
 public:
  Recordset(Recordset&&) noexcept;
  Recordset& operator=(Recordset&&) noexcept;
  ~Recordset();

  bool IsEOF() const { return pos_ >= rows_.size(); }
  void MoveNext() { if (pos_ < rows_.size()) ++pos_; }
  void MoveFirst() { pos_ = 0; }
  size_t RecordCount() const { return rows_.size(); }

  int FieldCount() const { return static_cast<int>(names_.size()); }
  const std::string& FieldName(int index) const { return names_.at(index); }
  bool HasField(std::string_view name) const { return FieldIndex(name) >= 0; }

  // The current row's value; NULL reads as "" / 0 through Variant. Raises DbError for an
  // unknown column or when there is no current row.
  const Variant& GetField(std::string_view name) const;
  const Variant& GetField(int index) const;
  std::string Text(std::string_view name) const { return GetField(name).AsText(); }
  double Number(std::string_view name) const { return GetField(name).AsDouble(); }
  bool YesNo(std::string_view name) const { return GetField(name).AsBool(); }

  // Makes the first row for which the condition holds current; false (and at end) when none.
  bool FindFirst(const std::function<bool(const Recordset&)>& condition);

  // Updating: AddNew starts a new row, Edit the current one; SetField sets columns by name;
  // Update writes them. Raises DbError on a read-only set or an engine failure.
  void AddNew();
  void Edit();
  void SetField(std::string_view name, Variant value);
  void Update();
  void CancelUpdate();

  void Close();

 private:
  friend class Database;
  Recordset() = default;
  int FieldIndex(std::string_view name) const;

  Database* db_ = nullptr;
  std::string table_;  // empty: read-only
  std::vector<std::string> names_;
  std::vector<std::vector<Variant>> rows_;
  std::vector<int64_t> rowids_;
  size_t pos_ = 0;
  enum class Mode { kNone, kAdd, kEdit } mode_ = Mode::kNone;
  ColumnValues pending_;
};

class Database {
 public:
  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // Opens an existing database file. Exclusive: the file stays locked against every other
  // connection until Close, so a second process fails here with the engine's "database is
  // locked". Raises DbError when the file is missing, not a database, or in use.
  void Open(const std::string& path, bool exclusive = true, bool read_only = false);
  // Creates a new, empty database file (used by installation and tests only).
  void Create(const std::string& path);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }

  // Runs a statement (INSERT, UPDATE, DELETE, DDL). Returns the number of changed rows.
  int Execute(std::string_view sql, const Params& params = {});
  // Inserts one row into a table (name checked with IsSafeTableName); no columns: defaults.
  void InsertRow(std::string_view table, const ColumnValues& row);
  // Runs a script of statements without parameters (schema files).
  void ExecuteScript(const std::string& sql);

  // Opens a read-only result set.
  Recordset Query(std::string_view sql, const Params& params = {});
  // Opens an updatable result set on one table: "select * from <table> [where <where>]".
  // The table name must pass IsSafeTableName; the condition is the program's own text with
  // "?" for every outside value.
  Recordset OpenTable(std::string_view table, std::string_view where = {},
                      const Params& params = {}, std::string_view order_by = {});

  // First column of the first row, or NULL when there is no row.
  Variant Scalar(std::string_view sql, const Params& params = {});
  bool TableExists(std::string_view table);
  std::vector<std::string> TableColumns(std::string_view table);
  int64_t LastInsertRowId() const;

  // Transactions; nested Begin calls are counted and only the outermost one commits.
  void Begin();
  void Commit();
  void Rollback();

  // Visits rows one at a time without keeping them (for large reads).
  void ForEachRow(std::string_view sql, const Params& params,
                  const std::function<void(sqlite3_stmt*)>& visit);
  // Visits rows one at a time, read in place through a RowView (for large reads that must not
  // copy every value).
  void StreamRows(std::string_view sql, const Params& params,
                  const std::function<void(const RowView&)>& visit);

 private:
  friend class Recordset;
  sqlite3_stmt* Prepare(std::string_view sql);
  void Bind(sqlite3_stmt* stmt, const Params& params);
  [[noreturn]] void Fail() const;
  void FinalizeAll();
  void SizePageCache();

  sqlite3* db_ = nullptr;
  std::string path_;
  int tx_depth_ = 0;
  std::map<std::string, sqlite3_stmt*, std::less<>> cache_;
};

// The page cache of an open database, in KiB: room for every page of the declarations of a
// large employer's year (about 100,000 form 1 rows take 35 MiB), so that a large export or
// list reads each page from disk once and marks it in memory. Memory is taken only as pages
// are read.
inline constexpr int kPageCacheKiB = 128 * 1024;

// Commits on Commit(), rolls back when left without it.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.Begin(); }
  ~Transaction();
  void Commit();

 private:
  Database& db_;
  bool done_ = false;
};

// A table name that is letters, digits and "_" only and starts with a letter.
bool IsSafeTableName(std::string_view name);
// Quotes an identifier that passed IsSafeTableName or is a known column name.
std::string QuoteIdentifier(std::string_view name);

}  // namespace tarv
