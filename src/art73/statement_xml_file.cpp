/*
 * Reads statement files in two stages. JudgeStatementBytes first refuses unwanted bytes by
 * scanning the raw text; the text is then converted from Windows-1251 to UTF-8, parsed by libxml2
 * into an XmlDocument, and checked for the kind's root name and structure table. XmlElement is a
 * non-owning view of a node in the tree that XmlDocument owns, valid only while that document
 * lives and is not reparsed. StatementXmlFile runs the steps in order and keeps the last accepted
 * document.
 */
#include "art73/statement_xml_file.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>

#include "art73/xml_structure_check.h"
#include "platform/file_access.h"
#include "text/cp1251.h"

namespace tarv {
namespace {

bool StartsWithBytes(std::string_view bytes, std::initializer_list<unsigned char> mark) {
  // A text shorter than the mark never matches, which also keeps the indexing below in range.
  if (bytes.size() < mark.size()) return false;
  size_t i = 0;
  for (unsigned char b : mark) {
    if (static_cast<unsigned char>(bytes[i++]) != b) return false;
  }
  return true;
}

// The published Unicode byte-order marks (UTF-8 is recognised by its first two bytes).
bool HasUnicodeMark(std::string_view bytes) {
  // Any text under five bytes is never judged to carry a mark, even one starting with a two-byte
  // mark.
  if (bytes.size() < 5) return false;
  if (StartsWithBytes(bytes, {0x2B, 0x2F, 0x76})) {
    // The three-byte prefix counts as a mark only when the fourth byte is one of these four
    // values.
    const unsigned char c = static_cast<unsigned char>(bytes[3]);
    if (c == 0x38 || c == 0x39 || c == 0x2B || c == 0x2F) return true;
  }
  return StartsWithBytes(bytes, {0xEF, 0xBB}) || StartsWithBytes(bytes, {0xFE, 0xFF}) ||
         StartsWithBytes(bytes, {0xFF, 0xFE}) || StartsWithBytes(bytes, {0x00, 0x00, 0xFE, 0xFF}) ||
         StartsWithBytes(bytes, {0xF7, 0x64, 0x4C}) ||
         StartsWithBytes(bytes, {0xDD, 0x73, 0x66, 0x73}) ||
         StartsWithBytes(bytes, {0x0E, 0xFE, 0xFF}) || StartsWithBytes(bytes, {0xFB, 0xEE, 0x28}) ||
         StartsWithBytes(bytes, {0x84, 0x31, 0x95, 0x33});
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The encoding named by the XML declaration, if the text starts with one; "" otherwise.
std::string DeclaredEncoding(std::string_view bytes) {
  if (bytes.substr(0, 5) != "<?xml") return {};
  // Without a closing "?>" end is npos, and the whole text is searched as the declaration.
  const size_t end = bytes.find("?>");
  const std::string_view decl = bytes.substr(0, end);
  size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  at += 8;
  while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' ||
                              decl[at] == '\n' || decl[at] == '=')) {
    ++at;
  }
  // "?" marks an encoding attribute without a quoted value; it is not empty and matches no
  // accepted name, so the caller gives the encoding refusal.
  if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\'')) return "?";
  const char quote = decl[at];
  const size_t close = decl.find(quote, at + 1);
  if (close == std::string_view::npos) return "?";
  return std::string(decl.substr(at + 1, close - at - 1));
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Length of the reference at `at` ("&amp;", "&#1234;", "&#x4A;" ...) or 0 when "&" starts
// anything else.
size_t AcceptedReferenceLength(std::string_view bytes, size_t at) {
  static constexpr std::string_view kEntities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
  const std::string_view rest = bytes.substr(at);
  for (std::string_view e : kEntities) {
    if (rest.substr(0, e.size()) == e) return e.size();
  }
  // A numeric reference needs at least "&#", a digit and ";", so anything under four bytes, such
  // as "&#;", is refused.
  if (rest.size() < 4 || rest[1] != '#') return 0;
  size_t i = 2;
  const bool hex = rest[2] == 'x';
  if (hex) ++i;
  const size_t first = i;
  // At most eight digits are read; a longer run stops on a digit rather than ";" and is refused.
  while (i < rest.size() && i - first < 8 &&
         (hex ? IsHexDigit(rest[i]) : (rest[i] >= '0' && rest[i] <= '9'))) {
    ++i;
  }
  // Only a lowercase "x" starts a hex reference. Example: "&#x4A;" reads digits at 3 and 4, finds
  // ";" at 5 and returns 6, the reference's length.
  if (i == first || i >= rest.size() || rest[i] != ';') return 0;
  return i + 1;
}

}  // namespace

const char* StatementRootName(StatementKind kind) {
  switch (kind) {
    case StatementKind::k731: return "dec731";
    case StatementKind::k736: return "dec736";
    case StatementKind::k47e: return "dec47e";
  }
  return "";
}

const char* StatementWrongRootMessage(StatementKind kind) {
  switch (kind) {
    case StatementKind::k731: return "Това не справка  по чл.73, ал.1";
    case StatementKind::k736: return "Това не справка  по чл.73, ал.6";
    case StatementKind::k47e: return "Това не справка  по чл.47";
  }
  return "";
}

// ---- XmlElement

std::string XmlElement::Name() const {
  if (!node_) return {};
  std::string name;
  if (node_->ns && node_->ns->prefix) {
    name = reinterpret_cast<const char*>(node_->ns->prefix);
    name += ':';
  }
  name += reinterpret_cast<const char*>(node_->name);
  return name;
}

bool XmlElement::NameIs(std::string_view name) const {
  // A prefixed element is compared through the built "prefix:name" string; an unprefixed one is
  // compared against its local name in place, without building a string.
  if (!node_ || (node_->ns && node_->ns->prefix)) return node_ && Name() == name;
  return name == reinterpret_cast<const char*>(node_->name);
}

std::string XmlElement::Text() const {
  if (!node_) return {};
  // Most elements hold one text node: read it in place.
  const xmlNode* only = node_->children;
  // XML_PARSE_NOCDATA already merges CDATA into text nodes, but a CDATA child is accepted here
  // too.
  if (only && !only->next && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE)) {
    return only->content ? reinterpret_cast<const char*>(only->content) : "";
  }
  // Otherwise libxml2 concatenates the text of all descendants into a newly allocated string,
  // which is copied out and freed here.
  xmlChar* text = xmlNodeGetContent(node_);
  std::string out = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return out;
}

XmlElement XmlElement::Child(std::string_view name) const {
  if (!node_) return XmlElement();
  for (const xmlNode* c = node_->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE && XmlElement(c).NameIs(name)) return XmlElement(c);
  }
  return XmlElement();
}

std::vector<XmlElement> XmlElement::Children(std::string_view name) const {
  std::vector<XmlElement> out;
  if (!node_) return out;
  for (const xmlNode* c = node_->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE && XmlElement(c).NameIs(name)) out.emplace_back(c);
  }
  return out;
}

size_t XmlElement::CountChildren(std::string_view name) const {
  size_t n = 0;
  if (!node_) return n;
  for (const xmlNode* c = node_->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE && XmlElement(c).NameIs(name)) ++n;
  }
  return n;
}

std::vector<XmlElement> XmlElement::Elements() const {
  std::vector<XmlElement> out;
  if (!node_) return out;
  for (const xmlNode* c = node_->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) out.emplace_back(c);
  }
  return out;
}

// ---- XmlDocument

XmlDocument::~XmlDocument() {
  if (doc_) xmlFreeDoc(doc_);
}

XmlDocument::XmlDocument(XmlDocument&& other) noexcept : doc_(other.doc_) { other.doc_ = nullptr; }

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept {
  if (this != &other) {
    if (doc_) xmlFreeDoc(doc_);
    doc_ = other.doc_;
    other.doc_ = nullptr;
  }
  return *this;
}

bool XmlDocument::Parse(std::string_view utf8) {
  // The old tree is freed first, so after a failed parse the document is not loaded, and elements
  // taken from it earlier are no longer valid.
  if (doc_) {
    xmlFreeDoc(doc_);
    doc_ = nullptr;
  }
  // xmlReadMemory takes an int length, so larger texts are refused rather than truncated.
  if (utf8.size() > static_cast<size_t>(INT32_MAX)) return false;
  // No network, no DTD loading or attribute defaults, no entity substitution, the parser's
  // size limits kept. The text was converted to UTF-8 here, so the declaration's encoding is
  // ignored.
  constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                           XML_PARSE_IGNORE_ENC | XML_PARSE_NOCDATA;
  xmlDoc* doc = xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                              kOptions);
  if (!doc) return false;
  // A document carrying any DTD subset, or lacking a root element, is freed and refused even
  // though it parsed.
  if (doc->intSubset || doc->extSubset || !xmlDocGetRootElement(doc)) {
    xmlFreeDoc(doc);
    return false;
  }
  doc_ = doc;
  return true;
}

XmlElement XmlDocument::Root() const {
  return doc_ ? XmlElement(xmlDocGetRootElement(doc_)) : XmlElement();
}

// ---- Reading

std::string JudgeStatementBytes(std::string_view bytes) {
  // Marks are checked before NUL bytes, so a file with a mark gets the Unicode refusal even when
  // its text holds NUL bytes.
  if (HasUnicodeMark(bytes)) return kStatementUnicodeMessage;
  if (bytes.find('\0') != std::string_view::npos) return kStatementBinaryMessage;
  const std::string declared = DeclaredEncoding(bytes);
  // A declaration naming windows-1251 in any letter case passes on; "utf-8" gets the UTF-8
  // refusal, and any other name, or "?", gets the encoding refusal.
  if (!declared.empty() && !EqualsIgnoreAsciiCase(declared, "windows-1251")) {
    return EqualsIgnoreAsciiCase(declared, "utf-8") ? kStatementUtf8Message
                                                    : kStatementEncodingMessage;
  }
  if (LooksLikeUtf8(bytes)) return kStatementUtf8Message;
  // 0x98 is the one byte without a character in Windows-1251.
  if (bytes.find('\x98') != std::string_view::npos) return kStatementEncodingMessage;
  if (bytes.find("<!DOCTYPE") != std::string_view::npos ||
      bytes.find("<!ENTITY") != std::string_view::npos) {
    return kStatementDoctypeMessage;
  }
  // Every "&" must begin an accepted reference; the first one that does not refuses the whole
  // file.
  for (size_t at = bytes.find('&'); at != std::string_view::npos; at = bytes.find('&', at + 1)) {
    if (AcceptedReferenceLength(bytes, at) == 0) return kStatementAmpersandMessage;
  }
  return {};
}

StatementReadResult StatementXmlFile::Read(const std::string& path) {
  std::string bytes, error;
  // Every status other than kOk gives the same open refusal; the error text is not shown.
  if (ReadRegularFile(path, bytes, error) != ReadFileStatus::kOk) {
    return {false, kCannotOpenStatementMessage};
  }
  return ReadBytes(bytes);
}

StatementReadResult StatementXmlFile::ReadBytes(std::string_view bytes) {
  // Cleared first so that a reason from an earlier read never accompanies a later refusal or
  // success.
  structure_reason_.clear();
  std::string refusal = JudgeStatementBytes(bytes);
  if (!refusal.empty()) return {false, refusal};
  XmlDocument doc;
  // Every parse refusal, including a DTD subset or a missing root, gives the invalid-XML message.
  if (!doc.Parse(Cp1251ToUtf8(bytes))) return {false, kStatementInvalidXmlMessage};
  // A file of another kind is named as such before its elements are judged.
  if (!doc.Root().NameIs(StatementRootName(kind_))) {
    return {false, StatementWrongRootMessage(kind_)};
  }
  const StructureVerdict verdict = XmlStructureCheck(doc, StructureTableOf(kind_));
  if (!verdict.pass) {
    structure_reason_ = verdict.reason;
    return {false, kStatementStructureMessage};
  }
  // The document is stored only after every step passes; a refused read leaves the earlier
  // document in place.
  doc_ = std::move(doc);
  return {true, {}};
}

}  // namespace tarv
