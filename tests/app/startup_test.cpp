// Start-up: settings, laying a newly installed database down, backups, the per-user copy,
// the exclusive open and the version check.
#include "app/startup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/carry_over.h"
#include "app/install.h"
#include "support/test_support.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;
using test::ScriptedPrompter;
using test::TempDir;

// Fixture for Application::Start. It writes a settings file whose DATA and DOUT name folders
// inside a temporary directory, plus an environment that points at that file and at a local folder
// for per-user copies.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = dir_.File("data");
    fs::create_directories(data_);
    fs::create_directories(dir_.File("out"));
    // Start reads DATA and DOUT from this file, so it is written before any test runs. The refusal
    // tests swap the path to show what a missing file or value does.
    WriteSettings(settings_path(), {{"DATA", data_}, {"DOUT", dir_.File("out")}});
    env_.settings_path = settings_path();
    // PerUserDatabasePath places the per-user copy under this folder; start-up carries that copy
    // over and then moves it aside.
    env_.local_app_data = dir_.File("local");
  }

  std::string settings_path() const { return dir_.File("settings.ini"); }
  std::string Data(const std::string& name) const { return JoinPath(data_, name); }
  bool Has(const std::string& name) const { return fs::exists(Data(name)); }

  // A database with the current schema, its version set and `to_update` in UpdateBase.
  void MakeDatabase(const std::string& path, const std::string& version, int to_update = 1) {
    Database db;
    test::CreateSchemaDatabase(db, path);
    db.Execute("UPDATE INFO SET VERSION = ?", {version});
    db.Execute("UPDATE UpdateBase SET ToUpdate = ?", {to_update});
  }

  void AddEmployer(const std::string& path, const std::string& eik) {
    Database db;
    db.Open(path);
    db.Execute("INSERT INTO EMPLOYER (EIK, NAME, LAST) VALUES (?, 'ФИРМА', -1)", {eik});
  }

  long long Count(const std::string& path, const std::string& table) {
    Database db;
    db.Open(path);
    return db.Scalar("SELECT count(*) FROM " + table).AsInt();
  }

  TempDir dir_;
  std::string data_;
  StartupEnvironment env_;
  // ScriptedPrompter records every message with its text, caption and icon, so tests can assert
  // that start-up showed none or exactly one.
  ScriptedPrompter prompter_;
};

// Only the waiting VIDUZA1.MDB exists: Start turns it into the live VIDUZA.MDB, shows nothing, and
// leaves no other file in the data folder, not even a backup.
TEST_F(StartupTest, FirstInstallationLaysTheNewDatabaseDown) {
  MakeDatabase(Data("VIDUZA1.MDB"), "17.03");
  Application app;
  ASSERT_TRUE(app.Start(prompter_, env_));
  EXPECT_TRUE(prompter_.messages.empty());
  EXPECT_FALSE(app.DatabaseIsOutdated());
  EXPECT_FALSE(Has("VIDUZA1.MDB"));
  for (const auto& e : fs::directory_iterator(data_)) {
    EXPECT_EQ(e.path().filename(), "VIDUZA.MDB") << "unexpected file " << e.path();
  }
}

// This runs twice from a 16.12 database. Each run carries the employer into the new 17.03 database
// and keeps the old file as a backup. The backup number grows from _01 to _02 because the first
// name is already taken.
TEST_F(StartupTest, UpdateFrom1612CarriesDataOverAndBacksUpEachTime) {
  for (const char* expected_backup : {"VIDUZA_16.12_01.MDB", "VIDUZA_16.12_02.MDB"}) {
    if (Has("VIDUZA.MDB")) fs::remove(Data("VIDUZA.MDB"));
    MakeDatabase(Data("VIDUZA.MDB"), "16.12");
    AddEmployer(Data("VIDUZA.MDB"), "121212121");
    MakeDatabase(Data("VIDUZA1.MDB"), "17.03");
    Application app;
    ASSERT_TRUE(app.Start(prompter_, env_));
    EXPECT_TRUE(Has(expected_backup));
    EXPECT_FALSE(Has("VIDUZA1.MDB"));
    EXPECT_EQ(app.db().Scalar("SELECT EIK FROM EMPLOYER").AsText(), "121212121");
    EXPECT_FALSE(app.DatabaseIsOutdated());
  }
  // The first backup is the old database as it was, still holding its one employer.
  EXPECT_EQ(Count(Data("VIDUZA_16.12_01.MDB"), "EMPLOYER"), 1);
}

// The data folder holds the password-protected 16.12 Access file and the per-user folder holds the
// version 11 file; both are carried into the new database.
TEST_F(StartupTest, OldAccessDatabasesAreCarriedOverAndTheOldFileBackedUpAsItWas) {
  const std::string legacy = test::TestDataDir() + "/legacy/";
  fs::copy_file(legacy + "VIDUZA_v1612_pwd.MDB", Data("VIDUZA.MDB"));
  const std::string per_user = PerUserDatabasePath(env_.local_app_data, data_);
  fs::create_directories(fs::path(per_user).parent_path());
  fs::copy_file(legacy + "VIDUZA_v11.MDB", per_user);
  MakeDatabase(Data("VIDUZA1.MDB"), "17.03");
  Application app;
  ASSERT_TRUE(app.Start(prompter_, env_));
  EXPECT_TRUE(prompter_.messages.empty());
  EXPECT_FALSE(app.DatabaseIsOutdated());
  // The Access file itself is the backup; the per-user copy is moved aside.
  EXPECT_EQ(test::ReadFileBytes(Data("VIDUZA_16.12_01.MDB")),
            test::ReadFileBytes(legacy + "VIDUZA_v1612_pwd.MDB"));
  // The per-user copy is backed up under its own version, 11.00, with the V suffix.
  EXPECT_TRUE(Has("VIDUZA_11.00_01V.MDB"));
  EXPECT_FALSE(fs::exists(per_user));
  // 4 employers and 15 form 1 rows are the totals of carrying the 16.12 file first and the version
  // 11 file as the second pass.
  EXPECT_EQ(app.db().Scalar("SELECT count(*) FROM EMPLOYER").AsInt(), 4);
  EXPECT_EQ(app.db().Scalar("SELECT count(*) FROM TARV1").AsInt(), 15);
  EXPECT_EQ(app.db().Scalar("SELECT FAMILY FROM PEOPLE WHERE EGN = '6902273559'").AsText(),
            "МАНОЛОВА");
}

// From 17.02 the employer is still carried over, but no backup is made, so VIDUZA.MDB ends up the
// only file.
TEST_F(StartupTest, UpdateFrom1702KeepsNoBackup) {
  MakeDatabase(Data("VIDUZA.MDB"), "17.02");
  AddEmployer(Data("VIDUZA.MDB"), "121212121");
  MakeDatabase(Data("VIDUZA1.MDB"), "17.03");
  Application app;
  ASSERT_TRUE(app.Start(prompter_, env_));
  EXPECT_EQ(app.db().Scalar("SELECT count(*) FROM EMPLOYER").AsInt(), 1);
  for (const auto& e : fs::directory_iterator(data_)) {
    EXPECT_EQ(e.path().filename(), "VIDUZA.MDB") << "unexpected file " << e.path();
  }
}

// ToUpdate 0 in the new database makes it replace the old one unchanged, so the old employer is
// gone and no file waits any longer.
TEST_F(StartupTest, ToUpdateZeroReplacesTheOldDataWithoutCarrying) {
  MakeDatabase(Data("VIDUZA.MDB"), "16.12");
  AddEmployer(Data("VIDUZA.MDB"), "121212121");
  MakeDatabase(Data("VIDUZA1.MDB"), "17.03", /*to_update=*/0);
  Application app;
  ASSERT_TRUE(app.Start(prompter_, env_));
  EXPECT_EQ(app.db().Scalar("SELECT count(*) FROM EMPLOYER").AsInt(), 0);
  EXPECT_FALSE(Has("VIDUZA1.MDB"));
  EXPECT_FALSE(Has("VIDUZA_16.12_01.MDB"));  // no version was read, so no backup
}

// A 17.02 database with no VIDUZA1.MDB waiting still opens; Start succeeds and reports the age
// only through DatabaseIsOutdated.
TEST_F(StartupTest, OutdatedDatabaseRunsWithTheNotice) {
  MakeDatabase(Data("VIDUZA.MDB"), "17.02");
  Application app;
  ASSERT_TRUE(app.Start(prompter_, env_));
  EXPECT_TRUE(app.DatabaseIsOutdated());
  // The notice itself is the window's, once it is shown; start-up shows nothing.
  EXPECT_TRUE(prompter_.messages.empty());
}

// The first Application keeps its exclusive open, so the second Start fails. It shows the engine's
// "database is locked" text plus an added explanation line, as an error under the main caption.
TEST_F(StartupTest, SecondRunningCopyIsRefusedWithTheEngineText) {
  MakeDatabase(Data("VIDUZA.MDB"), "17.03");
  Application first;
  ASSERT_TRUE(first.Start(prompter_, env_));
  Application second;
  EXPECT_FALSE(second.Start(prompter_, env_));
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text,
            "database is locked\n(базата данни е отворена от друго копие на програмата)");
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1 и 6");
  EXPECT_EQ(prompter_.messages[0].icon, MessageIcon::kError);
}

// Each refusal shows exactly one message, keeps the waiting VIDUZA1.MDB and lays down no
// VIDUZA.MDB. The cases are: no code-page converter, no settings file, and a DATA value that is
// absent or empty.
TEST_F(StartupTest, RefusalsShowThePlatformMessagesAndTouchNoFile) {
  MakeDatabase(Data("VIDUZA1.MDB"), "17.03");
  struct Case {
    const char* name;
    std::function<void(StartupEnvironment&)> arrange;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no converter", [](StartupEnvironment& e) { e.converter_available = false; },
       kCodePageMessage},
      {"no settings file",
       [&](StartupEnvironment& e) { e.settings_path = dir_.File("missing.ini"); },
       std::string("RegOpenKeyEx - 2\n") + kNotInstalledHint},
      {"no DATA",
       [&](StartupEnvironment& e) {
         // The file has DOUT alone; a missing DATA gets the same text as the empty one in the next
         // case.
         e.settings_path = dir_.File("nodata.ini");
         WriteSettings(e.settings_path, {{"DOUT", dir_.File("out")}});
       },
       "RegQueryValueEx - 2"},
      {"empty DATA",
       [&](StartupEnvironment& e) {
         e.settings_path = dir_.File("emptydata.ini");
         // Written as raw text so that DATA is present under the [TARV1_6] section but empty.
         test::WriteFileBytes(e.settings_path, "[TARV1_6]\nDATA=\nDOUT=" + dir_.File("out") + "\n");
       },
       "RegQueryValueEx - 2"},
  };
  for (const auto& c : cases) {
    ScriptedPrompter prompter;
    // Each case changes a copy of the fixture environment, so nothing carries over into the next
    // case.
    StartupEnvironment env = env_;
    c.arrange(env);
    Application app;
    EXPECT_FALSE(app.Start(prompter, env)) << c.name;
    ASSERT_EQ(prompter.messages.size(), 1u) << c.name;
    EXPECT_EQ(prompter.messages[0].text, c.message) << c.name;
    EXPECT_TRUE(Has("VIDUZA1.MDB")) << c.name;
    EXPECT_FALSE(Has("VIDUZA.MDB")) << c.name;
  }
}

// First there is no database at all, then a damaged one. Each start fails with the engine's
// message, and neither the damaged bytes nor the waiting new file are changed.
TEST_F(StartupTest, MissingOrDamagedDatabaseIsReportedAndNeverOverwritten) {
  Application app;
  EXPECT_FALSE(app.Start(prompter_, env_));
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_NE(prompter_.messages[0].text.find("unable to open database file"), std::string::npos);

  // 8192 bytes of 0x7f have no valid database header, so the engine answers "file is not a
  // database".
  const std::string damaged(8192, '\x7f');
  test::WriteFileBytes(Data("VIDUZA.MDB"), damaged);
  MakeDatabase(Data("VIDUZA1.MDB"), "17.03");
  ScriptedPrompter prompter;
  Application again;
  EXPECT_FALSE(again.Start(prompter, env_));
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, "file is not a database");
  EXPECT_EQ(test::ReadFileBytes(Data("VIDUZA.MDB")), damaged);
  EXPECT_TRUE(Has("VIDUZA1.MDB"));
}

// The old 16.12 database lacks TARV6, which ends the pass. Start still succeeds, on the old file.
// The new file keeps its exact bytes, and neither a backup nor a VIDUZA.MDB.staged file is left
// behind.
TEST_F(StartupTest, FailedCarryOverLeavesTheOldDatabaseAndTheNewFileWaiting) {
  MakeDatabase(Data("VIDUZA.MDB"), "16.12");
  AddEmployer(Data("VIDUZA.MDB"), "121212121");
  {
    // TARV6 is not one of the tables an older database may lack: its absence ends the pass.
    Database old;
    old.Open(Data("VIDUZA.MDB"));
    old.Execute("DROP TABLE TARV6");
  }
  MakeDatabase(Data("VIDUZA1.MDB"), "17.03");
  const std::string fresh_bytes = test::ReadFileBytes(Data("VIDUZA1.MDB"));
  Application app;
  ASSERT_TRUE(app.Start(prompter_, env_));
  EXPECT_TRUE(app.DatabaseIsOutdated());  // still the old 16.12 file
  EXPECT_EQ(app.db().Scalar("SELECT count(*) FROM EMPLOYER").AsInt(), 1);
  EXPECT_EQ(test::ReadFileBytes(Data("VIDUZA1.MDB")), fresh_bytes);
  EXPECT_FALSE(Has("VIDUZA_16.12_01.MDB"));
  EXPECT_FALSE(Has("VIDUZA.MDB.staged"));
}

// The live 17.02 database holds statement 40 and a TARV3 row; the per-user 16.00 copy holds
// statement 5 with its details and an equal TARV3 row. The numbers match a shift by the highest
// number already in each target table. Statement 5 becomes 5 + 40 = 45, and CHL73_DETAILS1 row 1
// becomes 1 + 3 = 4. CHL73_DETAILS6 row 2 keeps its number because that table had no rows.
TEST_F(StartupTest, PerUserCopyIsCarriedOverWithShiftedStatementsAndMovedAside) {
  MakeDatabase(Data("VIDUZA.MDB"), "17.02");
  {
    Database old;
    old.Open(Data("VIDUZA.MDB"));
    old.Execute(
        "INSERT INTO CHL73 (ID, EIK, YEAR_D, TYPE_D, DELETED) VALUES (40, '1', '2020', '1', 0)");
    old.Execute("INSERT INTO CHL73_DETAILS1 (ID, ID_P, POR) VALUES (3, 40, 1)");
    old.Execute(
        "INSERT INTO TARV3 (EGN, C5, YEAR, MONTH, EIK) VALUES ('1', '01', '2020', '1', '9')");
  }
  MakeDatabase(Data("VIDUZA1.MDB"), "17.03");
  const std::string copy = PerUserDatabasePath(env_.local_app_data, data_);
  fs::create_directories(fs::path(copy).parent_path());
  MakeDatabase(copy, "16.00");
  {
    Database per_user;
    per_user.Open(copy);
    per_user.Execute(
        "INSERT INTO CHL73 (ID, EIK, YEAR_D, TYPE_D, DELETED) VALUES (5, '2', '2021', '1', 0)");
    per_user.Execute("INSERT INTO CHL73_DETAILS1 (ID, ID_P, POR) VALUES (1, 5, 1)");
    per_user.Execute("INSERT INTO CHL73_DETAILS6 (ID, ID_P) VALUES (2, 5)");
    per_user.Execute("INSERT INTO CHL736_EMPL (ID_D, C01) VALUES (2, 'X')");
    per_user.Execute(
        "INSERT INTO TARV3 (EGN, C5, YEAR, MONTH, EIK) VALUES ('1', '01', '2020', '1', '9')");
    per_user.Execute(
        "INSERT INTO TARV3 (EGN, C5, YEAR, MONTH, EIK) VALUES ('2', '01', '2020', '1', '9')");
    per_user.Execute("INSERT INTO TARV1 (EGN, YEAR, MONTH, EIK) VALUES ('1', '2020', '01', '9')");
  }
  Application app;
  ASSERT_TRUE(app.Start(prompter_, env_));
  Database& db = app.db();
  EXPECT_EQ(db.Scalar("SELECT EIK FROM CHL73 WHERE ID = 45").AsText(), "2");
  EXPECT_EQ(db.Scalar("SELECT ID_P FROM CHL73_DETAILS1 WHERE ID = 4").AsInt(), 45);
  EXPECT_EQ(db.Scalar("SELECT ID_P FROM CHL73_DETAILS6 WHERE ID = 2").AsInt(), 45);
  EXPECT_EQ(db.Scalar("SELECT ID_D FROM CHL736_EMPL").AsInt(), 2);
  EXPECT_EQ(db.Scalar("SELECT count(*) FROM TARV3").AsInt(), 2);  // the duplicate is skipped
  EXPECT_EQ(db.Scalar("SELECT count(*) FROM TARV1").AsInt(), 1);
  EXPECT_FALSE(fs::exists(copy));
  // The per-user copy is removed from its folder and kept in the data folder as a V backup under
  // its version, 16.00.
  EXPECT_TRUE(Has("VIDUZA_16.00_01V.MDB"));
}

// A taken backup name is passed over: _01 keeps its bytes and _02 is used. A source that cannot be
// copied gives an empty string and no backup file.
TEST_F(StartupTest, BackupNamesAreNeverReusedAndTheRetryIsBounded) {
  MakeDatabase(Data("VIDUZA.MDB"), "16.12");
  test::WriteFileBytes(Data("VIDUZA_16.12_01.MDB"), "taken");
  EXPECT_EQ(CopyToFreeBackupName(Data("VIDUZA.MDB"), data_, 16.12, ""),
            Data("VIDUZA_16.12_02.MDB"));
  EXPECT_EQ(test::ReadFileBytes(Data("VIDUZA_16.12_01.MDB")), "taken");
  EXPECT_EQ(CopyToFreeBackupName(Data("NO_SUCH.MDB"), data_, 16.12, "V"), "");
  EXPECT_FALSE(Has("VIDUZA_16.12_01V.MDB"));
}

// A process killed at any moment of an update leaves either the old database with
// VIDUZA1.MDB still waiting, or the complete new one; the next start finishes the job with
// every row present exactly once.
TEST_F(StartupTest, KillDuringUpdateNeverLosesOrDuplicatesData) {
  // Enough rows that the update runs long enough for some kills to land partway through it.
  constexpr int kRows = 20000;
  MakeDatabase(Data("VIDUZA.MDB"), "16.12");
  {
    Database old;
    old.Open(Data("VIDUZA.MDB"));
    Transaction tx(old);
    for (int i = 0; i < kRows; ++i) {
      old.Execute("INSERT INTO TARV1 (EGN, YEAR, MONTH, EIK, C17) VALUES (?, '2020', '01', '9', ?)",
                  {std::to_string(i), 1.5 * i});
    }
    tx.Commit();
  }
  MakeDatabase(Data("VIDUZA1.MDB"), "17.03");
  // Kills come after growing delays; once a run has used up VIDUZA1.MDB there is nothing left to
  // interrupt, so the loop stops.
  for (int delay_ms : {5, 40, 120, 300}) {
    if (!Has("VIDUZA1.MDB")) break;
    // The child runs a whole start-up and leaves through _exit, which skips the atexit handlers
    // and static destructors of the state copied from the parent.
    const pid_t child = fork();
    if (child == 0) {
      ScriptedPrompter p;
      Application app;
      app.Start(p, env_);
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    // SIGKILL cannot be caught, so the child gets no chance to finish or clean up; waitpid reaps
    // it before the files are inspected.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Invariant after the kill.
    Database db;
    db.Open(Data("VIDUZA.MDB"));
    // Whenever the kill landed, VIDUZA.MDB must open with a version and all kRows rows. While it
    // is still below 17, the new file must still be waiting so the next start can redo the update.
    const auto version = ReadDatabaseVersion(db);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM TARV1").AsInt(), kRows) << delay_ms;
    if (*version < 17.0) {
      EXPECT_TRUE(Has("VIDUZA1.MDB")) << delay_ms;
    }
  }
  // A clean start completes the update. The sum 1.5 × (0 + 1 + … + 19999) = 1.5 × 20000 × 19999 /
  // 2 = 299985000 shows every row present exactly once with its amount.
  Application app;
  ASSERT_TRUE(app.Start(prompter_, env_));
  EXPECT_FALSE(app.DatabaseIsOutdated());
  EXPECT_EQ(app.db().Scalar("SELECT count(*) FROM TARV1").AsInt(), kRows);
  EXPECT_DOUBLE_EQ(app.db().Scalar("SELECT sum(C17) FROM TARV1").AsDouble(),
                   1.5 * kRows * (kRows - 1) / 2);
  EXPECT_FALSE(Has("VIDUZA1.MDB"));
}

}  // namespace
}  // namespace tarv
