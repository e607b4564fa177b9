// The export screen "Избор на осигурени" without a window: the list, the ticks, the buttons'
// enabling, "Запис" with its folder, dialog and messages, fund mode and "Изчисли".
#include "form1/export_screen.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "export_fixture.h"
#include "text/format.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

// The fixture builds a schema database filled by AddExportData, whose declaration ids by layout
// variant are kept in data_, and an existing output folder; prompter_ keeps the dialogs and
// messages shown and answers from queued file names.
class ExportScreenTest : public ::testing::Test {
 protected:
  // out_ is created here because a write makes its dated folder inside it, and a missing out_ is a
  // tested failure of its own.
  void SetUp() override {
    test::CreateSchemaDatabase(db_, dir_.File("VIDUZA.MDB"));
    data_ = test::AddExportData(db_);
    out_ = dir_.File("out");
    fs::create_directories(out_);
  }

  // The screen for the employer `eik` as the current one.
  CExport Screen(const std::string& eik) { return CExport(db_, Load(eik), out_, prompter_); }
  // The screen takes a full employer record, so the row is read by its number first.
  Employer Load(const std::string& eik) {
    Recordset rs = db_.Query("SELECT * FROM EMPLOYER WHERE EIK = ?", {eik});
    return ReadEmployer(rs);
  }
  // The dated folder a write uses: out_ plus today's date as ExportFolderDate formats it.
  std::string TodayFolder() const { return out_ + "/" + ExportFolderDate(std::time(nullptr)); }
  // Ids in display order, so one comparison checks both content and order.
  static std::vector<int64_t> Ids(const CExport& s) {
    std::vector<int64_t> ids;
    for (size_t i = 0; i < s.RowCount(); ++i) ids.push_back(s.Row(i).ID);
    return ids;
  }

  test::TempDir dir_;
  Database db_;
  test::ExportData data_;
  std::string out_;
  test::ScriptedPrompter prompter_;
};

// An ordinary employer: no fund mode, periods can be chosen at once, and the list stays empty
// until periods are loaded.
TEST_F(ExportScreenTest, ListsThePeriodsInTheOrderChosenWithTheirColumns) {
  CExport s = Screen(test::kEmployer);
  EXPECT_FALSE(s.FundMode());
  EXPECT_TRUE(s.PeriodsEnabled());
  EXPECT_EQ(s.RowCount(), 0u);
  EXPECT_EQ(s.OfferedPeriods(), (std::vector<D1Period>{{"2004", "3"},
                                                       {"2007", "11"},
                                                       {"2015", "6"},
                                                       {"2017", "2"},
                                                       {"2021", "12"},
                                                       {"2026", "1"}}));
  // Rows follow the order the periods were passed, 2017/2 before 2015/6, not calendar order.
  ASSERT_TRUE(s.LoadPeriods({{"2017", "2"}, {"2015", "6"}}));
  EXPECT_EQ(Ids(s), (std::vector<int64_t>{data_.v3[0], data_.v3[1], data_.v2[0], data_.v2[1]}));
  std::vector<std::string> texts;
  // Twelve columns: year in 1, month in 2, person in 3, kind in 4, correction code in 5, sent mark
  // in 6, the record id in 8 and the employer in 11; this first row is unsent.
  for (int c = 0; c < kExportColumnCount; ++c) texts.push_back(s.Row(0).Text(c));
  EXPECT_EQ(texts,
            (std::vector<std::string>{"", "2017", "2", test::kForeignPerson, "02", "1", "", "Да",
                                      std::to_string(data_.v3[0]), "", "", test::kEmployer}));
  // Only the first row is marked with the error icon.
  EXPECT_TRUE(s.Row(0).HasErrorIcon());
  EXPECT_FALSE(s.Row(1).HasErrorIcon());
  EXPECT_EQ(s.Row(3).Text(5), "3");  // a deleting declaration shows as 3
  EXPECT_EQ(std::string(kExportHeaders[6]), "ИЗПРАТЕН");
}

TEST_F(ExportScreenTest, TicksAndTheButtonsTheyEnable) {
  CExport s = Screen(test::kEmployer);
  ASSERT_TRUE(s.LoadPeriods({{"2004", "3"}, {"2007", "11"}, {"2015", "6"}}));
  // Three periods give four rows.
  ASSERT_EQ(s.RowCount(), 4u);  // the first is sent already
  // Writing needs a tick, "untick all" needs a ticked row, and "tick all" needs an unticked one.
  EXPECT_FALSE(s.CanWrite());
  EXPECT_FALSE(s.CanUntickAll());
  EXPECT_TRUE(s.CanTickAll());
  EXPECT_TRUE(s.CanTickUnsent());

  // A row among the selected ones carries its new state to all of them; another row alone.
  s.SetTicked(1, true, {1, 2, 3});
  EXPECT_EQ(s.TickedCount(), 3u);
  // Row 0 lies outside the selection, so only it changes: three ticks become four.
  s.SetTicked(0, true, {1, 2, 3});
  EXPECT_EQ(s.TickedCount(), 4u);
  EXPECT_FALSE(s.CanTickAll());
  // Row 2 lies in the selection {2, 3}, so both rows lose their ticks, leaving rows 0 and 1.
  s.SetTicked(2, false, {2, 3});
  EXPECT_EQ(s.TickedCount(), 2u);
  EXPECT_TRUE(s.Ticked(0) && s.Ticked(1));

  s.UntickAll();
  EXPECT_EQ(s.TickedCount(), 0u);
  // Ticks every row without a sent mark, which skips row 0.
  s.TickUnsent();
  EXPECT_EQ(s.TickedCount(), 3u);
  EXPECT_FALSE(s.Ticked(0));
  EXPECT_FALSE(s.CanTickUnsent());  // the only unticked row is sent
  EXPECT_TRUE(s.CanTickAll());
  s.TickAll();
  EXPECT_EQ(s.TickedCount(), 4u);

  // "Изчисли" wants a last period after 2013.
  EXPECT_TRUE(s.CanCalculate());
  // With 2004/3 loaded last, calculation is refused even though every row is ticked.
  ASSERT_TRUE(s.LoadPeriods({{"2015", "6"}, {"2004", "3"}}));
  s.TickAll();
  EXPECT_FALSE(s.CanCalculate());
  s.UntickAll();
  ASSERT_TRUE(s.LoadPeriods({{"2004", "3"}, {"2015", "6"}}));
  // Loading drops all ticks, and calculation also needs at least one tick.
  EXPECT_FALSE(s.CanCalculate());  // nothing ticked after a reload
  s.TickAll();
  EXPECT_TRUE(s.CanCalculate());
}

TEST_F(ExportScreenTest, SortingByYearOrMonthUsesBothAndTicksMoveWithTheirRows) {
  // An extra 2021/10 declaration for person "9" gives the sort a third period and a third person.
  const int64_t oct = test::AddDeclaration(db_, {{"EIK", test::kEmployer},
                                                 {"EGN", "9"},
                                                 {"YEAR", "2021"},
                                                 {"MONTH", "10"},
                                                 {"K_KOR", "0"},
                                                 {"C12", "01"}});
  CExport s = Screen(test::kEmployer);
  ASSERT_TRUE(s.LoadPeriods({{"2026", "1"}, {"2021", "12"}, {"2021", "10"}}));
  s.SetTicked(2, true);  // October
  s.SortBy(2);           // month header: "202110" < "202112" < "20261"
  EXPECT_EQ(Ids(s), (std::vector<int64_t>{oct, data_.v5[0], data_.v5[1]}));
  // The October row keeps its tick on moving from index 2 to index 0.
  EXPECT_TRUE(s.Ticked(0));
  EXPECT_EQ(s.TickedCount(), 1u);
  s.SortBy(3);  // EGN, as text: "9" after "8001010000"
  EXPECT_EQ(Ids(s), (std::vector<int64_t>{data_.v5[1], data_.v5[0], oct}));
  // After the EGN sort, the tick is on index 2.
  EXPECT_TRUE(s.Ticked(2));
}

// Write proposes a file in today's folder, writes the variant's file to the chosen path, marks the
// written rows as sent and reports how many were written.
TEST_F(ExportScreenTest, WriteProposesTheVariantsNameInTodaysFolderAndMarksTheRows) {
  CExport s = Screen(test::kEmployer);
  ASSERT_TRUE(s.LoadPeriods({{"2021", "12"}, {"2026", "1"}}));
  s.TickAll();
  const std::string path = TodayFolder() + "/chosen.txt";
  prompter_.file_names.push_back(path);
  const auto result = s.Write();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->records, 2);
  EXPECT_EQ(prompter_.dialog_titles, std::vector<std::string>{"Save file"});
  EXPECT_EQ(s.ExportFolder(), TodayFolder());
  // The file bytes must equal the expected variant-5 file.
  EXPECT_EQ(test::ReadFileBytes(path), test::ExpectedFile("Empl2021_121212121.txt"));
  EXPECT_EQ(s.Row(0).Text(6), "Да");
  EXPECT_EQ(s.Row(1).Text(6), "Да");
  EXPECT_EQ(s.TickedCount(), 2u);  // ticks stay
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "Брой записани декларации: 2\r\nФайл: " + path);
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1");
  // A write also fills the recap groups, one for each of the two periods.
  EXPECT_EQ(s.Groups().size(), 2u);
}

// With an after-write callback set, it receives the result and the count message is not shown.
TEST_F(ExportScreenTest, WhatFollowsAWriteTakesThePlaceOfTheMessage) {
  CExport s = Screen(test::kEmployer);
  ASSERT_TRUE(s.LoadPeriods({{"2021", "12"}, {"2026", "1"}}));
  s.TickAll();
  std::vector<int> followed;
  s.set_after_write([&](const SubmissionResult& r) { followed.push_back(r.records); });
  prompter_.file_names.push_back(TodayFolder() + "/chosen.txt");
  ASSERT_TRUE(s.Write());
  EXPECT_EQ(followed, std::vector<int>{2});
  EXPECT_TRUE(prompter_.messages.empty());
}

// Records what the save dialog was asked.
class ProposalPrompter : public test::ScriptedPrompter {
 public:
  // Keeps the filter and the proposed name, then gives the scripted answer.
  std::optional<std::string> SaveFileName(const std::string& title, const std::string& filter,
                                          const std::string& suggested) override {
    this->filter = filter;
    this->suggested = suggested;
    return ScriptedPrompter::SaveFileName(title, filter, suggested);
  }
  std::string filter, suggested;
};

// With no file name queued, the dialog is cancelled: no file, no sent marks and no message, yet
// the dated folder already exists.
TEST_F(ExportScreenTest, CancellingTheDialogWritesAndMarksNothing) {
  ProposalPrompter prompter;
  CExport s(db_, Load(test::kEmployer), out_, prompter);
  ASSERT_TRUE(s.LoadPeriods({{"2017", "2"}}));
  s.TickAll();
  const auto before = test::SendColumn(db_);
  EXPECT_FALSE(s.Write());
  // The proposed name is today's folder plus the name of the 2017 variant for this employer.
  EXPECT_EQ(prompter.suggested, TodayFolder() + "/Empl2017_121212121.txt");
  EXPECT_EQ(prompter.filter, "Text file (*.txt)|*.txt|All Files (*.*)|*.*||");
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_EQ(test::SendColumn(db_), before);
  EXPECT_TRUE(fs::is_empty(TodayFolder()));  // the folder is made, nothing in it
  EXPECT_EQ(s.Row(0).Text(6), "");
}

TEST_F(ExportScreenTest, RefusalsShowTheirMessageAndWriteNothing) {
  // The sent column before any refusal, kept to show that no refusal marks a row.
  const auto before = test::SendColumn(db_);
  // Rows of two layouts.
  test::AddDeclaration(db_, {{"EIK", test::kEmployer},
                             {"EGN", "1"},
                             {"YEAR", "2014"},
                             {"MONTH", "12"},
                             {"K_KOR", "0"},
                             {"C12", "01"}});
  {
    // 2014/12 (variant 1) and 2015/6 (variant 2) together: both Write and Calculate refuse with
    // the error before any dialog opens.
    CExport s = Screen(test::kEmployer);
    ASSERT_TRUE(s.LoadPeriods({{"2014", "12"}, {"2015", "6"}}));
    s.TickAll();
    EXPECT_FALSE(s.Write());
    EXPECT_FALSE(s.Calculate());
    EXPECT_EQ(prompter_.Texts(),
              (std::vector<std::string>{"Има несъвместими периоди!", "Има несъвместими периоди!"}));
    EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1");
    EXPECT_EQ(prompter_.messages[0].icon, MessageIcon::kError);
    EXPECT_TRUE(prompter_.dialog_titles.empty());
  }
  // A corrective and a deleting declaration of one person and month.
  prompter_.messages.clear();
  // A corrective 2015/6 row for the person whose deleting 2015/6 row the fixture already holds.
  test::AddDeclaration(db_, {{"EIK", test::kEmployer},
                             {"EGN", test::kEgnPerson},
                             {"YEAR", "2015"},
                             {"MONTH", "6"},
                             {"K_KOR", "1"},
                             {"C12", "01"}});
  {
    CExport s = Screen(test::kEmployer);
    ASSERT_TRUE(s.LoadPeriods({{"2015", "6"}}));
    // Only the two rows of that conflicting pair are ticked.
    s.SetTicked(1, true);
    s.SetTicked(2, true);
    EXPECT_FALSE(s.Write());
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_NE(prompter_.messages[0].text.find("заличаващи и коригиращи"), std::string::npos);
  }
  // The output folder is gone: the dated folder cannot be made.
  prompter_.messages.clear();
  {
    // The output folder does not exist, so the dated folder cannot be made and the error comes
    // before the dialog.
    CExport s(db_, Load(test::kEmployer), dir_.File("no/such"), prompter_);
    ASSERT_TRUE(s.LoadPeriods({{"2021", "12"}}));
    s.TickAll();
    EXPECT_FALSE(s.Write());
    EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Има проблем с инсталацията(105)"});
    EXPECT_TRUE(prompter_.dialog_titles.empty());
  }
  // The chosen file cannot be created.
  prompter_.messages.clear();
  {
    CExport s = Screen(test::kEmployer);
    ASSERT_TRUE(s.LoadPeriods({{"2021", "12"}}));
    s.TickAll();
    // A file name inside a missing folder: the failure comes after the dialog, and no row is
    // marked.
    prompter_.file_names.push_back(dir_.File("missing/f.txt"));
    EXPECT_FALSE(s.Write());
    EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Couldn't create the file!"});
    EXPECT_EQ(s.Row(0).Text(6), "");
  }
  // Two declarations were added, and every earlier row keeps its sent value.
  EXPECT_EQ(test::SendColumn(db_).size(), before.size() + 2);
  for (const auto& [id, send] : before) EXPECT_EQ(test::SendColumn(db_).at(id), send);
}

TEST_F(ExportScreenTest, ADatabaseFailureIsShownWithTheEnginesText) {
  // This trigger aborts any update of SEND, so the marking step fails after the file name is
  // chosen.
  db_.Execute(
      "CREATE TRIGGER refuse BEFORE UPDATE OF SEND ON TARV1 "
      "BEGIN SELECT RAISE(ABORT, 'marking refused'); END");
  CExport s = Screen(test::kEmployer);
  ASSERT_TRUE(s.LoadPeriods({{"2021", "12"}}));
  s.TickAll();
  prompter_.file_names.push_back(out_ + "/f.txt");
  // When marking fails, no file is left at the path, the row stays unmarked, and the message
  // carries the database engine's own text.
  EXPECT_FALSE(s.Write());
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_NE(prompter_.messages[0].text.find("marking refused"), std::string::npos);
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1");
  EXPECT_FALSE(fs::exists(out_ + "/f.txt"));
  EXPECT_EQ(s.Row(0).Text(6), "");
}

// A member employer puts the screen in fund mode: the fund submits, periods wait for the member
// choice, and rows come member by member.
TEST_F(ExportScreenTest, FundModeExportsTheChosenMembersUnderTheFundsName) {
  ProposalPrompter prompter;
  CExport s(db_, Load(test::kMember1), out_, prompter);
  EXPECT_TRUE(s.FundMode());
  EXPECT_EQ(s.SubmitterEik(), test::kFund);
  EXPECT_FALSE(s.PeriodsEnabled());  // members first
  // Once members are set, the offered periods are the months of those members.
  s.SetMembers({test::kMember1, test::kMember2});
  EXPECT_TRUE(s.PeriodsEnabled());
  EXPECT_EQ(s.OfferedPeriods(), (std::vector<D1Period>{{"2006", "12"}, {"2019", "1"}}));
  ASSERT_TRUE(s.LoadPeriods({{"2019", "1"}}));
  EXPECT_EQ(Ids(s), data_.v4_fund);  // member by member
  s.TickAll();
  prompter.file_names.push_back(TodayFolder() + "/Empl2019_555555555.txt");
  ASSERT_TRUE(s.Write());
  // The proposed name uses the fund's number, not the member's.
  EXPECT_EQ(prompter.suggested, TodayFolder() + "/Empl2019_555555555.txt");
  EXPECT_EQ(test::ReadFileBytes(TodayFolder() + "/Empl2019_555555555.txt"),
            test::ExpectedFile("Empl2019_555555555.txt"));

  // A new choice of members replaces the old one and empties the list.
  s.SetMembers({test::kMember2});
  // The new choice of members drops the loaded rows.
  EXPECT_EQ(s.RowCount(), 0u);
  EXPECT_EQ(s.Employers(), std::vector<std::string>{test::kMember2});
  EXPECT_EQ(s.OfferedPeriods(), (std::vector<D1Period>{{"2019", "1"}}));
}

// Calculate sums only the ticked rows, here one row of kind 16, and leaves the sent column and the
// messages untouched.
TEST_F(ExportScreenTest, CalculateSumsTheTickedRowsWithoutWriting) {
  CExport s = Screen(test::kEmployer);
  ASSERT_TRUE(s.LoadPeriods({{"2021", "12"}, {"2026", "1"}}));
  s.SetTicked(0, true);
  const auto before = test::SendColumn(db_);
  const auto groups = s.Calculate();
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->size(), 1u);
  EXPECT_EQ((*groups)[0].C12, "16");
  // Each fund is a sum of products rounded per declaration, from the fixture's amounts.
  EXPECT_EQ((*groups)[0].funds[kFundDOO], 20961 + 17462 + 660);
  EXPECT_EQ((*groups)[0].funds[kFundUniversal], 3631 + 4621);
  EXPECT_EQ((*groups)[0].funds[kFundHealth], 5282 + 7922);
  EXPECT_EQ((*groups)[0].funds[kFundGuarantee], 165);
  EXPECT_EQ((*groups)[0].tax, 1292);
  EXPECT_EQ(s.Groups().size(), 1u);
  EXPECT_EQ(test::SendColumn(db_), before);
  EXPECT_TRUE(prompter_.messages.empty());
}

}  // namespace
}  // namespace tarv
