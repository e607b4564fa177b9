// tarv-cli import d1 | d3 and install --from, run in-process on a fresh installation.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/legacy_carry_over.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;
using test::RunCliCaptured;

// Unlike the export fixture, this one installs nothing. Each test runs its own install.
class CliImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TARV_SETTINGS", dir_.File("settings.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("local").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TARV_SETTINGS");
    unsetenv("XDG_DATA_HOME");
  }
  // Opens the working database on every call, so counts reflect what the last CLI run wrote. The
  // table name is joined straight into the SQL.
  long long Count(const std::string& table) {
    Database db;
    db.Open(data() + "/VIDUZA.MDB");
    return db.Scalar("SELECT count(*) FROM " + table).AsInt();
  }
  std::string data() const { return dir_.File("data"); }
  std::string Legacy(const std::string& name) const {
    return test::TestDataDir() + "/legacy/" + name;
  }
  test::TempDir dir_;
};

TEST_F(CliImportTest, InstallFromAnOldAccessDatabaseCarriesItsDataAtOnce) {
  auto r = RunCliCaptured({"install", "--data", data(), "--out", dir_.File("out"), "--from",
                           Legacy("VIDUZA_v1612_pwd.MDB")});
  ASSERT_EQ(r.status, 0) << r.err;
  // Carrying over the password-protected Access file also prints the password note.
  EXPECT_NE(r.out.find(kAccessPasswordNote), std::string::npos);
  EXPECT_NE(r.out.find("Пренесени са данните от: " + Legacy("VIDUZA_v1612_pwd.MDB")),
            std::string::npos);
  // The carried data goes straight into VIDUZA.MDB, so no VIDUZA1.MDB is left waiting for a first
  // start. A VIDUZA_16.12_01.MDB is also left in the data folder.
  EXPECT_FALSE(fs::exists(data() + "/VIDUZA1.MDB"));
  EXPECT_TRUE(fs::exists(data() + "/VIDUZA_16.12_01.MDB"));
  EXPECT_EQ(Count("EMPLOYER"), 3);
  EXPECT_EQ(Count("TARV1"), 11);

  // A data folder that already has a database is refused before anything is written.
  r = RunCliCaptured({"install", "--data", data(), "--out", dir_.File("out"), "--from",
                      Legacy("VIDUZA_v11.MDB")});
  // The refusal comes before any write, so the employer count stays at the 3 carried over before.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("вече има база данни"), std::string::npos) << r.err;
  EXPECT_EQ(Count("EMPLOYER"), 3);
}

TEST_F(CliImportTest, InstallFromADamagedFileLeavesAPlainInstallation) {
  const std::string bytes = test::ReadFileBytes(Legacy("VIDUZA_v11.MDB"));
  // The first 8192 bytes of a real old database give a file the carry-over cannot read.
  test::WriteFileBytes(dir_.File("OLD.MDB"), bytes.substr(0, 8192));
  auto r = RunCliCaptured(
      {"install", "--data", data(), "--out", dir_.File("out"), "--from", dir_.File("OLD.MDB")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("не могат да бъдат пренесени"), std::string::npos) << r.err;
  // A failed carry-over still leaves the plain installation: VIDUZA1.MDB exists, VIDUZA.MDB does
  // not.
  EXPECT_FALSE(fs::exists(data() + "/VIDUZA.MDB"));
  EXPECT_TRUE(fs::exists(data() + "/VIDUZA1.MDB"));
}

TEST_F(CliImportTest, ImportD3FromTheAccessFilesAndD1FromAMissingFolder) {
  ASSERT_EQ(RunCliCaptured({"install", "--data", data(), "--out", dir_.File("out")}).status, 0);
  // The shipped kinds table starts in 2013: every row of 2008-2009 is stored with a mark.
  auto r = RunCliCaptured({"import", "d3", test::TestDataDir() + "/legacy",
                           "--report-dir", dir_.File("reports")});
  // Status 1 even though 8 of the 9 declarations are stored, because each of them is stored with a
  // mark.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("Импортирана е информация за 4 осигурители!\nПрочетени са 9 Декларации "
                       "Обр.3, от които:\nЗаписани са 8, от които 8 са грешни;\n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(fs::exists(dir_.File("reports") + "/Report_ImportD3.txt"));
  EXPECT_EQ(Count("TARV3"), 8);

  const long long people = Count("PEOPLE");
  r = RunCliCaptured({"import", "d1", dir_.File("none")});
  // A folder that does not exist is an argument error (status 2), and no people are added.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Декларация Обр.1 - Некоректен път"), std::string::npos) << r.err;
  EXPECT_EQ(Count("PEOPLE"), people);
}

}  // namespace
}  // namespace tarv
