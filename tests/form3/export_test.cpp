// The D3 file: golden lines written by hand from the file's layout, the SEND marks, the skipped
// rows, a person the file cannot carry, and the export screen's list.
#include <gtest/gtest.h>

#include <filesystem>

#include "form3/d3_fixture.h"
#include "form3/export_d3.h"
#include "text/cp1251.h"

namespace tarv {
namespace {

using test::D3Fixture;
using test::kD3Egn1;
using test::kD3Egn3;

// Both rows are of May 2024: a from the fixture, and b of kind 58 with K_KOR 8, no days and a
// person of TYPE_IDENT 1. The ids go in as b, 999, a: the unknown 999 is dropped and the file
// keeps the given order. The expected text shows TYPE_IDENT 1 written as 2, empty days as 0,
// amounts with two decimals, CRLF line ends and a closing 0x1A, all in Windows-1251, and both rows
// get SEND '1'.
TEST(D3ExportTest, GoldenFile) {
  D3Fixture fx;
  const int64_t a = fx.AddRow(kD3Egn1, "ИВАНОВ", "05", "2024", "01", "0");
  SaveD3Person(fx.db, {kD3Egn3, "СТОЯНОВА-ДИМОВА", "С", "1"});
  D3Record r;
  r.EIK = fx.employer.EIK;
  r.C5 = "58";
  r.MONTH = "05";
  r.YEAR = "2024";
  r.K_KOR = "8";
  r.EGN = kD3Egn3;
  r.C11 = 350.5;
  r.C12 = 8;
  const int64_t b = InsertD3Record(fx.db, r);
  const std::string path = fx.dir.File("BUDJ2000_121212121.txt");
  const D3FileResult result = WriteD3File(fx.db, {b, 999, a}, path);
  ASSERT_TRUE(result.written) << result.refusal;
  EXPECT_EQ(result.written_ids, (std::vector<int64_t>{b, a}));
  const std::string expected = Utf8ToCp1251(
      "05,2024,\"121212121\",58,\"0412314569\",2,\"СТОЯНОВА-ДИМОВА\",\"С\",0,0,350.50,8.00,8,"
      "\"D32008D\"\r\n"
      "05,2024,\"121212121\",01,\"8001010008\",0,\"ИВАНОВ\",\"ИП\",01,31,1200.00,12.80,0,"
      "\"D32008D\"\r\n"
      "\x1A");
  EXPECT_EQ(test::ReadFileBytes(path), expected);
  EXPECT_EQ(fx.db.Scalar("SELECT COUNT(*) FROM TARV3 WHERE SEND = '1'").AsInt(), 2);
}

// The family ПЕТРОВ,ИВАН holds a comma, the file's field separator. WriteD3File refuses the whole
// file, names that EGN in the refusal, creates no file and marks no row sent.
TEST(D3ExportTest, APersonTheFileCannotCarryRefusesTheWholeFile) {
  D3Fixture fx;
  const int64_t a = fx.AddRow(kD3Egn1, "ИВАНОВ", "05", "2024");
  const int64_t b = fx.AddRow(kD3Egn3, "ПЕТРОВ,ИВАН", "05", "2024");
  const std::string path = fx.dir.File("out.txt");
  const D3FileResult result = WriteD3File(fx.db, {a, b}, path);
  EXPECT_FALSE(result.written);
  EXPECT_NE(result.refusal.find(kD3Egn3), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(fx.db.Scalar("SELECT COUNT(*) FROM TARV3 WHERE SEND = '1'").AsInt(), 0);
}

// The orphan row has no PEOPLE row, so only two rows list, and column 3 shows TYPE_IDENT 1 as 2.
// CanWrite is false while nothing is ticked. After row 1 is ticked and a file name is scripted,
// Write marks only that row Да in column 13 and sets its SEND. Row 0 stays unsent, so
// CanTickUnsent holds.
TEST(D3ExportTest, ScreenListsTheDeclarationAndMarksWhatItWrote) {
  D3Fixture fx;
  fx.AddRow(kD3Egn1, "ИВАНОВ", "05", "2024");
  fx.AddRow(kD3Egn3, "СТОЯНОВ", "05", "2024", "01", "0", 900, "1");
  D3Record orphan;  // no PEOPLE row: not listed
  orphan.EIK = fx.employer.EIK;
  orphan.C5 = "01";
  orphan.MONTH = "05";
  orphan.YEAR = "2024";
  orphan.K_KOR = "0";
  orphan.EGN = "1111111110";
  InsertD3Record(fx.db, orphan);
  CExport3 screen(fx.db, fx.employer, fx.dir.path(), fx.prompter);
  screen.set_period_picker([](const std::vector<D3Period>& p) { return std::optional(p[0]); });
  ASSERT_TRUE(screen.ChoosePeriod());
  ASSERT_EQ(screen.RowCount(), 2u);
  EXPECT_EQ(screen.Row(1).Text(3), "2");
  EXPECT_EQ(screen.Row(0).Text(3), "0");
  EXPECT_FALSE(screen.CanWrite());
  screen.SetTicked(1, true);
  fx.prompter.file_names = {fx.dir.File("d3.txt")};
  ASSERT_TRUE(screen.Write());
  EXPECT_EQ(screen.Row(1).Text(13), "Да");
  EXPECT_EQ(screen.Row(0).Text(13), "");
  EXPECT_TRUE(screen.CanTickUnsent());
  EXPECT_EQ(fx.db.Scalar("SELECT EGN FROM TARV3 WHERE SEND = '1'").AsText(), kD3Egn3);
}

}  // namespace
}  // namespace tarv
