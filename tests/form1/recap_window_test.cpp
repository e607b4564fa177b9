// The recap window: sums of hand-computed declarations, the lines and notes it shows and the
// CSV file "Печат" writes.
#include "form1/recap_window.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "support/test_support.h"
#include "text/cp1251.h"
#include "text/format.h"

namespace tarv {
namespace {

// Fills only the employer, year 2021, month, kind (C12) and K_KOR; every amount stays at its
// default, so a group built from such a record sums zeros.
D1Record RecapDeclaration(const std::string& eik, int month, const std::string& kind,
                          const std::string& k_kor) {
  D1Record r;
  r.EIK = eik;
  r.YEAR = "2021";
  r.MONTH = std::to_string(month);
  r.C12 = kind;
  r.K_KOR = k_kor;
  return r;
}

// Kind 01: 1000.00 at 8.38 % + 6.58 % gives 83.80 + 65.80; 1000.05 at 8.38 % gives 83.80
// (83.80419 rounds down). Kind 03 (a correction): a rate of 8.375 counts as 8.38, 1000.00
// gives 83.80. Kind 14: 500.00 at 4.8 % + 3.2 % health gives 24.00 + 16.00. Another employer
// in April with a correction and no amounts.
std::vector<RecapGroup> Groups() {
  // SumIntoRecap adds each record into the group for its period, employer and kind.
  // OrderRecapGroups then gives the order the tests index: March 121212121 with kinds 01, 03 and
  // 14, then April 012345678.
  std::vector<RecapGroup> groups;
  D1Record a = RecapDeclaration("121212121", 3, "01", "0");
  a.C21 = 1000.00;
  a.C2201 = 8.38;
  a.C2202 = 6.58;
  SumIntoRecap(groups, a);
  D1Record b = RecapDeclaration("121212121", 3, "01", "0");
  b.C21 = 1000.05;
  b.C2201 = 8.38;
  SumIntoRecap(groups, b);
  D1Record c = RecapDeclaration("121212121", 3, "03", "1");
  c.C21 = 1000.00;
  c.C2201 = 8.375;
  SumIntoRecap(groups, c);
  D1Record d = RecapDeclaration("121212121", 3, "14", "0");
  d.C21 = 500.00;
  d.C2211 = 4.8;
  d.C2212 = 3.2;
  SumIntoRecap(groups, d);
  // A record with K_KOR "1" and no amounts still opens the April group and marks it as having
  // corrections.
  SumIntoRecap(groups, RecapDeclaration("012345678", 4, "01", "1"));
  OrderRecapGroups(groups);
  return groups;
}

// Funds are held in stotinki: 83.80 is 8380.
TEST(RecapSumTest, EachProductIsRoundedToTheStotinkaOnItsOwn) {
  const std::vector<RecapGroup> groups = Groups();
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].C12, "01");
  EXPECT_EQ(groups[0].count, 2);
  // Record a adds 1000.00 × 8.38 % = 83.80 and 1000.00 × 6.58 % = 65.80, and record b adds 1000.05
  // × 8.38 % = 83.80419, rounded to 83.80: 8380 + 6580 + 8380 = 23340, shown later as 233.40 лв.
  EXPECT_EQ(groups[0].funds[kFundDOO], 8380 + 6580 + 8380);
  // Income is 1000.00 + 1000.05 = 2000.05, held as 2000.
  EXPECT_EQ(groups[0].income, 2000);
  EXPECT_FALSE(groups[0].corrections);
  EXPECT_EQ(groups[1].C12, "03");
  EXPECT_EQ(groups[1].funds[kFundDOO], 8380);  // 8.375 -> 8.38, not 83.75
  EXPECT_TRUE(groups[1].corrections);
  EXPECT_EQ(groups[2].funds[kFundHealth], 2400 + 1600);
  EXPECT_EQ(groups[2].funds[kFundDOO], 0);
  // The rate 8.375 becomes 838 hundredths, so 1000.00 × 8.38 % gives 8380.
  EXPECT_EQ(RecapHundredths(8.375), 838);
}

// Each line has three cells: a label, the kinds other than 14, and kind 14.
TEST(RecapWindowTest, LinesPutKind14InAColumnOfItsOwn) {
  CRecap recap(Groups(), "121212121", "/nonexistent");
  const auto& lines = recap.Lines();
  // Per block: month, employer, two lines for each fund (two other kinds), six totals.
  ASSERT_EQ(lines.size(), (2u + 12u + 6u) + (2u + 6u + 6u));
  EXPECT_EQ(lines[0], (CRecap::Line{"Месец:03/2021", "", ""}));
  EXPECT_EQ(lines[1], (CRecap::Line{"Осигурител:121212121", "", ""}));
  EXPECT_EQ(lines[2], (CRecap::Line{"ДОО", "бр. дек с вид осигурен 01 - 2 бр. – 233.40 лв.",
                                    "бр. дек с вид осигурен 14 - 1 бр. – 0.00 лв."}));
  EXPECT_EQ(lines[3], (CRecap::Line{"", "бр. дек с вид осигурен 03 - 1 бр. – 83.80 лв.", ""}));
  EXPECT_EQ(lines[10], (CRecap::Line{"НЗОК", "бр. дек с вид осигурен 01 - 2 бр. – 0.00 лв.",
                                     "бр. дек с вид осигурен 14 - 1 бр. – 40.00 лв."}));
  // 233.40 for kind 01 plus 83.80 for kind 03 gives 317.20; kind 14 pays no ДОО.
  EXPECT_EQ(lines[14], (CRecap::Line{"ДОО-общо", "317.20 лв.", "0.00 лв."}));
  EXPECT_EQ(lines[18], (CRecap::Line{"НЗОК-общо", "0.00 лв.", "40.00 лв."}));
  // Index 19 is the sixth and last total of block 1, so block 2 starts at 20.
  EXPECT_EQ(lines[19][0], "Фонд ГВРС-общо");
  // The second block has no kind 14: its totals have no third column.
  EXPECT_EQ(lines[20], (CRecap::Line{"Месец:04/2021", "", ""}));
  EXPECT_EQ(lines[21], (CRecap::Line{"Осигурител:012345678", "", ""}));
  EXPECT_EQ(lines[22], (CRecap::Line{"ДОО", "бр. дек с вид осигурен 01 - 1 бр. – 0.00 лв.", ""}));
  // 20 + 2 + 6 = 28, the first total of block 2.
  EXPECT_EQ(lines[28], (CRecap::Line{"ДОО-общо", "0.00 лв.", ""}));

  // Each group with corrections gets one paragraph, in group order.
  EXPECT_EQ(recap.Notes(),
            "Забележка:\r\n"
            "  За месец 3, година 2021 и осигурител 121212121 се подават декларации с код за "
            "корекция и/или заличаване.\r\nИзчислените задължителни осигурителни вноски и/или "
            "вноски за фонд 'ГВРС' са определени само въз основа на посочените данни в тези "
            "декларации.\r\n"
            "  За месец 4, година 2021 и осигурител 12345678 се подават декларации с код за "
            "корекция и/или заличаване.\r\nИзчислените задължителни осигурителни вноски и/или "
            "вноски за фонд 'ГВРС' са определени само въз основа на посочените данни в тези "
            "декларации.\r\n");
}

// With no corrections there are no notes; the empty output folder does not matter because nothing
// is printed.
TEST(RecapWindowTest, NoCorrectionsNoNotes) {
  std::vector<RecapGroup> groups;
  SumIntoRecap(groups, RecapDeclaration("121212121", 3, "01", "0"));
  EXPECT_EQ(CRecap(groups, "121212121", "").Notes(), "");
}

// Unlike the window, the CSV puts each fund on one line, with every non-empty cell followed by ';'
// and the line ended by CRLF.
TEST(RecapWindowTest, CsvHasOneLinePerFundAndTotalsEndTheirLines) {
  CRecap recap(Groups(), "121212121", "");
  const std::string csv = recap.CsvText();
  const std::string first_block =
      "Месец:03/2021\r\nОсигурител:121212121\r\n"
      "ДОО;бр. дек с вид осигурен 01 - 2 бр. – 233.40 лв.;"
      "бр. дек с вид осигурен 03 - 1 бр. – 83.80 лв.;"
      "бр. дек с вид осигурен 14 - 1 бр. – 0.00 лв.;\r\n";
  EXPECT_EQ(csv.substr(0, first_block.size()), first_block);
  EXPECT_NE(csv.find("ДОО-общо;317.20 лв.;0.00 лв.;\r\nУчит.ПФ-общо;0.00 лв.;0.00 лв.;\r\n"),
            std::string::npos);
  EXPECT_NE(csv.find("НЗОК-общо;0.00 лв.;40.00 лв.;\r\nФонд ГВРС-общо;0.00 лв.;0.00 лв.;\r\n"
                     "Месец:04/2021\r\nОсигурител:012345678\r\n"),
            std::string::npos);
  // The file ends with the last total of April, which has only one amount because April has no
  // kind 14.
  const std::string tail = "Фонд ГВРС-общо;0.00 лв.;\r\n";
  ASSERT_GE(csv.size(), tail.size());
  EXPECT_EQ(csv.substr(csv.size() - tail.size()), tail);
}

// Amounts of 2026 are euro, those of December 2025 in the same report stay leva; the file's
// bytes name the currency in Windows-1251.
TEST(RecapWindowTest, MonthsFrom2026ShowTheirAmountsInEuro) {
  // Two records with the same amounts, one in December 2025 and one in January 2026, each become a
  // group of their own.
  std::vector<RecapGroup> groups;
  for (const char* year : {"2025", "2026"}) {
    D1Record r = RecapDeclaration("121212121", year == std::string("2025") ? 12 : 1, "01", "0");
    r.YEAR = year;
    r.C21 = 1000.00;
    r.C2201 = 8.38;
    SumIntoRecap(groups, r);
  }
  OrderRecapGroups(groups);
  CRecap recap(groups, "121212121", "");
  const std::string csv = recap.CsvText();
  EXPECT_NE(csv.find("Месец:12/2025\r\nОсигурител:121212121\r\n"
                     "ДОО;бр. дек с вид осигурен 01 - 1 бр. – 83.80 лв.;\r\n"),
            std::string::npos);
  EXPECT_NE(csv.find("Месец:01/2026\r\nОсигурител:121212121\r\n"
                     "ДОО;бр. дек с вид осигурен 01 - 1 бр. – 83.80 евро;\r\n"),
            std::string::npos);
  const std::string tail = "ДОО-общо;83.80 евро;\r\n";
  EXPECT_NE(csv.find(tail), std::string::npos);
  // No "лв." appears anywhere after the start of the 2026 block.
  EXPECT_EQ(csv.find("лв.", csv.find("Месец:01/2026")), std::string::npos);
  // The currency is also checked as converted bytes, not only in the UTF-8 text.
  EXPECT_NE(Utf8ToCp1251(csv).find("83.80 \xE5\xE2\xF0\xEE;"), std::string::npos);
  // The window's lines follow the same periods.
  bool euro_total = false;
  // The window's lines for 2026 also show the total in euro, with an empty third cell because
  // there is no kind 14.
  for (const CRecap::Line& line : recap.Lines()) {
    euro_total = euro_total || line == CRecap::Line{"ДОО-общо", "83.80 евро", ""};
  }
  EXPECT_TRUE(euro_total);
}

// Print writes into a subfolder of the output folder named by ExportFolderDate of the current
// time. Files are named REP_<employer>_D1_NN.csv, with NN going 00, 01 and so on with each print;
// each file holds CsvText in Windows-1251 and is opened through the prompter.
TEST(RecapWindowTest, PrintWritesNumberedFilesInTheDatedFolder) {
  test::TempDir dir;
  test::ScriptedPrompter prompter;
  CRecap recap(Groups(), "999999999", dir.path());
  const std::string first = recap.Print(prompter);
  const std::string folder = dir.path() + "/" + ExportFolderDate(std::time(nullptr));
  EXPECT_EQ(first, folder + "/REP_999999999_D1_00.csv");
  EXPECT_EQ(test::ReadFileBytes(first), Utf8ToCp1251(recap.CsvText()));
  EXPECT_EQ(recap.Print(prompter), folder + "/REP_999999999_D1_01.csv");
  EXPECT_EQ(prompter.opened,
            (std::vector<std::string>{first, folder + "/REP_999999999_D1_01.csv"}));
  EXPECT_TRUE(prompter.messages.empty());
}

// When the output folder is missing, Print returns an empty path, shows installation problem 105
// and creates no folder.
TEST(RecapWindowTest, MissingOutputFolderIsAnInstallationProblem) {
  test::TempDir dir;
  test::ScriptedPrompter prompter;
  CRecap recap(Groups(), "999999999", dir.path() + "/missing");
  EXPECT_EQ(recap.Print(prompter), "");
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, "Има проблем с инсталацията(105)");
  EXPECT_EQ(prompter.messages[0].caption, "Декларация Обр.1");
  EXPECT_EQ(prompter.messages[0].icon, MessageIcon::kError);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/missing"));
}

}  // namespace
}  // namespace tarv
