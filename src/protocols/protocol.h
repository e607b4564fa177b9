// The protocol of a submission: an RTF document put together from the rows of the table
// Protokol, each row either a fragment of the document (its bytes as hexadecimal pairs) or a
// placeholder that stands for one value of the submission.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/database.h"

namespace tarv {

// Which form a print job, a protocol and a template belong to; the numbers are the form modes
// stored in Protokol.FORM.
enum class PrintForm { kD1 = 0, kD6 = 1, kD3 = 2 };

// The placeholder numbers; a row with one of these IDs stands for a value of the submission,
// except where a form treats the number as an ordinary fragment (245 for form 1, 247 for
// form 6).
inline constexpr int kProtocolEmployerName = 204;
inline constexpr int kProtocolIdentifier = 209;
inline constexpr int kProtocolYear = 235;
inline constexpr int kProtocolMarkD6 = 245;
inline constexpr int kProtocolMarkD1 = 247;
inline constexpr int kProtocolFirstMonth = 255;
inline constexpr int kProtocolLastMonth = 258;
inline constexpr int kProtocolCountA = 261;
inline constexpr int kProtocolCheckedText = 265;
inline constexpr int kProtocolCountB = 269;
// Rows below this ID are never written.
inline constexpr int kProtocolFirstRow = 200;
// The largest number of bytes one row yields.
inline constexpr size_t kProtocolRowBytes = 1024;

// The bytes 'f5: after a backslash at the end of the fragment before it, the RTF escape of the
// Windows-1251 letter "х", the cross that marks "no grounds for a declaration form 6".
inline constexpr std::string_view kProtocolMark = "'f5";

// Whether `id` is a placeholder of `form` (otherwise the row is a fragment).
bool IsProtocolPlaceholder(PrintForm form, int id);

// The values a protocol is filled with. Texts are UTF-8; the writer encodes them.
struct ProtocolValues {
  std::string employer_name;  // NAME of the employer of `identifier`, "" when there is none
  std::string identifier;     // the identifier in the file name
  int year = 0;
  int first_month = 0, last_month = 0;  // forms 1 and 3
  int count = 0;                        // records (form 1) or declarations (form 6) written
  int grounds = 0;                      // N of the grounds question, 0 for none
  bool mark = false;                    // the protocol carries the "no grounds" mark
  std::string checked_text;             // form 3: "Брой избрани:" of the export screen
};

// Decodes a row's Info: every two hexadecimal digits give one byte, a last single digit is
// ignored, at most kProtocolRowBytes bytes. A pair that is not hexadecimal ends the row.
std::string DecodeProtocolHex(std::string_view info);
// The other way: the bytes as upper-case hexadecimal pairs.
std::string EncodeProtocolHex(std::string_view bytes);

// A text as the body of an RTF document carries it whatever it holds: the text in
// Windows-1251, the characters \ { } escaped, every byte above 0x7F and every control
// character written as \'hh, so a name can never change the document's structure.
std::string RtfText(std::string_view utf8);

// The value written for placeholder `id` of `form`; nullopt when the row is a fragment.
std::optional<std::string> ProtocolPlaceholderValue(PrintForm form, int id,
                                                    const ProtocolValues& v);

// The bytes of the protocol of `form` from the rows of Protokol: form 1 reads the rows with
// ID above 150, forms 6 and 3 all rows, each its own template (Protokol.FORM), in stored order.
// Raises DbError.
std::string ProtocolBytes(Database& db, PrintForm form, const ProtocolValues& v);

// "<folder>/PROT_<identifier>_D1_NN.rtf" (D6, D3 for the other forms) with the first NN from
// 00 upwards for which no file exists; "" when none is free.
std::string ProtocolPath(const std::string& folder, std::string_view identifier, PrintForm form);

// Writes the protocol under ProtocolPath and returns its path; "" when the file could not be
// created or written (then no file is left and nothing is said). Raises DbError.
std::string WriteProtocol(Database& db, const std::string& folder, PrintForm form,
                          const ProtocolValues& v);

// "<folder>/<prefix>NN<suffix>" with the first NN from 00 upwards that names no file; "" when
// 00 to 9999 are all taken.
std::string FirstFreeNumberedPath(const std::string& folder, std::string_view prefix,
                                  std::string_view suffix);

// Writes `bytes` to `path` whole or not at all; false when it could not.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace tarv
