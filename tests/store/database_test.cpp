/*
 * Exercises the SQL data layer on a schema database built fresh in a temporary folder. The tests
 * cover NULL reads, Yes/No storage, bound parameters, table-name checks, read-only recordsets,
 * error texts, transactions, refusal of bad files and of a second process, and how
 * SaveInsuredPerson fills birth data. Most tests go through the DatabaseTest fixture. The
 * DatabaseOpen tests build their own Database, because they open and fail files themselves.
 */
#include "store/database.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/people.h"
#include "support/test_support.h"

namespace tarv {
namespace {

using test::TempDir;

// SetUp gives each test its own folder and a new schema database, so rows inserted by one test
// never reach another.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CreateSchemaDatabase(db_, dir_.File("VIDUZA.MDB")); }
  TempDir dir_;
  Database db_;
};

TEST_F(DatabaseTest, NullColumnsReadAsEmptyTextAndZero) {
  db_.Execute("INSERT INTO EMPLOYER (EIK, NAME) VALUES (?, ?)", {"121212121", "ФИРМА"});
  Recordset rs = db_.Query("SELECT * FROM EMPLOYER WHERE EIK = ?", {"121212121"});
  ASSERT_FALSE(rs.IsEOF());
  // A column left out of the INSERT stays NULL. Text reads it as an empty string and AsInt or
  // Number read it as zero, yet IsNull still tells it apart from a stored empty or zero value.
  EXPECT_TRUE(rs.GetField("OK").IsNull());
  EXPECT_EQ(rs.Text("OK"), "");
  EXPECT_EQ(rs.GetField("ZGVRS").AsInt(), 0);
  EXPECT_EQ(rs.Number("ZGVRS"), 0.0);
  EXPECT_EQ(rs.Text("NAME"), "ФИРМА");
  // Fields can also be read by position. Position 0 holds the EIK value, so EIK is the first
  // column of EMPLOYER in the schema.
  EXPECT_EQ(rs.GetField(0).AsText(), "121212121");
}

TEST_F(DatabaseTest, YesNoIsStoredAsMinusOneAndZero) {
  Recordset rs = db_.OpenTable("EMPLOYER");
  rs.AddNew();
  rs.SetField("EIK", "111111111");
  rs.SetField("LAST", Variant::YesNo(true));
  rs.Update();
  // A true Yes/No value reaches the table as -1 and a false one as 0, so raw SQL reads must expect
  // -1, not 1.
  EXPECT_EQ(db_.Scalar("SELECT LAST FROM EMPLOYER").AsInt(), -1);
  Recordset again = db_.OpenTable("EMPLOYER", "EIK = ?", {"111111111"});
  EXPECT_TRUE(again.YesNo("LAST"));
  // Edit is allowed here because OpenTable returns an updatable set. The set from Query in
  // FindFirstAndReadOnlySets refuses Edit.
  again.Edit();
  again.SetField("LAST", Variant::YesNo(false));
  again.Update();
  EXPECT_EQ(db_.Scalar("SELECT LAST FROM EMPLOYER").AsInt(), 0);
  EXPECT_FALSE(again.YesNo("LAST"));  // the set shows its own change
}

TEST_F(DatabaseTest, OutsideValuesAreBoundNeverPasted) {
  // The value holds quotes, a semicolon and a comment marker. It is stored byte for byte and
  // EMPLOYER still exists, so the value was bound as a parameter and never spliced into the
  // statement.
  const std::string hostile = "x'); DROP TABLE EMPLOYER; --";
  db_.Execute("INSERT INTO EMPLOYER (EIK) VALUES (?)", {hostile});
  EXPECT_TRUE(db_.TableExists("EMPLOYER"));
  EXPECT_EQ(db_.Scalar("SELECT EIK FROM EMPLOYER").AsText(), hostile);
}

TEST_F(DatabaseTest, TableNamesBuiltAtRunTimeAreCheckedBeforeSql) {
  EXPECT_TRUE(IsSafeTableName("CELL120_200901"));
  EXPECT_TRUE(IsSafeTableName("VT01_201901_2"));
  // The rejected names cover an empty name, a leading digit, a space, a semicolon, a double quote,
  // Cyrillic letters and a hyphen. The accepted ones use only Latin capitals, digits and
  // underscores.
  for (const char* bad : {"", "1ABC", "CELL120_2009 01", "T;DROP", "T\"X", "ТАБЛ", "a-b"}) {
    EXPECT_FALSE(IsSafeTableName(bad)) << bad;
  }
  // A name that fails the check throws DbError before any statement runs. PEOPLE still existing
  // afterwards shows that nothing reached the engine.
  EXPECT_THROW(db_.OpenTable("EMPLOYER; DROP TABLE PEOPLE"), DbError);
  EXPECT_TRUE(db_.TableExists("PEOPLE"));
}

TEST_F(DatabaseTest, FindFirstAndReadOnlySets) {
  for (const char* eik : {"111111111", "222222222", "333333333"}) {
    db_.Execute("INSERT INTO EMPLOYER (EIK) VALUES (?)", {eik});
  }
  Recordset rs = db_.Query("SELECT EIK FROM EMPLOYER ORDER BY EIK");
  EXPECT_TRUE(rs.FindFirst([](const Recordset& r) { return r.Text("EIK") == "222222222"; }));
  EXPECT_EQ(rs.Text("EIK"), "222222222");
  // A search that finds no row leaves the set past its last row, not on the row it started from.
  EXPECT_FALSE(rs.FindFirst([](const Recordset& r) { return r.Text("EIK") == "9"; }));
  EXPECT_TRUE(rs.IsEOF());
  rs.MoveFirst();
  // A set from Query is read-only, so Edit throws. An unknown column name throws instead of
  // reading as empty.
  EXPECT_THROW(rs.Edit(), DbError);
  EXPECT_THROW(rs.GetField("NOPE"), DbError);
}

TEST_F(DatabaseTest, EngineFailuresCarryTheEngineText) {
  try {
    db_.Execute("INSERT INTO NO_SUCH_TABLE VALUES (1)");
    FAIL() << "no error raised";
  } catch (const DbError& e) {
    // The DbError message carries the engine's own failure text, which names the missing table.
    EXPECT_NE(std::string(e.what()).find("NO_SUCH_TABLE"), std::string::npos);
  }
  DbError long_error(std::string(300, 'x') + "ж");
  // 300 ASCII bytes plus one two-byte UTF-8 letter come to 302 bytes. ShownText cuts the text to
  // 255 bytes.
  EXPECT_EQ(long_error.ShownText().size(), 255u);
}

TEST_F(DatabaseTest, TransactionRollsBackWhenNotCommitted) {
  {
    // This Transaction is destroyed without Commit, so the insert is rolled back. The SELECT below
    // then finds no row and yields NULL.
    Transaction tx(db_);
    db_.Execute("INSERT INTO EMPLOYER (EIK) VALUES ('1')");
  }
  EXPECT_TRUE(db_.Scalar("SELECT EIK FROM EMPLOYER").IsNull());
  {
    Transaction tx(db_);
    db_.Execute("INSERT INTO EMPLOYER (EIK) VALUES ('1')");
    tx.Commit();
  }
  EXPECT_EQ(db_.Scalar("SELECT EIK FROM EMPLOYER").AsText(), "1");
}

TEST(DatabaseOpen, MissingAndDamagedFilesFail) {
  TempDir dir;
  Database db;
  // Opening a missing file throws instead of creating one. 4096 bytes of 'z' are refused as well,
  // and after both failures IsOpen stays false.
  EXPECT_THROW(db.Open(dir.File("VIDUZA.MDB")), DbError);
  test::WriteFileBytes(dir.File("BAD.MDB"), std::string(4096, 'z'));
  EXPECT_THROW(db.Open(dir.File("BAD.MDB")), DbError);
  EXPECT_FALSE(db.IsOpen());
}

TEST(DatabaseOpen, SecondProcessGetsTheEngineText) {
  TempDir dir;
  {
    Database db;
    test::CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
  }
  Database first;
  first.Open(dir.File("VIDUZA.MDB"));
  // The second open must come from another process. The child reports either "opened" or its
  // DbError text through the pipe.
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipefd[0]);
    std::string text = "opened";
    try {
      Database second;
      second.Open(dir.File("VIDUZA.MDB"));
    } catch (const DbError& e) {
      text = e.what();
    }
    (void)!write(pipefd[1], text.data(), text.size());
    // _exit ends the child without running atexit handlers or flushing inherited stdio buffers.
    // The test framework's end-of-run work therefore happens only in the parent.
    _exit(0);
  }
  close(pipefd[1]);
  char buf[256] = {};
  // One byte of buf is held back so the text stays zero-terminated. n is the number of bytes
  // actually read.
  const auto n = read(pipefd[0], buf, sizeof buf - 1);
  close(pipefd[0]);
  waitpid(child, nullptr, 0);
  ASSERT_GT(n, 0);
  // The parent still holds the file open through first, so the child's Open fails with the
  // engine's locking text.
  EXPECT_EQ(std::string(buf, n), "database is locked");
}

// SaveInsuredPerson: birth data from the EGN, kinds 1 and 2, and never a second row.
TEST_F(DatabaseTest, SaveInsuredPersonDerivesBirthDataFromTheEgn) {
  struct Case {
    const char* egn;
    const char* day;
    const char* month;
    const char* year;
    const char* sex;
  };
  // Month 52 in the first EGN gives month 12 of 2007, month 32 in the second gives month 12 of
  // 1807, and 05 in the third stays month 5 of 1985. The ninth digit, 0 in the first EGN and 1 in
  // the others, matches the expected SEX. DAY_B keeps its leading zero here, while MONTH_B does
  // not.
  const Case cases[] = {
      {"0752010000", "01", "12", "2007", "0"},
      {"0732010010", "01", "12", "1807", "1"},
      {"8505150017", "15", "5", "1985", "1"},
  };
  for (const auto& c : cases) {
    SaveInsuredPerson(db_, {.egn = c.egn, .family = "ИВАНОВ", .initials = "ИИ", .kind = 0,
                            .declaration_year = 2021, .universal_fund = std::nullopt});
    Recordset rs = db_.Query("SELECT * FROM PEOPLE WHERE EGN = ?", {c.egn});
    ASSERT_FALSE(rs.IsEOF()) << c.egn;
    EXPECT_EQ(rs.Text("DAY_B"), c.day) << c.egn;
    EXPECT_EQ(rs.Text("MONTH_B"), c.month) << c.egn;
    EXPECT_EQ(rs.Text("YEAR_B"), c.year) << c.egn;
    EXPECT_EQ(rs.Text("SEX"), c.sex) << c.egn;
    EXPECT_EQ(rs.Text("TYPE_IDENT"), "0");
    // A person of kind 0 is stored with TYPE_IDENT "0" and a false FLAG.
    EXPECT_FALSE(rs.YesNo("FLAG"));
  }
}

TEST_F(DatabaseTest, SaveInsuredPersonKeepsBirthDataOfForeignersAfter2014) {
  // Seeds a row with TYPE_IDENT "1", a true FLAG and birth values "03", "04", "1970", sex "1",
  // which the later saves must meet.
  db_.Execute(
      "INSERT INTO PEOPLE (EGN, TYPE_IDENT, FLAG, FAMILY, DAY_B, MONTH_B, YEAR_B, SEX) "
      "VALUES ('1000000001', '1', -1, 'OLD', '03', '04', '1970', '1')");
  InsuredPerson p{.egn = "1000000001", .family = "SMITH", .initials = "JS", .kind = 1,
                  .birth_day = 9, .birth_month = 9, .birth_year = 1999, .sex = 0,
                  .declaration_year = 2015, .universal_fund = std::nullopt};
  SaveInsuredPerson(db_, p);
  // Saving an EGN that is already stored updates its row instead of adding a second one.
  EXPECT_EQ(db_.Scalar("SELECT count(*) FROM PEOPLE").AsInt(), 1);
  Recordset rs = db_.Query("SELECT * FROM PEOPLE");
  EXPECT_EQ(rs.Text("FAMILY"), "SMITH");
  // For kind 1 with declaration year 2015, the stored birth data and FLAG survive. FAMILY and
  // TYPE_IDENT take the new values.
  EXPECT_EQ(rs.Text("DAY_B"), "03");
  EXPECT_EQ(rs.Text("YEAR_B"), "1970");
  EXPECT_EQ(rs.Text("SEX"), "1");
  EXPECT_TRUE(rs.YesNo("FLAG"));
  EXPECT_EQ(rs.Text("TYPE_IDENT"), "1");

  // With kind 2 and year 2014 set together, the birth data in p replace the stored ones, and day
  // and month are written zero-padded as "09".
  p.kind = 2;
  p.declaration_year = 2014;
  SaveInsuredPerson(db_, p);
  Recordset again = db_.Query("SELECT * FROM PEOPLE");
  EXPECT_EQ(again.Text("TYPE_IDENT"), "2");
  EXPECT_EQ(again.Text("DAY_B"), "09");
  EXPECT_EQ(again.Text("MONTH_B"), "09");
  EXPECT_EQ(again.Text("YEAR_B"), "1999");
  EXPECT_EQ(again.Text("SEX"), "0");
  EXPECT_EQ(db_.Scalar("SELECT count(*) FROM PEOPLE").AsInt(), 1);
}

}  // namespace
}  // namespace tarv
