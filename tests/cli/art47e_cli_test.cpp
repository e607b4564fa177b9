// tarv-cli export 47e and check 47e, run in-process on an installed data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>

#include "art47e/art47e_fixture.h"
#include "support/cli_run.h"
#include "support/test_support.h"
#include "text/cp1251.h"

namespace tarv {
namespace {

using test::RunCliCaptured;

// Returns the local calendar year. tm_year counts years since 1900, so a tm_year of 125 gives
// 2025. The check test needs it because the check reads only last year's statements.
int CurrentYearForTest() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// Each test runs in a fresh temporary folder. SetUp points settings and data at that folder,
// installs a data folder there, then stores one employer and three statements of 2025.
class CliArt47eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The environment is set before any CLI run, so install and every later command read and write
    // settings inside the temporary folder. The last argument 1 overwrites a value left by an
    // earlier test.
    setenv("TARV_SETTINGS", dir_.File("settings.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("local").c_str(), 1);
    const std::string data = dir_.File("data");
    // ASSERT ends SetUp if install fails, since VIDUZA.MDB would then not exist for the Open
    // below.
    ASSERT_EQ(RunCliCaptured({"install", "--data", data, "--out", dir_.File("out")}).status, 0);
    ASSERT_EQ(RunCliCaptured({"info"}).status, 0);
    Database db;
    db.Open(data + "/VIDUZA.MDB");
    db.Execute("INSERT INTO EMPLOYER (EIK, NAME, LAST) VALUES (?, 'Казино & Бинго ЕООД', -1)",
               {test::kArt47Eik});
    // This statement's export must equal GoldenChl47File byte for byte.
    test::StoreGoldenChl47(db);
    // An older statement of the same year and one deleted later: the newest live one counts.
    db.Execute("INSERT INTO CHL47 (ID, EIK, YEAR_D) VALUES (3, ?, '2025'), (9, ?, '2025')",
               {test::kArt47Eik, test::kArt47Eik});
    // Row 9 is inserted later but then deleted, so export must pass over it even though it is
    // newer.
    db.Execute("UPDATE CHL47 SET DELETED = -1 WHERE ID = 9");
  }
  // Unsetting keeps later tests from inheriting paths into a folder that has been removed.
  void TearDown() override {
    unsetenv("TARV_SETTINGS");
    unsetenv("XDG_DATA_HOME");
  }
  test::TempDir dir_;
};

TEST_F(CliArt47eTest, WritesTheNewestLiveStatementOfTheYear) {
  const std::string out = dir_.File("SPR47_131313131.xml");
  auto r = RunCliCaptured(
      {"export", "47e", "--employer", test::kArt47Eik, "--year", "2025", "--out", out});
  // r.err is printed on failure so the CLI's own message shows.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Файл: " + out + "\n");
  EXPECT_EQ(test::ReadFileBytes(out), test::GoldenChl47File());
}

// Three refusals: no statement for 2024 gives status 1, an unknown employer gives status 1, and a
// two-digit year is a usage error with status 2 whose message names the ГГГГ format.
TEST_F(CliArt47eTest, RefusesWithoutAStatementAndOnBadArguments) {
  const std::string out = dir_.File("x.xml");
  auto r = RunCliCaptured(
      {"export", "47e", "--employer", test::kArt47Eik, "--year", "2024", "--out", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Няма справка по чл.47е за 2024 г."), std::string::npos) << r.err;
  r = RunCliCaptured(
      {"export", "47e", "--employer", "999999999", "--year", "2025", "--out", out});
  EXPECT_EQ(r.status, 1);
  r = RunCliCaptured({"export", "47e", "--employer", test::kArt47Eik, "--year", "25",
                      "--out", out});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("ГГГГ"), std::string::npos) << r.err;
  // None of the three runs may leave a file at out.
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(CliArt47eTest, CheckReadsTheWrittenFileBackAndReportsLines) {
  // The check takes last year's statements: the statement is moved there.
  const std::string year = std::to_string(CurrentYearForTest() - 1);
  {
    Database db;
    db.Open(dir_.File("data") + "/VIDUZA.MDB");
    // There is no WHERE clause, so every CHL47 row moves to last year, including the deleted one.
    db.Execute("UPDATE CHL47 SET YEAR_D = ?", {year});
  }
  const std::string out = dir_.File("SPR47.xml");
  ASSERT_EQ(RunCliCaptured({"export", "47e", "--employer", test::kArt47Eik, "--year", year,
                            "--out", out})
                .status,
            0);
  const std::string reports = dir_.File("reports");
  auto r = RunCliCaptured({"check", "47e", out, "--report-dir", reports});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Файлът е валидиран успешно!\nПрочетени редове: част II 2, част III 1\n");

  std::string bad = test::ReadFileBytes(out);
  // "<correctioncode>8<" is 16 + 2 = 18 characters, so the same-length replacement only turns code
  // 8 into 5. If the text were absent, find would return npos and replace would throw
  // std::out_of_range.
  bad.replace(bad.find("<correctioncode>8<"), 18, "<correctioncode>5<");
  test::WriteFileBytes(out, bad);
  r = RunCliCaptured({"check", "47e", out, "--report-dir", reports, "--json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("{\"message\":\"На ред 1 от част III липсва/некоректна стойност в поле "
                       "Код корекция\"}"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"rows_part2\":2,\"rows_part3\":1,\"valid\":false"), std::string::npos);
  // The report is written in CP1251, so it is converted before searching. It must begin with the
  // message (position 0) and end with the byte 0x1A.
  const std::string report = test::ReadFileBytes(reports + "/Report_Errors47e.txt");
  EXPECT_EQ(Cp1251ToUtf8(report).find("На ред 1 от част III"), size_t{0});
  EXPECT_EQ(report.back(), '\x1A');

  // The bytes EF BB BF are a UTF-8 byte order mark. The check refuses such a file with status 2.
  test::WriteFileBytes(out, "\xEF\xBB\xBF<dec47e/>");
  r = RunCliCaptured({"check", "47e", out});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Грешен формат на файла(UNICODE)"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tarv
