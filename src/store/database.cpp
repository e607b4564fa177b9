/*
 * Wraps one SQLite connection: opening it with its locks taken up front, a cache of prepared
 * statements keyed by their SQL text, binding of Variant parameters, and three ways of reading
 * rows. Rows can be copied into a Recordset, visited on the raw statement, or read in place
 * through a RowView. Every failing engine call ends in Fail or an explicit DbError. Transactions
 * nest by a counter, so only the outermost Begin and its matching Commit reach the engine. A
 * Recordset from OpenTable keeps each row's rowid beside its values, so Edit and Update write back
 * to the current row.
 */
#include "store/database.h"

#include <algorithm>
#include <cstring>

#include "text/format.h"

namespace tarv {

// Example: if a two-byte letter fills bytes 254 and 255, text[255] is a continuation byte, so cut
// moves back to 254 and the result is 254 bytes long, without that letter.
std::string DbError::ShownText() const {
  std::string text = what();
  if (text.size() <= 255) return text;
  size_t cut = 255;
  // Never cut inside a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

// Accepts 1 to 64 bytes, all ASCII letters, digits or "_", with a letter first; for example
// "EMPLOYER" passes, while "1A" and "A-B" fail.
bool IsSafeTableName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  const auto first = static_cast<unsigned char>(name[0]);
  if (!std::isalpha(first)) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && (std::isalnum(u) || c == '_');
  });
}

// Doubles every embedded quote: a"b becomes "a""b".
std::string QuoteIdentifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// ---------------------------------------------------------------------------------------------
// Database

Database::~Database() { Close(); }

void Database::Fail() const {
  // Uses the engine's latest message for the connection; this never returns.
  throw DbError(db_ ? sqlite3_errmsg(db_) : "database is not open");
}

void Database::Open(const std::string& path, bool exclusive, bool read_only) {
  // Any earlier connection and its cached statements are dropped before the new one is opened.
  Close();
  // No CREATE flag, so a missing file fails here instead of being made empty.
  const int flags = (read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                    SQLITE_OPEN_NOMUTEX;
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The engine may hand back a handle even on failure; closing a null handle is harmless.
    std::string text = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_close(handle);
    throw DbError(text + ": " + path);
  }
  db_ = handle;
  path_ = path;
  try {
    // With no wait, a lock held by another connection fails at once with "database is locked".
    sqlite3_busy_timeout(db_, 0);
    // Reading the catalogue proves the file is a database; taking the write lock at once
    // (and keeping it, in exclusive mode) makes a second process fail now rather than later.
    ExecuteScript("PRAGMA foreign_keys = OFF;");
    SizePageCache();
    if (exclusive) {
      ExecuteScript("PRAGMA locking_mode = EXCLUSIVE;");
      // A read-only connection cannot take the write lock, so it opens a plain read transaction;
      // in exclusive locking mode the engine keeps the lock taken by the catalogue read.
      ExecuteScript(read_only ? "BEGIN; SELECT count(*) FROM sqlite_master; COMMIT;"
                              : "BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_master; COMMIT;");
    } else {
      ExecuteScript("SELECT count(*) FROM sqlite_master;");
    }
  } catch (...) {
    // Any failure closes the connection and clears the fields, so IsOpen is false afterwards.
    FinalizeAll();
    sqlite3_close(db_);
    db_ = nullptr;
    path_.clear();
    throw;
  }
}

void Database::Create(const std::string& path) {
  Close();
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &handle,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    std::string text = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_close(handle);
    throw DbError(text + ": " + path);
  }
  db_ = handle;
  path_ = path;
  // Unlike Open, no busy timeout is set and no catalogue read is done here.
  ExecuteScript("PRAGMA locking_mode = EXCLUSIVE;");
  SizePageCache();
}

void Database::SizePageCache() {
  // A negative size is in KiB rather than pages.
  ExecuteScript("PRAGMA cache_size = -" + std::to_string(kPageCacheKiB) + ";");
}

void Database::FinalizeAll() {
  // Every cached statement is finalized before sqlite3_close, which does not close a connection
  // that still has unfinalized statements.
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  cache_.clear();
}

void Database::Close() {
  if (!db_) return;
  // An open transaction is rolled back and the nesting counter is zeroed before closing.
  if (tx_depth_ > 0) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    tx_depth_ = 0;
  }
  FinalizeAll();
  sqlite3_close(db_);
  db_ = nullptr;
  path_.clear();
}

sqlite3_stmt* Database::Prepare(std::string_view sql) {
  if (!db_) Fail();
  // A cached statement is reset and its bindings are cleared, so callers always get one ready to
  // bind from the start.
  if (auto it = cache_.find(sql); it != cache_.end()) {
    sqlite3_reset(it->second);
    sqlite3_clear_bindings(it->second);
    return it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK) {
    Fail();
  }
  // Text that is empty or holds only comments prepares to a null statement; this is raised, so
  // nothing null is cached.
  if (!stmt) throw DbError("empty statement");
  cache_.emplace(std::string(sql), stmt);
  return stmt;
}

void Database::Bind(sqlite3_stmt* stmt, const Params& params) {
  // The counts must match exactly; for example, two "?" with three values raises "wrong number of
  // parameters: 3 for 2".
  const int expected = sqlite3_bind_parameter_count(stmt);
  if (expected != static_cast<int>(params.size())) {
    throw DbError("wrong number of parameters: " + std::to_string(params.size()) + " for " +
                  std::to_string(expected));
  }
  for (int i = 0; i < expected; ++i) {
    const Variant& v = params[i];
    int rc = SQLITE_OK;
    if (v.IsNull()) {
      rc = sqlite3_bind_null(stmt, i + 1);
    } else if (v.IsText()) {
      const auto& s = std::get<std::string>(v.raw());
      // Values go to 1-based positions i + 1; SQLITE_TRANSIENT makes the engine copy the text, so
      // the Variant need not outlive the statement.
      rc = sqlite3_bind_text(stmt, i + 1, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    } else if (v.IsInteger()) {
      rc = sqlite3_bind_int64(stmt, i + 1, std::get<int64_t>(v.raw()));
    } else {
      // Any value that is not NULL, text or integer is bound as a double.
      rc = sqlite3_bind_double(stmt, i + 1, std::get<double>(v.raw()));
    }
    if (rc != SQLITE_OK) Fail();
  }
}

namespace {
Variant ColumnValue(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return Variant(static_cast<int64_t>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
      return Variant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      // sqlite3_column_text is called before sqlite3_column_bytes, so the length is that of the
      // text form, and embedded zero bytes are kept. A null pointer becomes "".
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return Variant(std::string(p ? p : "", sqlite3_column_bytes(stmt, i)));
    }
    default:
      return Variant();
  }
}
}  // namespace

int Database::Execute(std::string_view sql, const Params& params) {
  sqlite3_stmt* stmt = Prepare(sql);
  Bind(stmt, params);
  int rc;
  // Rows that the statement returns are stepped through and discarded.
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    // The statement is reset on both paths, so the cached statement holds no lock afterwards.
    sqlite3_reset(stmt);
    Fail();
  }
  sqlite3_reset(stmt);
  // For a statement that is not an INSERT, UPDATE or DELETE, the engine leaves this count as the
  // previous such statement set it.
  return sqlite3_changes(db_);
}

void Database::InsertRow(std::string_view table, const ColumnValues& row) {
  // Only the table name is checked; column names are just quoted.
  if (!IsSafeTableName(table)) throw DbError("invalid table name: " + std::string(table));
  if (row.empty()) {
    // An empty column list would be invalid SQL, so every column takes its default.
    Execute("INSERT INTO " + QuoteIdentifier(table) + " DEFAULT VALUES");
    return;
  }
  std::string cols, marks;
  Params params;
  params.reserve(row.size());
  for (const auto& [name, value] : row) {
    if (!cols.empty()) {
      cols += ", ";
      marks += ", ";
    }
    cols += QuoteIdentifier(name);
    marks += "?";
    params.push_back(value);
  }
  // Example: {("A", 1), ("B", "x")} becomes INSERT INTO "T" ("A", "B") VALUES (?, ?).
  Execute("INSERT INTO " + QuoteIdentifier(table) + " (" + cols + ") VALUES (" + marks + ")",
          params);
}

void Database::ExecuteScript(const std::string& sql) {
  if (!db_) Fail();
  char* err = nullptr;
  // sqlite3_exec runs the statements in order and stops at the first failure; statements already
  // run stay applied. Nothing here is cached.
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string text = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    throw DbError(text);
  }
}

namespace {
// Resets a statement when a visit of its rows ends, also by an exception, so that it holds no
// lock on its tables afterwards.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~ResetOnExit() { sqlite3_reset(stmt_); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* stmt_;
};
}  // namespace

void Database::ForEachRow(std::string_view sql, const Params& params,
                          const std::function<void(sqlite3_stmt*)>& visit) {
  sqlite3_stmt* stmt = Prepare(sql);
  Bind(stmt, params);
  int rc;
  {
    ResetOnExit reset(stmt);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) visit(stmt);
  }
  if (rc != SQLITE_DONE) Fail();
}

void Database::StreamRows(std::string_view sql, const Params& params,
                          const std::function<void(const RowView&)>& visit) {
  sqlite3_stmt* stmt = Prepare(sql);
  Bind(stmt, params);
  // One RowView serves every row, because it reads whatever row the statement is on; FieldView
  // texts are valid only during that visit.
  const RowView row(stmt);
  int rc;
  {
    ResetOnExit reset(stmt);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) visit(row);
  }
  if (rc != SQLITE_DONE) Fail();
}

Recordset Database::Query(std::string_view sql, const Params& params) {
  Recordset rs;
  rs.db_ = this;
  sqlite3_stmt* stmt = Prepare(sql);
  Bind(stmt, params);
  const int n = sqlite3_column_count(stmt);
  // Names are read before stepping, so a set with no rows still knows its columns.
  for (int i = 0; i < n; ++i) rs.names_.emplace_back(sqlite3_column_name(stmt, i));
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::vector<Variant> row;
    row.reserve(n);
    for (int i = 0; i < n; ++i) row.push_back(ColumnValue(stmt, i));
    rs.rows_.push_back(std::move(row));
  }
  // All rows are copied first, so the returned set holds nothing of the engine's.
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) Fail();
  return rs;
}

Recordset Database::OpenTable(std::string_view table, std::string_view where,
                              const Params& params, std::string_view order_by) {
  if (!IsSafeTableName(table)) throw DbError("invalid table name: " + std::string(table));
  // The rowid comes first under the alias "__rowid" and is then moved out of the names and each
  // row into rowids_. `where` and `order_by` are appended word for word.
  std::string sql = "SELECT rowid AS \"__rowid\", * FROM " + QuoteIdentifier(table);
  if (!where.empty()) sql += " WHERE " + std::string(where);
  if (!order_by.empty()) sql += " ORDER BY " + std::string(order_by);
  Recordset rs = Query(sql, params);
  rs.table_ = std::string(table);
  rs.names_.erase(rs.names_.begin());
  rs.rowids_.reserve(rs.rows_.size());
  for (auto& row : rs.rows_) {
    rs.rowids_.push_back(row.front().AsInt());
    row.erase(row.begin());
  }
  return rs;
}

Variant Database::Scalar(std::string_view sql, const Params& params) {
  sqlite3_stmt* stmt = Prepare(sql);
  Bind(stmt, params);
  Variant result;
  const int rc = sqlite3_step(stmt);
  // Only the first row is read, and a statement with no columns gives NULL.
  if (rc == SQLITE_ROW && sqlite3_column_count(stmt) > 0) result = ColumnValue(stmt, 0);
  sqlite3_reset(stmt);
  // SQLITE_DONE (no row) is not a failure; the result then stays NULL.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail();
  return result;
}

bool Database::TableExists(std::string_view table) {
  // NOCASE matches the name regardless of letter case, so "employer" finds EMPLOYER.
  return !Scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                 {std::string(table)})
              .IsNull();
}

std::vector<std::string> Database::TableColumns(std::string_view table) {
  std::vector<std::string> names;
  // An unknown table gives no rows, and so an empty list.
  ForEachRow("SELECT name FROM pragma_table_info(?)", {std::string(table)},
             [&](sqlite3_stmt* stmt) {
               names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
             });
  return names;
}

int64_t Database::LastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

void Database::Begin() {
  // Only the step from 0 to 1 sends BEGIN; Begin, Begin leaves a depth of 2 with one BEGIN sent. A
  // failed BEGIN resets the depth to 0.
  if (tx_depth_++ == 0) {
    try {
      Execute("BEGIN");
    } catch (...) {
      tx_depth_ = 0;
      throw;
    }
  }
}

void Database::Commit() {
  if (tx_depth_ == 0) return;
  // If COMMIT raises, the depth is not lowered, so a later Rollback still sees an open
  // transaction.
  if (tx_depth_ == 1) Execute("COMMIT");
  --tx_depth_;
}

void Database::Rollback() {
  if (tx_depth_ == 0) return;
  // Ends every level at once; ROLLBACK is sent only while the engine is still inside a
  // transaction, since after some errors the engine has already rolled back on its own.
  tx_depth_ = 0;
  if (db_ && !sqlite3_get_autocommit(db_)) Execute("ROLLBACK");
}

Transaction::~Transaction() {
  // The destructor lets no DbError escape.
  if (!done_) {
    try {
      db_.Rollback();
    } catch (const DbError&) {
      // The engine already rolled back; nothing more can be done here.
    }
  }
}

void Transaction::Commit() {
  db_.Commit();
  // Set only after a successful commit; if Commit raises, the destructor rolls back.
  done_ = true;
}

// ---------------------------------------------------------------------------------------------
// RowView

double FieldView::AsDouble() const {
  // Text goes through ParseCDouble; NULL reads as 0.
  switch (kind) {
    case Kind::kReal:
      return real;
    case Kind::kInteger:
      return static_cast<double>(integer);
    case Kind::kText:
      return ParseCDouble(text);
    default:
      return 0.0;
  }
}

// Non-integers go through Variant's conversion, so the result matches what a Recordset value would
// give.
int64_t FieldView::AsInt() const { return kind == Kind::kInteger ? integer : ToVariant().AsInt(); }

Variant FieldView::ToVariant() const {
  switch (kind) {
    case Kind::kReal:
      return Variant(real);
    case Kind::kInteger:
      return Variant(integer);
    case Kind::kText:
      return Variant(std::string(text));
    default:
      return Variant();
  }
}

int RowView::FieldCount() const { return sqlite3_column_count(stmt_); }

const char* RowView::FieldName(int index) const { return sqlite3_column_name(stmt_, index); }

FieldView RowView::Field(int index) const {
  // One look-up of the column, then the value's own accessors (the connection is used by one
  // thread only, so the unprotected value may be read).
  sqlite3_value* value = sqlite3_column_value(stmt_, index);
  FieldView f;
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      f.kind = FieldView::Kind::kInteger;
      f.integer = sqlite3_value_int64(value);
      break;
    case SQLITE_FLOAT:
      f.kind = FieldView::Kind::kReal;
      f.real = sqlite3_value_double(value);
      break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      // The same bytes ColumnValue copies.
      f.kind = FieldView::Kind::kText;
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
      // A null pointer leaves the kind as text with an empty view.
      if (p) f.text = std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(value)));
      break;
    }
    default:
      break;
  }
  return f;
}

// ---------------------------------------------------------------------------------------------
// Recordset

Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

int Recordset::FieldIndex(std::string_view name) const {
  // Compares ASCII letters regardless of case, returns the first match, and gives -1 when there is
  // none.
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i].size() == name.size() &&
        std::equal(name.begin(), name.end(), names_[i].begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                               std::tolower(static_cast<unsigned char>(b)); })) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

const Variant& Recordset::GetField(std::string_view name) const {
  const int i = FieldIndex(name);
  if (i < 0) throw DbError("Item not found in this collection: " + std::string(name));
  return GetField(i);
}

const Variant& Recordset::GetField(int index) const {
  if (IsEOF()) throw DbError("No current record.");
  if (index < 0 || index >= FieldCount()) throw DbError("Item not found in this collection.");
  return rows_[pos_][index];
}

bool Recordset::FindFirst(const std::function<bool(const Recordset&)>& condition) {
  // pos_ stays on the match; when nothing matches, pos_ equals the row count, so IsEOF is true.
  for (pos_ = 0; pos_ < rows_.size(); ++pos_) {
    if (condition(*this)) return true;
  }
  return false;
}

void Recordset::AddNew() {
  // Sets from Query have an empty table_ and so cannot be updated.
  if (table_.empty()) throw DbError("Database or object is read-only.");
  mode_ = Mode::kAdd;
  pending_.clear();
}

void Recordset::Edit() {
  if (table_.empty()) throw DbError("Database or object is read-only.");
  if (IsEOF()) throw DbError("No current record.");
  mode_ = Mode::kEdit;
  pending_.clear();
}

void Recordset::SetField(std::string_view name, Variant value) {
  if (mode_ == Mode::kNone) throw DbError("Update or CancelUpdate without AddNew or Edit.");
  const int i = FieldIndex(name);
  if (i < 0) throw DbError("Item not found in this collection: " + std::string(name));
  // Setting a column again replaces its pending value; names are stored as spelled in names_.
  for (auto& [n, v] : pending_) {
    if (n == names_[i]) {
      v = std::move(value);
      return;
    }
  }
  pending_.emplace_back(names_[i], std::move(value));
}

void Recordset::CancelUpdate() {
  mode_ = Mode::kNone;
  pending_.clear();
}

void Recordset::Update() {
  if (mode_ == Mode::kNone) throw DbError("Update or CancelUpdate without AddNew or Edit.");
  if (mode_ == Mode::kAdd) {
    // The inserted row is not added to rows_.
    db_->InsertRow(table_, pending_);
  } else {
    // An Edit with no SetField writes nothing.
    if (!pending_.empty()) {
      Params params;
      std::string sets;
      for (auto& [n, v] : pending_) {
        if (!sets.empty()) sets += ", ";
        sets += QuoteIdentifier(n) + " = ?";
        params.push_back(v);
      }
      // The current row's rowid is the last parameter, for WHERE rowid = ?.
      params.push_back(Variant(rowids_[pos_]));
      db_->Execute("UPDATE " + QuoteIdentifier(table_) + " SET " + sets + " WHERE rowid = ?",
                   params);
      // The set shows its own changes, as a dynaset does.
      for (auto& [n, v] : pending_) rows_[pos_][FieldIndex(n)] = v;
    }
  }
  // Reached only when the write succeeded; after a DbError the mode and pending values stay, so
  // Update can be retried or CancelUpdate called.
  mode_ = Mode::kNone;
  pending_.clear();
}

void Recordset::Close() {
  // names_ and table_ are kept, but with no rows IsEOF is true and GetField raises "No current
  // record.".
  rows_.clear();
  rowids_.clear();
  pos_ = 0;
  mode_ = Mode::kNone;
  pending_.clear();
}

}  // namespace tarv
