/*
 * Builds a submission XML document in memory through libxml2's text writer, checking every name
 * and text before the library sees it, and at Finish turns the UTF-8 markup into Windows-1251
 * behind a fixed declaration. Every public call first tests ok() and finished_, and Fail records
 * only the first error, so after any failure each later call returns false without touching the
 * writer. open_ mirrors the elements opened through StartElement, which lets EndElement refuse an
 * unbalanced close and lets Finish close whatever remains. LineEnd writes a raw CR LF after each
 * start tag, end tag and text element, which puts one element on each line.
 */
#include "text/xml_writer.h"

#include <libxml/xmlwriter.h>

#include <cstdio>

#include "text/cp1251.h"

namespace tarv {

// Owns the libxml2 buffer and the text writer that writes into it; both stay null when creation
// fails.
struct XmlWriter::Impl {
  xmlBufferPtr buffer = nullptr;
  xmlTextWriterPtr writer = nullptr;

  ~Impl() {
    // The writer is freed before the buffer because it still writes into that buffer.
    if (writer != nullptr) xmlFreeTextWriter(writer);  // flushes into the buffer first
    if (buffer != nullptr) xmlBufferFree(buffer);
  }
};

namespace {

// The pointer stays valid only while `text` lives unchanged; callers pass local std::string copies
// because a string_view need not end in NUL.
const xmlChar* XmlChars(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

// Only ASCII names pass: a letter or '_' first, then letters, digits, '-', '.' or ':'; a Cyrillic
// name is refused as kBadName.
bool IsXmlNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsXmlNameChar(char c) {
  return IsXmlNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

// A text as a message quotes it: at most 60 characters, then "…".
std::string QuotedExcerpt(std::string_view text) {
  // Counts code points rather than bytes, so a Cyrillic text of 60 letters (120 bytes) is quoted
  // whole, and a longer one keeps its first 60 letters.
  std::u32string cps = Utf8ToCodePoints(text);
  constexpr size_t kMax = 60;
  if (cps.size() <= kMax) return std::string(text);
  cps.resize(kMax);
  return CodePointsToUtf8(cps) + "…";
}

std::string CodePointLabel(char32_t cp) {
  char label[16];
  // %04X pads to at least four hex digits: 0x1B gives "U+001B"; 16 bytes hold even "U+10FFFF".
  std::snprintf(label, sizeof label, "U+%04X", static_cast<unsigned>(cp));
  return label;
}

}  // namespace

// When the buffer or the writer cannot be made, the object starts in the kLibrary state, so every
// later call stops at ok() and no null writer is ever used.
XmlWriter::XmlWriter() : impl_(std::make_unique<Impl>()) {
  impl_->buffer = xmlBufferCreate();
  if (impl_->buffer != nullptr) impl_->writer = xmlNewTextWriterMemory(impl_->buffer, 0);
  if (impl_->writer == nullptr) Fail(XmlWriteError::kLibrary, "Не може да се създаде XML документ");
}

XmlWriter::~XmlWriter() = default;

// Returns false so that callers can write `return Fail(...)`.
bool XmlWriter::Fail(XmlWriteError error, std::string message) {
  if (error_ == XmlWriteError::kNone) {
    error_ = error;
    message_ = std::move(message);
  }
  return false;
}

// An empty name fails because `plain` starts false; the loop also rechecks the first character,
// which already passed the stricter start test.
bool XmlWriter::CheckName(std::string_view name) {
  bool plain = !name.empty() && IsXmlNameStart(name[0]);
  for (char c : name) plain = plain && IsXmlNameChar(c);
  if (plain) return true;
  return Fail(XmlWriteError::kBadName, "Невалидно име на XML елемент „" + std::string(name) + "“");
}

// Windows-1251 has a byte for every character the file may carry; XML 1.0 allows no control
// character but tab, line feed and carriage return. Malformed UTF-8 reads as U+FFFD, which has
// no Windows-1251 byte, so it is refused too.
bool XmlWriter::CheckText(std::string_view element, std::string_view text) {
  for (char32_t cp : Utf8ToCodePoints(text)) {
    const bool control = cp < 0x20 && cp != 0x09 && cp != 0x0A && cp != 0x0D;
    if (control) {
      return Fail(XmlWriteError::kRefusedText,
                  "Текстът „" + QuotedExcerpt(text) + "“ на елемент " + std::string(element) +
                      " съдържа управляващ знак (" + CodePointLabel(cp) +
                      "), който не може да стои в XML файл. Поправете текста и запишете отново.");
    }
    if (CodePointToCp1251(cp) < 0) {
      return Fail(XmlWriteError::kRefusedText,
                  "Текстът „" + QuotedExcerpt(text) + "“ на елемент " + std::string(element) +
                      " съдържа знака „" + CodePointsToUtf8(std::u32string(1, cp)) + "“ (" +
                      CodePointLabel(cp) +
                      "), който няма място в кодовата таблица Windows-1251. Поправете текста и "
                      "запишете отново.");
    }
  }
  return true;
}

bool XmlWriter::LineEnd() {
  // Written raw so the CR LF stands as markup between elements and is not escaped as text.
  if (xmlTextWriterWriteRaw(impl_->writer, reinterpret_cast<const xmlChar*>("\r\n")) < 0) {
    return Fail(XmlWriteError::kLibrary, "Проблем при записа на XML документа");
  }
  return true;
}

bool XmlWriter::StartElement(std::string_view name,
                             std::initializer_list<XmlAttribute> attributes) {
  // The name and every attribute are checked before anything is written, so a refused value leaves
  // no half-written start tag; attribute values are checked under the element's name, which the
  // message then names.
  if (!ok() || finished_ || !CheckName(name)) return false;
  for (const XmlAttribute& a : attributes) {
    if (!CheckName(a.name) || !CheckText(name, a.value)) return false;
  }
  const std::string tag(name);
  if (xmlTextWriterStartElement(impl_->writer, XmlChars(tag)) < 0) {
    return Fail(XmlWriteError::kLibrary, "Проблем при добавянето на XML елемента " + tag);
  }
  for (const XmlAttribute& a : attributes) {
    const std::string attribute(a.name), value(a.value);
    if (xmlTextWriterWriteAttribute(impl_->writer, XmlChars(attribute), XmlChars(value)) < 0) {
      return Fail(XmlWriteError::kLibrary, "Проблем при добавянето на XML елемента " + tag);
    }
  }
  // Recorded only after the start tag and all attributes were written.
  open_.push_back(tag);
  return LineEnd();
}

bool XmlWriter::StartSchemaRoot(std::string_view name) {
  // The xsd declaration comes before the xsi one in the start tag.
  return StartElement(name, {{"xmlns:xsd", kXsdNamespace}, {"xmlns:xsi", kXsiNamespace}});
}

bool XmlWriter::EndElement() {
  if (!ok() || finished_) return false;
  if (open_.empty()) return Fail(XmlWriteError::kUnbalanced, "Няма отворен XML елемент");
  // The full end tag is always written, never the self-closing form, even for an element without
  // children.
  if (xmlTextWriterFullEndElement(impl_->writer) < 0) {
    return Fail(XmlWriteError::kLibrary, "Проблем при затварянето на XML елемента " + open_.back());
  }
  open_.pop_back();
  return LineEnd();
}

bool XmlWriter::TextElement(std::string_view name, std::string_view text) {
  if (!ok() || finished_ || !CheckName(name) || !CheckText(name, text)) return false;
  const std::string tag(name), content(text);
  // Start tag, escaped text and end tag go out with no LineEnd between them, so the element stays
  // on one line; an empty text still gives a separate start and end tag.
  if (xmlTextWriterStartElement(impl_->writer, XmlChars(tag)) < 0 ||
      xmlTextWriterWriteString(impl_->writer, XmlChars(content)) < 0 ||
      xmlTextWriterFullEndElement(impl_->writer) < 0) {
    return Fail(XmlWriteError::kLibrary, "Проблем при добавянето на XML елемента " + tag);
  }
  return LineEnd();
}

std::optional<std::string> XmlWriter::Finish() {
  if (finished_) return std::nullopt;
  while (ok() && !open_.empty()) EndElement();
  // Set even when a call failed, so a second Finish also returns no document.
  finished_ = true;
  if (!ok()) return std::nullopt;
  // Pushes the writer's pending output into the buffer before its content is read.
  if (xmlTextWriterFlush(impl_->writer) < 0) {
    Fail(XmlWriteError::kLibrary, "Проблем при записа на XML документа");
    return std::nullopt;
  }
  // No encoding was declared to libxml2, so the markup is UTF-8; every text was checked to
  // have a Windows-1251 byte for each character, so the conversion is exact.
  const std::string_view body(reinterpret_cast<const char*>(xmlBufferContent(impl_->buffer)),
                              static_cast<size_t>(xmlBufferLength(impl_->buffer)));
  // The declaration is prepended here; libxml2 was never asked to write one.
  std::string file(kXmlDeclarationCp1251);
  bool all_mapped = true;
  AppendUtf8AsCp1251(file, body, &all_mapped);
  // One character without a Windows-1251 byte refuses the whole document; nothing is substituted.
  if (!all_mapped) {
    Fail(XmlWriteError::kRefusedText,
         "XML документът съдържа знак извън кодовата таблица Windows-1251");
    return std::nullopt;
  }
  return file;
}

}  // namespace tarv
