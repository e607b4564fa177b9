/*
 * Exercises the Art. 73 paragraph 1 statement screen CAddChl736 and its income editor against the
 * database and scripted prompter from Art73Fixture. The AddChl736 fixture builds a screen through
 * Start, which sets the year, correction 0 and a named current person. AddIncome then drives an
 * editor through its code list, payer, amounts and OK, and hands the result to AcceptIncome. Tests
 * check refusal messages with their caption and focus, the computed columns, Yes/No questions
 * answered from prompter.answers, and saving and reopening by ID. Each Start replaces `screen`, so
 * a reference from an earlier Start must not be used after the next one.
 */
#include "art73/add_chl736.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "art73/chl736_store.h"
#include "art73_fixture.h"

namespace tarv::test {
namespace {

using Empl = CAddChel736Empl;
// kEgn736 equals Egn736(1): the digits 750101001 weigh 14+20+0+5+0+9+0+0+6 = 54, 54 % 11 = 10, and
// % 10 turns that into check digit 0.
constexpr const char* kEgn736 = "7501010010";
// A second valid identifier, used for a second person on the same statement.
constexpr const char* kEgn736b = "8505051235";

// The n-th of 56,000 valid ЕГН numbers of people born in January and February 1975.
std::string Egn736(int n) {
  char digits[32];  // room for any int, so the compiler sees no truncation
  // n / 1000 picks a day slot 0..55: the month is 1 + slot / 28 (01 or 02), the day is 1 + slot %
  // 28, and the serial is n % 1000; e.g. n = 40000 gives 750213000 before the check digit.
  std::snprintf(digits, sizeof digits, "75%02d%02d%03d", 1 + n / 1000 / 28, 1 + n / 1000 % 28,
                n % 1000);
  // Check digit: each of the first nine digits is multiplied by its weight and summed, then % 11
  // and % 10, so a remainder of 10 becomes 0.
  static constexpr int kWeights[] = {2, 4, 8, 5, 10, 9, 7, 3, 6};
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += (digits[i] - '0') * kWeights[i];
  return std::string(digits) + static_cast<char>('0' + sum % 11 % 10);
}

// Art73Fixture supplies db, prompter and the temporary directory. This class adds the two payers
// the tests name, plus helpers that type into the screen the way a user does.
class AddChl736 : public ::testing::Test, public Art73Fixture {
 protected:
  AddChl736() {
    // The filer itself, under kArt73Eik; its name ФИРМА is what the income editor shows as payer
    // of a person's first row.
    db.Execute("INSERT INTO EMPLOYER (EIK, NAME) VALUES (?, 'ФИРМА')", {kArt73Eik});
    // A second payer known by EIK: leaving the payer field on 777777777 fills the name ДРУГ, while
    // 111111111 has no row and is refused for a missing name.
    db.Execute("INSERT INTO EMPLOYER_73 (EIK, NAME_P) VALUES ('777777777', 'ДРУГ')");
  }
  // A new statement of `year` whose current person has correction 0, box 7 as given, and is
  // named.
  CAddChl736& Start(const std::string& year, bool box7, const char* egn = kEgn736) {
    // Each call makes a new screen and destroys the previous one, so the tests rebind `s` on every
    // loop iteration.
    screen = std::make_unique<CAddChl736>(db, prompter, kArt73Eik, "ФИРМА", 2026);
    // SetTerm is called only for 2026, before SetYear.
    if (year == "2026") screen->SetTerm(true);
    screen->SetYear(year);
    screen->SetCorrection(0);
    screen->SetText(CAddChl736::kIdent, egn);
    // Leaving the identifier validates it (length, check digit) and looks it up; the default
    // kEgn736 passes, so a refusal here means the setup itself failed.
    EXPECT_TRUE(screen->Leave(CAddChl736::kIdent));
    screen->SetText(CAddChl736::kFirst, "ИВАН");
    screen->SetText(CAddChl736::kFamily, "ИВАНОВ");
    screen->SetBox7(box7);
    return *screen;
  }
  // Adds an income row through the editor; the message shown when refused.
  std::string AddIncome(int code, const char* income, const char* contrib, const char* tax,
                        const char* refund = "") {
    // Editors are values taken from the screen; nothing reaches the screen until AcceptIncome
    // receives e.Result().
    Empl e = screen->NewIncomeEditor();
    const auto& codes = e.Codes();
    // SetCode takes a position in the offered list, not the code, and the list depends on year and
    // row. For example, on the first row of 2024 with box 7, "103" sits at index 1 because 102 is
    // not offered.
    const auto it = std::find(codes.begin(), codes.end(), std::to_string(code));
    if (it == codes.end()) return "code not offered";
    e.SetCode(static_cast<int>(it - codes.begin()));
    if (e.Text(Empl::kPayerEik).empty()) {  // a later row of the main employer names its payer
      e.SetText(Empl::kPayerEik, kArt73Eik);
      if (!e.Leave(Empl::kPayerEik)) return LastMessage();
    }
    e.SetText(Empl::kIncome, income);
    e.SetText(Empl::kContribBg, contrib);
    e.SetText(Empl::kAdvance, tax);
    // The refund column (7a) is typed only when the editor enables it, as in 2022; otherwise the
    // argument is ignored.
    if (e.Enabled(Empl::kRefund)) e.SetText(Empl::kRefund, refund);
    // Counting messages before OK separates a refusal with a message from one without; the latter
    // returns "?", so a caller comparing with "" still fails.
    const size_t shown = prompter.messages.size();
    if (!e.Ok()) return prompter.messages.size() > shown ? prompter.messages.back().text : "?";
    screen->AcceptIncome(e.Result());
    return "";
  }
  // Mirrors a user typing into a screen column and tabbing away; the result is whether Leave
  // accepted the value.
  bool Type(int column, const char* text) {
    screen->SetText(column, text);
    return screen->Leave(column);
  }
  std::string LastMessage() const {
    return prompter.messages.empty() ? "" : prompter.messages.back().text;
  }
  // Owned by the fixture so references returned by Start stay valid for the test body until the
  // next Start.
  std::unique_ptr<CAddChl736> screen;
};

TEST(Chl736Codes, OfferedByYearAndRow) {
  // The two flags change the list: with both true, 2020 offers no 102. Later years are checked
  // only by last code and size (109 in 2022, 111 in 2024, 9 codes in 2023, 10 in 2026).
  EXPECT_EQ(Chl736Codes(2021, false, false), (std::vector<std::string>{"101", "102", "103"}));
  EXPECT_EQ(Chl736Codes(2020, true, true), (std::vector<std::string>{"101", "103"}));
  EXPECT_EQ(Chl736Codes(2022, true, false).back(), "109");
  EXPECT_EQ(Chl736Codes(2023, false, true).size(), 9u);
  EXPECT_EQ(Chl736Codes(2024, false, true).back(), "111");
  EXPECT_EQ(Chl736Codes(2026, true, true).size(), 10u);
  EXPECT_EQ(Chl736IncomeHeaders(2021)[3], "3.Облагаем доход");
  EXPECT_EQ(Chl736IncomeHeaders(2022).size(), 14u);  // with 7a and 7б
  // 2023 returns to 12 headers, so the two extra columns are specific to 2022.
  EXPECT_EQ(Chl736IncomeHeaders(2023).size(), 12u);
}

TEST_F(AddChl736, ColumnsOfOneMainIncome) {
  // Worked: income 10000 less contributions 1378 is 8622.00, shown in 81, 83 and 17. Column 18 is
  // 10 % of that, 862.20, and 19 is 862.20 - 800 tax = 62.20, kept as whole leva, 62.
  auto& s = Start("2024", true);
  ASSERT_EQ(AddIncome(101, "10000", "1378", "800"), "");
  EXPECT_EQ(s.Text(81), "8622.00");
  EXPECT_EQ(s.Text(83), "8622.00");
  EXPECT_EQ(s.Text(17), "8622.00");
  EXPECT_EQ(s.Text(18), "862.20");
  EXPECT_EQ(s.Text(19), "62");
  EXPECT_EQ(s.Text(22), "800.00");
  EXPECT_TRUE(s.Enabled(20));
  EXPECT_FALSE(s.Enabled(21));  // 19 above 0: nothing to refund
  ASSERT_TRUE(Type(20, "62"));
  // Typing 62 into column 20 adds it to the withheld tax in 22: 800.00 + 62 = 862.00.
  EXPECT_EQ(s.Text(22), "862.00");
  // The header locks once the person has an income row.
  EXPECT_FALSE(s.HeaderEnabled());
  // IncomeCells(0)[3] is the "3." income column of the first row, with two decimals.
  EXPECT_EQ(s.IncomeCells(0)[3], "10000.00");
}

TEST_F(AddChl736, Year2022TakesTheWithheldTax) {
  auto& s = Start("2022", true);
  // Worked: advance 300 less refund 150 leaves 150.00 withheld, stored as 15000 stotinki; column
  // 19 is 10 % of 2000 = 200, less 150 = 50.
  ASSERT_EQ(AddIncome(101, "2000", "", "300", "150"), "");
  EXPECT_EQ(s.Current().incomes[0].withheldTax, 15000);
  EXPECT_EQ(s.Text(19), "50");
  // In 2022, column 19's label refers to column 7б.
  EXPECT_NE(s.ColumnLabel(19).find("кол.7б"), std::string::npos);
}

TEST_F(AddChl736, TypedColumnsAreRefusedWithTheirMessage) {
  struct Case {
    const char* year;
    int column;
    const char* text;
    std::string message;      // "" = accepted
    const char* tax = "800";  // "3000" makes column 19 negative: 21 open, 20 closed
  } cases[] = {
      {"2024", 8, "7920.01",
       "Стойността на поле '8.Данъчно .....' не може да е по-голямо от 7920 лв."},
      {"2024", 8, "7920", ""},
      {"2026", 8, "4049.44",
       "Стойността на поле '8.Данъчно .....' не може да е по-голямо от 4049.43 евро"},
      {"2021", 15, "13600",
       "Стойността на поле '15.ДО по чл.22в от ЗДДФЛ' не може да е по-голямо от 13500 лв."},
      {"2022", 15, "13600", ""},
      {"2020", 15, "600.01",
       "Стойността на поле '15.ДО по чл.22в от ЗДДФЛ' не може да е по-голямо от 600 лв."},
      {"2024", 9, "2862.21",  // 10 % of 28622.00 plus half a stotinka
       "Стойността на поле '9.ДО за .....' не може да е по-голямо от \r\n10% от поле "
       "'8.3.Годишна данъчна основа по чл. 49 от ЗДДФЛ'"},
      {"2024", 9, "2862.20", ""},
      {"2024", 13, "4293.31",
       "Стойността на поле '13.лица с код 02' не може да е по-голямо от \r\n15% от поле "
       "'8.3.Годишна данъчна основа по чл. 49 от ЗДДФЛ'"},
      {"2024", 11, "abc", "Некоректна стойност на поле '11.Данъчно облекчение по чл.20 от ЗДДФЛ'"},
      {"2024", 11, "-5", "Некоректна стойност на поле '11.Данъчно облекчение по чл.20 от ЗДДФЛ'"},
      {"2024", 11, "28622.01",
       "Стойността на сумата в поле 8.3 – сборът от сумите в полета от 8 до 16 е отрицателна!"},
      {"2024", 20, "2062.01",
       "Поле '20.Сума по кол.19, удържана от лицето до 31 януари на следващата година' не може "
       "да е по-голяма от поле 19"},
      {"2024", 10, "2862.21",
       "Стойността на поле '10.Данъчно .....' не може да е по-голямо от \r\n10% от поле "
       "'8.3.Годишна данъчна основа по чл. 49 от ЗДДФЛ'"},
      {"2024", 12, "1431.11",  // 5 % of 28622.00 is 1431.10
       "Стойността на поле '12.лица с код 01' не може да е по-голямо от \r\n5% от поле "
       "'8.3.Годишна данъчна основа по чл. 49 от ЗДДФЛ'"},
      {"2024", 12, "1431.10", ""},
      {"2024", 14, "14311.01",
       "Стойността на поле '14.лица с код 03' не може да е по-голямо от \r\n50% от поле "
       "'8.3.Годишна данъчна основа по чл. 49 от ЗДДФЛ'"},
      {"2024", 21, "137.01",  // 19 = 2862.20 - 3000.00 = -137 whole leva
       "Поле '21.Сума по колона 19, възстановена на лицето до 31 януари на следващата година' "
       "не може да е по-голяма от поле 19",
       "3000"},
      {"2024", 21, "137", "", "3000"},
      {"2024", 8, "abc",
       "Некоректна стойност на поле '8.Данъчно облекчение за \r\nлица с намалена "
       "работоспособност по чл. 18, ал. 1 или ал. 2 от ЗДДФЛ'"},
      {"2024", 9, "abc",
       "Некоректна стойност на поле '9.ДО за лични вноски \r\nза доброволно осигуряване по "
       "чл. 19,  ал. 1 или   ал. 2 от ЗДДФЛ'"},
      {"2024", 10, "abc",
       "Некоректна стойност на поле '10.Данъчно облекчение за лични вноски за \r\nдоброволно "
       "здравно осигуряване и за застраховки „Живот” по чл. 19, ал. 1 или ал. 2 от ЗДДФЛ'"},
      {"2024", 12, "abc", "Некоректна стойност на поле '12.лица с код 01'"},
      {"2024", 13, "-1", "Некоректна стойност на поле '13.лица с код 02'"},
      {"2024", 14, "abc", "Некоректна стойност на поле '14.лица с код 03'"},
      {"2024", 15, "abc", "Некоректна стойност на поле '15.ДО по чл.22в от ЗДДФЛ'"},
      {"2024", 16, "abc", "Некоректна стойност на поле '16.ДО по чл.22в от ЗДДФЛ'"},
      {"2024", 20, "abc",
       "Некоректна стойност на поле '20.Сума по кол.19, удържана от лицето до 31 януари на "
       "следващата година'"},
      {"2024", 21, "abc",
       "Некоректна стойност на поле '21.Сума по колона 19, възстановена на лицето до 31 януари "
       "на следващата година'",
       "3000"},
  };
  // Every case starts a fresh screen with income 30000 and contributions 1378, so 8.3 is 28622.00.
  // The limits follow: 10 % = 2862.20, 15 % = 4293.30, 5 % = 1431.10 and 50 % = 14311.00. With tax
  // 800, column 19 is 2062, so 2062.01 in 20 is refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.year) + " " + std::to_string(c.column) + " " + c.text);
    // Cleared so that LastMessage reflects only this case; an accepted value must leave it empty.
    prompter.messages.clear();
    auto& s = Start(c.year, true);
    ASSERT_EQ(AddIncome(101, "30000", "1378", c.tax), "");
    ASSERT_TRUE(s.Enabled(c.column));
    // Captured before typing, so a refusal can be checked against column 17 as it stood.
    const std::string before = s.Text(17);
    // Type returns true exactly when the case expects no message.
    EXPECT_EQ(Type(c.column, c.text), c.message.empty());
    EXPECT_EQ(LastMessage(), c.message);
    if (!c.message.empty()) {
      // A refused column keeps the focus so the user can correct it there.
      EXPECT_EQ(s.Focus(), c.column);
      EXPECT_EQ(s.Text(17), before);  // a refused value never changes the person
      // Column refusals carry the caption Член 73.
      EXPECT_EQ(prompter.messages.back().caption, "Член 73");
    }
  }
}

TEST_F(AddChl736, IncomeEditorChecksInOrder) {
  struct Case {
    const char* name;
    int code;
    const char* payer;
    const char* income;
    const char* tax;
    const char* transform;
    std::string message;
    Empl::Field focus;
    Empl::Field field = Empl::kCode;  // a field typed and left before "OK", with its text
    const char* text = "";
    const char* year = "2024";
  } cases[] = {
      {"payer missing", 102, "", "100", "10", "", "Непопълнена стойност на поле '2.1.ЕИК'",
       Empl::kPayerEik},
      {"income missing", 102, "777777777", "", "10", "", "Непопълнена стойност на поле '3. Доход'",
       Empl::kIncome},
      {"tax missing", 102, "777777777", "100", "", "",
       "Непопълнена стойност на поле '7.Авансов данък по чл. 42 от ЗДДФЛ'", Empl::kAdvance},
      {"transform length", 101, kArt73Eik, "100", "10", "12345",
       "Некоректна стойност на поле '23.ЕИК на преобразуващото се предприятие'", Empl::kTransform},
      {"transform is the filer", 101, kArt73Eik, "100", "10", kArt73Eik,
       "Полета '2.1.ЕИК' и '23.ЕИК на преобразуващото се предприятие съвпадат'", Empl::kTransform},
      {"same payer and code", 101, kArt73Eik, "100", "10", "",
       "Вече има попълнен доход за този ЕИК и този код доход", Empl::kCode},
      {"payer without a name", 102, "111111111", "100", "10", "",
       "Непопълнена стойност на поле '2.2.Име'", Empl::kPayerName},
      {"transform is the filer, paid by another", 102, "777777777", "100", "10", kArt73Eik,
       "Поле '23.ЕИК на преобразуващото се предприятие съвпада с ЕИК на подаващия данните",
       Empl::kTransform},
      {"income up to 2021 missing", 102, "777777777", "", "10", "",
       "Непопълнена стойност на поле '3.Облагаем доход'", Empl::kIncome, Empl::kCode, "", "2021"},
      {"income not an amount", 102, "777777777", "100", "10", "",
       "Некоректна стойност на поле '3.Доход'", Empl::kIncome, Empl::kIncome, "1x"},
      {"income up to 2021 not an amount", 102, "777777777", "100", "10", "",
       "Некоректна стойност на поле '3.Облагаем доход'", Empl::kIncome, Empl::kIncome, "x", "2021"},
      {"contributions not an amount", 102, "777777777", "100", "10", "",
       "Некоректна стойност на поле '4.Удържани по реда на\r\n КСО и ЗЗО или авансово внесени "
       "чрез дружеството на самоосигуряващо се лице'",
       Empl::kContribBg, Empl::kContribBg, "x"},
      {"abroad not an amount", 102, "777777777", "100", "10", "",
       "Некоректна стойност на поле '5.Внесени в чужбина'", Empl::kContribAbroad,
       Empl::kContribAbroad, "-3"},
      {"tax not an amount", 102, "777777777", "100", "10", "",
       "Некоректна стойност на поле '7.Авансов данък по чл. 42 от ЗДДФЛ'", Empl::kAdvance,
       Empl::kAdvance, "x"},
      {"refund not an amount", 102, "777777777", "100", "10", "",
       "Некоректна стойност на поле '7a.Възстановена сума по § 2, ал. 7 от ПЗР на ЗДБРБ за "
       "2022 г.'",
       Empl::kRefund, Empl::kRefund, "x", "2022"},
      {"relief 8 not an amount", 102, "777777777", "100", "10", "",
       "Некоректна стойност на поле '8.Данъчно облекчение за \r\nлица с намалена "
       "работоспособност по чл. 18, ал. 1 или ал. 2 от ЗДДФЛ'",
       Empl::kRelief8, Empl::kRelief8, "x"},
      {"relief 9 not an amount", 102, "777777777", "100", "10", "",
       "Некоректна стойност на поле '9.ДО за лични вноски \r\nза доброволно осигуряване по "
       "чл. 19,  ал. 1 или   ал. 2 от ЗДДФЛ'",
       Empl::kRelief9, Empl::kRelief9, "x"},
      {"relief 10 not an amount", 102, "777777777", "100", "10", "",
       "Некоректна стойност на поле '10.Данъчно облекчение за лични вноски за \r\nдоброволно "
       "здравно осигуряване и за застраховки „Живот” по чл. 19, ал. 1 или ал. 2 от ЗДДФЛ'",
       Empl::kRelief10, Empl::kRelief10, "x"},
  };
  // Each case first adds a 101 row of the filer (income 500, tax 50), so the editor below is a
  // second row. Its payer field is open, and the "same payer and code" case runs into the existing
  // row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.messages.clear();
    Start(c.year, false);
    ASSERT_EQ(AddIncome(101, "500", "", "50"), "");
    Empl e = screen->NewIncomeEditor();
    const auto& codes = e.Codes();
    // Same index lookup as in AddIncome.
    e.SetCode(static_cast<int>(std::find(codes.begin(), codes.end(), std::to_string(c.code)) -
                               codes.begin()));
    ASSERT_TRUE(e.Enabled(Empl::kPayerEik));  // the second row may name another payer
    e.SetText(Empl::kPayerEik, c.payer);
    // An empty payer is not left, so its refusal comes from OK as a missing value rather than from
    // Leave.
    if (*c.payer) {
      ASSERT_TRUE(e.Leave(Empl::kPayerEik));
    }
    e.SetText(Empl::kIncome, c.income);
    e.SetText(Empl::kAdvance, c.tax);
    // Transform is set in every case, empty where unused, so only the field under test is wrong.
    e.SetText(Empl::kTransform, c.transform);
    // Cases that name a field are refused by Leave before OK; the others reach OK, which shows one
    // message and moves the focus to the offending field.
    if (c.field != Empl::kCode) {
      e.SetText(c.field, c.text);
      EXPECT_FALSE(e.Leave(c.field));  // refused on leaving the field, before "OK"
    } else {
      EXPECT_FALSE(e.Ok());
    }
    EXPECT_EQ(LastMessage(), c.message);
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().caption, "Член 73");
    EXPECT_EQ(e.Focus(), c.focus);
  }
}

TEST_F(AddChl736, IncomeEditorFollowsTheCodeAndPayer) {
  Start("2024", true);
  // First editor on a person with no rows: the payer is fixed to the filer and named ФИРМА.
  Empl first = screen->NewIncomeEditor();
  EXPECT_EQ(first.Codes()[1], "103");  // no 102 as the first row of the main employer
  EXPECT_FALSE(first.Enabled(Empl::kPayerEik));
  EXPECT_EQ(first.Text(Empl::kPayerName), "ФИРМА");
  ASSERT_EQ(AddIncome(101, "1000", "", "100"), "");
  Empl e = screen->NewIncomeEditor();
  // Once a row exists, index 1 is 102; with box 7 its payer stays the filer, so the EIK field
  // remains closed.
  e.SetCode(1);  // 102 with box 7: the filer pays it
  EXPECT_FALSE(e.Enabled(Empl::kPayerEik));
  // Index 0 (101) opens the payer; leaving it on a known EIK fills the name from EMPLOYER_73.
  e.SetCode(0);
  e.SetText(Empl::kPayerEik, "777777777");
  ASSERT_TRUE(e.Leave(Empl::kPayerEik));
  EXPECT_EQ(e.Text(Empl::kPayerName), "ДРУГ");
  // Transform stays closed for a payer other than the filer.
  EXPECT_FALSE(e.Enabled(Empl::kTransform));
  e.SetText(Empl::kPayerEik, "12345");
  EXPECT_FALSE(e.Leave(Empl::kPayerEik));
  EXPECT_EQ(LastMessage(), "Некоректна стойност на поле '2.1.ЕИК'");
  // A comma is accepted as the decimal mark, and the amount is rewritten with two decimals on
  // leave.
  e.SetText(Empl::kAdvance, "12,5");
  ASSERT_TRUE(e.Leave(Empl::kAdvance));
  EXPECT_EQ(e.Text(Empl::kAdvance), "12.50");
  // Index 5 is 106. Switching to it clears and closes the advance and puts the filer's EIK back in
  // the payer field, even after the refused "12345".
  e.SetCode(5);  // 106: no contributions, tax or reliefs
  EXPECT_FALSE(e.Enabled(Empl::kAdvance));
  EXPECT_EQ(e.Text(Empl::kAdvance), "");
  EXPECT_EQ(e.Text(Empl::kPayerEik), kArt73Eik);

  // A screen made directly, without Start: no SetTerm, no person, correction 1.
  CAddChl736 y2022(db, prompter, kArt73Eik, "ФИРМА", 2026);
  y2022.SetYear("2022");
  y2022.SetCorrection(1);
  Empl e22 = y2022.NewIncomeEditor();
  EXPECT_TRUE(e22.Shows7a());
  EXPECT_FALSE(e22.Enabled(Empl::kWithheld));
  e22.SetText(Empl::kAdvance, "300");
  // Worked: withheld is advance less refund, 300.00 - 120.40 = 179.60, filled in when the refund
  // field is left.
  e22.SetText(Empl::kRefund, "120.4");
  ASSERT_TRUE(e22.Leave(Empl::kRefund));
  EXPECT_EQ(e22.Text(Empl::kWithheld), "179.60");
}

TEST_F(AddChl736, CorrectionEightNeedsAnEmptyIncomeList) {
  auto& s = Start("2024", false);
  ASSERT_EQ(AddIncome(101, "1000", "", "100"), "");
  // With an income row present, the value 2 is refused and the correction stays 0.
  s.SetCorrection(2);
  EXPECT_EQ(s.Correction(), 0);
  EXPECT_EQ(LastMessage(),
            "Не може да изберете тази стойност, защото имате въведени доходи от "
            "работодатели!\r\nАко искате да заличавате, трябва да изчистете въведените доходи "
            "от работодатели");
  // The next Yes/No question consumes this answer; ClearIncomes asks one.
  prompter.answers = {Answer::kYes};
  ASSERT_TRUE(s.ClearIncomes());
  s.SetCorrection(2);
  EXPECT_EQ(s.Correction(), 2);
  // After choosing 2, adding income is disabled while adding a person stays enabled.
  EXPECT_FALSE(s.ButtonEnabled(CAddChl736::kIncomeAdd, -1, -1));
  EXPECT_TRUE(s.ButtonEnabled(CAddChl736::kPersonAdd, -1, -1));
  EXPECT_TRUE(s.AddPerson());  // a person to delete needs no income
}

TEST_F(AddChl736, PersonChecksInOrder) {
  auto& s = Start("2024", true);
  // Walks the person checks one by one, repairing each before the next: empty identifier, bad
  // check digit, no income, the 65 % sum, lowercase name, then a duplicate.
  s.SetText(CAddChl736::kIdent, "");
  EXPECT_FALSE(s.AddPerson());
  EXPECT_EQ(LastMessage(), "Непопълнена стойност на поле '6.ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ'");
  // The digits of kEgn736 with check digit 1 instead of 0, so Leave rejects it.
  s.SetText(CAddChl736::kIdent, "7501010011");
  EXPECT_FALSE(s.Leave(CAddChl736::kIdent));
  EXPECT_EQ(LastMessage(), "Невалидно ЕГН!");
  s.SetText(CAddChl736::kIdent, kEgn736);
  EXPECT_FALSE(s.AddPerson());
  EXPECT_EQ(LastMessage(), "Няма данни за изплатени доходи от текущия работодател");
  ASSERT_EQ(AddIncome(103, "1000", "", "10"), "");  // 8.3 = 100.00
  ASSERT_TRUE(Type(12, "5"));  // each at its own limit, together 0.01 above 65 %
  ASSERT_TRUE(Type(13, "15"));
  ASSERT_TRUE(Type(14, "45.01"));
  // 5 + 15 + 45.01 = 65.01, against 65 % of 100.00 = 65.00.
  EXPECT_FALSE(s.AddPerson());
  EXPECT_EQ(LastMessage(),
            "Сумата от стойностите в полета 12, 13 и 14 не може да надвишава 65% "
            "от стойността на поле 8.3!");
  // This refusal moves the focus to the identifier, not to 12–14.
  EXPECT_EQ(s.Focus(), CAddChl736::kIdent);
  ASSERT_TRUE(Type(14, "45"));
  // Lowercase Cyrillic fails the name rule, whose messages carry the caption "Декларация Обр.1"
  // rather than "Член 73".
  s.SetText(CAddChl736::kFamily, "Иванов");
  EXPECT_FALSE(s.AddPerson());
  EXPECT_EQ(prompter.messages.back().caption, "Декларация Обр.1");
  // A hyphen is among the allowed characters.
  s.SetText(CAddChl736::kFamily, "ИВАНОВ-ПЕТРОВ");
  ASSERT_TRUE(s.AddPerson()) << LastMessage();
  // Adding moves the person into the list and leaves an empty current person: no income rows,
  // focus on the identifier.
  EXPECT_EQ(s.PersonCount(), 1u);
  EXPECT_EQ(s.PersonCells(0)[9], "100.00");  // 8.3
  EXPECT_EQ(s.Focus(), CAddChl736::kIdent);
  EXPECT_EQ(s.IncomeCount(), 0u);

  // The same identifier, again with an income row, is caught as a duplicate of the listed person.
  s.SetText(CAddChl736::kIdent, kEgn736);
  s.SetText(CAddChl736::kFirst, "ИВАН");
  s.SetText(CAddChl736::kFamily, "ИВАНОВ");
  ASSERT_EQ(AddIncome(101, "1000", "", "10"), "");
  EXPECT_FALSE(s.AddPerson());
  EXPECT_EQ(LastMessage(), "Вече има попълнени данни за това лице");
}

TEST_F(AddChl736, PersonRefusalsWithMessageCaptionAndFocus) {
  // -1 skips the focus check for refusals whose focus the test leaves open.
  constexpr int kAnyFocus = -1;
  using S = CAddChl736;
  struct Case {
    const char* name;
    const char* year;
    bool box7;
    int code;  // an income row entered first (0: none), with its 7a
    const char* refund;
    int field;  // a field typed (0: none), then left (on_leave) or the person added
    const char* text;
    bool on_leave;
    std::string message;
    const char* caption;
    int focus;
  } cases[] = {
      {"identifier of 8", "2024", true, 0, "", S::kIdent, "75010100", true,
       "Невалидна дължина на поле 6!", "Член 73", S::kIdent},
      {"identifier of 11", "2024", true, 0, "", S::kIdent, "75010100101", true,
       "Невалидна дължина на поле 6!", "Член 73", S::kIdent},
      {"first name", "2024", true, 0, "", S::kFirst, "Иван", true,
       "В полето '6.Собствено име' е допустимо само големи букви на кирилица и символа тире "
       "\"-\" и интервал",
       "Декларация Обр.1", S::kFirst},
      {"middle name", "2024", true, 0, "", S::kMiddle, "ПЕТРОВ1", true,
       "В полето '7.Презиме' е допустимо само големи букви на кирилица и символа тире \"-\" и "
       "интервал",
       "Декларация Обр.1", S::kMiddle},
      {"family name", "2024", true, 0, "", S::kFamily, "IVANOV", true,
       "В полето '8.Фамилно име' е допустимо само големи букви на кирилица и символа тире "
       "\"-\" и интервал",
       "Декларация Обр.1", S::kFamily},
      {"first name empty", "2024", true, 101, "", S::kFirst, "", false,
       "Непопълнена стойност на поле '2.Собствено име'", "Член 73", S::kFirst},
      {"family name empty", "2024", true, 101, "", S::kFamily, "", false,
       "Непопълнена стойност на поле '4.Фамилно име'", "Член 73", S::kFamily},
      {"box 7 without a 101 or 103 row of the filer", "2024", true, 104, "", 0, "", false,
       "Няма данни за изплатени доходи с код 101 или 103 от текущия работодател", "Член 73",
       kAnyFocus},
      {"a refund without box 7 and without 15 or 16", "2022", false, 101, "20", 0, "", false,
       "Липсва стойност в колона 15 'Дан. облекчение за деца по чл.22в от ЗДДФЛ' и/ или 16 "
       "'Дан. облекчение за деца по чл. 22г от ЗДДФЛ'",
       "Член 73", 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.messages.clear();
    auto& s = Start(c.year, c.box7);
    if (c.code) {
      // Codes 104 and above get no tax; the others get 100.
      ASSERT_EQ(AddIncome(c.code, "1000", "", c.code >= 104 ? "" : "100", c.refund), "");
    }
    if (c.field) s.SetText(c.field, c.text);
    // The focus is cleared first so the check sees where the refusal put it, not where Start left
    // it.
    s.ClearFocus();
    // on_leave cases are refused by leaving the field; the others by AddPerson.
    EXPECT_FALSE(c.on_leave ? s.Leave(c.field) : s.AddPerson());
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(prompter.messages.back().caption, c.caption);
    if (c.focus != kAnyFocus) {
      EXPECT_EQ(s.Focus(), c.focus);
    }
    // No refusal adds a person.
    EXPECT_EQ(s.PersonCount(), 0u);
  }
}

TEST_F(AddChl736, QuestionsAskYesOrNoAndNoKeepsEverything) {
  struct Case {
    const char* name;
    std::function<bool(CAddChl736&)> act;  // true when the action went through
    std::string question;
  } cases[] = {
      {"remove an income row", [](CAddChl736& s) { return s.RemoveIncome(0); },
       "Потвърждавате ли изтриването на записа?"},
      {"clear the income rows", [](CAddChl736& s) { return s.ClearIncomes(); },
       "Потвърждавате ли изтриването на всички записи?"},
      {"edit a person over entered income rows",
       [](CAddChl736& s) {
         // The outcome of EditPerson is read through Editing, which stays false when the question
         // is answered No.
         s.EditPerson(0);
         return s.Editing();
       },
       "Имате въведени данни! При редакция на въведения запис ще ги загубите!\r\nДа редактирам "
       "ли въведния запис?"},
      {"remove a person", [](CAddChl736& s) { return s.RemovePerson(0); },
       "Потвърждавате ли изтриването на записа?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Per case: one listed person, and a second current person with one 101 row, so each action
    // has data to lose and asks first.
    auto& s = Start("2024", true);
    ASSERT_EQ(AddIncome(101, "1000", "", "100"), "");
    ASSERT_TRUE(s.AddPerson()) << LastMessage();
    s.SetText(CAddChl736::kIdent, kEgn736b);
    s.SetText(CAddChl736::kFirst, "МАРИЯ");
    s.SetText(CAddChl736::kFamily, "ИВАНОВА");
    s.SetBox7(true);
    ASSERT_EQ(AddIncome(101, "2000", "", "200"), "");
    prompter.messages.clear();
    prompter.answers.clear();  // the question is answered "No"
    // Each action returns false when answered No.
    EXPECT_FALSE(c.act(s));
    // Exactly one message: the question, with Yes/No buttons and the caption Член 73.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, c.question);
    EXPECT_EQ(prompter.messages[0].caption, "Член 73");
    EXPECT_EQ(prompter.messages[0].buttons, MessageButtons::kYesNo);
    // The lists, the current person's column 83 and its identifier are unchanged, and no edit
    // began.
    EXPECT_EQ(s.PersonCount(), 1u);
    EXPECT_EQ(s.IncomeCount(), 1u);
    EXPECT_EQ(s.Text(83), "2000.00");
    EXPECT_EQ(s.Text(CAddChl736::kIdent), kEgn736b);
    EXPECT_FALSE(s.Editing());
  }
}

TEST_F(AddChl736, RefundWithoutBox7NeedsAChildRelief) {
  auto& s = Start("2022", false);
  ASSERT_EQ(AddIncome(101, "1000", "", "100", "20"), "");
  // With box 7 off, column 15 is open while 8 is closed.
  EXPECT_TRUE(s.Enabled(15));
  EXPECT_FALSE(s.Enabled(8));
  // Refused for lacking 15 or 16, with the focus on 15.
  EXPECT_FALSE(s.AddPerson());
  EXPECT_EQ(s.Focus(), 15);
  // A value in 16 alone satisfies the check.
  ASSERT_TRUE(Type(16, "20"));
  EXPECT_TRUE(s.AddPerson()) << LastMessage();
}

TEST_F(AddChl736, RemovingAnIncomeThatWouldMake17NegativeIsRefused) {
  auto& s = Start("2024", true);
  ASSERT_EQ(AddIncome(101, "1000", "", "100"), "");
  ASSERT_EQ(AddIncome(103, "1000", "", "10"), "");
  // The 101 row of 1000 and the 103 row of 1000 give 83 = 1000 + 100 = 1100.00; typing 950 into 11
  // leaves Text(83) at 1100.00, and the relief is weighed against it when a row is removed.
  ASSERT_TRUE(Type(11, "950"));  // 8.3 = 1100.00
  prompter.answers = {Answer::kYes};
  EXPECT_FALSE(s.RemoveIncome(0));  // the 101 row: 8.3 would fall to 100.00
  EXPECT_EQ(LastMessage(),
            "Не може да се изтрие този запис защото:\r\nСтойността на сумата в поле 8.3 – "
            "сборът от сумите в полета от 8 до 16 ще стане отрицателна!");
  // A refused removal keeps both rows and the sum.
  EXPECT_EQ(s.IncomeCount(), 2u);
  EXPECT_EQ(s.Text(83), "1100.00");
  prompter.answers = {Answer::kYes};
  // Without the 103 row, 83 is 1000.00, which still covers 950, so removing row 1 is allowed.
  EXPECT_TRUE(s.RemoveIncome(1));
  EXPECT_EQ(s.Text(83), "1000.00");
}

TEST_F(AddChl736, SaveReopenEditAndSave) {
  auto& s = Start("2024", true);
  // Two persons: the first with the 10000/1378/800 row (column 19 = 62), the second with a 102 row
  // of 500/50.
  ASSERT_EQ(AddIncome(101, "10000", "1378", "800"), "");
  ASSERT_TRUE(s.AddPerson());
  s.SetText(CAddChl736::kIdent, kEgn736b);
  // The second person is typed directly on the same screen instead of through Start.
  ASSERT_TRUE(s.Leave(CAddChl736::kIdent));
  s.SetText(CAddChl736::kFirst, "МАРИЯ");
  s.SetText(CAddChl736::kFamily, "ИВАНОВА");
  ASSERT_EQ(AddIncome(102, "500", "", "50"), "");
  ASSERT_TRUE(s.AddPerson());
  ASSERT_TRUE(s.Save());
  // The key the statement was saved under, used to reopen it.
  const int64_t id = s.ID();

  // The extra arguments name stored statement id for 2024; Open loads its persons.
  CAddChl736 again(db, prompter, kArt73Eik, "ФИРМА", 2026, id, "2024", false);
  ASSERT_TRUE(again.Open());
  EXPECT_FALSE(again.HeaderEnabled());
  ASSERT_EQ(again.PersonCount(), 2u);
  // The person cells keep the computed 19 = 62 and the second person's tax, 50.00, at index 24.
  EXPECT_EQ(again.PersonCells(0)[21], "62");
  EXPECT_EQ(again.PersonCells(1)[24], "50.00");
  // Details(0) holds the first person's income rows.
  EXPECT_EQ(again.Details(0).Cells(0)[3], "10000.00");

  // EditPerson loads a listed person into the current one; AddPerson then writes it back over the
  // same entry.
  again.EditPerson(1);
  EXPECT_EQ(again.Text(CAddChl736::kFirst), "МАРИЯ");
  again.SetText(CAddChl736::kFirst, "МАРИНА");
  ASSERT_TRUE(again.AddPerson());
  prompter.answers = {Answer::kYes};
  ASSERT_TRUE(again.RemovePerson(0));
  ASSERT_TRUE(again.Save());
  // Read back straight from the database: one person, renamed.
  const auto stored = LoadChl736(db, id);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].firstName, "МАРИНА");
  // The removed person's income row is gone from CHL736_EMPL too, leaving only the other person's
  // row.
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM CHL736_EMPL").AsInt(), 1);

  // A reopened statement closed without saving leaves nothing marked.
  CAddChl736 third(db, prompter, kArt73Eik, "ФИРМА", 2026, id, "2024", false);
  ASSERT_TRUE(third.Open());
  // Closed without Save.
  third.Close();
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM CHL73_DETAILS6 WHERE MARKED <> 0").AsInt(), 0);
}

// The most a statement holds, entered person by person as the user does: every person is
// looked up, gets its income rows through the editor and is added with its duplicate check;
// then saved and reopened with every sum back to the stotinka.
TEST_F(AddChl736, FiftyThousandPersonsEnteredOnTheScreenSaveAndReopen) {
  // 50000 persons, within the 56000 identifiers Egn736 can produce.
  constexpr int kPersons = 50000;
  screen = std::make_unique<CAddChl736>(db, prompter, kArt73Eik, "ФИРМА", 2026);
  auto& s = *screen;
  s.SetYear("2024");
  s.SetCorrection(0);
  // int64_t is needed because each person adds about 780000–880000 stotinki (9000.37 - 1200.10 =
  // 7800.27 at n = 0), about 4e10 in total, past a 32-bit int.
  int64_t c81 = 0, c22 = 0;  // stotinki: 101 income less contributions; the tax withheld
  // Person n as typed; every fifth also has a 103 row; true when "Добави" took it.
  const auto enter = [&](int n, bool is_egn) {
    // SetIsEgn sets the "5.ЕГН" box, which the duplicate check weighs together with the
    // identifier.
    s.SetIsEgn(is_egn);
    s.SetText(CAddChl736::kIdent, Egn736(n));
    if (!s.Leave(CAddChl736::kIdent)) return false;
    s.SetText(CAddChl736::kFirst, "ИВАН");
    s.SetText(CAddChl736::kFamily, "ПЕТРОВ");
    s.SetBox7(true);
    // Incomes 9000..9996 and taxes 700..789 vary with n, so a sum credited to the wrong person
    // would show in the totals.
    const int income = 9000 + n % 997, tax = 700 + n % 90;
    if (AddIncome(101, (std::to_string(income) + ".37").c_str(), "1200.10",
                  std::to_string(tax).c_str()) != "") {
      return false;
    }
    // Every fifth person also gets a 103 row with tax 12, counted only in c22, as 1200 stotinki.
    if (n % 5 == 0 && AddIncome(103, "1234.55", "", "12") != "") return false;
    if (!s.AddPerson()) return false;
    // The sums grow only once the person has been accepted.
    c81 += income * 100 + 37 - 120010;
    c22 += tax * 100 + (n % 5 == 0 ? 1200 : 0);
    return true;
  };
  for (int n = 0; n < kPersons; ++n) {
    ASSERT_TRUE(enter(n, true)) << n << ": " << LastMessage();
  }
  ASSERT_EQ(s.PersonCount(), static_cast<size_t>(kPersons));
  // The duplicate check weighs the identifier with the "5.ЕГН" box, and an edited row does not
  // clash with itself, only with the others.
  EXPECT_FALSE(enter(123, true));
  // The 101 row was already on the current person when AddPerson refused, so the rows are cleared
  // before the retry.
  EXPECT_EQ(LastMessage(), "Вече има попълнени данни за това лице");
  // Answers Yes to the ClearIncomes question.
  prompter.answers = {Answer::kYes};
  ASSERT_TRUE(s.ClearIncomes());
  // The same digits with the box off count as a different person.
  EXPECT_TRUE(enter(123, false)) << LastMessage();
  // The test takes index 7 as n = 7, the order of entry: typing the identifier of n = 8 clashes,
  // while its own does not.
  s.EditPerson(7);
  ASSERT_TRUE(s.Editing());
  s.SetText(CAddChl736::kIdent, Egn736(8));
  EXPECT_FALSE(s.AddPerson());
  EXPECT_EQ(LastMessage(), "Вече има попълнени данни за това лице");
  s.SetText(CAddChl736::kIdent, Egn736(7));
  s.SetText(CAddChl736::kFamily, "ПЕТРОВА");
  ASSERT_TRUE(s.AddPerson()) << LastMessage();
  prompter.answers = {Answer::kYes};
  // Person 9 (n = 9, not a multiple of 5) is removed, so only its 101 income and tax come off the
  // running sums.
  ASSERT_TRUE(s.RemovePerson(9));
  c81 -= (9000 + 9) * 100 + 37 - 120010;
  c22 -= (700 + 9) * 100;
  EXPECT_TRUE(enter(9, true)) << LastMessage();  // removed, so no longer a duplicate
  ASSERT_EQ(s.PersonCount(), static_cast<size_t>(kPersons + 1));

  // c18 is read from the screen before Save and compared after reopening.
  int64_t c18 = 0;
  for (size_t i = 0; i < s.PersonCount(); ++i) c18 += s.Person(i).c18;
  ASSERT_TRUE(s.Save());
  CAddChl736 again(db, prompter, kArt73Eik, "ФИРМА", 2026, s.ID(), "2024", false);
  ASSERT_TRUE(again.Open());
  ASSERT_EQ(again.PersonCount(), static_cast<size_t>(kPersons + 1));
  int64_t loaded_c81 = 0, loaded_c18 = 0, loaded_c22 = 0;
  for (size_t i = 0; i < again.PersonCount(); ++i) {
    loaded_c81 += again.Person(i).c81;
    loaded_c18 += again.Person(i).c18;
    loaded_c22 += again.Person(i).c22;
  }
  EXPECT_EQ(loaded_c81, c81);
  EXPECT_EQ(loaded_c22, c22);
  EXPECT_EQ(loaded_c18, c18);
  // The edited family name reached the PEOPLE table.
  EXPECT_EQ(db.Scalar("SELECT FAMILY FROM PEOPLE WHERE EGN = ?", {Egn736(7)}).AsText(), "ПЕТРОВА");
  // The reopened statement knows its persons: none of them can be entered twice.
  again.SetCorrection(0);
  // n = 40000 is among the saved persons.
  again.SetText(CAddChl736::kIdent, Egn736(40000));
  ASSERT_TRUE(again.Leave(CAddChl736::kIdent));
  EXPECT_EQ(again.Text(CAddChl736::kFamily), "ПЕТРОВ");  // found in PEOPLE
  again.SetBox7(true);
  // The editor's default code is used as offered; only income and advance are typed.
  Empl e = again.NewIncomeEditor();
  e.SetText(Empl::kIncome, "100");
  e.SetText(Empl::kAdvance, "10");
  ASSERT_TRUE(e.Ok()) << LastMessage();
  again.AcceptIncome(e.Result());
  // Refused because the reopened statement already holds this identifier.
  EXPECT_FALSE(again.AddPerson());
  EXPECT_EQ(LastMessage(), "Вече има попълнени данни за това лице");
  // Closed without saving.
  again.Close();
}

}  // namespace
}  // namespace tarv::test
