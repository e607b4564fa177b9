// The end of a record: the conflict with earlier records of the file, the tag, the marker and
// fund mode, the codes a deleting declaration keeps, and the period check.
#include <gtest/gtest.h>

#include "form1/file_check_fixture.h"

namespace tarv::test {
namespace {

using Codes = std::vector<int>;
using FileCodes = std::vector<Codes>;

class RecordEnd : public FileCheckTest {
 protected:
  // Records of Valid2021 with these correction codes, in order.
  FileCodes Corrections(std::initializer_list<const char*> codes) {
    std::vector<std::string> lines;
    for (const char* code : codes) lines.push_back(Line(With(Valid2021(), {{"K_KOR", code}})));
    return CodesOfLines(lines);
  }
};

TEST_F(RecordEnd, ConflictsWithEarlierRecordsOfTheSamePersonEmployerPeriodAndKind) {
  EXPECT_EQ(Corrections({"0", "1"}), (FileCodes{{}, {154}}));
  EXPECT_EQ(Corrections({"1", "0"}), (FileCodes{{}, {154}}));
  EXPECT_EQ(Corrections({"1", "8"}), (FileCodes{{}, {153}}));
  EXPECT_EQ(Corrections({"8", "1"}), (FileCodes{{}, {153}}));
  EXPECT_EQ(Corrections({"8", "8"}), (FileCodes{{}, {152}}));
  EXPECT_EQ(Corrections({"0", "8"}), (FileCodes{{}, {}}));
  EXPECT_EQ(Corrections({"8", "0"}), (FileCodes{{}, {}}));
  EXPECT_EQ(Corrections({"0", "0"}), (FileCodes{{}, {}}));
  // The nearest earlier record of a conflicting code decides: here the "8", not the "0".
  EXPECT_EQ(Corrections({"0", "8", "1"}), (FileCodes{{}, {}, {153}}));
  EXPECT_EQ(Corrections({"8", "0", "1"}), (FileCodes{{}, {}, {154}}));
  // A rejected record is an earlier record like any other; records far apart still meet.
  std::vector<std::string> lines = {Line(With(Valid2021(), {{"C21", "x"}}))};
  for (int i = 0; i < 300; ++i) {
    lines.push_back(Line(With(
        Valid2021(), {{"EGN", "\"" + std::to_string(7001010000LL + i) + "\""}, {"KIND", "2"}})));
  }
  lines.push_back(Line(With(Valid2021(), {{"K_KOR", "1"}})));
  const FileCodes codes = CodesOfLines(lines);
  EXPECT_EQ(codes.front(), Codes{43});
  EXPECT_EQ(codes.back(), Codes{154});
  for (size_t i = 1; i + 1 < codes.size(); ++i) ASSERT_EQ(codes[i], Codes{}) << i;
}

TEST_F(RecordEnd, RecordsThatDifferInAnyPartOfTheKeyDoNotConflict) {
  const LineFields regular = Valid2021();
  for (const LineFields& other :
       {With(regular, {{"EGN", "\"5505051230\""},
                       {"C2201", "13.72"},
                       {"C2202", "10.58"},
                       {"C2601", "0.00"},
                       {"C2602", "0.00"}}),
        With(regular, {{"EIK", "\"831601932\""}}),
        With(regular, {{"MONTH", "4"}, {"C16", "\"2188\""}, {"C161", "21"}, {"C167", "168"}}),
        With(regular, {{"C12", "02"}, {"C2201", "13.92"}, {"C2501", "12.00"}})}) {
    EXPECT_EQ(CodesOfLines({Line(regular), Line(With(other, {{"K_KOR", "1"}}))}),
              (FileCodes{{}, {}}));
  }
  // Month "03" and month "3" are different texts of the key.
  EXPECT_EQ(CodesOfLines({Line(regular), Line(With(regular, {{"MONTH", "03"}, {"K_KOR", "1"}}))}),
            (FileCodes{{}, {}}));
}

TEST_F(RecordEnd, AConflictEndsTheChecksOfTheRecord) {
  // Neither the tag nor the amounts are looked at.
  const auto codes = CodesOfLines(
      {Line(Valid2021()),
       Line(With(Valid2021(), {{"K_KOR", "1"}, {"TAG", "\"X\""}, {"C21", "9999.00"}}))});
  EXPECT_EQ(codes[1], Codes{154});
}

TEST_F(RecordEnd, MarkerAndTagFollowTheFirstRecord) {
  const LineFields fund = With(Valid2021(), {{"MARKER", "999"}, {"TAG", "\"831601932\""}});
  EXPECT_EQ(CodesOfLines({Line(fund), Line(fund)}), (FileCodes{{}, {}}));
  EXPECT_EQ(CodesOfLines({Line(fund), Line(With(fund, {{"TAG", "\"QPXD12008\""}}))}),
            (FileCodes{{}, {156}}));
  EXPECT_EQ(CodesOfLines({Line(fund), Line(With(fund, {{"TAG", "\"123456789\""}}))}),
            (FileCodes{{}, {157}}));
  EXPECT_EQ(CodesOfLines({Line(fund), Line(With(fund, {{"MARKER", "0"}}))}),
            (FileCodes{{}, {131}}));
  EXPECT_EQ(CodesOfLines({Line(fund), Line(With(fund, {{"MARKER", "5"}}))}),
            (FileCodes{{}, {130}}));
  // A file whose first record is an employer's.
  EXPECT_EQ(CodesOfLines({Line(Valid2021()), Line(fund)}), (FileCodes{{}, {131}}));
  EXPECT_EQ(CodesOfLines({Line(Valid2021()), Line(With(Valid2021(), {{"MARKER", "   "}}))}),
            (FileCodes{{}, {}}));
  const D1FileReader& reader = Read(File({Line(fund)}));
  EXPECT_TRUE(reader.FundMode());
}

TEST_F(RecordEnd, DeletingDeclarationsKeepOnlyTheirIdentityCodes) {
  const LineFields deleting = With(Valid2021(), {{"K_KOR", "8"}});
  const std::vector<std::pair<LineFields, Codes>> cases = {
      {With(deleting, {{"C21", "x"}, {"C16", "\"9\""}, {"C161", "99"}}), {}},
      {With(deleting, {{"C21", "9999.00"}}), {}},
      {With(deleting, {{"EGN", "\"80010112A6\""}}), {5}},
      {With(deleting, {{"C12", "77"}}), {75}},
      // Of the month's codes the length (2) stays, the value (71) goes.
      {With(deleting, {{"MONTH", "003"}, {"C2201", "x"}}), {2}},
      {With(deleting, {{"MONTH", "13"}}), {}},
      {With(deleting, {{"TAG", "\"X\""}}), {156}},
      {With(deleting, {{"14.1", "10"}, {"15.1", "05"}}), {96}},
  };
  for (const auto& [fields, codes] : cases) EXPECT_EQ(CodesOf(fields), codes);
  EXPECT_EQ(CodesOf(With(Valid2012(), {{"K_KOR", "8"}, {"SEX", "\"2\""}, {"YEARB", "x"}})),
            (Codes{61, 93}));
}

TEST_F(RecordEnd, PeriodsOfInsurance) {
  const LineFields kind22 = With(Valid2021(), {{"C12", "22"}});
  const std::vector<std::pair<LineFields, Codes>> cases = {
      {With(kind22, {{"15.1", "10"}}), {173}},
      {With(kind22, {{"15.1", "10"}, {"K_KOR", "1"}}), {149}},
      {With(Valid2021(), {{"14.1", "10"}, {"15.1", "05"}}), {96}},
      {With(Valid2021(), {{"14.1", "05"}, {"14.2", "03"}, {"15.1", "10"}}), {96}},
      {With(Valid2021(), {{"15.2", "10"}}), {96}},
      {With(Valid2021(), {{"14.1", "01"}, {"15.1", "10"}, {"14.2", "10"}}), {96}},
      {With(Valid2021(), {{"14.1", "01"}, {"14.2", "05"}, {"15.2", "20"}}), {96}},
      {With(Valid2021(), {{"14.1", "01"}, {"15.1", "04"}, {"14.2", "05"}, {"15.2", "31"}}), {}},
      // Periods with fewer calendar days than field 16 says.
      {With(Valid2021(), {{"14.1", "01"}, {"15.1", "15"}}), {149}},
      // A day after the end of April fails its field rule and counts as empty.
      {With(Valid2021(),
            {{"MONTH", "4"}, {"C16", "\"2188\""}, {"C161", "21"}, {"C167", "168"}, {"15.1", "31"}}),
       {87}},
  };
  for (const auto& [fields, codes] : cases) EXPECT_EQ(CodesOf(fields), codes);
  // Field 13 = 1 (only the oldest layout has it) for kinds 22 and 23 from 2009.
  const LineFields kind23_2012 = With(Valid2012(), {{"C12", "23"}, {"C12B", "23"}, {"C13", "1"}});
  EXPECT_EQ(CodesOf(With(kind23_2012, {{"14.1", "02"}})), Codes{174});
  EXPECT_EQ(CodesOf(With(Valid2012(), {{"C13", "1"}})), Codes{96});
  // An incomplete month without periods (up to 2016).
  EXPECT_EQ(CodesOf(With(Valid2016(), {{"C16", "\"12188\""}})), Codes{129});
  // Kind 97 in July 2015 begins on the 20th at the earliest.
  const LineFields kind97 = With(Valid2016(), {{"YEAR", "2015"},
                                               {"MONTH", "7"},
                                               {"C12", "97"},
                                               {"C121", "9"},
                                               {"C16", "\"11288\""},
                                               {"C161", "12"},
                                               {"C167", "096"}});
  EXPECT_EQ(CodesOf(With(kind97, {{"14.1", "19"}})), Codes{142});
}

}  // namespace
}  // namespace tarv::test
