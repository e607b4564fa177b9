// The list of entered form 6 declarations: the employer's rows in stored order with their
// texts, and deleting after the question.
#include "form6/report6.h"

#include <gtest/gtest.h>

#include "form6/d6_fixture.h"
#include "form6/d6_record.h"

namespace tarv {
namespace {

using test::D6Fixture;

// Stores one declaration for `eik` with values in columns 0 and 2, `month` as the third value of
// column 0, an optional SEND mark and a fixed DATE_CREATE, and returns the new row's ID so the
// tests can match list rows to stored rows.
int64_t Store(Database& db, const std::string& eik, const std::string& month,
              const std::string& send = "") {
  D6Record r;
  r.EIK = eik;
  r.columns[0] = {"0", "4", month, "2024", "31/05/2024", {}};
  r.columns[2] = {"1", "", "13", "2023", "", {5}};
  r.SEND = send;
  r.DATE_CREATE = "2024/06/01 09:30";
  return InsertD6Record(db, r);
}

// Two rows belong to the fixture's employer and one to another EIK, so Fill must keep only the
// employer's two, in the order they were stored.
TEST(D6ListTest, RowsOfTheEmployerWithTheirTexts) {
  D6Fixture fx;
  const int64_t first = Store(fx.db, fx.employer.EIK, "5", "1");
  Store(fx.db, "999999999", "6");
  const int64_t third = Store(fx.db, fx.employer.EIK, "7");
  // DATE_MODIFIED is set straight in the table because the list reads it from there; text 19 of
  // the second row is then checked against it.
  fx.db.Execute("UPDATE TARV6 SET DATE_MODIFIED = '2024/06/02 10:00' WHERE ID = ?", {third});
  CReport6 list(fx.db, fx.prompter, fx.employer.EIK);
  ASSERT_TRUE(list.Fill());
  ASSERT_EQ(list.RowCount(), 2u);
  // Each row carries exactly one text per header.
  EXPECT_EQ(CReport6::kHeaders.size(), list.Row(0).texts.size());
  // The SEND mark comes first, then eight texts for column 0 and eight for column 2, each showing
  // only its first four values (the date and the {5} of the stored columns do not appear), then
  // the ID, DATE_CREATE, an empty DATE_MODIFIED and an empty last text.
  const std::vector<std::string> expected = {"1",
                                             "0",
                                             "4",
                                             "5",
                                             "2024",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "1",
                                             "",
                                             "13",
                                             "2023",
                                             "",
                                             "",
                                             "",
                                             "",
                                             std::to_string(first),
                                             "2024/06/01 09:30",
                                             "",
                                             ""};
  EXPECT_EQ(list.Row(0).texts, expected);
  EXPECT_EQ(list.Row(0).ID, first);
  EXPECT_EQ(list.Text(1, 0), "");  // never exported
  EXPECT_EQ(list.Text(1, 3), "7");
  EXPECT_EQ(list.Text(1, 19), "2024/06/02 10:00");
  EXPECT_EQ(std::string(CReport6::kHeaders[17]), "IDN");
  EXPECT_EQ(std::string(CReport6::kHeaders[20]), "");
}

// Three rows are stored so that deleting the middle one shows the list and the table shrinking
// together while the rows around it stay.
TEST(D6ListTest, DeleteAsksOnceAndRemovesOnlyTheSelectedRow) {
  D6Fixture fx;
  Store(fx.db, fx.employer.EIK, "5");
  const int64_t second = Store(fx.db, fx.employer.EIK, "6");
  Store(fx.db, fx.employer.EIK, "7");
  CReport6 list(fx.db, fx.prompter, fx.employer.EIK);
  ASSERT_TRUE(list.Fill());

  fx.prompter.answers = {Answer::kNo};
  // A No answer returns false and leaves both the list and the table at three rows.
  EXPECT_FALSE(list.Delete(1));
  EXPECT_EQ(list.RowCount(), 3u);
  EXPECT_EQ(fx.db.Scalar("SELECT COUNT(*) FROM TARV6").AsInt(), 3);

  fx.prompter.answers = {Answer::kYes};
  EXPECT_TRUE(list.Delete(1));
  // The first question was the one answered No, so the question answered Yes is at index 1.
  ASSERT_EQ(fx.prompter.messages.size(), 2u);
  EXPECT_EQ(fx.prompter.messages[1].text, "Потвърждавате ли изтриването на записа?");
  EXPECT_EQ(fx.prompter.messages[1].caption, "Декларация Обр.1");
  EXPECT_EQ(fx.prompter.messages[1].buttons, MessageButtons::kYesNo);
  EXPECT_EQ(list.RowCount(), 2u);
  EXPECT_EQ(fx.db.Scalar("SELECT COUNT(*) FROM TARV6").AsInt(), 2);
  // The removed ID can no longer be loaded.
  EXPECT_FALSE(LoadD6Record(fx.db, second));
  // The row stored third moves up to index 1 once the middle row is gone.
  EXPECT_EQ(list.Text(1, 3), "7");
}

// The row is removed from the store behind the list's back; Delete of that stale row still returns
// true and leaves the other stored row in the table.
TEST(D6ListTest, DeletingARowGoneFromTheStoreRemovesNothingElse) {
  D6Fixture fx;
  const int64_t id = Store(fx.db, fx.employer.EIK, "5");
  Store(fx.db, fx.employer.EIK, "6");
  CReport6 list(fx.db, fx.prompter, fx.employer.EIK);
  ASSERT_TRUE(list.Fill());
  DeleteD6Record(fx.db, id);
  fx.prompter.answers = {Answer::kYes};
  EXPECT_TRUE(list.Delete(0));
  EXPECT_EQ(fx.db.Scalar("SELECT COUNT(*) FROM TARV6").AsInt(), 1);
}

}  // namespace
}  // namespace tarv
