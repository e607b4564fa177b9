// Importing the rows the user selected on an import screen: all of them or none.
#pragma once

#include <algorithm>
#include <vector>

#include "store/database.h"
#include "ui/import_report.h"
#include "ui/prompter.h"

namespace tarv {

// Calls `import_row(i)` once for every distinct selected index below `row_count`, in ascending
// order, inside one transaction; `counts` starts from zero. False when the database fails: the
// reason is shown under `caption`, nothing is stored and `counts` is zero again.
template <class ImportRow>
bool ImportSelectedRows(Database& db, std::vector<size_t> selected, size_t row_count,
                        ImportCounts& counts, Prompter& prompter, const char* caption,
                        ImportRow import_row) {
  counts = ImportCounts{};
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  try {
    Transaction tx(db);
    for (size_t i : selected) {
      if (i < row_count) import_row(i);
    }
    tx.Commit();
  } catch (const DbError& e) {
    counts = ImportCounts{};
    prompter.Error(e.ShownText(), caption);
    return false;
  }
  return true;
}

}  // namespace tarv
