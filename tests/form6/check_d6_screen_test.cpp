// The screen "Четене от файл Обр.6" without a window: reading with its messages, the list's
// cells and headers, Report6.txt, the findings and Report_Errors.txt.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/install.h"
#include "form6/check_d6.h"
#include "form6/d6_file_lines.h"
#include "support/test_support.h"

namespace tarv::test {
namespace {
namespace fs = std::filesystem;

class CheckD6Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildNewDatabase(dir_.File("VIDUZA.MDB"), DataDir());
    db_.Open(dir_.File("VIDUZA.MDB"));
    out_ = dir_.File("out");
    fs::create_directories(out_);
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir_.path()}, {"DOUT", out_}};
    doc_ = CTARV1Doc::Create(db_, settings);
    screen_ = std::make_unique<CCheckD6Dlg>(*doc_, prompter_);
    screen_->SetCurrentYear(2026);
  }

  // Reads the lines as a file through the screen.
  void Read(const std::vector<std::string>& lines) {
    WriteFileBytes(dir_.File("d6.txt"), D6File(lines));
    ASSERT_TRUE(screen_->OpenFile(dir_.File("d6.txt")));
    screen_->ReadToEnd();
    ASSERT_TRUE(screen_->Finished());
  }

  std::string Report(const std::string& name) {
    return Cp1251ToUtf8(ReadFileBytes(out_ + "/" + name));
  }

  TempDir dir_;
  Database db_;
  std::string out_;
  std::unique_ptr<CTARV1Doc> doc_;
  ScriptedPrompter prompter_;
  std::unique_ptr<CCheckD6Dlg> screen_;
};

const std::string kValid = JoinD6(ValidD6());
const std::string kRejected = JoinD6(WithD6(ValidD6(), {{Col(1, 4), "1"}, {Amount(2, 11), "-1"}}));
const std::string kUnread = kValid + ",";

TEST_F(CheckD6Screen, ReportFindingsAndTheErrorReport) {
  Read({kValid, kRejected, kUnread});
  // A line of the wrong field count is counted neither way.
  EXPECT_EQ(Report("Report6.txt"), "Брой приети записи=1\r\nБрой отхвърлени записи=1\r\n\x1A");
  EXPECT_EQ(prompter_.opened, std::vector<std::string>{out_ + "/Report6.txt"});
  EXPECT_EQ(prompter_.progress_positions.back(), 100);
  EXPECT_EQ(D6CheckSummary(*screen_->reader()),
            "Прочетени редове: 3\nПриети записи: 1\nОтхвърлени записи: 1\n"
            "Редове с брой полета, различен от 59 (не са проверени): 1\n");

  // The texts come from ERRORSD6, ascending by code, each ending in CR LF.
  EXPECT_EQ(screen_->Findings(0), "");
  const std::string amount = screen_->CodeText(21);
  EXPECT_NE(amount.find("Поле 11"), std::string::npos) << amount;
  EXPECT_NE(amount.find("(колона 2)"), std::string::npos) << amount;
  EXPECT_EQ(screen_->Findings(1), amount + "\r\n");
  EXPECT_EQ(screen_->Findings(2), screen_->CodeText(7) + "\r\n");
  EXPECT_EQ(screen_->CodeText(3), "Грешка 3");  // a code no check gives has no text

  ASSERT_TRUE(screen_->CanPrintErrors());
  ASSERT_TRUE(screen_->PrintErrors());
  EXPECT_EQ(Report("Report_Errors.txt"),
            "Запис №2\r\n" + amount + "\r\nЗапис №3\r\n" + screen_->CodeText(7) + "\r\n\x1A");
  EXPECT_EQ(prompter_.opened.back(), out_ + "/Report_Errors.txt");
  EXPECT_TRUE(prompter_.messages.empty());
}

TEST_F(CheckD6Screen, ListCellsAndHeaders) {
  Read({kValid, kRejected, kUnread});
  const std::vector<std::string>& headers = CheckD6Headers();
  ASSERT_EQ(headers.size(), static_cast<size_t>(kCheckD6ColumnCount));
  EXPECT_EQ(headers[0], "Ред №");
  EXPECT_EQ(headers[2], "Чл.ОК");
  EXPECT_EQ(headers[7], "ГОДИНА 1");
  EXPECT_EQ(headers[8], "МЕСЕЦ 1");
  EXPECT_EQ(headers[12], "10.ДОО        1");
  EXPECT_EQ(headers[19], "17.Ав.данък...1");
  EXPECT_EQ(headers[7 + 13 * 3 + 11], "16.Уд.данък...4");
  EXPECT_EQ(headers[kCheckD6RejectedColumn], "ГРЕШЕН");
  EXPECT_EQ(headers[60], "");

  EXPECT_EQ(screen_->CellText(0, 0), "1");
  EXPECT_EQ(screen_->CellText(0, 1), "121212121");
  EXPECT_EQ(screen_->CellText(0, 2), "0");
  EXPECT_EQ(screen_->CellText(0, 3), "ФИРМА ЕООД");
  EXPECT_EQ(screen_->CellText(0, 6), "0888 123456");
  EXPECT_EQ(screen_->CellText(0, 7), "2024");  // the year before the month
  EXPECT_EQ(screen_->CellText(0, 8), "5");
  EXPECT_EQ(screen_->CellText(0, 9), "31/05/2024");
  EXPECT_EQ(screen_->CellText(0, 16), "48.60");
  EXPECT_EQ(screen_->CellText(0, kCheckD6RejectedColumn), "");
  // A rejected line shows its fields that passed; the kind has no field check of its own.
  EXPECT_EQ(screen_->CellText(1, 11), "1");
  EXPECT_EQ(screen_->CellText(1, 7 + 13 + 6), "");  // field 11 of column 2 failed
  EXPECT_EQ(screen_->CellText(1, kCheckD6RejectedColumn), "Да");
  EXPECT_TRUE(screen_->Rejected(1));
  // A line not read shows only its number, has its code and is not "rejected".
  EXPECT_EQ(screen_->CellText(2, 0), "3");
  EXPECT_EQ(screen_->CellText(2, 1), "");
  EXPECT_EQ(screen_->CellText(2, kCheckD6RejectedColumn), "");
  EXPECT_TRUE(screen_->HasErrors(2));
  EXPECT_FALSE(screen_->Rejected(2));
}

TEST_F(CheckD6Screen, FilesThatCannotBeReadLeaveTheScreenAsItWas) {
  Read({kValid, kRejected});
  EXPECT_FALSE(screen_->OpenFile(dir_.File("none.txt")));
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "Файла не може да се отвори!");
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.6");
  EXPECT_EQ(prompter_.messages[0].icon, MessageIcon::kError);
  EXPECT_EQ(screen_->RowCount(), 2u);
  EXPECT_FALSE(screen_->OpenFile(dir_.path()));  // a folder
  EXPECT_EQ(screen_->RowCount(), 2u);

  // "Файл" proposes the file name in the output folder; cancelling reads nothing.
  prompter_.file_names.push_back(std::nullopt);
  EXPECT_FALSE(screen_->ChooseFile());
  EXPECT_EQ(prompter_.dialog_titles.back(), "Open file");
  EXPECT_EQ(screen_->RowCount(), 2u);
}

TEST_F(CheckD6Screen, AFileWithoutLinesSaysSoAndWritesNoReport) {
  WriteFileBytes(dir_.File("empty.txt"), "\x1A");
  ASSERT_TRUE(screen_->OpenFile(dir_.File("empty.txt")));
  EXPECT_TRUE(screen_->Finished());
  EXPECT_EQ(screen_->RowCount(), 0u);
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{kD6FileHasNoLinesMessage});
  EXPECT_FALSE(fs::exists(out_ + "/Report6.txt"));
  EXPECT_FALSE(screen_->ReportWritten());
  EXPECT_FALSE(screen_->CanPrintErrors());
}

TEST_F(CheckD6Screen, ReportsThatCannotBeWritten) {
  fs::create_directories(out_ + "/Report6.txt");  // a folder where the report goes
  Read({kRejected});
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Couldn't create the file!"});
  EXPECT_FALSE(screen_->ReportWritten());
  EXPECT_NE(screen_->ReportError().find("Report6.txt"), std::string::npos);
  EXPECT_TRUE(prompter_.opened.empty());

  fs::create_directories(out_ + "/Report_Errors.txt");
  EXPECT_FALSE(screen_->PrintErrors());
  EXPECT_EQ(prompter_.Texts().back(), "Не може да се създаде файла с грешки");
  EXPECT_TRUE(fs::is_directory(out_ + "/Report_Errors.txt"));
}

}  // namespace
}  // namespace tarv::test
