// Carrying data over from an old Access VIDUZA.MDB: its tables are copied into a scratch
// SQLite file with the same table and column names, and the ordinary carry-over passes read
// from that copy.
#pragma once

#include <string>

#include "store/database.h"
#include "store/legacy_mdb.h"

namespace tarv {

// Copies every user table of `mdb` whose name is a plain identifier into the empty database
// `out`: same table and column names, Yes/No as -1/0 INTEGER, whole numbers INTEGER, other
// numbers REAL, texts and dates TEXT (UTF-8), NULL kept. One transaction. Raises DbError.
void CopyAccessTables(LegacyMdb& mdb, Database& out);

// An old database opened for carrying its data over. An SQLite file is opened as it is; an
// Access file is first copied into a scratch SQLite file in the temporary folder, which is
// removed again when this object goes away. The old file itself is only read.
class OldDatabase {
 public:
  OldDatabase() = default;
  OldDatabase(const OldDatabase&) = delete;
  OldDatabase& operator=(const OldDatabase&) = delete;
  ~OldDatabase();

  // Raises DbError (the old file is missing, damaged, in use, or the scratch copy cannot be
  // written).
  void Open(const std::string& path);
  Database& db() { return db_; }
  bool FromAccess() const { return !scratch_.empty(); }

 private:
  Database db_;
  std::string scratch_;
};

// The note shown when the old database is an Access file: its database password, if it has
// one, is neither needed nor checked.
inline constexpr const char* kAccessPasswordNote =
    "Старата база данни е във формат на Access. Паролата ѝ (ако има такава) не се проверява: "
    "данните се четат и без нея, затова парола не се иска и не се записва никъде.";

}  // namespace tarv
