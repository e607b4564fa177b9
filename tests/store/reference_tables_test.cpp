/*
 * Exercises reference lookups over a schema database. Change dates are picked per family from
 * DATEOFCHANGES, then used to name and read the dated code tables, the VT01/VT02 rule tables, VT23
 * minimum incomes and ADD_VAL ceilings. Rate lists, NOT_NULL, the activity and VIDOSIGR kind lists
 * and KALENDAR are tested alongside. Most lookups exist as a free function taking the database and
 * as a ReferenceCache method, and the tests run both on the same cases, so the two must agree. A
 * dated lookup takes a ChangeDate that remembers its family. It throws DbError when given a date
 * of another family, an empty date or a date that is not six digits.
 */
#include "store/reference_tables.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "text/format.h"

namespace tarv {
namespace {

using test::TempDir;

// SetUp builds a new schema database in a fresh folder for each test. RuleTablesTest runs it first
// and then adds its own rows.
class ReferenceTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CreateSchemaDatabase(db_, dir_.File("VIDUZA.MDB")); }

  // One DATEOFCHANGES row holding `date` in `column` and NULL elsewhere.
  void AddDate(const std::string& column, const Variant& date) {
    // The column name goes into the statement text, and in these tests it is always a
    // DATEOFCHANGES column given as a literal. The date is bound, so Variant() stores NULL.
    db_.Execute("INSERT INTO DATEOFCHANGES (" + column + ") VALUES (?)", {date});
  }
  // A row dating every family at once.
  void AddDateForAll(const std::string& date) {
    // Params(9, ...) binds the same value to all nine columns, so one row dates every family.
    db_.Execute(
        "INSERT INTO DATEOFCHANGES (C120, C122, C123, SOCIAL, HEALTH, C21_MIN_MAX, "
        "C21_MIN_MAX_26, ADD_VAL, D3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        Params(9, Variant(date)));
  }

  TempDir dir_;
  Database db_;
};

// ---------------------------------------------------------------------------------------------
// Change dates

TEST_F(ReferenceTablesTest, ResolveChangeDateTakesLatestDateNotAfterThePeriod) {
  // Stored out of order, with rows that date other families only (NULL here).
  AddDate("C120", "200901");
  AddDate("C122", "200701");
  AddDate("C120", "200801");
  AddDate("SOCIAL", "200801");
  AddDate("SOCIAL", Variant());
  AddDate("SOCIAL", "201001");

  struct Case {
    ChangeFamily family;
    const char* period;
    const char* expected;
  };
  // C120 holds 200901 and 200801, while 200701 belongs to C122. Period 200812 picks 200801, 200712
  // precedes both and gives empty, and 202612 gives 200901. SOCIAL at 200905 passes over the NULL
  // row and the later 201001, giving 200801.
  const Case cases[] = {
      {ChangeFamily::kC120, "200812", "200801"},
      {ChangeFamily::kC120, "200901", "200901"},
      {ChangeFamily::kC120, "200712", ""},
      {ChangeFamily::kC120, "202612", "200901"},
      // A NULL row does not stop the scan.
      {ChangeFamily::kSocial, "200905", "200801"},
      {ChangeFamily::kSocial, "201001", "201001"},
      // A column with no dates at all.
      {ChangeFamily::kHealth, "201001", ""},
  };
  ReferenceCache cache(db_);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ChangeFamilyColumn(c.family)) + " " + c.period);
    const ChangeDate direct = ResolveChangeDate(db_, c.family, c.period);
    EXPECT_EQ(direct.text(), c.expected);
    // empty() is true exactly when the resolved text is empty.
    EXPECT_EQ(direct.empty(), std::string(c.expected).empty());
    EXPECT_EQ(direct.family(), c.family);
    EXPECT_EQ(cache.ResolveChangeDate(c.family, c.period), direct);
    // The second question is answered from the cache's memory and must still equal the direct
    // result.
    EXPECT_EQ(cache.ResolveChangeDate(c.family, c.period), direct);  // from memory
  }
}

TEST_F(ReferenceTablesTest, CacheSeesDatabaseChangesOnlyWhenMadeAgain) {
  AddDate("C120", "200901");
  // The cache keeps what it read and does not look at the database again.
  ReferenceCache first(db_);
  EXPECT_EQ(first.ResolveChangeDate(ChangeFamily::kC120, "201105").text(), "200901");
  AddDate("C120", "201101");
  // The next declaration or file read makes a new cache and sees the new date.
  EXPECT_EQ(ReferenceCache(db_).ResolveChangeDate(ChangeFamily::kC120, "201105").text(), "201101");
  // The first cache still answers 200901 after the insert. Only a cache built afterwards sees
  // 201101.
  EXPECT_EQ(first.ResolveChangeDate(ChangeFamily::kC120, "201105").text(), "200901");
}

TEST_F(ReferenceTablesTest, DatedTableNamesJoinPrefixDateAndSuffix) {
  AddDateForAll("200901");
  // Every family is dated 200901, so period 200906 resolves each family to 200901.
  auto date = [&](ChangeFamily f) { return ResolveChangeDate(db_, f, "200906"); };
  // A name joins the table's prefix, the date and any suffix. The two VT01 tables get _1 and _2,
  // and the kind-26 VT23 table gets _26.
  EXPECT_EQ(DatedTableName(DatedTable::kCell120, date(ChangeFamily::kC120)), "CELL120_200901");
  EXPECT_EQ(DatedTableName(DatedTable::kCell122, date(ChangeFamily::kC122)), "CELL122_200901");
  EXPECT_EQ(DatedTableName(DatedTable::kCell123, date(ChangeFamily::kC123)), "CELL123_200901");
  EXPECT_EQ(DatedTableName(DatedTable::kVt01Before1960, date(ChangeFamily::kSocial)),
            "VT01_200901_1");
  EXPECT_EQ(DatedTableName(DatedTable::kVt01From1960, date(ChangeFamily::kSocial)),
            "VT01_200901_2");
  EXPECT_EQ(DatedTableName(DatedTable::kVt02, date(ChangeFamily::kHealth)), "VT02_200901");
  EXPECT_EQ(DatedTableName(DatedTable::kVt23, date(ChangeFamily::kC21MinMax)), "VT23_200901");
  EXPECT_EQ(DatedTableName(DatedTable::kVt23Kind26, date(ChangeFamily::kC21MinMax26)),
            "VT23_200901_26");

  // A date of another family, and no date at all, name no table.
  EXPECT_THROW(DatedTableName(DatedTable::kCell120, date(ChangeFamily::kC122)), DbError);
  // A default-constructed ChangeDate carries no date and names no table.
  EXPECT_THROW(DatedTableName(DatedTable::kCell120, ChangeDate()), DbError);
  // HEALTH at 200812 resolves to empty because its only date is 200901.
  EXPECT_THROW(
      DatedTableName(DatedTable::kVt02, ResolveChangeDate(db_, ChangeFamily::kHealth, "200812")),
      DbError);
}

TEST_F(ReferenceTablesTest, DateThatIsNotSixDigitsIsRefusedBeforeAnyStatement) {
  // The table a five-digit date would name exists and holds the code: reaching the engine
  // would answer true, so a refusal proves no statement was run.
  db_.ExecuteScript(
      "CREATE TABLE \"CELL120_20091\" (C120 TEXT, NAME TEXT);"
      "INSERT INTO \"CELL120_20091\" VALUES ('01', 'x');");
  // The bad dates are five digits, seven digits, one with a letter, and one with a quote followed
  // by SQL.
  const char* bad_dates[] = {"20091", "2009011", "2009a1", "200901\"; DROP TABLE EMPLOYER; --"};
  for (const char* bad : bad_dates) {
    SCOPED_TRACE(bad);
    // Clearing the table makes the bad value the only C120 date, and 202612 sorts after every one
    // of them, so it resolves to that value.
    db_.Execute("DELETE FROM DATEOFCHANGES");
    AddDate("C120", bad);
    const ChangeDate date = ResolveChangeDate(db_, ChangeFamily::kC120, "202612");
    // Resolution hands back the stored text unchecked, so the refusals below must come from the
    // lookups themselves.
    ASSERT_EQ(date.text(), bad);
    try {
      Cell120Exists(db_, date, "01");
      ADD_FAILURE() << "not refused";
    } catch (const DbError& e) {
      // The refusal is recognised by a fixed phrase in its own message, not by an engine failure
      // text.
      EXPECT_NE(std::string(e.what()).find("шест цифри"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Cell120Codes(db_, date), DbError);
    // The cache refuses the date too. EMPLOYER still exists, so the quoted date reached no
    // statement.
    EXPECT_THROW(ReferenceCache(db_).Cell120Exists(date, "01"), DbError);
    EXPECT_TRUE(db_.TableExists("EMPLOYER"));
  }
}

// ---------------------------------------------------------------------------------------------
// Code tables

TEST_F(ReferenceTablesTest, CodeTablesOfThePeriod) {
  AddDateForAll("200901");
  test::CreateDatedTable(db_, "CELL120_200901");
  test::CreateDatedTable(db_, "CELL122_200901");
  test::CreateDatedTable(db_, "CELL123_200901");
  // CELL120 receives codes out of order, an empty code, a NULL code and a duplicate of 01.
  for (const auto& [code, name] : std::vector<std::pair<Variant, Variant>>{{"94", "Дългосрочно"},
                                                                           {"01", "Работници"},
                                                                           {"", "продължение"},
                                                                           {Variant(), "x"},
                                                                           {"01", "двойник"}}) {
    db_.Execute("INSERT INTO CELL120_200901 (C120, NAME) VALUES (?, ?)", {code, name});
  }
  db_.Execute(
      "INSERT INTO CELL122_200901 (NKID, NAME_NKID) VALUES ('0111', 'Зърно'), "
      "('4711', 'Търговия'), ('0111', 'двойник')");
  db_.Execute("INSERT INTO CELL123_200901 (C123, NAME) VALUES ('02', 'Второ'), ('01', 'Първо')");

  const ChangeDate c120 = ResolveChangeDate(db_, ChangeFamily::kC120, "200905");
  const ChangeDate c122 = ResolveChangeDate(db_, ChangeFamily::kC122, "200905");
  const ChangeDate c123 = ResolveChangeDate(db_, ChangeFamily::kC123, "200905");

  // Cell120Codes drops the empty, NULL and duplicate codes and sorts the rest. Cell120Rows keeps
  // all five rows in stored order, so rows[0] is 94 and rows[2] is the empty-code row.
  EXPECT_EQ(Cell120Codes(db_, c120), (std::vector<std::string>{"01", "94"}));
  const auto rows = Cell120Rows(db_, c120);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (CodeName{"94", "Дългосрочно"}));
  EXPECT_EQ(rows[2], (CodeName{"", "продължение"}));
  // Count counts rows, so the duplicate 0111 is counted twice, while Codes lists it once. CELL123
  // codes come back sorted even though they were inserted as 02 then 01, while its rows keep
  // stored order.
  EXPECT_EQ(Cell122Count(db_, c122), 3);
  EXPECT_EQ(Cell122Codes(db_, c122), (std::vector<std::string>{"0111", "4711"}));
  EXPECT_EQ(Cell122Rows(db_, c122)[1], (CodeName{"4711", "Търговия"}));
  EXPECT_EQ(Cell123Codes(db_, c123), (std::vector<std::string>{"01", "02"}));
  EXPECT_EQ(Cell123Rows(db_, c123)[0], (CodeName{"02", "Второ"}));
  EXPECT_EQ(Cell123Name(db_, c123, "01"), "Първо");
  // An unknown code gives an empty name, not an exception.
  EXPECT_EQ(Cell123Name(db_, c123, "03"), "");

  ReferenceCache cache(db_);
  struct Case {
    int table;  // 0: CELL120, 1: CELL122, 2: CELL123
    const char* code;
    bool listed;
  };
  // Codes match on their whole text, so "1" is not "01" and "471" is not "4711". An empty code is
  // never listed, even though CELL120 holds a row with an empty code.
  const Case cases[] = {{0, "01", true}, {0, "94", true},   {0, "02", false},  {0, "", false},
                        {0, "1", false}, {1, "4711", true}, {1, "471", false}, {2, "02", true},
                        {2, "2", false}, {2, "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.table) + " '" + c.code + "'");
    switch (c.table) {
      case 0:
        EXPECT_EQ(Cell120Exists(db_, c120, c.code), c.listed);
        EXPECT_EQ(cache.Cell120Exists(c120, c.code), c.listed);
        break;
      case 1:
        EXPECT_EQ(Cell122Exists(db_, c122, c.code), c.listed);
        EXPECT_EQ(cache.Cell122Exists(c122, c.code), c.listed);
        break;
      default:
        EXPECT_EQ(Cell123Exists(db_, c123, c.code), c.listed);
        EXPECT_EQ(cache.Cell123Exists(c123, c.code), c.listed);
    }
  }
  // Each table needs a date of its own family.
  EXPECT_THROW(Cell122Exists(db_, c120, "4711"), DbError);
  EXPECT_THROW(cache.Cell123Exists(c122, "01"), DbError);
}

TEST_F(ReferenceTablesTest, ActivityNameOfTheEmployerDialogUsesTheCopyInForceInJanuary) {
  AddDate("C123", "200707");
  AddDate("C123", "200901");
  test::CreateDatedTable(db_, "CELL123_200707");
  test::CreateDatedTable(db_, "CELL123_200901");
  db_.Execute("INSERT INTO CELL123_200707 (C123, NAME) VALUES ('05', 'Старо')");
  db_.Execute("INSERT INTO CELL123_200901 (C123, NAME) VALUES ('05', 'Ново')");
  // The name comes from the CELL123 copy in force in January of the given year. January 2009 and
  // January 2010 both resolve to the 200901 copy.
  EXPECT_EQ(ActivityNameForYear(db_, "2009", "05"), "Ново");
  EXPECT_EQ(ActivityNameForYear(db_, "2010", "05"), "Ново");
  // No copy starts in January 2008: the one in force then is read, never a missing table.
  EXPECT_EQ(ActivityNameForYear(db_, "2008", "05"), "Старо");
  // January 2007 precedes 200707, so no copy is in force and the name is empty.
  EXPECT_EQ(ActivityNameForYear(db_, "2007", "05"), "");
  EXPECT_EQ(ActivityNameForYear(db_, "2009", "06"), "");
  // An unknown code gives an empty name, and so does a two-digit year.
  EXPECT_EQ(ActivityNameForYear(db_, "09", "05"), "");
}

TEST_F(ReferenceTablesTest, UndatedKindListsAndGroupNames) {
  // The kind list holds a duplicate 01 and a NULL.
  db_.Execute("INSERT INTO ACTIVE_CELL12 (VALID) VALUES ('01'), ('12'), (NULL), ('01')");
  db_.Execute("INSERT INTO CELL121 (C121, NAME) VALUES ('1', 'Ръководители')");
  ReferenceCache cache(db_);
  for (const auto& [kind, active] : std::vector<std::pair<std::string, bool>>{
           {"01", true}, {"12", true}, {"1", false}, {"94", false}, {"", false}}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(IsActiveKind(db_, kind), active);
    EXPECT_EQ(cache.IsActiveKind(kind), active);
  }
  // ActiveKinds lists each kind once and leaves out the NULL.
  EXPECT_EQ(ActiveKinds(db_), (std::vector<std::string>{"01", "12"}));
  EXPECT_EQ(Cell121Name(db_, "1"), "Ръководители");
  // An unknown group gives a single space, not an empty string.
  EXPECT_EQ(Cell121Name(db_, "9"), " ");
}

TEST_F(ReferenceTablesTest, KindsOfFormThreeAreDatedByTheirRows) {
  // Each VIDOSIGR row carries its own N_DATE. One 200901 row is a continuation with NULL codes,
  // and the last row has no date.
  db_.Execute(
      "INSERT INTO VIDOSIGR (N_DATE, C120, NAME, PROCVN, S_MAX) VALUES "
      "('200901', '01', 'Земеделци', '12.8', '-1'), ('200701', '01', 'Стари', '10', '-1'), "
      "('200901', NULL, 'продължение', NULL, NULL), ('200901', '58', 'Особени', '5', '2000'), "
      "(NULL, '99', 'без дата', '1', '1')");
  AddDate("D3", "200901");
  // Every non-NULL N_DATE is listed in ascending order, with duplicates kept.
  EXPECT_EQ(VidosigrDates(db_), (std::vector<std::string>{"200701", "200901", "200901", "200901"}));
  // The chosen date is the latest N_DATE not after the period: 200812 gives 200701, and 200612
  // precedes all dates and gives empty.
  EXPECT_EQ(ResolveVidosigrDate(db_, "200812"), "200701");
  EXPECT_EQ(ResolveVidosigrDate(db_, "201001"), "200901");
  EXPECT_EQ(ResolveVidosigrDate(db_, "200612"), "");

  // The picker takes its date from DATEOFCHANGES.D3 and lists the rows in stored order.
  const auto rows = VidosigrRows(db_, ResolveChangeDate(db_, ChangeFamily::kD3, "200903").text());
  // D3 is dated 200901, so period 200903 resolves to 200901. The three rows with that N_DATE come
  // in stored order, and the continuation row's NULL C120 reads as "".
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].NAME, "Земеделци");
  EXPECT_EQ(rows[1].C120, "");
  EXPECT_EQ(rows[2].S_MAX, "2000");

  const auto found = FindVidosigr(db_, "200901", "58");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->PROCVN, "5");
  // Code 58 has a row only under 200901, so asking under 200701 finds nothing.
  EXPECT_FALSE(FindVidosigr(db_, "200701", "58"));
}

// ---------------------------------------------------------------------------------------------
// Rate lists

TEST(RateListTest, EachPieceIsComparedAsANumber) {
  struct Case {
    const char* list;
    const char* value;  // as a record holds it
    bool admitted;
  };
  // Each list is split at '/' and every piece is compared with the value as a number. "4.30"
  // equals 4.3, while "43", "4" and "4.31" do not. An empty piece is not zero, so "4.3/" and ""
  // admit nothing for 0, and the empty piece in "4.3//7.3" is passed over.
  const Case cases[] = {
      {"4.3/7.3", "4.3", true},  {"4.3/7.3", "7.3", true}, {"4.3/7.3", "4.30", true},
      {"4.3/7.3", "7.30", true}, {"4.3/7.3", "4", false},  {"4.3/7.3", "7", false},
      {"4.3/7.3", "43", false},  {"4.3/7.3", "0", false},  {"4.3/7.3", "4.31", false},
      {"0", "0", true},          {"0", "0.00", true},      {"0", "4.3", false},
      {"12.8", "12.8", true},    {"0/1.1", "1.1", true},   {"0/1.1", "0", true},
      {"4.3/", "0", false},      {"", "0", false},         {"4.3//7.3", "7.3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " " + c.value);
    EXPECT_EQ(RateListAdmits(c.list, ParseCDouble(c.value)), c.admitted);
  }
}

TEST(RateListTest, DropDownEntriesArePiecesAsWrittenEachOnce) {
  // Pieces are kept as written, so "7.30" stays "7.30". Empty pieces are dropped, and an empty
  // list gives no entries.
  EXPECT_EQ(SplitRateList("4.3/7.30"), (std::vector<std::string>{"4.3", "7.30"}));
  EXPECT_EQ(SplitRateList("0"), (std::vector<std::string>{"0"}));
  EXPECT_EQ(SplitRateList("4.3//"), (std::vector<std::string>{"4.3"}));
  EXPECT_TRUE(SplitRateList("").empty());
  // RateEntries splits every list and keeps each piece once: 0 and 7.3 each appear twice in the
  // input and once in the output.
  EXPECT_EQ(RateEntries({"0", "4.3/7.3", "7.3/9.3", "0"}),
            (std::vector<std::string>{"0", "4.3", "7.3", "9.3"}));
}

// ---------------------------------------------------------------------------------------------
// Rule tables

class RuleTablesTest : public ReferenceTablesTest {
 protected:
  // The fixture dates every family 200901 and creates the from-1960 VT01 copy and the VT02 copy.
  // It does not create the before-1960 copy.
  void SetUp() override {
    ReferenceTablesTest::SetUp();
    AddDateForAll("200901");
    test::CreateDatedTable(db_, "VT01_200901_2");
    test::CreateDatedTable(db_, "VT02_200901");
    const char* vt01 =
        "INSERT INTO VT01_200901_2 (C12, C16, C161_16A, C162, C164, C2001, C222, C30) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    // In these cells ">0" means positive, "0" means zero, ">=0" means either, and slashes separate
    // listed rates. Three rows of kind 01 differ in days and rates, and the third has a NULL C162.
    // A row of kind 92 and a row with a NULL kind follow.
    db_.Execute(vt01, {"01", ">0", ">0", "0", ">=0", "4.3", "0/0.7", "0"});
    db_.Execute(vt01, {"01", "0", "0", "0", "0", "0", "0", "0.1"});
    db_.Execute(vt01, {"01", ">0", ">0", Variant(), ">0", "7.3/4.3", "0.4", "0"});
    db_.Execute(vt01, {"92", ">0", ">0", "0", "0", "0", "1.1", "0"});
    db_.Execute(vt01, {Variant(), "0", "0", "0", "0", "0", "0", "0"});
    db_.Execute(
        "INSERT INTO VT02_200901 (C12, C18, C2211, C19_21, C17_171, C27) VALUES "
        "('01', '4.8', '2.4/3.2', '>0', '0', '0')");
    // Period 200906 resolves both families to 200901.
    social_ = ResolveChangeDate(db_, ChangeFamily::kSocial, "200906");
    health_ = ResolveChangeDate(db_, ChangeFamily::kHealth, "200906");
  }
  ChangeDate social_, health_;
};

TEST_F(RuleTablesTest, PatternRowsMatchEveryConditionTheSameWayInSqlAndInMemory) {
  using C = RuleColumn;
  struct Case {
    const char* what;
    const char* kind;
    std::vector<RuleCondition> conditions;
    bool match;
  };
  // ZeroOrPositive(col, true) needs a ">0" cell and false needs "0". ZeroOrPositiveOrAny also
  // accepts ">=0". Every condition of a case must hold on one row: 7.3 is listed only in the third
  // row, whose C162 is NULL, so pairing it with C162 zero fails.
  const std::vector<Case> cases = {
      {"kind has rows", "01", {}, true},
      {"kind without rows", "02", {}, false},
      {"empty kind never matches the NULL row", "", {}, false},
      {"days worked",
       "01",
       {ZeroOrPositive(C::kC16, true), ZeroOrPositive(C::kC161_16A, true),
        ZeroOrPositive(C::kC162, false)},
       true},
      {"field 16 zero with days worked",
       "01",
       {ZeroOrPositive(C::kC16, false), ZeroOrPositive(C::kC161_16A, true)},
       false},
      {">=0 admitted",
       "01",
       {ZeroOrPositive(C::kC16, true), ZeroOrPositiveOrAny(C::kC164, false)},
       true},
      {">=0 not admitted",
       "01",
       {ZeroOrPositive(C::kC16, true), ZeroOrPositive(C::kC164, false)},
       false},
      {"rate text equal", "01", {Equals(C::kC2001, "4.3"), ZeroOrPositive(C::kC16, true)}, true},
      {"rate text compared as stored", "01", {Equals(C::kC2001, "4.30")}, false},
      {"rate in a list", "01", {ListsRate(C::kC2001, "7.3"), ZeroOrPositive(C::kC164, true)}, true},
      {"listed rate compared as a number", "01", {ListsRate(C::kC2001, "4.30")}, true},
      {"listed rate of another row",
       "01",
       {ListsRate(C::kC2001, "7.3"), ZeroOrPositive(C::kC162, false)},
       false},
      {"two listed rates of one row",
       "01",
       {ListsRate(C::kC2001, "4.3"), ListsRate(C::kC222, "0.7")},
       true},
      {"two listed rates of different rows",
       "01",
       {ListsRate(C::kC2001, "7.3"), ListsRate(C::kC222, "0.7")},
       false},
      {"not zero", "01", {NotEquals(C::kC30, "0")}, true},
      {"not zero with days", "01", {NotEquals(C::kC30, "0"), ZeroOrPositive(C::kC16, true)}, false},
      {"NULL cell satisfies no condition",
       "01",
       {ZeroOrPositive(C::kC164, true), NotEquals(C::kC162, "x")},
       false},
      {"C222 of kind 92", "92", {Equals(C::kC222, kPatternC222Kind92)}, true},
      {"C222 not zero", "01", {NotEquals(C::kC222, "0"), ZeroOrPositive(C::kC162, false)}, true},
      {"value that looks like SQL is bound", "01", {Equals(C::kC16, "0' OR '1'='1")}, false},
  };
  // Each case runs once as SQL on the database and once through the cache's in-memory matching,
  // and both must give the same answer.
  ReferenceCache cache(db_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HasMatchingRuleRow(db_, RuleTable::kSocialFrom1960, social_, c.kind, c.conditions),
              c.match);
    EXPECT_EQ(cache.HasMatchingRuleRow(RuleTable::kSocialFrom1960, social_, c.kind, c.conditions),
              c.match);
  }
  // The single VT02 row matches: ">0" in C19_21 through the OrAny form, "0" in C17_171, and text
  // 4.8 in C18.
  EXPECT_TRUE(HasMatchingRuleRow(db_, RuleTable::kHealth, health_, "01",
                                 {ZeroOrPositiveOrAny(C::kC19_21, true),
                                  ZeroOrPositive(C::kC17_171, false), Equals(C::kC18, "4.8")}));
  // The bound value that looks like SQL left VT01_200901_2 in place.
  EXPECT_TRUE(db_.TableExists("VT01_200901_2"));
}

TEST_F(RuleTablesTest, RuleQueriesRefuseColumnsAndDatesOfTheOtherTable) {
  ReferenceCache cache(db_);
  // C19_21 is a VT02 column, and C2001 below is a VT01 column.
  const std::vector<RuleCondition> health_column = {ZeroOrPositive(RuleColumn::kC19_21, true)};
  EXPECT_THROW(HasMatchingRuleRow(db_, RuleTable::kSocialFrom1960, social_, "01", health_column),
               DbError);
  EXPECT_THROW(cache.HasMatchingRuleRow(RuleTable::kSocialFrom1960, social_, "01", health_column),
               DbError);
  EXPECT_THROW(RuleColumnTexts(db_, RuleTable::kHealth, health_, RuleColumn::kC2001, "01"),
               DbError);
  EXPECT_THROW(cache.RuleColumnTexts(RuleTable::kHealth, health_, RuleColumn::kC2001, "01"),
               DbError);
  // The SOCIAL date names the VT01 tables only.
  EXPECT_THROW(HasMatchingRuleRow(db_, RuleTable::kHealth, social_, "01", {}), DbError);
  // A copy that is not in the database is the engine's failure, as for any missing table.
  EXPECT_THROW(HasMatchingRuleRow(db_, RuleTable::kSocialBefore1960, social_, "01", {}), DbError);
  EXPECT_THROW(cache.HasMatchingRuleRow(RuleTable::kSocialBefore1960, social_, "01", {}), DbError);
}

TEST_F(RuleTablesTest, RateListsOfAKindUnderADayPattern) {
  using C = RuleColumn;
  ReferenceCache cache(db_);
  const std::vector<RuleCondition> working = {ZeroOrPositive(C::kC16, true)};
  struct Case {
    RuleTable table;
    RuleColumn column;
    std::vector<RuleCondition> conditions;
    std::vector<std::string> texts;
  };
  // RuleColumnTexts gathers the column's distinct texts over the kind's rows that meet the
  // conditions, sorted as text and without NULLs. C2001 gives 0, 4.3 and 7.3/4.3, and the working
  // condition drops the zero row. With 4.3 listed in C2001, rows one and three give their C222
  // texts, and "0.4" sorts before "0/0.7".
  const std::vector<Case> cases = {
      {RuleTable::kSocialFrom1960, C::kC2001, {}, {"0", "4.3", "7.3/4.3"}},
      {RuleTable::kSocialFrom1960, C::kC2001, working, {"4.3", "7.3/4.3"}},
      {RuleTable::kSocialFrom1960, C::kC30, {}, {"0", "0.1"}},
      {RuleTable::kSocialFrom1960, C::kC162, {}, {"0"}},  // NULL is no entry
      {RuleTable::kHealth, C::kC2211, {}, {"2.4/3.2"}},
      {RuleTable::kSocialFrom1960, C::kC222, {ListsRate(C::kC2001, "4.3")}, {"0.4", "0/0.7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(RuleColumnName(c.column)));
    const ChangeDate& date = c.table == RuleTable::kHealth ? health_ : social_;
    EXPECT_EQ(RuleColumnTexts(db_, c.table, date, c.column, "01", c.conditions), c.texts);
    EXPECT_EQ(cache.RuleColumnTexts(c.table, date, c.column, "01", c.conditions), c.texts);
  }
  // The C2001 texts 4.3 and 7.3/4.3 split into the entries 4.3 and 7.3.
  EXPECT_EQ(RateEntries(RuleColumnTexts(db_, RuleTable::kSocialFrom1960, social_, C::kC2001, "01",
                                        working)),
            (std::vector<std::string>{"4.3", "7.3"}));

  struct Rate {
    RuleColumn column;
    const char* kind;
    const char* value;
    bool admitted;
  };
  // A value is admitted when any row of the kind lists it as a number. 0.70 equals the listed 0.7,
  // kind 92 lists only 1.1, and kind 55 has no rows at all.
  const Rate rates[] = {
      {C::kC222, "01", "0.70", true}, {C::kC222, "01", "0.4", true}, {C::kC222, "01", "0.5", false},
      {C::kC222, "92", "1.1", true},  {C::kC222, "92", "0", false},  {C::kC222, "55", "0", false},
      {C::kC30, "01", "0.1", true},   {C::kC30, "01", "0.2", false},
  };
  for (const Rate& r : rates) {
    SCOPED_TRACE(std::string(RuleColumnName(r.column)) + " " + r.kind + " " + r.value);
    const double v = ParseCDouble(r.value);
    EXPECT_EQ(RateAdmissible(db_, RuleTable::kSocialFrom1960, social_, r.column, r.kind, v),
              r.admitted);
    EXPECT_EQ(cache.RateAdmissible(RuleTable::kSocialFrom1960, social_, r.column, r.kind, v),
              r.admitted);
  }
}

// ---------------------------------------------------------------------------------------------
// VT23, ADD_VAL, NOT_NULL, KALENDAR

TEST_F(ReferenceTablesTest, MinimumIncomeOfActivityAndGroup) {
  AddDate("C21_MIN_MAX", "201901");
  AddDate("C21_MIN_MAX_26", "201901");
  test::CreateDatedTable(db_, "VT23_201901");
  test::CreateDatedTable(db_, "VT23_201901_26");
  // Activity 05 with group 1 has two rows, and group 2 has a row whose value is NULL.
  db_.Execute(
      "INSERT INTO VT23_201901 (C123, C121, C21MIN) VALUES ('05', '1', '1200.50'), "
      "('05', '2', NULL), ('05', '1', '999')");
  db_.Execute("INSERT INTO VT23_201901_26 (C123, C121, C21MIN) VALUES ('05', '1', '610')");
  const ChangeDate vt23 = ResolveChangeDate(db_, ChangeFamily::kC21MinMax, "201906");
  const ChangeDate vt23_26 = ResolveChangeDate(db_, ChangeFamily::kC21MinMax26, "201906");
  ReferenceCache cache(db_);
  struct Case {
    const ChangeDate* date;
    const char* activity;
    const char* group;
    std::optional<double> minimum;
  };
  const Case cases[] = {
      {&vt23, "05", "1", 1200.50},  // the first row of a pair
      {&vt23, "05", "2", 0.0},      // a row without a value still exists
      {&vt23, "05", "3", std::nullopt}, {&vt23, "5", "1", std::nullopt},
      {&vt23_26, "05", "1", 610.0},     {&vt23_26, "05", "2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date->text() + std::string(ChangeFamilyColumn(c.date->family())) + " " +
                 c.activity + "/" + c.group);
    // A missing pair gives nullopt, and activity "5" does not match "05".
    EXPECT_EQ(MinimumIncome(db_, *c.date, c.activity, c.group), c.minimum);
    EXPECT_EQ(cache.MinimumIncome(*c.date, c.activity, c.group), c.minimum);
  }
  // A C120 date is refused by the VT23 lookup.
  EXPECT_THROW(MinimumIncome(db_, ResolveChangeDate(db_, ChangeFamily::kC120, "201906"), "05", "1"),
               DbError);
}

TEST_F(ReferenceTablesTest, CeilingsOfTheChangeDate) {
  // ADD_VAL is dated 201901 and 202001, but only 201901 has a row.
  AddDate("ADD_VAL", "201901");
  AddDate("ADD_VAL", "202001");
  db_.Execute(
      "INSERT INTO ADD_VAL (PERIOD, C17, C171, C172, C17_12, C19, C21, C27, C27_15) "
      "VALUES ('201901', 3000, 3000, 2900, 1500, 3000, 3000, 3000, 560)");
  ReferenceCache cache(db_);
  for (int pass = 0; pass < 2; ++pass) {
    auto load = [&](const char* period) {
      const ChangeDate d = ResolveChangeDate(db_, ChangeFamily::kAddVal, period);
      // Pass 0 reads directly and pass 1 reads through the cache, so both give the same ceilings.
      return pass == 0 ? LoadCeilings(db_, d) : cache.Ceilings(d);
    };
    // Period 201912 resolves to 201901, which has a row, so found is true.
    const AddValCeilings c = load("201912");
    EXPECT_TRUE(c.found);
    EXPECT_EQ(c.C17, 3000);
    EXPECT_EQ(c.C172, 2900);
    EXPECT_EQ(c.C17_12, 1500);
    EXPECT_EQ(c.C21, 3000);
    EXPECT_EQ(c.C27_15, 560);
    // A date without a row, and no date: every ceiling 0.
    for (const char* period : {"202003", "201812"}) {
      // 202003 resolves to 202001, which has no row, and 201812 precedes every date.
      const AddValCeilings none = load(period);
      EXPECT_FALSE(none.found);
      EXPECT_EQ(none.C21, 0);
      EXPECT_EQ(none.C17, 0);
    }
  }
  // A SOCIAL date is refused by the ceilings lookup.
  EXPECT_THROW(LoadCeilings(db_, ResolveChangeDate(db_, ChangeFamily::kSocial, "201912")), DbError);
}

TEST_F(ReferenceTablesTest, NotNullListsKindsPerColumn) {
  // The first row lists 28 under C16_4, 85 under C161 and 01 under ZGVRS. The second lists 28
  // under C161 and 01 under C21.
  db_.Execute(
      "INSERT INTO NOT_NULL (C16_4, C161, C21, ZGVRS) VALUES ('28', '85', NULL, '01'), "
      "(NULL, '28', '01', NULL)");
  ReferenceCache cache(db_);
  struct Case {
    NotNullColumn column;
    const char* kind;
    bool listed;
  };
  // A kind is listed when any row holds it in that column. No row holds anything in C31, and an
  // empty kind is never listed.
  const Case cases[] = {
      {NotNullColumn::kC16_4, "28", true}, {NotNullColumn::kC16_4, "85", false},
      {NotNullColumn::kC161, "85", true},  {NotNullColumn::kC161, "28", true},
      {NotNullColumn::kC21, "01", true},   {NotNullColumn::kC21, "", false},
      {NotNullColumn::kZGVRS, "01", true}, {NotNullColumn::kC31, "01", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(NotNullColumnName(c.column)) + " " + c.kind);
    EXPECT_EQ(NotNullListed(db_, c.column, c.kind), c.listed);
    EXPECT_EQ(cache.NotNullListed(c.column, c.kind), c.listed);
  }
}

TEST_F(ReferenceTablesTest, CalendarMonthGivesDaysAndWorkingDays) {
  // 31 days, 23 working days; the first five days hold 3 working days.
  const std::string march = "0011111001111100111110011111111";
  ASSERT_EQ(march.size(), 31u);
  // Each month is a column named by its two-digit number, quoted because the name starts with a
  // digit. Each month holds one character per day, and '1' marks a working day.
  db_.Execute("INSERT INTO KALENDAR (YEAR, \"03\", \"04\") VALUES ('2021', ?, ?)",
              {march, std::string(30, '1')});
  ReferenceCache cache(db_);
  const MonthCalendar direct = LoadMonthCalendar(db_, 2021, 3);
  // Calendar returns a reference to the cache's copy of the month.
  const MonthCalendar& cached = cache.Calendar(2021, 3);
  for (const MonthCalendar* m : {&direct, &cached}) {
    EXPECT_EQ(m->digits(), march);
    EXPECT_EQ(m->Days(), 31);
    EXPECT_EQ(m->WorkingDays(), 23);
    // Days 1 to 5 read "00111", which gives 3. From 25 to 40 only days 25 to 31 exist and all are
    // working, which gives 7. A reversed range gives 0, and CalendarDays from 30 to 35 counts only
    // days 30 and 31.
    EXPECT_EQ(m->WorkingDays(1, 5), 3);
    EXPECT_EQ(m->WorkingDays(3, 3), 1);
    EXPECT_EQ(m->WorkingDays(1, 31), 23);
    EXPECT_EQ(m->WorkingDays(25, 40), 7);  // days after the month count for nothing
    EXPECT_EQ(m->WorkingDays(6, 5), 0);
    EXPECT_EQ(m->CalendarDays(1, 5), 5);
    EXPECT_EQ(m->CalendarDays(30, 35), 2);
  }
  // April's thirty '1' characters give 30 working days.
  EXPECT_EQ(LoadMonthCalendar(db_, 2021, 4).WorkingDays(), 30);
  // No row, no such column: no days at all.
  for (const auto& [year, month] :
       std::vector<std::pair<int, int>>{{2021, 5}, {2022, 3}, {2021, 0}, {2021, 13}}) {
    SCOPED_TRACE(std::to_string(year) + "/" + std::to_string(month));
    // May has no value in the 2021 row, 2022 has no row, and months 0 and 13 have no column, so
    // each of these has no days at all.
    EXPECT_EQ(LoadMonthCalendar(db_, year, month).Days(), 0);
    EXPECT_EQ(cache.Calendar(year, month).WorkingDays(), 0);
  }
}

}  // namespace
}  // namespace tarv
