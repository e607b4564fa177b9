// A file that appears complete or not at all: written under a temporary name in the target's
// folder and renamed over the target only when everything was written and flushed to disk.
#pragma once

#include <string>
#include <string_view>

namespace tarv {

class StagedFile {
 public:
  // Creates the temporary file next to `target` (a new, unique name; nothing existing is
  // touched). ok() tells whether that worked.
  explicit StagedFile(std::string target);
  // Removes the temporary file unless Commit succeeded.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  bool ok() const { return fd_ >= 0 && !failed_; }
  const std::string& target() const { return target_; }

  // Appends bytes; false (and ok() false from then on) when the system refuses.
  bool Write(std::string_view bytes);
  // Flushes the data to disk, closes the file and renames it to the target, replacing an
  // existing file of that name. False when any step fails; the temporary file is then gone
  // and the target untouched.
  bool Commit();
  // Takes the committed file away again (the caller's own work failed after Commit).
  void RemoveTarget();

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool failed_ = false;
  bool committed_ = false;
};

}  // namespace tarv
