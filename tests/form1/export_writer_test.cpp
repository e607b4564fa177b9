// The submission file writer: the five layouts byte for byte against hand-written files, the
// marking of SEND and the all-or-nothing guarantee.
#include <gtest/gtest.h>

#include <filesystem>

#include "export_fixture.h"
#include "form1/export_d1.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

// Each test gets a fresh schema database in its own temporary folder, filled with the export rows,
// and an empty output folder. Any name listed afterwards can therefore only come from the write
// under test.
class ExportWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CreateSchemaDatabase(db_, dir_.File("VIDUZA.MDB"));
    data_ = test::AddExportData(db_);
    out_ = dir_.File("out");
    fs::create_directories(out_);
  }

  // The names in the output folder.
  std::vector<std::string> OutputNames() const {
    std::vector<std::string> names;
    // The names are sorted so that tests can compare the whole folder with an exact list, whatever
    // order the directory iteration returns.
    for (const auto& e : fs::directory_iterator(out_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir_;
  Database db_;
  test::ExportData data_;
  std::string out_;
};

// One golden file: its expected name, which ID list of the fixture data to write, and the fund to
// write for.
struct GoldenCase {
  const char* file;
  // A pointer to a member of test::ExportData, read with .* against the fixture's data_. This lets
  // the table name lists that are filled only once SetUp has run.
  std::vector<int64_t> test::ExportData::*ids;
  const char* fund;  // "" for employer mode
};

TEST_F(ExportWriterTest, WritesEveryLayoutByteForByte) {
  // Five layouts in six files: the 2000 layout is checked once in employer mode and once in fund
  // mode. Each name carries the variant year and either the employer's or the fund's identifier.
  const GoldenCase cases[] = {
      {"Empl2000_121212121.txt", &test::ExportData::v1_employer, ""},
      {"Empl2000_555555555.txt", &test::ExportData::v1_fund, test::kFund},
      {"Empl2015_121212121.txt", &test::ExportData::v2, ""},
      {"Empl2017_121212121.txt", &test::ExportData::v3, ""},
      {"Empl2019_555555555.txt", &test::ExportData::v4_fund, test::kFund},
      {"Empl2021_121212121.txt", &test::ExportData::v5, ""},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<int64_t>& ids = data_.*(c.ids);
    const std::string path = out_ + "/" + c.file;
    const SubmissionResult r = WriteSubmissionFile(db_, ids, path, ExportMode{c.fund});
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.records, static_cast<int>(ids.size()));
    // Every listed row exists here, so written_ids must equal the input list in the same order.
    EXPECT_EQ(r.written_ids, ids);
    EXPECT_EQ(test::ReadFileBytes(path), test::ExpectedFile(c.file));
    // The variant's name is what the screen proposes.
    const int year = std::stoi(LoadD1Record(db_, ids.front())->YEAR);
    // An empty fund string makes the name use the employer identifier, as in
    // Empl2021_121212121.txt. Otherwise the fund's is used, as in Empl2019_555555555.txt.
    EXPECT_EQ(D1FileName(D1FileVariant(year), c.fund[0] ? c.fund : test::kEmployer), c.file);
  }
  // Six writes must leave exactly six names, so no temporary or partial file may remain beside
  // them.
  EXPECT_EQ(OutputNames().size(), std::size(cases));  // nothing but the files themselves
}

TEST_F(ExportWriterTest, MarksExactlyTheWrittenRowsAndSkipsDeletedOnes) {
  // Rows deleted after they were listed are left out without a word.
  std::vector<int64_t> ids = data_.v5;
  // 99999 is put at index 1 as an ID with no row. Together with the deleted v5[1] it must be
  // skipped, which leaves v5[0] as the only record.
  ids.insert(ids.begin() + 1, 99999);
  ASSERT_TRUE(DeleteD1Record(db_, data_.v5[1]));
  // SEND is snapshotted per row ID so that the check after the write can prove only the written
  // row changed.
  const auto before = test::SendColumn(db_);
  const SubmissionResult r = WriteSubmissionFile(db_, ids, out_ + "/f.txt", {});
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.records, 1);
  EXPECT_EQ(r.written_ids, std::vector<int64_t>{data_.v5[0]});
  auto after = test::SendColumn(db_);
  EXPECT_EQ(after[data_.v5[0]], "1");
  // Putting back the one expected change makes the whole map comparable to the snapshot.
  after[data_.v5[0]] = before.at(data_.v5[0]);
  EXPECT_EQ(after, before);  // no other row touched
  const std::string bytes = test::ReadFileBytes(out_ + "/f.txt");
  // The file must be the first golden record plus the end mark: the golden prefix one byte shorter
  // than the output, followed by 0x1A.
  EXPECT_EQ(bytes,
            test::ExpectedFile("Empl2021_121212121.txt").substr(0, bytes.size() - 1) + "\x1A");
  // The month range and year come from the single written row, not from the skipped IDs.
  EXPECT_EQ(r.least_month, 12);
  EXPECT_EQ(r.greatest_month, 12);
  EXPECT_EQ(r.year, 2021);
}

TEST_F(ExportWriterTest, WritesTheRowsInListOrderNotByID) {
  // The list sorts by any column; the file follows it, also across the 500 rows that go to the
  // database at once, and past rows deleted meanwhile.
  std::vector<int64_t> ids = {data_.v5[1]};
  // 600 IDs with no rows put v5[0] at index 601, past the first 500 IDs, so list order must hold
  // across that boundary.
  for (int64_t gone = 900000; gone < 900600; ++gone) ids.push_back(gone);
  ids.push_back(data_.v5[0]);
  // Ordering by ID would put v5[0] first; the list puts it last.
  ASSERT_LT(data_.v5[0], data_.v5[1]);
  const SubmissionResult r = WriteSubmissionFile(db_, ids, out_ + "/f.txt", {});
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.written_ids, (std::vector<int64_t>{data_.v5[1], data_.v5[0]}));
  const std::string golden = test::ExpectedFile("Empl2021_121212121.txt");
  // second is the offset where the golden file's second record begins, just after the first CRLF.
  const size_t second = golden.find("\r\n") + 2;
  // The golden file must end with the second record's CRLF and the 0x1A mark, so its size is that
  // CRLF's position plus 3.
  ASSERT_EQ(golden.find("\r\n", second) + 3, golden.size());  // two records and the end mark
  // The expected bytes swap the two golden records: record two (from second up to, but not
  // including, the end mark), then record one, then 0x1A.
  EXPECT_EQ(test::ReadFileBytes(out_ + "/f.txt"),
            golden.substr(second, golden.size() - 1 - second) + golden.substr(0, second) + "\x1A");
  EXPECT_EQ(test::SendColumn(db_).at(data_.v5[0]), "1");
  EXPECT_EQ(test::SendColumn(db_).at(data_.v5[1]), "1");
}

TEST_F(ExportWriterTest, AnEmptySelectionWritesTheEndMarkOnly) {
  // An empty list still counts as written and produces a file holding the single 0x1A byte.
  const SubmissionResult r = WriteSubmissionFile(db_, {}, out_ + "/empty.txt", {});
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.records, 0);
  EXPECT_EQ(test::ReadFileBytes(out_ + "/empty.txt"), "\x1A");
}

TEST_F(ExportWriterTest, ReplacesAnExistingFileWhole) {
  // Any of the 5000 x bytes left past the new content would break the comparison, so the old file
  // must be replaced whole.
  test::WriteFileBytes(out_ + "/f.txt", std::string(5000, 'x'));
  ASSERT_TRUE(WriteSubmissionFile(db_, data_.v2, out_ + "/f.txt", {}).written);
  EXPECT_EQ(test::ReadFileBytes(out_ + "/f.txt"), test::ExpectedFile("Empl2015_121212121.txt"));
}

TEST_F(ExportWriterTest, AMissingFolderLeavesNothingBehind) {
  const auto before = test::SendColumn(db_);
  // The parent folders do not exist, so the write fails. records stays 0, SEND is untouched and
  // out_ stays empty.
  const SubmissionResult r = WriteSubmissionFile(db_, data_.v2, out_ + "/no/such/f.txt", {});
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.records, 0);
  EXPECT_EQ(test::SendColumn(db_), before);
  EXPECT_TRUE(OutputNames().empty());
}

TEST_F(ExportWriterTest, ATargetThatIsAFolderIsRefusedWithNoFileAndNoMark) {
  // A non-empty folder already has the target name. It must survive with its content, and the
  // refusal text must say the target is not an ordinary file.
  fs::create_directories(out_ + "/taken.txt/inside");
  const auto before = test::SendColumn(db_);
  const SubmissionResult r = WriteSubmissionFile(db_, data_.v2, out_ + "/taken.txt", {});
  EXPECT_FALSE(r.written);
  EXPECT_NE(r.refusal.find("не е обикновен файл"), std::string::npos) << r.refusal;
  EXPECT_EQ(test::SendColumn(db_), before);
  EXPECT_EQ(OutputNames(), std::vector<std::string>{"taken.txt"});
  EXPECT_TRUE(fs::is_directory(out_ + "/taken.txt/inside"));
}

TEST_F(ExportWriterTest, ADatabaseFailureWhileMarkingLeavesNoFileAndNoMark) {
  // The trigger aborts the SEND update for the row with this EGN, so the marking step raises a
  // database error partway through the write.
  db_.Execute(
      "CREATE TRIGGER refuse AFTER UPDATE OF SEND ON TARV1 WHEN NEW.EGN = '8001010000' "
      "BEGIN SELECT RAISE(ABORT, 'marking refused'); END");
  const auto before = test::SendColumn(db_);
  // The error must reach the caller as DbError rather than as a false result. Both SEND and the
  // output folder must end as they were.
  EXPECT_THROW(WriteSubmissionFile(db_, data_.v2, out_ + "/f.txt", {}), DbError);
  EXPECT_EQ(test::SendColumn(db_), before);
  EXPECT_TRUE(OutputNames().empty());
}

TEST_F(ExportWriterTest, ACommitThatFailsLeavesNoFileAndNoMark) {
  // A deferred constraint fails only when the transaction commits.
  db_.Execute("PRAGMA foreign_keys = ON");
  db_.Execute("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
  // parent stays empty, so a child row with pid 42 breaks the deferred key, but only when the
  // transaction commits.
  db_.Execute(
      "CREATE TABLE child (pid INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
  // Every SEND update inserts such a child row. The updates themselves succeed, and the failure
  // comes only from the commit.
  db_.Execute(
      "CREATE TRIGGER late AFTER UPDATE OF SEND ON TARV1 BEGIN "
      "INSERT INTO child (pid) VALUES (42); END");
  const auto before = test::SendColumn(db_);
  EXPECT_THROW(WriteSubmissionFile(db_, data_.v5, out_ + "/f.txt", {}), DbError);
  EXPECT_EQ(test::SendColumn(db_), before);
  EXPECT_TRUE(OutputNames().empty());
  // The database is usable afterwards.
  db_.Execute("DROP TRIGGER late");
  // With the trigger gone, the same rows are written again, showing that the failed commit left no
  // open transaction or mark behind.
  EXPECT_TRUE(WriteSubmissionFile(db_, data_.v5, out_ + "/f.txt", {}).written);
}

TEST_F(ExportWriterTest, HandsOnTheRecapGroupsOfTheWrittenRows) {
  // Kinds outside the recap list (06 here) are written but not summed; the groups come ordered
  // by period, employer and kind.
  std::vector<int64_t> ids = data_.v5;
  // A kind-16 correction for December 2021 joins the existing group of that period, employer and
  // kind.
  ids.push_back(test::AddDeclaration(db_, {{"EIK", test::kEmployer},
                                           {"EGN", "5555555555"},
                                           {"YEAR", "2021"},
                                           {"MONTH", "12"},
                                           {"K_KOR", "1"},
                                           {"C12", "16"},
                                           {"C21", 100.0},
                                           {"C2201", 10.0}}));
  // A kind-06 row for March 2021 counts in records but forms no recap group.
  ids.push_back(test::AddDeclaration(db_, {{"EIK", test::kEmployer},
                                           {"EGN", "5555555556"},
                                           {"YEAR", "2021"},
                                           {"MONTH", "3"},
                                           {"K_KOR", "0"},
                                           {"C12", "06"},
                                           {"C21", 100.0}}));
  const SubmissionResult r = WriteSubmissionFile(db_, ids, out_ + "/f.txt", {});
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.records, 4);
  EXPECT_EQ(r.least_month, 1);
  EXPECT_EQ(r.greatest_month, 12);
  ASSERT_EQ(r.groups.size(), 2u);
  const RecapGroup& g = r.groups[0];
  EXPECT_EQ(g.year, 2021);
  EXPECT_EQ(g.month, 12);
  EXPECT_EQ(g.C12, "16");
  EXPECT_EQ(g.count, 2);
  EXPECT_TRUE(g.corrections);
  // 1650.50 at 12.70 + 10.58 + 0.40 (20961 + 17462 + 660) and 100.00 at 10.00 (1000).
  EXPECT_EQ(g.funds[kFundDOO], 20961 + 17462 + 660 + 1000);
  EXPECT_EQ(g.funds[kFundTeachers], 7097);
  // Income is summed in whole units, with 1650.50 counted as 1651.
  EXPECT_EQ(g.income, 1651 + 100);
  // Groups are ordered by period, so 2021 comes before 2026. The later group holds one row with no
  // correction among its rows.
  EXPECT_EQ(r.groups[1].year, 2026);
  EXPECT_EQ(r.groups[1].count, 1);
  EXPECT_FALSE(r.groups[1].corrections);
}

}  // namespace
}  // namespace tarv
