// tarv-cli check 731 and check 736, run in-process on an installed data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/cli_run.h"
#include "support/test_support.h"
#include "text/cp1251.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

using test::RunCliCaptured;

// The declaration names windows-1251, but this constant is UTF-8 source text. Write converts it
// before storing.
const char* const kHead731 =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<dec731><year>2024</year><part1>"
    "<eik>121212121</eik><name>ФИРМА</name></part1><part2>";
const std::string kRow731Ok =
    "<rowsenum><correctioncode>0</correctioncode><incomecode>401</incomecode>"
    "<income>10.00</income></rowsenum>";
// Identical to kRow731Ok except for correction code 5, which the check rejects at that row's
// number.
const std::string kRow731Bad =
    "<rowsenum><correctioncode>5</correctioncode><incomecode>401</incomecode>"
    "<income>10.00</income></rowsenum>";

// A ¶6 file with one row. The check is expected to reject row 1 in its family-name field.
const std::string kFile736 =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<dec736><year>2024</year><part1>"
    "<eik>121212121</eik><name>ФИРМА</name></part1><part2><rowsenum>"
    "<correctioncode>0</correctioncode><firstname>ИВАН</firstname><thirdname>IVANOV</thirdname>"
    "<identtype>1</identtype><ident>1234567890</ident><ismainemployer>0</ismainemployer>"
    "<incomedata><incomerows><rowsenum><incomecode>101</incomecode>"
    "<employereik>121212121</employereik><employername>ФИРМА</employername>"
    "<income>100.00</income></rowsenum></incomerows><sumtaxdeducted>0.00</sumtaxdeducted>"
    "</incomedata></rowsenum></part2></dec736>";

class CheckChl73Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TARV_SETTINGS", dir_.File("settings.ini").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("local").c_str(), 1);
    out_ = dir_.File("out");
    ASSERT_EQ(RunCliCaptured({"install", "--data", dir_.File("data"), "--out", out_}).status, 0);
  }
  void TearDown() override {
    unsetenv("TARV_SETTINGS");
    unsetenv("XDG_DATA_HOME");
  }
  // Converts the UTF-8 text to CP1251, writes it under name in the temporary folder, and returns
  // the path.
  std::string Write(const std::string& name, const std::string& utf8) {
    const std::string path = dir_.File(name);
    test::WriteFileBytes(path, Utf8ToCp1251(utf8));
    return path;
  }
  test::TempDir dir_;
  std::string out_;
};

TEST_F(CheckChl73Cli, ValidAndInvalidParagraph1Files) {
  const auto ok = RunCliCaptured(
      {"check", "731", Write("a.xml", kHead731 + kRow731Ok + "</part2></dec731>")});
  EXPECT_EQ(ok.status, 0) << ok.err << ok.out;
  EXPECT_NE(ok.out.find("Файлът е валидиран успешно!\nПрочетени редове: 1\n"), std::string::npos)
      << ok.out;
  // A clean check writes no error report into the out folder chosen at install.
  EXPECT_FALSE(fs::exists(out_ + "/Report_Errors731.txt"));

  const std::string reports = dir_.File("reports");
  // The bad row comes second, so the message names row 2. --report-dir sends the report to another
  // folder.
  const auto bad = RunCliCaptured({"check", "731",
                                   Write("b.xml", kHead731 + kRow731Ok + kRow731Bad +
                                                      "</part2></dec731>"),
                                   "--report-dir", reports});
  EXPECT_EQ(bad.status, 1) << bad.err;
  EXPECT_NE(bad.out.find("На ред 2 липсва/некоректна стойност в поле Код корекция\n"),
            std::string::npos)
      << bad.out;
  // Report lines end in CRLF, and the file is CP1251 with a closing 0x1A byte.
  EXPECT_EQ(test::ReadFileBytes(reports + "/Report_Errors731.txt"),
            Utf8ToCp1251("На ред 2 липсва/некоректна стойност в поле Код корекция\r\n") + "\x1A");
}

TEST_F(CheckChl73Cli, Paragraph6JsonAndRefusals) {
  const auto r = RunCliCaptured({"check", "736", Write("c.xml", kFile736), "--json"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("{\"message\":\"На ред 1 липсва/некоректна стойност в поле Фамилно "
                       "име\"}\n"),
            std::string::npos)
      << r.out;
  // The JSON summary carries the row count, the verdict and the number of message lines.
  EXPECT_NE(r.out.find("\"rows\":1,\"valid\":false,\"lines\":1"), std::string::npos) << r.out;
  // Without --report-dir the report goes to the install's out folder.
  EXPECT_TRUE(fs::exists(out_ + "/Report_Errors736.txt"));

  // A ¶1 file given to the ¶6 check, and a file with a DOCTYPE: refused, status 2.
  const auto wrong = RunCliCaptured(
      {"check", "736", Write("d.xml", kHead731 + kRow731Ok + "</part2></dec731>")});
  EXPECT_EQ(wrong.status, 2);
  // The text is matched as the program prints it, double space included. Both streams are searched
  // together, so either one may carry it.
  EXPECT_NE((wrong.out + wrong.err).find("Това не справка  по чл.73, ал.6"), std::string::npos);
  const auto doctype = RunCliCaptured(
      {"check", "736", Write("e.xml", "<!DOCTYPE dec736 SYSTEM \"/etc/passwd\">" + kFile736)});
  EXPECT_EQ(doctype.status, 2);
  EXPECT_NE((doctype.out + doctype.err).find("DOCTYPE"), std::string::npos);
  // A missing input file is also status 2.
  EXPECT_EQ(RunCliCaptured({"check", "731", dir_.File("missing.xml")}).status, 2);
}

}  // namespace
}  // namespace tarv
