// What the program accepts as a file to read or to write: only regular files. A folder, a FIFO,
// a device or a socket is refused before anything is opened for real, so reading never blocks
// on a pipe and writing never replaces a device node or a folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarv {

// The message of a path the program may not write to (UTF-8, names the path).
std::string NotARegularFileMessage(const std::string& path);

// Where a file written to `path` goes: `path` itself when nothing is there or a regular file is
// there; the file a symbolic link points to when that is a regular file (the link stays a
// link). Empty, with `error` set, when the path names a folder, FIFO, device, socket, a link to
// one of them or a link that points nowhere.
std::string ResolveWritableTarget(const std::string& path, std::string& error);

// The bytes available for a file read into memory: the system's available memory, less a
// reserve for the work done on the bytes. At least 64 MiB is assumed when the system says
// nothing.
uint64_t MemoryForFileBytes();

enum class ReadFileStatus {
  kOk,
  kCannotOpen,  // missing, unreadable, or not a regular file
  kTooLarge,    // larger than `limit`
  kReadError,   // the system failed while reading (`error` holds its text)
};

// Reads a regular file whole. Opening never blocks (a FIFO is refused, not waited on); a file
// larger than `limit` bytes is refused before any of it is read.
ReadFileStatus ReadRegularFile(const std::string& path, std::string& bytes, std::string& error,
                               uint64_t limit = MemoryForFileBytes());

// A file's bytes held in one block of memory of their own. A large block asks the system for
// huge pages, so that a file of hundreds of megabytes costs a few hundred page faults rather
// than a hundred thousand. Move-only; the block is freed with the object.
class FileBytes {
 public:
  FileBytes() = default;
  // A copy of `bytes` (tests and callers that already hold the text).
  explicit FileBytes(std::string_view bytes);
  ~FileBytes();
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  std::string_view view() const { return {data_, size_}; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  friend ReadFileStatus ReadRegularFile(const std::string&, FileBytes&, std::string&, uint64_t);
  // Makes room for `capacity` bytes, keeping those held; false when the system refuses.
  bool Reserve(size_t capacity);
  void Free();

  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;  // the bytes mapped
};

// A block of zeroed memory of its own for a large table read at random places: a block of
// megabytes asks the system for huge pages, so that its reads do not miss the address cache
// on nearly every probe as with 4 KB pages. Move-only; freed with the object. Throws
// std::bad_alloc when the system refuses.
class ZeroedBlock {
 public:
  ZeroedBlock() = default;
  explicit ZeroedBlock(size_t bytes);
  ~ZeroedBlock();
  ZeroedBlock(ZeroedBlock&& other) noexcept;
  ZeroedBlock& operator=(ZeroedBlock&& other) noexcept;
  ZeroedBlock(const ZeroedBlock&) = delete;
  ZeroedBlock& operator=(const ZeroedBlock&) = delete;

  void* data() const { return data_; }

 private:
  void* data_ = nullptr;
  size_t mapped_ = 0;
};

// As ReadRegularFile above, into a block of its own: the bytes are read straight into place,
// never copied or grown piece by piece.
ReadFileStatus ReadRegularFile(const std::string& path, FileBytes& bytes, std::string& error,
                               uint64_t limit = MemoryForFileBytes());

// The message of a file too large to read (UTF-8).
inline constexpr const char* kFileTooLargeMessage =
    "Файлът е твърде голям за наличната памет и не може да бъде прочетен!";

}  // namespace tarv
