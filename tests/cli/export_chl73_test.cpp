// tarv-cli export 731 and 736, run in-process on an installed data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "art73/export_chl73_fixture.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

using test::RunCliCaptured;

// Builds an installed data folder with the statements of the fixture's employer, plus an empty
// files folder that FileCount watches.
class CliExportChl73Test : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TARV_SETTINGS", dir_.File("settings.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("local").c_str(), 1);
    const std::string data = dir_.File("data");
    ASSERT_EQ(RunCliCaptured({"install", "--data", data, "--out", dir_.File("out")}).status, 0);
    ASSERT_EQ(RunCliCaptured({"info"}).status, 0);  // the first start lays the database
    db_path_ = data + "/VIDUZA.MDB";
    Database db;
    db.Open(db_path_);
    // The returned IDs are kept; data_.paragraph1 is later given as --id.
    data_ = test::AddChl73ExportData(db);
    fs::create_directories(dir_.File("files"));
  }
  void TearDown() override {
    unsetenv("TARV_SETTINGS");
    unsetenv("XDG_DATA_HOME");
  }
  // Each call opens its own Database, so the fixture holds no connection open while the CLI runs.
  void Sql(const std::string& sql, const Params& params = {}) {
    Database db;
    db.Open(db_path_);
    db.Execute(sql, params);
  }
  size_t FileCount() const {
    // Counts the entries of files by measuring the distance from its first entry to the end
    // iterator.
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_.File("files")), {}));
  }

  test::TempDir dir_;
  test::Chl73ExportData data_;
  std::string db_path_;
};

TEST_F(CliExportChl73Test, WritesTheStatementOfTheKindAndYearAsXmlOrCsv) {
  struct Case {
    const char* kind;
    const char* year;
    bool csv;
    const char* golden;
  };
  // The kind and the year choose the statement, and --csv switches the format; each output is
  // compared byte for byte with its golden file.
  for (const Case& c : {Case{"731", "2024", false, "dec731_2024.xml"},
                        Case{"736", "2022", false, "dec736_2022.xml"},
                        Case{"736", "2022", true, "spr73_6_2022.csv"}}) {
    const std::string out = dir_.File(std::string("files/") + c.golden);
    std::vector<std::string> args = {"export", c.kind, "--employer", test::kChl73ExportEik,
                                     "--year", c.year, "--out",      out};
    if (c.csv) args.push_back("--csv");
    const auto r = RunCliCaptured(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Файл: " + out + "\n");
    EXPECT_EQ(test::ReadFileBytes(out), test::ExpectedChl73File(c.golden)) << c.golden;
  }
}

TEST_F(CliExportChl73Test, RefusesWhatItCannotWriteAndLeavesNoFile) {
  const std::string out = dir_.File("files/x.xml");
  // Runs a 731 export for 2024 to the same out path, plus any extra arguments.
  auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"export", "731",  "--employer", test::kChl73ExportEik,
                                     "--year", "2024", "--out",      out};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCliCaptured(args);
  };
  // The kind follows the rows: the 2022 statement has paragraph 6 rows only.
  auto r = RunCliCaptured(
      {"export", "731", "--employer", test::kChl73ExportEik, "--year", "2022", "--out", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Няма справка по чл.73, ал.1 за 2022 г."), std::string::npos) << r.err;

  r = RunCliCaptured({"export", "731", "--employer", "999999999", "--year", "2024", "--out", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Няма осигурител с ЕИК 999999999"), std::string::npos) << r.err;

  // A two-digit year is a usage error with 2.
  EXPECT_EQ(RunCliCaptured({"export", "731", "--employer", test::kChl73ExportEik, "--year", "24",
                            "--out", out})
                .status,
            2);

  // A second paragraph 1 statement of 2024: --id chooses.
  Sql("INSERT INTO CHL73 (ID, EIK, YEAR_D) VALUES (900, ?, '2024')", {test::kChl73ExportEik});
  Sql("INSERT INTO CHL73_DETAILS1 (ID_P, POR, C01, C10, C11) VALUES (900, 1, 0, '8141', 2.5)");
  r = run({});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("посочете една с --id"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("900"), std::string::npos) << r.err;
  EXPECT_EQ(FileCount(), 0u);
  // --id picks the fixture's statement, and the output matches the golden XML.
  r = run({"--id", std::to_string(data_.paragraph1)});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadFileBytes(out), test::ExpectedChl73File("dec731_2024.xml"));

  // A name the file cannot carry: refused, the earlier file stays as it was.
  Sql("UPDATE CHL73_DETAILS1 SET C06 = 'Ǆ' WHERE ID_P = ? AND POR = 3", {data_.paragraph1});
  for (bool csv : {false, true}) {
    std::vector<std::string> extra = {"--id", std::to_string(data_.paragraph1)};
    if (csv) extra.push_back("--csv");
    r = run(extra);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Ред 3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Windows-1251"), std::string::npos) << r.err;
    EXPECT_EQ(FileCount(), 1u);
    EXPECT_EQ(test::ReadFileBytes(out), test::ExpectedChl73File("dec731_2024.xml"));
  }
}

}  // namespace
}  // namespace tarv
