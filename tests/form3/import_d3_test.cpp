// Import of form 3 data of the older programs: the Windows program's OSIGR.MDB and TARV3.MDB
// (the project's fixtures) and the DOS program's dBASE files, with the checks of the D3 file,
// the questions for existing employers, persons and rows, the appended report, and an import
// that fails leaving the database exactly as it was.
#include "form3/import_d3.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/dbf_fixture.h"
#include "support/test_support.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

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
  long long Count(const std::string& table) {
    return db_.Scalar("SELECT count(*) FROM " + table).AsInt();
  }
  std::string Row(const std::string& egn, const std::string& month) {
    Recordset rs = db_.Query(
        "SELECT * FROM TARV3 WHERE EGN = ? AND MONTH = ? ORDER BY ID", {egn, month});
    if (rs.IsEOF()) return "none";
    return rs.Text("EIK") + "|" + rs.Text("C5") + "|" + rs.Text("YEAR") + "|" + rs.Text("K_KOR") +
           "|" + rs.Text("C9") + "|" + rs.Text("C10") + "|" + rs.Text("C11") + "|" +
           rs.Text("C12") + "|" + rs.Text("ERROR_C");
  }
  void ExpectCounts(const ImportCounts& c, std::vector<int> expected) {
    EXPECT_EQ((std::vector<int>{c.new_employers, c.read, c.inserted, c.inserted_with_error,
                                c.replaced, c.skipped}),
              expected);
  }

  test::TempDir dir_;
  Database db_;
  std::string out_;
  std::unique_ptr<CTARV1Doc> doc_;
  test::ScriptedPrompter prompter_;
  std::unique_ptr<CImportD3Dlg> screen_;
};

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
  EXPECT_EQ(Count("EMPLOYER"), 4);
  EXPECT_EQ(Count("TARV3"), 8);
  EXPECT_EQ(Count("PEOPLE"), 7);

  EXPECT_EQ(Row("7503124840", "03"), "131058764|01|2009|0|01|31|450|12.8|");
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

  const std::vector<std::string> questions = prompter_.Texts();
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_EQ(questions[0], "Вече има лице с това ЕГН:7503124840! Искате ли да ги замените?");
  EXPECT_EQ(questions[1], "Вече има декларация с това ЕГН:7503124840! Искате ли да ги замените?");
  EXPECT_EQ(questions[2], "Вече има лице с това ЕГН:9002081179! Искате ли да ги замените?");
}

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

TEST_F(ImportD3Test, DosFilesImportWithDateEnterAndAFailureChangesNothing) {
  const std::string src = dir_.File("dos");
  fs::create_directories(src + "/F1");
  test::WriteDbf(src + "/OSIGR.DBF",
                 {{"BULSTAT", 'C', 13}, {"NAME", 'C', 60}, {"CITY", 'C', 30},
                  {"ADRES", 'C', 60}, {"ID", 'C', 8}},
                 {{"131058764", "ТЕХНОСТРОЙ ООД", "СОФИЯ", "УЛ. ОБОРИЩЕ 15", "F1"},
                  {"000601780", "ДИРЕКЦИЯ", "ПЛОВДИВ", std::nullopt, "F2"}});
  const std::vector<test::DbfColumn> columns = {
      {"EGN", 'C', 10}, {"FAMILY", 'C', 30}, {"INIC", 'C', 2},   {"FLAGCH", 'N', 1},
      {"VID", 'N', 2},  {"MES", 'N', 2},     {"GOD", 'N', 4},    {"KOR", 'N', 1},
      {"DEN1", 'N', 2}, {"DEN2", 'N', 2},    {"SPB", 'N', 10, 2}, {"SRB", 'N', 6, 2},
      {"DATE_ENTER", 'D', 8}};
  test::WriteDbf(src + "/F1/EMPLOYEE.DBF", columns,
                 {{"7503124840", "ГЕОРГИЕВ", "ИП", "0", "1", "3", "2009", "0", "1", "31", "420",
                   "12.8", "20100305"},
                  {"1004671010", "КОВАЛЕНКО", "ОВ", "2", "1", "3", "2009", "0", "5", "20", "310.5",
                   "12.8", std::nullopt}});

  // The second insurer's folder is missing: nothing of the first stays either.
  ASSERT_TRUE(screen_->OpenDosRegister(src + "/OSIGR.DBF"));
  EXPECT_EQ(screen_->rows().at(1).folder, "F2");
  EXPECT_FALSE(screen_->Import({0, 1}));
  EXPECT_EQ(Count("EMPLOYER"), 0);
  EXPECT_EQ(Count("PEOPLE"), 0);
  EXPECT_EQ(Count("TARV3"), 0);
  EXPECT_EQ(prompter_.messages.back().caption, "Декларация Обр.3");
  EXPECT_FALSE(fs::exists(out_ + "/Report_ImportD3.txt"));

  ASSERT_TRUE(screen_->Import({0}));
  ExpectCounts(screen_->counts(), {1, 2, 2, 0, 0, 0});
  EXPECT_EQ(db_.Scalar("SELECT FAMILY FROM PEOPLE WHERE EGN = '1004671010'").AsText(),
            "КОВАЛЕНКО");
  EXPECT_EQ(db_.Scalar("SELECT DATE_CREATE FROM TARV3 WHERE EGN = '7503124840'").AsText(),
            "2010/03/05 00:00");
  EXPECT_EQ(db_.Scalar("SELECT length(DATE_CREATE) FROM TARV3 WHERE EGN = '1004671010'").AsInt(),
            16);
}

TEST_F(ImportD3Test, UnreadableRegistersLeaveTheListEmpty) {
  test::WriteFileBytes(dir_.File("OSIGR.MDB"), "не е Access");
  EXPECT_FALSE(screen_->OpenWindowsRegister(dir_.File("OSIGR.MDB")));
  EXPECT_EQ(prompter_.messages.back().caption, "Декларация Обр.3");
  EXPECT_FALSE(screen_->OpenWindowsRegister(test::TestDataDir() + "/legacy/TARV3.MDB"));
  EXPECT_FALSE(screen_->OpenDosRegister(dir_.File("OSIGR.DBF")));
  EXPECT_EQ(prompter_.messages.back().caption, "Декларация Обр.3 - Некоректен път");
  EXPECT_FALSE(screen_->CanImport());
  EXPECT_EQ(prompter_.messages.size(), 3u);
}

}  // namespace
}  // namespace tarv
