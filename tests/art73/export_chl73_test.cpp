/*
 * Tests the export of the ¶1 and ¶6 Chl73 statements to XML and CSV. The built bytes are compared
 * byte for byte with hand-written golden files, and each golden file is also run through the
 * statement structure check, so a golden file cannot drift from the format the readers accept. The
 * fixture gives each test a database holding only the schema, filled with export data whose ids
 * (paragraph1, paragraph6, persons) the tests address. Other tests cover refusals of text with no
 * Windows-1251 form or with control characters, the all-or-nothing write and its outcomes, the
 * save dialog offered by the list buttons, and a round trip through the statement check dialogs.
 */
#include "art73/export_chl73.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>

#include "art73/check_chl731.h"
#include "art73/check_chl736.h"
#include "art73/chlen73.h"
#include "art73/export_chl73_fixture.h"
#include "art73_fixture.h"
#include "text/cp1251.h"
#include "text/format.h"

namespace tarv::test {
namespace {
namespace fs = std::filesystem;

// The schema alone: the export reads no reference table.
class Chl73ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a fresh database file inside its own temporary directory; AddChl73ExportData
    // returns the ids of the statements and persons it inserted.
    CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
    data = AddChl73ExportData(db);
  }

  // Every build uses the fixed EIK of the export data; decimal is the separator the amounts take
  // ('.' unless a test passes ','), and is_term goes into the statement key next to the id and the
  // year.
  Chl73FileContent Build(Chl73FileKind kind, int64_t id, const std::string& year,
                         bool is_term = false, char decimal = '.') {
    return BuildChl73File(db, kind, kChl73ExportEik, {id, year, is_term}, decimal);
  }
  // The names are sorted so that comparing them with a vector does not depend on the order in
  // which the directory is iterated.
  std::vector<std::string> Files(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // dir is declared before db, so it is constructed first and destroyed last, after the database
  // whose file lives in it.
  TempDir dir;
  Database db;
  Chl73ExportData data;
};

TEST_F(Chl73ExportTest, Dec731MatchesTheHandWrittenFile) {
  const Chl73FileContent file = Build(Chl73FileKind::kXml731, data.paragraph1, "2024");
  ASSERT_TRUE(file.ok()) << file.refusal;
  EXPECT_EQ(file.bytes, ExpectedChl73File("dec731_2024.xml"));
  // The golden file itself must pass the structure check, so the byte comparison above is made
  // against a file the reader accepts.
  EXPECT_EQ(CheckStatementFile(ExpectedChl73File("dec731_2024.xml"), StatementKind::k731), "");
}

// The year rules: refundamount and deductedtax only in 2022, taxbase49 of a person whose main
// employer is another one only after 2021; 2026 (euro) keeps the numbers and layout of 2024.
TEST_F(Chl73ExportTest, Dec736MatchesTheHandWrittenFileOfEachYear) {
  // 2026 is the one case built with is_term set, which the test expects to leave the numbers and
  // layout of 2024 unchanged.
  struct Case {
    const char* year;
    bool is_term;
    const char* golden;
  };
  for (const Case& c :
       {Case{"2021", false, "dec736_2021.xml"}, Case{"2022", false, "dec736_2022.xml"},
        Case{"2024", false, "dec736_2024.xml"}, Case{"2026", true, "dec736_2026.xml"}}) {
    const Chl73FileContent file = Build(Chl73FileKind::kXml736, data.paragraph6, c.year, c.is_term);
    ASSERT_TRUE(file.ok()) << file.refusal;
    const std::string golden = ExpectedChl73File(c.golden);
    // Streaming the golden name tells which year failed, since all four years run in one test.
    EXPECT_EQ(file.bytes, golden) << c.golden;
    EXPECT_EQ(CheckStatementFile(golden, StatementKind::k736), "") << c.golden;
  }
}

// The statement reader refuses what it must, so a golden file passing it means something.
TEST(Chl73StructureWalk, RefusesMisplacedMissingAndRepeatedElements) {
  // head is the declaration, year and part1 that every line below shares; each case after the
  // first breaks exactly one rule.
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<dec731><year>2024</year>"
      "<part1><eik>1</eik><name>x</name></part1>";
  const std::string row =
      "<rowsenum><correctioncode>0</correctioncode><incomecode>901</incomecode><income>1.00</"
      "income>"
      "</rowsenum>";
  const StatementKind k731 = StatementKind::k731;
  // The reference case: one row inside part2 and a closed root pass, so each refusal below comes
  // from its own change.
  EXPECT_EQ(CheckStatementFile(head + "<part2>" + row + "</part2></dec731>", k731), "");
  // Refused in turn: a part2 without rows, a second part1, an element part2 does not allow after
  // the row, a missing closing root tag, and a valid dec731 text checked as a ¶6 statement.
  EXPECT_NE(CheckStatementFile(head + "<part2></part2></dec731>", k731), "");
  EXPECT_NE(CheckStatementFile(head + "<part1/><part2>" + row + "</part2></dec731>", k731), "");
  EXPECT_NE(CheckStatementFile(head + "<part2>" + row + "<tax/></part2></dec731>", k731), "");
  EXPECT_NE(CheckStatementFile(head + "<part2>" + row + "</part2>", k731), "");
  EXPECT_NE(CheckStatementFile(head + "<part2>" + row + "</part2></dec731>", StatementKind::k736),
            "");
}

TEST_F(Chl73ExportTest, CsvFilesMatchTheHandWrittenFiles) {
  // A "," locale turns every "." of a ¶1 data line into "," (the name "Anna & <Co.>" too).
  Chl73FileContent file = Build(Chl73FileKind::kCsv731, data.paragraph1, "2024", false, ',');
  ASSERT_TRUE(file.ok()) << file.refusal;
  EXPECT_EQ(file.bytes, ExpectedChl73File("spr73_1_comma.csv"));

  // The ¶6 golden file of 2022, built with '.', is the base from which the 2021 expectation is
  // derived below.
  file = Build(Chl73FileKind::kCsv736, data.paragraph6, "2022");
  ASSERT_TRUE(file.ok()) << file.refusal;
  const std::string golden2022 = ExpectedChl73File("spr73_6_2022.csv");
  EXPECT_EQ(file.bytes, golden2022);

  // Up to 2021 the income header names column 3 "Облагаем доход" and a person whose main
  // employer is another one has no lines 15 and 16.
  file = Build(Chl73FileKind::kCsv736, data.paragraph6, "2021");
  ASSERT_TRUE(file.ok()) << file.refusal;
  const std::string header2021 = Utf8ToCp1251(";3.Облагаем доход;");
  const std::string header2022 = Utf8ToCp1251(";3.Доход;");
  std::string expected = golden2022;
  // The loop ends because header2021 does not contain header2022, so a replaced spot is not found
  // again.
  for (size_t at; (at = expected.find(header2022)) != std::string::npos;) {
    expected.replace(at, header2022.size(), header2021);
  }
  const std::string john_children = Utf8ToCp1251(
      "15;Данъчно облекчение за деца по чл. 22в от ЗДДФЛ;;;;;;;;;30.00;\r\n"
      "16;Данъчно облекчение за деца с увреждания по чл. 22г от ЗДДФЛ;;;;;;;;;;\r\n");
  // The ASSERT stops the test before erase, which would throw std::out_of_range if find returned
  // npos.
  ASSERT_NE(expected.find(john_children), std::string::npos);
  expected.erase(expected.find(john_children), john_children.size());
  EXPECT_EQ(file.bytes, expected);

  // With "," every amount of the ¶6 file takes the comma; the texts of the totals keep theirs.
  file = Build(Chl73FileKind::kCsv736, data.paragraph6, "2022", false, ',');
  ASSERT_TRUE(file.ok()) << file.refusal;
  // Amount columns take the comma; the text of a total ("х 10%") and a row label such as "'8.1" or
  // "чл. 25" keep their own characters.
  EXPECT_NE(file.bytes.find(Utf8ToCp1251(";4000,00;400,00;10,50;360,00;5,00;6,00;7,00;")),
            std::string::npos);
  EXPECT_NE(file.bytes.find(Utf8ToCp1251("(колона 17 х 10%);;;;;;;;;2377,95;")), std::string::npos);
  EXPECT_NE(file.bytes.find(Utf8ToCp1251("'8.1;Годишна данъчна основа по чл. 25")),
            std::string::npos);
}

TEST_F(Chl73ExportTest, TextWithoutAWindows1251CharacterRefusesTheFileAndLeavesNoFile) {
  // Row 2 of ¶1 and the employer name of the second ¶6 person get characters the test expects to
  // have no Windows-1251 form, so every kind refuses and names "Ред 2".
  db.Execute("UPDATE CHL73_DETAILS1 SET C08 = 'Ли 李' WHERE ID_P = ? AND POR = 2",
             {data.paragraph1});
  db.Execute("UPDATE CHL736_EMPL SET C022 = 'Ωmega' WHERE ID_D = ?", {data.persons.at(1)});
  const std::string folder = dir.File("out");
  fs::create_directories(folder);
  // A file already in the folder shows that a refused write neither replaces it nor leaves a new
  // or partial file beside it.
  const std::string earlier = folder + "/earlier.xml";
  WriteFileBytes(earlier, "earlier");
  struct Case {
    Chl73FileKind kind;
    int64_t id;
    const char* row;
  };
  for (const Case& c : {Case{Chl73FileKind::kXml731, data.paragraph1, "Ред 2"},
                        Case{Chl73FileKind::kCsv731, data.paragraph1, "Ред 2"},
                        Case{Chl73FileKind::kXml736, data.paragraph6, "Ред 2"},
                        Case{Chl73FileKind::kCsv736, data.paragraph6, "Ред 2"}}) {
    // Each kind is tried both on a new path and on the existing file; after every refusal the
    // folder still lists only earlier.xml with its old bytes.
    for (const std::string& target : {folder + "/new.xml", earlier}) {
      const Chl73WriteResult r =
          WriteChl73File(db, c.kind, kChl73ExportEik, {c.id, "2022", false}, '.', target);
      EXPECT_EQ(r.outcome, Chl73WriteOutcome::kRefused);
      // rfind with position 0 returning 0 is the starts-with test: the message must begin with the
      // row.
      EXPECT_EQ(r.message.rfind(c.row, 0), 0u) << r.message;
      EXPECT_NE(r.message.find("Windows-1251"), std::string::npos) << r.message;
      EXPECT_EQ(Files(folder), std::vector<std::string>{"earlier.xml"});
      EXPECT_EQ(ReadFileBytes(earlier), "earlier");
    }
  }
}

// A line break inside a stored name would split a CSV row: refused as well.
TEST_F(Chl73ExportTest, ControlCharacterRefusesTheCsvFile) {
  db.Execute("UPDATE CHL73_DETAILS1 SET C06 = 'Ан\nна' WHERE ID_P = ? AND POR = 1",
             {data.paragraph1});
  const Chl73FileContent file = Build(Chl73FileKind::kCsv731, data.paragraph1, "2024");
  EXPECT_FALSE(file.ok());
  // The refusal names the row and the code point of the line break (U+000A), and no bytes are
  // produced.
  EXPECT_EQ(file.refusal.rfind("Ред 1 съдържа управляващ знак (U+000A)", 0), 0u) << file.refusal;
  EXPECT_TRUE(file.bytes.empty());
}

TEST_F(Chl73ExportTest, WritesAllOrNothingAndStopsWithoutTheEmployerRow) {
  const std::string folder = dir.File("out");
  fs::create_directories(folder);
  const std::string path = folder + "/SPR73_1_121212121.xml";
  // The path is filled first, so the later comparison shows the write replaced the whole content.
  WriteFileBytes(path, "earlier");
  Chl73WriteResult r = WriteChl73File(db, Chl73FileKind::kXml731, kChl73ExportEik,
                                      {data.paragraph1, "2024", false}, '.', path);
  ASSERT_EQ(r.outcome, Chl73WriteOutcome::kWritten) << r.message;
  EXPECT_EQ(ReadFileBytes(path), ExpectedChl73File("dec731_2024.xml"));

  // A path whose parent folder does not exist gives kCannotCreate with its fixed English message.
  r = WriteChl73File(db, Chl73FileKind::kXml731, kChl73ExportEik, {data.paragraph1, "2024", false},
                     '.', folder + "/missing/x.xml");
  EXPECT_EQ(r.outcome, Chl73WriteOutcome::kCannotCreate);
  EXPECT_EQ(r.message, "Couldn't create the file!");

  db.Execute("DELETE FROM EMPLOYER");
  for (Chl73FileKind kind : {Chl73FileKind::kXml731, Chl73FileKind::kXml736}) {
    r = WriteChl73File(db, kind, kChl73ExportEik, {data.paragraph1, "2024", false}, '.',
                       folder + "/none.xml");
    EXPECT_EQ(r.outcome, Chl73WriteOutcome::kNoEmployer);
  }
  EXPECT_EQ(Files(folder), std::vector<std::string>{"SPR73_1_121212121.xml"});
}

// Records what the save dialog was offered.
class SavePrompter : public ScriptedPrompter {
 public:
  // Records title, filter and suggested name of each dialog, then answers as the scripted prompter
  // does; the first call below, with no file names scripted, is the cancel case.
  std::optional<std::string> SaveFileName(const std::string& title, const std::string& filter,
                                          const std::string& suggested) override {
    offered.push_back({title, filter, suggested});
    return ScriptedPrompter::SaveFileName(title, filter, suggested);
  }
  std::vector<std::array<std::string, 3>> offered;
};

TEST_F(Chl73ExportTest, ListButtonsOfferTheDatedFolderAndTheNameOfTheStatementKind) {
  SavePrompter p;
  CChlen73 list(db, p, kChl73ExportEik);
  ASSERT_TRUE(list.Fill());
  ASSERT_EQ(list.RowCount(), 2u);
  // Paragraph1 picks out the ¶1 row, so the test does not depend on the order in which Fill lists
  // the two statements.
  const size_t row1 = list.Paragraph1(0) ? 0 : 1, row6 = 1 - row1;
  const std::string out = dir.File("out");
  fs::create_directories(out);
  const std::string dated = out + "/" + ExportFolderDate(std::time(nullptr));
  // The exporter uses ',' for amounts: the ¶1 CSV matches the comma golden file, while the XML
  // still matches the '.' golden file of 2022.
  CChl73Export exporter(db, p, kChl73ExportEik, out, ',');

  // Cancel: nothing written, nothing said.
  exporter.ExportXml(list, row6);
  // The cancelled dialog was offered once, with the XML filter and a name made of the dated
  // folder, the ¶6 kind and the EIK; nothing was written there.
  ASSERT_EQ(p.offered.size(), 1u);
  EXPECT_EQ(p.offered[0][0], "Save file");
  EXPECT_EQ(p.offered[0][1], kChl73XmlFilter);
  EXPECT_EQ(p.offered[0][2], dated + "/SPR73_6_121212121.xml");
  EXPECT_TRUE(Files(dated).empty());

  // The three scripted names answer the next three dialogs in order; row 7 does not exist and
  // offers no dialog, so the total is four.
  p.file_names = {dated + "/a.xml", dated + "/b.csv", dated + "/c.csv"};
  exporter.ExportXml(list, row6);
  exporter.ExportCsv(list, row1);
  exporter.ExportCsv(list, row6);
  exporter.ExportXml(list, 7);  // no such row: nothing
  ASSERT_EQ(p.offered.size(), 4u);
  EXPECT_EQ(p.offered[2][1], kChl73CsvFilter);
  EXPECT_EQ(p.offered[2][2], dated + "/SPR73_1_121212121.csv");
  EXPECT_EQ(p.offered[3][2], dated + "/SPR73_6_121212121.csv");
  // The streamed text is evaluated only when the expectation fails, that is when messages is
  // non-empty, so front() has an element.
  EXPECT_TRUE(p.messages.empty()) << p.Texts().front();
  EXPECT_EQ(ReadFileBytes(dated + "/a.xml"), ExpectedChl73File("dec736_2022.xml"));
  EXPECT_EQ(ReadFileBytes(dated + "/b.csv"), ExpectedChl73File("spr73_1_comma.csv"));
  // Only the first 20 bytes are compared, because the ¶6 amounts take the comma here while the
  // golden file was built with '.'.
  EXPECT_EQ(ReadFileBytes(dated + "/c.csv").substr(0, 20),
            ExpectedChl73File("spr73_6_2022.csv").substr(0, 20));

  // An output folder that cannot hold the dated folder: the installation message.
  CChl73Export broken(db, p, kChl73ExportEik, out + "/no/such", '.');
  broken.ExportCsv(list, row1);
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0].text, "Има проблем с инсталацията(105)");
  EXPECT_EQ(p.messages[0].caption, "Член 73");
  EXPECT_EQ(p.messages[0].icon, MessageIcon::kError);

  // A refused text: the message, no file.
  db.Execute("UPDATE CHL73_DETAILS6 SET C03 = 'Ⅻ' WHERE ID = ?", {data.persons.at(0)});
  p.file_names = {dated + "/d.xml"};
  exporter.ExportXml(list, row6);
  ASSERT_EQ(p.messages.size(), 2u);
  EXPECT_EQ(p.messages[1].text.rfind("Ред 1: ", 0), 0u) << p.messages[1].text;
  EXPECT_FALSE(fs::exists(dated + "/d.xml"));
}

// What the export writes, the statement checks read back without a single error line: the
// employer's name with "&" and "<" included, in the header and as a payer's name.
TEST(Chl73ExportRoundTrip, ExportedFilesPassTheStatementChecks) {
  // Art73Fixture supplies a database, a prompter and a directory for the check dialogs, unlike the
  // schema-only fixture above.
  Art73Fixture f;
  f.db.Execute("INSERT INTO EMPLOYER (EIK, NAME, PHONE, LAST) VALUES (?, ?, '02 9876543', -1)",
               {kChl73ExportEik, kChl73EmployerName});
  f.db.Execute("INSERT INTO CHL73 (ID, EIK, YEAR_D) VALUES (1, ?, '2024'), (2, ?, '2024')",
               {kChl73ExportEik, kChl73ExportEik});
  // One ¶1 row for statement 1; the ¶6 rows below belong to statement 2.
  f.db.Execute(
      "INSERT INTO CHL73_DETAILS1 (ID_P, POR, C01, C02, C03, C04, C06, C08, C10, C11) "
      "VALUES (1, 1, 0, 0, 0, '7501010010', 'ИВАН', 'ИВАНОВ', '907', 3500)");
  // The example of the entry screen: a main employer with 1378.00 contributions and 800.00
  // advance tax; and a person whose main employer is another one.
  f.db.Execute(
      "INSERT INTO CHL73_DETAILS6 (ID, ID_P, C01, C02, C03, C05, C06, C07, C81, C83, C17, C18, "
      "C19, C20, C22) VALUES (10, 2, 0, -1, 'ИВАН', 'ИВАНОВ', '7501010010', -1, 8622, 8622, "
      "8622, 862.2, 62, 62, 862), (11, 2, 0, -1, 'ПЕТЪР', 'ПЕТРОВ', '8001010013', 0, NULL, NULL, "
      "NULL, NULL, NULL, NULL, 50)");
  f.db.Execute(
      "INSERT INTO CHL736_EMPL (ID_D, C01, C021, C022, C03, C04, C07) VALUES "
      "(10, '101', ?, ?, 10000, 1378, 800), (11, '101', ?, ?, 1000, NULL, 50)",
      {kChl73ExportEik, kChl73EmployerName, kChl73ExportEik, kChl73EmployerName});

  const std::string path1 = f.dir.File("SPR73_1.xml"), path6 = f.dir.File("SPR73_6.xml");
  ASSERT_EQ(
      WriteChl73File(f.db, Chl73FileKind::kXml731, kChl73ExportEik, {1, "2024", false}, '.', path1)
          .outcome,
      Chl73WriteOutcome::kWritten);
  ASSERT_EQ(
      WriteChl73File(f.db, Chl73FileKind::kXml736, kChl73ExportEik, {2, "2024", false}, '.', path6)
          .outcome,
      Chl73WriteOutcome::kWritten);
  // Both files must hold the employer name with "&", "<" and ">" escaped as entity references.
  const std::string escaped = Utf8ToCp1251("Търговия &amp; Услуги &lt;Запад&gt; ООД");
  EXPECT_NE(ReadFileBytes(path1).find(escaped), std::string::npos);
  EXPECT_NE(ReadFileBytes(path6).find(escaped), std::string::npos);

  CCheck731Dlg check1(f.db, f.prompter, 2026);
  // The prompter's first text is shown only when opening fails and is guarded against an empty
  // list.
  ASSERT_TRUE(check1.OpenFile(path1)) << (f.prompter.Texts().empty() ? "" : f.prompter.Texts()[0]);
  check1.ReadToEnd();
  EXPECT_EQ(check1.ErrorText(), kStatementValidMessage);
  // The header name read back equals the stored name, so the escaping written above decodes to the
  // original text.
  EXPECT_EQ(check1.header().name, kChl73EmployerName);

  CCheck736Dlg check6(f.prompter, f.dir.path(), 2026);
  ASSERT_TRUE(check6.OpenFile(path6)) << (f.prompter.Texts().empty() ? "" : f.prompter.Texts()[0]);
  check6.ReadToEnd();
  EXPECT_EQ(check6.ErrorText(), kStatementValidMessage);
  EXPECT_EQ(check6.header().name, kChl73EmployerName);
}

}  // namespace
}  // namespace tarv::test
