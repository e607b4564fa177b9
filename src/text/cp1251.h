// Windows-1251 <-> UTF-8. Text lives as UTF-8 inside the program and the database and is
// converted only where files for submission are written or read.
#pragma once

#include <string>
#include <string_view>

namespace tarv {

// Converts Windows-1251 bytes to UTF-8. Every byte has a meaning except 0x98, which becomes
// U+FFFD. Never fails.
std::string Cp1251ToUtf8(std::string_view bytes);

// Converts UTF-8 to Windows-1251. A character without a Windows-1251 byte, or a malformed
// UTF-8 sequence, becomes '?' and clears *all_mapped when given.
std::string Utf8ToCp1251(std::string_view utf8, bool* all_mapped = nullptr);
// The same conversion appended to `out` (for writers of large files).
void AppendUtf8AsCp1251(std::string& out, std::string_view utf8, bool* all_mapped = nullptr);

// The Windows-1251 byte of one code point, or -1 when there is none.
int CodePointToCp1251(char32_t cp);

// Decodes UTF-8 into code points; malformed sequences become U+FFFD.
std::u32string Utf8ToCodePoints(std::string_view utf8);
// The code point at utf8[i] (i < utf8.size()), advancing i past it; a malformed sequence gives
// U+FFFD and one byte, as Utf8ToCodePoints.
char32_t DecodeUtf8At(std::string_view utf8, size_t& i);
// Utf8ToCodePoints(utf8).size(), without building the code points.
size_t Utf8CodePointCount(std::string_view utf8);

// The characters of a UTF-8 text: every byte that is not a continuation byte counts one.
size_t Utf8CharCount(std::string_view utf8);
std::string CodePointsToUtf8(std::u32string_view cps);

// True when `bytes` hold at least one character of two or more bytes and every byte above
// 0x7F belongs to a well-formed UTF-8 sequence: a text written in UTF-8 where Windows-1251 was
// expected. (Windows-1251 Cyrillic read as UTF-8 is almost never well-formed.)
bool LooksLikeUtf8(std::string_view bytes);

// True when the platform's converter (iconv) knows Windows-1251: the program refuses to start
// without it, as Bulgarian files could not be read or written faithfully.
bool SystemConverterHasCp1251();

}  // namespace tarv
