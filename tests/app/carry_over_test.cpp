// Carrying data from an older database: every user table, the person and employer rules,
// the Art. 73 numbering, and exactly the failures an older source may cause.
#include "app/carry_over.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace tarv {
namespace {
using test::TempDir;

// Fixture with two databases built with the current schema by the test helper: source_ plays the
// older database being carried from, and target_ receives its rows.
class CarryOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CreateSchemaDatabase(source_, dir_.File("old.mdb"));
    test::CreateSchemaDatabase(target_, dir_.File("new.mdb"));
    // Each test starts from a source reporting 17.01, the newest version tried in
    // VersionDecidesWhichTablesAreCarried, so every table group is carried unless a test lowers
    // it.
    SetSourceVersion("17.01");
  }
  // VERSION is stored as text such as "16.12"; CarryOver reads it back and returns it as a number,
  // 17.01 for "17.01".
  void SetSourceVersion(const std::string& v) { source_.Execute("UPDATE INFO SET VERSION = ?", {v}); }
  // The table name is spliced into the SQL text, so only the fixed table names of these tests may
  // be passed.
  long long Count(Database& db, const std::string& table) {
    return db.Scalar("SELECT count(*) FROM " + table).AsInt();
  }
  // One row in every table that is carried over.
  void FillSource() {
    // The rows are keyed to link up: one EGN and one EIK throughout, statement 7 owning both
    // detail rows, CHL736_EMPL pointing through ID_D at CHL73_DETAILS6 row 4, and CHL47 2 owning
    // its detail row.
    const char* rows[] = {
        "INSERT INTO PEOPLE (EGN, TYPE_IDENT, FLAG, FAMILY, INITIALS, NAME_P, SURNAME, CODE_COUNTRY, "
        "DAY_B, MONTH_B, YEAR_B, SEX) VALUES ('8505150017', '0', 0, 'ИВАНОВ', 'ИИ', 'ИВАН', 'ИВАНОВ', "
        "'BG', '15', '5', '1985', '1')",
        "INSERT INTO EMPLOYER (EIK, NAME, OK, ZGVRS, TR_ZL, REPRESANT_EGN, REPRESANT_NAME, LAST) "
        "VALUES ('121212121', 'ФИРМА', '', '1', '0.5', '8505150017', 'ИВАН', -1)",
        "INSERT INTO TARV3 (EGN, C5, YEAR, MONTH, EIK, C11, C12) VALUES ('8505150017', '01', '2020', "
        "'1', '121212121', 100.5, 12)",
        "INSERT INTO PNOID (EIK, YEAR, PNOID) VALUES ('121212121', '2020', '33')",
        "INSERT INTO TARV1 (EGN, YEAR, MONTH, EIK, C12, C16, C17, C24, C13, C1801_2000) VALUES "
        "('8505150017', '2020', '01', '121212121', '01', '22080', 1234.56, 7, '1', 2.5)",
        "INSERT INTO TARV6 (EIK, MONTH_I1, YEAR_I1, KOD_PAYMENT1, C101, C174) VALUES ('121212121', "
        "'01', '2020', '1', 10.0, 20.0)",
        "INSERT INTO PAYMENTS_OK (ID, OK, SUM_TOTAL, SUM2DISTR, SMETKA) VALUES (0, '121212121', 100, "
        "50, 'BG00')",
        "INSERT INTO DISTRIBUTION (ID_PAYMENT, EIK, TYPE, NAME_EIK, SUMA) VALUES (0, '121212121', '1', "
        "'ФИРМА', 50)",
        "INSERT INTO CHL73 (ID, EIK, YEAR_D, TYPE_D, IS_TERM, DELETED) VALUES (7, '121212121', '2020', "
        "'1', 0, 0)",
        "INSERT INTO CHL73 (ID, EIK, YEAR_D, TYPE_D, IS_TERM, DELETED) VALUES (8, '121212121', '2020', "
        "'1', 0, 0)",  // no rows: not carried
        "INSERT INTO CHL73_DETAILS1 (ID, ID_P, POR, C15) VALUES (3, 7, 1, 99.5)",
        "INSERT INTO CHL73_DETAILS6 (ID, ID_P, C01, C83) VALUES (4, 7, 'X', 'Y')",
        "INSERT INTO CHL736_EMPL (ID_D, C01, C23) VALUES (4, '121212121', 5)",
        "INSERT INTO EMPLOYER_73 (EIK, NAME_P) VALUES ('999999999', 'ДРУГА')",
        "INSERT INTO CHL47 (ID, EIK, YEAR_D, DELETED) VALUES (2, '121212121', '2020', 0)",
        "INSERT INTO CHL47_DETAILS (ID_P, POR, PART, IDENT, PROFIT) VALUES (2, 1, '1', "
        "'8505150017', 10)",
    };
    // Each statement runs on its own and in list order, so every detail row is inserted after the
    // statement it refers to.
    for (const char* sql : rows) source_.Execute(sql);
  }
  // dir_ is declared before the databases, so it is built first and destroyed last, after both
  // database files are closed.
  TempDir dir_;
  Database source_;
  Database target_;
};

// Pass 1 into an empty target: each carried table receives exactly its source row, the source
// version comes back, and values of several column types arrive unchanged.
TEST_F(CarryOverTest, Pass1KeepsEveryUserRowOfEveryTable) {
  FillSource();
  EXPECT_DOUBLE_EQ(CarryOver(source_, target_, 1), 17.01);
  // CHL73 expects one row although the source holds statements 7 and 8, because statement 8 has no
  // detail rows and stays behind.
  const std::pair<const char*, int> expected[] = {
      {"PEOPLE", 1}, {"EMPLOYER", 1}, {"TARV3", 1}, {"PNOID", 1}, {"TARV1", 1}, {"TARV6", 1},
      {"PAYMENTS_OK", 1}, {"DISTRIBUTION", 1}, {"CHL73", 1}, {"CHL73_DETAILS1", 1},
      {"CHL73_DETAILS6", 1}, {"CHL736_EMPL", 1}, {"EMPLOYER_73", 1}, {"CHL47", 1},
      {"CHL47_DETAILS", 1}};
  // The table name is streamed into the failure message, so a wrong count names the table it
  // belongs to.
  for (const auto& [table, n] : expected) EXPECT_EQ(Count(target_, table), n) << table;
  Recordset t1 = target_.Query("SELECT * FROM TARV1");
  EXPECT_DOUBLE_EQ(t1.Number("C17"), 1234.56);
  EXPECT_EQ(t1.Text("C16"), "22080");
  EXPECT_EQ(t1.Number("C24"), 7);
  EXPECT_EQ(t1.Text("C13"), "1");            // kept, though older copies of the rule left it out
  EXPECT_EQ(t1.Number("C1801_2000"), 2.5);
  EXPECT_EQ(target_.Scalar("SELECT REPRESANT_NAME FROM EMPLOYER").AsText(), "ИВАН");
  EXPECT_EQ(target_.Scalar("SELECT C23 FROM CHL736_EMPL").AsInt(), 5);
  EXPECT_EQ(target_.Scalar("SELECT EIK FROM CHL47").AsText(), "121212121");
  // Identifiers kept, and numbering continues after them.
  EXPECT_EQ(target_.Scalar("SELECT ID FROM CHL73").AsInt(), 7);
  // An insert without ID takes the number after the carried 7, giving 8; it cannot clash with
  // source statement 8, which was not carried.
  target_.Execute("INSERT INTO CHL73 (YEAR_D) VALUES ('2021')");
  EXPECT_EQ(target_.Scalar("SELECT max(ID) FROM CHL73").AsInt(), 8);
}

// Each case sets the source version and carries into a fresh target; at the versions tried,
// payments first appear at 12.00, Art. 73 statements at 15.00, CHL736_EMPL.C23 at 16.12 and CHL47
// at 17.01.
TEST_F(CarryOverTest, VersionDecidesWhichTablesAreCarried) {
  FillSource();
  struct Case {
    const char* version;
    bool payments, art73, c23, art47;
  };
  const Case cases[] = {{"5.00", false, false, false, false},
                        {"12.00", true, false, false, false},
                        {"15.00", true, true, false, false},
                        {"16.12", true, true, true, false},
                        {"17.01", true, true, true, true}};
  for (const auto& c : cases) {
    SetSourceVersion(c.version);
    Database target;
    // The file name includes the version, so each case gets its own target database.
    test::CreateSchemaDatabase(target, dir_.File(std::string("t") + c.version));
    CarryOver(source_, target, 1);
    EXPECT_EQ(Count(target, "PAYMENTS_OK") == 1, c.payments) << c.version;
    EXPECT_EQ(Count(target, "CHL73") == 1, c.art73) << c.version;
    // This checks the C23 value rather than a row count, because at 15.00 the CHL736_EMPL row is
    // carried but C23 is not.
    EXPECT_EQ(!target.Scalar("SELECT C23 FROM CHL736_EMPL").IsNull(), c.c23) << c.version;
    EXPECT_EQ(Count(target, "CHL47") == 1, c.art47) << c.version;
  }
}

// A person with the same EGN and an employer with the same EIK are not added a second time. The
// person keeps the target's FAMILY and YEAR_B but takes INITIALS, NAME_P and CODE_COUNTRY from the
// source. The employer keeps the target's name.
TEST_F(CarryOverTest, PersonsAndEmployersAlreadyThereWin) {
  source_.Execute(
      "INSERT INTO PEOPLE (EGN, FLAG, FAMILY, INITIALS, NAME_P, CODE_COUNTRY, YEAR_B) VALUES "
      "('8505150017', 0, 'СТАРО', 'СС', 'ПЕТЪР', 'BG', '1900')");
  source_.Execute("INSERT INTO EMPLOYER (EIK, NAME) VALUES ('121212121', 'СТАРО')");
  target_.Execute(
      "INSERT INTO PEOPLE (EGN, FLAG, FAMILY, INITIALS, NAME_P, SURNAME, YEAR_B) VALUES "
      "('8505150017', 0, 'НОВО', 'НН', '', 'ИВАНОВ', '1985')");
  target_.Execute("INSERT INTO EMPLOYER (EIK, NAME) VALUES ('121212121', 'НОВО')");
  CarryOver(source_, target_, 1);
  Recordset p = target_.Query("SELECT * FROM PEOPLE");
  EXPECT_EQ(p.Text("FAMILY"), "НОВО");
  EXPECT_EQ(p.Text("YEAR_B"), "1985");
  EXPECT_EQ(p.Text("INITIALS"), "СС");
  EXPECT_EQ(p.Text("NAME_P"), "ПЕТЪР");
  EXPECT_EQ(p.Text("SURNAME"), "ИВАНОВ");  // empty in the source: left alone
  EXPECT_EQ(p.Text("CODE_COUNTRY"), "BG");
  EXPECT_EQ(Count(target_, "PEOPLE"), 1);
  EXPECT_EQ(Count(target_, "EMPLOYER"), 1);
  EXPECT_EQ(target_.Scalar("SELECT NAME FROM EMPLOYER").AsText(), "НОВО");
}

// TYPE_IDENT of the carried person depends on the source version, the EGN, FLAG and the source's
// own TYPE_IDENT.
TEST_F(CarryOverTest, IdentifierKindOfCarriedPersons) {
  struct Case {
    const char* version;
    const char* egn;
    int flag;
    const char* type;  // nullptr: NULL in the source
    const char* expected;
  };
  // Traced from the table: at 11.00, a source "2" with flag 0 still becomes "0". At 16.00, an
  // empty value with flag -1 gives "2" for the nine-digit EGN and "1" for the ten-digit one, while
  // a source "3" is kept.
  const Case cases[] = {{"11.00", "1000000001", -1, nullptr, "1"},
                        {"11.00", "8505150017", 0, "2", "0"},
                        {"16.00", "100000001", -1, "", "2"},
                        {"16.00", "1000000001", -1, "", "1"},
                        {"16.00", "8505150017", 0, nullptr, "0"},
                        {"16.00", "1000000001", -1, "3", "3"}};
  for (const auto& c : cases) {
    // Both tables are emptied for every case, so no person from an earlier case is matched by EGN
    // and the single-row Scalar reads only this case's row.
    source_.Execute("DELETE FROM PEOPLE");
    target_.Execute("DELETE FROM PEOPLE");
    SetSourceVersion(c.version);
    source_.Execute("INSERT INTO PEOPLE (EGN, FLAG, TYPE_IDENT) VALUES (?, ?, ?)",
                    {c.egn, c.flag, c.type ? Variant(c.type) : Variant()});
    CarryOver(source_, target_, 1);
    EXPECT_EQ(target_.Scalar("SELECT TYPE_IDENT FROM PEOPLE").AsText(), c.expected)
        << c.version << " " << c.egn;
  }
}

// The EMPLOYER columns named PNKID plus a year are added here, because the ALTER succeeds only
// where the current schema lacks them. Carrying turns each of them into a PNOID row for that year.
TEST_F(CarryOverTest, OldActivityColumnsBecomeActivityRows) {
  source_.Execute("ALTER TABLE EMPLOYER ADD COLUMN PNKID2009 TEXT");
  source_.Execute("ALTER TABLE EMPLOYER ADD COLUMN PNKID2007 TEXT");
  source_.Execute(
      "INSERT INTO EMPLOYER (EIK, PNKID2009, PNKID2007) VALUES ('121212121', '12', '07')");
  CarryOver(source_, target_, 1);
  EXPECT_EQ(target_.Scalar("SELECT PNOID FROM PNOID WHERE YEAR = '2009'").AsText(), "12");
  EXPECT_EQ(target_.Scalar("SELECT PNOID FROM PNOID WHERE YEAR = '2007'").AsText(), "07");
}

// An older source lacks some tables and columns: exactly these are skipped, anything else
// ends the pass.
TEST_F(CarryOverTest, OnlyTheToleratedFailuresAreSkipped) {
  // Tolerated changes must still let the pass copy the one TARV1 row; every other change must make
  // CarryOver throw DbError.
  struct Case {
    const char* change;
    bool tolerated;
  };
  // The EIK indexes are dropped first because SQLite refuses to drop a column that an index still
  // uses.
  const Case cases[] = {
      {"DROP TABLE INFO", true},
      {"ALTER TABLE EMPLOYER DROP COLUMN REPRESANT_NAME", true},
      {"DROP TABLE TARV3", true},
      {"DROP TABLE PNOID", true},
      {"ALTER TABLE TARV1 DROP COLUMN C24", true},
      {"DROP INDEX CHL73_EIK; ALTER TABLE CHL73 DROP COLUMN EIK", true},
      {"DROP INDEX CHL47_EIK; ALTER TABLE CHL47 DROP COLUMN EIK", true},
      {"DROP TABLE CHL736_EMPL", true},
      {"DROP TABLE EMPLOYER_73", true},
      {"DROP TABLE TARV1", false},
      {"DROP TABLE TARV6", false},
      {"DROP TABLE PEOPLE", false},
      {"ALTER TABLE TARV1 DROP COLUMN C2001", false},
      {"DROP TABLE CHL73_DETAILS6", false},
      {"DROP TABLE CHL47_DETAILS", false},
  };
  for (const auto& c : cases) {
    // Each case gets its own directory and pair of databases, because every change permanently
    // alters the source's schema.
    test::TempDir dir;
    Database source, target;
    test::CreateSchemaDatabase(source, dir.File("s"));
    test::CreateSchemaDatabase(target, dir.File("t"));
    source.Execute("UPDATE INFO SET VERSION = '17.01'");
    // This single TARV1 row is the evidence that a tolerated case still copied data.
    source.Execute("INSERT INTO TARV1 (EGN, YEAR, MONTH) VALUES ('1', '2020', '01')");
    // ExecuteScript is used because some changes are two statements separated by a semicolon.
    source.ExecuteScript(c.change);
    if (c.tolerated) {
      EXPECT_NO_THROW(CarryOver(source, target, 1)) << c.change;
      EXPECT_EQ(target.Scalar("SELECT count(*) FROM TARV1").AsInt(), 1) << c.change;
    } else {
      // Intolerable failures must come out of CarryOver itself as DbError.
      EXPECT_THROW(CarryOver(source, target, 1), DbError) << c.change;
    }
  }
}

}  // namespace
}  // namespace tarv
