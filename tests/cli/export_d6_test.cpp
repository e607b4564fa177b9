// tarv-cli export d6, run in-process on an installed data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "form6/export_fixture.h"
#include "platform/staged_file.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

using test::RunCliCaptured;

// Each test starts from its own installation with the D6 export rows added. Both variables point
// into the temporary folder, so the in-process CLI reads and writes its settings and local data
// there and nowhere else.
class CliExportD6Test : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TARV_SETTINGS", dir_.File("settings.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("local").c_str(), 1);
    const std::string data = dir_.File("data");
    // A fatal assertion in SetUp stops the setup, and GoogleTest then skips the test body, so no
    // test runs on a half-built installation.
    ASSERT_EQ(RunCliCaptured({"install", "--data", data, "--out", dir_.File("out")}).status, 0);
    // The first "info" turns the freshly installed VIDUZA1.MDB into VIDUZA.MDB, as the install
    // tests check. Without it the database opened on the next lines would not exist yet.
    ASSERT_EQ(RunCliCaptured({"info"}).status, 0);
    db_path_ = data + "/VIDUZA.MDB";
    Database db;
    db.Open(db_path_);
    // The row ids kept here let the tests check later which declarations the export marked as
    // sent.
    data_ = test::AddD6ExportData(db);
    // The folder starts empty, so FileNames shows exactly what an export left in it.
    fs::create_directories(dir_.File("files"));
  }
  // The CLI runs in this process, so the variables would otherwise leak into test suites that run
  // afterwards.
  void TearDown() override {
    unsetenv("TARV_SETTINGS");
    unsetenv("XDG_DATA_HOME");
  }

  // Opens a fresh connection on each call, so the send column is read from disk after the CLI run
  // has finished. The map is keyed by declaration row id.
  std::map<int64_t, std::string> Sends() {
    Database db;
    db.Open(db_path_);
    return test::D6SendColumn(db);
  }
  // The names are sorted, so the result does not depend on the order the directory listing
  // returns.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.File("files"))) {
      names.push_back(e.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir_;
  test::D6ExportData data_;
  std::string db_path_;
};

TEST_F(CliExportD6Test, WritesTheFileAndTheReportBesideItAndMarksTheDeclarations) {
  const std::string out = dir_.File("files/QPX62007_121212121.txt");
  // Each period's declarations go before those of the periods before it.
  auto r = RunCliCaptured({"export", "d6", "--employer", test::kD6Employer, "--period", "202513",
                           "--period", "202403", "--period", "202405", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string report = dir_.File("files/REP_121212121_D6_00.csv");
  // The report is written beside the file in the same folder. Its name is built from the
  // employer's EIK, 121212121.
  EXPECT_EQ(r.out, "Брой записани декларации: 3\nФайл: " + out + "\nСправка: " + report + "\n");
  EXPECT_EQ(test::ReadFileBytes(out), test::ExpectedD6File("QPX62007_121212121.txt"));
  EXPECT_EQ(test::ReadFileBytes(report), test::ExpectedD6File("REP_121212121_D6_00.csv"));
  const auto sends = Sends();
  // Only the employer's own declarations get send mark "1". The fund's rows keep "NULL" because
  // they were not part of this export.
  for (int64_t id : data_.employer) EXPECT_EQ(sends.at(id), "1");
  for (int64_t id : data_.fund) EXPECT_EQ(sends.at(id), "NULL");

  // Nothing left unsent: refused, nothing written.
  r = RunCliCaptured({"export", "d6", "--employer", test::kD6Employer, "--period", "202405",
                      "--unsent", "--out", dir_.File("files/again.txt")});
  // Status 1 is a refusal, not an argument error. The check on FileNames shows that "again.txt"
  // was never created.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Няма декларации за запис"), std::string::npos) << r.err;
  EXPECT_EQ(FileNames().size(), 2u);
}

TEST_F(CliExportD6Test, WithProtocolWritesTheProtocolWithTheGroundsAnswer) {
  const std::string out = dir_.File("files/QPX62007_121212121.txt");
  auto r = RunCliCaptured({"export", "d6", "--employer", test::kD6Employer, "--period", "202405",
                           "--protocol", "--grounds", "3", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string protocol = dir_.File("files/PROT_121212121_D6_00.rtf");
  EXPECT_NE(r.out.find("\nПротокол: " + protocol + "\n"), std::string::npos) << r.out;
  const std::string rtf = test::ReadFileBytes(protocol);
  EXPECT_NE(rtf.find("121212121"), std::string::npos);
  // An empty bold space between brackets is the unticked box. "--protocol" was given without a
  // mark.
  EXPECT_NE(rtf.find("[\\b \\ \\b0 ]"), std::string::npos);  // no mark
  // The grounds answer 3 appears bold after a colon.
  EXPECT_NE(rtf.find(": \\b 3\\b0"), std::string::npos);          // N
  // --grounds belongs to --protocol.
  r = RunCliCaptured({"export", "d6", "--employer", test::kD6Employer, "--period", "202405",
                      "--grounds", "3", "--out", out});
  // "--grounds" without "--protocol" is rejected as an argument error.
  EXPECT_NE(r.status, 0);
}

// Both members go into one file named for 555555555, and the report takes that name too. The
// members are passed in reverse order, so the expected file shows the order does not come from the
// command line.
TEST_F(CliExportD6Test, AFundsMembersGoIntoTheFundsFileOfOneYear) {
  const std::string out = dir_.File("files/QPX62007_555555555.txt");
  auto r = RunCliCaptured({"export", "d6", "--employer", test::kD6Member2, "--employer",
                           test::kD6Member1, "--period", "202501", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadFileBytes(out), test::ExpectedD6File("QPX62007_555555555.txt"));
  EXPECT_EQ(test::ReadFileBytes(dir_.File("files/REP_555555555_D6_00.csv")),
            test::ExpectedD6File("REP_555555555_D6_00.csv"));

  {
    Database db;
    db.Open(db_path_);
    // Adds a December 2024 declaration for member 1, so the next export spans periods of 2024 and
    // 2025.
    test::AddD6Row(db, {{"EIK", test::kD6Member1},
                        {"KOD_K1", "0"},
                        {"KOD_PAYMENT1", "4"},
                        {"MONTH_I1", "12"},
                        {"YEAR_I1", "2024"},
                        {"DATE_PAYMENT1", "31/12/2024"}});
  }
  const auto before = Sends();
  r = RunCliCaptured({"export", "d6", "--employer", test::kD6Member1, "--period", "202412",
                      "--period", "202501", "--out", dir_.File("files/years.txt")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Декларация Обр.1: Не може да се подава декларации за различни години в един "
            "файл\n");
  // The refusal leaves every send mark as it was and creates no file.
  EXPECT_EQ(Sends(), before);
  EXPECT_FALSE(fs::exists(dir_.File("files/years.txt")));
}

TEST_F(CliExportD6Test, RefusalsAndBadArgumentsWriteNothing) {
  {
    Database db;
    db.Open(db_path_);
    // The comma stays in the employer's email for every case below. Only the first case expects
    // the comma refusal.
    db.Execute("UPDATE EMPLOYER SET EMAIL = 'a,b@x.bg' WHERE EIK = ?", {test::kD6Employer});
  }
  const auto before = Sends();
  const std::string out = dir_.File("files/f.txt");
  // Status 1 is a refusal based on the data. Status 2 is a bad argument: month 14, a period not
  // written as YYYYMM, or no "--employer".
  const struct {
    std::vector<std::string> args;
    int status;
    const char* error;
  } cases[] = {
      {{"--employer", test::kD6Employer, "--period", "202405"},
       1,
       "Има запетайки в email на осигурителя!"},
      {{"--employer", "999999999", "--period", "202405"}, 1, "Няма осигурител с ЕИК 999999999"},
      {{"--employer", test::kD6Employer, "--period", "202406"}, 1, "Няма декларации за запис"},
      {{"--employer", test::kD6Employer, "--period", "202414"}, 2, "Невалиден месец"},
      {{"--employer", test::kD6Employer, "--period", "2024-5"}, 2, "ГГГГММ"},
      {{"--period", "202405"}, 2, "--employer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    std::vector<std::string> args = {"export", "d6", "--out", out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunCliCaptured(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    // A refused run prints nothing to standard output and leaves the files folder empty.
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_TRUE(FileNames().empty());
  }
  EXPECT_EQ(Sends(), before);
  // No file that IsStagedFileName recognises may be left at the top of the temporary folder after
  // the refused runs.
  for (const auto& e : fs::directory_iterator(dir_.path())) {
    EXPECT_FALSE(IsStagedFileName(e.path().filename().string())) << e.path();
  }
}

TEST_F(CliExportD6Test, AnUnreadableDatabaseExitsWithTwo) {
  // 4096 bytes of 'x' replace the database, so opening it fails. The test expects status 2, kept
  // apart from the refusals with status 1.
  test::WriteFileBytes(db_path_, std::string(4096, 'x'));
  const auto r = RunCliCaptured({"export", "d6", "--employer", test::kD6Employer, "--period",
                                 "202405", "--out", dir_.File("files/f.txt")});
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(r.err.empty());
  EXPECT_TRUE(FileNames().empty());
}

}  // namespace
}  // namespace tarv
