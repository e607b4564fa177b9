/*
 * Reads Access tables through mdbtools and turns each row into Variants. Open checks the file
 * signature, opens the file and reads its table catalog, then sets the date and boolean text
 * formats. Impl::ReadTable gives Columns and ForEachRow a table definition with its columns, and
 * each caller frees it. ForEachRow binds one text buffer per column and fetches the rows in order.
 * It uses each row's null mask to tell NULL from empty text and reads Double and Single values
 * straight from the data page.
 */
#include "store/legacy_mdb.h"

// glib first: mdbtools.h uses its types without including it.
#include <glib.h>
#include <mdbtools.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "store/database.h"
#include "text/format.h"

namespace tarv {

namespace {

// Row offsets on a data page carry two flag bits above the offset.
constexpr int kRowOffsetMask = 0x1fff;

// Maps an mdbtools column type to the kind the readers use. MONEY and NUMERIC count as numbers,
// and every type not listed becomes kOther.
LegacyColumnKind KindOf(int col_type) {
  switch (col_type) {
    case MDB_BOOL:
      return LegacyColumnKind::kYesNo;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
      return LegacyColumnKind::kInteger;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
      return LegacyColumnKind::kNumber;
    case MDB_DATETIME:
      return LegacyColumnKind::kDate;
    case MDB_TEXT:
    case MDB_MEMO:
      return LegacyColumnKind::kText;
    default:
      return LegacyColumnKind::kOther;
  }
}

}  // namespace

// A file shorter than 20 bytes, or one that cannot be read, is not Access. The engine name is
// compared at byte offset 4.
bool IsAccessFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[20] = {};
  if (!in.read(head, sizeof head)) return false;
  return std::memcmp(head + 4, "Standard Jet DB", 15) == 0 ||
         std::memcmp(head + 4, "Standard ACE DB", 15) == 0;
}

struct LegacyMdb::Impl {
  MdbHandle* mdb = nullptr;
  std::string path;

  // Throws for a name that is missing from the catalog or is not a table. On success the caller
  // owns the definition and must free it with mdb_free_tabledef.
  MdbTableDef* ReadTable(const std::string& table) {
    MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(mdb, table.c_str());
    if (entry == nullptr || entry->object_type != MDB_TABLE) {
      throw DbError("Таблицата " + table + " липсва във файла " + path + ".");
    }
    MdbTableDef* def = mdb_read_table(entry);
    if (def == nullptr) {
      throw DbError("Таблицата " + table + " на файла " + path + " не може да бъде прочетена.");
    }
    // The definition is freed here because no caller receives it on this path.
    if (mdb_read_columns(def) == nullptr) {
      mdb_free_tabledef(def);
      throw DbError("Колоните на таблицата " + table + " на файла " + path +
                    " не могат да бъдат прочетени.");
    }
    return def;
  }
};

LegacyMdb::LegacyMdb() : impl_(std::make_unique<Impl>()) {}
LegacyMdb::~LegacyMdb() { Close(); }

void LegacyMdb::Open(const std::string& path) {
  Close();
  impl_->path = path;
  // The signature check comes before mdb_open, so a missing file and a foreign file give the same
  // error text.
  if (!IsAccessFile(path)) {
    throw DbError("Файлът " + path + " липсва или не е база данни на Access.");
  }
  impl_->mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
  if (impl_->mdb == nullptr || mdb_read_catalog(impl_->mdb, MDB_TABLE) == nullptr) {
    // Closing on a failed open leaves the object closed, so later calls report no open file
    // instead of using a half-read handle.
    Close();
    throw DbError("Файлът " + path + " не може да бъде прочетен като база данни на Access.");
  }
  mdb_set_date_fmt(impl_->mdb, "%Y/%m/%d %H:%M");
  // Booleans come through the binding as number text, which ForEachRow compares with "1".
  mdb_set_boolean_fmt_numbers(impl_->mdb);
}

void LegacyMdb::Close() {
  if (impl_ && impl_->mdb != nullptr) {
    mdb_close(impl_->mdb);
    impl_->mdb = nullptr;
  }
}

// Only user tables of the catalog are listed. A closed object gives an empty list.
std::vector<std::string> LegacyMdb::Tables() {
  std::vector<std::string> out;
  if (impl_->mdb == nullptr) return out;
  GPtrArray* catalog = impl_->mdb->catalog;
  for (guint i = 0; catalog != nullptr && i < catalog->len; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
    if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry)) {
      out.emplace_back(entry->object_name);
    }
  }
  return out;
}

// Names compare exactly, case included.
bool LegacyMdb::HasTable(const std::string& table) {
  for (const auto& t : Tables()) {
    if (t == table) return true;
  }
  return false;
}

std::vector<LegacyColumn> LegacyMdb::Columns(const std::string& table) {
  // Unlike Tables, reading columns with no open file is an error.
  if (impl_->mdb == nullptr) throw DbError("Няма отворен файл на Access.");
  MdbTableDef* def = impl_->ReadTable(table);
  std::vector<LegacyColumn> out;
  for (guint i = 0; i < def->num_cols; ++i) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
    out.push_back({col->name, KindOf(col->col_type)});
  }
  mdb_free_tabledef(def);
  return out;
}

void LegacyMdb::ForEachRow(const std::string& table,
                           const std::function<void(const std::vector<Variant>&)>& row) {
  if (impl_->mdb == nullptr) throw DbError("Няма отворен файл на Access.");
  MdbHandle* mdb = impl_->mdb;
  MdbTableDef* def = impl_->ReadTable(table);
  const guint n = def->num_cols;
  // Each column gets a buffer of MDB_BIND_SIZE bytes and a length slot. Column numbers passed to
  // mdb_bind_column start at 1.
  std::vector<std::string> buffers(n, std::string(MDB_BIND_SIZE, '\0'));
  std::vector<int> lengths(n, 0);
  std::vector<MdbField> fields(n + 1);
  for (guint i = 0; i < n; ++i)
    mdb_bind_column(def, static_cast<int>(i) + 1, buffers[i].data(), &lengths[i]);
  // One vector is refilled for every row, so the callback sees a row's values only during its
  // call.
  std::vector<Variant> values(n);
  try {
    mdb_rewind_table(def);
    unsigned int fetched = 0;
    while (mdb_fetch_row(def)) {
      ++fetched;
      // The binding shows NULL and zero-length text alike; the row's null mask tells them
      // apart. The row just fetched is still on the page buffer (long texts are read through
      // the second buffer).
      std::vector<bool> is_null(n, false);
      int start = 0;
      size_t size = 0;
      // If the row cannot be found or cracked into exactly n fields, no column is marked NULL, and
      // an empty text stays "".
      if (def->cur_row > 0 &&
          mdb_find_row(mdb, static_cast<int>(def->cur_row) - 1, &start, &size) == 0 &&
          mdb_crack_row(def, start & kRowOffsetMask, size, fields.data()) == static_cast<int>(n)) {
        for (guint i = 0; i < n; ++i) is_null[i] = fields[i].is_null != 0;
      }
      for (guint i = 0; i < n; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
        // The bound text ends at its first NUL.
        const std::string text(buffers[i].c_str());
        const LegacyColumnKind kind = KindOf(col->col_type);
        if (kind == LegacyColumnKind::kYesNo) {
          // Yes/No lives in the null mask itself and is never NULL.
          values[i] = Variant::YesNo(text == "1");
        } else if (is_null[i] && text.empty()) {
          values[i] = Variant();
        } else if (kind == LegacyColumnKind::kInteger) {
          // Empty text here is a zero-length value, not NULL, and becomes NULL too. Other text is
          // parsed with strtoll, which gives 0 for text that is not a number.
          values[i] = text.empty()
                          ? Variant()
                          : Variant(static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10)));
        } else if (col->col_type == MDB_DOUBLE && col->cur_value_len == 8) {
          // Read the stored double itself: the binding prints it rounded.
          values[i] = Variant(mdb_pg_get_double(mdb, col->cur_value_start));
        } else if (col->col_type == MDB_FLOAT && col->cur_value_len == 4) {
          // As with Double, a Single stored in 4 bytes is read from the page at its start offset.
          values[i] = Variant(static_cast<double>(mdb_pg_get_single(mdb, col->cur_value_start)));
        } else if (kind == LegacyColumnKind::kNumber) {
          // Currency and Numeric values, and any Double or Single with another stored length, are
          // parsed from the bound text in the C format.
          values[i] = text.empty() ? Variant() : Variant(ParseCDouble(text));
        } else {
          values[i] = Variant(text);
        }
      }
      row(values);
    }
    // The reading stops at a page it cannot read, as at the end of the table: a file cut
    // short yields fewer rows than its table says it holds.
    if (fetched < def->num_rows) {
      // The message gives both counts, for example 90 of 100 rows read.
      throw DbError("Таблицата " + table + " на файла " + impl_->path +
                    " е повредена: прочетени са " + std::to_string(fetched) + " от " +
                    std::to_string(def->num_rows) + " реда.");
    }
  } catch (...) {
    // The definition is also freed when the callback or the row-count check throws.
    mdb_free_tabledef(def);
    throw;
  }
  mdb_free_tabledef(def);
}

}  // namespace tarv
