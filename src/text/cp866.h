// DOS code page 866 <-> UTF-8: the texts of dBASE files written by the older DOS programs.
#pragma once

#include <string>
#include <string_view>

namespace tarv {

// Converts CP866 bytes to UTF-8. Every byte has a meaning; never fails.
std::string Cp866ToUtf8(std::string_view bytes);

// Converts UTF-8 to CP866. A character without a CP866 byte, or a malformed UTF-8 sequence,
// becomes '?' and clears *all_mapped when given.
std::string Utf8ToCp866(std::string_view utf8, bool* all_mapped = nullptr);

}  // namespace tarv
