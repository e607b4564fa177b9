// The D3 file checker: a table of cases per code, the file-wide codes, the lines of 9 to 14
// commas, the reports, a written file read back accepted, and the import of accepted lines
// that skips what is already stored.
#include <gtest/gtest.h>

#include <algorithm>

#include "form3/add_tarv3.h"
#include "form3/d3_fixture.h"
#include "form3/d3_file_check.h"
#include "form3/export_d3.h"
#include "text/cp1251.h"

namespace tarv {
namespace {

using test::D3Fixture;

// Fields 1 .. 14 of a good line of May 2024, kind 01 (UTF-8).
std::vector<std::string> GoodFields() {
  return {"05",       "2024", "\"121212121\"", "01",    "\"8001010008\"", "0",     "\"ИВАНОВ\"",
          "\"ИП\"",   "01",   "31",            "1200.00", "12.80",        "0",     "\"D32008D\""};
}

std::string Join(const std::vector<std::string>& f) {
  std::string line;
  for (size_t i = 0; i < f.size(); ++i) line += (i ? "," : "") + f[i];
  return Utf8ToCp1251(line);
}

std::set<int> CodesOf(D3Fixture& fx, const std::vector<std::string>& fields) {
  D3FileCheck check(D3CheckTables::Load(fx.db), 2026);
  check.Load(Join(fields) + "\r\n\x1A");
  check.ProcessAll();
  return check.Lines().at(0).codes;
}

TEST(D3CheckTest, FieldCodes) {
  D3Fixture fx;
  struct Case {
    int field;  // 1-based
    const char* text;
    std::set<int> codes;
  };
  const Case cases[] = {
      {1, "5", {}},
      {1, "13", {8, 18, 20}},  // no month has no days
      {1, "005", {8}},
      {2, "1999", {9, 26}},
      {2, "2027", {9}},
      {3, "\"121212122\"", {10}},
      {3, " \" 8001010008 \" ", {}},  // a person's identifier, trimmed
      {4, "1", {}},
      {4, "x1", {16, 23}},
      {5, "\"80010100X8\"", {11, 13}},
      {6, "2", {}},
      {6, "1", {12}},
      {6, "0", {}},
      {5, "\"8001010009\"", {13}},
      {7, "\"Иванов\"", {}},  // small letters pass the file check
      {7, "\"IVANOV\"", {14}},
      {7, "\"\"", {}},
      {7, "\"ИВАНОВАИВАНОВАИВАНОВАИВАНОВА\"", {14}},
      {8, "\"И\"", {15}},
      {8, "\"ИПС\"", {15}},
      {9, "", {17}},
      {9, "001", {17}},
      {9, "32", {18}},
      {10, "", {19}},
      {10, "00", {20}},
      {11, "123456789", {21}},
      {11, "1200.5", {}},
      {11, "3400.01", {25}},
      {11, "3400", {}},
      {12, "12.8", {}},
      {12, "8", {24}},
      {12, "12.800000", {22}},  // too long, but the value is right
      {13, "3", {7}},
      {13, "8", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> f = GoodFields();
    f[c.field - 1] = c.text;
    EXPECT_EQ(CodesOf(fx, f), c.codes) << "field " << c.field << " = " << c.text;
  }
}

TEST(D3CheckTest, KindsDaysAndTheRecordCheck) {
  D3Fixture fx;
  std::vector<std::string> f = GoodFields();
  // Kind 58 without days: held as 00 and 00; the kind is unknown to the table.
  f[3] = "58";
  f[8] = "";
  f[9] = "00";
  EXPECT_EQ(CodesOf(fx, f), (std::set<int>{23}));
  f[3] = "01";
  EXPECT_EQ(CodesOf(fx, f), (std::set<int>{17, 20}));
  // February 2024: 29 passes, 30 does not; a day to below the day from does not.
  f = GoodFields();
  f[0] = "02";
  f[9] = "29";
  EXPECT_EQ(CodesOf(fx, f), (std::set<int>{}));
  f[9] = "30";
  EXPECT_EQ(CodesOf(fx, f), (std::set<int>{20}));
  f[8] = "10";
  f[9] = "09";
  EXPECT_EQ(CodesOf(fx, f), (std::set<int>{20}));
  // Correction 8: no record check.
  f = GoodFields();
  f[12] = "8";
  f[11] = "99";
  f[1] = "2012";
  EXPECT_EQ(CodesOf(fx, f), (std::set<int>{}));
  f[12] = "0";
  EXPECT_EQ(CodesOf(fx, f), (std::set<int>{26}));
  // 2013: kind 50 is known, 01 is not.
  f[11] = "8";
  f[1] = "2013";
  EXPECT_EQ(CodesOf(fx, f), (std::set<int>{23}));
  f[3] = "50";
  EXPECT_EQ(CodesOf(fx, f), (std::set<int>{}));
}

TEST(D3CheckTest, LinesAgainstTheFirstAndTheCommaCounts) {
  D3Fixture fx;
  std::vector<std::string> second = GoodFields();
  second[0] = "06";
  second[9] = "30";
  second[4] = "\"8001010013\"";
  std::vector<std::string> repeated = GoodFields();
  std::vector<std::string> other = GoodFields();
  other[4] = "\"0412314569\"";
  other[1] = "2025";
  other[2] = "\"8001010008\"";
  other[3] = "50";
  other[12] = "1";
  other[11] = "8";
  std::vector<std::string> more = GoodFields();
  more[4] = "\"0412314570\"";
  more.push_back("x");  // 14 commas
  const std::string bytes = Join(GoodFields()) + "\r\n" + Join(second) + "\r\n" +
                            Join(repeated) + "\r\n" + Join(other) + "\r\n" +
                            "1,2,3,4,5,6,7,8,9,10\r\n" +  // 9 commas
                            "1,2,3,4,5,6,7,8,9,10,11\r\n" +  // 10 commas
                            "1,2,3,4,5,6,7,8,9,10,11,12,13\r\n" +  // 12 commas
                            Join(more) + "\r\n\x1A";
  D3FileCheck check(D3CheckTables::Load(fx.db), 2026);
  check.Load(bytes);
  ASSERT_EQ(check.LineCount(), 8);
  check.ProcessAll();
  const auto& l = check.Lines();
  EXPECT_EQ(l[0].codes, (std::set<int>{}));
  EXPECT_EQ(l[1].codes, (std::set<int>{3}));
  EXPECT_EQ(l[2].codes, (std::set<int>{27}));
  EXPECT_EQ(l[3].codes, (std::set<int>{2, 4, 5, 6}));
  EXPECT_EQ(l[4].codes, (std::set<int>{1}));
  EXPECT_TRUE(l[4].unread);
  EXPECT_EQ(l[5].codes, (std::set<int>{1}));
  EXPECT_TRUE(l[5].Rejected());
  EXPECT_EQ(l[6].codes, (std::set<int>{1}));
  EXPECT_TRUE(std::all_of(l[6].shown.begin(), l[6].shown.end(),
                          [](const std::string& s) { return s.empty(); }));
  EXPECT_EQ(l[7].codes, (std::set<int>{1, 13}));  // 0412314570 is no EGN
  EXPECT_EQ(check.Accepted(), 1u);
  EXPECT_EQ(check.Rejected(), 6u);
  EXPECT_EQ(check.Unread(), 1u);
  EXPECT_EQ(D3FileProblem(check), "");
}

TEST(D3CheckTest, ReportsAndFileProblems) {
  D3Fixture fx;
  std::vector<std::string> second = GoodFields();
  second[4] = "\"8001010013\"";
  second[10] = "200";
  std::vector<std::string> first = GoodFields();
  first[10] = "1000.50";
  D3FileCheck check(D3CheckTables::Load(fx.db), 2026);
  check.Load(Join(first) + "\r\n" + Join(second) + "\r\n" + Join(second) + "\r\n\x1A");
  check.ProcessAll();
  EXPECT_EQ(D3ReportText(check),
            "Брой приети записи=2\r\nБрой отхвърлени записи=1\r\nОбща сума на приетите=1200.50\r\n");
  std::map<int, std::string> texts = LoadD3CodeTexts(fx.db);  // empty in the test schema
  texts[27] = "Повторено";
  EXPECT_EQ(D3ErrorReportText(check, texts), "Запис №3\r\nПовторено\r\n");

  check.Load("");
  EXPECT_EQ(D3FileProblem(check), kD3NoLinesMessage);
  check.Load("a,b\r\nc\r\n\x1A");
  check.ProcessAll();
  EXPECT_EQ(D3FileProblem(check), kD3OnlyMalformedMessage);
}

TEST(D3CheckTest, AWrittenFileReadsBackAcceptedAndImportsOnce) {
  D3Fixture fx;
  const int64_t a = fx.AddRow(test::kD3Egn1, "ИВАНОВА-ПЕТРОВА", "05", "2024");
  const int64_t b = fx.AddRow(test::kD3Egn2, "ГЕОРГИЕВ", "05", "2024", "01", "0", 3400);
  const std::string path = fx.dir.File("BUDJ2000.txt");
  ASSERT_TRUE(WriteD3File(fx.db, {a, b}, path).written);
  D3FileCheck check(D3CheckTables::Load(fx.db), 2026);
  check.Load(test::ReadFileBytes(path));
  check.ProcessAll();
  EXPECT_EQ(check.Accepted(), 2u);
  EXPECT_EQ(check.Rejected(), 0u);

  // Into another database: both are added; a second import adds nothing.
  D3Fixture other;
  D3ImportResult first = ImportD3Lines(other.db, check);
  EXPECT_EQ(first.inserted, 2);
  EXPECT_EQ(first.skipped, 0);
  const std::vector<D3Record> rows =
      D3DeclarationRows(other.db, {"121212121", "01", "05", "2024", "0"});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].C9, "01");
  EXPECT_EQ(rows[0].C11, 1200);
  EXPECT_EQ(rows[0].C12, 12.8);
  EXPECT_EQ(LoadD3Person(other.db, test::kD3Egn1),
            (D3Person{test::kD3Egn1, "ИВАНОВА-ПЕТРОВА", "ИП", "0"}));
  other.db.Execute("UPDATE PEOPLE SET FAMILY = 'ДРУГО'");
  D3ImportResult again = ImportD3Lines(other.db, check);
  EXPECT_EQ(again.inserted, 0);
  EXPECT_EQ(again.skipped, 2);
  EXPECT_EQ(other.db.Scalar("SELECT COUNT(*) FROM TARV3").AsInt(), 2);
  EXPECT_EQ(LoadD3Person(other.db, test::kD3Egn1)->FAMILY, "ДРУГО");
}

TEST(D3CheckTest, DosNamesAreConverted) {
  D3Fixture fx;
  std::vector<std::string> f = GoodFields();
  D3FileCheck check(D3CheckTables::Load(fx.db), 2026);
  // "ИВАНОВ" and "ИП" in code page 866: И 0x88, В 0x82, А 0x80, Н 0x8D, О 0x8E, П 0x8F.
  std::string line = Join(f);
  const std::string family = Utf8ToCp1251("\"ИВАНОВ\",\"ИП\"");
  line.replace(line.find(family), family.size(), "\"\x88\x82\x80\x8D\x8E\x82\",\"\x88\x8F\"");
  check.Load(line + "\r\n");
  check.ProcessAll();
  EXPECT_EQ(check.Lines()[0].codes, (std::set<int>{}));
  EXPECT_TRUE(check.Lines()[0].dos);
  EXPECT_EQ(Cp1251ToUtf8(check.Lines()[0].shown[6]), "ИВАНОВ");
  EXPECT_EQ(Cp1251ToUtf8(check.Lines()[0].shown[7]), "ИП");
}

}  // namespace
}  // namespace tarv

namespace tarv {
namespace {

// What the entry accepts, the checker accepts: persons entered through "Добави" (an EGN, and
// an LNCh with one initial) are exported and read back without a code.
TEST(D3CheckTest, EnteredPersonsPassTheChecker) {
  test::D3Fixture fx;
  CAddTarv3 s(fx.db, fx.prompter, fx.employer, 2026, 12);
  s.SetYear(2024);
  s.SetMonth(2);
  s.TypeKind("01");
  s.LeaveKind();
  s.person().egn = test::kD3Egn1;
  s.person().family = "ИВАНОВА-ПЕТРОВА";
  s.person().initials = "ИП";
  s.person().income = "3400";
  ASSERT_TRUE(s.Add());
  s.person().egn = "1234567890";
  s.person().is_egn = false;
  s.person().family = "СМИТ";
  s.person().initials = "Д";
  s.person().day_from = "5";
  s.person().income = "99,5";
  ASSERT_TRUE(s.LeaveIncome());
  ASSERT_TRUE(s.Add()) << fx.prompter.Texts().back();
  std::vector<int64_t> ids;
  for (const D3Record& r : D3DeclarationRows(fx.db, s.Declaration())) ids.push_back(r.ID);
  const std::string path = fx.dir.File("d3.txt");
  ASSERT_TRUE(WriteD3File(fx.db, ids, path).written);
  D3FileCheck check(D3CheckTables::Load(fx.db), 2026);
  check.Load(test::ReadFileBytes(path));
  check.ProcessAll();
  ASSERT_EQ(check.Lines().size(), 2u);
  EXPECT_EQ(check.Lines()[0].codes, (std::set<int>{}));
  EXPECT_EQ(check.Lines()[1].codes, (std::set<int>{}));
  EXPECT_DOUBLE_EQ(check.Sum(), 3499.5);
}

}  // namespace
}  // namespace tarv
