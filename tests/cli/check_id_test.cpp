#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace tarv {
namespace {

struct CliRun {
  int status;
  std::string out, err;
};

CliRun CheckId(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  std::vector<std::string> full = {"check-id"};
  full.insert(full.end(), args.begin(), args.end());
  const int status = RunCli(full, {in, out, err});
  return {status, out.str(), err.str()};
}

TEST(CheckIdTest, EgnValuesGetResultAndMessagePerLine) {
  const CliRun r = CheckId({"egn", "7501010010", "9999000000", "0113011231", "12345"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "7501010010\t1\t\n"
            "9999000000\t2\t\n"
            "0113011231\t0\tНеправилно изписан месец в ЕГН\n"
            "12345\t-1\tНекоректна дължина в Полето за ЕГН\n");
}

TEST(CheckIdTest, ExitZeroOnlyWhenEveryValueIsAccepted) {
  EXPECT_EQ(CheckId({"egn", "7501010010", "9999000000"}).status, 0);
  // A service number counts only with --service-number, before or after the values.
  const CliRun without = CheckId({"egn", "0000000019"});
  EXPECT_EQ(without.status, 1);
  EXPECT_EQ(without.out, "0000000019\t0\tНеправилен ЕГН/ЛНЧ\n");
  const CliRun with = CheckId({"egn", "--service-number", "0000000019"});
  EXPECT_EQ(with.status, 0);
  EXPECT_EQ(with.out, "0000000019\t3\t\n");
  EXPECT_EQ(CheckId({"egn", "0000000019", "--service-number"}).status, 0);
}

TEST(CheckIdTest, DashReadsOneValuePerLineFromStandardInput) {
  // Lines of a Windows list end in CR LF; blank lines (spaces and tabs only, too) hold no
  // value; values from the command line and from the input keep their order.
  const CliRun r = CheckId({"egn", "5912311232", "-", "6001011232"},
                           "7501010010\r\n12345678Я0\n\n \t\r\n8601321233");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "5912311232\t1\t\n"
            "7501010010\t1\t\n"
            "12345678Я0\t-1\tИма нечислови символи в Полето за ЕГН\n"
            "8601321233\t0\tДенят трябва да е най-много 31 за този месец в ЕГН\n"
            "6001011232\t1\t\n");
  // Only blank lines: nothing judged, nothing refused.
  const CliRun blank = CheckId({"egn", "-"}, "\n  \r\n\t\n");
  EXPECT_EQ(blank.status, 0);
  EXPECT_EQ(blank.out, "");
}

TEST(CheckIdTest, EikValues) {
  const CliRun r =
      CheckId({"eik", "-"}, "121212121\n 1212121210002\t\n121212120\n1212\n12121212А\n");
  EXPECT_EQ(r.status, 1);
  // Surrounding blanks are dropped, from the echo too.
  EXPECT_EQ(r.out,
            "121212121\t1\t\n"
            "1212121210002\t1\t\n"
            "121212120\t0\tГрешен ЕИК\n"
            "1212\t0\tНекоректна дължина в Полето за Булстат\n"
            "12121212А\t0\tИма нечислови символи в Полето за ЕИК\n");
  EXPECT_EQ(CheckId({"eik", "121212121", "000002810"}).status, 0);
  EXPECT_EQ(CheckId({"eik", " 121212121 "}).out, "121212121\t1\t\n");
}

TEST(CheckIdTest, OutputIsUtf8WhateverTheInput) {
  // A Windows-1251 byte that is not UTF-8 is echoed as U+FFFD.
  const CliRun r = CheckId({"egn", "-"}, "12345678\xC0\x30\n");
  EXPECT_EQ(r.out,
            "12345678\xEF\xBF\xBD"
            "0\t-1\tИма нечислови символи в Полето за ЕГН\n");
}

TEST(CheckIdTest, UsageErrorsExitTwo) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{},
                                             {"egn"},
                                             {"eik"},
                                             {"lnch", "7501010010"},
                                             {"eik", "--service-number", "121212121"}}) {
    const CliRun r = CheckId(args);
    EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

}  // namespace
}  // namespace tarv
