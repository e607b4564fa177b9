// tarv-cli export d3 and check d3, run in-process on an installed data folder: a declaration
// written by the export is read back accepted by the check, with the shipped kinds table.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "form3/d3_record.h"
#include "support/cli_run.h"
#include "support/test_support.h"
#include "text/cp1251.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

using test::RunCliCaptured;

// The employer every stored record and every command in this file refers to.
constexpr const char* kEmployer = "121212121";

class D3Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TARV_SETTINGS", dir_.File("settings.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("local").c_str(), 1);
    const std::string data = dir_.File("data");
    out_ = dir_.File("out");
    ASSERT_EQ(RunCliCaptured({"install", "--data", data, "--out", out_}).status, 0);
    // The info run is the first start, which lays down the database; only after it does the test
    // open VIDUZA.MDB and add rows.
    ASSERT_EQ(RunCliCaptured({"info"}).status, 0);
    Database db;
    db.Open(data + "/VIDUZA.MDB");
    // The employer row has to exist for the export to find records under this EIK.
    db.Execute("INSERT INTO EMPLOYER (EIK, NAME, LAST) VALUES (?, 'Училище', -1)", {kEmployer});
    // Two persons, each with one kind 50 record for March 2026 with C11 620.2, so the export
    // writes 2 persons and the check sums 2 × 620.2 = 1240.40.
    for (const char* egn : {"8001010008", "8001010013"}) {
      SaveD3Person(db, {egn, "ИВАНОВ", "ИП", "0"});
      D3Record r;
      r.EIK = kEmployer;
      r.C5 = "50";
      r.MONTH = "03";
      r.YEAR = "2026";
      r.K_KOR = "0";
      r.EGN = egn;
      r.C9 = "01";
      r.C10 = "31";
      r.C11 = 620.2;
      r.C12 = 8;
      // Each person is saved before the record that names them.
      InsertD3Record(db, r);
    }
  }
  void TearDown() override {
    unsetenv("TARV_SETTINGS");
    unsetenv("XDG_DATA_HOME");
  }

  test::TempDir dir_;
  std::string out_;
};

TEST_F(D3Cli, ExportThenCheckAccepted) {
  // The protocol is expected beside this file, its name built from the employer EIK.
  const std::string file = dir_.File("BUDJ2000_121212121.txt");
  auto r = RunCliCaptured({"export", "d3", "--employer", kEmployer, "--period", "202603",
                           "--kind", "50", "--out", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Брой записани лица: 2\n"), std::string::npos) << r.out;
  // The protocol beside the file: the employer, the period and the number of persons.
  const std::string protocol = dir_.File("PROT_121212121_D3_00.rtf");
  EXPECT_NE(r.out.find("Протокол: " + protocol + "\n"), std::string::npos) << r.out;
  const std::string rtf = test::ReadFileBytes(protocol);
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  // The employer, the year, the month 3 and the person count 2 each appear in the RTF.
  for (const char* part : {"121212121", "2026", " 3\\b0", " 2\\b0"}) {
    EXPECT_NE(rtf.find(part), std::string::npos) << part;
  }
  // Nothing left unsent.
  r = RunCliCaptured({"export", "d3", "--employer", kEmployer, "--period", "202603", "--kind",
                      "50", "--unsent", "--out", dir_.File("again.txt")});
  EXPECT_EQ(r.status, 1);

  r = RunCliCaptured({"check", "d3", file});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Приети: 2\nОтхвърлени: 0\n"), std::string::npos) << r.out;
  // The D3 report adds a third line with the total of the accepted amounts.
  EXPECT_EQ(test::ReadFileBytes(out_ + "/Report.txt"),
            Utf8ToCp1251("Брой приети записи=2\r\nБрой отхвърлени записи=0\r\n"
                         "Обща сума на приетите=1240.40\r\n") +
                "\x1A");
  EXPECT_FALSE(fs::exists(out_ + "/Report_Errors.txt"));
}

TEST_F(D3Cli, RejectedLinesAndFilesWithoutLinesOfTheForm) {
  const std::string file = dir_.File("d3.txt");
  // A single hand-written line ending in a 0x1A byte; the check reads it and rejects it with code
  // 15.
  test::WriteFileBytes(
      file, "03,2026,\"121212121\",50,\"8001010008\",0,\"\",\"\",01,31,100,8,0,\"D32008D\"\r\n\x1A");
  auto r = RunCliCaptured({"check", "d3", file, "--json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind("{\"line\":1,\"accepted\":false,\"read\":true,\"egn\":\"8001010008\","
                        "\"codes\":[{\"code\":15,\"text\":\"Поле 8",
                        0),
            0u)
      << r.out;
  EXPECT_TRUE(fs::exists(out_ + "/Report_Errors.txt"));

  // Lines without the form's fields leave no line to judge, so the check exits with 2.
  test::WriteFileBytes(file, "a,b,c\r\nd\r\n\x1A");
  r = RunCliCaptured({"check", "d3", file});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Нито един ред"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tarv
