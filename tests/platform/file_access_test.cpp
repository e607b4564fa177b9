// What the program accepts as a file to read or to write.
#include "platform/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/staged_file.h"
#include "support/test_support.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

// Each test gets a directory holding one of each kind of entry: a 10-byte regular file, a folder,
// a FIFO, a link to the file, a link to the folder and a link to a name that does not exist.
class FileAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFileBytes(dir_.File("file.txt"), "0123456789");
    fs::create_directory(dir_.File("folder"));
    // mkfifo creates the named pipe with read and write for the owner only.
    ASSERT_EQ(mkfifo(dir_.File("fifo").c_str(), 0600), 0);
    fs::create_symlink(dir_.File("file.txt"), dir_.File("to_file"));
    fs::create_symlink(dir_.File("folder"), dir_.File("to_folder"));
    fs::create_symlink(dir_.File("nowhere"), dir_.File("dangling"));
  }
  test::TempDir dir_;
};

TEST_F(FileAccessTest, ReadsRegularFilesWithinTheLimitOnly) {
  struct Case {
    std::string path;
    uint64_t limit;
    ReadFileStatus status;
  };
  // A limit of 10 accepts the 10-byte file and 9 refuses it, so a file exactly at the limit is
  // read. A link to a regular file is read like the file itself.
  const Case cases[] = {
      {dir_.File("file.txt"), 10, ReadFileStatus::kOk},
      {dir_.File("to_file"), 10, ReadFileStatus::kOk},
      {dir_.File("file.txt"), 9, ReadFileStatus::kTooLarge},
      {dir_.File("missing"), 10, ReadFileStatus::kCannotOpen},
      {dir_.File("folder"), 10, ReadFileStatus::kCannotOpen},
      {dir_.File("fifo"), 10, ReadFileStatus::kCannotOpen},  // never waits for a writer
      {"/dev/zero", 10, ReadFileStatus::kCannotOpen},        // endless without the check
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // bytes starts as "stale" so the check below shows that every refusal leaves it empty.
    std::string bytes = "stale", error;
    EXPECT_EQ(ReadRegularFile(c.path, bytes, error, c.limit), c.status);
    EXPECT_EQ(bytes, c.status == ReadFileStatus::kOk ? "0123456789" : "");
  }
  // 64 << 20 is 67,108,864 bytes, the least memory allowed for file contents.
  EXPECT_GE(MemoryForFileBytes(), uint64_t{64} << 20);
}

TEST_F(FileAccessTest, WritesGoOnlyToRegularFilesOrNewNames) {
  struct Case {
    std::string path;
    std::string resolved;  // "" when refused
  };
  // A new name resolves to itself; a link resolves to the canonical path of the file it points to;
  // everything else resolves to "".
  const Case cases[] = {
      {dir_.File("new.txt"), dir_.File("new.txt")},
      {dir_.File("file.txt"), dir_.File("file.txt")},
      {dir_.File("to_file"), fs::canonical(dir_.File("file.txt")).string()},
      {dir_.File("folder"), ""},
      {dir_.File("fifo"), ""},
      {dir_.File("to_folder"), ""},
      {dir_.File("dangling"), ""},
      {"/dev/null", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_EQ(ResolveWritableTarget(c.path, error), c.resolved);
    // The error is filled in exactly when the target is refused.
    EXPECT_EQ(error.empty(), !c.resolved.empty()) << error;
    // StagedFile refuses the same paths as ResolveWritableTarget, and its error says the target is
    // not a regular file.
    StagedFile file(c.path);
    EXPECT_EQ(file.ok(), !c.resolved.empty());
    if (c.resolved.empty()) {
      EXPECT_NE(file.error().find("не е обикновен файл"), std::string::npos) << file.error();
    }
  }
  // Only the file a link points to changes; the link stays.
  StagedFile through(dir_.File("to_file"));
  ASSERT_TRUE(through.Write("new") && through.Commit());
  EXPECT_TRUE(fs::is_symlink(dir_.File("to_file")));
  EXPECT_EQ(test::ReadFileBytes(dir_.File("file.txt")), "new");
  // The refused FIFO is still a FIFO after StagedFile was built over it.
  EXPECT_EQ(fs::symlink_status(dir_.File("fifo")).type(), fs::file_type::fifo);
}

}  // namespace
}  // namespace tarv
