// tarv-cli export 47e, run in-process on an installed data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "art47e/art47e_fixture.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace tarv {
namespace {

using test::RunCliCaptured;

// The install and the first info run lay down the database, then the employer and the statements
// the export chooses from are stored.
class CliExport47eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TARV_SETTINGS", dir_.File("settings.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("local").c_str(), 1);
    const std::string data = dir_.File("data");
    ASSERT_EQ(RunCliCaptured({"install", "--data", data, "--out", dir_.File("out")}).status, 0);
    ASSERT_EQ(RunCliCaptured({"info"}).status, 0);
    Database db;
    db.Open(data + "/VIDUZA.MDB");
    db.Execute("INSERT INTO EMPLOYER (EIK, NAME, LAST) VALUES (?, 'Казино & Бинго ЕООД', -1)",
               {test::kArt47Eik});
    // The golden statement is the one the export is expected to write byte for byte.
    test::StoreGoldenChl47(db);
    // An older statement of the same year and one deleted later: the newest live one counts.
    db.Execute("INSERT INTO CHL47 (ID, EIK, YEAR_D) VALUES (3, ?, '2025'), (9, ?, '2025')",
               {test::kArt47Eik, test::kArt47Eik});
    db.Execute("UPDATE CHL47 SET DELETED = -1 WHERE ID = 9");
  }
  void TearDown() override {
    unsetenv("TARV_SETTINGS");
    unsetenv("XDG_DATA_HOME");
  }
  test::TempDir dir_;
};

TEST_F(CliExport47eTest, WritesTheNewestLiveStatementOfTheYear) {
  const std::string out = dir_.File("SPR47_131313131.xml");
  auto r = RunCliCaptured(
      {"export", "47e", "--employer", test::kArt47Eik, "--year", "2025", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Файл: " + out + "\n");
  // The output is compared byte for byte with the golden file.
  EXPECT_EQ(test::ReadFileBytes(out), test::GoldenChl47File());
}

TEST_F(CliExport47eTest, RefusesWithoutAStatementAndOnBadArguments) {
  const std::string out = dir_.File("x.xml");
  auto r = RunCliCaptured(
      {"export", "47e", "--employer", test::kArt47Eik, "--year", "2024", "--out", out});
  // A year without a statement is refused with 1 and a message naming that year.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Няма справка по чл.47е за 2024 г."), std::string::npos) << r.err;
  r = RunCliCaptured(
      {"export", "47e", "--employer", "999999999", "--year", "2025", "--out", out});
  // An unknown employer is refused with 1 as well.
  EXPECT_EQ(r.status, 1);
  r = RunCliCaptured({"export", "47e", "--employer", test::kArt47Eik, "--year", "25",
                      "--out", out});
  // A two-digit year is a usage error with 2, and the message shows the expected format.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("ГГГГ"), std::string::npos) << r.err;
  // None of these refusals leaves the output file behind.
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace tarv
