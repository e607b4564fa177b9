// The list of entered declarations: what a period shows, sorting, deleting.
#include <gtest/gtest.h>

#include "entry_fixture.h"
#include "form1/d1_record.h"
#include "form1/declaration_list.h"

namespace tarv {
namespace {

// Fixture over the Form 1 screen fixture; it finds list columns by their header text, so the
// checks do not depend on column positions.
class DeclarationListTest : public test::Form1ScreenTest {
 protected:
  // Compares each entry of CListD1::kHeaders with the header exactly. An unknown header records a
  // non-fatal failure and falls back to column 0, so the test goes on and reports every header it
  // could not find.
  size_t Column(const char* header) {
    for (size_t c = 0; c < CListD1::kColumnCount; ++c) {
      if (std::string(CListD1::kHeaders[c]) == header) return c;
    }
    ADD_FAILURE() << header;
    return 0;
  }
};

TEST_F(DeclarationListTest, PeriodShowsTheEmployersRowsWithTheirPersons) {
  D1Record r;
  r.EIK = kEik;
  r.EGN = "7501010010";
  r.YEAR = "2021";
  r.MONTH = "3";
  r.K_KOR = "8";
  r.C12 = "01";
  r.C16 = "02188";
  r.C21 = 1234.5;
  r.C2201 = 8.38;
  r.SEND = "1";
  // An ERROR_C of "1" makes the row's error flag true and its ГРЕШЕН column "Да"; a SEND of "1"
  // gives ИЗПРАТЕН "Да".
  r.ERROR_C = "1";
  r.DATE_CREATE = "2021/04/01 08:30";
  const int64_t deleting = InsertD1Record(db_, r);
  AddPerson("7501010010", "0", "ПЕТРОВ", "ПИ");
  // The list takes the birth date and city from PEOPLE. DAY_B '01', MONTH_B '1' and YEAR_B '1975'
  // are joined with dots as stored, giving "01.1.1975" with the month left unpadded.
  db_.Execute(
      "UPDATE PEOPLE SET DAY_B = '01', MONTH_B = '1', YEAR_B = '1975', SEX = '0', "
      "INVALID = -1, CITY = 'СОФИЯ' WHERE EGN = '7501010010'");
  // The same identifier kept a second time under another kind is not a second list row.
  AddPerson("7501010010", "1", "ДРУГ", "ДД");
  // A declaration whose person is not in PEOPLE is still listed (and can be deleted).
  const int64_t unknown = AddDeclaration("8001010010", "2021", "3");
  AddDeclaration("7501010010", "2021", "4");                          // other month
  AddDeclaration("7501010010", "2020", "3");                          // other year
  AddDeclaration("7501010010", "2021", "3", "0", "01", "999999999");  // other employer

  // The list is bound to one employer's EIK, so ShowPeriod leaves out the other employer's
  // declaration even though its period matches.
  CListD1 list(db_, prompter_, kEik);
  ASSERT_TRUE(list.ShowPeriod("2021", "3"));
  // Of the four declarations for March 2021, only two are for kEik. The person kept under two
  // kinds of identifier still yields a single row.
  ASSERT_EQ(list.RowCount(), 2u);
  const D1ListRow& row = list.Row(0);
  EXPECT_EQ(row.ID, deleting);
  EXPECT_TRUE(row.error);
  ASSERT_EQ(row.texts.size(), CListD1::kColumnCount);
  // K_KOR stored as "8" is shown as "3", while the second row's default "0" stays "0".
  EXPECT_EQ(list.Text(0, Column("КОД КОР.")), "3");
  EXPECT_EQ(list.Text(0, Column("ГОДИНА")), "2021");
  EXPECT_EQ(list.Text(0, Column("МЕСЕЦ")), "3");
  EXPECT_EQ(list.Text(0, Column("БУЛСТАТ")), kEik);
  EXPECT_EQ(list.Text(0, Column("КЛ.5.1")), "01.1.1975");
  EXPECT_EQ(list.Text(0, Column("КЛ.5.3")), "1");
  EXPECT_EQ(list.Text(0, Column("ФАМИЛИЯ")), "ПЕТРОВ");
  EXPECT_EQ(list.Text(0, Column("ИНИЦ")), "ПИ");
  EXPECT_EQ(list.Text(0, Column("НАС.МЯСТО")), "СОФИЯ");
  EXPECT_EQ(list.Text(0, Column("ВИД ОСИГ.")), "01");
  EXPECT_EQ(list.Text(0, Column("КЛ.16")), "02188");
  // Amounts are printed with two decimals, so 1234.5 becomes "1234.50". A column never set, such
  // as КЛ.34, shows "0.00" rather than an empty text.
  EXPECT_EQ(list.Text(0, Column("КЛ.21")), "1234.50");
  EXPECT_EQ(list.Text(0, Column("КЛ.22а")), "8.38");
  EXPECT_EQ(list.Text(0, Column("КЛ.34")), "0.00");
  EXPECT_EQ(list.Text(0, Column("ИЗПРАТЕН")), "Да");
  EXPECT_EQ(list.Text(0, Column("ГРЕШЕН")), "Да");
  EXPECT_EQ(list.Text(0, Column("Дата създаване")), "2021/04/01 08:30");
  // The creation date is shown as stored; an unset modification date is empty.
  EXPECT_EQ(list.Text(0, Column("Дата промяна")), "");

  EXPECT_EQ(list.Row(1).ID, unknown);
  EXPECT_FALSE(list.Row(1).error);
  EXPECT_EQ(list.Text(1, Column("КОД КОР.")), "0");
  // Without a PEOPLE row the person columns are empty. With SEND unset, ИЗПРАТЕН is empty rather
  // than a "no" text.
  EXPECT_EQ(list.Text(1, Column("ФАМИЛИЯ")), "");
  EXPECT_EQ(list.Text(1, Column("КЛ.5.1")), "");
  EXPECT_EQ(list.Text(1, Column("ИЗПРАТЕН")), "");
}

TEST_F(DeclarationListTest, HeaderClickSortsAndReloadKeepsTheOrder) {
  AddDeclaration("9001010010", "2021", "3");
  AddDeclaration("7001010010", "2021", "3");
  AddDeclaration("8001010010", "2021", "3");
  CListD1 list(db_, prompter_, kEik);
  ASSERT_TRUE(list.ShowPeriod("2021", "3"));
  const size_t egn = Column("ЕГН");
  // SortBy takes the column index as an int and sorts ascending by the column's text.
  list.SortBy(static_cast<int>(egn));
  EXPECT_EQ(list.Text(0, egn), "7001010010");
  EXPECT_EQ(list.Text(2, egn), "9001010010");
  // An edit elsewhere adds nothing here, but the reload keeps the sorted order.
  AddDeclaration("7501010010", "2021", "3");
  // Reload queries the period again and reapplies the last sort. "7501010010" lands at index 1,
  // between "7001010010" and "8001010010", where insertion order would have put it last.
  ASSERT_TRUE(list.Reload());
  ASSERT_EQ(list.RowCount(), 4u);
  EXPECT_EQ(list.Text(1, egn), "7501010010");
}

TEST_F(DeclarationListTest, DeleteNeedsTheYesAnswer) {
  const int64_t first = AddDeclaration("7001010010", "2021", "3");
  const int64_t second = AddDeclaration("8001010010", "2021", "3");
  CListD1 list(db_, prompter_, kEik);
  ASSERT_TRUE(list.ShowPeriod("2021", "3"));

  // The prompter returns the scripted answers in turn. No makes Delete return false and leaves
  // both the row and the stored record in place.
  prompter_.answers = {Answer::kNo};
  EXPECT_FALSE(list.Delete(0));
  EXPECT_EQ(list.RowCount(), 2u);
  EXPECT_TRUE(LoadD1Record(db_, first));
  // Exactly one confirmation was asked, under the form's caption and with Yes/No buttons.
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "Потвърждавате ли изтриването на записа?");
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1");
  EXPECT_EQ(prompter_.messages[0].buttons, MessageButtons::kYesNo);

  prompter_.answers = {Answer::kYes};
  // After Yes the record leaves both the database and the list, so the second declaration moves up
  // to row 0.
  EXPECT_TRUE(list.Delete(0));
  ASSERT_EQ(list.RowCount(), 1u);
  EXPECT_EQ(list.Row(0).ID, second);
  EXPECT_FALSE(LoadD1Record(db_, first));
  EXPECT_TRUE(LoadD1Record(db_, second));
}

TEST_F(DeclarationListTest, DatabaseFailureIsShownWithTheFormCaption) {
  AddDeclaration("7001010010", "2021", "3");
  // Dropping PEOPLE makes the period query fail. The database's error text, which names the table,
  // is passed on in an error message under the form's caption, and the list stays empty.
  db_.Execute("DROP TABLE PEOPLE");
  CListD1 list(db_, prompter_, kEik);
  EXPECT_FALSE(list.ShowPeriod("2021", "3"));
  EXPECT_EQ(list.RowCount(), 0u);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1");
  EXPECT_EQ(prompter_.messages[0].icon, MessageIcon::kError);
  EXPECT_NE(prompter_.messages[0].text.find("PEOPLE"), std::string::npos);
}

}  // namespace
}  // namespace tarv
