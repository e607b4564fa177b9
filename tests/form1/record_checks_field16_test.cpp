// The field 16 check of a record without codes: days in insurance, working time and the day
// and hour fields, in the rules of 2003-2016 and of 2017 on. A field 16 code ends the record's
// checks, so a failing case has exactly that code.
#include <gtest/gtest.h>

#include <algorithm>

#include "form1/file_check_fixture.h"

namespace tarv::test {
namespace {

using Codes = std::vector<int>;

// One named expectation: the record's fields and the exact list of codes CodesOf must return. The
// list is compared whole, in order, so an extra code fails a case as surely as a missing one;
// `what` labels the failure.
struct Field16Case {
  const char* what;
  LineFields fields;
  Codes codes;
};

// A kind to which 12.1 to 12.3 do not apply and whose working time is 0 (NOT_NULL.C16_4).
LineFields Kind12(LineFields f) {
  // Sets the kind and its dependent fields together: group and main activity 0, an empty quoted
  // activity code, a zero work-accident rate and hours of 000. Because C167 is overwritten here, a
  // case that wants other hours must apply them after Kind12, as the 16.7 case does; fields given
  // before Kind12, such as C16 or C168, survive it.
  return With(f, {{"C12", "12"},
                  {"C121", "0"},
                  {"C122", "\"\""},
                  {"C123", "0"},
                  {"C2221", "0.00"},
                  {"C167", "000"}});
}

// Two helpers with different strictness. Expect demands the exact code list. ExpectNone only
// requires certain codes to be absent, which suits records whose other codes are beside the point.
class Field16Check : public FileCheckTest {
 protected:
  void Expect(const std::vector<Field16Case>& cases) {
    for (const Field16Case& c : cases) {
      // All cases share the single EXPECT below, so the trace is the only way to tell which case
      // failed.
      SCOPED_TRACE(c.what);
      EXPECT_EQ(CodesOf(c.fields), c.codes);
    }
  }
  // The record passes field 16: none of `codes` is among its codes.
  void ExpectNone(const LineFields& f, const Codes& codes) {
    // The record is checked once. A count of zero for each listed code passes, whatever else the
    // record collected.
    const Codes got = CodesOf(f);
    for (int code : codes) {
      // Streaming the code names the one that was found.
      EXPECT_EQ(std::count(got.begin(), got.end(), code), 0) << code;
    }
  }
};

// Field 16 in this layout is four digits: two for days, then the statutory time, then the contract
// time. For example, "2288" is 22 days at 8 and 8, and 16.7 holds days × contract hours, 22 × 8 =
// 176.
TEST_F(Field16Check, From2017) {
  const LineFields v = Valid2021();  // March 2021: 31 days, 22 working days
  // Days, 16.1 and hours are zeroed together so that field 16 is consistent with itself. Kinds 28
  // and 85, which are tested for having no days, start from this record.
  const LineFields zero16 = With(v, {{"C16", "\"0000\""}, {"C161", "00"}, {"C167", "000"}});
  // Group 9 goes with kind 97 here; the "group 2" case below shows that another group gives 145.
  const LineFields k97 = With(v, {{"C12", "97"}, {"C121", "9"}});
  const LineFields k94 = With(v, {{"C12", "94"}});
  const LineFields k23 = With(v, {{"C12", "23"}});
  // Each case moves the March 2021 record one step from valid. Worked numbers: three days over is
  // 22 + 3 = 25 days, "2588", with 25 × 8 = 200 hours; three days short is 19 days, with 19 × 8 =
  // 152 hours.
  Expect({
      {"kind 28 with days", With(v, {{"C12", "28"}}), {100}},
      {"kind 28 with 16.1", With(zero16, {{"C12", "28"}, {"C161", "22"}}), {101}},
      {"kind 85 with days", With(v, {{"C12", "85"}}), {102}},
      {"kind 85 with 16.1", With(zero16, {{"C12", "85"}, {"C161", "22"}}), {103}},
      {"kind 85, 16.2 one day short", With(zero16, {{"C12", "85"}, {"C162", "21"}}), {188}},
      {"field 16 of zeros for kind 01", zero16, {29}},
      {"field 16 of zeros with 16.2", With(zero16, {{"C12", "71"}, {"C162", "01"}}), {29}},
      {"kind 98 of another employer", With(v, {{"C12", "98"}}), {181}},
      {"kind 15 of another employer", With(v, {{"C12", "15"}, {"EIK", "\"831601932\""}}), {181}},
      {"kind 22 terminated before 2021", With(Valid2019(), {{"C12", "22"}, {"C151", "1"}}), {182}},
      {"kind 16 with 3 days more than the month",
       With(v, {{"C12", "16"},
                {"C131", "\"0402\""},
                {"C16", "\"3488\""},
                {"C161", "34"},
                {"C167", "272"}}),
       {198}},
      {"3 days more than the working days",
       With(v, {{"C16", "\"2588\""}, {"C161", "25"}, {"C167", "200"}}),
       {106}},
      {"kind 97 with more days than the month",
       With(k97, {{"C16", "\"3288\""}, {"C161", "32"}, {"C167", "256"}}),
       {199}},
      {"kind 97 of group 2", With(k97, {{"C121", "2"}}), {145}},
      {"kind 97 with fewer days than its period",
       With(k97, {{"14.1", "01"}, {"15.1", "20"}}),
       {150}},
      {"kind 97 in April 2021 at 6 hours",
       With(k97, {{"MONTH", "4"}, {"C16", "\"2186\""}, {"C161", "21"}, {"C167", "126"}}),
       {200}},
      {"3 days short of the working days",
       With(v, {{"C16", "\"1988\""}, {"C161", "19"}, {"C167", "152"}}),
       {203}},
      {"kind 99 6 days short",
       With(v, {{"C12", "99"}, {"C16", "\"1688\""}, {"C161", "16"}, {"C167", "128"}}),
       {204}},
      {"3 days short in 2018",
       With(Valid2018(), {{"C16", "\"1788\""}, {"C161", "17"}, {"C167", "136"}}),
       {202}},
      {"days other than 16.1 to 16.А", With(v, {{"C161", "21"}}), {190}},
      {"statutory time 3", With(v, {{"C16", "\"2238\""}}), {28}},
      {"statutory time 9", With(v, {{"C16", "\"2298\""}}), {28}},
      {"statutory time 0", With(v, {{"C16", "\"2200\""}}), {191}},
      {"contract time 0", With(v, {{"C16", "\"2280\""}}), {109}},
      {"contract time above statutory", With(v, {{"C16", "\"2269\""}}), {192}},
      {"working time for a kind without", Kind12(v), {191}},
      {"contract time for a kind without", Kind12(With(v, {{"C16", "\"2208\""}})), {109}},
      {"16.8 for a kind without", Kind12(With(v, {{"C16", "\"2200\""}, {"C168", "001"}})), {114}},
      {"16.7 for a kind without", With(Kind12(v), {{"C16", "\"2200\""}, {"C167", "001"}}), {115}},
      {"16.2 for a kind without",
       With(Kind12(v), {{"C12", "86"}, {"C16", "\"2200\""}, {"C161", "20"}, {"C162", "02"}}),
       {113}},
      {"too few hours", With(v, {{"C167", "160"}}), {115}},
      {"kind 94 without statutory time", With(k94, {{"C16", "\"2208\""}}), {187}},
      {"kind 94 without contract time", With(k94, {{"C16", "\"2280\""}}), {36}},
      {"kind 94 contract above statutory", With(k94, {{"C16", "\"2268\""}}), {192}},
      {"kind 94 without hours", With(k94, {{"C167", "000"}}), {194}},
      {"kind 94 with too few hours", With(k94, {{"C167", "010"}}), {115}},
      {"kind 94 with hours and no time", With(k94, {{"C16", "\"2200\""}, {"C167", "010"}}), {193}},
      {"kind 23, regular, days worked", k23, {175}},
      {"kind 23, corrective, no days worked",
       With(k23, {{"K_KOR", "1"}, {"C161", "00"}, {"C164", "22"}}),
       {176}},
      {"kind 23, corrective, sick days",
       With(k23, {{"K_KOR", "1"}, {"C161", "20"}, {"C162", "02"}, {"C167", "160"}}),
       {177}},
  });
  // Passing counterparts of the failing cases above. Each has the contested field back in an
  // allowed state and is checked only for the code its failing case produced.
  ExpectNone(With(zero16, {{"C12", "28"}}), {100, 101});
  // With EIK 121082521, kind 15 avoids 181, which it drew with EIK 831601932 above.
  ExpectNone(With(v, {{"C12", "15"}, {"EIK", "\"121082521\""}}), {181});
  // Kind 85 with 16.2 equal to all 22 working days is accepted, where 21 gave 188.
  ExpectNone(With(zero16, {{"C12", "85"}, {"C162", "22"}}), {102, 103, 188});
  // A zeroed field 16 costs kind 01 code 29, but not kind 71 when 16.2 is empty.
  ExpectNone(With(zero16, {{"C12", "71"}}), {29});
  // Code 15.1 of 0 keeps kind 22 in 2019 free of 182, unlike the 1 above.
  ExpectNone(With(Valid2019(), {{"C12", "22"}, {"C151", "0"}}), {182});
  // Kind 99 five days short (17 of 22) escapes both shortfall codes, while six days short (16)
  // gave 204.
  ExpectNone(With(v, {{"C12", "99"}, {"C16", "\"1788\""}, {"C161", "17"}, {"C167", "136"}}),
             {203, 204});
  // Statutory and contract time of 5, with 22 × 5 = 110 hours, spares kind 99 code 28, which the
  // default kind got for times 3 and 9.
  ExpectNone(With(v, {{"C12", "99"}, {"C16", "\"2255\""}, {"C167", "110"}}), {28});
  // In a regular record, kind 23 passes with no day worked and all 22 days in 16.4.
  ExpectNone(With(k23, {{"C161", "00"}, {"C164", "22"}}), {175});
  // Kind 97 may work 6 hours from March to October 2020.
  ExpectNone(With(Valid2019(), {{"YEAR", "2020"},
                                {"MONTH", "4"},
                                {"C12", "97"},
                                {"C121", "9"},
                                {"C16", "\"2086\""},
                                {"C161", "20"},
                                {"C167", "120"}}),
             {200});
}

// Up to 2016, field 16 has five digits: a leading code, then days, then the statutory and contract
// times. Code 1 marks an incomplete month, and codes 2 and 3 are tested below.
TEST_F(Field16Check, UpTo2016) {
  const LineFields v = Valid2016();  // March 2016 on the test calendar: 31 days, 21 working
  // A period running from day 1 to day 31. Merged into a record, it makes an "incomplete" month
  // that still covers every day.
  const LineFields whole_month = {{"14.1", "01"}, {"15.1", "31"}};
  const LineFields zero16 = With(v, {{"C16", "\"00000\""}, {"C161", "00"}, {"C167", "000"}});
  // In the old layout field 13 is two unquoted digits, the period length and the month within it,
  // so "42" is month 2 of 4.
  const LineFields k16 = With(v, {{"C12", "16"}, {"C131", "42"}});
  const LineFields k97 = With(v, {{"C12", "97"}, {"C121", "9"}});
  const LineFields k94 = With(v, {{"C12", "94"}});
  // Several changes give one code in 2016 and another in 2012, for example 106 against 105 and 135
  // against 107, so the year decides the code. Worked numbers: three days over is 21 + 3 = 24 days
  // with 192 hours, and three days short is 18 days with 144 hours.
  Expect({
      {"code 3", With(v, {{"C16", "\"32188\""}}), {98}},
      {"code 2 for kind 01", With(v, {{"C16", "\"22188\""}}), {99}},
      {"code 2 for kind 16 after May 2015",
       With(k16, {{"C16", "\"20000\""}, {"C161", "00"}, {"C167", "000"}}),
       {99}},
      {"kind 23, regular, days worked", With(v, {{"C12", "23"}}), {175}},
      {"kind 28 with days", With(v, {{"C12", "28"}}), {100}},
      {"kind 28 with 16.1", With(zero16, {{"C12", "28"}, {"C161", "21"}}), {101}},
      {"kind 85, 16.2 one day short", With(zero16, {{"C12", "85"}, {"C162", "20"}}), {104}},
      {"field 16 of zeros", zero16, {29}},
      {"3 days more than the working days",
       With(v, {{"C16", "\"02488\""}, {"C161", "24"}, {"C167", "192"}}),
       {106}},
      {"the same in 2012",
       With(Valid2012(), {{"C16", "\"02488\""}, {"C161", "24"}, {"C167", "192"}}),
       {105}},
      {"incomplete month of all working days",
       With(With(v, whole_month), {{"C16", "\"12188\""}}),
       {137}},
      {"the same in 2012", With(With(Valid2012(), whole_month), {{"C16", "\"12188\""}}), {136}},
      {"3 days short", With(v, {{"C16", "\"01888\""}, {"C161", "18"}, {"C167", "144"}}), {135}},
      {"the same in 2012",
       With(Valid2012(), {{"C16", "\"01888\""}, {"C161", "18"}, {"C167", "144"}}),
       {107}},
      {"more days than the periods", With(v, {{"14.1", "01"}, {"15.1", "10"}}), {149}},
      {"the same in March 2015",
       With(v, {{"YEAR", "2015"},
                {"C16", "\"02088\""},
                {"C161", "20"},
                {"C167", "160"},
                {"14.1", "01"},
                {"15.1", "10"}}),
       {148}},
      {"kind 16 with 3 days more than the month",
       With(k16, {{"C16", "\"03488\""}, {"C161", "34"}, {"C167", "272"}}),
       {138}},
      {"kind 16 incomplete month of all days",
       With(With(k16, whole_month), {{"C16", "\"13188\""}, {"C161", "31"}, {"C167", "248"}}),
       {140}},
      {"kind 16 incomplete month without days",
       With(
           k16,
           {{"14.1", "01"}, {"15.1", "10"}, {"C16", "\"10088\""}, {"C161", "00"}, {"C167", "000"}}),
       {141}},
      {"kind 71 with more days than the month",
       With(v, {{"C12", "71"}, {"C16", "\"03288\""}, {"C161", "32"}, {"C167", "256"}}),
       {143}},
      {"kind 97 at 6 hours", With(k97, {{"C16", "\"02186\""}, {"C167", "126"}}), {144}},
      {"kind 97 of group 2", With(k97, {{"C121", "2"}}), {145}},
      {"kind 97 with fewer days than its period",
       With(k97, {{"14.1", "01"}, {"15.1", "20"}}),
       {150}},
      {"days other than 16.1 to 16.А", With(v, {{"C161", "20"}}), {108}},
      {"statutory time 5", With(v, {{"C16", "\"02158\""}}), {109}},
      {"contract time 0", With(v, {{"C16", "\"02180\""}}), {110}},
      {"contract time above statutory", With(v, {{"C16", "\"02169\""}}), {111}},
      {"working time for a kind without", Kind12(v), {109}},
      {"contract time for a kind without", Kind12(With(v, {{"C16", "\"02108\""}})), {110}},
      {"too few hours in 2012", With(Valid2012(), {{"C167", "100"}}), {115}},
      {"kind 94 without statutory time", With(k94, {{"C16", "\"02108\""}}), {97}},
      {"kind 94 without contract time", With(k94, {{"C16", "\"02180\""}}), {36}},
      {"kind 94 contract above statutory", With(k94, {{"C16", "\"02168\""}}), {111}},
      {"kind 94 without hours", With(k94, {{"C167", "000"}}), {128}},
      {"kind 94 with too few hours", With(k94, {{"C167", "010"}}), {115}},
      {"kind 94 with hours and no time", With(k94, {{"C16", "\"02100\""}, {"C167", "010"}}), {127}},
      {"kind 98 in an incomplete month",
       With(With(v, whole_month), {{"C12", "98"}, {"C16", "\"12188\""}}),
       {180}},
      {"kind 98 in 2012",
       With(With(Valid2012(), whole_month), {{"C12", "98"}, {"C12B", "98"}, {"C16", "\"12188\""}}),
       {180}},
  });
  // Code 2 of kind 16 up to May 2015, with nothing else in field 16.
  ExpectNone(With(v, {{"YEAR", "2015"},
                      {"C12", "16"},
                      {"C131", "20"},
                      {"C16", "\"20000\""},
                      {"C161", "00"},
                      {"C167", "000"}}),
             {99});
  // Kind 85 with 16.2 at all 21 working days avoids the 104 that 20 days drew.
  ExpectNone(With(zero16, {{"C12", "85"}, {"C162", "21"}}), {104});
  // Kind 71 three days short (18 of 21) does not get 135, which the default kind gets.
  ExpectNone(With(v, {{"C12", "71"}, {"C16", "\"01888\""}, {"C161", "18"}, {"C167", "144"}}),
             {135});
}

}  // namespace
}  // namespace tarv::test
