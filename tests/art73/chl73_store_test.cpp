/*
 * Checks the year rules of Art. 73 statements, the statement list CChlen73 and the shipped
 * per-code field rules. StatementYears and StatementYearAllowed take the current year and whether
 * the enterprise is terminated; RuleYear gives the year whose rules apply. The list fixture adds
 * headers through AddStatementHeader and one paragraph 1 row through Row1, then fills a CChlen73
 * for kArt73Eik and reads its cells as text. Deleting from the list asks the prompter first and
 * only then marks the header deleted.
 */
#include "art73/chl73_store.h"

#include <gtest/gtest.h>

#include "art73/chlen73.h"
#include "art73_fixture.h"

namespace tarv::test {
namespace {

// With 2026 as current year the allowed years run 2019 to 2025; a terminated enterprise adds 2026,
// and 2018 and 2027 stay refused either way.
TEST(Chl73Years, PastYearsAlwaysAndTheCurrentYearOnlyForATerminatedEnterprise) {
  const std::vector<std::string> past = {"2019", "2020", "2021", "2022", "2023", "2024", "2025"};
  EXPECT_EQ(StatementYears(2026, false), past);
  auto with_term = past;
  with_term.push_back("2026");
  EXPECT_EQ(StatementYears(2026, true), with_term);
  EXPECT_TRUE(StatementYearAllowed(2025, 2026, false));
  EXPECT_FALSE(StatementYearAllowed(2026, 2026, false));
  EXPECT_TRUE(StatementYearAllowed(2026, 2026, true));
  EXPECT_FALSE(StatementYearAllowed(2018, 2026, true));
  EXPECT_FALSE(StatementYearAllowed(2027, 2026, true));
}

// Years before 2023 share the 2022 rules, so "2019" gives "2022".
TEST(Chl73Years, RuleYearMapsEveryYearBefore2023To2022) {
  EXPECT_EQ(RuleYear("2019"), "2022");
  EXPECT_EQ(RuleYear("2022"), "2022");
  EXPECT_EQ(RuleYear("2023"), "2023");
  EXPECT_EQ(RuleYear("2026"), "2026");
}

class Chl73List : public ::testing::Test, public Art73Fixture {
 protected:
  int64_t Header(const std::string& year, bool term = false, bool type6 = false) {
    return AddStatementHeader(db, kArt73Eik, year, term, type6);
  }
  // One paragraph 1 row with code 8141 is enough for the statement to count as having rows.
  void Row1(int64_t id) {
    db.Execute("INSERT INTO CHL73_DETAILS1 (ID_P, POR, C10) VALUES (?, 1, '8141')", {id});
  }
};

// Three statements qualify: IDs 9 and 10 of 2024, then the 2022 one; the 2023 header without rows
// and the other employer's statement stay out.
TEST_F(Chl73List, ListsOnlyLiveStatementsWithRowsNewestYearFirstIdsAsText) {
  Header("2023");  // never stored rows: not listed
  db.Execute("INSERT INTO CHL73 (ID, EIK, YEAR_D) VALUES (9, ?, '2024'), (10, ?, '2024')",
             {kArt73Eik, kArt73Eik});
  Row1(9);
  Row1(10);
  const int64_t six = Header("2022", true, false);  // TYPE_D says paragraph 1
  db.Execute("INSERT INTO CHL73_DETAILS6 (ID_P) VALUES (?), (?)", {six, six});
  const int64_t other = AddStatementHeader(db, "999999999", "2024", false, false);
  Row1(other);

  CChlen73 list(db, prompter, kArt73Eik);
  ASSERT_TRUE(list.Fill());
  ASSERT_EQ(list.RowCount(), 3u);
  EXPECT_EQ(list.Text(0, CChlen73::kId), "9");  // "9" > "10" as text
  EXPECT_EQ(list.Text(1, CChlen73::kId), "10");
  EXPECT_EQ(list.Text(2, CChlen73::kKind), "Чл.73, ал.6");
  EXPECT_EQ(list.Text(2, CChlen73::kTerm), "ДА");
  // The kind and count come from its two CHL73_DETAILS6 rows, though TYPE_D was set for paragraph
  // 1.
  EXPECT_EQ(list.Text(2, CChlen73::kRowCount), "2");
  EXPECT_EQ(list.Text(0, CChlen73::kKind), "Чл.73, ал.1");
  EXPECT_EQ(list.Text(0, CChlen73::kTerm), "НЕ");

  list.SortBy(CChlen73::kYear);  // same column: ascending now
  EXPECT_EQ(list.Text(0, CChlen73::kYear), "2022");
}

TEST_F(Chl73List, SoftDeleteHidesTheStatementForGoodAndKeepsItsRows) {
  const int64_t id = Header("2024");
  Row1(id);
  CChlen73 list(db, prompter, kArt73Eik);
  ASSERT_TRUE(list.Fill());
  ASSERT_EQ(list.RowCount(), 1u);

  // A "No" answer leaves the row; "Yes" sets DELETED to −1, keeps the CHL73_DETAILS1 row, and a
  // refill still hides the statement.
  prompter.answers = {Answer::kNo};
  EXPECT_FALSE(list.Delete(0));
  EXPECT_EQ(list.RowCount(), 1u);

  prompter.answers = {Answer::kYes};
  EXPECT_TRUE(list.Delete(0));
  EXPECT_EQ(prompter.messages.back().text, "Потвърждавате ли изтриването на тази справка?");
  EXPECT_EQ(prompter.messages.back().caption, "Член 73");
  EXPECT_EQ(list.RowCount(), 0u);
  EXPECT_EQ(db.Scalar("SELECT DELETED FROM CHL73 WHERE ID = ?", {id}).AsInt(), -1);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM CHL73_DETAILS1 WHERE ID_P = ?", {id}).AsInt(), 1);
  ASSERT_TRUE(list.Fill());
  EXPECT_EQ(list.RowCount(), 0u);
}

TEST_F(Chl73List, ShippedRulesAdmitAnyValueWhereTheColumnRuleIsUnknown) {
  // 401 has no known rules: a row with any person data passes; 907 for 2024 wants a local
  // person (c2 = X=0) and no tax (c13 = N).
  V73RowFacts person;
  person.foreign_enabled = true;
  person.type = 0;
  person.ident = person.first = person.family = person.country = person.gross = true;
  person.tax = true;
  // FieldRuleQuery gives 1 when the row facts pass the code's rule for that year and 0 when they
  // do not.
  EXPECT_EQ(FieldRuleQuery(db, "401", "2024", person), 1);
  EXPECT_EQ(FieldRuleQuery(db, "907", "2024", person), 0);
  person.tax = false;
  EXPECT_EQ(FieldRuleQuery(db, "907", "2024", person), 1);
  person.foreign = true;
  EXPECT_EQ(FieldRuleQuery(db, "907", "2024", person), 0);
  V73RowFacts no_gross;
  EXPECT_EQ(FieldRuleQuery(db, "8141", "2022", no_gross), 0);  // c11 = X, c14 = X
  no_gross.gross = no_gross.persons = true;
  EXPECT_EQ(FieldRuleQuery(db, "8141", "2022", no_gross), 1);
  // Every code of every year has a rule row.
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM TypeIncome t WHERE NOT EXISTS (SELECT 1 FROM "
                      "V73_2019 v WHERE v.C10 = t.TYPE AND v.CYEAR = CASE WHEN "
                      "t.YEAR_Income < 2023 THEN '2022' ELSE CAST(t.YEAR_Income AS TEXT) END)")
                .AsInt(),
            0);
}

}  // namespace
}  // namespace tarv::test
