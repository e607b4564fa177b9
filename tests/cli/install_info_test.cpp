// tarv-cli install, info and --version, run in-process.
#include <gtest/gtest.h>
#include <stdlib.h>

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
  EXPECT_NE(info.out.find("Текущ осигурител: \n"), std::string::npos);
  EXPECT_NE(info.out.find("Файлове на програмата: " + ResourceFolder() + "\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(data + "/VIDUZA1.MDB"));
  EXPECT_TRUE(fs::exists(data + "/VIDUZA.MDB"));
}

TEST_F(CliInstallTest, InstallNeverTouchesTheWorkingDatabase) {
  const std::string data = dir_.File("data");
  fs::create_directories(data);
  test::WriteFileBytes(data + "/VIDUZA.MDB", "the user's data");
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

  const std::string data = dir_.File("data");
  ASSERT_EQ(RunCliCaptured({"install", "--data", data, "--out", dir_.File("out")}).status, 0);
  ASSERT_EQ(RunCliCaptured({"info"}).status, 0);
  {
    Database db;
    db.Open(data + "/VIDUZA.MDB");
    db.Execute("UPDATE INFO SET VERSION = '17.02'");
    db.Execute("INSERT INTO EMPLOYER (EIK, LAST) VALUES ('121212121', -1)");
  }
  auto old = RunCliCaptured({"info"});
  EXPECT_EQ(old.status, 0);
  EXPECT_NE(old.out.find("Остаряла база: да"), std::string::npos);
  EXPECT_NE(old.out.find("Текущ осигурител: 121212121"), std::string::npos);
  EXPECT_NE(old.err.find("Неправилна инсталация!"), std::string::npos);
}

TEST(Cli, VersionAndUsage) {
  auto v = RunCliCaptured({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "17.03\n");
  EXPECT_EQ(RunCliCaptured({"no-such-command"}).status, 2);
}

}  // namespace
}  // namespace tarv
