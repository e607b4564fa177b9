// The one way every export writes its file and marks what it wrote: the file and its marks
// succeed or fail together, across a kill at any moment and a failure of the disk or of the
// database.
//
// The steps, each safe to be interrupted after:
//   1. a pending export is recorded (temporary name, target, state "W") and committed;
//   2. the file is written under the temporary name and flushed to disk;
//   3. in one transaction the caller's marks are set and the record's state becomes "R";
//   4. the temporary file is renamed to the target;
//   5. the record is deleted.
// The next start (FinishPendingExports) removes the temporary file of a record in state "W"
// (nothing was marked) and renames that of a record in state "R" (the marks are committed), so
// the file is present exactly when its rows are marked. An earlier file of the target's name is
// replaced only by the rename of the complete new file.
#pragma once

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/staged_file.h"
#include "store/database.h"

namespace tarv {

// The messages every export gives when its dated folder or its file cannot be made.
inline constexpr const char* kInstallationProblemMessage = "Има проблем с инсталацията(105)";
inline constexpr const char* kCannotCreateFileMessage = "Couldn't create the file!";

// Today's export folder "YYYY_MM_DD" under `output_folder`, made when missing; its path, or none
// when it cannot be made.
std::optional<std::string> CreateExportFolder(const std::string& output_folder);

// The step boundaries of an export, for the fault-injection hook of the tests.
inline constexpr std::string_view kExportStepRecorded = "recorded";    // after step 1
inline constexpr std::string_view kExportStepWritten = "written";      // after step 2
inline constexpr std::string_view kExportStepMarked = "marked";        // in 3, before commit
inline constexpr std::string_view kExportStepCommitted = "committed";  // after step 3
inline constexpr std::string_view kExportStepRenamed = "renamed";      // after step 4

// Called at every step boundary with the step's name when set (tests only: a hook may end the
// process there or throw DbError to stand for a failing commit).
using ExportStepHook = std::function<void(std::string_view step)>;
void SetExportStepHook(ExportStepHook hook);

// The table of the pending exports; created when an older database lacks it.
void EnsurePendingExportTable(Database& db);

class AtomicExport {
 public:
  // Records the pending export and creates the temporary file next to `target`. Must not be
  // called inside a transaction (the record has to reach the disk first). ok() tells whether
  // that worked, error() why not; a database failure raises DbError.
  AtomicExport(Database& db, const std::string& target);
  // An export never finished: its temporary file and its record go.
  ~AtomicExport();
  AtomicExport(const AtomicExport&) = delete;
  AtomicExport& operator=(const AtomicExport&) = delete;

  bool ok() const { return file_->ok(); }
  const std::string& error() const { return file_->error(); }
  const std::string& target() const { return file_->target(); }

  bool Write(std::string_view bytes) { return file_->Write(bytes); }

  // Flushes the file, sets the marks (`mark`, run inside the transaction) and gives the file
  // its name. False when the file could not be flushed or renamed: then nothing is marked
  // (`unmark` undoes the committed marks when the rename fails) and the target is untouched.
  // A database failure raises DbError with nothing marked and the target untouched.
  bool Finish(const std::function<void()>& mark, const std::function<void()>& unmark);

 private:
  void ForgetRecord() noexcept;

  Database& db_;
  std::unique_ptr<StagedFile> file_;
  int64_t record_ = 0;
  bool finished_ = false;
};

// What the start-up recovery did.
struct PendingExportsOutcome {
  int completed = 0;  // files renamed into place
  int discarded = 0;  // temporary files of exports that never committed
  int stray = 0;      // unrecorded temporary files removed from the output folder
};

// Finishes the pending exports of `db` (see above) and then removes this program's temporary
// files from `output_folder` and its sub-folders one level down (the dated export folders)
// that no pending export claims. Every failure is left for the next start; never throws.
PendingExportsOutcome FinishPendingExports(Database& db, const std::string& output_folder);

}  // namespace tarv
