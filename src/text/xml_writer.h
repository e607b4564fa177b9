// Writes an XML file for submission: Windows-1251 bytes after the declaration
// `<?xml version="1.0" encoding="windows-1251"?>`, one element per line, no indentation, every
// line ending in CR LF. An element with text is one line (start tag, text, end tag); an element
// with children has its start tag and its end tag on lines of their own.
//
// The markup comes from libxml2's text writer, so "<", ">" and "&" in a text and quotes in an
// attribute value always come out escaped. A text that cannot stand in a Windows-1251 XML file
// (a character without a Windows-1251 byte, or a control character that XML does not allow) is
// refused with a Bulgarian message naming the element and the character; nothing is ever
// replaced by "?". Once a call has failed, every later call fails too and Finish() gives no
// document, so a caller may add a whole tree and test once at the end.
//
// The document is built in memory: a caller writes the file only from a complete Finish().
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarv {

// The declaration that starts every document, CR LF included.
inline constexpr std::string_view kXmlDeclarationCp1251 =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";

// The XML Schema namespaces that the roots of the statements declare (prefixes xsd and xsi).
inline constexpr std::string_view kXsdNamespace = "http://www.w3.org/2001/XMLSchema";
inline constexpr std::string_view kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

struct XmlAttribute {
  std::string_view name;
  std::string_view value;  // UTF-8
};

// Why a writer stopped.
enum class XmlWriteError {
  kNone,
  kRefusedText,  // a text or attribute value that Windows-1251 XML cannot carry
  kBadName,      // an element or attribute name that is not a plain XML name (a program error)
  kUnbalanced,   // EndElement without an open element (a program error)
  kLibrary,      // libxml2 reported a failure
};

class XmlWriter {
 public:
  XmlWriter();
  ~XmlWriter();
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;

  // Opens an element that will have children: its start tag, with `attributes` in the order
  // given, ends its line.
  bool StartElement(std::string_view name, std::initializer_list<XmlAttribute> attributes = {});
  // Opens a root element carrying the xsd and xsi namespace declarations.
  bool StartSchemaRoot(std::string_view name);
  // Closes the innermost open element on a line of its own.
  bool EndElement();
  // Adds an element with text (UTF-8) on one line as the next child of the open element.
  bool TextElement(std::string_view name, std::string_view text);

  bool ok() const { return error_ == XmlWriteError::kNone; }
  XmlWriteError error() const { return error_; }
  // The Bulgarian message of the first failure ("" while ok()).
  const std::string& message() const { return message_; }

  // Closes every element still open and returns the whole file: the declaration and the
  // document in Windows-1251. None when any call failed. The writer takes no calls after it.
  std::optional<std::string> Finish();

 private:
  bool Fail(XmlWriteError error, std::string message);
  bool CheckName(std::string_view name);
  bool CheckText(std::string_view element, std::string_view text);
  bool LineEnd();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<std::string> open_;
  XmlWriteError error_ = XmlWriteError::kNone;
  std::string message_;
  bool finished_ = false;
};

}  // namespace tarv
