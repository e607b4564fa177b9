// The export under faults: the process killed at every step boundary (in a forked child, so
// nothing is cleaned up on the way out), the commit failing and the rename failing. After the
// next start the file is present exactly when its rows are marked, and an earlier file of the
// same name is intact whenever the new one never arrived.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "export_fixture.h"
#include "form1/export_d1.h"
#include "store/atomic_export.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

constexpr const char* kEarlier = "an earlier file of the same name";

class ExportFaultTest : public ::testing::Test {
 protected:
  void SetUp() override { Prepare("first"); }
  void TearDown() override { SetExportStepHook(nullptr); }

  // A fresh database and output folder under `root`, the target holding an earlier file.
  void Prepare(const std::string& root) {
    fs::create_directories(dir_.File(root));
    db_path_ = dir_.File(root + "/VIDUZA.MDB");
    {
      Database db;
      test::CreateSchemaDatabase(db, db_path_);
      data_ = test::AddExportData(db);
    }
    out_ = dir_.File(root + "/out");
    fs::create_directories(out_);
    target_ = out_ + "/Empl2021_121212121.txt";
    test::WriteFileBytes(target_, kEarlier);
  }

  // Runs the export of the 2021 declarations in a child process that dies at `step` the way
  // kill -9 ends it (no destructor, no cleanup). True when the child died there.
  bool ExportKilledAt(std::string_view step) {
    const pid_t child = fork();
    if (child == 0) {
      SetExportStepHook([step](std::string_view reached) {
        if (reached == step) _exit(9);
      });
      Database db;
      db.Open(db_path_);
      const bool written = WriteSubmissionFile(db, data_.v5, target_, {}).written;
      _exit(written ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 9;
  }

  // The next start's recovery, then the state it leaves.
  struct After {
    bool new_file = false;               // the target holds the new file
    bool earlier_file = false;           // the target holds the earlier file
    bool marked = false;                 // both 2021 rows have SEND "1"
    bool unmarked = false;               // neither has
    std::vector<std::string> leftovers;  // other names in the output folder
    int64_t pending = 0;
  };
  After Restart() {
    Database db;
    db.Open(db_path_);
    FinishPendingExports(db, out_);
    After a;
    const std::string bytes = test::ReadFileBytes(target_);
    a.new_file = bytes == test::ExpectedFile("Empl2021_121212121.txt");
    a.earlier_file = bytes == kEarlier;
    const auto sends = test::SendColumn(db);
    a.marked = sends.at(data_.v5[0]) == "1" && sends.at(data_.v5[1]) == "1";
    a.unmarked = sends.at(data_.v5[0]) != "1" && sends.at(data_.v5[1]) != "1";
    for (const auto& e : fs::directory_iterator(out_)) {
      if (e.path() != target_) a.leftovers.push_back(e.path().filename());
    }
    a.pending = db.Scalar("SELECT count(*) FROM PENDING_EXPORT").AsInt();
    return a;
  }

  test::TempDir dir_;
  std::string db_path_, out_, target_;
  test::ExportData data_;
};

TEST_F(ExportFaultTest, AKillAtEveryStepLeavesTheFileExactlyWhenTheRowsAreMarked) {
  struct Case {
    std::string_view step;
    bool arrives;  // the new file is there after the next start
  };
  const Case cases[] = {
      {kExportStepRecorded, false}, {kExportStepWritten, false}, {kExportStepMarked, false},
      {kExportStepCommitted, true}, {kExportStepRenamed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step));
    Prepare(std::string(c.step));
    ASSERT_TRUE(ExportKilledAt(c.step));
    const After a = Restart();
    EXPECT_EQ(a.new_file, c.arrives);
    EXPECT_EQ(a.marked, c.arrives);
    EXPECT_EQ(a.unmarked, !c.arrives);
    EXPECT_EQ(a.earlier_file, !c.arrives);
    EXPECT_TRUE(a.leftovers.empty()) << a.leftovers.front();
    EXPECT_EQ(a.pending, 0);
  }
}

TEST_F(ExportFaultTest, AnUninterruptedExportNeedsNoRecovery) {
  ASSERT_FALSE(ExportKilledAt("no such step"));
  const After a = Restart();
  EXPECT_TRUE(a.new_file);
  EXPECT_TRUE(a.marked);
  EXPECT_TRUE(a.leftovers.empty());
  EXPECT_EQ(a.pending, 0);
}

TEST_F(ExportFaultTest, AFailedCommitMarksNothingAndKeepsTheEarlierFile) {
  SetExportStepHook([](std::string_view step) {
    if (step == kExportStepMarked) throw DbError("disk I/O error");
  });
  {
    Database db;
    db.Open(db_path_);
    EXPECT_THROW(WriteSubmissionFile(db, data_.v5, target_, {}), DbError);
  }
  SetExportStepHook(nullptr);
  const After a = Restart();
  EXPECT_TRUE(a.earlier_file);
  EXPECT_TRUE(a.unmarked);
  EXPECT_TRUE(a.leftovers.empty());
  EXPECT_EQ(a.pending, 0);
}

TEST_F(ExportFaultTest, ARenameThatFailsAfterTheCommitTakesTheMarksBack) {
  Database db;
  db.Open(db_path_);
  db.Execute("UPDATE TARV1 SET SEND = '0' WHERE ID = ?", {data_.v5[0]});
  // The target turns into a folder between the commit and the rename.
  SetExportStepHook([this](std::string_view step) {
    if (step != kExportStepCommitted) return;
    fs::remove(target_);
    fs::create_directory(target_);
  });
  EXPECT_FALSE(WriteSubmissionFile(db, data_.v5, target_, {}).written);
  const auto sends = test::SendColumn(db);
  EXPECT_EQ(sends.at(data_.v5[0]), "0");
  EXPECT_EQ(sends.at(data_.v5[1]), "NULL");
  EXPECT_TRUE(fs::is_directory(target_));
  EXPECT_EQ(db.Scalar("SELECT count(*) FROM PENDING_EXPORT").AsInt(), 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(out_), fs::directory_iterator()), 1);
}

TEST_F(ExportFaultTest, StartUpRemovesStrayTemporaryFilesOnly) {
  fs::create_directories(out_ + "/2024-05-31");
  const std::vector<std::string> stray = {out_ + "/.Empl2021_1.txt.tarv-a1B2c3",
                                          out_ + "/2024-05-31/.Report.txt.tarv-XyZ789"};
  const std::vector<std::string> kept = {out_ + "/.hidden", out_ + "/2024-05-31/Empl2021_1.txt",
                                         out_ + "/.Empl2021_1.txt.tarv-short"};
  for (const auto& p : stray) test::WriteFileBytes(p, "8001010000,1000.00");
  for (const auto& p : kept) test::WriteFileBytes(p, "x");
  Database db;
  db.Open(db_path_);
  EXPECT_EQ(FinishPendingExports(db, out_).stray, 2);
  for (const auto& p : stray) EXPECT_FALSE(fs::exists(p)) << p;
  for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
}

}  // namespace
}  // namespace tarv
