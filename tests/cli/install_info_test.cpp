// tarv-cli install, info and --version, run in-process.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/resources.h"
#include "app/startup.h"
#include "platform/settings.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

using test::RunCliCaptured;

// The fixture keeps the settings path so tests can read the file and rewrite it.
class CliInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = dir_.File("settings.ini");
    setenv("TARV_SETTINGS", settings_.c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("local").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TARV_SETTINGS");
    unsetenv("XDG_DATA_HOME");
  }
  test::TempDir dir_;
  std::string settings_;
};

TEST_F(CliInstallTest, InstallThenInfoStartsOnTheFreshDatabase) {
  const std::string data = dir_.File("data"), out = dir_.File("out");
  // "--import" records an IMPORT key in the settings.
  auto install = RunCliCaptured({"install", "--data", data, "--out", out, "--import"});
  ASSERT_EQ(install.status, 0) << install.err;
  EXPECT_TRUE(fs::exists(data + "/VIDUZA1.MDB"));
  const SettingsKey key = ReadSettings(settings_);
  EXPECT_EQ(key.Value("DATA"), data);
  EXPECT_EQ(key.Value("DOUT"), out);
  EXPECT_TRUE(key.Value("IMPORT").has_value());

  auto info = RunCliCaptured({"info"});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("DATA: " + data + "\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("DOUT: " + out + "\n"), std::string::npos);
  EXPECT_NE(info.out.find("Версия на базата: 17.03\n"), std::string::npos);
  EXPECT_NE(info.out.find("Остаряла база: не\n"), std::string::npos);
  // No employer is current in a fresh database, so nothing follows the colon.
  EXPECT_NE(info.out.find("Текущ осигурител: \n"), std::string::npos);
  EXPECT_NE(info.out.find("Файлове на програмата: " + ResourceFolder() + "\n"), std::string::npos);
  // Running info has turned VIDUZA1.MDB into VIDUZA.MDB.
  EXPECT_FALSE(fs::exists(data + "/VIDUZA1.MDB"));
  EXPECT_TRUE(fs::exists(data + "/VIDUZA.MDB"));
}

TEST_F(CliInstallTest, InstallNeverTouchesTheWorkingDatabase) {
  const std::string data = dir_.File("data");
  fs::create_directories(data);
  test::WriteFileBytes(data + "/VIDUZA.MDB", "the user's data");
  // An existing VIDUZA.MDB keeps its bytes, and the new empty database is laid down as VIDUZA1.MDB
  // beside it.
  ASSERT_EQ(RunCliCaptured({"install", "--data", data, "--out", dir_.File("out")}).status, 0);
  EXPECT_EQ(test::ReadFileBytes(data + "/VIDUZA.MDB"), "the user's data");
  EXPECT_TRUE(fs::exists(data + "/VIDUZA1.MDB"));
}

TEST_F(CliInstallTest, InfoReportsOutdatedDatabasesAndRefusals) {
  auto none = RunCliCaptured({"info"});
  EXPECT_EQ(none.status, 1);
  // The required text, then what to do about it.
  EXPECT_NE(none.err.find(std::string("RegOpenKeyEx - 2\n") + kNotInstalledHint + "\n"),
            std::string::npos)
      << none.err;
  EXPECT_NE(none.err.find("tarv-cli install"), std::string::npos);
  EXPECT_NE(none.err.find("Няма файл с настройки"), std::string::npos) << none.err;

  const std::string data = dir_.File("data");
  ASSERT_EQ(RunCliCaptured({"install", "--data", data, "--out", dir_.File("out")}).status, 0);
  ASSERT_EQ(RunCliCaptured({"info"}).status, 0);
  {
    Database db;
    db.Open(data + "/VIDUZA.MDB");
    // Version 17.02 is below the program's 17.03, so the database counts as outdated.
    db.Execute("UPDATE INFO SET VERSION = '17.02'");
    // LAST = -1 is what makes 121212121 the current employer that info reports.
    db.Execute("INSERT INTO EMPLOYER (EIK, LAST) VALUES ('121212121', -1)");
  }
  auto old = RunCliCaptured({"info"});
  EXPECT_EQ(old.status, 0);
  EXPECT_NE(old.out.find("Остаряла база: да"), std::string::npos);
  EXPECT_NE(old.out.find("Текущ осигурител: 121212121"), std::string::npos);
  // An outdated database still exits with 0. The warning goes to the error stream.
  EXPECT_NE(old.err.find("Неправилна инсталация!"), std::string::npos);
}

TEST_F(CliInstallTest, SettingsFilesAsPeopleWriteThem) {
  const std::string data = dir_.File("data");
  ASSERT_EQ(RunCliCaptured({"install", "--data", data, "--out", dir_.File("out")}).status, 0);
  const std::string out = dir_.File("out");
  struct Case {
    std::string text;
    int status;
    const char* message;  // in the error stream; "" when the start succeeds
  };
  // The accepted cases are a byte-order mark with CR LF line ends, a section name in any case, and
  // values in quotes or with blanks. The refused cases are an absent or empty DATA or DOUT, a
  // missing data folder and a wrong section; each gives status 1. For the accepted cases the empty
  // message always matches, because finding "" returns 0.
  const Case cases[] = {
      {"\xEF\xBB\xBF[TARV1_6]\r\nDATA=" + data + "\r\nDOUT=" + out + "\r\n", 0, ""},
      {"[tarv1_6]\nDATA=" + data + "\nDOUT=" + out + "\n", 0, ""},
      {"[Tarv1_6]\nDATA=\"" + data + "\"\nDOUT = ' " + out + "'\n", 0, ""},
      {"[TARV1_6]\nDOUT=" + out + "\n", 1, "липсва DATA (папката с базата данни)"},
      {"[TARV1_6]\nDATA=\nDOUT=" + out + "\n", 1, "липсва DATA (папката с базата данни)"},
      {"[TARV1_6]\nDATA=\"\"\nDOUT=" + out + "\n", 1, "липсва DATA"},
      {"[TARV1_6]\nDATA=" + data + "\n", 1, "липсва DOUT (изходната папка)"},
      {"[TARV1_6]\nDATA=" + data + "\nDOUT=\n", 1, "липсва DOUT (изходната папка)"},
      {"[TARV1_6]\nDATA=" + data + "/none\nDOUT=" + out + "\n", 1,
       "Настройката DATA (папката с базата данни)"},
      {"[OTHER]\nDATA=" + data + "\n", 1, "липсва раздел [TARV1_6]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::WriteFileBytes(settings_, c.text);
    const auto r = RunCliCaptured({"info"});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (c.status == 0) {
      EXPECT_NE(r.out.find(data), std::string::npos) << r.out;
    }
  }
  // Quotes and blanks go from the values themselves.
  test::WriteFileBytes(settings_, "[tarv1_6]\nDATA = \"" + data + "\"\nIMPORT=\n");
  const SettingsKey key = ReadSettings(settings_);
  EXPECT_TRUE(key.opened);
  EXPECT_EQ(key.Value("DATA"), data);
  // "IMPORT=" gives a present, empty value, while the absent DOUT gives no value at all.
  EXPECT_EQ(key.Value("IMPORT"), "");
  EXPECT_FALSE(key.Value("DOUT").has_value());
  // A settings path that is a folder or a FIFO is no settings file, and never blocks.
  fs::remove(settings_);
  ASSERT_EQ(mkfifo(settings_.c_str(), 0600), 0);
  // A FIFO is refused as a settings file, and info then fails with status 1, the same as when
  // there is no file.
  EXPECT_FALSE(ReadSettings(settings_).opened);
  EXPECT_EQ(RunCliCaptured({"info"}).status, 1);
}

TEST(Cli, VersionAndUsage) {
  auto v = RunCliCaptured({"--version"});
  EXPECT_EQ(v.status, 0);
  // The version printed is the database version that info reports, 17.03.
  EXPECT_EQ(v.out, "17.03\n");
  // An unknown command gets status 2, the same code as the argument errors in the other tests.
  EXPECT_EQ(RunCliCaptured({"no-such-command"}).status, 2);
}

}  // namespace
}  // namespace tarv
