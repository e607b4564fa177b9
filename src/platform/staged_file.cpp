#include "platform/staged_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace tarv {

StagedFile::StagedFile(std::string target) : target_(std::move(target)) {
  namespace fs = std::filesystem;
  const fs::path path(target_);
  if (!path.has_filename()) {
    failed_ = true;
    return;
  }
  // A hidden name in the same folder, so that the rename stays on one file system.
  const fs::path temp = path.parent_path() / ("." + path.filename().string() + ".XXXXXX");
  std::string name = temp.string();
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  fd_ = ::mkstemp(buffer.data());
  if (fd_ < 0) {
    failed_ = true;
    return;
  }
  temp_.assign(buffer.data());
}

StagedFile::~StagedFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool StagedFile::Write(std::string_view bytes) {
  if (!ok()) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool StagedFile::Commit() {
  if (!ok()) return false;
  // mkstemp creates the file for its owner only; give it the usual permissions of a new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool good = ::fchmod(fd_, 0666 & ~mask) == 0;
  good = good && ::fsync(fd_) == 0;
  good = ::close(fd_) == 0 && good;
  fd_ = -1;
  if (!good || std::rename(temp_.c_str(), target_.c_str()) != 0) {
    failed_ = true;
    return false;
  }
  committed_ = true;
  return true;
}

void StagedFile::RemoveTarget() {
  if (committed_) ::unlink(target_.c_str());
}

}  // namespace tarv
