// The layouts of the form 1 submission file as the file reader sees them: which field of the
// record stands at each position of a line, for each of the five variants.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "form1/export_d1.h"  // D1FileVariant: the layout variant of a year

namespace tarv {

// Every field a line of a form 1 file can carry. The tag (the text after the last comma) is
// not a position of the layout; kTag names it where a field is needed (its display and its
// failure).
enum class D1FileField : uint8_t {
  kMonth,
  kYear,
  kEik,
  kEgn,
  kIdentKind,
  kFamily,
  kInitials,
  kPkod,      // variant 1
  kDistrict,  // variant 1
  kCity,      // variant 1
  kAddres,    // variant 1
  kC12,
  kC12Second,  // variant 1, field 47
  kC121,
  kC122,
  kC123,
  kC124,     // variant 1
  kCode151,  // variants 3 and 4: the code 15.1 of termination
  kC13,      // variant 1
  kC131,
  kC14_1,
  kC14_2,
  kC14_3,
  kC14_4,
  kC14_5,
  kC15_1,
  kC15_2,
  kC15_3,
  kC15_4,
  kC15_5,
  kC16,
  kC161,
  kC162,
  kC163,
  kC164,
  kC165,
  kC166,
  kC16A,
  kC167,
  kC168,
  kC17,
  kC171,
  kC172,
  kC17Sum,  // variant 1 of 2003-2004, field 54: field 17 + field 17.1
  kC1801_2000,
  kC1802_2000,
  kC18,
  kC19,
  kC2001,
  kC2002,
  kC21,
  kC2201,
  kC2202,
  kC2211,
  kC2212,
  kC2221,
  kC2301,
  kC24,
  kC2501,
  kC2601,
  kC2602,
  kC27,
  kC2801,
  kC29,
  kC30,
  kC31,
  kC31A,
  kC32,
  kC33,
  kC34,
  kDayB,     // variant 1
  kMonthB,   // variant 1
  kYearB,    // variant 1
  kSex,      // variant 1
  kInvalid,  // variant 1 from 2005
  kMarker,
  kKKor,
  kTag,
  kSkip,  // a repeated field or a fixed filler: read, never checked
};
inline constexpr int kD1FileFieldCount = static_cast<int>(D1FileField::kSkip) + 1;

inline constexpr int Index(D1FileField f) { return static_cast<int>(f); }

// The number of commas of a line of that year's layout; 0 for a year before 2003.
int D1ExpectedCommas(int year);

// The fields of a line of `year` in order, one per position before the tag (so the layout has
// D1ExpectedCommas(year) entries). Empty for a year before 2003.
std::span<const D1FileField> D1Layout(int year);

}  // namespace tarv
