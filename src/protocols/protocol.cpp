/*
 * Builds a submission's protocol from the Protokol rows of its form. ProtocolBytes reads the rows
 * in stored order and asks ProtocolPlaceholderValue about each ID, writing either that value or
 * the row's hex-decoded bytes. WriteProtocol then stores the result under the first free numbered
 * name through FirstFreeNumberedPath and WriteWholeFile. The bytes are built before any path is
 * sought, so a DbError leaves the folder untouched.
 */
#include "protocols/protocol.h"

#include <cstdio>
#include <filesystem>

#include "platform/settings.h"
#include "platform/staged_file.h"
#include "text/cp1251.h"

namespace tarv {
namespace {

// The value of one hexadecimal digit of either case; -1 for anything else, which DecodeProtocolHex
// takes as the end of the row.
int ProtocolHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A number in decimal without leading zeros, or a single space when it stands for nothing.
std::string NumberOrSpace(int n, bool shown) { return shown ? std::to_string(n) : " "; }

}  // namespace

// For form 3 both marks, 245 and 247, are placeholders; ProtocolPlaceholderValue writes a space
// for each, so no mark appears in that form's protocol.
bool IsProtocolPlaceholder(PrintForm form, int id) {
  switch (id) {
    case kProtocolEmployerName:
    case kProtocolIdentifier:
    case kProtocolYear:
    case kProtocolFirstMonth:
    case kProtocolLastMonth:
    case kProtocolCountA:
    case kProtocolCheckedText:
    case kProtocolCountB:
      return true;
    case kProtocolMarkD6:
      return form != PrintForm::kD1;
    case kProtocolMarkD1:
      return form != PrintForm::kD6;
    default:
      return false;
  }
}

std::string DecodeProtocolHex(std::string_view info) {
  std::string out;
  // Example: "4A6" gives the single byte 0x4A and the trailing 6 is dropped; "4AZZ41" also stops
  // after 0x4A, because ZZ is not hexadecimal.
  for (size_t i = 0; i + 1 < info.size() && out.size() < kProtocolRowBytes; i += 2) {
    const int hi = ProtocolHexDigit(info[i]);
    const int lo = ProtocolHexDigit(info[i + 1]);
    if (hi < 0 || lo < 0) break;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

std::string EncodeProtocolHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

std::string RtfText(std::string_view utf8) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (char c : Utf8ToCp1251(utf8)) {
    const auto b = static_cast<unsigned char>(c);
    // Escaping works on the bytes after the conversion to Windows-1251, so each \'hh code is a
    // converted byte; its digits are lower case, unlike EncodeProtocolHex.
    if (c == '\\' || c == '{' || c == '}') {
      out.push_back('\\');
      out.push_back(c);
    } else if (b >= 0x80 || b < 0x20) {
      out += "\\'";
      out.push_back(kDigits[b >> 4]);
      out.push_back(kDigits[b & 15]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<std::string> ProtocolPlaceholderValue(PrintForm form, int id,
                                                    const ProtocolValues& v) {
  if (!IsProtocolPlaceholder(form, id)) return std::nullopt;
  const bool d1 = form == PrintForm::kD1, d6 = form == PrintForm::kD6, d3 = form == PrintForm::kD3;
  // The mark is written only when the values carry it and the placeholder belongs to the
  // protocol's own form; every other case gets a single space.
  const std::string mark = v.mark ? std::string(kProtocolMark) : std::string(" ");
  switch (id) {
    case kProtocolEmployerName:
      return RtfText(v.employer_name);
    case kProtocolIdentifier:
      return RtfText(v.identifier);
    case kProtocolYear:
      return std::to_string(v.year);
    case kProtocolMarkD6:
      return d6 ? mark : " ";
    case kProtocolMarkD1:
      return d1 ? mark : " ";
    case kProtocolFirstMonth:
      return NumberOrSpace(v.first_month, !d6);
    case kProtocolLastMonth:
      return NumberOrSpace(v.last_month, !d6);
    // The two counts swap places between forms: with count 120 and grounds 2, form 1 writes "120"
    // here and "2" at 269; form 6 with count 3 and grounds 0 writes a space here and "3" at 269;
    // form 3 writes spaces at both.
    case kProtocolCountA:
      return d1 ? std::to_string(v.count) : NumberOrSpace(v.grounds, d6 && v.grounds > 0);
    case kProtocolCheckedText:
      return d3 ? RtfText(v.checked_text) : " ";
    case kProtocolCountB:
      return d6 ? std::to_string(v.count) : NumberOrSpace(v.grounds, d1 && v.grounds > 0);
    default:
      return std::nullopt;
  }
}

std::string ProtocolBytes(Database& db, PrintForm form, const ProtocolValues& v) {
  const int mode = static_cast<int>(form);
  Recordset rs =
      form == PrintForm::kD1
          ? db.Query("select ID, Info from Protokol where id > 150 and FORM = ? order by rowid",
                     {Variant(int64_t{mode})})
          : db.Query("select ID, Info from Protokol where FORM = ? order by rowid",
                     {Variant(int64_t{mode})});
  std::string out;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const auto id = static_cast<int>(rs.Number("ID"));
    // Rows below kProtocolFirstRow are skipped whatever the query returned; the rowid order of the
    // rest is the order of the document.
    if (id < kProtocolFirstRow) continue;
    if (std::optional<std::string> value = ProtocolPlaceholderValue(form, id, v)) {
      out += *value;
    } else {
      out += DecodeProtocolHex(rs.Text("Info"));
    }
  }
  return out;
}

std::string FirstFreeNumberedPath(const std::string& folder, std::string_view prefix,
                                  std::string_view suffix) {
  namespace fs = std::filesystem;
  for (int number = 0; number < 10000; ++number) {
    char digits[8];
    // %02d pads only below 10, so names run 00 to 99 and then 100 to 9999; with PROT_X_D1_00.rtf
    // taken, the result ends in 01.
    std::snprintf(digits, sizeof digits, "%02d", number);
    const std::string path = JoinPath(folder, std::string(prefix) + digits + std::string(suffix));
    std::error_code ec;
    // symlink_status rather than status, so a link counts as taken even when its target is gone.
    if (!fs::exists(fs::symlink_status(path, ec))) return path;
  }
  return {};
}

std::string ProtocolPath(const std::string& folder, std::string_view identifier, PrintForm form) {
  const char* kind = form == PrintForm::kD1 ? "_D1_" : form == PrintForm::kD6 ? "_D6_" : "_D3_";
  return FirstFreeNumberedPath(folder, "PROT_" + std::string(identifier) + kind, ".rtf");
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  StagedFile file(path);
  // Short-circuit order: nothing is written when the file could not be staged, and nothing is
  // committed after a failed write.
  return file.ok() && file.Write(bytes) && file.Commit();
}

std::string WriteProtocol(Database& db, const std::string& folder, PrintForm form,
                          const ProtocolValues& v) {
  const std::string bytes = ProtocolBytes(db, form, v);
  const std::string path = ProtocolPath(folder, v.identifier, form);
  if (path.empty() || !WriteWholeFile(path, bytes)) return {};
  return path;
}

}  // namespace tarv
