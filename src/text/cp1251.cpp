/*
 * Converts between Windows-1251 and UTF-8, and supplies small UTF-8 helpers. Decoding passes bytes
 * below 0x80 through and looks the others up in kHigh. Encoding decodes each UTF-8 sequence with
 * DecodeOne and maps the code point back with CodePointToCp1251, writing '?' for anything
 * unmapped. DecodeOne is shared by the counting and code-point helpers, so all of them give U+FFFD
 * for each byte they cannot place.
 */
#include "text/cp1251.h"

#include <iconv.h>

#include <array>

namespace tarv {
namespace {

// Code points of bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    // 0xC0..0xFF: А..я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A,
    0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425,
    0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430,
    0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446,
    0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// Writes cp in 1 to 4 bytes chosen by range: U+0410 (below 0x800) gives 0xC0 | (0x410 >> 6) =
// 0xD0, then 0x80 | 0x10 = 0x90.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at s[i]; advances i. Malformed input gives U+FFFD and one byte.
char32_t DecodeOne(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The lead byte fixes the sequence length and keeps its payload bits; a continuation byte, or a
  // byte of 0xF8 or above, is rejected at once.
  int len = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text is rejected.
  if (i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    // Each rejection advances only one byte, so the following bytes are decoded afresh: "\xC3A"
    // gives U+FFFD, then 'A'.
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms, values past U+10FFFF and surrogates. For example, 0xC0 0x80 decodes to
  // 0, which is below the two-byte minimum 0x80, and lead bytes 0xF5 to 0xF7 pass the mask but
  // exceed U+10FFFF.
  const char32_t min = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return cp;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      AppendUtf8(out, kHigh[b - 0x80]);
    }
  }
  return out;
}

int CodePointToCp1251(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  // The 64 letters at 0xC0..0xFF are contiguous, so their bytes are computed: U+0430 gives 0xE0.
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(cp - 0x0410 + 0xC0);
  // kHigh holds U+FFFD for the unmapped byte 0x98, so without this check a replacement character
  // would be written back as that byte.
  if (cp == 0xFFFD) return -1;
  // Only the first 64 entries need a search; the rest are handled by the range above.
  for (size_t k = 0; k < 64; ++k) {
    if (kHigh[k] == cp) return static_cast<int>(0x80 + k);
  }
  return -1;
}

std::string Utf8ToCp1251(std::string_view utf8, bool* all_mapped) {
  std::string out;
  out.reserve(utf8.size());
  AppendUtf8AsCp1251(out, utf8, all_mapped);
  return out;
}

void AppendUtf8AsCp1251(std::string& out, std::string_view utf8, bool* all_mapped) {
  bool ok = true;
  for (size_t i = 0; i < utf8.size();) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    if (b0 < 0x80) {
      // Runs of ASCII bytes are copied in one append instead of being decoded one at a time.
      size_t end = i + 1;
      while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80) ++end;
      out.append(utf8.data() + i, end - i);
      i = end;
      continue;
    }
    const char32_t cp = DecodeOne(utf8, i);
    const int byte = CodePointToCp1251(cp);
    if (byte < 0) {
      ok = false;
      out.push_back('?');
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  // When given, *all_mapped is always written: true only if every character mapped.
  if (all_mapped) *all_mapped = ok;
}

size_t Utf8CharCount(std::string_view utf8) {
  size_t n = 0;
  // Counts lead bytes rather than decoded sequences, so it can differ from Utf8CodePointCount on
  // malformed text: a lone "\x80" counts 0 here but 1 there.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

char32_t DecodeUtf8At(std::string_view utf8, size_t& i) { return DecodeOne(utf8, i); }

size_t Utf8CodePointCount(std::string_view utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); ++n) DecodeOne(utf8, i);
  return n;
}

std::u32string Utf8ToCodePoints(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) out.push_back(DecodeOne(utf8, i));
  return out;
}

std::string CodePointsToUtf8(std::u32string_view cps) {
  std::string out;
  out.reserve(cps.size() * 2);
  for (char32_t cp : cps) AppendUtf8(out, cp);
  return out;
}

bool SystemConverterHasCp1251() {
  iconv_t cd = iconv_open("WINDOWS-1251", "UTF-8");
  // iconv_open returns (iconv_t)-1 when the conversion is unknown; the descriptor is closed at
  // once, since only its availability matters.
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

bool LooksLikeUtf8(std::string_view bytes) {
  bool multi_byte = false;
  // Only lead bytes 0xC2..0xF4 are accepted, each followed by the right number of continuation
  // bytes; any other byte above 0x7F, or a cut-off sequence, returns false. Pure ASCII also
  // returns false, because multi_byte is never set.
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    multi_byte = true;
    i += length;
  }
  return multi_byte;
}

}  // namespace tarv
