/*
 * Reads and writes only regular files, using POSIX calls. ReadRegularFile opens without blocking
 * and checks the opened descriptor with fstat, so the check and the read concern the same file. It
 * refuses a size over a limit that MemoryForFileBytes derives from /proc/meminfo, then reads in a
 * loop that still enforces that limit. FileBytes and ZeroedBlock each own an anonymous mmap block
 * rounded by MappedSize and freed with munmap. The FileBytes overload of ReadRegularFile is a
 * friend and reads straight into that block. ResolveWritableTarget decides where a write may land,
 * following a link only to a regular file.
 */
#include "platform/file_access.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <utility>

namespace tarv {

std::string NotARegularFileMessage(const std::string& path) {
  return "Не може да се запише в \"" + path +
         "\": това не е обикновен файл (папка, канал или устройство)!";
}

std::string ResolveWritableTarget(const std::string& path, std::string& error) {
  error.clear();
  struct stat st {};
  // lstat, not stat, so that a link is seen as a link first; a path that cannot be examined is
  // returned unchanged with error left empty.
  if (::lstat(path.c_str(), &st) != 0) return path;  // nothing there yet (or no folder)
  if (S_ISREG(st.st_mode)) return path;
  if (S_ISLNK(st.st_mode)) {
    // A link to a regular file: the file it points to is replaced and the link stays. A link
    // that points nowhere or to anything else is refused.
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
      std::error_code ec;
      // canonical resolves every link in the chain, so the write replaces the final regular file
      // and not the link; if resolution fails, the path is refused.
      const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
      if (!ec) return resolved.string();
    }
  }
  error = NotARegularFileMessage(path);
  return {};
}

uint64_t MemoryForFileBytes() {
  uint64_t available = 0;
  std::ifstream meminfo("/proc/meminfo");
  std::string name;
  uint64_t kib = 0;
  std::string unit;
  // Each line reads as a name and a number; getline discards the rest of the line, such as the kB
  // unit. Only MemAvailable is used.
  while (meminfo >> name >> kib) {
    std::getline(meminfo, unit);
    if (name == "MemAvailable:") {
      available = kib * 1024;
      break;
    }
  }
  // This applies when /proc/meminfo is missing or lacks MemAvailable; the number of available
  // physical pages times the page size is used instead.
  if (available == 0) {
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long page = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && page > 0)
      available = static_cast<uint64_t>(pages) * static_cast<uint64_t>(page);
  }
  constexpr uint64_t kFloor = uint64_t{64} << 20;
  // The readers keep the bytes and about as much again in per-line state and converted texts.
  return std::max(kFloor, available / 4);
}

ReadFileStatus ReadRegularFile(const std::string& path, std::string& bytes, std::string& error,
                               uint64_t limit) {
  bytes.clear();
  error.clear();
  // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; the file type is checked
  // afterwards, on the descriptor, before any byte is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return ReadFileStatus::kCannotOpen;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadFileStatus::kCannotOpen;
  }
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (size > limit) {
    ::close(fd);
    return ReadFileStatus::kTooLarge;
  }
  // A regular file never blocks; the flag is dropped so reads behave normally.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Reserving the stat size avoids regrowing the string for a file that does not change while it
  // is read.
  bytes.reserve(static_cast<size_t>(size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // read returns 0 at end of file and EINTR is retried; any other failure empties bytes, so a
    // partial read is never returned.
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      bytes.clear();
      return ReadFileStatus::kReadError;
    }
    // A file that grows while it is read is still held to the limit.
    if (bytes.size() + static_cast<size_t>(n) > limit) {
      ::close(fd);
      bytes.clear();
      return ReadFileStatus::kTooLarge;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadFileStatus::kOk;
}

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

// Rounds up to whole 4 KiB pages below 2 MiB, otherwise to whole 2 MiB units so that the huge-page
// hint can cover the block. Example: 5000 gives 8192; 3 MiB gives 4 MiB.
size_t MappedSize(size_t capacity) {
  return capacity < kHugePage ? (capacity + 4095) / 4096 * 4096
                              : (capacity + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

FileBytes::FileBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  // An empty view maps nothing; a refused mapping throws rather than leaving a partly built
  // object.
  if (!Reserve(bytes.size())) throw std::bad_alloc();
  std::memcpy(data_, bytes.data(), bytes.size());
  size_ = bytes.size();
}

FileBytes::~FileBytes() { Free(); }

FileBytes::FileBytes(FileBytes&& other) noexcept
    : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
  other.data_ = nullptr;
  other.size_ = other.capacity_ = 0;
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  // The self check keeps Free from unmapping the block that is about to be taken over.
  if (this != &other) {
    Free();
    data_ = other.data_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }
  return *this;
}

void FileBytes::Free() {
  if (data_) ::munmap(data_, capacity_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

// Grows by mapping a new block, copying the held bytes and unmapping the old block. capacity_
// becomes the rounded mapped size, which may exceed the request.
bool FileBytes::Reserve(size_t capacity) {
  if (capacity <= capacity_) return true;
  const size_t mapped = MappedSize(capacity);
  void* block = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return false;
  if (mapped >= kHugePage) ::madvise(block, mapped, MADV_HUGEPAGE);  // a hint; may be ignored
  if (size_ > 0) std::memcpy(block, data_, size_);
  const size_t held = size_;
  Free();
  data_ = static_cast<char*>(block);
  size_ = held;
  capacity_ = mapped;
  return true;
}

ZeroedBlock::ZeroedBlock(size_t bytes) {
  // An anonymous mapping starts zero-filled, so nothing is cleared here; zero bytes leaves data()
  // null.
  if (bytes == 0) return;
  const size_t mapped = MappedSize(bytes);
  void* block = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  if (mapped >= kHugePage) ::madvise(block, mapped, MADV_HUGEPAGE);  // a hint; may be ignored
  data_ = block;
  mapped_ = mapped;
}

ZeroedBlock::~ZeroedBlock() {
  if (data_) ::munmap(data_, mapped_);
}

ZeroedBlock::ZeroedBlock(ZeroedBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), mapped_(std::exchange(other.mapped_, 0)) {}

ZeroedBlock& ZeroedBlock::operator=(ZeroedBlock&& other) noexcept {
  if (this != &other) {
    if (data_) ::munmap(data_, mapped_);
    data_ = std::exchange(other.data_, nullptr);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

ReadFileStatus ReadRegularFile(const std::string& path, FileBytes& bytes, std::string& error,
                               uint64_t limit) {
  bytes.Free();
  error.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return ReadFileStatus::kCannotOpen;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadFileStatus::kCannotOpen;
  }
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (size > limit) {
    ::close(fd);
    return ReadFileStatus::kTooLarge;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  auto fail = [&](ReadFileStatus status) {
    ::close(fd);
    bytes.Free();
    return status;
  };
  // One byte more than the size, so that a file that grew is noticed.
  if (!bytes.Reserve(static_cast<size_t>(size) + 1)) return fail(ReadFileStatus::kTooLarge);
  for (;;) {
    // A full block means the file grew; capacity doubles, and a refused mapping is reported as too
    // large.
    if (bytes.size_ == bytes.capacity_ && !bytes.Reserve(bytes.capacity_ * 2)) {
      return fail(ReadFileStatus::kTooLarge);
    }
    const size_t room = std::min<size_t>(bytes.capacity_ - bytes.size_, size_t{1} << 30);
    const ssize_t n = ::read(fd, bytes.data_ + bytes.size_, room);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return fail(ReadFileStatus::kReadError);
    }
    bytes.size_ += static_cast<size_t>(n);
    // A file that grows while it is read is still held to the limit.
    if (bytes.size_ > limit) return fail(ReadFileStatus::kTooLarge);
  }
  ::close(fd);
  return ReadFileStatus::kOk;
}

}  // namespace tarv
