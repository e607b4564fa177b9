// The monthly form 1 report: blocks per month and employer, the three columns of the kinds
// other than 14 and of kind 14, the totals and the correction paragraph.
#include "protocols/monthly_report_d1.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "text/cp1251.h"

namespace tarv {
namespace {

// A group whose six fund sums are doo, doo + 1, ... (hundredths).
RecapGroup Group(const std::string& eik, const std::string& kind, int month, int year, int count,
                 int64_t doo, bool corrected = false) {
  RecapGroup g;
  g.EIK = eik;
  g.C12 = kind;
  g.month = month;
  g.year = year;
  g.count = count;
  g.corrections = corrected;
  // With doo 10000 the funds hold 10000 to 10005 hundredths, so the sixth fund, Фонд ГВРС, reads
  // 100.05.
  for (int f = 0; f < kRecapFundCount; ++f) g.funds[f] = doo + f;
  return g;
}

std::string Report(const std::vector<RecapGroup>& groups) {
  // The report is built as Windows-1251 bytes and converted here so the expected text can be
  // written as UTF-8 literals.
  return Cp1251ToUtf8(D1MonthlyReportBytes(groups));
}

// The lines of fund `name` ("ДОО;" ...) up to and including its totals line.
std::string FundLines(const std::string& report, const std::string& name) {
  // The leading CRLF anchors the match to the start of a line, and the +2 steps past it.
  const size_t from = report.find("\r\n" + name + ";") + 2;
  // The search for the totals line starts at the fund's first line, so it finds this fund's totals
  // and not an earlier block's.
  const size_t total = report.find(name + "-общо;", from);
  // The slice ends just after the CRLF of the totals line.
  return report.substr(from, report.find("\r\n", total) + 2 - from);
}

TEST(MonthlyReportD1, KindsOneAndFourteenShareTheFirstLine) {
  const std::string r = Report(
      {Group("121212121", "01", 5, 2024, 3, 10000), Group("121212121", "14", 5, 2024, 1, 2050)});
  // A block opens with the month as two digits and the year, then the employer's EIK, each on its
  // own CRLF-ended line.
  EXPECT_EQ(r.substr(0, r.find("ДОО;")), "Месец:05/2024\r\nОсигурител:121212121\r\n");
  // 10000 hundredths print as 100.00 and 2050 as 20.50. Kind 01 fills the first column and kind 14
  // the second, on the same line.
  EXPECT_EQ(FundLines(r, "ДОО"),
            "ДОО;бр. дек с вид осигурен 01 - 3 бр. – 100.00 лв.;"
            "бр. дек с вид осигурен 14 - 1 бр. – 20.50 лв.;\r\n"
            "ДОО-общо;100.00 лв.;20.50 лв.;\r\n");
  EXPECT_EQ(FundLines(r, "Фонд ГВРС"),
            "Фонд ГВРС;бр. дек с вид осигурен 01 - 3 бр. – 100.05 лв.;"
            "бр. дек с вид осигурен 14 - 1 бр. – 20.55 лв.;\r\n"
            "Фонд ГВРС-общо;100.05 лв.;20.55 лв.;\r\n");
  // The funds in their order, each once.
  size_t at = 0;
  // Each search starts past the previous match, so finding every name proves that the funds appear
  // in this order.
  for (const char* name : kRecapFundNames) {
    const size_t next = r.find(std::string("\r\n") + name + ";", at);
    ASSERT_NE(next, std::string::npos) << name;
    at = next + 1;
  }
}

TEST(MonthlyReportD1, AFurtherKindGetsALineStartingWithAnEmptyColumn) {
  const std::string r = Report(
      {Group("121212121", "01", 5, 2024, 3, 10000), Group("121212121", "02", 5, 2024, 2, 500)});
  // The total 105.00 is 100.00 plus 5.00, and it adds both other kinds into one column.
  EXPECT_EQ(FundLines(r, "ДОО"),
            "ДОО;бр. дек с вид осигурен 01 - 3 бр. – 100.00 лв.;\r\n"
            ";бр. дек с вид осигурен 02 - 2 бр. – 5.00 лв.;\r\n"
            "ДОО-общо;105.00 лв.;\r\n");
}

TEST(MonthlyReportD1, AllFourteenGivesTotalsWithTheLabelsAlone) {
  // fill(0) zeroes all six funds, not only the first, which Group set from doo.
  RecapGroup nothing = Group("121212121", "14", 6, 2024, 1, 0);
  nothing.funds.fill(0);
  // When every group is kind 14 there is no column for the other kinds, so the kind-14 amounts
  // take the first column.
  const std::string r = Report({Group("121212121", "14", 5, 2024, 2, 300), nothing});
  EXPECT_EQ(FundLines(r, "ДОО"),
            "ДОО;бр. дек с вид осигурен 14 - 2 бр. – 3.00 лв.;\r\n"
            "ДОО-общо;3.00 лв.;\r\n");
  // June's block sums to nothing: the totals line holds the label alone.
  const std::string june = r.substr(r.find("Месец:06/2024"));
  EXPECT_EQ(FundLines(june, "ДОО"),
            "ДОО;бр. дек с вид осигурен 14 - 1 бр. – 0.00 лв.;\r\nДОО-общо;\r\n");
}

TEST(MonthlyReportD1, KindFourteenBeforeAnotherKindKeepsTheLabelColumnForLabels) {
  // A block of kind 14 alone in a report with other kinds, then a block where 14 comes first.
  const std::string r = Report(
      {Group("121212121", "14", 4, 2024, 1, 700), Group("121212121", "01", 5, 2024, 1, 100),
       Group("121212121", "14", 6, 2024, 1, 200), Group("121212121", "03", 6, 2024, 4, 900)});
  // April holds only kind 14, but the report has other kinds, so the first column stays empty and
  // its total prints 0.00.
  const std::string april = r.substr(0, r.find("Месец:05"));
  EXPECT_EQ(FundLines(april, "ДОО"),
            "ДОО;;бр. дек с вид осигурен 14 - 1 бр. – 7.00 лв.;\r\n"
            "ДОО-общо;0.00 лв.;7.00 лв.;\r\n");
  const std::string june = r.substr(r.find("Месец:06"));
  EXPECT_EQ(FundLines(june, "ДОО"),
            "ДОО;;бр. дек с вид осигурен 14 - 1 бр. – 2.00 лв.;\r\n"
            ";бр. дек с вид осигурен 03 - 4 бр. – 9.00 лв.;\r\n"
            "ДОО-общо;9.00 лв.;2.00 лв.;\r\n");
}

TEST(MonthlyReportD1, BlocksSplitByMonthAndEmployerAndSayWhenTheyHoldCorrections) {
  const std::string r = Report({Group("0121212121", "01", 5, 2024, 1, 100),
                                Group("121212121", "02", 5, 2024, 1, 100, true),
                                Group("131313131", "01", 5, 2024, 1, 100)});
  // "0121212121" and "121212121" are one employer as numbers: two blocks.
  EXPECT_EQ(r.find("Осигурител:121212121"), std::string::npos);
  EXPECT_NE(r.find("Осигурител:131313131"), std::string::npos);
  // The Фонд ГВРС total 2.10 is 105 + 105 hundredths from the two merged groups. The correction
  // paragraph follows it because one of them was corrected.
  const std::string first = r.substr(0, r.find("Месец:05/2024", 1));
  EXPECT_NE(first.find("Фонд ГВРС-общо;2.10 лв.;\r\nЗа месец 5 и година 2024 се подават "
                       "декларации с код за корекция и/или заличаване.  Изчислените "
                       "задължителни осигурителни вноски и/или вноски за фонд 'ГВРС' са "
                       "определени само въз основа на посочените данните в тези "
                       "декларации.\r\n\r\n"),
            std::string::npos);
  const std::string second = r.substr(r.find("Месец:05/2024", 1));
  // The 131313131 block has no corrected group, so it carries no paragraph.
  EXPECT_EQ(second.find("За месец"), std::string::npos);
}

TEST(MonthlyReportD1, AmountsOfEuroPeriodsNameTheEuro) {
  // A January 2026 period prints its amounts in euro: 12345 hundredths become 123.45.
  const std::string r = Report({Group("121212121", "01", 1, 2026, 1, 12345)});
  EXPECT_EQ(FundLines(r, "ДОО"),
            "ДОО;бр. дек с вид осигурен 01 - 1 бр. – 123.45 евро;\r\nДОО-общо;123.45 евро;\r\n");
  EXPECT_EQ(r.find("лв."), std::string::npos);
}

TEST(MonthlyReportD1, TheFileIsWindows1251NumberedAndMadeEvenWithoutGroups) {
  test::TempDir dir;
  // An empty group list still writes a file, numbered 00 and holding no bytes.
  const std::string empty = WriteD1MonthlyReport(dir.path(), "555555555", {});
  EXPECT_EQ(empty, dir.File("REP_555555555_D1_00.csv"));
  EXPECT_EQ(test::ReadFileBytes(empty), "");
  const std::string next =
      WriteD1MonthlyReport(dir.path(), "555555555", {Group("121212121", "01", 5, 2024, 1, 100)});
  // With 00 taken, the next report of the same employer gets 01.
  EXPECT_EQ(next, dir.File("REP_555555555_D1_01.csv"));
  EXPECT_EQ(test::ReadFileBytes(next).substr(0, 5), "\xcc\xe5\xf1\xe5\xf6");  // "Месец"
  // A folder that does not exist gives an empty path instead of a file name.
  EXPECT_EQ(WriteD1MonthlyReport(dir.File("missing"), "555555555", {}), "");
}

}  // namespace
}  // namespace tarv
