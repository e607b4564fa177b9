// Import of the DOS program's dBASE folders: employers, persons and declarations judged by the
// file-record checks, the report, the questions for existing employers and persons, and an
// import that fails leaving the database exactly as it was.
#include "form1/import_d1.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/install.h"
#include "form1/d1_file_lines.h"
#include "form1/d1_file_reader.h"
#include "form1/d1_record_checks.h"
#include "store/reference_tables.h"
#include "support/dbf_fixture.h"
#include "support/test_support.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;
using test::DbfColumn;
using test::DbfRow;

// The columns of EMPLOYED.DBF in file order: name, dBASE type ('N' numeric, 'C' character), width
// and, for numbers, decimals. Each DbfRow below gives its values in this order, so index 1 is MES,
// index 3 is WID and index 14 is DEN21.
const std::vector<DbfColumn> kEmployedColumns = {
    {"ID", 'N', 6},      {"MES", 'N', 2},     {"GOD", 'N', 4},      {"WID", 'N', 2},
    {"KOR", 'C', 1},     {"KIDL", 'C', 4},    {"KWGR", 'C', 1},     {"WPO", 'C', 1},
    {"F_ZGV_L", 'C', 1}, {"DEN11", 'C', 2},   {"DEN12", 'C', 2},    {"DEN13", 'C', 2},
    {"DEN14", 'C', 2},   {"DEN15", 'C', 2},   {"DEN21", 'C', 2},    {"DEN22", 'C', 2},
    {"DEN23", 'C', 2},   {"DEN24", 'C', 2},   {"DEN25", 'C', 2},    {"DOB1", 'N', 1},
    {"DOB2", 'N', 2},    {"DOB3", 'N', 1},    {"DOB4", 'N', 1},     {"DN1", 'C', 2},
    {"DN2", 'C', 2},     {"DN3", 'C', 2},     {"DN4", 'C', 2},      {"DN5", 'C', 2},
    {"DN6", 'C', 2},     {"DN16A", 'C', 2},   {"DN7", 'C', 3},      {"DN8", 'C', 3},
    {"SPB", 'N', 12, 2}, {"OTD", 'N', 12, 2}, {"DBOL", 'N', 12, 2}, {"ZSR3", 'N', 12, 2},
    {"OSZ", 'N', 12, 2}, {"SOL", 'N', 12, 2}, {"OL2", 'N', 12, 2},  {"SBP", 'N', 12, 2},
    {"DRW", 'N', 8, 3},  {"OL3", 'N', 8, 3},  {"ZSR1", 'N', 8, 2},  {"ZSO1", 'N', 8, 2},
    {"PTZPB", 'N', 8, 2}, {"UCF", 'N', 8, 2}, {"PRF", 'N', 8, 2},   {"UNF", 'N', 8, 2},
    {"OL5", 'N', 8, 2},  {"ONO", 'N', 12, 2}, {"ZSR2", 'N', 8, 2},  {"BTVAZ", 'N', 12, 2},
    {"PRGV", 'N', 12, 2}, {"OBLDOH", 'N', 12, 2}, {"NAMD", 'N', 12, 2}, {"DPOL", 'N', 12, 2},
    {"JIVOTL", 'N', 12, 2}, {"NETVAZ", 'N', 12, 2}};

// A declaration of kind 01 for March 2021 worked in full (it passes every check against the
// shipped reference data); `day_to` is day 15.1 ("40" makes it fail).
DbfRow Declaration(const std::string& id, const std::string& day_to = "00") {
  // The values are matched to kEmployedColumns by position: month 3, year 2021, kind 1, with
  // day_to in DEN21.
  return {id,   "3",    "2021", "1",   "0",   "6201", "2",   "",    "",    "00",  "00",  "00",
          "00", "00",   day_to, "00",  "00",  "00",   "00",  "0",   "22",  "8",   "8",   "22",
          "00", "00",   "00",   "00",  "00",  "00",   "176", "000", "0",   "0",   "0",   "0",
          "0",  "0",    "0",    "2000", "10.92", "8.38", "4.80", "3.20", "0.40", "0", "0",
          "2.80", "2.20", "0",  "0",   "2000", "0",   "1800", "180", "0",  "0",   "1500"};
}

// Each test works on its own copy of a database built once for the suite. Its document has DATA
// set to the test folder and DOUT set to out_, which is where the import report is expected.
class ImportD1Test : public ::testing::Test {
 protected:
  // The database is built from the shipped data only once per suite. SetUp copies the file, so
  // tests that change rows cannot affect each other.
  static void SetUpTestSuite() {
    shared_ = new test::TempDir;
    BuildNewDatabase(shared_->File("VIDUZA.MDB"), test::DataDir());
  }
  static void TearDownTestSuite() { delete shared_; }

  void SetUp() override {
    fs::copy_file(shared_->File("VIDUZA.MDB"), dir_.File("VIDUZA.MDB"));
    db_.Open(dir_.File("VIDUZA.MDB"));
    out_ = dir_.File("out");
    fs::create_directories(out_);
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir_.path()}, {"DOUT", out_}};
    doc_ = CTARV1Doc::Create(db_, settings);
    src_ = dir_.File("dos");
    fs::create_directories(src_);
    // The index lists the two employers by BULSTAT. The screen's rows follow it, and the tests
    // expect the second row to map to folder OSIG2.
    test::WriteDbf(src_ + "/DB_OSIG.DBF", {{"BULSTAT", 'C', 13}, {"NAMEOSIG", 'C', 40}},
                   {{"121082521", "ЕНЕРГО СТРОЙ ООД"}, {"131058764", "ТЕХНОСТРОЙ ООД"}});
    // OSIG1 has two persons, the second with FLAGCH 2, and two declarations, the second failing
    // with day 15.1 = 40. OSIG2 repeats person 8001011236 under another employer.
    MakeFolder("OSIG1", "121082521", "ЕНЕРГО СТРОЙ ООД",
               {{"1", "8001011236", "ИВАНОВ", "ИП", "0"}, {"2", "1004671010", "КОВАЛЕНКО", "ОВ", "2"}},
               {Declaration("1"), Declaration("2", "40")});
    MakeFolder("OSIG2", "131058764", "ТЕХНОСТРОЙ ООД", {{"7", "8001011236", "ИВАНОВ", "ИП", "0"}},
               {Declaration("7")});
  }

  // A folder with its employer, persons (ID, EGN, family, initials, FLAGCH) and declarations.
  void MakeFolder(const std::string& name, const std::string& eik, const std::string& firm,
                  const std::vector<std::vector<std::string>>& persons,
                  const std::vector<DbfRow>& declarations) {
    const std::string f = src_ + "/" + name;
    fs::create_directories(f);
    // The employer row carries IKD 62, the value the first test expects to find in C123 of the
    // imported declaration.
    test::WriteDbf(f + "/EMPLOYER.DBF",
                   {{"BULS", 'C', 13}, {"NAME", 'C', 40}, {"CITY", 'C', 20}, {"ADDRES", 'C', 40},
                    {"IKD", 'N', 2}},
                   {{eik, firm, "СОФИЯ", "УЛ. ОБОРИЩЕ 15", "62"}});
    test::WriteDbf(f + "/EMPLOYEN.DBF", {{"BULSTAT", 'C', 13}}, {{eik}});
    std::vector<DbfRow> people;
    for (const auto& p : persons) {
      // A person row holds ID, EGN, FAMILY, INIC and FLAGCH, then birth day 1, month 1, year 1980,
      // POL 0 and KOR 0. The first test expects the day and month stored as 01 and 01.
      people.push_back({p[0], p[1], p[2], p[3], p[4], "1", "1", "1980", "0", "0"});
    }
    // Lower-case file name: the folders come from DOS, where names have no case.
    test::WriteDbf(f + "/employee.dbf",
                   {{"ID", 'N', 6}, {"EGN", 'C', 10}, {"FAMILY", 'C', 30}, {"INIC", 'C', 2},
                    {"FLAGCH", 'N', 1}, {"DENL", 'N', 2}, {"MESL", 'N', 2}, {"GODL", 'N', 4},
                    {"POL", 'C', 1}, {"KOR", 'N', 1}},
                   people);
    test::WriteDbf(f + "/EMPLOYED.DBF", kEmployedColumns, declarations);
  }

  // EXPECT is used rather than ASSERT because gtest's ASSERT macros work only in functions
  // returning void, so a failed open still returns the screen. The year is fixed at 2026 so that
  // year-dependent checks do not change over time.
  std::unique_ptr<CImportD1Dlg> Screen() {
    auto screen = std::make_unique<CImportD1Dlg>(*doc_, prompter_);
    screen->SetCurrentYear(2026);
    EXPECT_TRUE(screen->OpenIndex(src_ + "/DB_OSIG.DBF"));
    return screen;
  }
  // The table name is pasted into the SQL, so only the test's own constant names may be passed in.
  long long Count(const std::string& table) {
    return db_.Scalar("SELECT count(*) FROM " + table).AsInt();
  }

  static test::TempDir* shared_;
  test::TempDir dir_;
  Database db_;
  std::string out_, src_;
  std::unique_ptr<CTARV1Doc> doc_;
  test::ScriptedPrompter prompter_;
};
test::TempDir* ImportD1Test::shared_ = nullptr;

TEST_F(ImportD1Test, ListsTheIndexAndImportsEmployersPersonsAndJudgedDeclarations) {
  auto screen = Screen();
  ASSERT_EQ(screen->rows().size(), 2u);
  EXPECT_EQ(screen->rows()[1].number, 2);
  EXPECT_EQ(screen->rows()[1].BULSTAT, "131058764");
  EXPECT_EQ(screen->rows()[1].NAMEOSIG, "ТЕХНОСТРОЙ ООД");
  EXPECT_EQ(screen->rows()[1].folder, "OSIG2");

  // Import takes indexes into rows(); index 0 is OSIG1, whose employer is new. Both declarations
  // are read and stored, the failing one with ERROR_C = 1.
  ASSERT_TRUE(screen->Import({0}));
  EXPECT_EQ(screen->counts().new_employers, 1);
  EXPECT_EQ(screen->counts().read, 2);
  EXPECT_EQ(screen->counts().inserted, 2);
  EXPECT_EQ(screen->counts().inserted_with_error, 1);
  EXPECT_EQ(db_.Scalar("SELECT NAME || '|' || CITY || '|' || ADDRES FROM EMPLOYER").AsText(),
            "ЕНЕРГО СТРОЙ ООД|СОФИЯ|УЛ. ОБОРИЩЕ 15");
  EXPECT_EQ(db_.Scalar("SELECT FAMILY || INITIALS || DAY_B || MONTH_B || YEAR_B FROM PEOPLE "
                       "WHERE EGN = '8001011236'").AsText(),
            "ИВАНОВИП01011980");
  // FLAG -1 is expected for the person imported with FLAGCH 2.
  EXPECT_EQ(db_.Scalar("SELECT FLAG FROM PEOPLE WHERE EGN = '1004671010'").AsInt(), -1);

  Recordset good = db_.Query("SELECT * FROM TARV1 WHERE EGN = '8001011236'");
  ASSERT_FALSE(good.IsEOF());
  EXPECT_EQ(good.Text("ERROR_C"), "");
  EXPECT_EQ(good.Text("EIK"), "121082521");
  EXPECT_EQ(good.Text("C12"), "01");
  EXPECT_EQ(good.Text("C123"), "62");
  EXPECT_EQ(good.Text("C16"), "02288");  // from 2021 position 1 is stored as "0"
  EXPECT_EQ(good.Text("C167"), "176");
  EXPECT_DOUBLE_EQ(good.Number("C21"), 2000.0);
  EXPECT_DOUBLE_EQ(good.Number("C2201"), 10.92);
  // Only the length of the creation stamp is fixed, at 16 characters, not its value.
  EXPECT_EQ(good.Text("DATE_CREATE").size(), 16u);
  EXPECT_EQ(db_.Scalar("SELECT ERROR_C FROM TARV1 WHERE EGN = '1004671010'").AsText(), "1");

  const std::string report = test::ReadFileBytes(out_ + "/Report_ImportD1.txt");
  // The report is written in CP1251, so the expected text is converted before the bytes are
  // compared.
  const std::string expected_tail = Utf8ToCp1251(
      "\r\nИмпортирана е информация за 1 осигурители!\r\nПрочетени са 2 Декларации Обр.1, от "
      "които:\r\nЗаписани са 2, от които 1 са грешни;\r\nЪпдейтна ти са 0 записи;\r\nПропуснати "
      "са 0 запис.\r\n\r\n");
  ASSERT_GT(report.size(), expected_tail.size());
  // The first 16 bytes are not compared; everything after them must match exactly.
  EXPECT_EQ(report.substr(16), expected_tail);
  // The prompter records that exactly this report was opened after the import.
  EXPECT_EQ(prompter_.opened, std::vector<std::string>{out_ + "/Report_ImportD1.txt"});
}

TEST_F(ImportD1Test, ExistingEmployersAndPersonsAreAskedAboutAndNeverCounted) {
  db_.Execute("INSERT INTO EMPLOYER (EIK, NAME) VALUES ('131058764', 'СТАРО ИМЕ')");
  auto screen = Screen();
  // Second folder first answered No: its employer, person and declaration stay out.
  prompter_.answers = {Answer::kNo};
  // Folders are imported in the order given, OSIG2 before OSIG1. Only OSIG1's employer counts as
  // new, and read counts only its two declarations.
  ASSERT_TRUE(screen->Import({1, 0}));
  EXPECT_EQ(screen->counts().new_employers, 1);
  EXPECT_EQ(screen->counts().read, 2);
  EXPECT_EQ(db_.Scalar("SELECT NAME FROM EMPLOYER WHERE EIK = '131058764'").AsText(),
            "СТАРО ИМЕ");
  // Only OSIG1's two declarations are stored; the refused folder adds none.
  EXPECT_EQ(Count("TARV1"), 2);

  // Again, both: Yes replaces each employer; the existing persons are asked about ("Не" keeps
  // them); every declaration is stored once more.
  prompter_.answers = {Answer::kYes, Answer::kNo, Answer::kNo, Answer::kYes, Answer::kNo};
  prompter_.messages.clear();
  // Answers are consumed in the order the questions are asked. The first two messages show OSIG1's
  // employer is asked about first, then person 8001011236.
  ASSERT_TRUE(screen->Import({0, 1}));
  // A replaced employer is not counted as new, so new_employers falls to 0.
  EXPECT_EQ(screen->counts().new_employers, 0);
  EXPECT_EQ(screen->counts().read, 3);
  // TARV1 grows from 2 to 5 with all three declarations read. EMPLOYER stays at 2 because
  // replacing an employer adds no row.
  EXPECT_EQ(Count("TARV1"), 5);
  EXPECT_EQ(Count("EMPLOYER"), 2);
  EXPECT_EQ(db_.Scalar("SELECT NAME FROM EMPLOYER WHERE EIK = '131058764'").AsText(),
            "ТЕХНОСТРОЙ ООД");
  ASSERT_GE(prompter_.messages.size(), 2u);
  EXPECT_EQ(prompter_.messages[0].text,
            "Вече има фирма с ЕИК = 121082521!\r\nИскате ли да ги замените?");
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1 и 6");
  EXPECT_EQ(prompter_.messages[1].text,
            "Вече има лице с това ЕГН:8001011236! Искате ли да ги замените?");
}

// The import takes field 12 from the year's code list alone: kind 94, which a file may have
// from July 2011 without the list, is refused with the field-12 code, while the file checker
// on the same reference data accepts it; once the list has the kind, the import takes it too.
TEST_F(ImportD1Test, KindsOutsideTheYearsListAreRefusedThoughAFileMayHaveThem) {
  // The rule rows of kind 01 for kind 94, so that only the list decides.
  for (const char* table :
       {"VT01_201901_1", "VT01_201901_2", "VT01_202001_1", "VT01_202001_2", "VT02_201901"}) {
    // Kind 01's rule rows are copied under kind 94 through a temporary table in each of the five
    // tables. This leaves 94 differing from 01 only by its absence from the code list.
    db_.ExecuteScript(std::string("CREATE TEMP TABLE t AS SELECT * FROM ") + table +
                      " WHERE C12 = '01'; UPDATE t SET C12 = '94'; INSERT INTO " + table +
                      " SELECT * FROM t; DROP TABLE t;");
  }
  db_.Execute("INSERT INTO NOT_NULL (C31) VALUES ('94')");  // fields 31 to 33 apply to it
  // Precondition: the code list that is extended for 94 later must not have it yet.
  ASSERT_TRUE(db_.Scalar("SELECT 1 FROM CELL120_201901 WHERE C120 = '94'").IsNull());

  ReferenceCache cache(db_);
  D1FileReader file(cache, 2026);
  file.Load(
      test::File({test::Line(test::With(test::Valid2021(), {{"MONTH", "7"}, {"C12", "94"}}))}));
  while (file.ProcessBatch()) {
  }
  ASSERT_EQ(file.Records().size(), 1u);
  // The file reader accepts the kind-94 record with no codes at all.
  EXPECT_EQ(file.Records()[0].codes.List(), std::vector<int>{});
  // The shared check, with and without the list alone.
  for (const bool listed_only : {false, true}) {
    D1RecordChecker checker(cache, 2026);
    // With listed_only set, the C12 check goes by the year's list alone and gives 75 for 94, while
    // 01 still passes. Without it, 94 passes too.
    checker.SetListedKindsOnly(listed_only);
    CheckedRecord record;
    checker.BeginRecord(record);
    checker.CheckRecordField(D1FileField::kMonth, "7");
    checker.CheckRecordField(D1FileField::kYear, "2021");
    checker.LoadCodeLists(2021, 7);
    EXPECT_EQ(checker.CheckRecordField(D1FileField::kC12, "94"), listed_only ? 75 : 0);
    EXPECT_EQ(checker.CheckRecordField(D1FileField::kC12, "01"), 0);
  }

  // July 2021 of kinds 01 and 94.
  DbfRow kind01 = Declaration("1"), kind94 = Declaration("1");
  // Index 1 is MES and index 3 is WID, so both rows become July and the second becomes kind 94.
  kind01[1] = kind94[1] = "7";
  kind94[3] = "94";
  // OSIG1 from SetUp is rewritten with one person and the two July declarations.
  MakeFolder("OSIG1", "121082521", "ЕНЕРГО СТРОЙ ООД", {{"1", "8001011236", "ИВАНОВ", "ИП", "0"}},
             {kind01, kind94});
  auto screen = Screen();
  ASSERT_TRUE(screen->Import({0}));
  // Only the kind-94 declaration counts as stored with an error.
  EXPECT_EQ(screen->counts().inserted_with_error, 1);
  auto verdicts = [&] {
    std::vector<std::string> out;
    Recordset rs = db_.Query("SELECT C12, ERROR_C FROM TARV1 ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) out.push_back(rs.Text("C12") + ":" + rs.Text("ERROR_C"));
    return out;
  };
  // The refused kind is not stored, as a field that fails its rule.
  EXPECT_EQ(verdicts(), (std::vector<std::string>{"01:", ":1"}));

  db_.Execute("INSERT INTO CELL120_201901 (C120, NAME) VALUES ('94', 'Вид')");
  prompter_.answers = {Answer::kYes};  // the employer replaced; its declarations come again
  ASSERT_TRUE(screen->Import({0}));
  // Two more rows follow the first two. With 94 now in the list, both are stored without error and
  // the kind is kept.
  EXPECT_EQ(verdicts(), (std::vector<std::string>{"01:", ":1", "01:", "94:"}));
}

// A missing or damaged file of the second folder, met after the first folder has replaced an
// employer and persons and added declarations: the import stops with a Bulgarian message
// naming the file, and the database keeps exactly the rows it held.
TEST_F(ImportD1Test, AMissingOrDamagedFileLeavesTheDatabaseAsItWas) {
  // A first import of OSIG1 sets up the rows that every failing import below must leave untouched.
  ASSERT_TRUE(Screen()->Import({0}));
  // The changed employer name reveals whether a later replacement of that employer survived the
  // failure.
  db_.Execute("UPDATE EMPLOYER SET NAME = 'СТАРО ИМЕ'");
  // The report of this import is removed so that the test can show a failed import writes none.
  ASSERT_TRUE(fs::remove(out_ + "/Report_ImportD1.txt"));
  const std::string osig2 = src_ + "/OSIG2/";
  enum class Damage { kRemove, kEmpty, kGarbage, kCut };
  struct Case {
    const char* file;  // as on disk
    Damage damage;
    std::string message;
  };
  const std::string cut = " не може да бъде прочетен.";
  // The missing-file message spells the name EMPLOYED.DBF, while the other messages use the name
  // as it is on disk. Each case damages one of OSIG2's four files in one way.
  const std::vector<Case> cases = {
      {"EMPLOYED.dbf", Damage::kRemove, "Файлът " + osig2 + "EMPLOYED.DBF липсва."},
      {"EMPLOYED.dbf", Damage::kCut, "Редът 1 на файла " + osig2 + "EMPLOYED.dbf" + cut},
      {"employee.dbf", Damage::kGarbage, "Файлът " + osig2 + "employee.dbf не е таблица на dBASE."},
      {"employee.dbf", Damage::kCut, "Редът 1 на файла " + osig2 + "employee.dbf" + cut},
      {"EMPLOYER.dbf", Damage::kEmpty, "Файлът " + osig2 + "EMPLOYER.dbf не е таблица на dBASE."},
      {"EMPLOYEN.dbf", Damage::kCut, "Редът 1 на файла " + osig2 + "EMPLOYEN.dbf" + cut},
  };
  const char* tables[] = {"EMPLOYER", "PEOPLE", "TARV1"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // OSIG2 is written afresh in each round, so each case damages only its one file.
    MakeFolder("OSIG2", "131058764", "ТЕХНОСТРОЙ ООД", {{"7", "8001011236", "ИВАНОВ", "ИП", "0"}},
               {Declaration("7")});
    const std::string file = osig2 + c.file;
    ASSERT_TRUE(fs::exists(file));
    // kEmpty leaves a zero-byte file and kGarbage leaves 2000 bytes of 'z'. kCut uses the helper
    // that cuts the table inside row 1, which the row-1 messages expect.
    switch (c.damage) {
      case Damage::kRemove:
        fs::remove(file);
        break;
      case Damage::kEmpty:
        test::WriteFileBytes(file, "");
        break;
      case Damage::kGarbage:
        test::WriteFileBytes(file, std::string(2000, 'z'));
        break;
      case Damage::kCut:
        test::CutDbfInsideFirstRow(file);
        break;
    }
    // The row counts of the three tables are taken before the import, for comparison after it
    // fails.
    std::vector<long long> before;
    for (const char* t : tables) before.push_back(Count(t));
    auto screen = Screen();
    // The first folder's employer replaced, its persons replaced.
    prompter_.answers = {Answer::kYes, Answer::kYesToAll};
    prompter_.messages.clear();
    // Import reports failure. The row counts, the old employer name and a read count of 0 show
    // that all the work done for OSIG1 was undone.
    EXPECT_FALSE(screen->Import({0, 1}));
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Count(tables[i]), before[i]) << tables[i];
    EXPECT_EQ(db_.Scalar("SELECT NAME FROM EMPLOYER").AsText(), "СТАРО ИМЕ");
    EXPECT_EQ(screen->counts().read, 0);
    ASSERT_FALSE(prompter_.messages.empty());
    EXPECT_EQ(prompter_.messages.back().text, c.message);
    EXPECT_EQ(prompter_.messages.back().caption, "Декларация Обр.1");
    // A failed import writes no report.
    EXPECT_FALSE(fs::exists(out_ + "/Report_ImportD1.txt"));
  }
  // After all six failures, TARV1 still holds only the two rows of the first import.
  EXPECT_EQ(Count("TARV1"), 2);
}

TEST_F(ImportD1Test, AnIndexThatCannotBeReadIsShownWithThePathCaption) {
  // Four ways an index fails to open: missing, not dBASE, lacking the BULSTAT field, or cut inside
  // its first row. Each must give one message with the path caption.
  test::WriteFileBytes(dir_.File("bad.dbf"), "не е dBASE");
  test::WriteDbf(dir_.File("other.dbf"), {{"EIK", 'C', 13}}, {{"121082521"}});
  // The working index is copied and then cut, so its only damage lies inside the first row.
  fs::copy_file(src_ + "/DB_OSIG.dbf", dir_.File("cut.dbf"));
  test::CutDbfInsideFirstRow(dir_.File("cut.dbf"));
  const std::pair<std::string, std::string> cases[] = {
      {dir_.File("none.dbf"), "Файлът " + dir_.File("none.dbf") + " липсва."},
      {dir_.File("bad.dbf"), "Файлът " + dir_.File("bad.dbf") + " не е таблица на dBASE."},
      {dir_.File("other.dbf"), "Във файла " + dir_.File("other.dbf") + " липсва полето BULSTAT."},
      {dir_.File("cut.dbf"),
       "Редът 1 на файла " + dir_.File("cut.dbf") + " не може да бъде прочетен."}};
  for (const auto& [path, message] : cases) {
    // A fresh screen is made for each case so no rows carry over from an earlier open. CanImport
    // must be false after a failed open.
    CImportD1Dlg screen(*doc_, prompter_);
    prompter_.messages.clear();
    EXPECT_FALSE(screen.OpenIndex(path)) << path;
    EXPECT_FALSE(screen.CanImport());
    ASSERT_EQ(prompter_.messages.size(), 1u) << path;
    EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1 - Некоректен път");
    EXPECT_EQ(prompter_.messages[0].text, message);
  }
}

}  // namespace
}  // namespace tarv
