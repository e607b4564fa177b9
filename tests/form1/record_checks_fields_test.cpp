// The field rules of the file record checks: each field's text against its rule, with the
// codes the record collects. A field code keeps the field 16 and amount checks from running.
#include <gtest/gtest.h>

#include "form1/file_check_fixture.h"

namespace tarv::test {
namespace {

using Codes = std::vector<int>;

// One field change applied to a valid record from the chosen builder, with the exact code list
// expected. `valid` is a function pointer so each case picks its layout year; it is null where the
// loop uses its own base record.
struct FieldCase {
  const char* what;
  LineFields (*valid)();
  LineFields changes;
  Codes codes;
};

// Only names the fixture; every helper used below comes from FileCheckTest.
class RecordFieldRules : public FileCheckTest {};

// Splitting a line: commas at the ends, on both sides of a sixteen-byte block and beyond the
// fields kept, which the last field takes whole while every comma is counted.
TEST(SplitLine, FieldsAndCommas) {
  // Reused across calls. Each result shows the vector is refilled, not appended to.
  std::vector<std::string_view> fields;
  // An empty line yields one empty field and returns 0, so the return value counts commas, not
  // fields: here 4 commas give 5 fields.
  EXPECT_EQ(SplitD1Line("", fields), 0u);
  EXPECT_EQ(fields, std::vector<std::string_view>{""});
  EXPECT_EQ(SplitD1Line(",a,,bc,", fields), 4u);
  EXPECT_EQ(fields, (std::vector<std::string_view>{"", "a", "", "bc", ""}));
  // Commas at bytes 15, 16 and 31, 32.
  const std::string blocks = std::string(15, 'x') + ",," + std::string(14, 'y') + ",,z";
  EXPECT_EQ(SplitD1Line(blocks, fields), 4u);
  // Five fields for four commas, with an empty field between the commas of each pair.
  EXPECT_EQ(fields, (std::vector<std::string_view>{std::string(15, 'x'), "", std::string(14, 'y'),
                                                   "", "z"}));
  std::string many;
  // 300 one-digit fields, each followed by a comma: 300 commas, then an empty tail.
  for (int i = 0; i < 300; ++i) many += std::to_string(i % 10) + ",";
  EXPECT_EQ(SplitD1Line(many, fields), 300u);
  // However many commas there are, only kD1SplitFields views are kept.
  ASSERT_EQ(fields.size(), kD1SplitFields);
  // Field i is the digit i % 10, so this assertion pins kD1SplitFields - 2 to an index ending in
  // 6.
  EXPECT_EQ(fields[kD1SplitFields - 2], "6");
  // Every earlier field took one digit and one comma, so the last view starts at byte 2 ×
  // (kD1SplitFields − 1) and runs to the end of the line, commas included.
  EXPECT_EQ(fields.back(), std::string_view(many).substr(2 * (kD1SplitFields - 1)));
}

// These are the bases that every other case changes, so each must pass unchanged on its own.
TEST_F(RecordFieldRules, ValidRecordsOfEveryLayoutPass) {
  for (auto valid : {Valid2012, Valid2016, Valid2018, Valid2019, Valid2021}) {
    const LineFields f = valid();
    SCOPED_TRACE(f.at("YEAR"));
    EXPECT_EQ(CodesOf(f), Codes{});
  }
  // The test data have no health rules before 2007.
  EXPECT_EQ(CodesOf(Valid2006()), Codes{124});
}

TEST_F(RecordFieldRules, EachFieldCollectsItsCode) {
  // 26 letters, which the family name (code 7) and the place (code 11) both refuse below.
  const std::string name26(26, 'A');
  // Kind 12: fields 12.1 to 12.3 do not apply, no work-accident rate.
  const LineFields kind12 = {
      {"C12", "12"}, {"C121", "0"}, {"C122", "\"\""}, {"C123", "0"}, {"C2221", "0.00"}};
  // Cases with an empty list mark values the rules accept, such as a one-digit kind, marker 000,
  // an EIK that is a valid EGN, a tag of digits and a second kind 00. They sit beside failing
  // cases of the same field.
  const std::vector<FieldCase> cases = {
      {"month too long", Valid2021, {{"MONTH", "003"}}, {2}},
      {"month 13", Valid2021, {{"MONTH", "13"}}, {71}},
      {"month not a number", Valid2021, {{"MONTH", "x"}}, {71}},
      // A year that fails leaves the line without a layout.
      {"year too long", Valid2021, {{"YEAR", "20211"}}, {3, 158}},
      {"year after the current one", Valid2021, {{"YEAR", "2027"}}, {72, 158}},
      {"year before 2003", Valid2021, {{"YEAR", "2002"}}, {72, 158}},
      {"EIK with a letter", Valid2021, {{"EIK", "\"12108252X\""}}, {4}},
      {"EIK check digit", Valid2021, {{"EIK", "\"121082522\""}}, {73}},
      {"EIK of 5 digits", Valid2021, {{"EIK", "\"12345\""}}, {73}},
      {"EIK that is a valid EGN", Valid2021, {{"EIK", "\"8001011236\""}}, {}},
      {"EIK of 13 digits", Valid2021, {{"EIK", "\"1210825210000\""}}, {73}},
      {"EGN with a letter", Valid2021, {{"EGN", "\"80010112A6\""}}, {5, 74}},
      {"EGN check digit", Valid2021, {{"EGN", "\"8001011237\""}}, {74}},
      {"identifier kind 1", Valid2021, {{"KIND", "1"}}, {6}},
      {"identifier kind 3 with 10 digits", Valid2021, {{"KIND", "3"}}, {74}},
      {"identifier kind 3 with 9 digits", Valid2021, {{"KIND", "3"}, {"EGN", "\"121082521\""}}, {}},
      {"identifier kind 3 before 2017", Valid2016, {{"KIND", "3"}}, {6}},
      {"LNCh of 9 digits", Valid2021, {{"KIND", "2"}, {"EGN", "\"100000000\""}}, {74}},
      {"family name in Latin", Valid2021, {{"FAMILY", "\"IVANOV\""}}, {7}},
      {"family name of 26 letters", Valid2021, {{"FAMILY", "\"" + name26 + "\""}}, {7}},
      {"family name with a digit", Valid2021, {{"FAMILY", "\"ИВАНОВ2\""}}, {7}},
      {"family name lower case, dash, dot, blank",
       Valid2021,
       {{"FAMILY", "\"Иванова-Петрова Св.\""}},
       {}},
      {"no initials", Valid2021, {{"INITIALS", "\"\""}}, {8}},
      {"three initials", Valid2021, {{"INITIALS", "\"ИПВ\""}}, {8}},
      // Without a kind no rate of fields 22.2 and 30 is one of the kind's.
      {"kind with a letter", Valid2021, {{"C12", "0A"}}, {13, 92, 95}},
      {"kind 00", Valid2021, {{"C12", "00"}}, {75, 92, 95}},
      {"kind not listed", Valid2021, {{"C12", "77"}}, {75, 92, 95}},
      {"kind of one digit", Valid2021, {{"C12", "1"}}, {}},
      {"group with a letter", Valid2021, {{"C121", "A"}}, {14}},
      {"group 0 of an active kind", Valid2021, {{"C121", "0"}}, {77}},
      {"group 10", Valid2021, {{"C121", "10"}}, {77}},
      {"activity code with a letter", Valid2021, {{"C122", "\"62O1\""}}, {15}},
      {"activity code not listed", Valid2021, {{"C122", "\"9999\""}}, {78}},
      {"main activity of 3 digits", Valid2021, {{"C123", "623"}}, {16}},
      {"main activity above 80 not listed", Valid2021, {{"C123", "87"}}, {79}},
      // "99" passes from 2008 without the list, but has no minimum income row.
      {"main activity 99", Valid2021, {{"C123", "99"}}, {205}},
      {"inactive kind with a group", Valid2021, With(kind12, {{"C121", "2"}}), {162}},
      {"inactive kind with an activity code",
       Valid2021,
       With(kind12, {{"C122", "\"6201\""}}),
       {162}},
      {"inactive kind with a main activity", Valid2021, With(kind12, {{"C123", "62"}}), {162}},
      {"field 13 unquoted from 2021", Valid2021, {{"C131", ""}}, {134}},
      {"field 13 of 5 characters", Valid2021, {{"C131", "\"12345\""}}, {134}},
      {"field 13 of 3 characters up to 2020", Valid2019, {{"C131", "123"}}, {134}},
      {"day 14.3 above 31", Valid2021, {{"14.3", "45"}}, {84}},
      {"day 14.3 with a letter", Valid2021, {{"14.3", "4x"}}, {21}},
      {"day 15.1 after the month", Valid2021, {{"15.1", "32"}}, {87}},
      {"day 15.5 of 3 characters", Valid2021, {{"15.5", "001"}}, {28}},
      {"field 16 of 5 digits from 2017", Valid2021, {{"C16", "\"22880\""}}, {29}},
      {"field 16 with a letter", Valid2021, {{"C16", "\"22a8\""}}, {29}},
      {"field 16 of 6 digits up to 2016", Valid2016, {{"C16", "\"021880\""}}, {29}},
      {"16.1 empty", Valid2021, {{"C161", ""}}, {30}},
      {"16.2 of 4 digits", Valid2021, {{"C162", "0000"}}, {31}},
      {"16.5 with a letter", Valid2021, {{"C165", "x"}}, {34}},
      {"16.6 empty", Valid2012, {{"C166", ""}}, {35}},
      {"16.А empty", Valid2021, {{"C16A", ""}}, {37}},
      {"16.А for a kind that must not have it", Valid2021, With(kind12, {{"C16A", "01"}}), {178}},
      {"16.7 of 5 characters", Valid2021, {{"C167", "00176"}}, {38}},
      {"16.8 with a letter", Valid2021, {{"C168", "1x"}}, {39}},
      {"field 17 with two points", Valid2021, {{"C17", "1.2.3"}}, {53}},
      {"field 17 of 9 characters", Valid2021, {{"C17", "123456.78"}}, {53}},
      {"field 18 of 7 characters", Valid2021, {{"C18", "1234.56"}}, {56}},
      {"field 21 of 10 characters", Valid2021, {{"C21", "1234567.89"}}, {43}},
      {"field 22 employer", Valid2021, {{"C2201", "-10.92"}}, {44}},
      {"field 22 insured", Valid2021, {{"C2202", "8.38%"}}, {45}},
      {"field 22.1 employer", Valid2021, {{"C2211", "x"}}, {50}},
      {"field 22.1 insured", Valid2021, {{"C2212", "x"}}, {51}},
      {"field 22.2 format", Valid2021, {{"C2221", "0..4"}}, {52}},
      {"field 22.2 not a rate of the kind", Valid2021, {{"C2221", "0.35"}}, {92}},
      {"field 23", Valid2021, {{"C2301", "x"}}, {46}},
      {"field 25 from 2017", Valid2021, {{"C2501", "x"}}, {183}},
      {"field 26 employer from 2017", Valid2021, {{"C2601", "x"}}, {185}},
      {"field 26 insured from 2017", Valid2021, {{"C2602", "x"}}, {186}},
      {"field 25 up to 2016", Valid2016, {{"C2501", "x"}}, {47}},
      {"field 26 employer up to 2016", Valid2016, {{"C2601", "x"}}, {48}},
      {"field 26 insured up to 2016", Valid2016, {{"C2602", "x"}}, {49}},
      {"field 27", Valid2021, {{"C27", "123456789"}}, {57}},
      {"field 28", Valid2021, {{"C2801", "x"}}, {58}},
      {"field 29", Valid2021, {{"C29", "12345678.90"}}, {64}},
      {"field 30 format", Valid2021, {{"C30", "x"}}, {65}},
      {"field 30 not a rate of the kind", Valid2021, {{"C30", "0.50"}}, {95}},
      {"field 31", Valid2021, {{"C31", "x"}}, {66}},
      {"field 31.А", Valid2021, {{"C31A", "x"}}, {67}},
      {"field 32", Valid2018, {{"C32", "x"}}, {68}},
      {"field 33", Valid2018, {{"C33", "x"}}, {69}},
      {"field 34", Valid2021, {{"C34", "x"}}, {70}},
      {"field 19", Valid2016, {{"C19", "x"}}, {40}},
      {"field 20 employer", Valid2016, {{"C2001", "x"}}, {41}},
      {"field 20 insured", Valid2016, {{"C2002", "x"}}, {42}},
      {"field 17.1", Valid2012, {{"C171", "x"}}, {54}},
      {"field 17.2", Valid2012, {{"C172", "x"}}, {55}},
      {"code 15.1 of 3", Valid2019, {{"C151", "3"}}, {179}},
      {"code 15.1 empty", Valid2018, {{"C151", ""}}, {179}},
      {"correction code 2", Valid2021, {{"K_KOR", "2"}}, {1}},
      {"correction code 3 (shown, never written)", Valid2021, {{"K_KOR", "3"}}, {1}},
      {"marker 5", Valid2021, {{"MARKER", "5"}}, {130}},
      {"marker 000", Valid2021, {{"MARKER", "000"}}, {}},
      {"marker 0000", Valid2021, {{"MARKER", "0000"}}, {130}},
      {"no tag", Valid2021, {{"TAG", ""}}, {156}},
      {"another program's tag", Valid2021, {{"TAG", "\"ABC\""}}, {156}},
      {"tag KMV2000", Valid2021, {{"TAG", "\"KMV2000\""}}, {}},
      {"digits as tag", Valid2021, {{"TAG", "12345"}}, {}},
      // The oldest layout.
      {"postal code of 5 digits", Valid2012, {{"PKOD", "12345"}}, {9}},
      {"postal code", Valid2012, {{"PKOD", "1000"}}, {}},
      {"district of 16 characters", Valid2012, {{"DISTRICT", "\"СОФИЯ-ГРАД СОФИЯ\""}}, {10}},
      {"place of 26 characters", Valid2012, {{"CITY", "\"" + name26 + "\""}}, {11}},
      {"address of 51 characters",
       Valid2012,
       {{"ADDRES", "\"" + std::string(51, 'A') + "\""}},
       {12}},
      {"second kind 02", Valid2012, {{"C12B", "02"}}, {76}},
      {"second kind 00", Valid2012, {{"C12B", "00"}}, {}},
      {"field 12.4 of 2 characters", Valid2012, {{"C124", "10"}}, {17}},
      {"field 12.4 of 2", Valid2012, {{"C124", "2"}}, {80}},
      {"field 13 of 2 characters", Valid2012, {{"C13", "10"}}, {18}},
      {"field 13 of 2", Valid2012, {{"C13", "2"}}, {81}},
      {"birth day of 3 characters", Valid2012, {{"DAYB", "123"}}, {59}},
      {"birth month with a letter", Valid2012, {{"MONTHB", "1x"}}, {60}},
      {"birth year of 5 characters", Valid2012, {{"YEARB", "19555"}}, {61}},
      {"sex unquoted", Valid2012, {{"SEX", "1"}}, {62}},
      {"sex of 2 characters", Valid2012, {{"SEX", "\"10\""}}, {62}},
      {"sex 2", Valid2012, {{"SEX", "\"2\""}}, {93}},
      {"invalidity of 2 characters", Valid2012, {{"INVALID", "10"}}, {63}},
      {"invalidity 2", Valid2012, {{"INVALID", "2"}}, {94}},
      // Field 24 is checked only up to 2004 (124: the test data have no health rules in 2006).
      {"field 24 after 2004", Valid2006, {{"C24", "x"}}, {124}},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.what);
    // c.valid() builds a fresh base for every case, so no change carries over to the next.
    EXPECT_EQ(CodesOf(With(c.valid(), c.changes)), c.codes);
  }
}

TEST_F(RecordFieldRules, SummedWorkingTimeOfKind16) {
  // Kind 16 pays no income tax through the employer (not listed in NOT_NULL.C31).
  const LineFields k16_2021 = With(Valid2021(), {{"C12", "16"}, {"C31", "0.00"}, {"C31A", "0.00"}});
  // The 2016 base keeps its own C31.
  const LineFields k16_2016 = With(Valid2016(), {{"C12", "16"}});
  // `valid` is null because these loops apply the changes to their own kind 16 base. In 2021 field
  // 13 is four quoted digits, the period in months and then the month within it: "0402" passes,
  // while periods 1 and 13, month 5 of 4, an empty text and a letter each give 133.
  const std::vector<FieldCase> cases = {
      {"2021: 4 months, month 2", nullptr, {{"C131", "\"0402\""}}, {}},
      {"2021: a period of 1 month", nullptr, {{"C131", "\"0101\""}}, {133}},
      {"2021: a period of 13 months", nullptr, {{"C131", "\"1302\""}}, {133}},
      {"2021: month after the period", nullptr, {{"C131", "\"0405\""}}, {133}},
      {"2021: empty", nullptr, {{"C131", "\"\""}}, {133}},
      {"2021: a letter", nullptr, {{"C131", "\"04x2\""}}, {133}},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CodesOf(With(k16_2021, c.changes)), c.codes);
  }
  // In the old two-digit form, a period of 7 or 1, month 0, and a month past the period are
  // refused from 2016.
  const std::vector<FieldCase> old_cases = {
      {"2016: 4 months, month 2", nullptr, {{"C131", "42"}}, {}},
      {"2016: period of 7", nullptr, {{"C131", "72"}}, {133}},
      {"2016: month after the period", nullptr, {{"C131", "24"}}, {133}},
      {"2016: period of 1", nullptr, {{"C131", "11"}}, {133}},
      {"2016: month 0", nullptr, {{"C131", "40"}}, {133}},
  };
  for (const FieldCase& c : old_cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CodesOf(With(k16_2016, c.changes)), c.codes);
  }
  // Up to May 2015 a period of 1 is refused, month 0 allowed.
  const LineFields k16_2015 = With(
      Valid2016(),
      {{"YEAR", "2015"}, {"C12", "16"}, {"C16", "\"02088\""}, {"C161", "20"}, {"C167", "160"}});
  // The 2015 base moves field 16 to 20 days and 160 hours (20 × 8), the count the March 2015 field
  // 16 case uses. Against it, the same values get the opposite results from 2016: period 1 fails
  // and month 0 passes.
  EXPECT_EQ(CodesOf(With(k16_2015, {{"C131", "12"}})), Codes{133});
  EXPECT_EQ(CodesOf(With(k16_2015, {{"C131", "20"}})), Codes{});
}

TEST_F(RecordFieldRules, NamesInTheDosCodePageAreConverted) {
  // "ИВАНОВ" and "ИП" in code page 866.
  LineFields f = Valid2021();
  // With both names erased, their two fields come out empty in the line, which is what the search
  // below finds.
  f.erase("FAMILY");
  f.erase("INITIALS");
  std::string line = Line(f);
  const std::string dos_family = "\"\x88\x82\x80\x8D\x8E\x82\"";
  const std::string dos_initials = "\"\x88\x8F\"";
  // The two empty fields after the identifier kind are the names.
  const size_t at = line.find(",0,,,") + 3;
  // The cut falls at the comma between the two empty fields, three bytes into the match, and that
  // comma is skipped. The family name, a comma and the initials take its place, so the comma after
  // the initials stays.
  line = line.substr(0, at) + dos_family + "," + dos_initials + line.substr(at + 1);
  // The record must pass with no codes, while its flags show that the names were recoded.
  const D1FileReader& reader = Read(File({line}));
  ASSERT_EQ(reader.Records().size(), 1u);
  EXPECT_EQ(reader.Records()[0].codes.List(), Codes{});
  EXPECT_TRUE(reader.Records()[0].flags & kNamesConverted);
  D1FileFields fields;
  // Decode fills the fields of record 0. The names come back in code page 1251, so they are
  // converted to UTF-8 before comparing.
  reader.Decode(0, fields);
  EXPECT_EQ(Cp1251ToUtf8(fields.Text(D1FileField::kFamily)), "ИВАНОВ");
  EXPECT_EQ(Cp1251ToUtf8(fields.Text(D1FileField::kInitials)), "ИП");
}

TEST_F(RecordFieldRules, FailedFieldsAreNotKept) {
  // One record with a failing field 21 and two fields that pass only once normalised: a one-digit
  // kind, and an activity code with blanks inside its quotes.
  const D1FileReader& reader =
      Read(File({Line(With(Valid2021(), {{"C21", "12x"}, {"C12", "1"}, {"C122", "\" 6201 \""}}))}));
  D1FileFields fields;
  reader.Decode(0, fields);
  // A failed field is not marked present, and reading it as a number gives 0.
  EXPECT_FALSE(fields.present.Has(D1FileField::kC21));
  EXPECT_EQ(fields.Number(D1FileField::kC21), 0);
  // Passing fields are kept as the rules store them: codes padded, quotes and blanks gone.
  EXPECT_EQ(fields.Text(D1FileField::kC12), "01");
  EXPECT_EQ(fields.Text(D1FileField::kC122), "6201");
  // The four-digit field 16 of the 2021 record is read back in five characters, with a leading 0
  // before 22 days and times 8 and 8.
  EXPECT_EQ(fields.Text(D1FileField::kC16), "02288");
  EXPECT_EQ(fields.Int(D1FileField::kC161), 22);
  // The tag comes back without its quotes.
  EXPECT_EQ(fields.Text(D1FileField::kTag), "QPXD12008");
}

}  // namespace
}  // namespace tarv::test
