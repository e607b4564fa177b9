// The rules of the form 6 entry: the kinds each year offers and how a kind survives a change
// of year, the fields each kind allows, the amount check and the checks of "Запис" with their
// messages and focus.
#include "form6/d6_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarv {
namespace {

// Each row gives a year and the exact list D6KindsOfYear must return, in ascending order. Year 0
// gets the same list as the years up to 2011. 2012 adds kind 9, 2013 replaces kinds 1 to 3 with 5
// and 6, 2014 adds 8 and 2024 adds 7. The rows for 2025 and 2026 check that the 2024 list carries
// on past its first year.
TEST(D6KindsTest, KindsChangeAtTheYearBoundaries) {
  const struct {
    int year;
    std::vector<int> kinds;
  } cases[] = {
      {0, {1, 2, 3, 4}},          {2005, {1, 2, 3, 4}},       {2011, {1, 2, 3, 4}},
      {2012, {1, 2, 3, 4, 9}},    {2013, {4, 5, 6, 9}},       {2014, {4, 5, 6, 8, 9}},
      {2023, {4, 5, 6, 8, 9}},    {2024, {4, 5, 6, 7, 8, 9}}, {2025, {4, 5, 6, 7, 8, 9}},
      {2026, {4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(D6KindsOfYear(c.year), c.kinds) << c.year;
}

// Each row is kind, old year, new year, expected kind. Going forward over the 2012/2013 boundary,
// kinds 2 and 3 become 5. Going back, kinds 5 and 6 become 3. Kind 1 has no later counterpart and
// turns into 0. Kinds 4, 8 and 9 stay only while the target year offers them: 9 survives 2014 to
// 2012 but not 2014 to 2011. A target year of 0 behaves like a year before 2013, so 5 becomes 3
// and 4 stays.
TEST(D6KindsTest, KindIsCarriedAcrossTheBoundaryBetween2012And2013) {
  const struct {
    int kind, from, to, expected;
  } cases[] = {
      {2, 2012, 2013, 5},
      {3, 2011, 2014, 5},
      {1, 2012, 2013, 0},
      {4, 2012, 2013, 4},
      {9, 2012, 2013, 9},
      {5, 2013, 2012, 3},
      {6, 2014, 2010, 3},
      {9, 2014, 2012, 9},
      {9, 2014, 2011, 0},
      {8, 2014, 2012, 0},
      {4, 2024, 0, 4},
      {5, 2013, 0, 3},
      // Within a group a kind stays while the new year offers it.
      {9, 2012, 2011, 0},
      {7, 2024, 2023, 0},
      {7, 2024, 2026, 7},
      {8, 2024, 2013, 0},
      {8, 2014, 2023, 8},
      {0, 2012, 2013, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(D6KindAfterYearChange(c.kind, c.from, c.to), c.expected)
        << c.kind << " " << c.from << "->" << c.to;
  }
}

// "10,12,14|D": the amount fields allowed and D when the date is.
std::string AllowedText(int year, int kind, int month) {
  // Amount flag f stands for form field kD6FirstAmountField + f, so flags 0, 2 and 4 print as
  // "10,12,14". An empty result means the column may hold neither an amount nor a date.
  const D6Allowed a = D6AllowedFields(year, kind, month);
  std::string out;
  for (int f = 0; f < kD6AmountCount; ++f) {
    if (!a.amount[f]) continue;
    if (!out.empty()) out += ",";
    out += std::to_string(kD6FirstAmountField + f);
  }
  // "|D" is appended only when the date box is allowed, so a month 13 result carries no suffix.
  return out + (a.date ? "|D" : "");
}

// The expected sets show the same kind narrowing over the years. Field 15 is gone from kinds 1 to
// 3 by 2011/2012. Kind 4 loses field 13 from 2013, and kind 5 loses 16 and 17 from 2014. Kind 9
// only ever allows field 16 and the date. Month 13 depends on neither year nor kind.
TEST(D6AllowedFieldsTest, FieldsFollowYearKindAndMonth) {
  const struct {
    int year, kind, month;
    const char* expected;
  } cases[] = {
      {2005, 1, 5, "10,11,12,13,14,15,17|D"},
      {2010, 2, 5, "10,11,12,13,14,15|D"},
      {2010, 3, 5, "10,11,12,13,14,15,16,17|D"},
      {2012, 4, 5, "10,12,13,14|D"},
      {2011, 1, 5, "10,11,12,13,14,17|D"},
      {2012, 2, 5, "10,11,12,13,14|D"},
      {2012, 3, 5, "10,11,12,13,14,16,17|D"},
      {2012, 9, 12, "16|D"},
      {2013, 9, 12, "16|D"},
      {2013, 4, 5, "10,12,14|D"},
      {2013, 5, 5, "10,11,12,13,14,16,17|D"},
      {2013, 6, 5, "10,11,12,13,14,16,17|D"},
      {2014, 5, 5, "10,11,12,13,14|D"},
      {2025, 6, 5, "10,11,12,13,14|D"},
      {2024, 7, 5, "10,12,14,16|D"},
      {2014, 8, 5, "16,17|D"},
      {2020, 9, 12, "16|D"},
      // The tables run on past 2025.
      {2026, 7, 3, "10,12,14,16|D"},
      {2026, 4, 3, "10,12,14|D"},
      // Month 13: 10, 12 and 14 in any year, no date; a month without a kind allows nothing.
      {2024, 0, 13, "10,12,14"},
      {2008, 0, 13, "10,12,14"},
      {2024, 0, 5, ""},
      // A kind the year does not offer allows nothing.
      {2013, 1, 5, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AllowedText(c.year, c.kind, c.month), c.expected)
        << c.year << " kind " << c.kind << " month " << c.month;
  }
}

// Each case passes its own copy of the typed text, because CheckD6Amount takes it by reference and
// may rewrite accepted input, for example turning "1,5" into "1.5". The after values of refused
// cases are listed but never compared.
TEST(D6AmountCheckTest, LengthCharactersSeparatorAndWritableSize) {
  const struct {
    const char* typed;
    const char* message;  // nullptr: accepted
    const char* after;
  } cases[] = {
      {"", nullptr, ""},
      {"1,5", nullptr, "1.5"},
      {"12.50", nullptr, "12.50"},
      {"1.2.3", kD6BadValue, "1.2.3"},
      {"-5", kD6BadValue, "-5"},
      {"12 000", kD6BadValue, "12 000"},
      {"1,2.3", kD6BadValue, "1,2.3"},
      {"12345678901234", kD6BadLength, "12345678901234"},
      {"1234567890.99", nullptr, "1234567890.99"},
      // 13 digits fit the box but "%.2f" writes 16 characters where the file allows 13.
      {"1234567890123", kD6TooLarge, "1234567890123"},
      {"12345678901", kD6TooLarge, "12345678901"},
      {"9999999999.999", kD6BadLength, "9999999999.999"},
      {"9999999999.99", nullptr, "9999999999.99"},
  };
  // The rows fix the order of the checks. The 13-character length comes first, so "9999999999.999"
  // (14 characters) fails on length, not size. Next come the characters and the separator: a minus
  // sign, a space, two points or a comma mixed with a point are all refused. Last comes the
  // written size: "12345678901" formats as "12345678901.00", 14 characters, so only ten integer
  // digits with two decimals fit.
  for (const auto& c : cases) {
    std::string text = c.typed;
    // An empty optional means the text is accepted.
    const std::optional<std::string> message = CheckD6Amount(text);
    if (c.message) {
      ASSERT_TRUE(message) << c.typed;
      EXPECT_EQ(*message, c.message) << c.typed;
    } else {
      // value_or keeps the failure message printable when the optional unexpectedly holds a
      // refusal.
      EXPECT_FALSE(message) << c.typed << ": " << message.value_or("");
      EXPECT_EQ(text, c.after);
    }
  }
}

// Dates are stored zero-padded as "dd/mm/yyyy" but parsed with or without the padding. ParseD6Date
// returns nothing for days the month lacks (31 April, 29 February 2023), for empty text and for a
// missing day. The last two lines follow the Gregorian century rule: 2100 is not a leap year, 2000
// is.
TEST(D6DateTest, StoredFormAndRealDates) {
  EXPECT_EQ(FormatD6Date({2024, 3, 5}), "05/03/2024");
  EXPECT_EQ(ParseD6Date("05/03/2024"), (D6Date{2024, 3, 5}));
  EXPECT_EQ(ParseD6Date("5/3/2024"), (D6Date{2024, 3, 5}));
  EXPECT_FALSE(ParseD6Date("31/04/2024"));
  EXPECT_FALSE(ParseD6Date("29/02/2023"));
  EXPECT_EQ(ParseD6Date("29/02/2024"), (D6Date{2024, 2, 29}));
  EXPECT_FALSE(ParseD6Date(""));
  EXPECT_FALSE(ParseD6Date("/03/2024"));
  EXPECT_EQ(D6DaysInMonth(2100, 2), 28);
  EXPECT_EQ(D6DaysInMonth(2000, 2), 29);
}

// The label of field 16 switches at 2024. Year 0 and every earlier year get the older text.
TEST(D6LabelTest, Field16NamesArt41aFrom2024On) {
  EXPECT_EQ(D6Field16Label(2023), "16.Удържан данък по чл.42 и чл.49, ал.5 от ЗДДФЛ");
  EXPECT_EQ(D6Field16Label(0), "16.Удържан данък по чл.42 и чл.49, ал.5 от ЗДДФЛ");
  for (int year : {2024, 2025, 2026}) {
    EXPECT_EQ(D6Field16Label(year), "16.Удържан данък по чл.41а, чл.42 и чл.49, ал.5 от ЗДДФЛ");
  }
}

// ---- The checks of "Запис".

D6ColumnInput Col(int code, int kind, int month, int year, std::optional<D6Date> date = {},
                  std::vector<std::pair<int, std::string>> amounts = {}) {
  // Amounts are keyed by form field and stored at field minus kD6FirstAmountField, so field 10
  // lands in amounts[0] and field 17 in amounts[7]. Fields not listed keep the default empty text.
  D6ColumnInput c;
  c.code = code;
  c.kind = kind;
  c.month = month;
  c.year = year;
  c.date = date;
  for (const auto& [field, text] : amounts) c.amounts[field - kD6FirstAmountField] = text;
  return c;
}

// One identifier has 10 digits and the other 9. The month 13 cases expect the first to be accepted
// and the second to be refused.
constexpr const char* kPerson = "8001011234";
constexpr const char* kCompany = "121212121";

// Columns left out of a case's initializer stay default-built, and the cases treat such a column
// as blank.
struct ValidateCase {
  const char* name;
  std::array<D6ColumnInput, kD6ColumnCount> columns;
  const char* message;  // nullptr: accepted
  D6Focus focus;
  const char* eik = kPerson;
};

// The cases pin the order of the checks inside a column: code, kind, month, year, date, then the
// date rules of each kind, then the amounts. Across columns, the first column in order is
// reported. A column holding only a date counts as unused. Worked limits: kind 6 for January 2024
// may be paid on 1 December 2023 but not on 30 November. Kind 8 for February 2024 needs the 29th.
// Kind 3 paid after 2013 is refused for field 17 at 0.01 but not at 0.001.
TEST(D6ValidateTest, RefusalsWithTheirFocus) {
  const D6Focus none{};
  const ValidateCase cases[] = {
      {"nothing filled",
       {},
       "Не е попълнена нито една колона ('Код корекция')",
       {1, D6Control::kCode}},
      {"column 1 without a code but a month",
       {Col(0, 0, 5, 0), Col(1, 4, 5, 2024, D6Date{2024, 5, 31})},
       "Не е попълнен Код корекция.(Колона 1)",
       {1, D6Control::kCode}},
      {"column 2 holds only an amount",
       {Col(1, 4, 5, 2024, D6Date{2024, 5, 31}), Col(0, 0, 0, 0, {}, {{10, " 5 "}})},
       "Не е попълнен Код корекция.(Колона 2)",
       {2, D6Control::kCode}},
      {"column 2 holds only a date: ignored",
       {Col(1, 4, 5, 2024, D6Date{2024, 5, 31}), Col(0, 0, 0, 0, D6Date{2024, 5, 31})},
       nullptr,
       none},
      {"column 1 blank and column 3 filled",
       {Col(0, 0, 0, 0), Col(0, 0, 0, 0), Col(2, 5, 3, 2024, D6Date{2024, 4, 25})},
       nullptr,
       none},
      {"no kind with a month 1..12",
       {Col(1, 0, 5, 2024)},
       "Некоректен вид плащане.(Колона 1)",
       {1, D6Control::kKind}},
      {"a kind with month 13",
       {Col(1, 4, 13, 2024)},
       "Некоректен вид плащане.(Колона 1)",
       {1, D6Control::kKind}},
      {"no month (checked after the kind)",
       {Col(1, 4, 0, 2024)},
       "Непопълнен месец на осигуряване.(Колона 1)",
       {1, D6Control::kMonth}},
      {"no year",
       {Col(1, 4, 5, 0)},
       "Непопълнена година на осигуряване.(Колона 1)",
       {1, D6Control::kYear}},
      {"no date",
       {Col(1, 4, 5, 2024)},
       "Некоректна дата на изплащане / начисляване.(Колона 1)",
       {1, D6Control::kDate}},
      {"paid before the month of field 9",
       {Col(1, 5, 5, 2024, D6Date{2024, 4, 30})},
       "Датата на изплащане в поле 18 трябва да бъде по-голяма или равна на месеца, за който се "
       "отнася- поле 9.(Колона 1)",
       {1, D6Control::kDate}},
      {"kind 6 may be paid a month before",
       {Col(1, 6, 1, 2024, D6Date{2023, 12, 1})},
       nullptr,
       none},
      {"kind 6 not two months before",
       {Col(1, 6, 1, 2024, D6Date{2023, 11, 30})},
       "Датата на изплащане в поле 18 трябва да бъде не по-малка от 1 месец предхождащ месеца и "
       "годината в поле 9.(Колона 1)",
       {1, D6Control::kDate}},
      {"kind 3 of 2012 paid in 2014, field 17 = 0.001",
       {Col(1, 3, 12, 2012, D6Date{2014, 1, 10}, {{17, "0.001"}})},
       nullptr,
       none},
      {"kind 3 of 2012 paid in 2014, field 17 = 0.01",
       {Col(1, 3, 12, 2012, D6Date{2014, 1, 10}, {{17, "0.01"}})},
       "В случаите, в които датата на изплащане (поле 18) е по-голяма от 2013г. поле 16 и/или "
       "17 не следва да се попълва.(Колона 1)",
       {1, D6Control::kAmount, 16}},
      {"kind 3 of 2012 paid in 2013, field 17 = 0.01",
       {Col(1, 3, 12, 2012, D6Date{2013, 12, 10}, {{17, "0,01"}})},
       nullptr,
       none},
      {"kind 4 of April 2015 on the 30th",
       {Col(1, 4, 4, 2015, D6Date{2015, 4, 30})},
       nullptr,
       none},
      {"kind 4 of April 2015 on the 29th",
       {Col(1, 4, 4, 2015, D6Date{2015, 4, 29})},
       "Когато датата на изплащане (поле 18) е по-голяма от 2014г. то тя трябва да е равна на "
       "последния календарен ден от месеца.(Колона 1)",
       {1, D6Control::kDate}},
      {"kind 4 of April 2014 on the 29th",
       {Col(1, 4, 4, 2014, D6Date{2014, 4, 29})},
       nullptr,
       none},
      {"kind 5 of December 2016 on 25 January",
       {Col(1, 5, 12, 2016, D6Date{2017, 1, 25})},
       nullptr,
       none},
      {"kind 5 of December 2016 on 31 December",
       {Col(1, 5, 12, 2016, D6Date{2016, 12, 31})},
       nullptr,
       none},
      {"kind 5 of December 2016 on 24 January",
       {Col(1, 5, 12, 2016, D6Date{2017, 1, 24})},
       "При вид на плащане 5 допустими дати за плащане са:\r\n1. 25 число на месеца следващ "
       "месца в поле 9.\r\n2. Последния календарен ден на месеца по-голям или равен на месеца в "
       "поле 9.(Колона 1)",
       {1, D6Control::kDate}},
      // The file checker judges kind 5 by the year of the date: a payment of 2016 for 2015
      // follows the rule too.
      {"kind 5 of December 2015 paid 10 January 2016",
       {Col(2, 5, 12, 2015, D6Date{2016, 1, 10})},
       "При вид на плащане 5 допустими дати за плащане са:\r\n1. 25 число на месеца следващ "
       "месца в поле 9.\r\n2. Последния календарен ден на месеца по-голям или равен на месеца в "
       "поле 9.(Колона 1)",
       {1, D6Control::kDate}},
      {"kind 5 of December 2015 paid 25 January 2016",
       {Col(2, 5, 12, 2015, D6Date{2016, 1, 25})},
       nullptr,
       none},
      {"kind 5 of November 2015 paid 10 December 2015",
       {Col(2, 5, 11, 2015, D6Date{2015, 12, 10})},
       nullptr,
       none},
      {"kind 7 of March 2024 on 31 March",
       {Col(1, 7, 3, 2024, D6Date{2024, 3, 31})},
       nullptr,
       none},
      {"kind 7 of March 2024 on 31 May",
       {Col(1, 7, 3, 2024, D6Date{2024, 5, 31})},
       "Датата в поле 18 трябва да бъде последният календарен ден от месеца попълнен в поле 9."
       "(Колона 1)",
       {1, D6Control::kDate}},
      {"kind 8 of February 2024 on the 28th",
       {Col(1, 8, 2, 2024, D6Date{2024, 2, 28})},
       "За код плащане '8' Датата в поле 18 трябва да бъде последният календарен ден от месеца "
       "в поле 9.(Колона 1)",
       {1, D6Control::kDate}},
      {"kind 8 of February 2024 on the 29th",
       {Col(1, 8, 2, 2024, D6Date{2024, 2, 29})},
       nullptr,
       none},
      {"kind 9 has no date rule of its own",
       {Col(1, 9, 12, 2020, D6Date{2021, 3, 3})},
       nullptr,
       none},
      {"month 13 of a person", {Col(1, 0, 13, 2024, {}, {{10, "100"}})}, nullptr, none},
      {"month 13 of a company",
       {Col(1, 0, 13, 2024, {}, {{10, "100"}})},
       "Месец 13 се попълва само от физическо лице (ЕГН, ЛНЧ или служебен номер с 10 цифри)."
       "(Колона 1)",
       {1, D6Control::kMonth},
       kCompany},
      {"month 13 beside month 5",
       {Col(1, 0, 13, 2024), Col(1, 4, 5, 2024, D6Date{2024, 5, 31})},
       "Когато в една от колонките на декларацията месецът е 13,\r\nне се допуска в другите "
       "колонки да има месец от 1 до 12!",
       {1, D6Control::kCode}},
      {"two columns of month 13", {Col(1, 0, 13, 2024), Col(2, 0, 13, 2023)}, nullptr, none},
      {"an amount the file cannot carry",
       {Col(1, 4, 5, 2024, D6Date{2024, 5, 31}),
        Col(1, 4, 6, 2024, D6Date{2024, 6, 30}, {{14, "1234567890123"}})},
       kD6TooLarge,
       {2, D6Control::kAmount, 14}},
      {"the first refusal wins: column 1 before column 2",
       {Col(1, 4, 5, 0), Col(1, 0, 5, 2024)},
       "Непопълнена година на осигуряване.(Колона 1)",
       {1, D6Control::kYear}},
  };
  // Accepted cases print any unexpected message. Refused cases must match both the text and the
  // focus exactly.
  for (const ValidateCase& c : cases) {
    const std::optional<D6Refusal> refusal = ValidateD6(c.columns, c.eik);
    if (!c.message) {
      EXPECT_FALSE(refusal) << c.name << ": " << (refusal ? refusal->message : "");
      continue;
    }
    // ASSERT_TRUE ends the whole test at the first case that is wrongly accepted, so refusal is
    // never dereferenced while empty.
    ASSERT_TRUE(refusal) << c.name;
    EXPECT_EQ(refusal->message, c.message) << c.name;
    EXPECT_EQ(refusal->focus, c.focus) << c.name;
  }
}

// D6ColumnOf turns a screen column into its stored text form. The stored code is one less than the
// screen code (screen 2 becomes "1", screen 1 becomes "0"). The date gets slashes, "1,5" becomes
// 1.5 and an empty amount becomes 0.
TEST(D6ValidateTest, StoredColumnOfAScreenColumn) {
  const D6Column c = D6ColumnOf(Col(2, 4, 5, 2024, D6Date{2024, 5, 31}, {{10, "1,5"}, {14, ""}}));
  EXPECT_EQ(c.KOD_K, "1");
  EXPECT_EQ(c.KOD_PAYMENT, "4");
  EXPECT_EQ(c.MONTH_I, "5");
  EXPECT_EQ(c.YEAR_I, "2024");
  EXPECT_EQ(c.DATE_PAYMENT, "31/05/2024");
  EXPECT_DOUBLE_EQ(c.C[0], 1.5);
  EXPECT_DOUBLE_EQ(c.C[4], 0);
  // For month 13 the kind is stored empty, and the date is dropped even though one was set.
  const D6Column m13 = D6ColumnOf(Col(1, 0, 13, 2024, D6Date{2024, 5, 31}));
  EXPECT_EQ(m13.KOD_K, "0");
  EXPECT_EQ(m13.KOD_PAYMENT, "");
  EXPECT_EQ(m13.DATE_PAYMENT, "");  // no date for month 13
  // A column that holds only a date is not Used, which matches the validator ignoring such a
  // column.
  EXPECT_FALSE(D6ColumnOf(Col(0, 0, 0, 0, D6Date{2024, 5, 31})).Used());
}

}  // namespace
}  // namespace tarv
