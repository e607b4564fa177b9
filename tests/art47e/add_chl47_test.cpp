/*
 * Drives the CAddChl47 editor for article 47 statements through a fixture that supplies the
 * database, a recording prompter and the test EIK. Each statement has Parts II and III with
 * numbered fields. A part's editor opens step by step from year to correction, type and
 * identifier, and Leave judges a field as focus leaves it. Add, Edit, Remove and Save then work on
 * the rows of a part, and refusals are read back from the prompter's last message and from the
 * field the screen focuses. The cases cover field rules, the order of refusals, duplicates per
 * part and type, renumbering, storing and reopening, and the euro threshold.
 */
#include "art47e/add_chl47.h"

#include <gtest/gtest.h>

#include <memory>

#include "art47e_fixture.h"

namespace tarv::test {
namespace {

// Short aliases for the two parts, used throughout the case tables.
constexpr Chl47Part k2 = kChl47Part2;
constexpr Chl47Part k3 = kChl47Part3;

// This tail is shared by all name messages, each of which is prefixed with its field's label.
constexpr const char* kNameRule =
    "' е допустимо само големи букви на кирилица и символа тире \"-\" и интервал";
constexpr const char* kP2Chars =
    "Некоректна стойност в поле: Годишен размер на изплатените печалби, превишаващ 5000 лв.";
// The refusal for Part II field 7 at or below the threshold; messages are compared literally, so
// the wording must match exactly.
constexpr const char* kP2Low = "Стойноста на поле 7 трябва да превишава 5000.00 лв.";
constexpr const char* kP2Field8 =
    "Некоректна стойност в поле:  Годишен размер на изтеглените суми от игралната сметка";
constexpr const char* kP3Count =
    "Некоректна стойност в поле Брой на изплатените печалби на участника в размер, превишаващ "
    "5000 лв.";
constexpr const char* kP3Total =
    "Некоректна стойност в поле Общ размер на изплатените печалби, всяка от които превишава 5000 "
    "лв.";

// New replaces the screen, so each case of a table starts from a fresh editor.
class AddChl47 : public ::testing::Test, public Art47Fixture {
 protected:
  // A new statement of last year (today 2026) with the year chosen.
  CAddChl47& New(int current_year = 2026) {
    // With the current year 2026, Years() is {"2025"}, so front() selects the year before.
    screen = std::make_unique<CAddChl47>(db, prompter, kArt47Eik, current_year);
    EXPECT_TRUE(screen->Open());
    screen->SetYear(screen->Years().front());
    return *screen;
  }
  // Opens the editor of `part` up to the fields after the identifier.
  bool Open(Chl47Part part, const std::string& ident, int type = 0, int corr = 0) {
    // Correction, then type, then identifier: each step opens the next field, so this order is
    // needed. The result tells whether leaving field 3 accepted the identifier.
    screen->SetCorrection(part, corr);
    screen->SetType(part, type);
    screen->SetText(part, 3, ident);
    return screen->Leave(part, 3);
  }
  // Fills the minimum a row needs: identifier, first name, and fields 7 and 8. The result is false
  // if either the identifier or Add is refused.
  bool AddRow(Chl47Part part, const std::string& ident, const std::string& f7,
              const std::string& f8, int type = 0) {
    if (!Open(part, ident, type)) return false;
    screen->SetText(part, 4, "ИВАН");
    screen->SetText(part, 7, f7);
    screen->SetText(part, 8, f8);
    return screen->Add(part);
  }
  // Empty when nothing was shown, so a passing case compares against the empty message.
  std::string Last() const { return prompter.messages.empty() ? "" : prompter.messages.back().text; }
  std::unique_ptr<CAddChl47> screen;
};

// Each step opens the next field. The year enables field 1 of both parts, the correction field 2,
// the type field 3, and an accepted identifier fields 4 to 8 and Add. Focus follows to the newest
// field.
TEST_F(AddChl47, EditorOpensStepByStepFromTheYear) {
  CAddChl47 s(db, prompter, kArt47Eik, 2026);
  EXPECT_EQ(s.Years(), std::vector<std::string>{"2025"});
  EXPECT_FALSE(s.Enabled(k2, 1));
  s.SetYear("2025");
  EXPECT_TRUE(s.Enabled(k2, 1));
  EXPECT_TRUE(s.Enabled(k3, 1));
  EXPECT_FALSE(s.Enabled(k2, 2));
  s.SetCorrection(k2, 2);
  EXPECT_TRUE(s.Enabled(k2, 2));
  EXPECT_EQ(s.Focus(), 2);
  s.SetType(k2, 0);
  EXPECT_TRUE(s.Enabled(k2, 3));
  EXPECT_FALSE(s.Enabled(k2, 4));
  EXPECT_EQ(s.Focus(), 3);
  s.SetText(k2, 3, kEgnA);
  EXPECT_TRUE(s.Leave(k2, 3));
  for (int f : {4, 5, 6, 7, 8, CAddChl47::kAdd}) EXPECT_TRUE(s.Enabled(k2, f)) << f;
  EXPECT_EQ(s.Focus(), 4);
  EXPECT_FALSE(s.Enabled(k3, 2));  // the other part stays closed
}

// Leaving field 3 first checks the length, so 8 characters with type 0 and 11 with type 1 are
// refused. A known person of the chosen type overwrites fields 4 to 6, replacing "СТАРО", and
// skips the EGN test. 1234567890 is stored as type 1, so it fills only the family name, but typed
// as type 0 it fails the EGN test.
TEST_F(AddChl47, IdentifierLeftFillsNamesOrJudgesTheEgn) {
  AddPerson(kEgnBad, "0", "МАРИЯ", "ИВАНОВА", "ПЕТРОВА");
  AddPerson("1234567890", "1", nullptr, nullptr, "ЛИ");
  struct Case {
    std::string ident;
    int type;
    std::string message;  // "" = passes
    std::string first, middle, family;
  };
  const Case cases[] = {
      {"12345678", 0, "Невалидна дължина на поле 3!"},
      {"12345678901", 1, "Невалидна дължина на поле 3!"},
      {kEgnBad, 0, "", "МАРИЯ", "ИВАНОВА", "ПЕТРОВА"},  // known: no EGN test
      {kEgnBad, 1, ""},                                // type 1: no EGN test
      {"123456789", 0, ""},  // nine digits: not refused by the EGN test
      {"1234567890", 1, "", "", "", "ЛИ"},
      {"1234567890", 0, "Невалидно ЕГН!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ident + " type " + std::to_string(c.type));
    New();
    prompter.messages.clear();
    screen->SetCorrection(k3, 0);
    screen->SetType(k3, c.type);
    screen->SetText(k3, 4, "СТАРО");
    screen->SetText(k3, 3, c.ident);
    EXPECT_EQ(screen->Leave(k3, 3), c.message.empty());
    EXPECT_EQ(Last(), c.message);
    if (!c.message.empty()) {
      EXPECT_EQ(prompter.messages.back().caption, "Член 47");
      EXPECT_EQ(prompter.messages.back().icon, MessageIcon::kError);
      EXPECT_EQ(screen->FocusPart(), k3);
      EXPECT_EQ(screen->Focus(), 3);
      // After a refusal, focus returns to field 3 of Part III and field 4 stays closed.
      EXPECT_FALSE(screen->Enabled(k3, 4));
      continue;
    }
    EXPECT_EQ(screen->Text(k3, 4), c.first);
    EXPECT_EQ(screen->Text(k3, 5), c.middle);
    EXPECT_EQ(screen->Text(k3, 6), c.family);
  }
}

// Accepted numbers are shown normalised, so " 5000,01 " becomes "5000.01". Part II field 7 must
// exceed 5000, and 5000.009 is refused like 5000.00. Part III field 8 must exceed the count in
// field 7 times 5000: with a count of 2, 10000 is refused with focus moved to field 7, and
// 10000.01 passes.
TEST_F(AddChl47, FieldsLeftFollowTheirRules) {
  struct Case {
    Chl47Part part;
    int field;
    std::string typed;
    std::string message;  // "" = passes
    int focus = 0;        // field focused after a refusal (0: the field itself)
    std::string shown = "\x01";  // the field's text afterwards, when checked
    std::string other7 = "";     // Part III field 7 when field 8 is judged
  } cases[] = {
      {k2, 4, "ИВАН-ПЕТЪР ДРАГАН", ""},
      {k2, 4, "Иван", std::string("В полето '4.Собствено име") + kNameRule},
      {k3, 5, "IVAN", std::string("В полето '5.Презиме") + kNameRule},
      {k2, 6, "ПЕТРОВ1", std::string("В полето '6.Фамилно име") + kNameRule, 0, "ПЕТРОВ1"},
      {k2, 7, "", ""},
      {k2, 7, " 5000,01 ", "", 0, "5000.01"},
      {k2, 7, "5000", kP2Low},
      {k2, 7, "5000.00", kP2Low},
      {k2, 7, "5000.009", kP2Low},
      {k2, 7, "12a", kP2Chars},
      {k2, 7, "1.000.5", kP2Chars},
      {k2, 8, "", ""},
      {k2, 8, "0,5", "", 0, "0.5"},
      {k2, 8, " 1", kP2Field8},  // not trimmed
      {k3, 7, "", ""},
      {k3, 7, " 2 ", "", 0, "2"},
      {k3, 7, "0.5", kP3Count},
      {k3, 7, "x", kP3Count},
      {k3, 8, "", kP3Total, 8},
      {k3, 8, "1-", kP3Total, 8},
      {k3, 8, "10000.01", "", 0, "10000.01", "2"},
      {k3, 8, "10000", kP3Total, 7, "10000", "2"},
      {k3, 8, "0.01", "", 0, "0.01"},  // no number of winnings counts as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.part) + "/" + std::to_string(c.field) + " '" + c.typed + "'");
    New();
    ASSERT_TRUE(Open(c.part, kEgnA));
    prompter.messages.clear();
    // Part III field 8 is judged against the count in field 7, so the count is typed first.
    if (!c.other7.empty()) screen->SetText(c.part, 7, c.other7);
    screen->SetText(c.part, c.field, c.typed);
    // Cleared so that Focus() afterwards shows only what the refusal set.
    screen->ClearFocus();
    EXPECT_EQ(screen->Leave(c.part, c.field), c.message.empty());
    EXPECT_EQ(Last(), c.message);
    if (!c.message.empty()) {
      EXPECT_EQ(screen->Focus(), c.focus ? c.focus : c.field);
    }
    // Cases left at the default skip the text check.
    if (c.shown != "\x01") {
      EXPECT_EQ(screen->Text(c.part, c.field), c.shown);
    }
  }
}

// Add reports only the first failure and focuses that field, checking the identifier, then the
// first name, then field 7, then field 8. Part III needs a count above 0, so empty and "0" are
// both refused. A refused Add appends nothing, keeps the typed values and leaves the year
// selectable.
TEST_F(AddChl47, AddRefusesInOrderAndKeepsTheEditor) {
  struct Case {
    Chl47Part part;
    std::string f3, f4, f7, f8;
    std::string message;
    int focus;
  } cases[] = {
      {k2, "", "ИВАН", "6000", "", "Поле 3.ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ трябва да е попълнено!", 3},
      {k2, kEgnA, "", "6000", "", "Поле 4.Собствено име трябва да е попълнено!", 4},
      {k2, kEgnA, "ИВАН", "", "",
       "Поле Годишен размер на изплатените печалби, превишаващ 5000 лв. трябва да е попълнен!", 7},
      {k2, kEgnA, "ИВАН", "5000", "",
       "Поле Годишен размер на изплатените печалби, превишаващ 5000 лв. не може да бъде "
       "по-малък от 5000.00!",
       7},
      {k3, kEgnA, "ИВАН", "", "10000.01", std::string(kP3Count) + "!", 7},
      {k3, kEgnA, "ИВАН", "0", "10000.01", std::string(kP3Count) + "!", 7},
      {k3, kEgnA, "ИВАН", "2", "", std::string(kP3Total) + "!", 8},
      {k3, kEgnA, "ИВАН", "2", "10000", std::string(kP3Total) + "!", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    New();
    ASSERT_TRUE(Open(c.part, kEgnA));
    prompter.messages.clear();
    screen->SetText(c.part, 3, c.f3);
    screen->SetText(c.part, 4, c.f4);
    screen->SetText(c.part, 7, c.f7);
    screen->SetText(c.part, 8, c.f8);
    EXPECT_FALSE(screen->Add(c.part));
    EXPECT_EQ(Last(), c.message);
    EXPECT_EQ(screen->Focus(), c.focus);
    EXPECT_TRUE(screen->Rows(c.part).empty());
    EXPECT_EQ(screen->Text(c.part, 7), c.f7);
    EXPECT_TRUE(screen->YearEnabled());
  }
}

// The stored row holds order number 1, the correction and type (both 0), the trimmed names, the
// profit and field 8 defaulted to 0.00. After Add the part editor closes, the correction resets to
// -1, focus goes back to field 1 and the year is locked. Duplicates are judged per part and per
// type, so the same identifier is accepted with type 1 and in Part III.
TEST_F(AddChl47, AddAppendsTrimmedRowsAndRefusesTheSamePersonTwiceInAPart) {
  New();
  ASSERT_TRUE(Open(k2, kEgnA));
  screen->SetText(k2, 4, " ИВАН ");
  screen->SetText(k2, 6, "ПЕТРОВ ");
  screen->SetText(k2, 7, "5000.01 ");
  ASSERT_TRUE(screen->Add(k2));
  EXPECT_EQ(screen->Rows(k2)[0],
            (Chl47Row{"1", "0", "0", kEgnA, "ИВАН", "", "ПЕТРОВ", "5000.01", "0.00"}));
  EXPECT_FALSE(screen->YearEnabled());
  EXPECT_FALSE(screen->Enabled(k2, 2));  // the editor is closed again
  EXPECT_EQ(screen->Correction(k2), -1);
  EXPECT_EQ(screen->Focus(), 1);

  EXPECT_FALSE(AddRow(k2, kEgnA, "6000", ""));
  EXPECT_EQ(Last(), "Вече има въведен ред с това ЗЛ в част II!");
  EXPECT_EQ(screen->Text(k2, 7), "6000");  // the editor keeps its values
  EXPECT_TRUE(AddRow(k2, kEgnA, "6000", "", 1));  // the other type
  EXPECT_TRUE(AddRow(k3, kEgnA, "2", "10000.01"));  // the other part
  EXPECT_FALSE(AddRow(k3, kEgnA, "1", "5000.01"));
  EXPECT_EQ(Last(), "Вече има въведен ред с това ЗЛ в част III!");
  // The refused duplicate leaves the first Part III row unchanged.
  EXPECT_EQ(screen->Rows(k3)[0][kC47YearProfit], "10000.01");
}

TEST_F(AddChl47, RemoveRenumbersAndEditRewritesInPlace) {
  New();
  for (const char* id : {"111111111", "222222222", "333333333", "444444444"}) {
    ASSERT_TRUE(AddRow(k2, id, "6000", ""));
  }
  // The prompter answers in order: the first Remove is declined and the second removes row 1. The
  // three remaining rows renumber 1 to 3, with 333333333 moving up to the second row.
  prompter.answers = {Answer::kNo, Answer::kYes};
  EXPECT_FALSE(screen->Remove(k2, 1));
  EXPECT_TRUE(screen->Remove(k2, 1));
  ASSERT_EQ(screen->Rows(k2).size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(screen->Rows(k2)[i][kC47Por], std::to_string(i + 1));
  EXPECT_EQ(screen->Rows(k2)[1][kC47Ident], "333333333");

  // An edit asks first when field 3 holds data; "Не" keeps the editor.
  ASSERT_TRUE(Open(k2, "555555555"));
  prompter.answers = {Answer::kNo};
  screen->Edit(k2, 2);
  EXPECT_FALSE(screen->Editing(k2));
  EXPECT_EQ(screen->Text(k2, 3), "555555555");
  prompter.answers = {Answer::kYes};
  // Loading row 2 replaces the editor's fields and relabels the buttons as update and cancel. Save
  // and Remove stay off while a Part II row is under edit.
  screen->Edit(k2, 2);
  ASSERT_TRUE(screen->Editing(k2));
  EXPECT_STREQ(screen->AddText(k2), "Актуализирай");
  EXPECT_STREQ(screen->EditText(k2), "Отказ");
  EXPECT_EQ(screen->Text(k2, 3), "444444444");
  EXPECT_EQ(screen->Type(k2), 0);
  EXPECT_FALSE(screen->SaveEnabled());  // a Part II row under edit
  EXPECT_FALSE(screen->RemoveEnabled(k2, 0));
  EXPECT_TRUE(screen->EditEnabled(k2, -1));
  screen->SetText(k2, 3, "333333333");  // the row itself is excluded, others are not
  EXPECT_FALSE(screen->Add(k2));
  screen->SetText(k2, 3, "444444444");
  screen->SetText(k2, 7, "7000");
  // The update keeps the row's position and order number 3.
  ASSERT_TRUE(screen->Add(k2));
  EXPECT_FALSE(screen->Editing(k2));
  EXPECT_EQ(screen->Rows(k2)[2][kC47Por], "3");
  EXPECT_EQ(screen->Rows(k2)[2][kC47Profit], "7000");

  screen->Edit(k2, 0);
  screen->SetText(k2, 7, "9999");
  screen->Edit(k2, -1);  // "Отказ": the row stays as it was
  EXPECT_FALSE(screen->Editing(k2));
  EXPECT_EQ(screen->Rows(k2)[0][kC47Profit], "6000");
  // Cancelling clears the editor instead of leaving the typed 9999.
  EXPECT_EQ(screen->Text(k2, 7), "");
}

// Save is off with no rows. With a Part III row under edit, Save still works and stores the row as
// added, so the database holds profit 3, not the edited 4. Reopening by ID locks the year, opens
// both parts and shows amounts with two decimals. Saving again keeps the same ID and leaves one
// detail row.
TEST_F(AddChl47, SaveStoresWhileAPart3RowIsUnderEditAndReopens) {
  New();
  EXPECT_FALSE(screen->SaveEnabled());
  EXPECT_FALSE(screen->Save());
  ASSERT_TRUE(AddRow(k3, kEgnA, "3", "15000.01"));
  screen->Edit(k3, 0);
  screen->SetText(k3, 7, "4");
  ASSERT_TRUE(screen->SaveEnabled());
  ASSERT_TRUE(screen->Save());
  const int64_t id = screen->ID();
  EXPECT_EQ(db.Scalar("SELECT YEAR_D FROM CHL47 WHERE ID = ?", {id}).AsText(), "2025");
  EXPECT_EQ(db.Scalar("SELECT PROFIT FROM CHL47_DETAILS WHERE ID_P = ?", {id}).AsDouble(), 3.0);

  CAddChl47 stored(db, prompter, kArt47Eik, 2026, id, "2025");
  ASSERT_TRUE(stored.Open());
  EXPECT_FALSE(stored.YearEnabled());
  EXPECT_TRUE(stored.Enabled(k2, 1));
  EXPECT_TRUE(stored.Enabled(k3, 1));
  ASSERT_EQ(stored.Rows(k3).size(), 1u);
  EXPECT_EQ(stored.Rows(k3)[0][kC47Profit], "3.00");
  EXPECT_EQ(stored.Rows(k3)[0][kC47First], "ИВАН");
  ASSERT_TRUE(stored.Save());
  EXPECT_EQ(stored.ID(), id);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM CHL47_DETAILS").AsInt(), 1);

  // A stored statement of an earlier year keeps its year on the list.
  CAddChl47 old(db, prompter, kArt47Eik, 2026, id, "2024");
  EXPECT_EQ(old.Years(), (std::vector<std::string>{"2025", "2024"}));
}

// For the statement year 2026, the threshold is 2556.46 euro in both the label and the checks, so
// 2556.46 is refused and 2556.47 passes. With two winnings, Part III needs more than 2 × 2556.46 =
// 5112.92.
TEST_F(AddChl47, EuroYearsJudgeAgainstTheConvertedThreshold) {
  New(2027);  // a statement for 2026
  EXPECT_EQ(screen->Label(k2, 7), "7.Годишен размер на изплатените печалби, превишаващ 2556.46 евро");
  ASSERT_TRUE(Open(k2, kEgnA));
  screen->SetText(k2, 7, "2556.46");
  EXPECT_FALSE(screen->Leave(k2, 7));
  EXPECT_EQ(Last(), "Стойноста на поле 7 трябва да превишава 2556.46 евро");
  screen->SetText(k2, 7, "2556.47");
  EXPECT_TRUE(screen->Leave(k2, 7));
  ASSERT_TRUE(Open(k3, kEgnA));
  screen->SetText(k3, 7, "2");
  screen->SetText(k3, 8, "5112.92");
  EXPECT_FALSE(screen->Leave(k3, 8));
  EXPECT_EQ(Last(),
            "Некоректна стойност в поле Общ размер на изплатените печалби, всяка от които "
            "превишава 2556.46 евро");
  screen->SetText(k3, 8, "5112.93");
  EXPECT_TRUE(screen->Leave(k3, 8));
}

}  // namespace
}  // namespace tarv::test
