/*
 * Drives the CAddChl731 entry screen for an Art. 73 statement through a scripted prompter. It
 * covers the year list and termination box, and the income-code rules that enable, disable and
 * clear fields. It also covers the checks run when a field is left, the ordered checks of Add, and
 * the row list with duplicates, removal, editing and saving to CHL73_DETAILS1 and PEOPLE. Fields
 * are addressed by number. A failed check shows a box captioned Член 73 and puts the focus where
 * the correction is needed.
 */
#include "art73/add_chl731.h"

#include <gtest/gtest.h>

#include "art73_fixture.h"

namespace tarv::test {
namespace {

// The 5000 message has no line break, so cases that expect one append it; the 3000 and 1000
// messages include it.
constexpr const char* k5000 =
    "Стойноста на поле 'Брутен размер на дохода' при този вид доход трябва да превишава 5000.00 лв.";
constexpr const char* k3000 =
    "Стойноста на поле 'Брутен размер на дохода' при този вид доход трябва да превишава 3000.00 "
    "лв.\r\n";
constexpr const char* k1000 =
    "Стойноста на поле 'Брутен размер на дохода' при този вид доход трябва да превишава 1000.00 "
    "лв.\r\n";
constexpr const char* kMissing = "Не сте попълнили всички необходими полета!";

class AddChl731 : public ::testing::Test, public Art73Fixture {
 protected:
  // A new statement of `year` with correction code `corr` and income code `code` entered.
  CAddChl731& Start(const std::string& year, const std::string& code, int corr = 0) {
    screen = std::make_unique<CAddChl731>(db, prompter, kArt73Eik, 2026);
    EXPECT_TRUE(screen->Open());
    screen->SetYear(year);
    screen->SetCorrection(corr);
    screen->SetText(10, code);
    EXPECT_TRUE(screen->Leave(10));
    return *screen;
  }
  // Returns an empty string when no message was shown, so accepted cases compare against "".
  std::string LastMessage() const {
    return prompter.messages.empty() ? "" : prompter.messages.back().text;
  }
  std::unique_ptr<CAddChl731> screen;
};

// Without the termination box seven years are offered, ending at 2025. Ticking it adds 2026, and
// field 1 is enabled only once 2026 is chosen. Unticking removes 2026, clears the chosen year and
// disables field 1 again.
TEST_F(AddChl731, YearListGrowsWithTheTerminationBoxAndShrinksAgain) {
  CAddChl731 s(db, prompter, kArt73Eik, 2026);
  EXPECT_EQ(s.Years().size(), 7u);
  EXPECT_EQ(s.Years().back(), "2025");
  EXPECT_FALSE(s.Enabled(1));
  s.SetTerm(true);
  ASSERT_EQ(s.Years().size(), 8u);
  EXPECT_EQ(s.Years().back(), "2026");
  s.SetYear("2026");
  EXPECT_TRUE(s.Enabled(1));
  s.SetTerm(false);
  EXPECT_EQ(s.Years().back(), "2025");
  EXPECT_EQ(s.Year(), "");
  EXPECT_FALSE(s.Enabled(1));
}

// Codes 902 and 905 need 5000.00 in 2022 and 2023, 907 needs 3000.00 and 915 needs 1000.00, and
// 903 has no threshold. A value equal to the threshold passes and a cent less fails. From 2026 the
// amounts are in euro: 1533.88 for 907 and 511.29 for 915. A comma is read as the decimal point
// here, so "4999,99" reaches the threshold check; "12a" and "1.000.5" are invalid.
TEST_F(AddChl731, GrossIncomeThresholdsFollowTheYearAndCurrency) {
  struct Case {
    const char* year;
    const char* code;
    const char* gross;
    std::string message;  // "" = accepted
  } cases[] = {
      {"2022", "902", "5000.00", ""},
      {"2022", "902", "4999.99", k5000},
      {"2022", "903", "10.00", ""},
      {"2023", "905", "4999,99", std::string(k5000) + "\r\n"},
      {"2023", "907", "2999.99", k3000},
      {"2024", "907", "3000", ""},
      {"2024", "915", "999.99", k1000},
      {"2025", "915", "1000.00", ""},
      {"2026", "907", "1533.87",
       "Стойноста на поле 'Брутен размер на дохода' при този вид доход трябва да превишава "
       "1533.88 евро\r\n"},
      {"2026", "907", "1533.88", ""},
      {"2026", "915", "511.28",
       "Стойноста на поле 'Брутен размер на дохода' при този вид доход трябва да превишава "
       "511.29 евро\r\n"},
      {"2024", "907", "12a", "Некоректна стойност на поле 'Брутен размер на дохода'"},
      {"2024", "907", "1.000.5", "Некоректна стойност на поле 'Брутен размер на дохода'"},
  };
  // Every refusal makes Leave return false, shows the error icon and keeps the focus on field 11.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + " " + c.code + " " + c.gross);
    prompter.messages.clear();
    auto& s = Start(c.year, c.code);
    s.SetText(11, c.gross);
    EXPECT_EQ(s.Leave(11), c.message.empty());
    EXPECT_EQ(LastMessage(), c.message);
    if (!c.message.empty()) {
      EXPECT_EQ(prompter.messages.back().caption, "Член 73");
      EXPECT_EQ(prompter.messages.back().icon, MessageIcon::kError);
      EXPECT_EQ(s.Focus(), 11);
    }
  }
}

// Field 5 is a date written YYYY-MM-DD. 1984-02-29 passes, 1985-02-29 and month 13 fail, dots give
// the format message, and blanks pass; a date after the statement year fails. Names in fields 6 to
// 8 take capital Cyrillic letters, hyphens and spaces, plus capital Latin letters for a foreign
// person (type 3). Field 4 is length-checked, and only with type 0 is the EGN check digit judged.
TEST_F(AddChl731, FieldChecksOnLeaving) {
  struct Case {
    int type;
    int field;
    const char* text;
    const char* message;  // "" = accepted
  } cases[] = {
      {0, 5, "1985/02/29", "Невалидна дата"},
      {0, 5, "1984-02-29", ""},
      {0, 5, "2023-01-01", "Невалидна дата"},  // in a statement for 2022
      {0, 5, "1984-13-01", "Невалидна дата"},
      {0, 5, "1984.02.01", "Датата трябва да е във формат 'ГГГГ-ММ-ДД'"},
      {0, 5, "  ", ""},
      {0, 5, "2024-01-01", ""},  // a statement for 2024 admits a birth in 2024
      {0, 6, "ИВАН-ПЕТЪР", ""},
      {0, 6, "IVAN",
       "В полето '6.Собствено име' е допустимо само големи букви на кирилица и символа тире "
       "\"-\" и интервал"},
      {3, 8, "SMITH-ИВАНОВ", ""},
      {3, 7, "Smith",
       "В полето '7.Презиме' е допустимо само големи букви на кирилица или латиница, символа "
       "тире \"-\" и интервал"},
      {0, 4, "12345", "Невалидна дължина на поле 4!"},
      {0, 4, "7501020019", "Невалидно ЕГН!"},
      {0, 4, "7501020018", ""},
      {1, 4, "7501020019", ""},  // not an ЕГН: no ЕГН check
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.field));
    prompter.messages.clear();
    // Only the 2023 date case uses a 2022 statement, to show a date past the statement year. The
    // rest use 2024 and code 401.
    auto& s = Start(c.field == 5 && std::string(c.text) == "2023-01-01" ? "2022" : "2024", "401");
    s.SetForeign(c.type == 3);
    s.SetType(c.type);
    ASSERT_TRUE(s.Enabled(c.field));
    s.SetText(c.field, c.text);
    EXPECT_EQ(s.Leave(c.field), std::string(c.message).empty());
    EXPECT_EQ(LastMessage(), c.message);
    if (*c.message) {
      EXPECT_EQ(s.Focus(), c.field);
    }
  }
}

// For 907, fields 2 and 11 and Add are enabled while field 13 stays disabled whatever the type.
// Marking the person foreign leaves no matching type rule, so field 11 and Add switch off too.
TEST_F(AddChl731, CodeRulesDisableAndClearTheFieldsOfAnNCell) {
  auto& s = Start("2024", "907");
  EXPECT_TRUE(s.Enabled(2));  // c2 = X=0
  EXPECT_TRUE(s.Enabled(11));
  EXPECT_TRUE(s.Enabled(CAddChl731::kAdd));
  EXPECT_FALSE(s.Enabled(13));  // c13 = N
  s.SetType(0);
  EXPECT_TRUE(s.Enabled(4));
  EXPECT_FALSE(s.Enabled(13));

  // A foreign person is not allowed for 907: the type rules find no row.
  s.SetForeign(true);
  EXPECT_FALSE(s.Enabled(11));
  EXPECT_FALSE(s.Enabled(CAddChl731::kAdd));

  // 401 admits everything; typed tax is cleared once 907 is chosen instead.
  auto& t = Start("2024", "401");
  t.SetType(0);
  EXPECT_TRUE(t.Enabled(13));
  t.SetText(13, "12.00");
  t.SetText(10, "907");
  t.Leave(10);
  EXPECT_FALSE(t.Enabled(13));
  EXPECT_EQ(t.Text(13), "");
}

// An unknown code shows a message and opens the picker with the income rows. The code the picker
// returns replaces the text of field 10. For 2024 the picker receives these nine codes in this
// order.
TEST_F(AddChl731, UnknownCodeShowsTheMessageAndOpensThePicker) {
  std::vector<std::string> offered;
  auto& s = Start("2024", "401");
  s.set_code_picker([&](const std::vector<TypeIncomeRow>& rows, const std::string&) {
    for (const auto& r : rows) offered.push_back(r.TYPE);
    return std::optional<std::string>("915");
  });
  s.SetText(10, "999");
  s.Leave(10);
  EXPECT_EQ(LastMessage(), "Няма такъв код");
  EXPECT_EQ(s.Text(10), "915");
  EXPECT_EQ(offered, (std::vector<std::string>{"401", "501", "601", "701", "907", "910", "915", "8141",
                                                "8181"}));
}

TEST_F(AddChl731, AddChecksInOrder) {
  struct Case {
    const char* code;
    int corr;
    int type;
    std::vector<std::pair<int, const char*>> fields;
    std::string message;
    int focus;
  } cases[] = {
      {"", 0, -1, {}, "Не сте избрали код на дохода", 10},
      {"401", 1, -1, {{11, "0.00"}}, "За код корекция 0 и 1 Брутния размер на дохода не може да бъде равен на 0.00", 11},
      {"401", 2, -1, {{11, "0"}}, "", 1},
      {"401", 0, 0, {{11, "5"}, {15, "12345678"}}, "Некоректна стойност на поле '15.ЕИК на преобразуващото се предприятие'", 15},
      {"401", 0, 0, {{11, "5"}, {15, kArt73Eik}}, "Поле '15.ЕИК на преобразуващото се предприятие съвпада с ЕИК на подаващия данните'", 15},
      {"401", 0, -1, {}, kMissing, 0},  // c11 = X: gross required
      {"8141", 0, -1, {{11, "1000"}, {14, "9"}}, "Стойноста на поле 'Брутен размер на дохода' разделен на броя лица от колона 14 не трябва да превишава 100.00 лв.\r\n", 0},
      {"8141", 0, -1, {{11, "1000"}, {14, "10"}}, "", 1},
      {"8181", 0, -1, {{11, "101"}, {14, "10"}}, "Стойноста на поле 'Брутен размер на дохода' разделен на броя лица от колона 14 не трябва да превишава 10.00 лв.\r\n", 0},
      {"8141", 0, -1, {{11, "10"}}, kMissing, 0},  // c14 = X
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    prompter.messages.clear();
    auto& s = Start("2024", c.code, c.corr);
    if (c.type >= 0) s.SetType(c.type);
    for (auto [f, t] : c.fields) s.SetText(f, t);
    EXPECT_EQ(s.Add(), c.message.empty());
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(s.Focus(), c.focus);
    if (!c.message.empty()) {
      EXPECT_EQ(prompter.messages.back().caption, "Член 73");
    }
  }
}

TEST_F(AddChl731, DuplicatesRemovalAndEditing) {
  auto& s = Start("2024", "401");
  // Enters one 401 row for a type-0 person with the given ident and returns the result of Add.
  auto person = [&](const char* ident) {
    s.SetCorrection(0);
    s.SetText(10, "401");
    s.Leave(10);
    s.SetType(0);
    s.SetText(4, ident);
    s.SetText(6, "ИВАН");
    s.SetText(8, "ПЕТРОВ");
    s.SetCountry(0);
    s.SetText(11, "100");
    return s.Add();
  };
  ASSERT_TRUE(person("7501020018"));
  // Once a row exists, the header and the code field are disabled.
  EXPECT_FALSE(s.HeaderEnabled());
  EXPECT_FALSE(s.Enabled(10));
  // The same code and person again are refused as a duplicate.
  EXPECT_FALSE(person("7501020018"));
  EXPECT_EQ(LastMessage(), "Вече има въведен ред с този доход и това ЗЛ!");
  ASSERT_TRUE(person("8001010004"));
  ASSERT_TRUE(person("8001010015"));
  ASSERT_TRUE(person("8001010026"));
  ASSERT_EQ(s.Rows().size(), 4u);

  // Removal asks for confirmation. Answering Yes removes the row and renumbers POR as 1, 2, 3.
  prompter.answers = {Answer::kYes};
  ASSERT_TRUE(s.Remove(1));
  ASSERT_EQ(s.Rows().size(), 3u);
  EXPECT_EQ(s.Rows()[1][kP1Ident], "8001010015");
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(s.Rows()[i][kP1Por], std::to_string(i + 1));

  // Edit loads row 2 into the fields, turns the Add button into update and disables Save. Add then
  // replaces the row in place, keeping POR 3, and the button text returns to add.
  s.Edit(2);
  EXPECT_STREQ(s.AddText(), "Актуализирай");
  EXPECT_FALSE(s.SaveEnabled());
  EXPECT_EQ(s.Text(4), "8001010026");
  EXPECT_EQ(s.Country(), 0);
  s.SetText(11, "250");
  ASSERT_TRUE(s.Add());
  EXPECT_STREQ(s.AddText(), "Добави");
  EXPECT_EQ(s.Rows()[2][kP1Gross], "250");
  EXPECT_EQ(s.Rows()[2][kP1Por], "3");
}

TEST_F(AddChl731, SavesRowsAndPeopleAndRewritesAnEditedStatement) {
  // The rows for 8141, 8181, 501 and 601 have no person; only the fifth row, with code 401, names
  // one.
  auto& s = Start("2024", "8141");
  const char* codes[] = {"8141", "8181", "501", "601", "401"};
  for (int i = 0; i < 5; ++i) {
    s.SetCorrection(0);
    s.SetText(10, codes[i]);
    s.Leave(10);
    if (i == 4) {
      s.SetText(10, "401");
      s.Leave(10);
      s.SetType(0);
      s.SetText(4, "7501020018");
      s.SetText(6, "ИВАН");
      s.SetText(8, "ПЕТРОВ");
      s.SetCountry(0);
    }
    s.SetText(11, "10");
    s.SetText(14, "5");
    ASSERT_TRUE(s.Add()) << i << LastMessage();
    if (i == 1) {  // a second row of 8141 without a person is a duplicate
      s.SetCorrection(0);
      s.SetText(10, "8141");
      s.Leave(10);
      s.SetText(11, "10");
      s.SetText(14, "5");
      EXPECT_FALSE(s.Add());
      EXPECT_EQ(LastMessage(), "Вече има въведен ред с този доход!");
      // Clearing the code and leaving field 10 resets the form before the next row.
      s.SetText(10, "");
      s.Leave(10);
    }
  }
  // Saving writes five detail rows and one PEOPLE row for the 401 person, with country choice 0
  // stored as BG and FLAG 0. The first row, which has no person, has C06 null.
  ASSERT_TRUE(s.Save());
  const int64_t id = s.ID();
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM CHL73_DETAILS1 WHERE ID_P = ?", {id}).AsInt(), 5);
  EXPECT_EQ(db.Scalar("SELECT FAMILY || '/' || NAME_P || '/' || CODE_COUNTRY || '/' || FLAG FROM "
                      "PEOPLE WHERE EGN = '7501020018' AND TYPE_IDENT = '0'")
                .AsText(),
            "ПЕТРОВ/ИВАН/BG/0");
  EXPECT_TRUE(db.Scalar("SELECT C06 FROM CHL73_DETAILS1 WHERE ID_P = ? AND POR = 1", {id})
                  .IsNull());

  // Reopening by ID loads the rows with amounts at two decimals and the header locked. Removing
  // the first two rows and saving keeps the ID and rewrites the rows numbered 1 to 3. The person
  // row stays as it was.
  CAddChl731 again(db, prompter, kArt73Eik, 2026, id, "2024", false);
  ASSERT_TRUE(again.Open());
  ASSERT_EQ(again.Rows().size(), 5u);
  EXPECT_EQ(again.Rows()[4][kP1Ident], "7501020018");
  EXPECT_EQ(again.Rows()[4][kP1Gross], "10.00");
  EXPECT_FALSE(again.HeaderEnabled());
  prompter.answers = {Answer::kYes, Answer::kYes};
  ASSERT_TRUE(again.Remove(0));
  ASSERT_TRUE(again.Remove(0));
  ASSERT_TRUE(again.Save());
  EXPECT_EQ(again.ID(), id);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM CHL73_DETAILS1 WHERE ID_P = ?", {id}).AsInt(), 3);
  EXPECT_EQ(db.Scalar("SELECT MAX(POR) FROM CHL73_DETAILS1 WHERE ID_P = ?", {id}).AsInt(), 3);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM PEOPLE").AsInt(), 1);
}

}  // namespace
}  // namespace tarv::test
