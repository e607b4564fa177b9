// Carrying data over from the old Access databases (versions 16.12 and 11, and the 16.12 file
// with a database password): every row of every carried table, Cyrillic intact, and the rules
// that decide person kinds, activity rows, duplicates and statement numbers.
#include "app/legacy_carry_over.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/carry_over.h"
#include "support/test_support.h"

namespace tarv {
namespace {
using test::TempDir;

std::string Legacy(const std::string& name) { return test::TestDataDir() + "/legacy/" + name; }

class LegacyCarryOverTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CreateSchemaDatabase(target_, dir_.File("new.mdb")); }
  double Pass(const std::string& file, int pass) {
    OldDatabase old;
    old.Open(Legacy(file));
    EXPECT_TRUE(old.FromAccess());
    Transaction tx(target_);
    const double version = CarryOver(old.db(), target_, pass);
    tx.Commit();
    return version;
  }
  long long Count(const std::string& table) {
    return target_.Scalar("SELECT count(*) FROM " + table).AsInt();
  }
  Variant Value(const std::string& sql, const Params& params = {}) {
    return target_.Scalar(sql, params);
  }
  TempDir dir_;
  Database target_;
};

TEST_F(LegacyCarryOverTest, EveryRowOfEveryCarriedTableComesAcross) {
  struct Case {
    const char* file;
    double version;
    std::vector<std::pair<const char*, int>> counts;
  };
  // PNOID: two rows per employer from its activity columns, then the table's rows whose
  // employer and year are not there yet (E1/2009 of the 16.12 table is one that is).
  const Case cases[] = {
      {"VIDUZA_v1612.MDB", 16.12,
       {{"PEOPLE", 6}, {"EMPLOYER", 3}, {"PNOID", 10}, {"TARV1", 11}, {"TARV3", 3}, {"TARV6", 2},
        {"PAYMENTS_OK", 1}, {"DISTRIBUTION", 2}, {"CHL73", 2}, {"CHL73_DETAILS1", 4},
        {"CHL73_DETAILS6", 2}, {"CHL736_EMPL", 3}, {"EMPLOYER_73", 2}, {"CHL47", 0}}},
      {"VIDUZA_v1612_pwd.MDB", 16.12,
       {{"PEOPLE", 6}, {"EMPLOYER", 3}, {"PNOID", 10}, {"TARV1", 11}, {"TARV3", 3}, {"TARV6", 2},
        {"PAYMENTS_OK", 1}, {"DISTRIBUTION", 2}, {"CHL73", 2}, {"CHL73_DETAILS1", 4},
        {"CHL73_DETAILS6", 2}, {"CHL736_EMPL", 3}, {"EMPLOYER_73", 2}, {"CHL47", 0}}},
      {"VIDUZA_v11.MDB", 11.0,
       {{"PEOPLE", 5}, {"EMPLOYER", 3}, {"PNOID", 9}, {"TARV1", 4}, {"TARV3", 2}, {"TARV6", 1},
        {"PAYMENTS_OK", 1}, {"DISTRIBUTION", 1}, {"CHL73", 0}, {"CHL73_DETAILS1", 0},
        {"CHL73_DETAILS6", 0}, {"CHL736_EMPL", 0}, {"EMPLOYER_73", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    target_.Close();
    test::CreateSchemaDatabase(target_, dir.File("new.mdb"));
    EXPECT_DOUBLE_EQ(Pass(c.file, 1), c.version);
    for (const auto& [table, n] : c.counts) EXPECT_EQ(Count(table), n) << table;
    EXPECT_EQ(Value("SELECT NAME FROM EMPLOYER WHERE EIK = '115088320'").AsText(),
              "ОСИГУРИТЕЛНА КАСА ЗЕМЕДЕЛСКИ ПРОИЗВОДИТЕЛИ");
    EXPECT_EQ(Value("SELECT FAMILY FROM PEOPLE WHERE EGN = '7503124840'").AsText(), "ГЕОРГИЕВ");
  }
}

TEST_F(LegacyCarryOverTest, Version1612DecidesPersonKindsAndKeepsEveryValue) {
  Pass("VIDUZA_v1612.MDB", 1);
  const std::pair<const char*, const char*> kinds[] = {
      {"7503124840", "0"}, {"8211050290", "0"}, {"0043150261", "0"},
      {"5807212416", "0"},  // the source value wins over the flag
      {"1004671010", "1"}, {"176530212", "2"}};
  for (const auto& [egn, kind] : kinds) {
    EXPECT_EQ(Value("SELECT TYPE_IDENT FROM PEOPLE WHERE EGN = ?", {egn}), Variant(kind)) << egn;
  }
  EXPECT_EQ(Value("SELECT NAME_P || ' ' || SURNAME FROM PEOPLE WHERE EGN = '1004671010'"),
            Variant("ОЛЕГ ВИКТОРОВИЧ"));
  EXPECT_TRUE(Value("SELECT NAME_P FROM PEOPLE WHERE EGN = '8211050290'").IsNull());
  EXPECT_EQ(Value("SELECT NAME_P FROM PEOPLE WHERE EGN = '0043150261'"), Variant(""));
  EXPECT_EQ(Value("SELECT INVALID FROM PEOPLE WHERE EGN = '8211050290'").AsInt(), -1);
  EXPECT_EQ(Value("SELECT MONTH_B FROM PEOPLE WHERE EGN = '1004671010'"), Variant("09"));

  // Activity rows from the employer columns come first and win over the PNOID table.
  EXPECT_EQ(Value("SELECT PNOID FROM PNOID WHERE EIK = '131058764' AND YEAR = '2009'"),
            Variant("29"));
  EXPECT_EQ(Value("SELECT count(*) FROM PNOID WHERE EIK = '131058764' AND YEAR = '2009'").AsInt(),
            1);
  EXPECT_TRUE(Value("SELECT PNOID FROM PNOID WHERE EIK = '115012388' AND YEAR = '2009'").IsNull());
  EXPECT_EQ(Value("SELECT PNOID FROM PNOID WHERE EIK = '115012388' AND YEAR = '2007'"),
            Variant(""));
  EXPECT_EQ(Value("SELECT REPRESANT_NAME FROM EMPLOYER WHERE EIK = '131058764'"),
            Variant("СТЕФАН ГЕОРГИЕВ МАРКОВ"));
  EXPECT_EQ(Value("SELECT OK FROM EMPLOYER WHERE EIK = '115012388'"), Variant("115088320"));

  // Form 1: numbered anew, field 13 carried, amounts exact, NULLs kept.
  EXPECT_EQ(Value("SELECT count(*) FROM TARV1 WHERE ID >= 1041").AsInt(), 0);
  EXPECT_EQ(Value("SELECT count(*) FROM TARV1 WHERE C13 = '1'").AsInt(), 1);
  EXPECT_EQ(Value("SELECT count(*) FROM TARV1 WHERE C2201 = 9.8").AsInt(), 9);
  EXPECT_EQ(Value("SELECT count(*) FROM TARV1 WHERE C34 = 940.68").AsInt(), 1);
  EXPECT_EQ(Value("SELECT count(*) FROM TARV1 WHERE SEND IS NULL").AsInt(), 7);
  EXPECT_EQ(Value("SELECT count(*) FROM TARV1 WHERE ERROR_C IS NULL").AsInt(), 4);
  EXPECT_EQ(Value("SELECT count(*) FROM TARV1 WHERE ERROR_C = ''").AsInt(), 6);
  EXPECT_EQ(Value("SELECT count(*) FROM TARV1 WHERE K_KOR = '8'").AsInt(), 1);

  // Form 6, fund payment and its distribution.
  EXPECT_EQ(Value("SELECT KOD_K2 FROM TARV6 WHERE EIK = '115012388'"), Variant(""));
  EXPECT_TRUE(Value("SELECT KOD_K3 FROM TARV6 WHERE EIK = '115012388'").IsNull());
  EXPECT_EQ(Value("SELECT ID FROM PAYMENTS_OK").AsInt(), 0);
  EXPECT_DOUBLE_EQ(Value("SELECT sum(SUMA) FROM DISTRIBUTION").AsDouble(), 1500.0);

  // Art. 73: the statement without rows stays behind; identifiers kept, numbering goes on.
  EXPECT_EQ(Value("SELECT group_concat(ID) FROM (SELECT ID FROM CHL73 ORDER BY ID)"),
            Variant("2,5"));
  target_.Execute("INSERT INTO CHL73 (EIK, YEAR_D) VALUES ('131058764', '2017')");
  EXPECT_GE(target_.LastInsertRowId(), 6);
  EXPECT_EQ(Value("SELECT count(*) FROM CHL736_EMPL WHERE C23 IS NULL").AsInt(), 1);
  EXPECT_EQ(Value("SELECT count(*) FROM CHL736_EMPL WHERE C23 = ''").AsInt(), 1);
  EXPECT_EQ(Value("SELECT count(*) FROM CHL736_EMPL WHERE C23 = '121008439'").AsInt(), 1);
  EXPECT_EQ(Value("SELECT NAME_P FROM EMPLOYER_73 WHERE EIK = '202134562'"),
            Variant("ВИТА КОНСУЛТ ООД"));
}

TEST_F(LegacyCarryOverTest, Version11ThenAsSecondPassAfter1612) {
  Pass("VIDUZA_v1612.MDB", 1);
  EXPECT_DOUBLE_EQ(Pass("VIDUZA_v11.MDB", 2), 11.0);
  // Employers matched by EIK, the target's row wins; E4 added with its activity rows.
  EXPECT_EQ(Count("EMPLOYER"), 4);
  EXPECT_EQ(Value("SELECT NAME FROM EMPLOYER WHERE EIK = '131058764'"),
            Variant("ТЕХНОСТРОЙ ЕООД"));
  EXPECT_EQ(Value("SELECT group_concat(YEAR || '=' || PNOID) FROM (SELECT * FROM PNOID WHERE "
                  "EIK = '201784315' ORDER BY YEAR)"),
            Variant("2007=49,2009=52,2010=52,2011=52"));
  EXPECT_EQ(Value("SELECT count(*) FROM PNOID WHERE EIK = '131058764' AND YEAR = '2011'").AsInt(),
            1);
  // Persons: P2 keeps her family name; below version 12 the flag alone gives the kind.
  EXPECT_EQ(Count("PEOPLE"), 9);
  EXPECT_EQ(Value("SELECT FAMILY FROM PEOPLE WHERE EGN = '8211050290'"), Variant("ДИМИТРОВА"));
  EXPECT_EQ(Value("SELECT TYPE_IDENT FROM PEOPLE WHERE EGN = '1003124018'"), Variant("1"));
  EXPECT_EQ(Value("SELECT TYPE_IDENT FROM PEOPLE WHERE EGN = '175220981'"), Variant("1"));
  EXPECT_EQ(Value("SELECT TYPE_IDENT FROM PEOPLE WHERE EGN = '6902273559'"), Variant("0"));
  // Form 3 row 41 equals row 315 and is not added again; forms 1 and 6 always are.
  EXPECT_EQ(Count("TARV3"), 4);
  EXPECT_EQ(Count("TARV1"), 15);
  EXPECT_EQ(Count("TARV6"), 3);
  EXPECT_EQ(Count("PAYMENTS_OK"), 1);
  EXPECT_EQ(Count("DISTRIBUTION"), 2);
  EXPECT_EQ(Count("CHL73"), 2);
}

TEST_F(LegacyCarryOverTest, SecondPassShiftsStatementNumbersPastTheTarget) {
  target_.Execute("INSERT INTO CHL73 (ID, EIK, YEAR_D) VALUES (40, '131058764', '2014')");
  Pass("VIDUZA_v1612.MDB", 2);
  EXPECT_EQ(Value("SELECT group_concat(ID) FROM (SELECT ID FROM CHL73 ORDER BY ID)"),
            Variant("40,42,45"));
  EXPECT_EQ(Value("SELECT count(*) FROM CHL73_DETAILS1 WHERE ID_P = 42").AsInt(), 4);
  EXPECT_EQ(Value("SELECT group_concat(ID) FROM (SELECT ID FROM CHL73_DETAILS6 WHERE ID_P = 45 "
                  "ORDER BY ID)"),
            Variant("3,4"));
  EXPECT_EQ(Count("PAYMENTS_OK"), 0);
}

TEST_F(LegacyCarryOverTest, ScratchCopyGoesAwayAndTheOldFileIsUnchanged) {
  const std::string copy = dir_.File("VIDUZA.MDB");
  std::filesystem::copy_file(Legacy("VIDUZA_v11.MDB"), copy);
  const std::string before = test::ReadFileBytes(copy);
  std::string scratch;
  {
    OldDatabase old;
    old.Open(copy);
    scratch = old.db().Path();
    EXPECT_TRUE(std::filesystem::exists(scratch));
    EXPECT_EQ(ReadDatabaseVersion(old.db()), 11.0);
  }
  EXPECT_FALSE(std::filesystem::exists(scratch));
  EXPECT_EQ(test::ReadFileBytes(copy), before);
  // A damaged Access file is an error of the open, never a partial database.
  test::WriteFileBytes(copy, before.substr(0, 4096));
  OldDatabase damaged;
  EXPECT_THROW(damaged.Open(copy), DbError);
}

}  // namespace
}  // namespace tarv
