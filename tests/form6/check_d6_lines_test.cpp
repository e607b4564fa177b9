// The checks of form 6 file lines: a table of hand-made lines per code family (identifier,
// name, fund flag, the employer's contacts, each column field, the column and line rules, the
// field count), the file-wide rules of the identifier and the fund flag, and the fields the
// list shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "form6/d6_file_lines.h"
#include "form6/d6_file_reader.h"
#include "text/cp1251.h"
#include "text/format.h"

namespace tarv::test {
namespace {

// The last year the reader accepts: year 2027 is code 52 and a date in 2028 is code 56.
constexpr int kLastYear = 2026;

// Reads the lines as one file; the codes of each line.
std::vector<std::vector<int>> CodesOf(const std::vector<std::string>& lines,
                                      D6FileReader* out = nullptr) {
  // A caller that wants counts or shown fields afterwards passes its own reader; otherwise a local
  // one is used.
  D6FileReader local(kLastYear);
  D6FileReader& reader = out ? *out : local;
  reader.Load(D6File(lines));
  while (reader.ProcessBatch()) {
  }
  std::vector<std::vector<int>> codes;
  for (size_t i = 0; i < reader.Lines().size(); ++i) {
    const D6LineVerdict* finding = reader.Finding(i);
    // An accepted line has no finding and gets an empty list, so {} in a case means accepted.
    codes.push_back(finding ? finding->codes.List() : std::vector<int>{});
  }
  return codes;
}

// Each line is read as a file of its own, so file-wide rules about the identifier and the fund
// flag cannot add codes.
std::vector<int> CodesOfLine(const D6Fields& fields) { return CodesOf({JoinD6(fields)}).at(0); }

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct LineCase {
  const char* what;
  D6Fields fields;
  std::vector<int> codes;
};

// Column 1 of a person's month-13 line: a yearly amount in field 10, no kind and no date.
D6Fields Month13(const char* identifier) {
  // Col(1, 2) is the date and Col(1, 4) the kind, both cleared; the valid line's field 14 amount
  // is cleared as well.
  return WithD6(
      ValidD6(),
      {{0, identifier}, {Col(1, 0), "13"}, {Col(1, 2), ""}, {Col(1, 4), ""}, {Amount(1, 14), ""}});
}

// Column n with month/year, date, kind and one amount in `field`.
D6Fields Column(D6Fields f, int n, const char* month, const char* year, const char* date,
                const char* kind, int field) {
  // The column is cleared first so only the amount given here remains; correction "0" is set so
  // the column counts as one in use.
  f = WithoutColumn(f, n);
  f[Col(n, 0)] = month;
  f[Col(n, 1)] = year;
  f[Col(n, 2)] = date;
  f[Col(n, 3)] = "0";
  f[Col(n, 4)] = kind;
  f[Amount(n, field)] = "10.00";
  return f;
}

TEST(D6LineChecks, FieldAndLineCodesByFamily) {
  const D6Fields v = ValidD6();
  // A field's code steps by one per column: month 48 and 49, year 52 and 55, date 56 and 58,
  // correction 60 and 61; amounts fit 16 + 4 × (field − 10) + (column − 1), giving 33 for field 14
  // of column 2 and 47 for field 17 of column 4. A field not allowed for its kind fits 88 + 4 ×
  // (field − 10) + (column − 1), giving 92 for field 11 and 89 for field 10 in column 2.
  const LineCase cases[] = {
      {"valid", v, {}},
      // Identifier: an EIK of 9 or 13 digits, or a personal identifier of 10.
      {"13-digit EIK", WithD6(v, {{0, "\"1212121210002\""}}), {}},
      {"EGN", WithD6(v, {{0, "\"8001011236\""}}), {}},
      {"wrong check digit", WithD6(v, {{0, "\"121212122\""}}), {10}},
      {"8 digits", WithD6(v, {{0, "\"12121212\""}}), {10}},
      {"a letter", WithD6(v, {{0, "\"12121212A\""}}), {10}},
      {"a space inside", WithD6(v, {{0, "\"1212 2121\""}}), {10}},
      {"wrong EGN", WithD6(v, {{0, "\"8001011235\""}}), {10}},
      {"empty identifier", WithD6(v, {{0, ""}}), {10}},
      // Name: Cyrillic letters, digits, space, "-" and "." up to 60 characters.
      {"name in quotes with spaces", WithD6(v, {{1, " \"  ИВАН-ПЕТРОВ 2. \" "}}), {}},
      {"empty name", WithD6(v, {{1, "\"\""}}), {}},
      {"60 letters", WithD6(v, {{1, Repeat("Я", 60)}}), {}},
      {"61 letters", WithD6(v, {{1, Repeat("Я", 61)}}), {11}},
      {"a Latin letter", WithD6(v, {{1, "\"ФИРМА OOD\""}}), {11}},
      {"a comma-free quote inside", WithD6(v, {{1, "\"ФИРМА \"\"Е\"\"\""}}), {11}},
      // Fund flag and contacts.
      {"fund flag 2", WithD6(v, {{2, "2"}}), {14}},
      {"fund flag empty", WithD6(v, {{2, ""}}), {14}},
      {"e-mail of 50", WithD6(v, {{3, Repeat("a", 50)}}), {}},
      {"e-mail of 51", WithD6(v, {{3, Repeat("a", 51)}}), {13}},
      {"telephone of 21", WithD6(v, {{4, Repeat("1", 21)}}), {15}},
      {"mobile of 21", WithD6(v, {{5, Repeat("1", 21)}}), {12}},
      // Column fields, with their codes for column 1 and column 2.
      {"month 14", WithD6(v, {{Col(1, 0), "14"}}), {48}},
      {"month 0", WithD6(v, {{Col(1, 0), "0"}}), {48}},
      {"month with a letter", WithD6(v, {{Col(1, 0), "5a"}}), {48}},
      {"month of three digits", WithD6(v, {{Col(1, 0), "005"}}), {48}},
      {"column 2 month 14", WithD6(v, {{Col(2, 0), "14"}}), {49}},
      {"year 2004", WithD6(v, {{Col(1, 1), "2004"}}), {52}},
      {"year after the current one", WithD6(v, {{Col(1, 1), "2027"}}), {52}},
      {"column 4 year 20x4", WithD6(v, {{Col(4, 1), "20x4"}}), {55}},
      {"date day 32", WithD6(v, {{Col(1, 2), "32/05/2024"}}), {56}},
      {"date month 13", WithD6(v, {{Col(1, 2), "31/13/2024"}}), {56}},
      {"date year 2028", WithD6(v, {{Col(1, 2), "31/05/2028"}}), {56}},
      {"date without day", WithD6(v, {{Col(1, 2), "/05/2024"}}), {56}},
      {"date without year", WithD6(v, {{Col(1, 2), "31/05/"}}), {56}},
      {"date with dots", WithD6(v, {{Col(1, 2), "31.05.2024"}}), {56}},
      {"date of 11 characters", WithD6(v, {{Col(1, 2), "031/05/2024"}}), {56}},
      {"date with trailing text", WithD6(v, {{Col(1, 2), "31/05/2024x"}}), {56}},
      {"column 3 date", WithD6(v, {{Col(3, 2), "1/1/1"}}), {58}},
      {"correction 2", WithD6(v, {{Col(1, 3), "2"}}), {60}},
      {"correction K", WithD6(v, {{Col(1, 3), "K"}}), {60}},
      {"column 2 correction 01", WithD6(v, {{Col(2, 3), "01"}}), {61}},
      {"amount 12.5", WithD6(v, {{Amount(1, 10), "12.5"}}), {}},
      {"amount with a space", WithD6(v, {{Amount(1, 10), "12 000"}}), {}},
      // A decimal comma is a field separator of its own: the line has 60 fields.
      {"amount 12,50", WithD6(v, {{Amount(1, 10), "12,50"}}), {7}},
      {"amount of 13 characters", WithD6(v, {{Amount(1, 10), "1234567890.50"}}), {}},
      {"amount of 14 characters", WithD6(v, {{Amount(1, 10), "12345678901.50"}}), {16}},
      {"amount 1.2.3", WithD6(v, {{Amount(1, 10), "1.2.3"}}), {16}},
      {"amount -5", WithD6(v, {{Amount(1, 10), "-5"}}), {16}},
      {"field 14 of column 2 is -5", WithD6(v, {{Amount(2, 14), "-5"}}), {33}},
      {"field 17 of column 4 is x", WithD6(v, {{Amount(4, 17), "x"}}), {47}},
      // The line as a whole.
      {"no column with a correction code", WithD6(v, {{Col(1, 3), ""}}), {8}},
      {"no column at all", WithoutColumn(v, 1), {8}},
      {"column 2 data without correction", WithD6(v, {{Col(2, 1), "2024"}}), {65}},
      {"a date alone in column 3", WithD6(v, {{Col(3, 2), "31/05/2024"}}), {66}},
      {"month and year empty", WithD6(v, {{Col(1, 0), ""}, {Col(1, 1), ""}}), {76, 80}},
      {"column 2 year empty", Column(v, 2, "06", "", "30/06/2024", "4", 10), {81}},
      {"no kind for month 5", WithD6(v, {{Col(1, 4), ""}}), {72}},
      {"a kind for month 13", WithD6(Month13("\"8001011236\""), {{Col(1, 4), "4"}}), {72}},
      {"month 13 of a person", Month13("\"8001011236\""), {}},
      {"month 13 of a company", Month13("\"121212121\""), {68}},
      {"month 13 with a date",
       WithD6(Month13("\"8001011236\""), {{Col(1, 2), "31/12/2024"}}),
       {68}},
      {"month 13 with field 11", WithD6(Month13("\"8001011236\""), {{Amount(1, 11), "1"}}), {68}},
      {"month 13 beside month 5",
       Column(Month13("\"8001011236\""), 2, "05", "2024", "31/05/2024", "4", 10),
       {9}},
      {"kind 1 in 2024", WithD6(v, {{Col(1, 4), "1"}}), {84}},
      {"kind of two characters", WithD6(v, {{Col(1, 4), "44"}}), {84}},
      {"kind 7 in 2023", Column(v, 1, "5", "2023", "31/05/2023", "7", 10), {84}},
      {"kind 7 in 2026", Column(v, 1, "5", "2026", "31/05/2026", "7", 10), {}},
      {"the first failing column ends the checks",
       Column(WithD6(v, {{Col(1, 4), "1"}}), 2, "05", "2024", "31/05/2024", "1", 10),
       {84}},
      {"kind 4 with field 11", WithD6(v, {{Amount(1, 11), "1.00"}}), {92}},
      {"kind 4 with fields 13 and 17",
       WithD6(v, {{Amount(1, 13), "1.00"}, {Amount(1, 17), "1"}}),
       {100, 116}},
      {"kind 9 with field 10 in column 2", Column(v, 2, "12", "2024", "31/12/2024", "9", 10), {89}},
      {"kind 3 of 2010 with field 15", Column(v, 1, "3", "2010", "10/04/2010", "3", 15), {}},
      {"kind 2 of 2010 with field 16", Column(v, 1, "3", "2010", "10/04/2010", "2", 16), {112}},
      {"31/04/2024", Column(v, 1, "4", "2024", "31/04/2024", "4", 10), {124}},
      {"29/02/2023", Column(v, 1, "2", "2023", "29/02/2023", "4", 10), {124}},
      {"no date", WithD6(v, {{Col(1, 2), ""}}), {124}},
      {"5/3/2024 with one-digit day and month", Column(v, 1, "3", "2024", "5/3/2024", "9", 16), {}},
      {"paid before the month", Column(v, 1, "5", "2024", "30/04/2024", "4", 10), {136}},
      {"kind 6 paid the month before", Column(v, 1, "5", "2024", "30/04/2024", "6", 10), {}},
      {"kind 4 not on the last day", WithD6(v, {{Col(1, 2), "30/05/2024"}}), {132}},
      {"kind 4 of 2014 on any day", Column(v, 1, "5", "2014", "15/05/2014", "4", 10), {}},
      {"kind 5 on the 25th of the next month",
       Column(v, 1, "12", "2023", "25/01/2024", "5", 10),
       {}},
      {"kind 5 on the 24th", Column(v, 1, "12", "2023", "24/01/2024", "5", 10), {144}},
      {"kind 5 on a last day", Column(v, 1, "12", "2023", "29/02/2024", "5", 10), {}},
      {"kind 5 before 2016", Column(v, 1, "12", "2014", "24/01/2015", "5", 10), {}},
      {"kind 7 on the month's last day", Column(v, 1, "3", "2024", "31/03/2024", "7", 10), {}},
      {"kind 7 on a later month's last day",
       Column(v, 1, "3", "2024", "31/05/2024", "7", 10),
       {132}},
      {"kind 8 with the day of February", Column(v, 1, "2", "2024", "29/05/2024", "8", 16), {}},
      {"kind 8 on 28/02/2024", Column(v, 1, "2", "2024", "28/02/2024", "8", 16), {140}},
      {"kind 8 paid early on the wrong day",
       Column(v, 3, "2", "2024", "28/01/2024", "8", 17),
       {138, 142}},
  };
  // binary_search needs D6CheckCodes in ascending order.
  const std::vector<int>& known = D6CheckCodes();
  for (const LineCase& c : cases) {
    // Codes are compared as a list, so their order counts as well as their values.
    EXPECT_EQ(CodesOfLine(c.fields), c.codes) << c.what;
    // Every code given is one the error texts must describe.
    for (int code : c.codes) {
      EXPECT_TRUE(std::binary_search(known.begin(), known.end(), code)) << code;
    }
  }
}

// Only a line of exactly 59 fields is checked; the others get code 7 alone.
TEST(D6LineChecks, ALineWithoutFiftyNineFieldsIsNotRead) {
  const std::string valid = JoinD6(ValidD6());
  D6FileReader reader(kLastYear);
  const auto codes =
      CodesOf({valid, valid.substr(0, valid.rfind(',')), valid + ",", "", valid}, &reader);
  EXPECT_EQ(codes, (std::vector<std::vector<int>>{{}, {7}, {7}, {7}, {}}));
  // The three lines of code 7 count as unread, neither accepted nor rejected, and the valid lines
  // around them are still accepted.
  EXPECT_EQ(reader.AcceptedCount(), 2u);
  EXPECT_EQ(reader.RejectedCount(), 0u);
  EXPECT_EQ(reader.UnreadCount(), 3u);
  EXPECT_FALSE(reader.Rejected(1));
  // A line not read shows only its number.
  EXPECT_EQ(reader.ShownField(1, 0), "");
}

TEST(D6LineChecks, OneEmployerPerFileUnlessTheFirstLineMakesItAFundFile) {
  const D6Fields first = ValidD6();
  // Same line with a 10-digit personal identifier in place of the company's.
  const D6Fields other = WithD6(first, {{0, "\"8001011236\""}});
  // A single-employer file: another identifier is code 1; a "1" in field 3 is code 6.
  EXPECT_EQ(CodesOf({JoinD6(first), JoinD6(other), JoinD6(WithD6(first, {{2, "1"}}))}),
            (std::vector<std::vector<int>>{{}, {1}, {6}}));
  // A fund file: "1" on every line, any identifiers.
  const D6Fields fund = WithD6(first, {{2, "1"}, {58, "\"121212121\""}});
  // The fund file's first line also carries a 9-digit identifier in field 58, the last field.
  const D6Fields fund_other = WithD6(other, {{2, "1"}});
  // Inside a fund file a line with "0" in field 3 is code 6, the same code as a "1" in a
  // single-employer file.
  EXPECT_EQ(CodesOf({JoinD6(fund), JoinD6(fund_other), JoinD6(WithD6(fund_other, {{2, "0"}}))}),
            (std::vector<std::vector<int>>{{}, {}, {6}}));
  // The remembered identifier is the first that passed its check.
  EXPECT_EQ(CodesOf({JoinD6(WithD6(first, {{0, "\"1\""}})), JoinD6(other), JoinD6(first)}),
            (std::vector<std::vector<int>>{{10}, {}, {1}}));
}

TEST(D6LineChecks, TheListShowsTheFieldsThatPassed) {
  D6FileReader reader(kLastYear);
  // The Latin letter fails the name and month 14 fails column 2's month, while the rest of the
  // line passes.
  const D6Fields line = WithD6(ValidD6(), {{1, "\"ФИРМА OOD\""}, {Col(2, 0), "14"}});
  CodesOf({JoinD6(line)}, &reader);
  EXPECT_EQ(reader.ShownField(0, 0), "121212121");
  EXPECT_EQ(reader.ShownField(0, 1), "");  // failed
  EXPECT_EQ(reader.ShownField(0, Col(1, 2)), "31/05/2024");
  EXPECT_EQ(reader.ShownField(0, Col(1, 4)), "4");
  EXPECT_EQ(reader.ShownField(0, Col(2, 0)), "");
  // The amount is shown with two decimals.
  EXPECT_EQ(reader.ShownField(0, Amount(1, 14)), "48.60");
}

TEST(D6LineChecks, ANameInTheDosCodePageIsReadAsWindows1251) {
  // "Иван" in code page 866 and a digit-led name, which is taken as it is.
  const std::string dos = "\x88\xA2\xA0\xAD";
  D6Fields f = ValidD6();
  // With the name cleared the inserted bytes make up the whole name field.
  f[1].clear();
  std::string line = Utf8ToCp1251(JoinD6(f));
  // The bytes go in after the CP1251 conversion, just after the first comma, so they reach the
  // reader unconverted at the start of field 1.
  line.insert(line.find(',') + 1, dos);
  D6FileReader reader(kLastYear);
  // The second line's name begins with a digit and is taken as it is.
  reader.Load(line + "\r\n" + Utf8ToCp1251(JoinD6(WithD6(ValidD6(), {{1, "2 ВЕКА"}}))) + "\r\n");
  while (reader.ProcessBatch()) {
  }
  EXPECT_FALSE(reader.HasErrors(0));
  EXPECT_EQ(Cp1251ToUtf8(reader.ShownField(0, 1)), "Иван");
  EXPECT_FALSE(reader.HasErrors(1));
  EXPECT_EQ(Cp1251ToUtf8(reader.ShownField(1, 1)), "2 ВЕКА");
}

// Outer spaces go first; a leading quote is then dropped, and a trailing one only when a leading
// one was, before the inside is trimmed: "abc stays abc, abc" keeps its quote and "a"" becomes a".
TEST(D6LineChecks, TrimmingOfFieldTexts) {
  const struct {
    const char* raw;
    const char* trimmed;
  } cases[] = {
      {"  abc  ", "abc"}, {"\" abc \"", "abc"}, {" \"abc\" ", "abc"},
      {"\"abc", "abc"},   {"abc\"", "abc\""},   {"\"\"", ""},
      {"\"", ""},         {"\"a\"\"", "a\""},   {"\"a \" x", "a \" x"},
  };
  // Text after a closing quote keeps that quote inside: "a " x becomes a " x.
  for (const auto& c : cases) EXPECT_EQ(TrimQuotedField(c.raw), c.trimmed) << c.raw;
}

}  // namespace
}  // namespace tarv::test
