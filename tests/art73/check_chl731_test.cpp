// The paragraph 1 file check: header lines, every row rule, the year rule and the pacing.
#include "art73/check_chl731.h"

#include <gtest/gtest.h>

#include "art73_fixture.h"
#include "text/cp1251.h"

namespace tarv::test {
namespace {

// Identifier of the person in GoodRow, written with identtype 0; the cases expect it to pass the
// identifier rules, while the same digits ending in 1 fail them. The header test reads it back
// from the first row's ident column.
constexpr const char* kEgn = "7501010010";

// A row of the elements given as name=value pairs, in that order.
std::string Row(std::initializer_list<std::pair<const char*, std::string>> elements) {
  // Elements are appended in the given order with no escaping, so a value holding '<' or '&' must
  // already be written as XML. An empty value still yields an open and a close tag, which the
  // empty eiktransfrom case relies on.
  std::string row = "<rowsenum>";
  for (const auto& [name, value] : elements) {
    row += std::string("<") + name + ">" + value + "</" + name + ">";
  }
  // Each row ends in CRLF, like the header lines that File writes around it.
  return row + "</rowsenum>\r\n";
}

// A person row of 2024 that passes every rule: code 907 to a local person.
std::string GoodRow(const std::string& code = "907", const std::string& income = "3500.00") {
  // Code and income can be swapped to probe the per-year thresholds. For example, GoodRow("907",
  // "2999.99") in a 2024 file yields the 3000.00 threshold line, while the defaults 907 and
  // 3500.00 pass.
  return Row({{"correctioncode", "0"}, {"foreign", "0"}, {"identtype", "0"}, {"ident", kEgn},
              {"firstname", "ИВАН"}, {"thirdname", "ИВАНОВ"}, {"incomecode", code},
              {"income", income}});
}

// Builds a whole dec731 document: isterm and year, then part1 with the fixed EIK 121212121 and a
// name, then the rows inside part2. Extra part1 elements such as phone or mail go after the name.
// The prolog declares windows-1251, but the text stays UTF-8 until Check converts it.
std::string File(const std::string& rows, const std::string& year = "2024",
                 const std::string& isterm = "0", const std::string& part1 = "") {
  // The name holds &amp;, so the header test can check that the entity reaches the screen as a
  // plain '&'.
  return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<dec731>\r\n<isterm>" + isterm +
         "</isterm>\r\n<year>" + year +
         "</year>\r\n<part1><eik>121212121</eik><name>ФИРМА &amp; СИН</name>" + part1 +
         "</part1>\r\n<part2>\r\n" + rows + "</part2>\r\n</dec731>\r\n";
}

// Each screen is built over db and prompter, so rows inserted into db before Check are seen by
// that check, and prompter keeps the messages shown across calls.
class Check731 : public ::testing::Test, public Art73Fixture {
 protected:
  // The error text of a checked file (UTF-8 text, converted as the file would be).
  std::string Check(const std::string& text) {
    // A fresh screen per call carries no state from an earlier case. 2026 is passed as the current
    // year, which the year cases rely on: a 2026 file needs isterm 1, a 2023 birth date passes and
    // a 2027 one fails.
    screen = std::make_unique<CCheck731Dlg>(db, prompter, 2026);
    // A refused open returns the marker "refused" instead of an error text, which is what the
    // missing income code case expects; screen still points at the refused screen afterwards.
    if (!screen->OpenBytes(Utf8ToCp1251(text))) return "refused";
    // ReadToEnd runs every row. Finished is then expected, so a stall in processing shows up as a
    // failure here rather than as a partial error text.
    screen->ReadToEnd();
    EXPECT_TRUE(screen->Finished());
    return screen->ErrorText();
  }
  // Kept after Check returns, so a test can read the header, rows and persons of the last checked
  // file.
  std::unique_ptr<CCheck731Dlg> screen;
};

// `text` with its one `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The text must contain from: if it does not, find returns npos, replace throws
  // std::out_of_range, and the test fails.
  return text.replace(text.find(from), from.size(), to);
}

// Concatenates text times times; zero or a negative count gives an empty string. After conversion
// each Я is one byte, so Repeat("Я", 200) and Repeat("Я", 201) probe a limit that is the same in
// letters and in bytes.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Formats the common missing-or-invalid line for row r and a field label, ending in CRLF like
// every error line. Some messages put a colon straight after the row word instead of a space, so
// those are written out in full in the cases.
std::string Line(int r, const std::string& field) {
  return "На ред " + std::to_string(r) + " липсва/некоректна стойност в поле " + field + "\r\n";
}

// Each case is one whole file checked on a fresh screen. The expected text is every error line in
// order, or the valid-statement message when there is none.
TEST_F(Check731, RowRules) {
  const std::string ok = kStatementValidMessage;
  // The duplicate line for row 2. In the three-row case, row 3 repeats the code of both earlier
  // rows and is reported twice, once for each.
  const std::string dup = "На ред 2 вече има въведен ред с този доход!\r\n";
  // The single generic line written when a row fails the rule set. Several cases expect only this
  // line, so a rule-set failure names no field.
  const std::string rule = "На ред 1 има некоректно попълнени данни!\r\n";
  // what names the case for SCOPED_TRACE, and errors is the exact ErrorText expected. A year with
  // no rule set of its own reads another year's rules: a 2020 file with code 901 of 6000.00 passes
  // under the 2022 rules. A bad field such as a digit in a name writes its line and lets the later
  // rules go on.
  struct Case {
    const char* what;
    std::string file;
    std::string errors;
  } const cases[] = {
      {"a good row", File(GoodRow()), ok},
      {"correction code 5", File(Row({{"correctioncode", "5"}, {"incomecode", "401"},
                                      {"income", "10.00"}})),
       Line(1, "Код корекция")},
      {"missing income code", File(Row({{"correctioncode", "0"}, {"income", "10"}})), "refused"},
      {"income code not of the year",
       File(Row({{"correctioncode", "0"}, {"incomecode", "1025"}, {"income", "10.00"}})),
       "На ред:1 липсва/некоректна стойност в поле Код на доход\r\n"},
      {"income code of 6 characters reaches the rule set",
       File(Row({{"correctioncode", "0"}, {"incomecode", "401401"}, {"income", "10.00"}})), rule},
      {"ЧФЛ 2", File(Row({{"correctioncode", "0"}, {"foreign", "2"}, {"incomecode", "401"},
                          {"income", "1"}})),
       Line(1, "ЧФЛ")},
      {"identifier type 4", File(Row({{"correctioncode", "0"}, {"identtype", "4"},
                                      {"incomecode", "401"}, {"income", "1"}})),
       Line(1, "Тип идентификатор")},
      {"short identifier", File(Row({{"correctioncode", "0"}, {"identtype", "1"},
                                     {"ident", "12345"}, {"incomecode", "401"}, {"income", "1"}})),
       Line(1, "ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ/ЕИК/ ")},
      {"ЕГН with a wrong check digit",
       File(Row({{"correctioncode", "0"}, {"identtype", "0"}, {"ident", "7501010011"},
                 {"incomecode", "401"}, {"income", "1"}})),
       Line(1, "ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ/ЕИК/ ")},
      {"birth date 29 February 2000 with slashes",
       File(Row({{"correctioncode", "0"}, {"identtype", "3"}, {"birthdate", "2000/02/29"},
                 {"firstname", "JOHN"}, {"incomecode", "401"}, {"income", "1"}})),
       ok},
      {"birth date 29 February 2001",
       File(Row({{"correctioncode", "0"}, {"identtype", "3"}, {"birthdate", "2001-02-29"},
                 {"incomecode", "401"}, {"income", "1"}})),
       Line(1, "Дата на раждане")},
      {"birth date in 2023 (the cap is the current year)",
       File(Row({{"correctioncode", "0"}, {"identtype", "3"}, {"birthdate", "2023-01-01"},
                 {"incomecode", "401"}, {"income", "1"}})),
       ok},
      {"birth date next year",
       File(Row({{"correctioncode", "0"}, {"identtype", "3"}, {"birthdate", "2027-01-01"},
                 {"incomecode", "401"}, {"income", "1"}})),
       Line(1, "Дата на раждане")},
      {"a digit in a type 3 name: one line, the later rules go on",
       File(Row({{"correctioncode", "0"}, {"identtype", "3"}, {"firstname", "JOHN2"},
                 {"incomecode", "401"}, {"income", "0"}})),
       Line(1, "Собствено име") +
           "На ред 1 за код корекция 0 и 1 Брутния размер на дохода не може да бъде равен на "
           "0.00\r\n"},
      {"Latin capitals for type 0", File(Row({{"correctioncode", "0"}, {"identtype", "0"},
                                              {"ident", kEgn}, {"firstname", "IVAN"},
                                              {"incomecode", "401"}, {"income", "1"}})),
       Line(1, "Собствено име")},
      {"country code of three letters",
       File(Row({{"correctioncode", "0"}, {"countrycode", "BGR"}, {"incomecode", "401"},
                 {"income", "1"}})),
       Line(1, "Код на държава")},
      {"income with a comma", File(Row({{"correctioncode", "0"}, {"incomecode", "401"},
                                        {"income", "12,50"}})),
       Line(1, "Брутен размер на дохода")},
      {"persons not a number", File(Row({{"correctioncode", "0"}, {"incomecode", "8141"},
                                         {"income", "1"}, {"persons", "x"}})),
       Line(1, "Брой лица")},
      {"empty eiktransfrom", File(Row({{"correctioncode", "0"}, {"incomecode", "401"},
                                       {"income", "1"}, {"eiktransfrom", ""}})),
       Line(1, "'ЕИК на преобразуващото се предприятие'")},
      {"eiktransfrom of 8 digits", File(Row({{"correctioncode", "0"}, {"incomecode", "401"},
                                             {"income", "1"}, {"eiktransfrom", "12345678"}})),
       "На ред 1 Некоректен ЕИК на преобразуващото се предприятие\r\n"},
      {"eiktransfrom of the filer skips the rule set",
       File(Row({{"correctioncode", "0"}, {"foreign", "1"}, {"incomecode", "907"},
                 {"income", "1"}, {"eiktransfrom", "121212121"}})),
       "На ред 1 ЕИК на преобразуващото се предприятие е равен на ЕИК, подаващ данните\r\n"},
      {"rule set: 907 to a foreign person in 2024",
       File(Row({{"correctioncode", "0"}, {"foreign", "1"}, {"incomecode", "907"},
                 {"income", "3500"}})),
       rule},
      {"rule set: tax withheld on 907", File(Row({{"correctioncode", "0"}, {"foreign", "0"},
                                                  {"incomecode", "907"}, {"income", "3500"},
                                                  {"tax", "10.00"}})),
       rule},
      {"rule year: a 2020 file reads the 2022 rules",
       File(Row({{"correctioncode", "0"}, {"incomecode", "901"}, {"income", "6000.00"}}),
            "2020"),
       ok},
      {"2021: code 901 under 5000", File(Row({{"correctioncode", "0"}, {"incomecode", "901"},
                                              {"income", "4999.99"}}),
                                         "2021"),
       "На ред 1 sтойноста на поле 'Брутен размер на дохода' при този вид доход трябва да "
       "превишава 5000.00 лв.\r\n"},
      {"2023: code 905 under 5000", File(GoodRow("905", "4999.99"), "2023"),
       "На ред 1 sтойноста на поле 'Брутен размер на дохода' при този вид доход трябва да "
       "превишава 5000.00 лв.\r\n"},
      {"2023: code 907 under 3000", File(GoodRow("907", "2999.99"), "2023"),
       "На ред 1 sтойноста на поле 'Брутен размер на дохода' при този вид доход трябва да "
       "превишава 3000.00 лв.\r\n"},
      {"2024: code 907 under 3000", File(GoodRow("907", "2999.99")),
       "На ред 1 sтойноста на поле 'Брутен размер на дохода' при този вид доход трябва да "
       "превишава 3000.00 лв.\r\n"},
      {"2024: code 915 under 1000", File(GoodRow("915", "999")),
       "На ред 1 sтойноста на поле 'Брутен размер на дохода' при този вид доход трябва да "
       "превишава 1000.00 лв.\r\n"},
      {"2026 (terminated): code 907 over the euro threshold", File(GoodRow("907", "1600"),
                                                                   "2026", "1"),
       ok},
      {"2026 (terminated): code 907 under the euro threshold", File(GoodRow("907", "1500"),
                                                                    "2026", "1"),
       "На ред 1 sтойноста на поле 'Брутен размер на дохода' при този вид доход трябва да "
       "превишава 1533.88 евро\r\n"},
      {"2023: 8181 without persons is a row error, not a crash",
       File(Row({{"correctioncode", "0"}, {"incomecode", "8181"}, {"income", "100"},
                 {"persons", "0"}}),
            "2023"),
       "На ред 1 sтойноста на поле 'Брутен размер на дохода' разделен на броя лица от колона 14 "
       "не трябва да превишава 10.00 лв.\r\n"},
      {"2023: 8181 with no persons column stops at the shipped rule set",
       File(Row({{"correctioncode", "0"}, {"incomecode", "8181"}, {"income", "100"}}), "2023"),
       rule},
      {"2023: 8181 at 5 a person", File(Row({{"correctioncode", "0"}, {"incomecode", "8181"},
                                             {"income", "100"}, {"persons", "20"}}),
                                        "2023"),
       ok},
      {"2023: 8141 over 100 a person", File(Row({{"correctioncode", "0"}, {"incomecode", "8141"},
                                                 {"income", "1000"}, {"persons", "9"}}),
                                            "2023"),
       "На ред 1 sтойноста на поле 'Брутен размер на дохода' разделен на броя лица от колона 14 "
       "не трябва да превишава 100.00 лв.\r\n"},
      {"zero income with code 8 passes", File(Row({{"correctioncode", "8"}, {"incomecode", "401"},
                                                   {"income", "0.00"}})),
       ok},
      {"three rows of one code without a person",
       File(Row({{"correctioncode", "0"}, {"incomecode", "401"}, {"income", "1"}}) +
            Row({{"correctioncode", "0"}, {"incomecode", "401"}, {"income", "2"}}) +
            Row({{"correctioncode", "0"}, {"incomecode", "401"}, {"income", "3"}})),
       dup + "На ред 3 вече има въведен ред с този доход!\r\n"
             "На ред 3 вече има въведен ред с този доход!\r\n"},
      {"the same person and code twice", File(GoodRow() + GoodRow()),
       "На ред 2 вече има въведен ред с този доход и това ЗЛ!\r\n"},
      {"the same person, another code", File(GoodRow("907") + GoodRow("910")), ok},
      {"a person without identifier is found by names, not by the empty identifier",
       File(Row({{"correctioncode", "0"}, {"identtype", "3"}, {"birthdate", "1980-05-05"},
                 {"firstname", "JOHN"}, {"incomecode", "401"}, {"income", "1"}}) +
            Row({{"correctioncode", "0"}, {"identtype", "3"}, {"birthdate", "1980-05-05"},
                 {"firstname", "JOHN"}, {"incomecode", "401"}, {"income", "2"}}) +
            Row({{"correctioncode", "0"}, {"identtype", "3"}, {"birthdate", "1980-05-05"},
                 {"firstname", "JANE"}, {"incomecode", "401"}, {"income", "3"}})),
       "На ред 2 вече има въведен ред с този доход и това ЗЛ!\r\n"},
  };
  for (const Case& c : cases) {
    // All cases share one loop, so the trace tags each failing EXPECT with the case name.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Check(c.file), c.errors);
  }
}

// The shipped rules want column 14 for 8181; a rule set without that wish lets a row with no
// persons reach the quotient, which is then infinite even for a zero income.
TEST_F(Check731, NoPersonsExceedTheLimitPerPerson) {
  // Adds a rule for code 8181 in 2023 with '*' in every other column, so under it the persons
  // column is not demanded. The expected text holds both the per-person limit line and the
  // zero-income line, so an income of 0 with no persons still counts as over 10.00, and the later
  // zero check still runs.
  db.Execute("INSERT INTO V73_2019 VALUES ('8181', '2023', '*', '*', '*', '*', '*', '*', '*', "
             "'*', '*', '*', '*', '*', '*')");
  EXPECT_EQ(Check(File(Row({{"correctioncode", "0"}, {"incomecode", "8181"}, {"income", "0"}}),
                       "2023")),
            "На ред 1 sтойноста на поле 'Брутен размер на дохода' разделен на броя лица от "
            "колона 14 не трябва да превишава 10.00 лв.\r\n"
            "На ред 1 за код корекция 0 и 1 Брутния размер на дохода не може да бъде равен на "
            "0.00\r\n");
}

// Each case changes one header element of an otherwise valid file. With 2026 as the current year,
// 2019 to 2025 pass as past years, 2026 needs isterm 1, and 2018 fails. The 2018 case also writes
// the income-code line, so a bad year does not stop the row checks.
TEST_F(Check731, HeaderLinesAndTheYearRule) {
  struct Case {
    const char* what;
    std::string file;
    std::string errors;
  } const cases[] = {
      {"isterm 2", File(GoodRow(), "2024", "2"), "некоректна стойност в поле Заличаване\r\n"},
      {"2025 is a past year", File(GoodRow(), "2025"), kStatementValidMessage},
      {"2019 is a past year", File(GoodRow("401"), "2019"), kStatementValidMessage},
      {"2018 is too early (and has no income codes)", File(GoodRow("401"), "2018"),
       "Липсва/некоректна стойност в поле година, за която се подава справката\r\n"
       "На ред:1 липсва/некоректна стойност в поле Код на доход\r\n"},
      {"the current year needs isterm 1", File(GoodRow("401"), "2026"),
       "Липсва/некоректна стойност в поле година, за която се подава справката\r\n"},
      {"an EIK with a letter",
       Replaced(File(GoodRow()), "<eik>121212121</eik>", "<eik>12121212A</eik>"),
       "Липсва/некоректна стойност в поле ЕИК/Служебен № от регистъра на ГЪФ\r\n"},
      {"a blank name", Replaced(File(GoodRow()), "ФИРМА &amp; СИН", "  "),
       "Липсва стойност в поле Наименование на предприятието /име на самоосигуряващото се "
       "лице\r\n"},
      {"a name of 201 letters", Replaced(File(GoodRow()), "ФИРМА &amp; СИН", Repeat("Я", 201)),
       "Некоректна дължина на стойност в поле Наименование на предприятието /име на "
       "самоосигуряващото се лице\r\n"},
      {"a name of 200 letters", Replaced(File(GoodRow()), "ФИРМА &amp; СИН", Repeat("Я", 200)),
       kStatementValidMessage},
      {"a phone of 21 characters", File(GoodRow(), "2024", "0", "<phone>123456789012345678901</phone>"),
       "Некоректна дължина на стойност в поле Телефон\r\n"},
      {"an e-mail of 201 characters",
       File(GoodRow(), "2024", "0", "<mail>" + Repeat("a", 201) + "</mail>"),
       "Некоректна дължина на стойност в поле e-mail\r\n"},
      {"a representative's name of 601 characters",
       File(GoodRow(), "2024", "0", "<reprname>" + Repeat("Я", 601) + "</reprname>"),
       "Некоректна дължина на стойност в поле Собствено име, презиме и фамилно име на "
       "представляващия\r\n"},
      {"a representative of 9 digits", File(GoodRow(), "2024", "0", "<reprident>123456789</reprident>"),
       "Некоректна стойност в поле Данни за представляващия: 4.2. ЕГН/ЛН/ЛНЧ/Служебен № от "
       "регистъра на ГЪФ\r\n"},
  };
  for (const Case& c : cases) {
    // Same per-case trace as in RowRules.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Check(c.file), c.errors);
  }
  // The screen shows the header as read.
  Check(File(GoodRow(), "2024", "1"));
  // A 2024 file with isterm 1 is read into header().term. The returned error text is not needed
  // here, only the screen's state.
  EXPECT_TRUE(screen->header().term);
  // The name is compared as UTF-8 with the entity decoded, so the screen turns the windows-1251
  // bytes back into UTF-8 text.
  EXPECT_EQ(screen->header().name, "ФИРМА & СИН");
  // Rows are indexed by column constants; kC1Number holds the 1-based row number as text.
  EXPECT_EQ(screen->rows().at(0)[kC1Ident], kEgn);
  EXPECT_EQ(screen->rows().at(0)[kC1Number], "1");
}

// One screen reads two files in turn. The first, a 2026 file with isterm 1, passes. The second has
// no isterm element and must fail the year rule, which it would pass if the first file's flag were
// still set.
TEST_F(Check731, TerminationFlagDoesNotCarryOverToTheNextFile) {
  CCheck731Dlg s(db, prompter, 2026);
  ASSERT_TRUE(s.OpenBytes(Utf8ToCp1251(File(GoodRow("401"), "2026", "1"))));
  s.ReadToEnd();
  EXPECT_EQ(s.ErrorText(), kStatementValidMessage);
  std::string without_isterm = File(GoodRow("401"), "2026");
  // 18 is the length of "<isterm>0</isterm>", so the whole element goes. This checks that a
  // missing isterm clears the flag, not only an explicit 0.
  without_isterm.erase(without_isterm.find("<isterm>0</isterm>"), 18);
  ASSERT_TRUE(s.OpenBytes(Utf8ToCp1251(without_isterm)));
  s.ReadToEnd();
  EXPECT_EQ(s.ErrorText(),
            "Липсва/некоректна стойност в поле година, за която се подава справката\r\n");
}

TEST_F(Check731, RefusalsAreShownAndKeepTheScreen) {
  CCheck731Dlg s(db, prompter, 2026);
  ASSERT_TRUE(s.OpenBytes(Utf8ToCp1251(File(GoodRow()))));
  s.ReadToEnd();
  // The three leading bytes make OpenBytes refuse the file with the Unicode message. The previous
  // file's single row and its valid error text must stay on the screen.
  EXPECT_FALSE(s.OpenBytes("\xEF\xBB\xBF" + Utf8ToCp1251(File(GoodRow()))));
  EXPECT_EQ(prompter.messages.back().text, kStatementUnicodeMessage);
  EXPECT_EQ(prompter.messages.back().caption, kArt73Caption);
  EXPECT_EQ(s.rows().size(), 1u);
  EXPECT_EQ(s.ErrorText(), kStatementValidMessage);
}

// Row counts at each pacing step: 50 and 150 rows give a step of 1, 250 gives 2, and 1000 gives
// 10.
TEST_F(Check731, PacingSteps) {
  for (const auto& [rows, step] : {std::pair<int, size_t>{50, 1}, {150, 1}, {250, 2}, {1000, 10}}) {
    std::string body;
    for (int i = 0; i < rows; ++i) {
      // Every row gets its own identifier with identtype 1, so rows are distinct persons rather
      // than repeats of one code without a person.
      body += Row({{"correctioncode", "0"}, {"identtype", "1"},
                   {"ident", std::to_string(1000000000 + i)}, {"incomecode", "401"},
                   {"income", "1"}});
    }
    CCheck731Dlg s(db, prompter, 2026);
    ASSERT_TRUE(s.OpenBytes(Utf8ToCp1251(File(body))));
    EXPECT_EQ(s.pacing().step(), step);
    int steps = 0;
    while (s.ProcessStep()) {
      ++steps;
      // Percent is the integer share of rows done. For example, with 250 rows after three calls at
      // step 2: 6 * 100 / 250 = 2.
      EXPECT_EQ(s.Percent(), static_cast<int>(s.pacing().done() * 100 / rows));
    }
    // ProcessStep returns false on the call that finishes, so the number of calls is the ceiling
    // of rows over step. For 250 rows at step 2 that is 125 calls, 124 of them true.
    EXPECT_EQ(steps + 1, (rows + static_cast<int>(step) - 1) / static_cast<int>(step));
    EXPECT_TRUE(s.Finished());
    // All rows are kept once the last step is done.
    EXPECT_EQ(s.rows().size(), static_cast<size_t>(rows));
  }
}

}  // namespace
}  // namespace tarv::test
