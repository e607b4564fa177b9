// Reading a statement file (formats dec731, dec736, dec47e) written by this program or any
// other: the refusals the check screens show, then a parsed document the checks walk.
//
// The file is Windows-1251. It is parsed by the XML library without network access, without
// loading or reading any DTD and without substituting entities: a file with a DOCTYPE (internal
// or external subset, entity declarations) is refused before it reaches the parser, and the only
// references accepted in the text are the five predefined entities and character references.
// Texts handed out by the document are UTF-8, as everywhere inside the program.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace tarv {

enum class StatementKind { k731, k736, k47e };

// The root element's name of a kind ("dec731", "dec736", "dec47e").
const char* StatementRootName(StatementKind kind);

// Refusals, in the order the reading steps give them (UTF-8).
inline constexpr const char* kCannotOpenStatementMessage = "Не може да се отвори файла";
inline constexpr const char* kStatementUnicodeMessage = "Грешен формат на файла(UNICODE)";
inline constexpr const char* kStatementAmpersandMessage =
    "Има символ '&', който е специален за XML";
// A NUL byte anywhere: the file is binary data, not a statement.
inline constexpr const char* kStatementBinaryMessage =
    "Error converting file to string (may contain binary data)";
inline constexpr const char* kStatementEncodingMessage =
    "Файлът не е в кодировка windows-1251. Справката трябва да бъде записана в кодировка "
    "windows-1251";
inline constexpr const char* kStatementUtf8Message =
    "Файлът е записан в кодировка UTF-8. Справката трябва да бъде записана в кодировка "
    "windows-1251";
inline constexpr const char* kStatementDoctypeMessage =
    "Файлът съдържа декларация DOCTYPE (DTD, обекти или външни препратки), която не се допуска "
    "в справка. Файлът не е прочетен";
inline constexpr const char* kStatementInvalidXmlMessage = "Невалиден формат на xml";
inline constexpr const char* kStatementStructureMessage =
    "Грешен формат на файла - Наличен е елемент, който не отговаря на изискванията за "
    "структурата на файла";
// "Това не справка  по ..." for each kind (two spaces after "справка").
const char* StatementWrongRootMessage(StatementKind kind);

// One element of a parsed document; a null element stands for "missing".
class XmlElement {
 public:
  XmlElement() = default;
  explicit XmlElement(const _xmlNode* node) : node_(node) {}
  explicit operator bool() const { return node_ != nullptr; }
  const _xmlNode* node() const { return node_; }

  // The element's name with its prefix, if it has one ("x:year").
  std::string Name() const;
  bool NameIs(std::string_view name) const;
  // The text of the element and its descendants (UTF-8); "" for a missing element.
  std::string Text() const;
  // The first element child with that name; missing when there is none.
  XmlElement Child(std::string_view name) const;
  // Every element child with that name, in document order.
  std::vector<XmlElement> Children(std::string_view name) const;
  size_t CountChildren(std::string_view name) const;
  // Every element child.
  std::vector<XmlElement> Elements() const;

 private:
  const _xmlNode* node_ = nullptr;
};

class XmlDocument {
 public:
  XmlDocument() = default;
  ~XmlDocument();
  XmlDocument(XmlDocument&& other) noexcept;
  XmlDocument& operator=(XmlDocument&& other) noexcept;
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Parses UTF-8 text with the safe options above; false when it is not well-formed or the
  // parser found a DTD.
  bool Parse(std::string_view utf8);
  XmlElement Root() const;
  bool loaded() const { return doc_ != nullptr; }

 private:
  _xmlDoc* doc_ = nullptr;
};

struct StatementReadResult {
  bool ok = false;
  std::string message;  // the refusal (UTF-8), empty when ok
};

class StatementXmlFile {
 public:
  explicit StatementXmlFile(StatementKind kind) : kind_(kind) {}

  // The reading steps on a file: open, then ReadBytes.
  StatementReadResult Read(const std::string& path);
  // The reading steps on the file's bytes: byte-order marks, NUL bytes, the encoding, "&",
  // DOCTYPE, well-formedness, the root's name and the structure check of the kind's table.
  StatementReadResult ReadBytes(std::string_view bytes);

  StatementKind kind() const { return kind_; }
  const XmlDocument& document() const { return doc_; }
  XmlElement Root() const { return doc_.Root(); }
  // Why the structure check failed (for diagnostics; the screens show only the generic line).
  const std::string& StructureReason() const { return structure_reason_; }

 private:
  StatementKind kind_;
  XmlDocument doc_;
  std::string structure_reason_;
};

// The byte-level steps alone (exposed for tests): the refusal, or "" when the bytes may be
// parsed.
std::string JudgeStatementBytes(std::string_view bytes);

}  // namespace tarv
