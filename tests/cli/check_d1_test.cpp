// tarv-cli check d1, run in-process on an installed data folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "form1/d1_file_lines.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

using test::RunCliCaptured;

// Each test installs a fresh data folder with its out folder inside the temporary folder, so
// checks write their reports there unless --report-dir is given.
class CheckD1Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TARV_SETTINGS", dir_.File("settings.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("local").c_str(), 1);
    out_ = dir_.File("out");
    ASSERT_EQ(RunCliCaptured({"install", "--data", dir_.File("data"), "--out", out_}).status, 0);
  }
  void TearDown() override {
    unsetenv("TARV_SETTINGS");
    unsetenv("XDG_DATA_HOME");
  }
  // Always writes Empl2021.txt, so each call overwrites the file of the previous one. test::File
  // assembles the bytes from the given lines.
  std::string Write(const std::vector<std::string>& lines) {
    const std::string path = dir_.File("Empl2021.txt");
    test::WriteFileBytes(path, test::File(lines));
    return path;
  }

  test::TempDir dir_;
  std::string out_;
};

TEST_F(CheckD1Cli, AcceptedFile) {
  const auto r = RunCliCaptured({"check", "d1", Write({test::Line(test::Valid2021())})});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Година=2021\nМесец=3\nБрой приети записи=1\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("отхвърлен:"), std::string::npos);
  // Without --report-dir the summary report goes to the out folder, and an accepted file leaves no
  // error report.
  EXPECT_TRUE(fs::exists(out_ + "/Report.txt"));
  EXPECT_FALSE(fs::exists(out_ + "/Report_Errors.txt"));
}

TEST_F(CheckD1Cli, RejectedRecordsWithTheirCodesAndTheReportFolder) {
  const std::string reports = dir_.File("reports");
  fs::create_directories(reports);
  const auto r = RunCliCaptured(
      {"check", "d1",
       Write({test::Line(test::Valid2021()),
              test::Line(test::With(test::Valid2021(), {{"C21", "500.00"}, {"K_KOR", "1"}}))}),
       "--report-dir", reports});
  EXPECT_EQ(r.status, 1) << r.err;
  // Record 2 differs from the valid record only in C21 and K_KOR. The listing after its identifier
  // must start with code 154.
  EXPECT_NE(r.out.find("Запис №2 е отхвърлен (ЕГН 8001011236):\n  154 "), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Забележка:"), std::string::npos);
  EXPECT_TRUE(fs::exists(reports + "/Report.txt"));
  EXPECT_TRUE(fs::exists(reports + "/Report_Errors.txt"));
  // With --report-dir, nothing is written to the out folder.
  EXPECT_FALSE(fs::exists(out_ + "/Report.txt"));
}

TEST_F(CheckD1Cli, JsonLinesPerRecordThenTheStatistics) {
  const auto r = RunCliCaptured(
      {"check", "d1",
       Write({test::Line(test::Valid2021()),
              test::Line(test::With(test::Valid2021(), {{"FAMILY", "\"IVANOV\""}}))}),
       "--json"});
  EXPECT_EQ(r.status, 1);
  std::vector<std::string> lines;
  // Splits the output at '\n'. Any text after the last newline is dropped, so exactly three
  // complete lines are expected: one per record, then the statistics.
  for (size_t start = 0, end; (end = r.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(r.out.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 3u) << r.out;
  // rfind with start position 0 returns 0 only when the line begins with the prefix.
  EXPECT_EQ(lines[0].rfind("{\"record\":1,\"accepted\":true,", 0), 0u) << lines[0];
  // The texts are JSON strings: the quotes of the code's text are escaped.
  EXPECT_NE(lines[1].find("\"codes\":[{\"code\":7,\"text\":\"Поле \\\"Фамилия\\\""),
            std::string::npos)
      << lines[1];
  EXPECT_EQ(lines[2].rfind("{\"statistics\":[{\"year\":2021,\"month\":3,\"accepted\":1,"
                           "\"rejected\":1,",
                           0),
            0u)
      << lines[2];
  EXPECT_NE(lines[2].find("\"invalid_format\":false"), std::string::npos);
}

// Both checks share the same out folder. The accepted run must remove the error report left by the
// rejected run and must not mention it.
TEST_F(CheckD1Cli, AnEarlierErrorReportDoesNotOutliveALaterCleanCheck) {
  const auto rejected = RunCliCaptured(
      {"check", "d1",
       Write({test::Line(test::With(test::Valid2021(), {{"C21", "500.00"}, {"K_KOR", "1"}}))})});
  ASSERT_EQ(rejected.status, 1) << rejected.err;
  ASSERT_TRUE(fs::exists(out_ + "/Report_Errors.txt"));
  const auto accepted = RunCliCaptured({"check", "d1", Write({test::Line(test::Valid2021())})});
  ASSERT_EQ(accepted.status, 0) << accepted.err;
  EXPECT_TRUE(fs::exists(out_ + "/Report.txt"));
  EXPECT_FALSE(fs::exists(out_ + "/Report_Errors.txt"));
  EXPECT_EQ(accepted.out.find("Report_Errors.txt"), std::string::npos);
}

TEST_F(CheckD1Cli, UnreadableOrInvalidFiles) {
  const auto missing = RunCliCaptured({"check", "d1", dir_.File("none.txt")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("Файла не може да се отвори!"), std::string::npos);
  // "1,2,3" has 2 commas where at least 10 are needed. The whole file is then judged invalid with
  // status 2.
  const auto invalid = RunCliCaptured({"check", "d1", Write({"1,2,3"})});
  EXPECT_EQ(invalid.status, 2);
  // The verdict, the line that made it and why, and the totals, each on a line of its own.
  EXPECT_NE(invalid.out.find("\nНевалиден файлов формат!\nРед 1: 2 запетаи, а са нужни поне 10; "
                             "четенето на файла спира тук.\nЗаписи: 1, отхвърлени: 1\n"),
            std::string::npos)
      << invalid.out;
  // A file with no lines is also refused with status 2.
  const auto empty = RunCliCaptured({"check", "d1", Write({})});
  EXPECT_EQ(empty.status, 2);
  // Leaving out the file argument is a usage error, status 2.
  const auto usage = RunCliCaptured({"check", "d1"});
  EXPECT_EQ(usage.status, 2);
}

TEST_F(CheckD1Cli, HostileInputsAreRefusedWithTheirMessage) {
  fs::create_directories(dir_.File("folder"));
  // A named pipe. Opening one for reading blocks until a writer appears, so this case passes only
  // if the check refuses without waiting on it.
  ASSERT_EQ(mkfifo(dir_.File("fifo").c_str(), 0600), 0);
  // One line of ten million commas: refused on the count of its commas, without splitting it.
  test::WriteFileBytes(dir_.File("commas.txt"),
                       "1,2021," + std::string(10'000'000, ',') + "\r\n\x1A");
  const std::string valid = Write({test::Line(test::Valid2021())});
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* text;  // in the error stream
  };
  const Case cases[] = {
      {{dir_.File("folder")}, 2, "Файла не може да се отвори!"},
      {{dir_.File("fifo")}, 2, "Файла не може да се отвори!"},
      {{"/dev/null"}, 2, "Файла не може да се отвори!"},
      {{dir_.File("commas.txt")}, 2, ""},
      // A folder under a regular file cannot be made.
      {{valid, "--report-dir", dir_.File("Empl2021.txt/reports")}, 2, "не може да се създаде"},
      {{valid, "--report-dir", dir_.File("reports")}, 2, "не е обикновен файл"},
  };
  // Made a directory before the loop runs, so the last case finds a Report.txt that is not a
  // regular file.
  fs::create_directories(dir_.File("reports/Report.txt"));
  for (const Case& c : cases) {
    std::vector<std::string> args = {"check", "d1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(args[2]);
    const auto r = RunCliCaptured(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
  }
  // The check must neither replace that directory nor the pipe with a file of its own.
  EXPECT_TRUE(fs::is_directory(dir_.File("reports/Report.txt")));
  EXPECT_EQ(fs::status(dir_.File("fifo")).type(), fs::file_type::fifo);
}

TEST_F(CheckD1Cli, AMissingReportFolderIsMade) {
  // Three nested folders that do not exist. The check must create them all and write Report.txt
  // inside.
  const std::string reports = dir_.File("no/such/folder");
  const auto r = RunCliCaptured(
      {"check", "d1", Write({test::Line(test::Valid2021())}), "--report-dir", reports});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(reports + "/Report.txt"));
}

}  // namespace
}  // namespace tarv
