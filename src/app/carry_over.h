// Carrying the user's data from a previous database into a newly installed one.
#pragma once

#include <optional>

#include "store/database.h"

namespace tarv {

// The schema version in the first column of the first INFO row; nullopt when there is no row,
// the value is NULL or the table cannot be read.
std::optional<double> ReadDatabaseVersion(Database& db);

// ToUpdate of UpdateBase; raises DbError when the table cannot be read, 0 when it has no row.
long long ReadToUpdate(Database& db);

// One pass of carrying data over. Pass 1: the old VIDUZA.MDB into the new database; pass 2:
// the per-user copy into the new VIDUZA.MDB (form 3 rows not duplicated, Art. 73 identifiers
// shifted past the target's, fund payments and Art. 47e statements not carried).
// Returns the source's version (1.0 when it cannot be read). Failures typical of an older
// source (a missing table or column of the tolerated groups) are skipped; any other failure
// raises DbError. The caller runs the pass in a transaction on the target and rolls back on
// failure, so a failed pass never leaves half the data behind.
double CarryOver(Database& source, Database& target, int pass);

}  // namespace tarv
