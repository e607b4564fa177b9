// Reading statement files: the refusals of hostile or foreign files and the structure tables.
#include "art73/statement_xml_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "art73/xml_structure_check.h"
#include "support/test_support.h"
#include "text/cp1251.h"

namespace tarv {
namespace {

// Many cases cut kDecl off by its size to get the same text without a declaration.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";

// extra is placed after income and before the closing tag, which is how cases add optional,
// misplaced or repeated elements to a row.
std::string Row731(const std::string& extra = "") {
  return "<rowsenum><correctioncode>0</correctioncode><incomecode>901</incomecode>"
         "<income>6000.00</income>" +
         extra + "</rowsenum>";
}

// part1_extra goes inside part1 after name; top_extra goes after year and before part1; rows fill
// part2 as given, so an empty string gives an empty part2.
std::string File731(const std::string& rows, const std::string& part1_extra = "",
                    const std::string& top_extra = "") {
  return kDecl +
         "<dec731 xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
         "<isterm>0</isterm><year>2024</year>" +
         top_extra + "<part1><eik>121212121</eik><name>ФИРМА</name>" + part1_extra +
         "</part1><part2>" + rows + "</part2></dec731>\r\n";
}

// One person with a single income row; incomedata_extra goes after taxbase49 and before
// sumtaxdeducted, income_row_extra after income in the income row, and taxbase49 can be replaced
// as a whole.
std::string Person736(const std::string& incomedata_extra = "",
                      const std::string& income_row_extra = "",
                      const std::string& taxbase49 = "<taxbase49><taxbase>1.00</taxbase></taxbase49>") {
  return "<rowsenum><correctioncode>0</correctioncode><firstname>ИВАН</firstname>"
         "<thirdname>ИВАНОВ</thirdname><identtype>0</identtype><ident>7501010010</ident>"
         "<ismainemployer>1</ismainemployer><incomedata><incomerows><rowsenum>"
         "<incomecode>101</incomecode><employereik>121212121</employereik>"
         "<employername>ФИРМА</employername><income>100.00</income>" +
         income_row_extra + "</rowsenum></incomerows>" + taxbase49 + incomedata_extra +
         "<sumtaxdeducted>0.00</sumtaxdeducted></incomedata></rowsenum>";
}

std::string File736(const std::string& persons) {
  return kDecl +
         "<dec736><year>2024</year><part1><eik>121212121</eik><name>ФИРМА</name></part1>"
         "<part2>" +
         persons + "</part2></dec736>\r\n";
}

// Builds a dec47e row of six elements, each with the text "1"; skip names the one element to leave
// out, and an empty skip leaves the row complete.
std::string Row47e(const std::string& skip = "") {
  std::string row = "<rowsenum>";
  for (const char* e : {"correctioncode", "identtype", "ident", "firstname", "profit",
                        "yearprofit"}) {
    if (skip != e) row += std::string("<") + e + ">1</" + e + ">";
  }
  return row + "</rowsenum>";
}

// parts go directly after part1, so a case chooses which of part2 and part3 appear and how often.
std::string File47e(const std::string& parts) {
  return kDecl + "<dec47e><year>2024</year><part1><eik>121212121</eik><name>Х</name></part1>" +
         parts + "</dec47e>";
}

// `text` with the first `piece` taken out.
std::string Without(std::string text, const std::string& piece) {
  // Only the first occurrence is removed; when the piece is absent the text comes back unchanged.
  const size_t at = text.find(piece);
  if (at != std::string::npos) text.erase(at, piece.size());
  return text;
}

StatementReadResult ReadAs(StatementKind kind, const std::string& utf8_text) {
  StatementXmlFile file(kind);
  // Test texts are written in UTF-8 and converted to Windows-1251, the encoding the reader expects
  // in a file.
  return file.ReadBytes(Utf8ToCp1251(utf8_text));
}

TEST(StatementXmlFile, ReadsOrRefusesTheBytesOfEachCase) {
  struct Case {
    const char* what;
    std::string bytes;  // Windows-1251
    std::string message;
  };
  const std::string good = Utf8ToCp1251(File731(Row731()));
  // The same file left in UTF-8, whose Cyrillic bytes make the "undeclared UTF-8 text" case once
  // the declaration is cut off.
  const std::string utf8_cyrillic = File731(Row731());
  std::string with_nul = good;
  // The last 11 bytes of good are "</dec731>\r\n", so offset size - 10 puts the NUL right after
  // the '<' of the closing root tag.
  with_nul.insert(with_nul.size() - 10, 1, '\0');
  std::string no_decl = good.substr(kDecl.size());
  const Case cases[] = {
      {"plain file", good, ""},
      {"file without declaration", no_decl, ""},
      {"UTF-8 mark", "\xEF\xBB\xBF" + good, kStatementUnicodeMessage},
      {"UTF-16 mark", "\xFF\xFE" + good, kStatementUnicodeMessage},
      {"GB 18030 mark", "\x84\x31\x95\x33" + good, kStatementUnicodeMessage},
      {"NUL after the root", good + std::string(1, '\0') + "xx", kStatementBinaryMessage},
      {"NUL inside a name", with_nul, kStatementBinaryMessage},
      {"declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + no_decl,
       kStatementUtf8Message},
      {"declared another code page", "<?xml version=\"1.0\" encoding='ISO-8859-5'?>" + no_decl,
       kStatementEncodingMessage},
      {"undeclared UTF-8 text", utf8_cyrillic.substr(kDecl.size()), kStatementUtf8Message},
      {"byte without a character", Utf8ToCp1251(File731(Row731("<firstname>А</firstname>"))) +
                                       "\x98",
       kStatementEncodingMessage},
      {"&amp; in a name", Utf8ToCp1251(File731(Row731("<firstname>A &amp; B</firstname>"))), ""},
      {"&lt; &gt; &quot; &apos; and character references",
       Utf8ToCp1251(File731(Row731("<firstname>&lt;&gt;&quot;&apos;&#1040;&#x410;</firstname>"))),
       ""},
      {"bare &", Utf8ToCp1251(File731(Row731("<firstname>A & B</firstname>"))),
       kStatementAmpersandMessage},
      {"unknown entity", Utf8ToCp1251(File731(Row731("<firstname>&nbsp;</firstname>"))),
       kStatementAmpersandMessage},
      {"not well-formed", Utf8ToCp1251(File731(Row731("<firstname>А</thirdname>"))),
       kStatementInvalidXmlMessage},
      {"empty file", "", kStatementInvalidXmlMessage},
      {"dec736 read as dec731", Utf8ToCp1251(File736(Person736())),
       StatementWrongRootMessage(StatementKind::k731)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatementXmlFile file(StatementKind::k731);
    const StatementReadResult result = file.ReadBytes(c.bytes);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.ok, c.message.empty());
    // After any refusal Root() is empty, so no part of a refused file is left readable.
    EXPECT_EQ(file.Root().operator bool(), c.message.empty());
  }
}

TEST(StatementXmlFile, RefusesEveryDoctypeAndNeverReadsALocalFile) {
  test::TempDir dir;
  // The file really exists, so a parser that followed an external reference would find it.
  const std::string secret = dir.File("secret.txt");
  std::ofstream(secret) << "ТАЙНА";
  const std::string body = "<dec731><year>2024</year><part1><eik>121212121</eik>"
                           "<name>&xxe;</name></part1><part2>" +
                           Row731() + "</part2></dec731>";
  const std::string laughs =
      "<!DOCTYPE dec731 [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;\">"
      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;\">]>";
  // An external entity naming the file, an external DTD, a parameter entity, and entities that
  // expand into one another: each is refused with the doctype message.
  const std::string cases[] = {
      kDecl + "<!DOCTYPE dec731 [<!ENTITY xxe SYSTEM \"file://" + secret + "\">]>" + body,
      kDecl + "<!DOCTYPE dec731 SYSTEM \"file://" + secret + "\">" +
          File731(Row731()).substr(kDecl.size()),
      kDecl + "<!DOCTYPE dec731 [<!ENTITY % p SYSTEM \"file://" + secret + "\"> %p;]>" +
          File731(Row731()).substr(kDecl.size()),
      kDecl + laughs + File731(Row731("<firstname>&lol3;</firstname>")).substr(kDecl.size()),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 120));
    EXPECT_EQ(ReadAs(StatementKind::k731, text).message, kStatementDoctypeMessage);
    // The parser alone, given the same text, refuses it too and substitutes nothing.
    XmlDocument doc;
    EXPECT_FALSE(doc.Parse(text));
    EXPECT_FALSE(doc.Root());
  }
}

TEST(XmlStructureCheck, Dec731Rules) {
  // 50000 rows is the largest count accepted; one more row is refused.
  std::string rows_50000, rows_50001;
  for (int i = 0; i < 50000; ++i) rows_50000 += Row731();
  rows_50001 = rows_50000 + Row731();
  struct Case {
    const char* what;
    std::string text;
    bool pass;
  } const cases[] = {
      {"all optional elements", File731(Row731("<foreign>0</foreign><identtype>0</identtype>"),
                                        "<phone>1</phone><mail>m</mail>"),
       true},
      {"without isterm", Without(File731(Row731()), "<isterm>0</isterm>"), true},
      {"two part1", File731(Row731(), "", "<part1><eik>1</eik><name>x</name></part1>"), false},
      {"no part2", Without(File731(""), "<part2></part2>"), false},
      {"part2 without rows", File731(""), false},
      {"unknown element at the top", File731(Row731(), "", "<extra/>"), false},
      {"repeated year", File731(Row731(), "", "<year>2023</year>"), false},
      {"part1 without name", Without(File731(Row731()), "<name>ФИРМА</name>"), false},
      {"eik misplaced into a row", File731(Row731() + Row731("<eik>1</eik>")), false},
      {"second row without incomecode",
       File731(Row731() + "<rowsenum><correctioncode>0</correctioncode><income>1</income>"
                          "</rowsenum>"),
       false},
      {"third row with two idents",
       File731(Row731() + Row731() + Row731("<ident>1</ident><ident>2</ident>")), false},
      {"50000 rows", File731(rows_50000), true},
      {"50001 rows", File731(rows_50001), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatementXmlFile file(StatementKind::k731);
    const StatementReadResult result = file.ReadBytes(Utf8ToCp1251(c.text));
    // Streaming StructureReason shows why a case passed or failed against expectation; a refusal
    // must carry the general structure message and a non-empty reason.
    EXPECT_EQ(result.ok, c.pass) << file.StructureReason();
    if (!c.pass) {
      EXPECT_EQ(result.message, kStatementStructureMessage);
      EXPECT_FALSE(file.StructureReason().empty());
    }
  }
}

TEST(XmlStructureCheck, Dec736ChecksEveryPersonAndEveryIncomeRow) {
  // Every case puts the broken person second, after a valid one, to show that each person is
  // checked and not only the first.
  const std::string ok = Person736();
  struct Case {
    const char* what;
    std::string persons;
    bool pass;
  } const cases[] = {
      {"two good persons", ok + ok, true},
      {"code 8 person without incomedata",
       ok + "<rowsenum><correctioncode>8</correctioncode><firstname>А</firstname>"
            "<thirdname>Б</thirdname><identtype>0</identtype><ident>1</ident></rowsenum>",
       true},
      {"first person without sumtaxdeducted",
       Without(Person736(), "<sumtaxdeducted>0.00</sumtaxdeducted>") + ok, false},
      {"second person without sumtaxdeducted",
       ok + Without(Person736(), "<sumtaxdeducted>0.00</sumtaxdeducted>"), false},
      {"second person with an unknown element in incomedata", ok + Person736("<foo/>"), false},
      {"second person with two taxbase251", ok + Person736("<taxbase251>1</taxbase251>"
                                                           "<taxbase251>1</taxbase251>"),
       false},
      {"second person's income row with an unknown element",
       ok + Person736("", "<bonus>1</bonus>"), false},
      {"second person's income row with two incomes", ok + Person736("", "<income>1</income>"),
       false},
      {"second person's taxbase49 with a repeated tax",
       ok + Person736("", "", "<taxbase49><tax>1</tax><tax>2</tax></taxbase49>"), false},
      {"second person's taxbase49 with a misplaced ident",
       ok + Person736("", "", "<taxbase49><ident>1</ident></taxbase49>"), false},
      {"second person's income rows empty",
       ok + "<rowsenum><correctioncode>0</correctioncode><firstname>А</firstname>"
            "<thirdname>Б</thirdname><identtype>0</identtype><ident>1</ident><incomedata>"
            "<incomerows></incomerows><sumtaxdeducted>0</sumtaxdeducted></incomedata>"
            "</rowsenum>",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatementXmlFile file(StatementKind::k736);
    EXPECT_EQ(file.ReadBytes(Utf8ToCp1251(File736(c.persons))).ok, c.pass)
        << file.StructureReason();
  }
}

TEST(XmlStructureCheck, Dec47eCountsPartThreeFromTheFile) {
  struct Case {
    const char* what;
    std::string parts;
    bool pass;
  } const cases[] = {
      {"neither part", "", true},
      {"both parts", "<part2>" + Row47e() + "</part2><part3>" + Row47e() + "</part3>", true},
      {"part3 alone", "<part3>" + Row47e() + Row47e() + "</part3>", true},
      {"part3 alone, second row without profit",
       "<part3>" + Row47e() + Row47e("profit") + "</part3>", false},
      {"part2 row without ident", "<part2>" + Row47e("ident") + "</part2>", false},
      {"empty part3", "<part3></part3>", false},
      {"two part3", "<part3>" + Row47e() + "</part3><part3>" + Row47e() + "</part3>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatementXmlFile file(StatementKind::k47e);
    EXPECT_EQ(file.ReadBytes(Utf8ToCp1251(File47e(c.parts))).ok, c.pass)
        << file.StructureReason();
  }
}

TEST(StatementXmlFile, TextsAreUtf8AndReferencesDecoded) {
  StatementXmlFile file(StatementKind::k731);
  // Texts come back as UTF-8 with the entity references decoded.
  ASSERT_TRUE(file.ReadBytes(Utf8ToCp1251(File731(Row731("<firstname>ИВ &amp; &lt;АН&gt;</firstname>")))).ok);
  const XmlElement row = file.Root().Child("part2").Child("rowsenum");
  EXPECT_EQ(row.Child("firstname").Text(), "ИВ & <АН>");
  EXPECT_EQ(row.Child("income").Text(), "6000.00");
  // A missing child converts to false instead of failing.
  EXPECT_FALSE(row.Child("tax"));
  EXPECT_EQ(file.Root().Child("part2").CountChildren("rowsenum"), 1u);
}

TEST(StatementXmlFile, MissingFileIsRefused) {
  StatementXmlFile file(StatementKind::k736);
  // A path that cannot be opened gives the cannot-open message.
  EXPECT_EQ(file.Read("/nonexistent/dir/a.xml").message, kCannotOpenStatementMessage);
}

}  // namespace
}  // namespace tarv
