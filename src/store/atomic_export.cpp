/*
 * Carries each export through a pending record in PENDING_EXPORT, a staged temporary file, one
 * transaction that sets the caller's marks together with the record's state, and a rename into
 * place, then clears leftovers at the next start. AtomicExport owns the StagedFile and the
 * record's id; Write calls come before Finish, and the destructor drops the record of an export
 * that was never finished. FinishPendingExports reads every record and, by its state, renames or
 * removes the temporary file it names. It then sweeps staged-name files that no unsettled record
 * still claims. A test hook is called by name at each step boundary.
 */
#include "store/atomic_export.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "platform/settings.h"
#include "text/format.h"

namespace tarv {

std::optional<std::string> CreateExportFolder(const std::string& output_folder) {
  namespace fs = std::filesystem;
  // The folder's name comes from ExportFolderDate applied to the current time, joined under
  // `output_folder`.
  const std::string folder = JoinPath(output_folder, ExportFolderDate(std::time(nullptr)));
  std::error_code ec;
  fs::create_directory(folder, ec);
  // An error is ignored when a directory of that name exists anyway, so a folder made earlier the
  // same day is reused; only a folder that is still missing yields none.
  if (ec && !fs::is_directory(folder)) return std::nullopt;
  return folder;
}
namespace {

// A function-local static, empty until SetExportStepHook sets it; ReachStep does nothing while it
// is empty.
ExportStepHook& StepHook() {
  static ExportStepHook hook;
  return hook;
}

void ReachStep(std::string_view step) {
  if (StepHook()) StepHook()(step);
}

// Recovery tests only for "R": a record in any other state has its temporary file removed rather
// than renamed.
constexpr const char* kStateWriting = "W";
constexpr const char* kStateReady = "R";

// lstat looks at the path itself without following a link, so a link left at the temporary name
// also counts as present.
bool PendingPathExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

void SetExportStepHook(ExportStepHook hook) { StepHook() = std::move(hook); }

void EnsurePendingExportTable(Database& db) {
  // The same definition as in schema.sql, for a database made before the table existed.
  db.Execute(
      "CREATE TABLE IF NOT EXISTS PENDING_EXPORT (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
      "TEMP_PATH TEXT NOT NULL, TARGET TEXT NOT NULL, STATE TEXT NOT NULL)");
}

AtomicExport::AtomicExport(Database& db, const std::string& target)
    : db_(db), file_(std::make_unique<StagedFile>(target)) {
  // Without a staged file no record is written and record_ stays 0, so ForgetRecord does nothing
  // later.
  if (!file_->ok()) return;
  EnsurePendingExportTable(db_);
  db_.Execute("INSERT INTO PENDING_EXPORT (TEMP_PATH, TARGET, STATE) VALUES (?, ?, ?)",
              {file_->temp(), file_->target(), kStateWriting});
  record_ = db_.LastInsertRowId();
  ReachStep(kExportStepRecorded);
}

AtomicExport::~AtomicExport() {
  if (!finished_) ForgetRecord();
}

void AtomicExport::ForgetRecord() noexcept {
  // 0 means no record was written, or it was already deleted.
  if (record_ == 0) return;
  try {
    db_.Execute("DELETE FROM PENDING_EXPORT WHERE ID = ?", {record_});
    record_ = 0;
  } catch (const DbError&) {
    // The record stays; the next start removes its temporary file again and clears it.
  }
}

bool AtomicExport::Finish(const std::function<void()>& mark, const std::function<void()>& unmark) {
  // A failed flush returns before anything is marked; the record stays in state "W" until the
  // destructor deletes it.
  if (!file_->Flush()) return false;
  ReachStep(kExportStepWritten);
  {
    // If `mark` or the update throws, the transaction rolls back, the record stays "W" and
    // recovery discards the file.
    Transaction tx(db_);
    mark();
    db_.Execute("UPDATE PENDING_EXPORT SET STATE = ? WHERE ID = ?", {kStateReady, record_});
    ReachStep(kExportStepMarked);
    tx.Commit();
  }
  // From here a kill leaves a record in state "R", and the next start renames the temporary file.
  ReachStep(kExportStepCommitted);
  if (!file_->Rename()) {
    // The marks are committed but the file has no name: take the marks back. When even that
    // fails, the record and the file stay for the next start, which gives the file its name.
    try {
      Transaction tx(db_);
      unmark();
      db_.Execute("DELETE FROM PENDING_EXPORT WHERE ID = ?", {record_});
      tx.Commit();
      record_ = 0;
    } catch (const DbError&) {
      file_->Keep();
      // Set so that the destructor leaves the record for recovery.
      finished_ = true;
      throw;
    }
    return false;
  }
  // Set before ForgetRecord, so a failed delete leaves an "R" record whose temporary file is
  // already gone; the next start finds no file, counts it settled and deletes the record.
  finished_ = true;
  ReachStep(kExportStepRenamed);
  ForgetRecord();
  return true;
}

PendingExportsOutcome FinishPendingExports(Database& db, const std::string& output_folder) {
  namespace fs = std::filesystem;
  PendingExportsOutcome outcome;
  // Temporary paths of records whose rename or removal failed; the sweep below leaves these files
  // for their records.
  std::set<std::string> claimed;
  try {
    if (db.TableExists("PENDING_EXPORT")) {
      struct Pending {
        int64_t id;
        std::string temp, target, state;
      };
      std::vector<Pending> pending;
      Recordset rs =
          db.Query("SELECT ID, TEMP_PATH, TARGET, STATE FROM PENDING_EXPORT ORDER BY ID");
      for (; !rs.IsEOF(); rs.MoveNext()) {
        pending.push_back({rs.GetField(0).AsInt(), rs.GetField(1).AsText(), rs.GetField(2).AsText(),
                           rs.GetField(3).AsText()});
      }
      for (const Pending& p : pending) {
        bool settled = true;
        // A record whose temporary file no longer exists is settled as it stands and only its row
        // is deleted.
        if (PendingPathExists(p.temp)) {
          if (p.state == kStateReady) {
            settled = std::rename(p.temp.c_str(), p.target.c_str()) == 0;
            if (settled) ++outcome.completed;
          } else {
            settled = std::remove(p.temp.c_str()) == 0;
            if (settled) ++outcome.discarded;
          }
        }
        if (settled) {
          db.Execute("DELETE FROM PENDING_EXPORT WHERE ID = ?", {p.id});
        } else {
          claimed.insert(p.temp);
        }
      }
    }
  } catch (const DbError&) {
    // A database that cannot be read or changed now: every record waits for the next start,
    // and so do the files they name.
    return outcome;
  }

  // With no output folder there is nothing to sweep.
  if (output_folder.empty()) return outcome;
  std::error_code ec;
  std::vector<fs::path> folders{fs::path(output_folder)};
  // The output folder itself, plus each directory directly under it that is not a link; a listing
  // error stops the listing.
  for (fs::directory_iterator it(output_folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) folders.push_back(it->path());
  }
  for (const fs::path& folder : folders) {
    std::error_code walk;
    for (fs::directory_iterator it(folder, walk), end; !walk && it != end; it.increment(walk)) {
      const std::string name = it->path().filename().string();
      std::error_code kind;
      // Only regular files with a staged name are considered, never links.
      if (!IsStagedFileName(name) || !it->is_regular_file(kind) || it->is_symlink(kind)) continue;
      if (claimed.count(it->path().string())) continue;
      // Only successful removals are counted; a failure leaves the file for the next start.
      if (fs::remove(it->path(), kind)) ++outcome.stray;
    }
  }
  return outcome;
}

}  // namespace tarv
