// The screen "Четене от файл Обр.1" without a window: reading with its messages, Report.txt
// and its notes, the findings and Report_Errors.txt, "Изчисли" and "Импорт".
#include <gtest/gtest.h>

#include <filesystem>

#include "app/install.h"
#include "form1/check_d1.h"
#include "form1/d1_file_lines.h"
#include "support/test_support.h"

namespace tarv::test {
namespace {
namespace fs = std::filesystem;

// Each test gets a fresh temporary folder holding a newly built VIDUZA.MDB, opened in db_, and an
// "out" subfolder that the settings name as DOUT; every report the screen writes is read back from
// out_.
class CheckD1Screen : public ::testing::Test {
 protected:
  // The database must be built before Open, and the out folder created so reports have a place to
  // go; FailuresAreShownAndLeaveNothingHalfDone points the screen at a missing folder to show the
  // other case.
  void SetUp() override {
    BuildNewDatabase(dir_.File("VIDUZA.MDB"), DataDir());
    db_.Open(dir_.File("VIDUZA.MDB"));
    out_ = dir_.File("out");
    fs::create_directories(out_);
  }

  // The settings are marked opened, with DATA at the temporary folder and DOUT at out_; the IMPORT
  // key is added only when import is true, and that key is all that separates
  // ImportStoresEveryRecordAndItsPerson from ImportNeedsTheInstallationsLeave.
  std::unique_ptr<CTARV1Doc> Doc(bool import) {
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir_.path()}, {"DOUT", out_}};
    if (import) settings.values["IMPORT"] = "";
    return CTARV1Doc::Create(db_, settings);
  }

  // Reads the lines as a file through the screen.
  std::unique_ptr<CCheckD1Dlg> ReadFile(const std::vector<std::string>& lines,
                                        bool import = false) {
    // The document is kept in doc_ rather than a local, because the screen is built from *doc_ and
    // the document then lives until the test ends.
    doc_ = Doc(import);
    auto screen = std::make_unique<CCheckD1Dlg>(*doc_, prompter_);
    // Pins the year the screen takes as current to 2026 instead of leaving it to the clock.
    screen->SetCurrentYear(2026);
    // The lines joined by File are written as Empl.txt in the DATA folder and then opened from
    // there.
    WriteFileBytes(dir_.File("Empl.txt"), File(lines));
    EXPECT_TRUE(screen->OpenFile(dir_.File("Empl.txt")));
    // ReadToEnd reads every record; Finished then confirms that reading got to the end, which a
    // missing rule table prevents (see the last test).
    screen->ReadToEnd();
    EXPECT_TRUE(screen->Finished());
    return screen;
  }

  // The reports are Windows-1251 bytes; converting them to UTF-8 lets them be compared with the
  // literals in this file.
  std::string ReportText(const std::string& name) {
    return Cp1251ToUtf8(ReadFileBytes(out_ + "/" + name));
  }

  TempDir dir_;
  Database db_;
  std::string out_;
  std::unique_ptr<CTARV1Doc> doc_;
  ScriptedPrompter prompter_;
};

// Valid2021 moved to April, with its own C16, C161 and C167 values; it gives two tests a second
// month.
const LineFields kApril =
    With(Valid2021(), {{"MONTH", "4"}, {"C16", "\"2188\""}, {"C161", "21"}, {"C167", "168"}});

// A file that is not there gives one error message with the form's caption and leaves the screen
// with no records.
TEST_F(CheckD1Screen, AFileThatCannotBeOpened) {
  doc_ = Doc(false);
  CCheckD1Dlg screen(*doc_, prompter_);
  EXPECT_FALSE(screen.OpenFile(dir_.File("none.txt")));
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "Файла не може да се отвори!");
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1");
  EXPECT_EQ(prompter_.messages[0].icon, MessageIcon::kError);
  EXPECT_EQ(screen.RecordCount(), 0u);
  // "Файл" offers the output folder; cancelling reads nothing.
  prompter_.file_names.push_back(std::nullopt);
  EXPECT_FALSE(screen.ChooseFile());
  EXPECT_EQ(prompter_.dialog_titles.back(), "Open file");
}

// March has one valid record; April has a rejected one (C21 500.00 falls below the minimum, code
// 121) and a valid one. Report.txt gives one block per month with counts and sums and ends in
// \x1A, and only April gets a note.
TEST_F(CheckD1Screen, ReportNotesFindingsAndTheErrorReport) {
  auto screen =
      ReadFile({Line(Valid2021()), Line(With(kApril, {{"C21", "500.00"}})), Line(kApril)});
  EXPECT_EQ(ReportText("Report.txt"),
            "Година=2021\r\nМесец=3\r\nБрой приети записи=1\r\nБрой отхвърлени записи=0\r\n"
            "Обща сума на приетите=2000.00\r\nОбща сума на отхвърлените=0.00\r\nВ т.ч.\r\n"
            "\tБрой приети записи-корекции=0\r\n\tБрой отхвърлени записи-корекции=0\r\n"
            "\tОбща сума на приетите корекции=0.00\r\n\tОбща сума на отхвърлените корекции=0.00\r\n"
            "\tБрой приети изтриващи записи=0\r\n\tБрой отхвърлени изтриващи записи=0\r\n"
            "Година=2021\r\nМесец=4\r\nБрой приети записи=1\r\nБрой отхвърлени записи=1\r\n"
            "Обща сума на приетите=2000.00\r\nОбща сума на отхвърлените=500.00\r\nВ т.ч.\r\n"
            "\tБрой приети записи-корекции=0\r\n\tБрой отхвърлени записи-корекции=0\r\n"
            "\tОбща сума на приетите корекции=0.00\r\n\tОбща сума на отхвърлените корекции=0.00\r\n"
            "\tБрой приети изтриващи записи=0\r\n\tБрой отхвърлени изтриващи записи=0\r\n\x1A");
  EXPECT_EQ(screen->Notes(),
            "Забележка:\r\n  За месец 4, година 2021 има декларации с некоректно попълнени данни. "
            "Изчислените задължителни осигурителни\r\nвноски и/или вноски за фонд 'ГВРС' могат да "
            "се определят след отстраняване на грешките.\r\n");
  EXPECT_EQ(prompter_.opened, std::vector<std::string>{out_ + "/Report.txt"});
  // The totals the screen shows in its own window.
  EXPECT_EQ(D1CheckSummary(*screen->reader()),
            "Прочетени записи: 3\nПриети записи: 2\nОтхвърлени записи: 1\n\nПо месеци:\n"
            "  03.2021: приети 1, отхвърлени 0; сума на приетите 2000.00 лв., на отхвърлените "
            "0.00 лв.\n"
            "  04.2021: приети 1, отхвърлени 1; сума на приетите 2000.00 лв., на отхвърлените "
            "500.00 лв.\n");

  // Findings counts records from 0 while Report_Errors.txt numbers them from 1, so the second
  // record's code 121 appears under "Запис №2".
  EXPECT_EQ(screen->Findings(0), "");
  EXPECT_EQ(screen->Findings(1), screen->CodeText(121) + "\r\n");
  EXPECT_TRUE(screen->CanPrintErrors());
  ASSERT_TRUE(screen->PrintErrors());
  EXPECT_EQ(ReportText("Report_Errors.txt"), "Запис №2\r\n" + screen->CodeText(121) + "\r\n\x1A");
  EXPECT_EQ(prompter_.opened.back(), out_ + "/Report_Errors.txt");
}

TEST_F(CheckD1Screen, AnInvalidFileReportsThatAndWhy) {
  // A record with year 2030 makes the whole file invalid. Report.txt then holds only the format
  // message, with no CRLF before \x1A, while the notes box ends it with CRLF.
  auto screen = ReadFile({Line(Valid2021()), Line(With(Valid2021(), {{"YEAR", "2030"}}), 2021)});
  EXPECT_EQ(ReportText("Report.txt"),
            "Невалиден файлов формат!\r\nРед 2: годината на записа не е валидна, затова редът не "
            "може да се отнесе към формат на файла.\x1A");
  // The notes box says the same.
  EXPECT_EQ(screen->Notes(),
            "Невалиден файлов формат!\r\nРед 2: годината на записа не е валидна, затова редът не "
            "може да се отнесе към формат на файла.\r\n");
  // The description of 158 comes first.
  EXPECT_EQ(screen->Findings(1), screen->CodeText(158) + "\r\n" + screen->CodeText(72) + "\r\n");
  // An invalid file leaves nothing to compute or import.
  EXPECT_FALSE(screen->CanCompute());
  EXPECT_FALSE(screen->CanImport());
}

// Records 1 and 2 fall in March 2018 and record 3 in April 2018. The March note comes after the
// March block and before the April block in Report.txt.
TEST_F(CheckD1Screen, AMonthWithoutReferenceDataIsNotedOnce) {
  // The shipped reference tables begin in January 2019.
  const LineFields old = Valid2018();
  auto screen = ReadFile({Line(old), Line(With(old, {{"EGN", "\"8506127891\""}})),
                          Line(With(old, {{"MONTH", "4"}}))});
  auto note = [](const char* period) {
    return std::string("Забележка: няма справочни данни за периода ") + period +
           " – в базата данни няма справочни таблици за него и записите му не могат да се "
           "проверят по тях.";
  };
  const std::string report = ReportText("Report.txt");
  EXPECT_NE(report.find("\tБрой отхвърлени изтриващи записи=0\r\n" + note("03.2018") +
                        "\r\nГодина=2018\r\nМесец=4\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find(note("04.2018")), std::string::npos);
  EXPECT_NE(screen->Notes().find(note("03.2018")), std::string::npos);
  // Report_Errors.txt: each note once, before the first record of its month.
  ASSERT_TRUE(screen->PrintErrors());
  const std::string errors = ReportText("Report_Errors.txt");
  // rfind with position 0 matches only at the start, so this checks that the file begins with the
  // March note followed by record 1.
  EXPECT_EQ(errors.rfind(note("03.2018") + "\r\nЗапис №1\r\n", 0), 0u) << errors;
  // Searching from position 1 shows that the March note is written only once.
  EXPECT_EQ(errors.find(note("03.2018"), 1), std::string::npos);
  EXPECT_NE(errors.find("\r\n" + note("04.2018") + "\r\nЗапис №3\r\n"), std::string::npos);
}

// Both rows carry the bad amount "12x", but only row 1 is rejected; row 0 is a deleting record
// (K_KOR 8).
TEST_F(CheckD1Screen, ListCellsShowTheFieldsThatPassed) {
  auto screen = ReadFile({Line(With(Valid2021(), {{"K_KOR", "8"}, {"C21", "12x"}})),
                          Line(With(Valid2021(), {{"C21", "12x"}}))});
  EXPECT_EQ(screen->CellText(0, 0), "1");
  EXPECT_EQ(screen->CellText(0, 1), "3");  // deleting
  EXPECT_EQ(screen->CellText(0, 2), "2021");
  EXPECT_EQ(screen->CellText(0, 9), "ИВАНОВ");
  EXPECT_EQ(screen->CellText(0, 15), "01");
  EXPECT_EQ(screen->CellText(0, 21), "0000000000");
  EXPECT_EQ(screen->CellText(0, 23), "2288");
  // Column 40 is КЛ.21 (checked against the headers at the end); a field that fails its rule shows
  // an empty cell.
  EXPECT_EQ(screen->CellText(0, 34 + 6), "");  // КЛ.21 failed its rule
  EXPECT_EQ(screen->CellText(0, 41), "10.92");
  // The rejected column is empty for a record that passed and reads "Да" for one that did not.
  EXPECT_EQ(screen->CellText(0, kCheckD1RejectedColumn), "");
  EXPECT_EQ(screen->CellText(1, kCheckD1RejectedColumn), "Да");
  EXPECT_EQ(screen->CellText(1, 60), "QPXD12008");
  EXPECT_TRUE(screen->Rejected(1));
  EXPECT_EQ(std::string(kCheckD1Headers[40]), "КЛ.21");
}

// March holds three records, the third a deleting one; April holds two, and one of them is
// rejected.
TEST_F(CheckD1Screen, ComputeSumsTheMonthsWithoutRejectedRecords) {
  const LineFields other = With(Valid2021(), {{"EGN", "\"9102154561\""}});
  auto screen = ReadFile({
      Line(Valid2021()),
      Line(other),
      Line(With(Valid2021(), {{"EGN", "\"8506127891\""}, {"K_KOR", "8"}})),
      Line(kApril),
      Line(With(kApril, {{"EGN", "\"9102154561\""}, {"C21", "500.00"}})),
  });
  // Compute returns a single group because the April month, which has a rejected record, is left
  // out.
  ASSERT_TRUE(screen->CanCompute());
  const std::vector<RecapGroup> groups = screen->Compute();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].EIK, "121082521");
  EXPECT_EQ(groups[0].C12, "01");
  EXPECT_EQ(groups[0].month, 3);
  EXPECT_EQ(groups[0].year, 2021);
  // The count of 3 includes the deleting record, and that record also sets corrections; income is
  // 2 × 2000 = 4000.
  EXPECT_EQ(groups[0].count, 3);
  EXPECT_TRUE(groups[0].corrections);
  // The deleting declaration is counted without its amounts.
  EXPECT_EQ(groups[0].income, 4000);
}

// A PEOPLE row for the first record's EGN exists before import; the foreigner (KIND 2) has no row
// yet.
TEST_F(CheckD1Screen, ImportStoresEveryRecordAndItsPerson) {
  db_.Execute(
      "INSERT INTO PEOPLE (EGN, TYPE_IDENT, FAMILY, INITIALS) VALUES ('8001011236', '0', 'СТАРО', "
      "'СС')");
  const LineFields foreigner =
      With(Valid2019(),
           {{"EGN", "\"1000000001\""}, {"KIND", "2"}, {"FAMILY", "\"СМИТ\""}, {"C151", "1"}});
  auto screen = ReadFile({Line(Valid2019()), Line(With(foreigner, {{"C21", "100.00"}}))}, true);
  ASSERT_TRUE(screen->ImportShown());
  ASSERT_TRUE(screen->CanImport());
  size_t imported = 0;
  ASSERT_TRUE(screen->Import(&imported));
  EXPECT_EQ(imported, 2u);
  // ORDER BY ID returns the rows in file order. The second record was rejected for C21 100.00 and
  // is still stored, with ERROR_C "1".
  Recordset rs = db_.Query("SELECT * FROM TARV1 ORDER BY ID");
  ASSERT_EQ(rs.RecordCount(), 2u);
  EXPECT_EQ(rs.Text("EGN"), "8001011236");
  EXPECT_EQ(rs.Text("YEAR"), "2019");
  EXPECT_EQ(rs.Text("C12"), "01");
  EXPECT_EQ(rs.Text("C14"), "0000000000");
  EXPECT_EQ(rs.Text("C16"), "02088");
  EXPECT_EQ(rs.Text("C161"), "20");
  EXPECT_EQ(rs.Text("C124"), "0");  // the code 15.1 in the layout of 2019
  EXPECT_DOUBLE_EQ(rs.Number("C21"), 2000);
  EXPECT_EQ(rs.Text("ERROR_C"), "");
  EXPECT_FALSE(rs.Text("DATE_CREATE").empty());
  rs.MoveNext();
  EXPECT_EQ(rs.Text("C16"), "12088");
  EXPECT_EQ(rs.Text("C124"), "1");
  EXPECT_EQ(rs.Text("ERROR_C"), "1");
  // Ordered by EGN, the foreigner 1000000001 comes before 8001011236, which now holds the file's
  // name and initials instead of СТАРО/СС.
  Recordset people = db_.Query("SELECT EGN, TYPE_IDENT, FAMILY, INITIALS FROM PEOPLE ORDER BY EGN");
  ASSERT_EQ(people.RecordCount(), 2u);
  EXPECT_EQ(people.Text("EGN"), "1000000001");
  EXPECT_EQ(people.Text("TYPE_IDENT"), "1");
  EXPECT_EQ(people.Text("FAMILY"), "СМИТ");
  people.MoveNext();
  EXPECT_EQ(people.Text("FAMILY"), "ИВАНОВ");  // the existing row, updated
  EXPECT_EQ(people.Text("INITIALS"), "ИП");
  // A second import stores every record again.
  ASSERT_TRUE(screen->Import());
  EXPECT_EQ(db_.Scalar("SELECT COUNT(*) FROM TARV1").AsInt(), 4);
  EXPECT_EQ(db_.Scalar("SELECT COUNT(*) FROM PEOPLE").AsInt(), 2);
}

// Without the IMPORT key the import control is hidden and Import stores nothing.
TEST_F(CheckD1Screen, ImportNeedsTheInstallationsLeave) {
  auto screen = ReadFile({Line(Valid2021())}, false);
  EXPECT_FALSE(screen->ImportShown());
  EXPECT_FALSE(screen->CanImport());
  EXPECT_FALSE(screen->Import());
  EXPECT_EQ(db_.Scalar("SELECT COUNT(*) FROM TARV1").AsInt(), 0);
}

TEST_F(CheckD1Screen, FailuresAreShownAndLeaveNothingHalfDone) {
  // The report folder is missing.
  doc_ = Doc(false);
  CCheckD1Dlg screen(*doc_, prompter_);
  // The report folder does not exist: reading still runs, but Report.txt is not written, an error
  // is shown and no file is opened.
  screen.SetReportFolder(dir_.File("missing"));
  WriteFileBytes(dir_.File("Empl.txt"), File({Line(Valid2021())}));
  ASSERT_TRUE(screen.OpenFile(dir_.File("Empl.txt")));
  screen.ReadToEnd();
  EXPECT_FALSE(screen.ReportWritten());
  EXPECT_EQ(prompter_.Texts().back(), "Couldn't create the file!");
  EXPECT_TRUE(prompter_.opened.empty());

  // A rule table named by a change date is missing: the engine's text, reading stops.
  db_.Execute("DROP TABLE VT02_201901");
  CCheckD1Dlg broken(*doc_, prompter_);
  ASSERT_TRUE(broken.OpenFile(dir_.File("Empl.txt")));
  broken.ReadToEnd();
  EXPECT_FALSE(broken.Finished());
  EXPECT_NE(prompter_.Texts().back().find("VT02_201901"), std::string::npos);
}

}  // namespace
}  // namespace tarv::test
