// The person picker and the code pickers of fields 12, 12.2 and of form 3.
#include <gtest/gtest.h>

#include "entry_fixture.h"
#include "form1/code_pickers.h"
#include "form1/person_picker.h"

namespace tarv {
namespace {

using PickerTest = test::Form1ScreenTest;

TEST_F(PickerTest, PersonPickerOffersLastMonthsPersonsOnce) {
  // The sheet is on January 2021: the persons of December 2020 are offered.
  AddDeclaration("7501010010", "2020", "12");
  AddDeclaration("7501010010", "2020", "12", "1");  // a correction: the person once
  AddDeclaration("1000000001", "2020", "12");
  AddDeclaration("200000002", "2020", "12");
  AddDeclaration("3000000003", "2020", "11");                          // two months before
  AddDeclaration("4000000004", "2020", "12", "0", "01", "999999999");  // other employer
  AddDeclaration("7501010010", "2021", "1");                           // already entered
  AddPerson("7501010010", "0", "ПЕТРОВ", "ПИ");
  AddPerson("7501010010", "1", "ДРУГ", "ДД");
  AddPerson("1000000001", "1", "SMITH", "JS");
  AddPerson("200000002", "2", "ИВАНОВ", "ИИ");

  // For January 2021 the picker reads the month before, December 2020, across the year boundary,
  // and only the employer's declarations. A person with both a normal and a corrective declaration
  // appears once. Rows come out in text order of the identifier, so "1000000001" precedes
  // "200000002".
  CPersonPicker picker(db_, kEik, 2021, 1);
  ASSERT_EQ(picker.RowCount(), 3u);
  EXPECT_EQ(picker.Text(0, 1), "1000000001");
  EXPECT_EQ(picker.Text(0, 0), "");
  // Column 2 shows "1", the TYPE_IDENT stored for this person.
  EXPECT_EQ(picker.Text(0, 2), "1");
  EXPECT_EQ(picker.Text(2, 1), "7501010010");
  EXPECT_EQ(picker.Text(2, 0), "Да");
  EXPECT_EQ(picker.Text(2, 3), "ПЕТРОВ");
  EXPECT_EQ(picker.Text(2, 4), "ПИ");

  // Without a selection Choose returns an empty result. The flag in PickedPerson follows column 0:
  // true for "Да" and false for an empty text.
  EXPECT_FALSE(picker.Choose());
  picker.Select(2);
  EXPECT_EQ(picker.Choose(), (PickedPerson{"7501010010", true}));
  // Sorting moves the selection with its row.
  picker.SortBy(0);  // "" < "Да"
  // The selection still names the same person after the sort.
  EXPECT_EQ(picker.Choose(), (PickedPerson{"7501010010", true}));
  picker.Select(0);
  EXPECT_EQ(picker.Choose(), (PickedPerson{"1000000001", false}));
}

class CodePickerTest : public test::Form1ScreenTest {
 protected:
  // Registers change dates for the C120 list (January 2019 and January 2021) and the C122 list
  // (January 2019), and fills a dated table for each. A picker reads the table whose date is the
  // latest not after its period.
  void SetUp() override {
    Form1ScreenTest::SetUp();
    AddChangeDate("C120", "201901");
    AddChangeDate("C120", "202101");
    AddChangeDate("C122", "201901");
    test::CreateDatedTable(db_, "CELL120_201901");
    test::CreateDatedTable(db_, "CELL120_202101");
    test::CreateDatedTable(db_, "CELL122_201901");
    db_.Execute("INSERT INTO CELL120_201901 VALUES ('01', 'СТАР ВИД')");
    db_.Execute("INSERT INTO CELL120_202101 VALUES ('01', 'РАБОТНИЦИ'), ('12', 'ДРУГИ')");
    db_.Execute(
        "INSERT INTO CELL122_201901 VALUES ('0111', 'Отглеждане на зърнени култури'), "
        "('0112', 'Отглеждане на ориз'), ('0113', 'Отглеждане на зеленчуци'), "
        "('0119', 'Отглеждане на други едногодишни култури')");
  }
};

TEST_F(CodePickerTest, KindPickerReadsTheCopyInForce) {
  // December 2018 lies before every C120 change date, so no table applies and the picker is empty.
  // December 2020 takes the 201901 copy, and January 2021, the change month itself, already takes
  // the 202101 copy.
  CKind12Picker before(db_, 2018, 12);
  EXPECT_EQ(before.RowCount(), 0u);
  CKind12Picker y2020(db_, 2020, 12);
  ASSERT_EQ(y2020.RowCount(), 1u);
  EXPECT_EQ(y2020.Row(0).name, "СТАР ВИД");
  CKind12Picker y2021(db_, 2021, 1);
  ASSERT_EQ(y2021.RowCount(), 2u);
  EXPECT_FALSE(y2021.Choose());
  y2021.Select(1);
  EXPECT_EQ(y2021.Choose(), "12");
}

TEST_F(CodePickerTest, ActivitySearchGoesOnFromTheSelectedRow) {
  // May 2022 falls under the only C122 copy, of January 2019, which holds four activities.
  CNkidPicker picker(db_, 2022, 5);
  ASSERT_EQ(picker.RowCount(), 4u);
  // With no search text the search is disabled and does nothing.
  EXPECT_FALSE(picker.CanSearch());
  EXPECT_FALSE(picker.Search());

  picker.SetSearchText("Отглеждане на з");
  EXPECT_TRUE(picker.CanSearch());
  EXPECT_STREQ(picker.SearchButtonText(), "ТЪРСИ");
  // The text is found inside names and the first hit is row 0. The button then reads СЛЕДВАЩ, and
  // the next search starts after the selected row and reaches row 2.
  ASSERT_TRUE(picker.Search());
  EXPECT_EQ(picker.Selected(), 0u);
  EXPECT_STREQ(picker.SearchButtonText(), "СЛЕДВАЩ");
  ASSERT_TRUE(picker.Search());
  EXPECT_EQ(picker.Selected(), 2u);
  // Nothing further down: the selection stays.
  EXPECT_FALSE(picker.Search());
  EXPECT_EQ(picker.Choose(), "0113");

  // A new text starts over, from after the row the user selected.
  picker.SetSearchText("ориз");
  EXPECT_STREQ(picker.SearchButtonText(), "ТЪРСИ");
  // The search starts after the selected row. From row 0 it finds "ориз" in row 1. From row 1 it
  // finds nothing, because the selected row itself is skipped and the search does not wrap around
  // to the top.
  picker.Select(0);
  ASSERT_TRUE(picker.Search());
  EXPECT_EQ(picker.Choose(), "0112");
  picker.Select(1);
  EXPECT_FALSE(picker.Search());
}

TEST_F(CodePickerTest, FormThreeKindsAreSelectedByGroup) {
  AddChangeDate("D3", "200701");
  AddChangeDate("D3", "201001");
  // Rows whose C120 is NULL or empty continue the coded row before them. The groups of 201001 are
  // therefore 01 with two rows, 58 with two rows and 60 with three rows.
  db_.Execute(
      "INSERT INTO VIDOSIGR (N_DATE, C120, NAME) VALUES "
      "('200701', '01', 'СТАРО'), "
      "('201001', '01', 'ПЪРВИ РЕД'), ('201001', NULL, 'ПРОДЪЛЖЕНИЕ'), "
      "('201001', '58', 'ОСОБЕН'), ('201001', '', 'ОСОБЕН НАТАТЪК'), "
      "('201001', '60', 'ПОСЛЕДЕН'), ('201001', '', 'ВТОРИ РЕД'), ('201001', '', 'ТРЕТИ РЕД')");

  // A period before the first D3 change date gives no rows.
  CD3KindPicker before(db_, "200612", kEik, "");
  EXPECT_EQ(before.RowCount(), 0u);

  // For kEik, kind 58 and its continuation are left out. The code "60" passed in preselects its
  // whole group, rows 2 to 4.
  CD3KindPicker picker(db_, "201105", kEik, "60");
  ASSERT_EQ(picker.RowCount(), 5u);  // kind 58 and its continuation left out
  EXPECT_EQ(picker.Row(1).code, "");
  EXPECT_EQ(picker.Row(1).name, "ПРОДЪЛЖЕНИЕ");
  ASSERT_TRUE(picker.HasSelection());
  EXPECT_EQ(picker.SelectedFirst(), 2u);
  EXPECT_EQ(picker.SelectedCount(), 3u);
  // A click on a continuation row selects its whole group.
  picker.Select(1);
  EXPECT_TRUE(picker.IsSelected(0));
  EXPECT_TRUE(picker.IsSelected(1));
  EXPECT_FALSE(picker.IsSelected(2));
  // Choose returns the group's code, taken from its first row.
  EXPECT_EQ(picker.Choose(), "01");

  // For this other EIK kind 58 stays, giving all seven rows. With no code passed nothing is
  // selected, so Choose returns an empty result.
  CD3KindPicker fund(db_, "201105", "831601932", "");
  EXPECT_EQ(fund.RowCount(), 7u);
  EXPECT_FALSE(fund.Choose());
}

}  // namespace
}  // namespace tarv
