// Number and time formatting that never depends on the user's locale.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace tarv {

// "%.2f" in the C locale: point as decimal separator, no grouping ("1234.50", "-0.10").
std::string FormatAmount(double value);

// printf-style "%.2f" of any precision, C locale.
std::string FormatFixed(double value, int decimals);
// The same appended to `out` (for writers of large files).
void AppendFixed(std::string& out, double value, int decimals);

// Parses a decimal number the way the C library's strtod does in the C locale: optional
// leading blanks and sign, digits, an optional point and digits. Returns 0 when no number
// starts the text; trailing text is ignored, as with atof.
double ParseCDouble(std::string_view text);

// Every character an ASCII digit (true for an empty text).
bool AllDigits(std::string_view text);

// `text` without the spaces (only ' ') at its start and end.
std::string TrimSpaces(std::string_view text);

// A field of a submission file as the file checks read it: leading spaces removed; then, when
// it begins with a double quote, that quote and the spaces after it; trailing spaces removed;
// and, when a leading quote was removed, one trailing quote and the spaces before it.
std::string_view TrimQuotedField(std::string_view raw);

// Whether `text` is exactly `code`, compared byte by byte in place: for the short codes the
// record checks compare on every record, where a call into the C library costs more than the
// comparison itself.
inline bool TextIs(std::string_view text, std::string_view code) {
  if (text.size() != code.size()) return false;
  for (size_t i = 0; i < code.size(); ++i) {
    if (text[i] != code[i]) return false;
  }
  return true;
}

// Local time as "%Y/%m/%d %H:%M", the form of DATE_CREATE and DATE_MODIFIED.
std::string RecordTimeStamp(std::time_t when);
std::string RecordTimeStampNow();
// A stored time stamp as lists show it: "2021/03/05 10:11" (or "2021-03-05 ...") becomes
// "05.03.2021 10:11"; any other text is returned as it is.
std::string ShownTimeStamp(std::string_view text);

// Local date as "%Y_%m_%d", the name of the dated export folder.
std::string ExportFolderDate(std::time_t when);

}  // namespace tarv
