// Import of form 3 data of the older programs: the Windows program's OSIGR.MDB and TARV3.MDB
// (the project's fixtures) and the DOS program's dBASE files, with the checks of the D3 file,
// the questions for existing employers, persons and rows, the appended report, and an import
// that fails leaving the database exactly as it was.
#include "form3/import_d3.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/dbf_fixture.h"
#include "support/test_support.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

// EMPLOYEE of the DOS data.
const std::vector<test::DbfColumn> kDosEmployeeColumns = {
    {"EGN", 'C', 10},      {"FAMILY", 'C', 30}, {"INIC", 'C', 2},    {"FLAGCH", 'N', 1},
    {"VID", 'N', 2},       {"MES", 'N', 2},     {"GOD", 'N', 4},     {"KOR", 'N', 1},
    {"DEN1", 'N', 2},      {"DEN2", 'N', 2},    {"SPB", 'N', 10, 2}, {"SRB", 'N', 6, 2},
    {"DATE_ENTER", 'D', 8}};

// Each test gets a fresh schema database with kinds 01 and 58 from 200801, a CTARV1Doc whose
// settings set DATA to the temp folder and DOUT to its out folder, where the import report goes,
// and the import screen with 2026 as the current year.
class ImportD3Test : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CreateSchemaDatabase(db_, dir_.File("VIDUZA.MDB"));
    // The kinds of 2008-2009 the fixture's rows use.
    db_.Execute(
        "INSERT INTO VIDOSIGR (N_DATE, C120, NAME, PROCVN, S_MAX) VALUES "
        "('200801', '01', 'Вид 01', '12.8', '-1'), ('200801', '58', 'Вид 58', '12.8', '-1')");
    out_ = dir_.File("out");
    fs::create_directories(out_);
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir_.path()}, {"DOUT", out_}};
    doc_ = CTARV1Doc::Create(db_, settings);
    screen_ = std::make_unique<CImportD3Dlg>(*doc_, prompter_);
    screen_->SetCurrentYear(2026);
  }
  // Counts the rows of a named table; the failure cases compare these counts before and after.
  long long Count(const std::string& table) {
    return db_.Scalar("SELECT count(*) FROM " + table).AsInt();
  }
  // Joins with '|' the EIK, kind, year, K_KOR, days from and to, income, percent and ERROR_C of
  // the first TARV3 row, by ID, for that EGN and month; returns "none" when there is no such row.
  std::string Row(const std::string& egn, const std::string& month) {
    Recordset rs = db_.Query(
        "SELECT * FROM TARV3 WHERE EGN = ? AND MONTH = ? ORDER BY ID", {egn, month});
    if (rs.IsEOF()) return "none";
    return rs.Text("EIK") + "|" + rs.Text("C5") + "|" + rs.Text("YEAR") + "|" + rs.Text("K_KOR") +
           "|" + rs.Text("C9") + "|" + rs.Text("C10") + "|" + rs.Text("C11") + "|" +
           rs.Text("C12") + "|" + rs.Text("ERROR_C");
  }
  // The counts are compared in a fixed order: new employers, read, inserted, inserted with error,
  // replaced, skipped.
  void ExpectCounts(const ImportCounts& c, std::vector<int> expected) {
    EXPECT_EQ((std::vector<int>{c.new_employers, c.read, c.inserted, c.inserted_with_error,
                                c.replaced, c.skipped}),
              expected);
  }

  // OSIGR.DBF in `src` with two insurers in the sub-folders F1 and F2; F1 holds two rows.
  static void WriteDosData(const std::string& src) {
    // Only F1 gets a folder. The F2 insurer's EMPLOYEE.DBF is absent unless a test writes it,
    // which the first failure case relies on.
    fs::create_directories(src + "/F1");
    test::WriteDbf(src + "/OSIGR.DBF",
                   {{"BULSTAT", 'C', 13},
                    {"NAME", 'C', 60},
                    {"CITY", 'C', 30},
                    {"ADRES", 'C', 60},
                    {"ID", 'C', 8}},
                   {{"131058764", "ТЕХНОСТРОЙ ООД", "СОФИЯ", "УЛ. ОБОРИЩЕ 15", "F1"},
                    {"000601780", "ДИРЕКЦИЯ", "ПЛОВДИВ", std::nullopt, "F2"}});
    test::WriteDbf(src + "/F1/EMPLOYEE.DBF", kDosEmployeeColumns,
                   {{"7503124840", "ГЕОРГИЕВ", "ИП", "0", "1", "3", "2009", "0", "1", "31", "420",
                     "12.8", "20100305"},
                    {"1004671010", "КОВАЛЕНКО", "ОВ", "2", "1", "3", "2009", "0", "5", "20",
                     "310.5", "12.8", std::nullopt}});
  }

  test::TempDir dir_;
  Database db_;
  std::string out_;
  std::unique_ptr<CTARV1Doc> doc_;
  test::ScriptedPrompter prompter_;
  std::unique_ptr<CImportD3Dlg> screen_;
};

// Importing all four insurers of the fixture asks three questions, one per scripted answer, in
// order.
TEST_F(ImportD3Test, WindowsFilesImportEveryInsurerWithTheFixtureCounts) {
  ASSERT_TRUE(screen_->OpenWindowsRegister(test::TestDataDir() + "/legacy/OSIGR.MDB"));
  EXPECT_EQ(screen_->mode(), CImportD3Dlg::Mode::kWindows);
  ASSERT_EQ(screen_->rows().size(), 4u);
  EXPECT_EQ(screen_->rows()[2].BULSTAT, "0001332530128");
  EXPECT_EQ(screen_->rows()[0].NAME, "ТЕХНОСТРОЙ ООД");
  // P1 again (person, then her declaration: replaced), P11 again (person kept).
  prompter_.answers = {Answer::kYes, Answer::kYes, Answer::kNo};
  ASSERT_TRUE(screen_->Import({0, 1, 2, 3}));
  // Rows 4, 5 and 8 carry errors; row 3 replaces row 1; row 10 has no insurer in OSIGR.
  ExpectCounts(screen_->counts(), {4, 9, 8, 3, 1, 0});
  // Eight inserts plus one replacement in place leave eight TARV3 rows; PEOPLE ends with seven
  // persons.
  EXPECT_EQ(Count("EMPLOYER"), 4);
  EXPECT_EQ(Count("TARV3"), 8);
  EXPECT_EQ(Count("PEOPLE"), 7);

  // Rows with a problem are still stored and carry ERROR_C 1: here those with K_KOR 3, days 20 to
  // 10, and an empty percent. The kind 58 row keeps days 00.
  EXPECT_EQ(Row("7503124840", "03"), "131058764|01|2009|0|01|31|450|12.8|");
  // FLAG comes out -1 for 1004671010 and 0 for 7109305265, whose TYPE_IDENT stays NULL.
  EXPECT_EQ(db_.Scalar("SELECT FLAG FROM PEOPLE WHERE EGN = '1004671010'").AsInt(), -1);
  EXPECT_EQ(db_.Scalar("SELECT FLAG FROM PEOPLE WHERE EGN = '7109305265'").AsInt(), 0);
  EXPECT_TRUE(db_.Scalar("SELECT TYPE_IDENT FROM PEOPLE WHERE EGN = '7109305265'").IsNull());
  EXPECT_EQ(Row("8211050290", "03"), "131058764|01|2009|3|01|31|420|12.8|1");
  EXPECT_EQ(Row("8706140421", "03"), "131058764|01|2009|0|20|10|150|12.8|1");
  EXPECT_EQ(Row("9002081179", "04"), "000601780|58|2009|0|00|00|240|12.8|");
  EXPECT_EQ(Row("9002081179", "02"), "000601780|01|2008|0|01|29|380|12.8|");
  EXPECT_EQ(Row("7109305265", "04"), "000601780|01|2009|1|01|30|123456.78||1");
  EXPECT_EQ(Row("8511177639", "12"), "0001332530128|01|2009|0|01|31|500|12.8|");
  EXPECT_EQ(Row("8706140421", "05"), "none");

  // Names cut to what the register holds; a NULL address or city stays empty.
  EXPECT_EQ(db_.Scalar("SELECT length(NAME) || ',' || length(ADDRES) FROM EMPLOYER WHERE EIK = "
                       "'000601780'").AsText(),
            "49,49");
  EXPECT_EQ(db_.Scalar("SELECT CITY FROM EMPLOYER WHERE EIK = '0001332530128'").AsText(),
            "С. ДЕБЕЛЕЦ, ОБЩИНА ВЕЛИК");  // 24 characters
  EXPECT_EQ(db_.Scalar("SELECT ADDRES FROM EMPLOYER WHERE EIK = '0001332530128'").AsText(), "");

  // Each question names the EGN and has its own text for a person or a declaration; the four new
  // employers cause none.
  const std::vector<std::string> questions = prompter_.Texts();
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_EQ(questions[0], "Вече има лице с това ЕГН:7503124840! Искате ли да ги замените?");
  EXPECT_EQ(questions[1], "Вече има декларация с това ЕГН:7503124840! Искате ли да ги замените?");
  EXPECT_EQ(questions[2], "Вече има лице с това ЕГН:9002081179! Искате ли да ги замените?");
}

// With 131058764 already in EMPLOYER, the first question is about the employer: its text holds a
// CRLF and its caption is that of forms 1 and 6. kNo keeps the stored NAME and ADDRES. The other
// two answers go to the later questions, and the run reads 5, inserts 4 of which 2 have errors,
// and skips 1.
TEST_F(ImportD3Test, ExistingEmployerKeptOnNoAndRowsSkippedWithNoToAll) {
  db_.Execute("INSERT INTO EMPLOYER (EIK, NAME, ADDRES) VALUES ('131058764', "
              "'ТЕХНОСТРОЙ ЕООД', 'УЛ. НОВА 1')");
  ASSERT_TRUE(screen_->OpenWindowsRegister(test::TestDataDir() + "/legacy/OSIGR.MDB"));
  prompter_.answers = {Answer::kNo, Answer::kNoToAll, Answer::kNoToAll};
  ASSERT_TRUE(screen_->Import({0}));
  EXPECT_EQ(prompter_.messages.at(0).text,
            "Вече има фирма с ЕИК = 131058764!\r\nИскате ли да ги замените?");
  EXPECT_EQ(prompter_.messages.at(0).caption, "Декларация Обр.1 и 6");
  EXPECT_EQ(db_.Scalar("SELECT NAME || '|' || ADDRES FROM EMPLOYER").AsText(),
            "ТЕХНОСТРОЙ ЕООД|УЛ. НОВА 1");
  ExpectCounts(screen_->counts(), {0, 5, 4, 2, 0, 1});

  // Again: every row exists; "Не за всички" at the first keeps them all without asking again.
  prompter_.answers = {Answer::kNo, Answer::kNoToAll, Answer::kNoToAll};
  // Messages are cleared so that three questions are counted for the second run alone; every row
  // now exists, so all five are skipped and TARV3 keeps four.
  prompter_.messages.clear();
  ASSERT_TRUE(screen_->Import({0}));
  ExpectCounts(screen_->counts(), {0, 5, 0, 0, 0, 5});
  EXPECT_EQ(prompter_.messages.size(), 3u);
  EXPECT_EQ(Count("TARV3"), 4);

  // The log holds both runs, each a time line and its counts, in Windows-1251.
  const std::string log = Cp1251ToUtf8(test::ReadFileBytes(out_ + "/Report_ImportD3.txt"));
  const std::string first =
      "\r\nИмпортирана е информация за 0 осигурители!\r\nПрочетени са 5 Декларации Обр.3, от "
      "които:\r\nЗаписани са 4, от които 2 са грешни;\r\nЪпдейтна ти са 0 записи;\r\n"
      "Пропуснати са 1 запис.\r\n\r\n";
  const std::string second =
      "\r\nИмпортирана е информация за 0 осигурители!\r\nПрочетени са 5 Декларации Обр.3, от "
      "които:\r\nЗаписани са 0, от които 0 са грешни;\r\nЪпдейтна ти са 0 записи;\r\n"
      "Пропуснати са 5 запис.\r\n\r\n";
  ASSERT_EQ(log.size(), 16 + first.size() + 16 + second.size());
  EXPECT_EQ(log.substr(16, first.size()), first);
  EXPECT_EQ(log.substr(16 + first.size() + 16), second);
  EXPECT_EQ(log[4], '/');
  EXPECT_EQ(log[16 + first.size() + 4], '/');
}

// In the DOS register the folder column links each insurer to its sub-folder. Importing insurer 0
// adds one new employer and inserts both F1 rows without a question.
TEST_F(ImportD3Test, DosFilesImportWithDateEnter) {
  const std::string src = dir_.File("dos");
  WriteDosData(src);
  ASSERT_TRUE(screen_->OpenDosRegister(src + "/OSIGR.DBF"));
  EXPECT_EQ(screen_->rows().at(1).folder, "F2");
  ASSERT_TRUE(screen_->Import({0}));
  ExpectCounts(screen_->counts(), {1, 2, 2, 0, 0, 0});
  EXPECT_EQ(db_.Scalar("SELECT FAMILY FROM PEOPLE WHERE EGN = '1004671010'").AsText(), "КОВАЛЕНКО");
  // DATE_ENTER 20100305 becomes 2010/03/05 00:00; the row without DATE_ENTER still gets a
  // 16-character DATE_CREATE.
  EXPECT_EQ(db_.Scalar("SELECT DATE_CREATE FROM TARV3 WHERE EGN = '7503124840'").AsText(),
            "2010/03/05 00:00");
  EXPECT_EQ(db_.Scalar("SELECT length(DATE_CREATE) FROM TARV3 WHERE EGN = '1004671010'").AsInt(),
            16);
}

// A missing or damaged source met while importing, on a database that holds rows: the import
// stops with a Bulgarian message naming the file, and the database keeps exactly the rows it
// held (in the DOS data after the first insurer has replaced the employer and the person).
TEST_F(ImportD3Test, AMissingOrDamagedSourceLeavesTheDatabaseAsItWas) {
  // The seeded rows use the EIK 131058764 and the EGN 7503124840 of insurer 0, so the import meets
  // them and can change them before the broken source stops it.
  db_.Execute("INSERT INTO EMPLOYER (EIK, NAME) VALUES ('131058764', 'СТАРО ИМЕ')");
  db_.Execute("INSERT INTO PEOPLE (EGN, FAMILY) VALUES ('7503124840', 'СТАРО')");
  db_.Execute(
      "INSERT INTO TARV3 (EIK, C5, MONTH, YEAR, K_KOR, EGN, C11) VALUES ('131058764', '01', "
      "'03', '2009', '0', '7503124840', 100)");
  const std::string dos = dir_.File("dos"), win = dir_.File("win");
  WriteDosData(dos);
  fs::create_directories(win);
  fs::copy_file(test::TestDataDir() + "/legacy/OSIGR.MDB", win + "/OSIGR.MDB");
  // The fixture's TARV3.MDB bytes are kept so the cases can write cut copies of it.
  const std::string tarv3 = test::ReadFileBytes(test::TestDataDir() + "/legacy/TARV3.MDB");
  const std::string employee = dos + "/F2/EMPLOYEE.dbf";
  // Writes one valid row to F2's EMPLOYEE table; some damage steps then overwrite or cut it.
  auto second_insurer = [&] {
    fs::create_directories(dos + "/F2");
    test::WriteDbf(employee, kDosEmployeeColumns,
                   {{"9002081179", "НИКОЛОВА", "ДА", "0", "1", "4", "2009", "0", "1", "30", "240",
                     "12.8", std::nullopt}});
  };
  const std::string no_access =
      "Файлът " + win + "/TARV3.MDB липсва или не е база данни на Access.";
  // Each case has a name for SCOPED_TRACE, picks the DOS or the Windows register, damages the
  // source, and gives the exact message expected.
  struct Case {
    const char* what;
    bool windows;
    std::function<void()> damage;
    std::string message;
  };
  // The DOS cases find F2's EMPLOYEE absent, filled with 3000 bytes of 'z', or cut inside its
  // first row. The Windows cases give one Access message for a missing, garbage or empty
  // TARV3.MDB. A copy cut in half fails reading EMPLOYEE. Dropping the last 3 × 4096 bytes yields
  // 0 of 10 rows.
  const std::vector<Case> cases = {
      {"DOS folder missing", false, [] {}, "Файлът " + dos + "/F2/EMPLOYEE.DBF липсва."},
      {"DOS table of garbage", false,
       [&] {
         second_insurer();
         test::WriteFileBytes(employee, std::string(3000, 'z'));
       },
       "Файлът " + employee + " не е таблица на dBASE."},
      {"DOS table cut", false,
       [&] {
         second_insurer();
         test::CutDbfInsideFirstRow(employee);
       },
       "Редът 1 на файла " + employee + " не може да бъде прочетен."},
      {"TARV3.MDB missing", true, [] {}, no_access},
      {"TARV3.MDB of garbage", true,
       [&] { test::WriteFileBytes(win + "/TARV3.MDB", std::string(8192, 'z')); }, no_access},
      {"TARV3.MDB empty", true, [&] { test::WriteFileBytes(win + "/TARV3.MDB", ""); }, no_access},
      {"TARV3.MDB cut in half", true,
       [&] { test::WriteFileBytes(win + "/TARV3.MDB", tarv3.substr(0, tarv3.size() / 2)); },
       "Таблицата EMPLOYEE на файла " + win + "/TARV3.MDB не може да бъде прочетена."},
      // The table's definition whole, its rows on the pages cut off.
      {"TARV3.MDB without its last pages", true,
       [&] { test::WriteFileBytes(win + "/TARV3.MDB", tarv3.substr(0, tarv3.size() - 3 * 4096)); },
       "Таблицата EMPLOYEE на файла " + win + "/TARV3.MDB е повредена: прочетени са 0 от 10 реда."},
  };
  const char* tables[] = {"EMPLOYER", "PEOPLE", "TARV3"};
  // Each case starts with F2 and TARV3.MDB removed, so only its damage decides what exists; the
  // counts are taken after the register opens.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dos + "/F2");
    fs::remove(win + "/TARV3.MDB");
    c.damage();
    ASSERT_TRUE(c.windows ? screen_->OpenWindowsRegister(win + "/OSIGR.MDB")
                          : screen_->OpenDosRegister(dos + "/OSIGR.DBF"));
    std::vector<long long> before;
    for (const char* t : tables) before.push_back(Count(t));
    // The employer replaced, the person replaced.
    prompter_.answers = {Answer::kYes, Answer::kYes};
    prompter_.messages.clear();
    EXPECT_FALSE(screen_->Import({0, 1}));
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Count(tables[i]), before[i]) << tables[i];
    EXPECT_EQ(db_.Scalar("SELECT NAME FROM EMPLOYER").AsText(), "СТАРО ИМЕ");
    EXPECT_EQ(db_.Scalar("SELECT FAMILY FROM PEOPLE").AsText(), "СТАРО");
    EXPECT_EQ(db_.Scalar("SELECT C11 FROM TARV3").AsText(), "100");
    // After a failed import every count reads zero and no report file exists.
    ExpectCounts(screen_->counts(), {0, 0, 0, 0, 0, 0});
    ASSERT_FALSE(prompter_.messages.empty());
    EXPECT_EQ(prompter_.messages.back().text, c.message);
    EXPECT_EQ(prompter_.messages.back().caption, "Декларация Обр.3");
    EXPECT_FALSE(fs::exists(out_ + "/Report_ImportD3.txt"));
  }
}

// Each failed open leaves nothing to import: bytes that are not Access, an Access file without the
// register (the fixture's TARV3.MDB), a missing DBF, a garbage DBF, and a DBF cut inside its first
// row. DOS failures use the caption ending in "Некоректен път", and five messages in all are
// shown, one per failure.
TEST_F(ImportD3Test, UnreadableRegistersLeaveTheListEmpty) {
  test::WriteFileBytes(dir_.File("OSIGR.MDB"), "не е Access");
  EXPECT_FALSE(screen_->OpenWindowsRegister(dir_.File("OSIGR.MDB")));
  EXPECT_EQ(prompter_.messages.back().caption, "Декларация Обр.3");
  EXPECT_FALSE(screen_->OpenWindowsRegister(test::TestDataDir() + "/legacy/TARV3.MDB"));
  EXPECT_FALSE(screen_->OpenDosRegister(dir_.File("OSIGR.DBF")));
  EXPECT_EQ(prompter_.messages.back().caption, "Декларация Обр.3 - Некоректен път");
  // A register of garbage, and one cut inside its first row.
  test::WriteFileBytes(dir_.File("OSIGR.DBF"), std::string(3000, 'z'));
  EXPECT_FALSE(screen_->OpenDosRegister(dir_.File("OSIGR.DBF")));
  EXPECT_EQ(prompter_.messages.back().text,
            "Файлът " + dir_.File("OSIGR.DBF") + " не е таблица на dBASE.");
  WriteDosData(dir_.File("dos"));
  test::CutDbfInsideFirstRow(dir_.File("dos/OSIGR.dbf"));
  EXPECT_FALSE(screen_->OpenDosRegister(dir_.File("dos/OSIGR.DBF")));
  EXPECT_EQ(prompter_.messages.back().text,
            "Редът 1 на файла " + dir_.File("dos/OSIGR.DBF") + " не може да бъде прочетен.");
  EXPECT_EQ(prompter_.messages.back().caption, "Декларация Обр.3 - Некоректен път");
  EXPECT_FALSE(screen_->CanImport());
  EXPECT_EQ(prompter_.messages.size(), 5u);
}

}  // namespace
}  // namespace tarv
