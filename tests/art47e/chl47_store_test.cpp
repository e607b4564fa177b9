/*
 * Checks the Art. 47 storage helpers against a fresh schema database. They cover the year and
 * threshold helpers, and SaveChl47 writing the header, detail rows and PEOPLE entries together.
 * LoadChl47Rows must rebuild rows with names taken from PEOPLE, and the CChlen47 list shows, sorts
 * and marks statements deleted. Saving with an existing ID rewrites that statement's rows instead
 * of adding a header.
 */
#include "art47e/chl47_store.h"

#include <gtest/gtest.h>

#include "art47e/chlen47.h"
#include "art47e_fixture.h"

namespace tarv::test {
namespace {

// Builds a row in the field order POR, correction, ident type, ident, names, profit and year
// total. The parameters take the type before the correction, both defaulting to "0", and the
// middle name is always empty.
Chl47Row Row(const char* por, const char* ident, const char* first, const char* profit,
             const char* yearprofit, const char* type = "0", const char* corr = "0") {
  return {por, corr, type, ident, first, "", "ПЕТРОВ", profit, yearprofit};
}

class Chl47Store : public ::testing::Test, public Art47Fixture {};

// Only the year before the current one is offered and allowed, compared exactly, so "2025 " with a
// space fails. The threshold is 5000 for 2025 and 2556.46 from 2026.
TEST(Chl47Year, OffersLastYearAndThresholdFollowsTheCurrency) {
  EXPECT_EQ(Chl47Years(2026), std::vector<std::string>{"2025"});
  EXPECT_TRUE(Chl47YearAllowed("2025", 2026));
  for (const char* year : {"2024", "2026", "", "2025 "}) EXPECT_FALSE(Chl47YearAllowed(year, 2026));
  EXPECT_DOUBLE_EQ(Chl47Threshold(2025), 5000.0);
  EXPECT_DOUBLE_EQ(Chl47Threshold(2026), 2556.46);
  EXPECT_EQ(Chl47LimitLabel(2025), "5000 лв.");
  EXPECT_EQ(Chl47LimitAmount(2025), "5000.00 лв.");
  EXPECT_EQ(Chl47LimitLabel(2027), "2556.46 евро");
}

TEST_F(Chl47Store, SaveLoadsBackWithNamesAndReplacesRowsOnTheNextSave) {
  // An existing person with another family name shows that saving overwrites the PEOPLE row rather
  // than adding one. The count is 2: the edited person plus the new type-1 ident.
  AddPerson(kEgnA, "0", "ИВАН", nullptr, "СТАРО");
  const int64_t id = SaveChl47(
      db, -1, kArt47Eik, "2025",
      {Row("1", kEgnA, "ИВАН", "6000.5", "0.00"), Row("2", "123456789", "ЛИ", "7000", "", "1")},
      {Row("1", kEgnA, "ИВАН", "3", "15000.01")});
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM PEOPLE").AsInt(), 2);  // edited, one added
  EXPECT_EQ(db.Scalar("SELECT FAMILY FROM PEOPLE WHERE EGN = ?", {kEgnA}).AsText(), "ПЕТРОВ");
  EXPECT_EQ(db.Scalar("SELECT YEARPROFIT FROM CHL47_DETAILS WHERE POR = 2 AND PART = 2").AsDouble(),
            0.0);  // empty text is stored as 0

  // Loading formats amounts to two decimals, so 6000.5 becomes "6000.50", and it fills the names
  // from PEOPLE.
  const auto two = LoadChl47Rows(db, id, kChl47Part2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], (Chl47Row{"1", "0", "0", kEgnA, "ИВАН", "", "ПЕТРОВ", "6000.50", "0.00"}));
  EXPECT_EQ(two[1][kC47Type], "1");
  const auto three = LoadChl47Rows(db, id, kChl47Part3);
  ASSERT_EQ(three.size(), 1u);
  EXPECT_EQ(three[0][kC47Profit], "3.00");
  EXPECT_EQ(three[0][kC47YearProfit], "15000.01");

  // Saving again with the returned ID keeps that ID and replaces all rows. Part II goes empty
  // while the header count stays at 1.
  EXPECT_EQ(SaveChl47(db, id, kArt47Eik, "2025", {}, {Row("1", "999999999", "", "2", "10000.01")}),
            id);
  EXPECT_TRUE(LoadChl47Rows(db, id, kChl47Part2).empty());
  ASSERT_EQ(LoadChl47Rows(db, id, kChl47Part3).size(), 1u);
  EXPECT_EQ(LoadChl47Rows(db, id, kChl47Part3)[0][kC47First], "");
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM CHL47").AsInt(), 1);
}

// Names are not kept in the detail rows. With PEOPLE emptied after saving, the row still loads
// with its ident but with empty names.
TEST_F(Chl47Store, PersonMissingFromPeopleLoadsWithEmptyNames) {
  const int64_t id = SaveChl47(db, -1, kArt47Eik, "2025", {Row("1", kEgnB, "ИВАН", "6000", "")},
                               {});
  db.Execute("DELETE FROM PEOPLE");
  const auto rows = LoadChl47Rows(db, id, kChl47Part2);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][kC47First], "");
  EXPECT_EQ(rows[0][kC47Family], "");
  EXPECT_EQ(rows[0][kC47Ident], kEgnB);
}

// The trigger aborts only part III inserts, so this save fails partway. All three tables staying
// empty after the DbError shows the whole save is undone, PEOPLE included.
TEST_F(Chl47Store, AFailingSaveWritesNothing) {
  db.Execute("CREATE TRIGGER no_part3 BEFORE INSERT ON CHL47_DETAILS WHEN NEW.PART = 3 "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_THROW(SaveChl47(db, -1, kArt47Eik, "2025", {Row("1", kEgnA, "ИВАН", "6000", "")},
                         {Row("1", kEgnA, "ИВАН", "2", "10000.01")}),
               DbError);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM CHL47").AsInt(), 0);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM CHL47_DETAILS").AsInt(), 0);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM PEOPLE").AsInt(), 0);
}

// Ten headers: ID 3 belongs to another employer and ID 5 is for 2024. The list shows the other
// nine, newest year first, then IDs in descending text order, which puts "10" between "2" and "1".
TEST_F(Chl47Store, ListShowsEmptyHeadersOrdersByYearThenIdAsTextAndHidesDeleted) {
  for (int i = 1; i <= 10; ++i) {
    db.Execute("INSERT INTO CHL47 (ID, EIK, YEAR_D) VALUES (?, ?, ?)",
               {i, i == 3 ? "999999999" : kArt47Eik, i == 5 ? "2024" : "2025"});
  }
  CChlen47 list(db, prompter, kArt47Eik);
  ASSERT_TRUE(list.Fill());
  std::vector<std::string> shown;
  for (size_t r = 0; r < list.RowCount(); ++r) {
    shown.push_back(list.Text(r, CChlen47::kYear) + "/" + list.Text(r, CChlen47::kId));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2025/9", "2025/8", "2025/7", "2025/6", "2025/4",
                                             "2025/2", "2025/10", "2025/1", "2024/5"}));
  list.SortBy(CChlen47::kYear);  // same column: ascending
  EXPECT_EQ(list.Text(0, CChlen47::kYear), "2024");

  // The first Delete is answered No and changes nothing. The second, answered Yes, marks the 2024
  // row with ID 5 as DELETED = -1 instead of removing it, and a refill hides it.
  prompter.answers = {Answer::kNo, Answer::kYes};
  EXPECT_FALSE(list.Delete(0));
  EXPECT_TRUE(list.Delete(0));
  EXPECT_EQ(prompter.messages.back().text, "Потвърждавате ли изтриването на тази справка?");
  EXPECT_EQ(prompter.messages.back().caption, "Член 47");
  EXPECT_EQ(db.Scalar("SELECT DELETED FROM CHL47 WHERE ID = 5").AsInt(), -1);
  ASSERT_TRUE(list.Fill());
  EXPECT_EQ(list.RowCount(), 8u);
}

}  // namespace
}  // namespace tarv::test
