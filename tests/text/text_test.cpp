#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "text/cp1251.h"
#include "text/format.h"

namespace tarv {
namespace {

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    if (b == 0x98) continue;  // the one byte without a character
    const std::string byte(1, static_cast<char>(b));
    bool ok = false;
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(byte), &ok), byte) << b;
    EXPECT_TRUE(ok) << b;
  }
}

TEST(Cp1251, BulgarianLettersAndUnmappableCharacters) {
  EXPECT_EQ(Utf8ToCp1251("АЯаяЪЬ"), "\xC0\xDF\xE0\xFF\xDA\xDC");
  EXPECT_EQ(Cp1251ToUtf8("\xA8\xB8\xB9"), "Ёё№");
  bool ok = true;
  EXPECT_EQ(Utf8ToCp1251("a€ж中", &ok), "a\x88\xE6?");
  EXPECT_FALSE(ok);
  EXPECT_EQ(Utf8ToCp1251("\xFF\xC3", &ok), "??");  // malformed UTF-8
  EXPECT_FALSE(ok);
  EXPECT_TRUE(SystemConverterHasCp1251());
}

// The allocation-free decoding the file checks use agrees with the decoded string, malformed
// input included (each stray or cut-off byte is one U+FFFD).
TEST(Cp1251, DecodingInPlaceAgreesWithTheDecodedString) {
  for (const std::string text : {"", "ab", "Иванов", "a€ж中😀", "\xFF\xC3", "\x80\x80" "a",
                                 "\xD0", "\xE2\x82", "ж\xF0\x9F\x98"}) {
    const std::u32string all = Utf8ToCodePoints(text);
    EXPECT_EQ(Utf8CodePointCount(text), all.size()) << text;
    std::u32string one_by_one;
    for (size_t i = 0; i < text.size();) one_by_one.push_back(DecodeUtf8At(text, i));
    EXPECT_EQ(one_by_one, all) << text;
  }
}

TEST(Format, AmountsMatchPrintfInTheCLocale) {
  for (double v : {0.0, 1.0, 1234.5, -0.1, 2.675, 1.005, 1e9 + 0.125, -3000.0, 0.004999}) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.2f", v);
    EXPECT_EQ(FormatAmount(v), expected) << v;
  }
}

// The writers format every amount with AppendFixed: it must give printf's digits for every
// value, halves that are exact in binary (rounded to even) and values a unit in the last
// place either side of a half included.
TEST(Format, FixedDecimalsMatchPrintfAcrossTheRange) {
  std::vector<double> values = {0.0,  -0.0,  0.125, 0.375, 2.5,  0.0625, 1.005, 2.675,
                                1e-7, -1e-7, 1e11,  1e12,  1e13, 1e300,  5e-324};
  for (int64_t cents = -300000; cents <= 300000; cents += 7) values.push_back(cents / 100.0);
  for (int64_t k = -4000; k <= 4000; ++k) {
    const double half = (2 * k + 1) / 2000.0;  // x.xx5 as the nearest double
    values.insert(values.end(), {half, std::nextafter(half, 1e300), std::nextafter(half, -1e300),
                                 k / 8.0, k / 16.0 + 1e6});
  }
  uint64_t state = 12345;  // a fixed sequence of bit patterns
  for (int i = 0; i < 200000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double scale = std::ldexp(1.0, static_cast<int>(state >> 58) - 20);
    values.push_back((static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5) * scale);
  }
  for (double v : values) {
    for (int decimals : {2, 3}) {
      char expected[512];
      std::snprintf(expected, sizeof expected, "%.*f", decimals, v);
      std::string out = "x";
      AppendFixed(out, v, decimals);
      if (std::string_view(expected).size() <= 64) {
        ASSERT_EQ(out, std::string("x") + expected) << v;
      } else {
        ASSERT_EQ(out, "x0") << v;  // too long for a field: written as 0, as ever
      }
    }
  }
}

TEST(Format, ParseCDoubleIsAtofInTheCLocale) {
  const std::pair<const char*, double> cases[] = {
      {"4.3", 4.3}, {" -12.50", -12.5}, {"+7", 7}, {"4,3", 4}, {"abc", 0}, {"", 0},
      {"1e2", 100}, {"0.25x", 0.25}, {".5", 0.5}};
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(ParseCDouble(text), value) << text;
}

TEST(Format, TimeStamps) {
  std::tm tm{};
  tm.tm_year = 121;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 14;
  tm.tm_min = 7;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  EXPECT_EQ(RecordTimeStamp(t), "2021/03/05 14:07");
  EXPECT_EQ(ExportFolderDate(t), "2021_03_05");
}

TEST(Format, TimeStampsAreShownDayFirst) {
  EXPECT_EQ(ShownTimeStamp("2021/03/05 10:11"), "05.03.2021 10:11");
  EXPECT_EQ(ShownTimeStamp("2026-01-31"), "31.01.2026");
  for (const char* kept : {"", "2021", "05.03.2021 10:11", "2021/03-05", "2021/3/5 10:11"}) {
    EXPECT_EQ(ShownTimeStamp(kept), kept);
  }
}

}  // namespace
}  // namespace tarv
