/*
 * Lists, for each range of years, the order of the fields in one comma-separated line of the
 * submission file, and picks the list for a given year. Each array entry names the D1FileField at
 * that position. kSkip positions name no field of their own, and kMarker and kInvalid mark
 * positions with a special role. D1Layout maps a year to its array through ascending thresholds.
 * D1ExpectedCommas gives that array's length, and static_asserts pin every length so an edited
 * array cannot change a count unnoticed.
 */
#include "form1/d1_file_layout.h"

#include <array>

namespace tarv {
namespace {

using F = D1FileField;

// 2003-2004: 79 positions before the tag.
constexpr std::array kLayout2003 = {
    F::kMonth,      F::kYear,       F::kEik,      F::kEgn,   F::kIdentKind, F::kFamily,
    F::kInitials,   F::kPkod,       F::kDistrict, F::kCity,  F::kAddres,    F::kC12,
    F::kC13,        F::kC14_1,      F::kC15_1,    F::kC14_2, F::kC15_2,     F::kC14_3,
    F::kC15_3,      F::kC14_4,      F::kC15_4,    F::kC14_5, F::kC15_5,     F::kC16,
    F::kC161,       F::kC162,       F::kC163,     F::kC164,  F::kC165,      F::kC17,
    F::kC1801_2000, F::kC1802_2000, F::kC19,      F::kC2001, F::kC2002,     F::kC21,
    F::kC2201,      F::kC2202,      F::kC2301,    F::kSkip,  F::kSkip,      F::kMarker,
    F::kC2501,      F::kSkip,       F::kC2601,    F::kC2602, F::kC12Second, F::kSkip,
    F::kSkip,       F::kSkip,       F::kSkip,     F::kC2211, F::kC2212,     F::kC17Sum,
    F::kC18,        F::kC27,        F::kC2801,    F::kSkip,  F::kSkip,      F::kSkip,
    F::kSkip,       F::kSkip,       F::kSkip,     F::kSkip,  F::kSkip,      F::kSkip,
    F::kSkip,       F::kSkip,       F::kSkip,     F::kSkip,  F::kC123,      F::kC122,
    F::kC121,       F::kDayB,       F::kMonthB,   F::kYearB, F::kSex,       F::kC24,
    F::kKKor,
};

// 2005-2006: 94 positions.
constexpr std::array kLayout2005 = {
    F::kMonth, F::kYear,     F::kEik,   F::kEgn,    F::kIdentKind, F::kFamily, F::kInitials,
    F::kPkod,  F::kDistrict, F::kCity,  F::kAddres, F::kC12,       F::kC13,    F::kC14_1,
    F::kC15_1, F::kC14_2,    F::kC15_2, F::kC14_3,  F::kC15_3,     F::kC14_4,  F::kC15_4,
    F::kC14_5, F::kC15_5,    F::kC16,   F::kC161,   F::kC162,      F::kC163,   F::kC164,
    F::kSkip,  F::kSkip,     F::kSkip,  F::kSkip,   F::kC19,       F::kC2001,  F::kC2002,
    F::kC21,   F::kC2201,    F::kC2202, F::kC2301,  F::kSkip,      F::kSkip,   F::kMarker,
    F::kC2501, F::kSkip,     F::kC2601, F::kC2602,  F::kC12Second, F::kSkip,   F::kSkip,
    F::kSkip,  F::kSkip,     F::kC2211, F::kC2212,  F::kC17,       F::kC18,    F::kC27,
    F::kC2801, F::kSkip,     F::kSkip,  F::kSkip,   F::kSkip,      F::kSkip,   F::kSkip,
    F::kSkip,  F::kSkip,     F::kSkip,  F::kSkip,   F::kSkip,      F::kSkip,   F::kSkip,
    F::kC123,  F::kC122,     F::kC121,  F::kDayB,   F::kMonthB,    F::kYearB,  F::kSex,
    F::kC24,   F::kInvalid,  F::kC124,  F::kC165,   F::kC166,      F::kC167,   F::kC168,
    F::kC171,  F::kC172,     F::kC2221, F::kC29,    F::kC30,       F::kC31,    F::kC32,
    F::kC33,   F::kC34,      F::kKKor,
};

// 2007-2014: 96 positions.
constexpr std::array kLayout2007 = {
    F::kMonth, F::kYear,     F::kEik,   F::kEgn,    F::kIdentKind, F::kFamily, F::kInitials,
    F::kPkod,  F::kDistrict, F::kCity,  F::kAddres, F::kC12,       F::kC13,    F::kC14_1,
    F::kC15_1, F::kC14_2,    F::kC15_2, F::kC14_3,  F::kC15_3,     F::kC14_4,  F::kC15_4,
    F::kC14_5, F::kC15_5,    F::kC16,   F::kC161,   F::kC162,      F::kC163,   F::kC164,
    F::kSkip,  F::kSkip,     F::kSkip,  F::kSkip,   F::kC19,       F::kC2001,  F::kC2002,
    F::kC21,   F::kC2201,    F::kC2202, F::kC2301,  F::kSkip,      F::kSkip,   F::kMarker,
    F::kC2501, F::kSkip,     F::kC2601, F::kC2602,  F::kC12Second, F::kSkip,   F::kSkip,
    F::kSkip,  F::kSkip,     F::kC2211, F::kC2212,  F::kC17,       F::kC18,    F::kC27,
    F::kC2801, F::kSkip,     F::kSkip,  F::kSkip,   F::kSkip,      F::kSkip,   F::kSkip,
    F::kSkip,  F::kSkip,     F::kSkip,  F::kSkip,   F::kSkip,      F::kSkip,   F::kSkip,
    F::kC123,  F::kC122,     F::kC121,  F::kDayB,   F::kMonthB,    F::kYearB,  F::kSex,
    F::kC24,   F::kInvalid,  F::kC124,  F::kC165,   F::kC166,      F::kC167,   F::kC168,
    F::kC171,  F::kC172,     F::kC2221, F::kC29,    F::kC30,       F::kC31,    F::kC32,
    F::kC33,   F::kC34,      F::kC16A,  F::kC31A,   F::kKKor,
};

// 2015-2016: 56 positions.
constexpr std::array kLayout2015 = {
    F::kMonth, F::kYear,  F::kEik,   F::kEgn,   F::kIdentKind, F::kFamily, F::kInitials, F::kC12,
    F::kC14_1, F::kC15_1, F::kC14_2, F::kC15_2, F::kC14_3,     F::kC15_3,  F::kC14_4,    F::kC15_4,
    F::kC14_5, F::kC15_5, F::kC16,   F::kC161,  F::kC162,      F::kC163,   F::kC164,     F::kC16A,
    F::kC167,  F::kC168,  F::kC121,  F::kC122,  F::kC123,      F::kC131,   F::kC17,      F::kC18,
    F::kC19,   F::kC2001, F::kC2002, F::kC21,   F::kC2201,     F::kC2202,  F::kC2211,    F::kC2212,
    F::kC2221, F::kC2301, F::kC2501, F::kC2601, F::kC2602,     F::kC27,    F::kC2801,    F::kC29,
    F::kC30,   F::kC31,   F::kC31A,  F::kC32,   F::kC33,       F::kC34,    F::kMarker,   F::kKKor,
};

// 2017-2018: 54 positions.
constexpr std::array kLayout2017 = {
    F::kMonth, F::kYear,  F::kEik,   F::kEgn,    F::kIdentKind, F::kFamily, F::kInitials,
    F::kC12,   F::kC14_1, F::kC15_1, F::kC14_2,  F::kC15_2,     F::kC14_3,  F::kC15_3,
    F::kC14_4, F::kC15_4, F::kC14_5, F::kC15_5,  F::kCode151,   F::kC16,    F::kC161,
    F::kC162,  F::kC163,  F::kC164,  F::kC16A,   F::kC167,      F::kC168,   F::kC121,
    F::kC122,  F::kC123,  F::kC131,  F::kC17,    F::kC18,       F::kC21,    F::kC2201,
    F::kC2202, F::kC2211, F::kC2212, F::kC2221,  F::kC2301,     F::kC2501,  F::kC2601,
    F::kC2602, F::kC27,   F::kC2801, F::kC29,    F::kC30,       F::kC31,    F::kC31A,
    F::kC32,   F::kC33,   F::kC34,   F::kMarker, F::kKKor,
};

// 2019-2020: 53 positions.
constexpr std::array kLayout2019 = {
    F::kMonth, F::kYear,  F::kEik,    F::kEgn,   F::kIdentKind, F::kFamily, F::kInitials,
    F::kC12,   F::kC14_1, F::kC15_1,  F::kC14_2, F::kC15_2,     F::kC14_3,  F::kC15_3,
    F::kC14_4, F::kC15_4, F::kC14_5,  F::kC15_5, F::kCode151,   F::kC16,    F::kC161,
    F::kC162,  F::kC163,  F::kC164,   F::kC165,  F::kC16A,      F::kC167,   F::kC168,
    F::kC121,  F::kC122,  F::kC123,   F::kC131,  F::kC17,       F::kC18,    F::kC21,
    F::kC2201, F::kC2202, F::kC2211,  F::kC2212, F::kC2221,     F::kC2301,  F::kC2501,
    F::kC2601, F::kC2602, F::kC27,    F::kC2801, F::kC29,       F::kC30,    F::kC31,
    F::kC31A,  F::kC34,   F::kMarker, F::kKKor,
};

// From 2021: 52 positions.
constexpr std::array kLayout2021 = {
    F::kMonth, F::kYear,  F::kEik,    F::kEgn,   F::kIdentKind, F::kFamily, F::kInitials, F::kC12,
    F::kC14_1, F::kC15_1, F::kC14_2,  F::kC15_2, F::kC14_3,     F::kC15_3,  F::kC14_4,    F::kC15_4,
    F::kC14_5, F::kC15_5, F::kC16,    F::kC161,  F::kC162,      F::kC163,   F::kC164,     F::kC165,
    F::kC16A,  F::kC167,  F::kC168,   F::kC121,  F::kC122,      F::kC123,   F::kC131,     F::kC17,
    F::kC18,   F::kC21,   F::kC2201,  F::kC2202, F::kC2211,     F::kC2212,  F::kC2221,    F::kC2301,
    F::kC2501, F::kC2601, F::kC2602,  F::kC27,   F::kC2801,     F::kC29,    F::kC30,      F::kC31,
    F::kC31A,  F::kC34,   F::kMarker, F::kKKor,
};

// A position added to or removed from any array breaks the build here. This keeps each layout's
// count in step with the count its comment states.
static_assert(kLayout2003.size() == 79);
// 2005 adds positions for 12.4 through 34 before kKKor, giving 94 in place of 79.
static_assert(kLayout2005.size() == 94);
// 2007 keeps the 2005 order and adds 16.А and 31.А before kKKor, giving 96.
static_assert(kLayout2007.size() == 96);
// From 2015 the address, birth date, sex and the unused blocks are gone. C131 appears and kMarker
// moves just before kKKor.
static_assert(kLayout2015.size() == 56);
// 2017 adds kCode151 after the last day of 15 but drops C19, C2001, C2002 and C165.
static_assert(kLayout2017.size() == 54);
// 2019 brings back C165 and drops C32 and C33, giving 53.
static_assert(kLayout2019.size() == 53);
// From 2021 kCode151 is dropped again, leaving 52 positions.
static_assert(kLayout2021.size() == 52);

}  // namespace

// Returns the number of positions in the year's layout, not that number minus one. For example,
// 2019 gives 53, and any year before 2003 gives 0.
int D1ExpectedCommas(int year) { return static_cast<int>(D1Layout(year).size()); }

std::span<const D1FileField> D1Layout(int year) {
  // Years before 2003 get an empty span, so callers see no positions.
  if (year < 2003) return {};
  // The thresholds are tested in ascending order, so each branch covers the years after the
  // previous bound. For example, 2010 passes 2004 and 2006 and stops at 2014, which gives
  // kLayout2007.
  if (year <= 2004) return kLayout2003;
  if (year <= 2006) return kLayout2005;
  if (year <= 2014) return kLayout2007;
  // 2015 and 2016 share kLayout2015, the first layout that has C131.
  if (year <= 2016) return kLayout2015;
  if (year <= 2018) return kLayout2017;
  if (year <= 2020) return kLayout2019;
  // Every year after 2020 uses kLayout2021. There is no upper bound.
  return kLayout2021;
}

}  // namespace tarv
