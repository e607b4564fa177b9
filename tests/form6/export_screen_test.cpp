// The export screen "Избор на декларации" without a window: the periods offered, the list and
// its check marks, a fund's members, and "Запис" with its folder, dialog, report and messages.
#include "form6/export_screen.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "form6/export_fixture.h"
#include "text/format.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

// Records the file name each save dialog proposed.
class ProposingPrompter : public test::ScriptedPrompter {
 public:
  // Notes the suggested name and filter, then lets the scripted base decide the answer.
  std::optional<std::string> SaveFileName(const std::string& title, const std::string& filter,
                                          const std::string& suggested) override {
    proposed.push_back(suggested);
    filters.push_back(filter);
    // The answer comes from the base's queued file_names, and a std::nullopt entry acts as a
    // cancel.
    return ScriptedPrompter::SaveFileName(title, filter, suggested);
  }
  std::vector<std::string> proposed, filters;
};

// Each test gets a fresh schema database, the fixture declarations and an existing output root.
class ExportD6ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CreateSchemaDatabase(db_, dir_.File("VIDUZA.MDB"));
    data_ = test::AddD6ExportData(db_);
    out_ = dir_.File("out");
    // Without this folder, Write stops with the installation message instead, as the last test
    // shows.
    fs::create_directories(out_);
  }

  // Every screen built in one test shares prompter_, so messages, titles and proposals add up
  // across screens.
  CExport6 Screen(const std::string& eik) {
    Recordset rs = db_.Query("SELECT * FROM EMPLOYER WHERE EIK = ?", {eik});
    return CExport6(db_, ReadEmployer(rs), out_, prompter_);
  }
  // The day folder is named from the clock when the test runs, the same way Write names it.
  std::string TodayFolder() const { return out_ + "/" + ExportFolderDate(std::time(nullptr)); }
  // Collects IDs in the list's current display order.
  static std::vector<int64_t> Ids(const CExport6& s) {
    std::vector<int64_t> ids;
    for (size_t i = 0; i < s.RowCount(); ++i) ids.push_back(s.Row(i).ID);
    return ids;
  }

  test::TempDir dir_;
  Database db_;
  test::D6ExportData data_;
  std::string out_;
  ProposingPrompter prompter_;
};

TEST_F(ExportD6ScreenTest, OffersThePeriodsOfEveryColumnInCalendarOrder) {
  CExport6 s = Screen(test::kD6Employer);
  EXPECT_FALSE(s.Linked());
  EXPECT_TRUE(s.PeriodsEnabled());
  // Columns 1, 2 and 4 hold periods; month 13 follows December.
  EXPECT_EQ(s.OfferedPeriods(),
            (std::vector<D6Period>{{"2024", "3"}, {"2024", "5"}, {"2024", "12"}, {"2025", "13"}}));
  // OfferedPeriodsOf keeps the order it is given and drops 2024/4, for which no declaration
  // exists.
  EXPECT_EQ(s.OfferedPeriodsOf({{2025, 13}, {2024, 3}, {2024, 4}}),
            (std::vector<D6Period>{{"2025", "13"}, {"2024", "3"}}));
  // A single employer may take periods of different years.
  EXPECT_TRUE(s.AcceptPeriods({{"2024", "3"}, {"2025", "13"}}));
  // An employer outside any fund is not held to one year, so no message appears.
  EXPECT_TRUE(prompter_.messages.empty());
}

TEST_F(ExportD6ScreenTest, ListsEachDeclarationOnceTheLastFoundFirst) {
  CExport6 s = Screen(test::kD6Employer);
  // May finds the first declaration, March the second (column 2); December finds the second
  // again (column 4), which stays listed once.
  ASSERT_TRUE(s.LoadPeriods({{"2024", "5"}, {"2024", "3"}, {"2024", "12"}}));
  EXPECT_EQ(Ids(s), (std::vector<int64_t>{data_.employer[1], data_.employer[0]}));
  std::vector<std::string> cells;
  // Cell layout as checked below: 0 is sent, 1–4 column 1, 5–8 column 2, 9–12 column 3 and 13–16
  // column 4 (each code, payment, month, year). Then come 17 for ID, 18 and 19 for the created and
  // modified times turned from "y/m/d h:m" into "d.m.y h:m", 20 for EIK and 21 empty.
  for (int c = 0; c < kD6ExportColumnCount; ++c) cells.push_back(s.CellText(0, c));
  EXPECT_EQ(cells, (std::vector<std::string>{"",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "1",
                                             "5",
                                             "3",
                                             "2024",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "0",
                                             "9",
                                             "12",
                                             "2024",
                                             std::to_string(data_.employer[1]),
                                             "03.06.2024 09:20",
                                             "15.01.2025 11:00",
                                             test::kD6Employer,
                                             ""}));
  EXPECT_EQ(std::string(kD6ExportHeaders[0]), "ИЗПРАТЕН");
  EXPECT_EQ(std::string(kD6ExportHeaders[20]), "ЕИК");
}

TEST_F(ExportD6ScreenTest, ChecksFollowTheButtonsAndTheSelection) {
  // An empty string, not NULL, is enough to show "Да" in the sent column.
  db_.Execute("UPDATE TARV6 SET SEND = '' WHERE ID = ?", {data_.employer[0]});
  CExport6 s = Screen(test::kD6Employer);
  ASSERT_TRUE(s.LoadPeriods({{"2024", "5"}, {"2024", "3"}, {"2025", "13"}}));
  // Found order is employer[0], [1], [2], and last found first reverses it, so row 2 is
  // employer[0], the sent one.
  ASSERT_EQ(s.RowCount(), 3u);
  // Any SEND that is not NULL counts as sent.
  EXPECT_EQ(s.CellText(2, 0), "Да");
  // Nothing is ticked yet, so Write is not offered.
  EXPECT_FALSE(s.CanWrite());
  EXPECT_TRUE(s.CanTickUnsent());
  // Only the two unsent rows, 0 and 1, get ticked.
  s.TickUnsent();
  EXPECT_EQ(s.TickedCount(), 2u);
  EXPECT_FALSE(s.Ticked(2));
  EXPECT_FALSE(s.CanTickUnsent());
  EXPECT_TRUE(s.CanTickAll());
  s.UntickAll();
  EXPECT_FALSE(s.CanUntickAll());
  // Checking one of the selected rows checks them all; a row outside leaves the rest alone.
  s.SetTicked(1, true, {1, 2});
  EXPECT_EQ(s.TickedCount(), 2u);
  s.SetTicked(0, true, {1, 2});
  EXPECT_EQ(s.TickedCount(), 3u);
  EXPECT_FALSE(s.CanTickAll());
  // Sorting by IDN keeps every row's check mark with it.
  s.SetTicked(0, false);
  const int64_t unticked = s.Row(0).ID;
  // Column 17 is the ID, sorted ascending.
  s.SortBy(17);
  EXPECT_EQ(Ids(s),
            (std::vector<int64_t>{data_.employer[0], data_.employer[1], data_.employer[2]}));
  for (size_t i = 0; i < s.RowCount(); ++i) EXPECT_EQ(s.Ticked(i), s.Row(i).ID != unticked);
}

TEST_F(ExportD6ScreenTest, AFundExportsItsChosenMembersOfOneYear) {
  // Member 1's OK names the fund, so the screen works for the fund and submits under the fund's
  // EIK.
  CExport6 s = Screen(test::kD6Member1);
  ASSERT_TRUE(s.Linked());
  EXPECT_EQ(s.SubmitterId(), test::kD6Fund);
  // Periods stay disabled until the members are chosen.
  EXPECT_FALSE(s.PeriodsEnabled());
  s.SetMembers({test::kD6Member1, test::kD6Member2});
  ASSERT_TRUE(s.PeriodsEnabled());
  // Only the chosen members' declarations feed the offer, and both are January 2025.
  EXPECT_EQ(s.OfferedPeriods(), (std::vector<D6Period>{{"2025", "1"}}));
  // Linked mode refuses periods of two years with one error message and keeps nothing.
  EXPECT_FALSE(s.AcceptPeriods({{"2025", "1"}, {"2024", "12"}}));
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, kD6DifferentYearsMessage);
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1");
  EXPECT_EQ(prompter_.messages[0].icon, MessageIcon::kError);
  // Month 13 belongs to its year, so 2025/1 with 2025/13 is one year.
  EXPECT_TRUE(s.AcceptPeriods({{"2025", "1"}, {"2025", "13"}}));

  ASSERT_TRUE(s.LoadPeriods({{"2025", "1"}}));
  // The list shows fund[1] before fund[0], so it is sorted by EIK (column 20) before writing.
  EXPECT_EQ(Ids(s), (std::vector<int64_t>{data_.fund[1], data_.fund[0]}));
  // The file holds the list's order; the expected file has member 1 first.
  s.SortBy(20);
  s.TickAll();
  // The scripted answer equals the proposal, so the file lands where the screen proposed it.
  prompter_.file_names.push_back(TodayFolder() + "/QPX62007_555555555.txt");
  const std::optional<D6ExportOutcome> o = s.Write();
  ASSERT_TRUE(o);
  EXPECT_EQ(prompter_.proposed.back(), TodayFolder() + "/QPX62007_555555555.txt");
  EXPECT_EQ(test::ReadFileBytes(o->path), test::ExpectedD6File("QPX62007_555555555.txt"));
  EXPECT_EQ(test::ReadFileBytes(o->report_path), test::ExpectedD6File("REP_555555555_D6_00.csv"));
  // Choosing members anew empties the list.
  s.SetMembers({test::kD6Member2});
  EXPECT_EQ(s.RowCount(), 0u);
}

TEST_F(ExportD6ScreenTest, WriteProposesTheFileInTodaysFolderAndTellsWhatWasWritten) {
  CExport6 s = Screen(test::kD6Employer);
  ASSERT_TRUE(s.LoadPeriods({{"2024", "5"}, {"2024", "3"}, {"2025", "13"}}));
  s.TickAll();
  s.SortBy(17);  // by IDN: the order of the expected file
  const std::string file = TodayFolder() + "/QPX62007_121212121.txt";
  // Three answers: a cancel, then the same path for the two writes that follow.
  prompter_.file_names = {std::nullopt, file, file};
  // Cancelled: nothing written, nothing marked.
  EXPECT_FALSE(s.Write());
  // The day folder is created before the dialog opens, so it exists even after a cancel.
  EXPECT_TRUE(fs::is_directory(TodayFolder()));
  EXPECT_TRUE(fs::is_empty(TodayFolder()));
  ASSERT_EQ(prompter_.dialog_titles.size(), 1u);
  EXPECT_EQ(prompter_.dialog_titles[0], "Save file");
  EXPECT_EQ(prompter_.proposed[0], file);
  // The filter uses the pipe-separated, double-pipe-terminated form.
  EXPECT_EQ(prompter_.filters[0], "Text file (*.txt)|*.txt|All Files (*.*)|*.*||");

  const std::optional<D6ExportOutcome> o = s.Write();
  ASSERT_TRUE(o);
  EXPECT_EQ(test::ReadFileBytes(file), test::ExpectedD6File("QPX62007_121212121.txt"));
  const std::string report = TodayFolder() + "/REP_121212121_D6_00.csv";
  EXPECT_EQ(o->report_path, report);
  EXPECT_EQ(test::ReadFileBytes(report), test::ExpectedD6File("REP_121212121_D6_00.csv"));
  ASSERT_EQ(prompter_.messages.size(), 1u);
  // Lines are joined with "\r\n", and the count is of declarations written.
  EXPECT_EQ(prompter_.messages[0].text,
            "Брой записани декларации: 3\r\nФайл: " + file + "\r\nСправка: " + report);
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.6");
  for (size_t i = 0; i < s.RowCount(); ++i) EXPECT_EQ(s.CellText(i, 0), "Да");
  // Sent marks change, but check marks stay for a repeat export.
  EXPECT_EQ(s.TickedCount(), 3u);  // an export keeps the check marks
  // The same declarations again: the second report of the day.
  ASSERT_TRUE(s.Write());
  EXPECT_TRUE(fs::exists(TodayFolder() + "/REP_121212121_D6_01.csv"));
}

TEST_F(ExportD6ScreenTest, ARefusedWriteSaysWhatToMendAndChangesNothing) {
  // A comma in the employer's telephone makes the file refuse to be written.
  db_.Execute("UPDATE EMPLOYER SET PHONE = '02,123' WHERE EIK = ?", {test::kD6Employer});
  CExport6 s = Screen(test::kD6Employer);
  ASSERT_TRUE(s.LoadPeriods({{"2024", "5"}}));
  s.TickAll();
  prompter_.file_names.push_back(TodayFolder() + "/QPX62007_121212121.txt");
  const auto before = test::D6SendColumn(db_);
  EXPECT_FALSE(s.Write());
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text,
            "Файла не е създаден правилно!\r\nИма запетайки в телефона на осигурителя!\r\nМоля "
            "променето го в Избор на Осигурител->Редакция!\r\nЕИК: 121212121");
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.6");
  // The day folder exists but stays empty, SEND is untouched, and the list cell stays unsent.
  EXPECT_TRUE(fs::is_empty(TodayFolder()));
  EXPECT_EQ(test::D6SendColumn(db_), before);
  EXPECT_EQ(s.CellText(0, 0), "");
}

TEST_F(ExportD6ScreenTest, AnOutputFolderThatIsMissingIsAnInstallationProblem) {
  // Write checks the output root first, so no dialog opens when it is missing.
  CExport6 s(db_, Employer{}, dir_.File("no/such/folder"), prompter_);
  EXPECT_FALSE(s.Write());
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "Има проблем с инсталацията(105)");
  EXPECT_TRUE(prompter_.dialog_titles.empty());
}

}  // namespace
}  // namespace tarv
