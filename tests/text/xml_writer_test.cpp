/*
 * Tests XmlWriter, which builds a Windows-1251 XML document call by call and hands it out once
 * from Finish. The tests check the exact output bytes with CRLF line ends, escaping that survives
 * a libxml2 round trip, refusal of text Windows-1251 XML cannot hold, bad names and extra end
 * tags, and Finish closing elements left open. After any failure the writer stays failed and
 * yields no document.
 */
#include "text/xml_writer.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

#include "text/cp1251.h"

namespace tarv {
namespace {

TEST(XmlWriter, WritesDeclarationOneElementPerLineInWindows1251) {
  XmlWriter w;
  w.StartSchemaRoot("dec");
  w.TextElement("year", "2024");
  w.StartElement("part1");
  w.TextElement("name", "Фирма \"Ъ\" & <Син> ООД");
  w.TextElement("empty", "");
  w.EndElement();
  w.StartElement("part2");  // no children: start and end tag still on lines of their own
  w.EndElement();
  const std::optional<std::string> file = w.Finish();
  ASSERT_TRUE(file.has_value()) << w.message();
  // Each tag sits on its own CRLF-ended line; Cyrillic appears as Windows-1251 bytes, and the
  // double quote, ampersand and angle brackets become entities.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
      "<dec xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
      "<year>2024</year>\r\n"
      "<part1>\r\n"
      "<name>\xD4\xE8\xF0\xEC\xE0 &quot;\xDA&quot; &amp; &lt;\xD1\xE8\xED&gt; "
      "\xCE\xCE\xC4</name>\r\n"
      "<empty></empty>\r\n"
      "</part1>\r\n"
      "<part2>\r\n"
      "</part2>\r\n"
      "</dec>\r\n";
  EXPECT_EQ(*file, expected);
  EXPECT_TRUE(w.ok());
  // A second Finish returns nullopt even though the first succeeded.
  EXPECT_FALSE(w.Finish().has_value());  // a writer gives its document once
}

// The escaped text reads back as written, through a parser that substitutes nothing but the
// predefined entities.
TEST(XmlWriter, EscapedTextReadsBackUnchanged) {
  const std::string name = "A&B <C> 'D' \"E\" ; & амп;";
  XmlWriter w;
  w.StartSchemaRoot("r");
  w.TextElement("name", name);
  const std::optional<std::string> file = w.Finish();
  ASSERT_TRUE(file.has_value()) << w.message();
  // XML_PARSE_NOENT is not passed, so only the predefined entities are replaced; a stray "&" left
  // unescaped would break the comparison.
  xmlDocPtr doc = xmlReadMemory(file->data(), static_cast<int>(file->size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  ASSERT_NE(doc, nullptr);
  xmlNodePtr root = xmlDocGetRootElement(doc);
  xmlNodePtr child = root->children;
  while (child != nullptr && child->type != XML_ELEMENT_NODE) child = child->next;
  ASSERT_NE(child, nullptr);
  xmlChar* text = xmlNodeGetContent(child);
  // The comparison works because libxml2 decodes the declared windows-1251 back to UTF-8.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text)), name);  // libxml2 gives UTF-8
  xmlFree(text);
  xmlFreeDoc(doc);
}

TEST(XmlWriter, RefusesTextThatWindows1251XmlCannotCarry) {
  struct Case {
    const char* text;
    const char* code;  // the character the message names
  };
  const Case cases[] = {
      {"Иван 中", "U+4E2D"},                 // no Windows-1251 byte
      {"Ivan \xF0\x9F\x98\x80", "U+1F600"},  // outside the basic plane
      {"Ivan\x01", "U+0001"},                // a control character XML forbids
      {"Ivan \xFF", "U+FFFD"},               // malformed UTF-8
  };
  for (const Case& c : cases) {
    XmlWriter w;
    EXPECT_TRUE(w.StartSchemaRoot("dec"));
    EXPECT_FALSE(w.TextElement("firstname", c.text)) << c.text;
    // The message names the element, the offending code point and an instruction to fix the text.
    EXPECT_EQ(w.error(), XmlWriteError::kRefusedText);
    EXPECT_NE(w.message().find("firstname"), std::string::npos) << w.message();
    EXPECT_NE(w.message().find(c.code), std::string::npos) << w.message();
    EXPECT_NE(w.message().find("Поправете текста"), std::string::npos) << w.message();
    // The first failure sticks: later calls fail and there is no document at all.
    EXPECT_FALSE(w.TextElement("year", "2024"));
    EXPECT_NE(w.message().find(c.code), std::string::npos);
    EXPECT_FALSE(w.Finish().has_value());
  }
  XmlWriter attribute;
  // Attribute values go through the same encoding check as element text.
  EXPECT_FALSE(attribute.StartElement("dec", {{"note", "中"}}));
  EXPECT_EQ(attribute.error(), XmlWriteError::kRefusedText);
}

TEST(XmlWriter, RefusesBadNamesAndUnbalancedEnds) {
  // Empty, leading digit, space, '<' and non-ASCII letters are each refused as kBadName.
  for (const char* name : {"", "1st", "a b", "a<b", "име"}) {
    XmlWriter w;
    EXPECT_FALSE(w.TextElement(name, "x")) << name;
    EXPECT_EQ(w.error(), XmlWriteError::kBadName) << name;
  }
  XmlWriter w;
  EXPECT_TRUE(w.StartElement("a"));
  EXPECT_TRUE(w.EndElement());
  // The second EndElement has no open element to close.
  EXPECT_FALSE(w.EndElement());
  EXPECT_EQ(w.error(), XmlWriteError::kUnbalanced);
  EXPECT_FALSE(w.Finish().has_value());
}

TEST(XmlWriter, FinishClosesOpenElementsAndKeepsAttributeQuotesEscaped) {
  XmlWriter w;
  w.StartElement("a", {{"t", "x\"<&y"}});
  w.StartElement("b");
  w.TextElement("c", "Ё№€");
  const std::optional<std::string> file = w.Finish();
  ASSERT_TRUE(file.has_value()) << w.message();
  // With no StartSchemaRoot there are no namespace attributes; Finish writes the end tags
  // innermost first, and Ё, № and € map to 0xA8, 0xB9 and 0x88.
  EXPECT_EQ(*file,
            std::string(kXmlDeclarationCp1251) +
                "<a t=\"x&quot;&lt;&amp;y\">\r\n<b>\r\n<c>\xA8\xB9\x88</c>\r\n</b>\r\n</a>\r\n");
}

}  // namespace
}  // namespace tarv
