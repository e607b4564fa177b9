// The Art. 47e file check: the golden file reads back clean, header lines, every row rule of
// both parts, the duplicates and the refusals that end the reading.
#include "art47e/check_chl47.h"

#include <gtest/gtest.h>

#include <map>

#include "art47e_fixture.h"
#include "text/cp1251.h"

namespace tarv::test {
namespace {

// A row with the elements of `base` (all eight, in order), some replaced or dropped ("-").
std::string Row47(const std::map<std::string, std::string>& change = {}) {
  // The eight elements in the order the row writes them. `change` replaces a value by element
  // name, and a replacement of "-" drops the element, so {{"secondname", "-"}} gives a
  // seven-element row. An empty replacement still writes the element, with no text inside it.
  const std::pair<const char*, const char*> base[] = {
      {"correctioncode", "0"}, {"identtype", "0"},     {"ident", kEgnA},
      {"firstname", "ИВАН"},   {"secondname", "ИВАНОВ"}, {"thirdname", "ПЕТРОВ"},
      {"profit", "6000.00"},   {"yearprofit", "100.00"}};
  std::string row = "<rowsenum>";
  for (const auto& [name, value] : base) {
    const auto it = change.find(name);
    const std::string text = it == change.end() ? value : it->second;
    if (text == "-") continue;
    row += std::string("<") + name + ">" + text + "</" + name + ">";
  }
  // Every row ends with CRLF, like every other line File47 writes.
  return row + "</rowsenum>\r\n";
}

// Builds a whole statement. An empty part2 or part3 argument leaves that part out, so File47("",
// "") has no rows at all and is refused when opened. The default part1 holds a nine-digit EIK and
// a name.
std::string File47(const std::string& part2, const std::string& part3,
                   const std::string& year = "2025", const std::string& part1 =
                       "<eik>131313131</eik><name>ИГРИ ООД</name>") {
  std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<dec47e>\r\n<year>" +
                     year + "</year>\r\n<part1>" + part1 + "</part1>\r\n";
  if (!part2.empty()) text += "<part2>\r\n" + part2 + "</part2>\r\n";
  if (!part3.empty()) text += "<part3>\r\n" + part3 + "</part3>\r\n";
  return text + "</dec47e>\r\n";
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The exact error line the check writes for row r of part II, CRLF included. Line3 is the same for
// part III.
std::string Line2(int r, const std::string& field) {
  return "На ред " + std::to_string(r) + " от част II липсва/некоректна стойност в поле " + field +
         "\r\n";
}
std::string Line3(int r, const std::string& field) {
  return "На ред " + std::to_string(r) + " от част III липсва/некоректна стойност в поле " +
         field + "\r\n";
}

// Field labels as they appear in the error lines. The ident label ends with a space that must be
// kept for the comparisons to match.
constexpr const char* kChkIdent = "ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ/ЕИК/ ";
constexpr const char* kChkP2Profit = "Годишен размер на изплатените печалби, превишаващ 5000 лв";
constexpr const char* kChkP2Total = "Годишен размер на изтеглените суми от игралната сметка";
constexpr const char* kChkP3Count =
    "Брой на изплатените печалби на участника в размер, превишаващ 5000 лв.!";
constexpr const char* kChkP3Total =
    "Общ размер на изплатените печалби, всяка от които превишава 5000 лв.";

class Check47 : public ::testing::Test {
 protected:
  // The error text of a checked file (UTF-8 text, converted as the file would be).
  std::string Check(const std::string& text, int current_year = 2026) {
    // A new screen for each call, so no rows or errors carry over between cases. The screen stays
    // in `screen` after the call returns.
    screen = std::make_unique<CCheck47Dlg>(prompter, current_year);
    // The UTF-8 test text is converted to windows-1251 first, as the file declares. A refused file
    // returns the last prompter message behind a "refused: " prefix, which RefusalsEndTheReading
    // compares against.
    if (!screen->OpenBytes(Utf8ToCp1251(text))) return "refused: " + prompter.messages.back().text;
    // A file that opens is read to its end, so the error text covers every row.
    screen->ReadToEnd();
    EXPECT_TRUE(screen->Finished());
    return screen->ErrorText();
  }
  ScriptedPrompter prompter;
  std::unique_ptr<CCheck47Dlg> screen;
};

// The golden file carries its own header name, not the part1 default of File47. Amounts come back
// with two decimals: the stored 0 becomes "0.00" and the part III count 3 becomes "3.00". Both
// other name fields of the type-1 row read as empty, and a clean file raises no message box.
TEST_F(Check47, TheGoldenFileReadsBackClean) {
  CCheck47Dlg check(prompter, 2026);
  ASSERT_TRUE(check.OpenFile(TestDataDir() + "/art47e/SPR47_golden.xml"));
  check.ReadToEnd();
  EXPECT_EQ(check.ErrorText(), "Файлът е валидиран успешно!");
  EXPECT_TRUE(check.Valid());
  EXPECT_EQ(check.header().name, "Казино & Бинго ЕООД");
  ASSERT_EQ(check.Rows(kChl47Part2).size(), 2u);
  EXPECT_EQ(check.Rows(kChl47Part2)[1],
            (Check47Row{"2", "1", "1", "1234567890", "ЛИ", "", "", "5000.01", "0.00"}));
  ASSERT_EQ(check.Rows(kChl47Part3).size(), 1u);
  EXPECT_EQ(check.Rows(kChl47Part3)[0][kC47Profit], "3.00");
  EXPECT_TRUE(prompter.messages.empty());
}

// Part II rules as the cases show them. Correction code 2 is refused. An empty ident type passes.
// An ident must have the right length and, only with type 0, a valid EGN. Names take Cyrillic
// letters of either case and hyphens, up to 200 characters, and digits or Latin letters fail. The
// payout must be strictly above the threshold: 5000.00 fails and " 5000.01 " passes with its
// spaces trimmed. A comma, a second point or "1e3" make an amount invalid, while an empty year
// total passes.
TEST_F(Check47, RowRules) {
  const std::string ok = "Файлът е валидиран успешно!";
  // Part III rules. The count in `profit` must be a whole number. The total in `yearprofit` must
  // reach count times the threshold: with count 2, 10000.00 passes and 9999.99 fails, and count 1
  // with 5000 passes. Correction code 9 is refused there. When the correction code already fails,
  // as with 5, a refused EGN adds no second line for that row.
  struct Case {
    const char* what;
    std::string part2, part3;
    std::string expected;
  } cases[] = {
      {"plain rows", Row47(), Row47({{"profit", "2"}, {"yearprofit", "10000.00"}}), ok},
      {"correction 2", Row47({{"correctioncode", "2"}}), "", Line2(1, "Код корекция")},
      {"identtype empty passes", Row47({{"identtype", ""}}), "", ok},
      {"identtype 2", Row47({{"identtype", "2"}}), "", Line2(1, "Тип идентификатор")},
      {"ident empty", Row47({{"ident", ""}}), "", Line2(1, kChkIdent)},
      {"ident 8 digits", Row47({{"ident", "12345678"}}), "", Line2(1, kChkIdent)},
      {"ident letter", Row47({{"identtype", "1"}, {"ident", "12345678A"}}), "", Line2(1, kChkIdent)},
      {"ident refused EGN", Row47({{"ident", kEgnBad}}), "", Line2(1, kChkIdent)},
      {"ident type 1 not an EGN", Row47({{"identtype", "1"}, {"ident", "1234567890"}}), "", ok},
      {"EGN not judged once E is set",
       Row47({{"correctioncode", "5"}, {"ident", kEgnBad}}), "", Line2(1, "Код корекция")},
      {"firstname empty", Row47({{"firstname", "  "}}), "", Line2(1, "Собствено име")},
      {"firstname latin", Row47({{"firstname", "IVAN"}}), "", Line2(1, "Собствено име")},
      {"small letters pass", Row47({{"firstname", "Иван-Петър"}}), "", ok},
      {"firstname 201", Row47({{"firstname", Repeat("А", 201)}}), "", Line2(1, "Собствено име")},
      {"secondname 201", Row47({{"secondname", Repeat("Б", 201)}}), "", Line2(1, "Презиме")},
      {"thirdname 201", Row47({{"thirdname", Repeat("Б", 201)}}), "", Line2(1, "Фамилно име")},
      {"thirdname 200", Row47({{"thirdname", Repeat("Б", 200)}}), "", ok},
      {"no middle name", Row47({{"secondname", "-"}, {"thirdname", "-"}}), "", ok},
      {"middle name digits", Row47({{"secondname", "ИВАН0В"}}), "", Line2(1, "Презиме")},
      {"profit 5000.00", Row47({{"profit", "5000.00"}}), "", Line2(1, kChkP2Profit)},
      {"profit 5000.01", Row47({{"profit", " 5000.01 "}}), "", ok},
      {"profit comma", Row47({{"profit", "6000,00"}}), "", Line2(1, kChkP2Profit)},
      {"profit two points", Row47({{"profit", "6.000.00"}}), "", Line2(1, kChkP2Profit)},
      {"yearprofit letter", Row47({{"yearprofit", "1e3"}}), "", Line2(1, kChkP2Total)},
      {"yearprofit empty", Row47({{"yearprofit", ""}}), "", ok},
      {"count 0.5", "", Row47({{"profit", "0.5"}, {"yearprofit", "10000"}}), Line3(1, kChkP3Count)},
      {"count letter", "", Row47({{"profit", "x"}, {"yearprofit", "10000"}}),
       Line3(1, kChkP3Count)},
      {"total 9999.99", "", Row47({{"profit", "2"}, {"yearprofit", "9999.99"}}),
       Line3(1, kChkP3Total)},
      {"total comma", "", Row47({{"profit", "1"}, {"yearprofit", "6000,00"}}),
       Line3(1, kChkP3Total)},
      {"twice in part II", Row47() + Row47({{"profit", "7000"}}), "",
       "На ред 2 от част II в част II вече има въведен ред с това ЗЛ!\r\n"},
      {"other type is another person", Row47() + Row47({{"identtype", "1"}}), "", ok},
      {"once in each part", Row47(), Row47({{"profit", "1"}, {"yearprofit", "5000"}}), ok},
      {"twice in part III", "",
       Row47({{"profit", "1"}, {"yearprofit", "5000"}}) +
           Row47({{"profit", "1"}, {"yearprofit", "5000"}}),
       "На ред 2 от част III в част III вече има въведен ред с това ЗЛ!\r\n"},
      {"only part III says so", "",
       Row47({{"correctioncode", "9"}, {"profit", "1"}, {"yearprofit", "5000"}}),
       Line3(1, "Код корекция")},
  };
  // The same ident with the same ident type twice in one part gives a line for the second row.
  // Another ident type, or the other part, counts as a different person. Messages are cleared so
  // each case starts with an empty prompter.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompter.messages.clear();
    EXPECT_EQ(Check(File47(c.part2, c.part3)), c.expected);
  }
}

// Besides its error line, a refused EGN raises a message box of its own, which Check leaves in the
// prompter.
TEST_F(Check47, RefusedEgnShowsItsOwnBox) {
  Check(File47(Row47({{"ident", kEgnBad}}), ""));
  ASSERT_FALSE(prompter.messages.empty());
  EXPECT_EQ(prompter.messages.back().text, "Неправилен ЕГН/ЛНЧ");
}

// Checked in 2026 only 2025 is accepted, and checked in 2027 only 2026. A wrong year adds one line
// at the top, but the rows are still checked after it.
TEST_F(Check47, HeaderLinesFollowTheYearAndTheEmployer) {
  const std::string row = Row47();
  const std::string year_line =
      "Липсва/некоректна стойност в поле година, за която се подава справката\r\n";
  EXPECT_EQ(Check(File47(row, "", "2024")), year_line);  // the rows are still checked
  EXPECT_EQ(Check(File47(Row47({{"correctioncode", "3"}}), "", "2023")),
            year_line + Line2(1, "Код корекция"));
  EXPECT_EQ(Check(File47(row, "", "2026"), 2027), "Файлът е валидиран успешно!");
  EXPECT_EQ(Check(File47(row, "", "2025"), 2027), year_line);
  // Header lines follow in the order EIK, then name. An eight-digit EIK or one with a trailing
  // letter is refused. A blank name is reported as missing and a 201-character name as too long.
  EXPECT_EQ(Check(File47(row, "", "2025", "<eik>12345678</eik><name> </name>")),
            "Липсва/некоректна стойност в поле ЕИК/Служебен № от регистъра на ГЪФ\r\n"
            "Липсва стойност в поле Наименование\r\n");
  EXPECT_EQ(Check(File47(row, "", "2025",
                         "<eik>131313131X</eik><name>" + Repeat("Я", 201) + "</name>")),
            "Липсва/некоректна стойност в поле ЕИК/Служебен № от регистъра на ГЪФ\r\n"
            "Некоректна дължина на стойност в поле Наименование\r\n");
}

// For 2026 the threshold is 2556.46 euro, and the error labels carry that amount. Part II must
// exceed it, so 2556.46 fails and 2556.47 passes. Part III with count 2 needs 2 × 2556.46 =
// 5112.92, so 5112.91 fails.
TEST_F(Check47, EuroYearsJudgeAgainstTheConvertedThreshold) {
  const std::string text = File47(Row47({{"profit", "2556.46"}}),
                                  Row47({{"profit", "2"}, {"yearprofit", "5112.91"}}), "2026");
  EXPECT_EQ(Check(text, 2027),
            Line2(1, "Годишен размер на изплатените печалби, превишаващ 2556.46 евро") +
                Line3(1, "Общ размер на изплатените печалби, всяка от които превишава 2556.46 "
                         "евро"));
  EXPECT_EQ(Check(File47(Row47({{"profit", "2556.47"}}),
                         Row47({{"profit", "2"}, {"yearprofit", "5112.92"}}), "2026"),
                  2027),
            "Файлът е валидиран успешно!");
}

// These problems stop OpenBytes itself, so nothing is read: no rows in either part, a root other
// than dec47e, an element repeated inside a row, and a raw ampersand. Each shows a box captioned
// Член 47.
TEST_F(Check47, RefusalsEndTheReading) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"no rows", File47("", ""), "Няма записи в Част II или в Част III"},
      {"another statement", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<dec731>"
                            "<year>2025</year></dec731>\r\n",
       "Това не справка  по чл.47"},
      {"two amounts in a row", File47(Row47({{"profit", "6000</profit><profit>7000"}}), ""),
       kStatementStructureMessage},
      {"ampersand", File47(Row47({{"firstname", "A&B"}}), ""),
       "Има символ '&', който е специален за XML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Check(c.text), "refused: " + c.message);
    EXPECT_EQ(prompter.messages.back().caption, "Член 47");
  }
}

// 150 part II rows and 100 part III rows with distinct nine-digit idents of type 1. None of them
// is a duplicate, and no EGN check applies to them.
TEST_F(Check47, RowsOfBothPartsAreCheckedInSteps) {
  std::string part2, part3;
  for (int i = 0; i < 150; ++i) {
    part2 += Row47({{"ident", std::to_string(100000000 + i)}, {"identtype", "1"}});
  }
  for (int i = 0; i < 100; ++i) {
    part3 += Row47({{"ident", std::to_string(100000000 + i)}, {"identtype", "1"}, {"profit", "1"},
                    {"yearprofit", "5000.01"}});
  }
  CCheck47Dlg check(prompter, 2026);
  ASSERT_TRUE(check.OpenBytes(Utf8ToCp1251(File47(part2, part3))));
  // Pacing reports a step of 2 for these 250 rows. The loop counts the calls that return true;
  // adding the final call that returns false gives 125, which equals 250 divided by 2.
  EXPECT_EQ(check.pacing().step(), 2u);
  int steps = 0;
  while (check.ProcessStep()) ++steps;
  EXPECT_EQ(steps + 1, 125);
  EXPECT_EQ(check.Rows(kChl47Part2).size(), 150u);
  EXPECT_EQ(check.Rows(kChl47Part3).size(), 100u);
  // Numbering restarts in each part, so the last part III row has POR 100, not 250.
  EXPECT_EQ(check.Rows(kChl47Part3).back()[kC47Por], "100");
  EXPECT_TRUE(check.Valid());
}

}  // namespace
}  // namespace tarv::test
