/*
 * Converts between DOS code page 866 and UTF-8 by way of code points. Bytes 0x80..0xAF map
 * arithmetically onto U+0410..U+043F, and bytes from 0xB0 up come from kCp866High, which is
 * searched linearly for the reverse direction. Both directions go through the UTF-8 helpers of
 * cp1251.h.
 */
#include "text/cp866.h"

#include "text/cp1251.h"

namespace tarv {

namespace {

// Code points of the bytes 0xB0 to 0xFF; 0x80 to 0xAF are А-Я and а-п in order.
constexpr char32_t kCp866High[80] = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // E0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // E8
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8
};

char32_t Cp866CodePoint(unsigned char b) {
  if (b < 0x80) return b;
  // For example, byte 0xA0 gives U+0410 + 0x20 = U+0430.
  if (b < 0xB0) return 0x0410 + (b - 0x80);
  return kCp866High[b - 0xB0];
}

int CodePointToCp866(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  // This is the inverse of that range: U+0430 gives 0x80 + 0x20 = 0xA0.
  if (cp >= 0x0410 && cp <= 0x043F) return static_cast<int>(0x80 + (cp - 0x0410));
  for (int i = 0; i < 80; ++i) {
    if (kCp866High[i] == cp) return 0xB0 + i;
  }
  return -1;
}

}  // namespace

std::string Cp866ToUtf8(std::string_view bytes) {
  std::u32string cps;
  cps.reserve(bytes.size());
  for (char c : bytes) cps.push_back(Cp866CodePoint(static_cast<unsigned char>(c)));
  return CodePointsToUtf8(cps);
}

std::string Utf8ToCp866(std::string_view utf8, bool* all_mapped) {
  std::string out;
  for (char32_t cp : Utf8ToCodePoints(utf8)) {
    // Malformed UTF-8 decodes to U+FFFD and is written as '?', like any unmapped character.
    const int b = cp == 0xFFFD ? -1 : CodePointToCp866(cp);
    if (b < 0) {
      out += '?';
      // *all_mapped is only ever cleared, never set to true, so the caller must set it to true
      // beforehand.
      if (all_mapped) *all_mapped = false;
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

}  // namespace tarv
