// A file that appears complete or not at all: written under a temporary name in the target's
// folder and renamed over the target only when everything was written and flushed to disk.
#pragma once

#include <string>
#include <string_view>

namespace tarv {

// The mark in the name of every temporary file of this program: ".<target name>.tarv-XXXXXX".
inline constexpr std::string_view kStagedFileMark = ".tarv-";

// Whether `name` (a file name without folder) is one of this program's temporary files.
bool IsStagedFileName(std::string_view name);

class StagedFile {
 public:
  // Creates the temporary file next to `target` (a new, unique name; nothing existing is
  // touched). The target must be a regular file or not exist yet; a link to a regular file is
  // followed. ok() tells whether that worked, error() why not.
  explicit StagedFile(std::string target);
  // Removes the temporary file unless it was renamed.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  bool ok() const { return fd_ >= 0 && !failed_; }
  // Why the file could not be made or written (UTF-8); empty while all is well.
  const std::string& error() const { return error_; }
  // Where the file goes (the link's file when the target named a link).
  const std::string& target() const { return target_; }
  const std::string& temp() const { return temp_; }

  // Appends bytes; false (and ok() false from then on) when the system refuses.
  bool Write(std::string_view bytes);
  // Flushes the data to disk and closes the file under its temporary name.
  bool Flush();
  // Renames the flushed file to the target, replacing an existing file of that name. False
  // when the rename fails; the target is then untouched.
  bool Rename();
  // Flush and Rename. On failure the temporary file is gone and the target untouched.
  bool Commit() { return Flush() && Rename(); }
  // Leaves the temporary file where it is when the object goes (a later start finishes it).
  void Keep() { keep_ = true; }

 private:
  bool Fail(int error_number);

  std::string target_;
  std::string temp_;
  std::string error_;
  int fd_ = -1;
  bool flushed_ = false;
  bool failed_ = false;
  bool renamed_ = false;
  bool keep_ = false;
};

}  // namespace tarv
