// tarv-cli export d1, run in-process on an installed data folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "form1/export_fixture.h"
#include "platform/staged_file.h"
#include "store/atomic_export.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

using test::RunCliCaptured;

// Installs, runs the first start, then stores the export data whose row IDs the tests check
// through Sends.
class CliExportD1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TARV_SETTINGS", dir_.File("settings.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("local").c_str(), 1);
    const std::string data = dir_.File("data");
    ASSERT_EQ(RunCliCaptured({"install", "--data", data, "--out", dir_.File("out")}).status, 0);
    // The first start lays the installed database down.
    ASSERT_EQ(RunCliCaptured({"info"}).status, 0);
    Database db;
    db.Open(data + "/VIDUZA.MDB");
    data_ = test::AddExportData(db);
    db_path_ = data + "/VIDUZA.MDB";
  }
  void TearDown() override {
    unsetenv("TARV_SETTINGS");
    unsetenv("XDG_DATA_HOME");
  }

  // Maps each row ID to its send mark as text through a fresh connection; the tests expect "1" for
  // a sent row and "NULL" for one never sent.
  std::map<int64_t, std::string> Sends() {
    Database db;
    db.Open(db_path_);
    return test::SendColumn(db);
  }

  test::TempDir dir_;
  test::ExportData data_;
  std::string db_path_;
};

TEST_F(CliExportD1Test, WithProtocolWritesTheProtocolAndTheMonthlyReportBesideTheFile) {
  const std::string out = dir_.File("f.txt");
  // From 2014 on the grounds answer is required: refused before anything is written.
  auto r = RunCliCaptured({"export", "d1", "--employer", test::kEmployer, "--period", "202112",
                           "--protocol", "--out", out});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--grounds"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out));

  // Two periods with --grounds 0 write the file, an RTF protocol and a CSV report beside it, both
  // named from the employer EIK, and print all three paths.
  r = RunCliCaptured({"export", "d1", "--employer", test::kEmployer, "--period", "202112",
                      "--period", "202601", "--protocol", "--grounds", "0", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string protocol = dir_.File("PROT_121212121_D1_00.rtf");
  const std::string report = dir_.File("REP_121212121_D1_00.csv");
  EXPECT_EQ(r.out, "Брой записани декларации: 2\nФайл: " + out + "\nПротокол: " + protocol +
                       "\nСправка: " + report + "\n");
  const std::string rtf = test::ReadFileBytes(protocol);
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u);
  EXPECT_NE(rtf.find("121212121"), std::string::npos);
  EXPECT_NE(rtf.find("[\\b \\'f5\\b0 ]"), std::string::npos);  // "no grounds" marked
  // The CSV report is checked in its raw bytes for the exported month 12/2021.
  EXPECT_NE(test::ReadFileBytes(report).find("\xcc\xe5\xf1\xe5\xf6:12/2021"), std::string::npos);
}

TEST_F(CliExportD1Test, WritesTheMonthsInTheOrderGivenAndMarksThem) {
  const std::string out = dir_.File("f.txt");
  auto r = RunCliCaptured({"export", "d1", "--employer", test::kEmployer, "--period", "202112",
                           "--period", "202601", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  // Without --protocol only the count and the file path are printed.
  EXPECT_EQ(r.out, "Брой записани декларации: 2\nФайл: " + out + "\n");
  EXPECT_EQ(test::ReadFileBytes(out), test::ExpectedFile("Empl2021_121212121.txt"));
  const auto sends = Sends();
  // Both exported rows are marked sent; v2[0] lies outside the chosen months and stays unmarked.
  EXPECT_EQ(sends.at(data_.v5[0]), "1");
  EXPECT_EQ(sends.at(data_.v5[1]), "1");
  EXPECT_EQ(sends.at(data_.v2[0]), "NULL");
}

TEST_F(CliExportD1Test, UnsentTakesOnlyTheRowsNotSentYet) {
  const std::string out = dir_.File("f.txt");
  auto r = RunCliCaptured({"export", "d1", "--employer", test::kEmployer, "--period", "200403",
                           "--period", "200711", "--unsent", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  // The 2004 declaration was sent before: only the 2007 one, the second line of the file.
  const std::string all = test::ExpectedFile("Empl2000_121212121.txt");
  // The expected file minus its first CR LF line is the 2007 declaration alone.
  EXPECT_EQ(test::ReadFileBytes(out), all.substr(all.find("\r\n") + 2));
  // Nothing left unsent: refused.
  r = RunCliCaptured({"export", "d1", "--employer", test::kEmployer, "--period", "200403",
                      "--period", "200711", "--unsent", "--out", dir_.File("g.txt")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Няма декларации за запис"), std::string::npos) << r.err;
  // The refused run leaves no file.
  EXPECT_FALSE(fs::exists(dir_.File("g.txt")));
}

TEST_F(CliExportD1Test, FundMembersGoIntoTheFundsFile) {
  const std::string out = dir_.File("fund.txt");
  // Two employers given together, both members of one fund, give one funds file.
  auto r = RunCliCaptured({"export", "d1", "--employer", test::kMember1, "--employer",
                           test::kMember2, "--period", "201901", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadFileBytes(out), test::ExpectedFile("Empl2019_555555555.txt"));
}

TEST_F(CliExportD1Test, RefusalsGoToStandardErrorAndWriteNothing) {
  {
    Database db;
    db.Open(db_path_);
    // A base declaration for December 2014 and a correcting one (K_KOR 1) for June 2015, which the
    // first two cases below need.
    test::AddDeclaration(db, {{"EIK", test::kEmployer},
                              {"EGN", "1"},
                              {"YEAR", "2014"},
                              {"MONTH", "12"},
                              {"K_KOR", "0"},
                              {"C12", "01"}});
    test::AddDeclaration(db, {{"EIK", test::kEmployer},
                              {"EGN", test::kEgnPerson},
                              {"YEAR", "2015"},
                              {"MONTH", "6"},
                              {"K_KOR", "1"},
                              {"C12", "01"}});
  }
  const auto before = Sends();
  const std::string out = dir_.File("f.txt");
  // Each case holds the extra arguments, the status and a piece of the error text: 2 for a
  // malformed period, 1 for refusals that come from the data.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* error;
  } cases[] = {
      {{"--employer", test::kEmployer, "--period", "201412", "--period", "201506"},
       1,
       "Декларация Обр.1: Има несъвместими периоди!\n"},
      {{"--employer", test::kEmployer, "--period", "201506"},
       1,
       "Декларация Обр.1: За ЕИК: 121212121, ЕГН:8001010000, месец 6 година 2015, Вид "
       "осигурен:01 \r\nне може да се подават основни и коригиращи декларации в един файл!\n"},
      {{"--employer", "999999999", "--period", "202112"}, 1, "Няма осигурител с ЕИК 999999999"},
      {{"--employer", test::kMember1, "--employer", test::kEmployer, "--period", "201901"},
       1,
       "Осигурителят 121212121 не е член на осигурителна каса 555555555"},
      {{"--employer", test::kEmployer, "--employer", test::kMember1, "--period", "201901"},
       1,
       "само за членове на една осигурителна каса"},
      {{"--employer", test::kEmployer, "--period", "202003"}, 1, "Няма декларации за запис"},
      {{"--employer", test::kEmployer, "--period", "2021-12"}, 2, "ГГГГММ"},
      {{"--employer", test::kEmployer, "--period", "202113"}, 2, "Невалиден месец"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"export", "d1", "--out", out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunCliCaptured(args);
    SCOPED_TRACE(c.error);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    // A refusal prints nothing on standard output and creates no file.
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(fs::exists(out));
  }
  // No refusal changes any send mark.
  EXPECT_EQ(Sends(), before);
}

TEST_F(CliExportD1Test, OutMustBeARegularFileOrNew) {
  fs::create_directories(dir_.File("folder"));
  // A folder, a fifo, links to each, a dangling link and /dev/null are all refused with 1 as not
  // being regular files.
  ASSERT_EQ(mkfifo(dir_.File("fifo").c_str(), 0600), 0);
  fs::create_directory_symlink(dir_.File("folder"), dir_.File("to_folder"));
  fs::create_symlink(dir_.File("fifo"), dir_.File("to_fifo"));
  fs::create_symlink(dir_.File("nowhere"), dir_.File("dangling"));
  const auto before = Sends();
  for (const std::string& out :
       {dir_.File("folder"), dir_.File("fifo"), dir_.File("to_folder"), dir_.File("to_fifo"),
        dir_.File("dangling"), std::string("/dev/null")}) {
    SCOPED_TRACE(out);
    const auto r = RunCliCaptured(
        {"export", "d1", "--employer", test::kEmployer, "--period", "202112", "--out", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("не е обикновен файл"), std::string::npos) << r.err;
    EXPECT_EQ(Sends(), before);
  }
  // Each target is checked afterwards to be of the same type it was before, and the dangling
  // link's target is still missing.
  EXPECT_EQ(fs::symlink_status(dir_.File("fifo")).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(dir_.File("to_fifo")));
  EXPECT_TRUE(fs::is_symlink(dir_.File("dangling")));
  EXPECT_FALSE(fs::exists(dir_.File("nowhere")));
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);

  // A link to a regular file: the file it points to is replaced, the link stays.
  test::WriteFileBytes(dir_.File("real.txt"), "old");
  fs::create_symlink(dir_.File("real.txt"), dir_.File("link.txt"));
  const auto r = RunCliCaptured({"export", "d1", "--employer", test::kEmployer, "--period",
                                 "202112", "--out", dir_.File("link.txt")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir_.File("link.txt")));
  EXPECT_NE(test::ReadFileBytes(dir_.File("real.txt")), "old");
}

TEST_F(CliExportD1Test, AStoredTextTheFileCannotCarryRefusesTheWholeFile) {
  struct Case {
    const char* sql;
    const char* egn;
    const char* field;
  };
  // The second record is the foreign person's: the first one was fine and is not written
  // either.
  const Case cases[] = {
      {"UPDATE PEOPLE SET FAMILY = 'SMITH\",\"X' WHERE EGN = '1000000001'", test::kForeignPerson,
       "FAMILY"},
      {"UPDATE PEOPLE SET INITIALS = 'И' || char(13, 10) || 'П' WHERE EGN = '8001010000'",
       test::kEgnPerson, "INITIALS"},
      {"UPDATE TARV1 SET C122 = '85,9' WHERE YEAR = '2021'", test::kEgnPerson, "C122"},
  };
  const std::string out = dir_.File("f.txt");
  test::WriteFileBytes(out, "earlier");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    {
      Database db;
      db.Open(db_path_);
      db.Execute(c.sql);
    }
    const auto before = Sends();
    const auto r = RunCliCaptured({"export", "d1", "--employer", test::kEmployer, "--period",
                                   "202112", "--period", "202601", "--out", out});
    // The refusal names the person, the employer and the field; the whole file is refused, send
    // marks stay and the earlier file is untouched.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(std::string("ЕГН ") + c.egn + " (ЕИК 121212121"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(std::string("полето ") + c.field + " съдържа"), std::string::npos)
        << r.err;
    EXPECT_EQ(Sends(), before);
    EXPECT_EQ(test::ReadFileBytes(out), "earlier");
    // All three values are set back after each case, so the next case carries only its own bad
    // value.
    Database db;
    db.Open(db_path_);
    db.Execute("UPDATE PEOPLE SET FAMILY = 'SMITH' WHERE EGN = '1000000001'");
    db.Execute("UPDATE PEOPLE SET INITIALS = 'ИП' WHERE EGN = '8001010000' AND FAMILY = 'ИВАНОВ'");
    db.Execute("UPDATE TARV1 SET C122 = '8559' WHERE YEAR = '2021'");
  }
  // No staged file is left behind in the folder.
  for (const auto& e : fs::directory_iterator(dir_.path())) {
    EXPECT_FALSE(IsStagedFileName(e.path().filename().string())) << e.path();
  }
  // Mended, the same export goes through.
  EXPECT_EQ(RunCliCaptured({"export", "d1", "--employer", test::kEmployer, "--period", "202112",
                            "--period", "202601", "--out", out})
                .status,
            0);
  EXPECT_EQ(test::ReadFileBytes(out), test::ExpectedFile("Empl2021_121212121.txt"));
}

TEST_F(CliExportD1Test, TheNextStartFinishesAnExportKilledAfterItsCommit) {
  const std::string out = dir_.File("f.txt");
  // The child exits with 9 at the committed step, so the database commit has happened but the file
  // is not yet in place.
  const pid_t child = fork();
  if (child == 0) {
    SetExportStepHook([](std::string_view step) {
      if (step == kExportStepCommitted) _exit(9);
    });
    RunCliCaptured({"export", "d1", "--employer", test::kEmployer, "--period", "202112", "--period",
                    "202601", "--out", out});
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
  EXPECT_FALSE(fs::exists(out));
  // The send marks already show the rows as sent while the file is still missing.
  EXPECT_EQ(Sends().at(data_.v5[0]), "1");
  // Any start of the program settles it.
  ASSERT_EQ(RunCliCaptured({"info"}).status, 0);
  EXPECT_EQ(test::ReadFileBytes(out), test::ExpectedFile("Empl2021_121212121.txt"));
  for (const auto& e : fs::directory_iterator(dir_.path())) {
    EXPECT_FALSE(IsStagedFileName(e.path().filename().string())) << e.path();
  }
}

}  // namespace
}  // namespace tarv
