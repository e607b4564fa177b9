// tarv-cli check d6, run in-process on an installed data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "form6/d6_file_lines.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

using test::RunCliCaptured;

// Each test gets its own temporary folder: settings and per-user data are pointed into it through
// environment variables, and an install lays out a data folder and an output folder there before
// any check runs.
class CheckD6Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    // An overwrite flag of 1 replaces any value already in the environment, so the CLI run
    // in-process reads the temporary settings file.
    setenv("TARV_SETTINGS", dir_.File("settings.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("local").c_str(), 1);
    out_ = dir_.File("out");
    // The ASSERT stops the test if the install fails, since every check below reads the installed
    // data and writes its reports under out_ by default.
    ASSERT_EQ(RunCliCaptured({"install", "--data", dir_.File("data"), "--out", out_}).status, 0);
  }
  void TearDown() override {
    // Unsetting both variables keeps this test's paths, which are deleted with dir_, from reaching
    // later tests in the same process.
    unsetenv("TARV_SETTINGS");
    unsetenv("XDG_DATA_HOME");
  }
  // The file name is fixed, so a second call in one test overwrites the first; the returned path
  // is what the check is given.
  std::string Write(const std::vector<std::string>& lines) {
    const std::string path = dir_.File("QPX62007.txt");
    test::WriteFileBytes(path, test::D6File(lines));
    return path;
  }

  test::TempDir dir_;
  std::string out_;
};

// kOtherEmployer is the valid line with field 0 replaced, which the rejection test shows is
// refused with code 1.
const std::string kValid = test::JoinD6(test::ValidD6());
const std::string kOtherEmployer =
    test::JoinD6(test::WithD6(test::ValidD6(), {{0, "\"8001011236\""}}));

TEST_F(CheckD6Cli, AcceptedFile) {
  const auto r = RunCliCaptured({"check", "d6", Write({kValid, kValid})});
  EXPECT_EQ(r.status, 0) << r.err;
  // Two valid lines give the counts 2 and 0, and no rejection text is printed at all.
  EXPECT_NE(r.out.find("Приети записи: 2\nОтхвърлени записи: 0\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("отхвърлен ("), std::string::npos);
  // The summary report is expected as Windows-1251 text with CR LF line ends and a final 0x1A
  // byte, written to the installed output folder when no --report-dir is given.
  EXPECT_EQ(test::ReadFileBytes(out_ + "/Report6.txt"),
            Utf8ToCp1251("Брой приети записи=2\r\nБрой отхвърлени записи=0\r\n") + "\x1A");
  // With nothing rejected, no error report is written.
  EXPECT_FALSE(fs::exists(out_ + "/Report_Errors.txt"));
}

TEST_F(CheckD6Cli, RejectedLinesWithTheirCodesAndTheReportFolder) {
  const std::string reports = dir_.File("reports");
  fs::create_directories(reports);
  const auto r =
      RunCliCaptured({"check", "d6", Write({kValid, kOtherEmployer}), "--report-dir", reports});
  // Status 1 means every line was read but at least one was rejected, unlike 0 for all accepted
  // and 2 for unreadable input.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("Ред №2 е отхвърлен (БУЛСТАТ 8001011236):\n  1 Поле 1 "), std::string::npos)
      << r.out;
  // --report-dir takes both reports, so the default output folder gets neither.
  EXPECT_TRUE(fs::exists(reports + "/Report6.txt"));
  EXPECT_TRUE(fs::exists(reports + "/Report_Errors.txt"));
  EXPECT_FALSE(fs::exists(out_ + "/Report6.txt"));
}

TEST_F(CheckD6Cli, JsonLinesPerLineThenTheTotals) {
  const auto r = RunCliCaptured({"check", "d6", Write({kValid, kOtherEmployer}), "--json"});
  EXPECT_EQ(r.status, 1);
  std::vector<std::string> lines;
  // Only text up to a newline is kept, so the count of 3 also requires the totals line to end in a
  // newline.
  for (size_t start = 0, end; (end = r.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(r.out.substr(start, end - start));
  }
  // One JSON object for each file line, then one object with the totals.
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0],
            "{\"line\":1,\"accepted\":true,\"read\":true,\"eik\":\"121212121\",\"codes\":[]}");
  // The texts are JSON strings: the quotes of the code's text are escaped.
  EXPECT_EQ(lines[1].rfind("{\"line\":2,\"accepted\":false,\"read\":true,\"eik\":\"8001011236\","
                           "\"codes\":[{\"code\":1,\"text\":\"Поле 1 \\\"Код",
                           0),
            0u)
      << lines[1];
  // rfind(prefix, 0) == 0 is a starts-with test: only the first totals fields are fixed, the rest
  // of the object is left unchecked.
  EXPECT_EQ(lines[2].rfind("{\"lines\":2,\"accepted\":1,\"rejected\":1,\"unread\":0,"
                           "\"fund_file\":false,",
                           0),
            0u)
      << lines[2];
}

TEST_F(CheckD6Cli, UnreadableFilesAndLinesAreNeverASuccess) {
  const auto missing = RunCliCaptured({"check", "d6", dir_.File("none.txt")});
  // A file that cannot be opened exits with 2 and reports on standard error.
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("Файла не може да се отвори!"), std::string::npos);
  // A line without 59 fields counts neither way, but the file is not clean.
  const auto unread = RunCliCaptured({"check", "d6", Write({kValid, kValid + ","})});
  EXPECT_EQ(unread.status, 2);
  // The unread line is listed with its own code and still produces the error report.
  EXPECT_NE(unread.out.find("Ред №2 не е прочетен:\n  7 "), std::string::npos) << unread.out;
  EXPECT_TRUE(fs::exists(out_ + "/Report_Errors.txt"));
  // No lines at all is refused with 2, with the message on standard error.
  const auto empty = RunCliCaptured({"check", "d6", Write({})});
  EXPECT_EQ(empty.status, 2);
  EXPECT_NE(empty.err.find("Файлът не съдържа нито един ред!"), std::string::npos) << empty.err;
  // LF line ends are read line by line, not taken for a file without lines.
  test::WriteFileBytes(dir_.File("lf.txt"), Utf8ToCp1251(kValid + "\n" + kOtherEmployer + "\n"));
  // Status 1 shows both LF-ended lines were read and the second rejected.
  EXPECT_EQ(RunCliCaptured({"check", "d6", dir_.File("lf.txt")}).status, 1);
  // A check without a file argument is a usage error.
  EXPECT_EQ(RunCliCaptured({"check", "d6"}).status, 2);
}

TEST_F(CheckD6Cli, AMissingReportFolderIsMadeAndOneThatCannotBeWrittenIsAnError) {
  const std::string valid = Write({kValid});
  // A nested report folder that does not exist is created, and the run still succeeds.
  const auto missing =
      RunCliCaptured({"check", "d6", valid, "--report-dir", dir_.File("no/such/folder")});
  EXPECT_EQ(missing.status, 0) << missing.err;
  EXPECT_TRUE(fs::is_regular_file(dir_.File("no/such/folder/Report6.txt")));
  // A folder below a regular file cannot be created, so the run fails with 2.
  const auto under_file =
      RunCliCaptured({"check", "d6", valid, "--report-dir", valid + "/reports"});
  EXPECT_EQ(under_file.status, 2);
  EXPECT_NE(under_file.err.find("не може да се създаде"), std::string::npos) << under_file.err;
  // A folder with the report's name blocks the write: the run fails naming the file and leaves the
  // folder in place.
  fs::create_directories(dir_.File("reports/Report6.txt"));
  const auto folder = RunCliCaptured({"check", "d6", valid, "--report-dir", dir_.File("reports")});
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(folder.err.find("Report6.txt"), std::string::npos) << folder.err;
  EXPECT_TRUE(fs::is_directory(dir_.File("reports/Report6.txt")));
  // An error report that cannot be written fails the same way.
  fs::create_directories(dir_.File("reports2/Report_Errors.txt"));
  // Only a file with a rejected line writes the error report, hence kOtherEmployer here.
  const auto errors = RunCliCaptured(
      {"check", "d6", Write({kValid, kOtherEmployer}), "--report-dir", dir_.File("reports2")});
  EXPECT_EQ(errors.status, 2);
}

}  // namespace
}  // namespace tarv
