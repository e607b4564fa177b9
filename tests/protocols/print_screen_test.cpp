// The print screen after an export and the grounds question: what is written when, the
// numbering of repeated protocols, and which years ask the question.
#include "protocols/print_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "protocols/protocol_template.h"
#include "support/test_support.h"
#include "text/cp1251.h"

namespace tarv {
namespace {

// "Балкан" as the protocol writes it.
const std::string kBalkan = RtfText("Балкан");

// Each test gets a fresh schema database in its own temp directory, protocol template rows for
// forms 1 and 6, and two employers: the current one and 555555555.
class PrintScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CreateSchemaDatabase(db_, dir_.File("t.db"));
    // A template that shows every placeholder between bars.
    for (PrintForm form : {PrintForm::kD1, PrintForm::kD6}) {
      for (int id : {204, 209, 235, 245, 247, 255, 258, 261, 269}) {
        // Every placeholder ID gets the template text "f", stored encoded in Info.
        db_.Execute("INSERT INTO Protokol (ID, Info, FORM) VALUES (?, ?, ?)",
                    {Variant(int64_t{id}), Variant(EncodeProtocolHex("f")),
                     Variant(int64_t{static_cast<int>(form)})});
        db_.Execute("INSERT INTO Protokol (ID, Info, FORM) VALUES (200, '7C', ?)",
                    {Variant(int64_t{static_cast<int>(form)})});
      }
    }
    db_.Execute("INSERT INTO EMPLOYER (EIK, NAME) VALUES ('121212121', 'Балкан')");
    db_.Execute("INSERT INTO EMPLOYER (EIK, NAME) VALUES ('555555555', 'Каса')");
    current_.EIK = "121212121";
    current_.NAME = "Балкан";
  }

  // A form 1 result of 5 records for months 3 to 4 of the given year, with one group for the
  // current employer.
  PrintJob D1Job(int year) {
    SubmissionResult r;
    r.records = 5;
    r.least_month = 3;
    r.greatest_month = 4;
    r.year = year;
    RecapGroup g;
    g.EIK = "121212121";
    g.C12 = "01";
    g.month = 3;
    g.year = year;
    g.count = 5;
    r.groups = {g};
    return D1PrintJob(current_, r, dir_.path());
  }
  // A form 6 outcome of two declarations with one summary row. Its report path is given as already
  // made by the export.
  PrintJob D6Job(int year) {
    D6ExportOutcome o;
    o.file.declarations = 2;
    D6SummaryRow row;
    row.year = year;
    row.month = 5;
    o.file.summary = {row};
    o.report_path = dir_.File("REP_121212121_D6_00.csv");
    return D6PrintJob(current_, o, dir_.path(), 2026);
  }

  test::TempDir dir_;
  Database db_;
  Employer current_;
  test::ScriptedPrompter prompter_;
};

TEST_F(PrintScreenTest, Form1WritesTheReportOnOpeningAndANewProtocolOnEveryPress) {
  std::vector<int> answers = {0, 3};
  int asked = 0;
  // The callback is asked the grounds question once per protocol; answers.at throws if it is asked
  // more often than the test expects.
  CDlgPrint screen(db_, D1Job(2024), prompter_, [&] { return answers.at(asked++); });
  // The form 1 report is already written when the constructor returns.
  EXPECT_EQ(screen.ReportPath(), dir_.File("REP_121212121_D1_00.csv"));
  EXPECT_TRUE(std::filesystem::exists(screen.ReportPath()));
  EXPECT_TRUE(screen.ReportButtonVisible());
  EXPECT_TRUE(prompter_.opened.empty());  // nothing shown before a button

  const std::string first = screen.PrintProtocol();
  EXPECT_EQ(first, dir_.File("PROT_121212121_D1_00.rtf"));
  // "Да": the mark at 247; N stays empty.
  EXPECT_EQ(test::ReadFileBytes(first), kBalkan + "|121212121|2024|f|'f5|3|4|5| |");
  // Every press writes a new protocol with the next two-digit number, rather than rewriting the
  // first.
  const std::string second = screen.PrintProtocol();
  EXPECT_EQ(second, dir_.File("PROT_121212121_D1_01.rtf"));
  // "Не" with 3: no mark, N at 269.
  EXPECT_EQ(test::ReadFileBytes(second), kBalkan + "|121212121|2024|f| |3|4|5|3|");
  EXPECT_EQ(asked, 2);
  screen.PrintReport();
  // The prompter records each opened path in order: both protocols, then the report.
  EXPECT_EQ(prompter_.opened, (std::vector<std::string>{first, second, screen.ReportPath()}));
}

TEST_F(PrintScreenTest, AFundMembersForm1FilesAreNamedAfterTheFund) {
  current_.OK = "555555555";
  // For 2013 the callback is never called.
  CDlgPrint screen(db_, D1Job(2013), prompter_, [] { return 1; });
  EXPECT_EQ(screen.ReportPath(), dir_.File("REP_555555555_D1_00.csv"));
  const std::string path = screen.PrintProtocol();
  EXPECT_EQ(path, dir_.File("PROT_555555555_D1_00.rtf"));
  // Before 2014 no question and no mark; the fund's name from the register.
  EXPECT_EQ(test::ReadFileBytes(path), RtfText("Каса") + "|555555555|2013|f| |3|4|5| |");
}

TEST_F(PrintScreenTest, Form6AsksFrom2014On) {
  int asked = 0;
  // The comma expression counts a call and returns 0, so asked staying 0 shows the question was
  // not asked.
  CDlgPrint y2013(db_, D6Job(2013), prompter_, [&] { return ++asked, 0; });
  EXPECT_EQ(test::ReadFileBytes(y2013.PrintProtocol()), kBalkan + "|121212121|2013| |f| | | |2|");
  EXPECT_EQ(asked, 0);

  std::vector<int> answers = {0, 3};
  CDlgPrint y2024(db_, D6Job(2024), prompter_, [&] { return answers.at(asked++); });
  const std::string yes = y2024.PrintProtocol();
  const std::string no = y2024.PrintProtocol();
  // Numbering continues from the 00 that y2013 wrote in the same folder, so the next protocols are
  // 01 and 02.
  EXPECT_EQ(yes, dir_.File("PROT_121212121_D6_01.rtf"));
  EXPECT_EQ(no, dir_.File("PROT_121212121_D6_02.rtf"));
  EXPECT_EQ(test::ReadFileBytes(yes), kBalkan + "|121212121|2024|'f5|f| | | |2|");
  EXPECT_EQ(test::ReadFileBytes(no), kBalkan + "|121212121|2024| |f| | |3|2|");
  // The form 6 report is the export's; the screen only shows it.
  y2024.PrintReport();
  EXPECT_EQ(prompter_.opened.back(), dir_.File("REP_121212121_D6_00.csv"));
}

TEST_F(PrintScreenTest, Form6ProtocolsCarryTheEmployersOwnIdentifierAndAForm1WithoutGroups) {
  current_.OK = "555555555";
  // A null callback is enough for 2013, where no question is asked. The form 6 protocol is named
  // after the employer's own EIK even though OK is set.
  CDlgPrint d6(db_, D6Job(2013), prompter_, nullptr);
  EXPECT_EQ(d6.PrintProtocol(), dir_.File("PROT_121212121_D6_00.rtf"));

  PrintJob job = D1Job(2013);
  // With no groups the report button is hidden, but the report file is still written.
  job.groups.clear();
  CDlgPrint d1(db_, job, prompter_, nullptr);
  EXPECT_FALSE(d1.ReportButtonVisible());
  EXPECT_EQ(test::ReadFileBytes(d1.ReportPath()), "");  // made, and empty
}

TEST(Osnovanie6, DoneOnlyWithAnAnswerAndANumberForNo) {
  // The grounds dialog starts with no answer, the number field at "0", and nothing it can finish
  // with.
  COsnovanie6Dlg s;
  EXPECT_EQ(s.choice(), COsnovanie6Dlg::Choice::kNone);
  EXPECT_FALSE(s.CanFinish());
  EXPECT_EQ(s.NumberText(), "0");
  // Setting the number fails while the field is disabled.
  EXPECT_FALSE(s.SetNumberText("5"));  // the field is disabled until "Не"
  s.ChooseNo();
  EXPECT_TRUE(s.NumberEnabled());
  EXPECT_FALSE(s.CanFinish());  // 0 is no answer for "Не"
  // Text with a non-digit is refused.
  EXPECT_FALSE(s.SetNumberText("3a"));
  EXPECT_TRUE(s.SetNumberText("3"));
  EXPECT_TRUE(s.CanFinish());
  EXPECT_EQ(s.Number(), 3);
  s.ChooseYes();
  EXPECT_FALSE(s.NumberEnabled());
  // Choosing Да disables the number field and resets the number to 0, and Да alone is enough to
  // finish.
  EXPECT_EQ(s.Number(), 0);
  EXPECT_TRUE(s.CanFinish());
}

}  // namespace
}  // namespace tarv
