/*
 * Writes a file so that the target is replaced whole or not at all. The constructor resolves the
 * target with ResolveWritableTarget and creates a unique hidden temporary beside it with mkstemp.
 * Write appends; Flush sets permissions, syncs and closes; Rename checks the target again and
 * renames over it. Any failure sets failed_, after which every later step returns false. The
 * destructor removes an unrenamed temporary unless Keep was called.
 */
#include "platform/staged_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/file_access.h"

namespace tarv {

bool IsStagedFileName(std::string_view name) {
  // Example: ".a.tarv-Ab12Cd" passes, because it starts with a dot and the mark sits just before
  // the last six characters; those six are not themselves checked.
  if (name.size() < 2 + kStagedFileMark.size() + 6 || name.front() != '.') return false;
  const size_t at = name.size() - 6 - kStagedFileMark.size();
  return name.substr(at, kStagedFileMark.size()) == kStagedFileMark;
}

StagedFile::StagedFile(std::string target) {
  namespace fs = std::filesystem;
  target_ = ResolveWritableTarget(target, error_);
  if (target_.empty()) {
    // On refusal the given path is kept so that target() still names it, and fd_ stays -1, so ok()
    // is false.
    target_ = std::move(target);
    failed_ = true;
    return;
  }
  const fs::path path(target_);
  if (!path.has_filename()) {
    error_ = NotARegularFileMessage(target_);
    failed_ = true;
    return;
  }
  // A hidden name in the same folder, so that the rename stays on one file system.
  const fs::path temp = path.parent_path() /
                        ("." + path.filename().string() + std::string(kStagedFileMark) + "XXXXXX");
  std::string name = temp.string();
  // mkstemp rewrites the trailing XXXXXX in place, so it needs a writable copy ending in a null
  // byte.
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  fd_ = ::mkstemp(buffer.data());
  if (fd_ < 0) {
    Fail(errno);
    return;
  }
  temp_.assign(buffer.data());
}

StagedFile::~StagedFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!renamed_ && !keep_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool StagedFile::Fail(int error_number) {
  failed_ = true;
  // Only the text of the first failure is kept.
  if (error_.empty()) error_ = std::strerror(error_number);
  return false;
}

bool StagedFile::Write(std::string_view bytes) {
  if (!ok()) return false;
  while (!bytes.empty()) {
    // write may take fewer bytes than asked for, so the loop continues with the remainder.
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool StagedFile::Flush() {
  if (flushed_) return !failed_;
  if (!ok()) return false;
  // mkstemp creates the file for its owner only; give it the usual permissions of a new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  int error_number = 0;
  // A fchmod failure skips fsync, and a close failure is reported only when nothing failed before
  // it; either way the descriptor counts as closed.
  if (::fchmod(fd_, 0666 & ~mask) != 0 || ::fsync(fd_) != 0) error_number = errno;
  if (::close(fd_) != 0 && error_number == 0) error_number = errno;
  fd_ = -1;
  flushed_ = true;
  if (error_number != 0) return Fail(error_number);
  return true;
}

bool StagedFile::Rename() {
  if (!flushed_ && !Flush()) return false;
  if (failed_) return false;
  // The target may have become something else since the file was made.
  std::string refusal;
  // Comparing with the stored target catches a path that has since become a folder, a device or a
  // link to somewhere else.
  if (ResolveWritableTarget(target_, refusal) != target_) {
    error_ = refusal.empty() ? NotARegularFileMessage(target_) : refusal;
    failed_ = true;
    return false;
  }
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) return Fail(errno);
  renamed_ = true;
  return true;
}

}  // namespace tarv
