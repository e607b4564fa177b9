// The protocol writer: the rows of Protokol in stored order, the placeholders of each form, the
// numbering of the files and the shipped templates read back by an independent RTF reader.
#include "protocols/protocol.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/install.h"
#include "protocols/protocol_template.h"
#include "support/test_support.h"
#include "text/cp1251.h"

namespace tarv {
namespace {

// Each test gets its own database with the schema, in a temporary directory; db_ is declared after
// dir_, so it is destroyed first.
class ProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CreateSchemaDatabase(db_, dir_.File("t.db")); }
  void AddRow(int id, const std::string& bytes, PrintForm form) {
    // Info holds the bytes through EncodeProtocolHex, so tests write raw RTF text, and FORM holds
    // the enum's integer value.
    db_.Execute("INSERT INTO Protokol (ID, Info, FORM) VALUES (?, ?, ?)",
                {Variant(int64_t{id}), Variant(EncodeProtocolHex(bytes)),
                 Variant(int64_t{static_cast<int>(form)})});
  }
  test::TempDir dir_;
  Database db_;
};

// "41424" loses its odd last digit, "4142zz43" stops at the first pair that is not hex so the
// later "43" is never read, and 3000 hex digits (1500 bytes) are cut to kProtocolRowBytes.
TEST(ProtocolHex, DecodesPairsIgnoresALastDigitAndStopsAtTheRowLimit) {
  EXPECT_EQ(DecodeProtocolHex("7B5C7274663120"), "{\\rtf1 ");
  EXPECT_EQ(DecodeProtocolHex("41424"), "AB");
  EXPECT_EQ(DecodeProtocolHex("4142zz43"), "AB");
  EXPECT_EQ(DecodeProtocolHex(std::string(3000, 'a')).size(), kProtocolRowBytes);
  EXPECT_EQ(DecodeProtocolHex(EncodeProtocolHex("\x01\xff{}")), "\x01\xff{}");
}

TEST(ProtocolHex, ValuesCannotChangeTheDocumentsStructure) {
  // Letters outside ASCII become \' escapes of their byte, and braces and backslashes get a
  // backslash before them, so a value cannot open or close an RTF group; digits pass unchanged.
  EXPECT_EQ(RtfText("Фирма {A}\\B"), "\\'d4\\'e8\\'f0\\'ec\\'e0 \\{A\\}\\\\B");
  EXPECT_EQ(RtfText("121212121"), "121212121");
}

// One template per form: ID 150 is never written, 230 is a fragment, every placeholder gets
// the value of its form.
TEST_F(ProtocolTest, RowsAreWrittenInStoredOrderWithTheValuesOfTheForm) {
  // Both forms get the same rows: IDs 150 and 199 hold "never", which must not appear in any
  // output. Each placeholder row is followed by a "|" row, which repeats ID 200 ten times, so the
  // output can only match if rows come out in insertion order.
  for (PrintForm form : {PrintForm::kD1, PrintForm::kD6}) {
    AddRow(150, "never", form);
    AddRow(199, "never", form);
    AddRow(230, "[", form);
    for (int id : {204, 209, 235, 245, 247, 255, 258, 261, 265, 269}) {
      AddRow(id, "<" + std::to_string(id) + ">", form);
      AddRow(200, "|", form);
    }
  }
  // A form 3 row with ID 200 must not leak into the form 1 or form 6 output.
  AddRow(200, "other form", PrintForm::kD3);
  ProtocolValues v;
  v.employer_name = "Балкан";
  v.identifier = "121212121";
  v.year = 2024;
  v.first_month = 1;
  v.last_month = 12;
  v.count = 7;

  struct Case {
    PrintForm form;
    int grounds;
    bool mark;
    std::string expected;
  };
  // The employer name as RtfText escapes it.
  const std::string name = "\\'c1\\'e0\\'eb\\'ea\\'e0\\'ed";
  const std::vector<Case> cases = {
      // Form 1: 245 is its own fragment, the mark at 247, N at 269.
      {PrintForm::kD1, 0, true, "[" + name + "|121212121|2024|<245>|'f5|1|12|7| | |"},
      {PrintForm::kD1, 3, false, "[" + name + "|121212121|2024|<245>| |1|12|7| |3|"},
      // Form 6: the mark at 245, 247 its own fragment, N at 261, the count at 269.
      {PrintForm::kD6, 0, true, "[" + name + "|121212121|2024|'f5|<247>| | | | |7|"},
      {PrintForm::kD6, 3, false, "[" + name + "|121212121|2024| |<247>| | |3| |7|"},
      // A 2013 form 6 protocol: no mark, no N.
      {PrintForm::kD6, 0, false, "[" + name + "|121212121|2024| |<247>| | | | |7|"},
  };
  // Each case copies the shared values and sets only grounds and mark; the form number in the
  // failure message tells which case broke.
  for (const Case& c : cases) {
    ProtocolValues cv = v;
    cv.grounds = c.grounds;
    cv.mark = c.mark;
    EXPECT_EQ(ProtocolBytes(db_, c.form, cv), c.expected) << static_cast<int>(c.form);
  }
}

// Files are named PROT_<identifier>_D<form>_<two-digit counter>. The counter goes up when the name
// is taken, and each form counts on its own.
TEST_F(ProtocolTest, ProtocolsAreNumberedFromZeroAndAFileThatCannotBeMadeIsLeftOut) {
  AddRow(200, "{\\rtf1 x}", PrintForm::kD6);
  ProtocolValues v;
  v.identifier = "121212121";
  const std::string first = WriteProtocol(db_, dir_.path(), PrintForm::kD6, v);
  EXPECT_EQ(first, dir_.File("PROT_121212121_D6_00.rtf"));
  // A template with no placeholder rows is written byte for byte.
  EXPECT_EQ(test::ReadFileBytes(first), "{\\rtf1 x}");
  EXPECT_EQ(WriteProtocol(db_, dir_.path(), PrintForm::kD6, v),
            dir_.File("PROT_121212121_D6_01.rtf"));
  EXPECT_EQ(WriteProtocol(db_, dir_.path(), PrintForm::kD1, v),
            dir_.File("PROT_121212121_D1_00.rtf"));
  // A directory that does not exist gives an empty path instead of an exception.
  EXPECT_EQ(WriteProtocol(db_, dir_.File("missing/folder"), PrintForm::kD6, v), "");
}

TEST(ProtocolTemplate, MarkersBecomePlaceholderRowsAndLongTextIsSplit) {
  const std::string big(kProtocolRowBytes + 10, 'x');
  // Traced, this gives six rows: the fragment "{A", placeholder 204, the long text split into one
  // full row and a 10-byte row, placeholder 247, then the fragment "}".
  const auto rows = ProtocolTemplateRows("{A@@204@@" + big + "@@247@@}", PrintForm::kD1, "t");
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].id, kProtocolFragmentId);
  EXPECT_EQ(DecodeProtocolHex(rows[0].info), "{A");
  EXPECT_EQ(rows[1].id, 204);
  EXPECT_EQ(DecodeProtocolHex(rows[2].info).size(), kProtocolRowBytes);
  EXPECT_EQ(DecodeProtocolHex(rows[3].info), std::string(10, 'x'));
  EXPECT_EQ(rows[4].id, 247);
  EXPECT_EQ(DecodeProtocolHex(rows[5].info), "}");
  // 247 is no placeholder of form 6, 123 of none; a marker must be closed.
  EXPECT_THROW(ProtocolTemplateRows("@@247@@", PrintForm::kD6, "t"), DbError);
  EXPECT_THROW(ProtocolTemplateRows("@@123@@", PrintForm::kD1, "t"), DbError);
  EXPECT_THROW(ProtocolTemplateRows("a @@204", PrintForm::kD1, "t"), DbError);
}

// unrtf's HTML output as plain text: tags dropped, character references decoded.
std::string UnrtfText(const std::string& path) {
  // The path is wrapped in single quotes for the shell. If popen fails, the read loop never runs
  // and the text is empty.
  const std::string command = "unrtf --html '" + path + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string html;
  char buffer[4096];
  size_t n = 0;
  while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) html.append(buffer, n);
  std::string text;
  // Tags are skipped up to '>', and an unclosed tag drops the rest of the text. Decimal "&#n;"
  // references become UTF-8, and any other entity becomes one space.
  for (size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      const size_t end = html.find('>', i);
      i = end == std::string::npos ? html.size() : end + 1;
    } else if (html.compare(i, 2, "&#") == 0) {
      const size_t end = html.find(';', i);
      const auto cp = static_cast<char32_t>(std::stoul(html.substr(i + 2, end - i - 2)));
      text += CodePointsToUtf8(std::u32string(1, cp));
      i = end + 1;
    } else if (html[i] == '&') {
      const size_t end = html.find(';', i);
      text += ' ';
      i = end == std::string::npos ? html.size() : end + 1;
    } else {
      text += html[i++];
    }
  }
  return text;
}

TEST_F(ProtocolTest, TheShippedTemplatesAreDocumentsThatShowTheSubmission) {
  // Skips when unrtf is not on the PATH.
  if (std::system("command -v unrtf >/dev/null 2>&1") != 0) GTEST_SKIP() << "unrtf is missing";
  LoadProtocolTemplates(db_, test::DataDir() + "/protocols");
  ProtocolValues v;
  // Braces and a backslash in the name show that escaping survives into the rendered text.
  v.employer_name = "Фирма {Балкан} \\ ООД";
  v.identifier = "121212121";
  v.year = 2026;
  v.first_month = 2;
  v.last_month = 11;
  v.count = 17;
  v.grounds = 4;
  struct Case {
    PrintForm form;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {PrintForm::kD1,
       {"Декларация образец №1", "Осигурител: Фирма {Балкан} \\ ООД", "ЕИК/БУЛСТАТ: 121212121",
        "Година: 2026", "Месеци: от 2 до 11", "Брой подадени записи: 17",
        "за които има основание: 4", "М.П."}},
      {PrintForm::kD6,
       {"Декларация образец №6", "Осигурител: Фирма {Балкан} \\ ООД", "ЕИК/БУЛСТАТ: 121212121",
        "Година: 2026", "Брой подадени декларации: 17", "за които има основание: 4", "М.П."}},
  };
  for (const Case& c : cases) {
    const std::string path = WriteProtocol(db_, dir_.path(), c.form, v);
    ASSERT_FALSE(path.empty());
    const std::string text = UnrtfText(path);
    for (const std::string& s : c.shown) EXPECT_NE(text.find(s), std::string::npos) << s << text;
    // Every @@marker@@ of the shipped templates must have been replaced.
    EXPECT_EQ(text.find("@@"), std::string::npos);
  }
  // The mark is the letter х in the box.
  v.grounds = 0;
  v.mark = true;
  // With grounds 0 and mark set, the box after the form 6 title must show the mark.
  EXPECT_NE(UnrtfText(WriteProtocol(db_, dir_.path(), PrintForm::kD6, v))
                .find("Декларация образец №6: [х]"),
            std::string::npos);
  // Loading again replaces a form's rows rather than adding to them.
  const auto rows = db_.Scalar("SELECT COUNT(*) FROM Protokol").AsInt();
  LoadProtocolTemplates(db_, test::DataDir() + "/protocols");
  EXPECT_EQ(db_.Scalar("SELECT COUNT(*) FROM Protokol").AsInt(), rows);
}

TEST(ProtocolInstall, ANewDatabaseComesWithTheTemplatesOfForms1And6) {
  test::TempDir dir;
  BuildNewDatabase(dir.File("VIDUZA.MDB"), test::DataDir());
  Database db;
  db.Open(dir.File("VIDUZA.MDB"));
  // Each of the two placeholder rows must exist exactly once in a freshly built database.
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Protokol WHERE FORM = 0 AND ID = 247").AsInt(), 1);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Protokol WHERE FORM = 1 AND ID = 245").AsInt(), 1);
  ProtocolValues v;
  v.identifier = "121212121";
  // The stored form 6 template must come out as an RTF document.
  EXPECT_EQ(ProtocolBytes(db, PrintForm::kD6, v).substr(0, 6), "{\\rtf1");
}

}  // namespace
}  // namespace tarv
