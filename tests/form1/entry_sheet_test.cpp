// The entry sheet through its logic: new declarations, edits, the template of the month
// before, deleting declarations, the four-page form of 2003-2004 and failing rules.
#include <gtest/gtest.h>

#include "entry_sheet_fixture.h"
#include "form1/d1_codes.h"
#include "form1/d1_field_facts.h"
#include "form1/d1_person.h"

namespace tarv {
namespace {

using test::EntrySheetTest;

// Counts every TARV1 row, whatever employer or month it belongs to.
int64_t CountRows(Database& db) { return db.Scalar("SELECT COUNT(*) FROM TARV1").AsInt(); }

TEST_F(EntrySheetTest, NewDeclarationIsSavedToTarv1AndPeople) {
  auto sheet = NewSheet(2021, 3);
  CInputData& s = *sheet;
  // Page() counts from 0, so NextExpecting(s, 1) below means the form's page 2. Year, month name
  // and employer come from SetToday and the current employer.
  EXPECT_EQ(s.Caption(), "ДЕКЛАРАЦИЯ Обр.1");
  EXPECT_EQ(s.Text(D1Field::kYear), "2021");
  EXPECT_EQ(s.Text(D1Field::kMonth), "Март");
  EXPECT_EQ(s.Text(D1Field::kEik), kEik);
  EXPECT_EQ(s.PageCount(), 5);
  TypePage1(s);
  NextExpecting(s, 1);
  // After page 1 the caption carries the EGN, the name and the period as the year followed by a
  // two-digit month.
  EXPECT_EQ(s.Caption(), "Обр.1 - СТРАНИЦА 2 - ЕГН:7501010010 Име ИВАНОВ ИП за период:202103");
  EXPECT_EQ(s.Text(D1Field::kC124), "0");  // the employer's ZGVRS

  TypePage2(s);
  EXPECT_EQ(s.Text(D1Field::kC123), "01");  // from PNOID
  EXPECT_TRUE(s.State(D1Field::kC122).enabled);
  EXPECT_FALSE(s.State(D1Field::kC13_1).enabled);  // kind 16 only
  NextExpecting(s, 2);

  EXPECT_FALSE(s.State(D1Field::kP1).visible);  // from 2017
  TypePage3(s);
  NextExpecting(s, 3);

  // Page 4: the one-entry rate lists are chosen, fields without a rate row are closed.
  EXPECT_EQ(s.Text(D1Field::kC2201), "14.6");
  EXPECT_EQ(s.Entries(D1Field::kC2201), std::vector<std::string>{"14.6"});
  EXPECT_EQ(s.Text(D1Field::kC2211), "5.0");
  EXPECT_TRUE(s.State(D1Field::kC21).enabled);
  EXPECT_FALSE(s.State(D1Field::kC17).enabled);
  s.SetText(D1Field::kC21, "1000,50");
  EXPECT_TRUE(s.Leave(D1Field::kC21));
  // A comma is accepted as the decimal mark, and leaving the field rewrites the amount with a
  // point and two decimals.
  EXPECT_EQ(s.Text(D1Field::kC21), "1000.50");
  NextExpecting(s, 4);

  EXPECT_TRUE(s.FinishVisible());
  EXPECT_EQ(s.Entries(D1Field::kC30), (std::vector<std::string>{"0", "0.1"}));
  s.SetText(D1Field::kC29, "1000.50");
  s.SetText(D1Field::kC30, "0");
  s.SetText(D1Field::kC31, "800");
  s.SetText(D1Field::kC31A, "80");
  s.SetText(D1Field::kC34, "700");
  s.Finish();
  // An empty message list means every page and the combination check passed without a question.
  ASSERT_TRUE(prompter_.messages.empty()) << prompter_.messages.front().text;
  EXPECT_TRUE(s.Closed());
  EXPECT_TRUE(s.Saved());
  // A new declaration leaves the sheet ready for a further entry; EditUpdatesTheRowInPlace shows
  // that an edit does not.
  EXPECT_TRUE(s.FurtherEntry());

  ASSERT_EQ(CountRows(db()), 1);
  const auto row = LoadD1Record(db(), s.ID());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->EIK, kEik);
  EXPECT_EQ(row->EGN, kEgn);
  EXPECT_EQ(row->YEAR, "2021");
  EXPECT_EQ(row->MONTH, "3");
  EXPECT_EQ(row->K_KOR, "0");
  EXPECT_EQ(row->C12, "01");
  EXPECT_EQ(row->C121, "3");
  EXPECT_EQ(row->C122, "0111");
  EXPECT_EQ(row->C123, "01");
  EXPECT_EQ(row->C124, "0");
  // Fields never typed are still stored in their encoded zero form: C131 is "0000" and C14 is ten
  // zeros.
  EXPECT_EQ(row->C131, "0000");
  EXPECT_EQ(row->C14, "0000000000");
  // Field 16 for March 2021 is 0, 23 working days, 8 and 8, giving "02388". C167 is 23 * 8 = 184.
  EXPECT_EQ(row->C16, "02388");
  EXPECT_EQ(row->C161, "23");
  EXPECT_EQ(row->C167, "184");
  EXPECT_DOUBLE_EQ(row->C21, 1000.5);
  EXPECT_DOUBLE_EQ(row->C2201, 14.6);
  // C2202 and C2221 were never typed; they come from the one-entry rate lists that page 4 fills
  // in.
  EXPECT_DOUBLE_EQ(row->C2202, 10.58);
  EXPECT_DOUBLE_EQ(row->C2211, 5.0);
  EXPECT_DOUBLE_EQ(row->C2221, 0.4);
  EXPECT_DOUBLE_EQ(row->C29, 1000.5);
  EXPECT_DOUBLE_EQ(row->C31A, 80);
  EXPECT_DOUBLE_EQ(row->C34, 700);
  EXPECT_EQ(row->ERROR_C, "");
  EXPECT_EQ(row->SEND, "");
  // DATE_CREATE holds a 16-character timestamp, while DATE_MODIFIED stays empty for a row that was
  // never edited.
  EXPECT_EQ(row->DATE_CREATE.size(), 16u);
  EXPECT_EQ(row->DATE_MODIFIED, "");

  const auto person = LoadD1Person(db(), kEgn);
  ASSERT_TRUE(person);
  EXPECT_EQ(person->FAMILY, "ИВАНОВ");
  EXPECT_EQ(person->INITIALS, "ИП");
  EXPECT_EQ(person->TYPE_IDENT, "0");
  // The birth year and sex come from the EGN, as SaveD1Person does for identifier kind 0.
  EXPECT_EQ(person->YEAR_B, "1975");
  EXPECT_EQ(person->SEX, "1");
}

class EntrySheetFlowTest : public EntrySheetTest {
 protected:
  // Saves a kind 01 declaration of the person through the sheet; returns its ID.
  int64_t SaveWorkingMonth(int year, int month, const std::string& income) {
    auto sheet = NewSheet(year, month);
    TypePage1(*sheet);
    TypeRestAndSave(*sheet, income);
    return sheet->ID();
  }
};

TEST_F(EntrySheetFlowTest, EditUpdatesTheRowInPlace) {
  const int64_t id = SaveWorkingMonth(2021, 3, "1000");
  // Marking the row as sent and back-dating its creation shows that the edit keeps both columns.
  db().Execute("UPDATE TARV1 SET SEND = '1', DATE_CREATE = '2021/04/01 08:00' WHERE ID = ?", {id});
  prompter_.messages.clear();

  auto sheet = EditSheet(id);
  CInputData& s = *sheet;
  EXPECT_EQ(s.Text(D1Field::kIdentifier), kEgn);
  EXPECT_EQ(s.Text(D1Field::kFamily), "ИВАНОВ");
  EXPECT_EQ(s.Text(D1Field::kMonth), "Март");
  // On an edit the identifier and its kind are fixed, and the previous-month template is closed.
  EXPECT_FALSE(s.State(D1Field::kIdentifier).enabled);
  EXPECT_FALSE(s.State(D1Field::kIdentKind).enabled);
  EXPECT_FALSE(s.BoxState(SheetBox::kPreviousMonth).enabled);
  NextExpecting(s, 1);  // no duplicate window for an edit
  EXPECT_EQ(s.Text(D1Field::kC12), "01");
  EXPECT_EQ(s.Text(D1Field::kC121), "3");
  NextExpecting(s, 2);
  EXPECT_EQ(s.Text(D1Field::kP2), "2");
  EXPECT_EQ(s.Text(D1Field::kC161), "23");
  NextExpecting(s, 3);
  // Stored amounts come back with two decimals.
  EXPECT_EQ(s.Text(D1Field::kC21), "1000.00");
  s.SetText(D1Field::kC21, "1200");
  NextExpecting(s, 4);
  EXPECT_EQ(s.Text(D1Field::kC30), "0");  // the stored rate chosen again
  EXPECT_EQ(s.Text(D1Field::kC31), "800.00");
  s.Finish();
  ASSERT_TRUE(s.Saved());
  EXPECT_FALSE(s.FurtherEntry());  // an edit from the list never reopens

  EXPECT_EQ(CountRows(db()), 1);
  const auto row = LoadD1Record(db(), id);
  ASSERT_TRUE(row);
  EXPECT_DOUBLE_EQ(row->C21, 1200);
  // C29 was not retyped, so it keeps 1000 while C21 takes 1200.
  EXPECT_DOUBLE_EQ(row->C29, 1000);
  EXPECT_EQ(row->SEND, "1");
  EXPECT_EQ(row->DATE_CREATE, "2021/04/01 08:00");
  // Only DATE_MODIFIED gets a fresh timestamp.
  EXPECT_EQ(row->DATE_MODIFIED.size(), 16u);
}

TEST_F(EntrySheetFlowTest, PreviousMonthIsTheTemplateOfANewRow) {
  const int64_t february = SaveWorkingMonth(2021, 2, "900");
  const D1Record before = *LoadD1Record(db(), february);
  // A deleting declaration of January is no template for February.
  db().Execute(
      "INSERT INTO TARV1 (EIK, EGN, YEAR, MONTH, K_KOR, C12) "
      "VALUES (?, ?, '2021', '1', '8', '01')",
      {kEik, kEgn});
  {
    // For a February sheet the month before is January, whose only row is the deleting one. The
    // box therefore stays closed.
    auto sheet = NewSheet(2021, 2);
    sheet->SetText(D1Field::kIdentifier, kEgn);
    sheet->Leave(D1Field::kIdentifier);
    EXPECT_FALSE(sheet->BoxState(SheetBox::kPreviousMonth).enabled);
  }

  auto sheet = NewSheet(2021, 3);
  CInputData& s = *sheet;
  // Before an identifier is known there is no row to take a template from.
  EXPECT_FALSE(s.BoxState(SheetBox::kPreviousMonth).enabled);
  TypePage1(s);
  ASSERT_TRUE(s.BoxState(SheetBox::kPreviousMonth).enabled);
  s.SetBox(SheetBox::kPreviousMonth, true);
  NextExpecting(s, 1);
  EXPECT_EQ(s.Text(D1Field::kC12), "01");
  EXPECT_EQ(s.Text(D1Field::kC122), "0111");
  NextExpecting(s, 2);
  EXPECT_EQ(s.Text(D1Field::kC161), "20");  // February's days, to be brought up to date
  TypePage3(s);
  NextExpecting(s, 3);
  EXPECT_EQ(s.Text(D1Field::kC21), "900.00");
  NextExpecting(s, 4);
  EXPECT_EQ(s.Text(D1Field::kC29), "900.00");
  s.Finish();
  ASSERT_TRUE(s.Saved());

  // Three rows: February, the deleting January row and the new March row. February is unchanged
  // field for field.
  EXPECT_EQ(CountRows(db()), 3);
  EXPECT_NE(s.ID(), february);
  const auto march = LoadD1Record(db(), s.ID());
  ASSERT_TRUE(march);
  EXPECT_EQ(march->MONTH, "3");
  EXPECT_DOUBLE_EQ(march->C21, 900);
  // The saved row has March's 23 days from TypePage3, not the 20 that the template brought.
  EXPECT_EQ(march->C161, "23");
  EXPECT_EQ(*LoadD1Record(db(), february), before);
}

TEST_F(EntrySheetFlowTest, DuplicateWindowCancelsOrEditsTheEnteredRow) {
  const int64_t first = SaveWorkingMonth(2021, 3, "1000");
  auto sheet = NewSheet(2021, 3);
  CInputData& s = *sheet;
  std::vector<DuplicateRow> shown;
  DuplicateChoice answer{DuplicateChoice::kCancel, 0};
  // The duplicate window is replaced by a lambda that records the rows it is shown and returns the
  // answer the test sets.
  s.dialogs().duplicates = [&](const std::vector<DuplicateRow>& rows) {
    shown = rows;
    return answer;
  };
  TypePage1(s);
  // With the Cancel answer, Next stays on page 0.
  s.Next();
  EXPECT_EQ(s.Page(), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].ID, first);
  // Each duplicate row shows the year, month, EGN, kind, correction code, an empty text and the
  // ID.
  EXPECT_EQ(shown[0].texts,
            (std::vector<std::string>{"2021", "3", kEgn, "01", "0", "", std::to_string(first)}));

  // Answering Edit with the id loads that row into the sheet, so the save updates it instead of
  // adding a second row.
  answer = {DuplicateChoice::kEdit, first};
  NextExpecting(s, 1);
  EXPECT_EQ(s.Text(D1Field::kC121), "3");  // the row's values
  NextExpecting(s, 2);
  NextExpecting(s, 3);
  s.SetText(D1Field::kC21, "1100");
  NextExpecting(s, 4);
  s.Finish();
  ASSERT_TRUE(s.Saved());
  EXPECT_EQ(CountRows(db()), 1);
  EXPECT_DOUBLE_EQ(LoadD1Record(db(), first)->C21, 1100);
}

TEST_F(EntrySheetTest, DeletingDeclarationIsSavedFromPage2) {
  // 2016 and 2021 lie on either side of the 2017 change of field 16.
  for (int year : {2016, 2021}) {
    SCOPED_TRACE(year);
    prompter_.messages.clear();
    auto sheet = NewSheet(year, 3);
    CInputData& s = *sheet;
    // Correction 3 makes a deleting declaration. Page 2 ends the form with Finish, and of its
    // fields only the kind (12) stays open.
    s.SetText(D1Field::kCorrection, "3");
    TypePage1(s);
    NextExpecting(s, 1);
    EXPECT_TRUE(s.FinishVisible());
    EXPECT_FALSE(s.NextVisible());
    EXPECT_TRUE(s.State(D1Field::kC12).enabled);
    EXPECT_FALSE(s.State(D1Field::kC121).enabled);
    EXPECT_FALSE(s.State(D1Field::kC14_1).enabled);

    s.Finish();
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0].text, "Клетка 12 трябва да е попълнена");
    EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1");
    EXPECT_EQ(s.Focus(), D1Field::kC12);
    EXPECT_FALSE(s.Closed());

    s.SetText(D1Field::kC12, "1");
    EXPECT_TRUE(s.Leave(D1Field::kC12));
    // A one-digit kind is padded to two digits when the field is left.
    EXPECT_EQ(s.Text(D1Field::kC12), "01");
    s.Finish();
    ASSERT_TRUE(s.Saved());
    const auto row = LoadD1Record(db(), s.ID());
    ASSERT_TRUE(row);
    // The shown code 3 is stored as 8. Field 16 is "0" from 2017 and empty before, while activity
    // fields, day counts and amounts stay blank.
    EXPECT_EQ(row->K_KOR, "8");
    EXPECT_EQ(row->C12, "01");
    EXPECT_EQ(row->C16, year >= 2017 ? "0" : "");
    EXPECT_EQ(row->C121, "");
    EXPECT_EQ(row->C161, "");
    EXPECT_DOUBLE_EQ(row->C21, 0);
    EXPECT_EQ(row->ERROR_C, "");
    EXPECT_EQ(row->SEND, "");
    EXPECT_EQ(LoadD1Person(db(), kEgn)->FAMILY, "ИВАНОВ");
  }
}

// May 2004 uses the four-page form, so its page 4 ends with Finish instead of Next.
TEST_F(EntrySheetTest, FourPageFormOf2004SavesFromPage4) {
  auto sheet = NewSheet(2004, 5);
  CInputData& s = *sheet;
  EXPECT_EQ(s.PageCount(), 4);
  TypePage1(s);
  NextExpecting(s, 1);
  EXPECT_FALSE(s.State(D1Field::kC124).visible);
  EXPECT_TRUE(s.State(D1Field::kC13).visible);
  TypePage2(s);
  NextExpecting(s, 2);
  EXPECT_TRUE(s.State(D1Field::kP1).visible);
  EXPECT_FALSE(s.State(D1Field::kC167).visible);
  TypePage3(s);
  // P1 is visible only on the old form; here it is set to 0 before leaving page 3.
  s.SetText(D1Field::kP1, "0");
  NextExpecting(s, 3);
  EXPECT_TRUE(s.FinishVisible());
  EXPECT_FALSE(s.NextVisible());
  EXPECT_TRUE(s.State(D1Field::kC1801).visible);
  EXPECT_FALSE(s.State(D1Field::kC2221).visible);
  EXPECT_EQ(s.Entries(D1Field::kC2201), (std::vector<std::string>{"14.3", "14.8"}));
  EXPECT_EQ(s.Text(D1Field::kC2201), "");  // two rates: the user chooses
  s.SetText(D1Field::kC2201, "14.8");
  s.SetText(D1Field::kC21, "1000");
  s.Finish();
  ASSERT_TRUE(prompter_.messages.empty()) << prompter_.messages.front().text;
  ASSERT_TRUE(s.Saved());
  const auto row = LoadD1Record(db(), s.ID());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->YEAR, "2004");
  EXPECT_DOUBLE_EQ(row->C2201, 14.8);
  EXPECT_EQ(row->C16, "02188");  // May 2004: 21 working days
  EXPECT_EQ(row->C13, "0");
  // The columns the form of 2004 does not have stay NULL.
  EXPECT_TRUE(db().Scalar("SELECT C29 FROM TARV1 WHERE ID = ?", {s.ID()}).IsNull());
  // C1801_2000, a column of the 2004 form, is written.
  EXPECT_FALSE(db().Scalar("SELECT C1801_2000 FROM TARV1 WHERE ID = ?", {s.ID()}).IsNull());
}

TEST_F(EntrySheetTest, FailedRuleStopsOnItsPageWithItsMessageAndFocus) {
  auto sheet = NewSheet(2021, 3);
  CInputData& s = *sheet;
  s.SetText(D1Field::kIdentifier, kEgn);
  // Next with the family name empty stops on page 0 with one error message and moves the focus to
  // the missing field.
  s.Next();
  EXPECT_EQ(s.Page(), 0);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "Полето 'Фамилия' трябва да е попълнено");
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1");
  EXPECT_EQ(prompter_.messages[0].icon, MessageIcon::kError);
  EXPECT_EQ(s.Focus(), D1Field::kFamily);

  TypePage1(s);
  NextExpecting(s, 1);
  TypePage2(s);
  // Clearing 12.2 after TypePage2 makes page 2 refuse.
  s.SetText(D1Field::kC122, "");
  s.Next();
  EXPECT_EQ(s.Page(), 1);
  EXPECT_EQ(prompter_.messages.back().text, "Клетка 12.2 трябва да е попълнена!");
  EXPECT_EQ(s.Focus(), D1Field::kC122);
  s.SetText(D1Field::kC122, "0111");
  NextExpecting(s, 2);
  TypePage3(s);
  NextExpecting(s, 3);
  s.SetText(D1Field::kC21, "5000");  // above the ceiling of 3400
  s.Next();
  EXPECT_EQ(s.Page(), 3);
  // The refusal names its field and the limit it broke, after the rule's own text.
  EXPECT_EQ(prompter_.messages.back().text,
            "Грешен осигурителен доход\r\n\r\nПоле 21.Осигурителен доход: максималният "
            "осигурителен доход е 3400.00 лв.");
  EXPECT_EQ(s.Focus(), D1Field::kC21);
  EXPECT_EQ(s.Text(D1Field::kC21), "5000");  // the value stays
  // 100 is under the minimum of activity 01, group 3. Only the start of the message is checked,
  // since the amount it names comes from the rule data.
  s.SetText(D1Field::kC21, "100");
  s.Next();
  EXPECT_EQ(s.Page(), 3);
  EXPECT_EQ(prompter_.messages.back().text.rfind(
                "Грешен осигурителен доход\r\n\r\nПоле 21.Осигурителен доход: минималният "
                "осигурителен доход за дейност 01 и група 3 е ",
                0),
            0u)
      << prompter_.messages.back().text;

  // A text that is no amount keeps the focus on its field.
  s.SetText(D1Field::kC21, "12a");
  // Leave returns false for a text that is no amount, and no row has been stored during any of
  // these refusals.
  EXPECT_FALSE(s.Leave(D1Field::kC21));
  EXPECT_EQ(prompter_.messages.back().text,
            "Некоректна стойност на поле 21\r\n\r\nПоле 21.Осигурителен доход");
  EXPECT_EQ(s.Focus(), D1Field::kC21);
  EXPECT_EQ(CountRows(db()), 0);
}

TEST_F(EntrySheetTest, CombinationFailureAsksAndYesSavesWithTheErrorMark) {
  // Kind 01 pays 14.6 without a gross pay (field 29) or 14.8 with one: 14.6 passes page 4,
  // and the pay typed on page 5 makes the combination unknown.
  for (const char* table : {"VT01_202001_1", "VT01_202001_2"}) {
    db().Execute(std::string("UPDATE ") + table + " SET C29 = '0'");
  }
  // Social adds a 14.8 pension rate for kind 01 from period 202001, so page 4 lists two pension
  // rates.
  fx_.Social("202001", "01", {{"C2201", "14.8"}});
  auto sheet = NewSheet(2021, 3);
  CInputData& s = *sheet;
  TypePage1(s);
  s.Next();
  TypePage2(s);
  s.Next();
  TypePage3(s);
  NextExpecting(s, 3);
  EXPECT_EQ(s.Entries(D1Field::kC2201), (std::vector<std::string>{"14.6", "14.8"}));
  s.SetText(D1Field::kC2201, "14.6");
  s.SetText(D1Field::kC21, "1000");
  NextExpecting(s, 4);
  EXPECT_TRUE(s.State(D1Field::kC29).enabled);
  s.SetText(D1Field::kC29, "1000");
  s.SetText(D1Field::kC30, "0");
  s.SetText(D1Field::kC31, "800");
  // The scripted prompter answers No to the question. The sheet stays open, and neither TARV1 nor
  // PEOPLE is written.
  prompter_.answers = {Answer::kNo};
  s.Finish();
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text,
            "Има грешка при Социалните осигуровки\r\n Да се запишат ли все пак?");
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1 - грешка");
  EXPECT_EQ(prompter_.messages[0].buttons, MessageButtons::kYesNo);
  EXPECT_FALSE(s.Closed());
  EXPECT_EQ(CountRows(db()), 0);
  EXPECT_FALSE(LoadD1Person(db(), kEgn));  // nothing stored before the answer

  prompter_.answers = {Answer::kYes};
  s.Finish();
  ASSERT_TRUE(s.Saved());
  // Saving after a failed combination check stores ERROR_C as "1".
  EXPECT_EQ(LoadD1Record(db(), s.ID())->ERROR_C, "1");
}

TEST_F(EntrySheetTest, ForeignPersonOf2016FollowsThePensionFundBox) {
  // Each pass deletes the PEOPLE and TARV1 rows of the earlier pass, so both passes start empty.
  for (bool fund : {true, false}) {
    SCOPED_TRACE(fund);
    db().Execute("DELETE FROM PEOPLE");
    db().Execute("DELETE FROM TARV1");  // no duplicate window
    auto sheet = NewSheet(2016, 4);
    CInputData& s = *sheet;
    EXPECT_EQ(s.Entries(D1Field::kIdentKind).size(), 2u);  // no BULSTAT before 2017
    s.SetText(D1Field::kIdentKind, "ЛНЧ,Служебен номер от ГЪФ");
    EXPECT_TRUE(s.BoxState(SheetBox::kUniversalFund).enabled);
    EXPECT_FALSE(s.State(D1Field::kBirthDay).visible);
    s.SetText(D1Field::kIdentifier, "123456789");  // nine characters do not fit an LNCh
    EXPECT_FALSE(s.Leave(D1Field::kIdentifier));
    EXPECT_EQ(s.Focus(), D1Field::kIdentifier);
    // The nine characters are refused silently: the focus stays and no message is shown.
    EXPECT_TRUE(prompter_.messages.empty());
    s.SetText(D1Field::kIdentifier, "1234567890");
    EXPECT_TRUE(s.Leave(D1Field::kIdentifier));
    s.SetText(D1Field::kFamily, "СМИТ");
    s.SetText(D1Field::kInitials, "ДЖ");
    s.SetBox(SheetBox::kUniversalFund, fund);
    // The fund box decides whether the person counts as born before 1960; a ticked box means not.
    EXPECT_EQ(s.BornBefore1960(), !fund);
    EXPECT_EQ(s.Declaration().born_before_1960, !fund);
    TypeRestAndSave(s, "1000");
    const auto person = LoadD1Person(db(), "1234567890");
    ASSERT_TRUE(person);
    EXPECT_EQ(person->TYPE_IDENT, "1");
    // The stored birth year follows the box, 1960 or 1959, as in PersonOfAnOrdinarySave.
    EXPECT_EQ(person->YEAR_B, fund ? "1960" : "1959");
  }
}

TEST_F(EntrySheetTest, YearAndKindChangesClearWhatNoLongerFits) {
  auto sheet = NewSheet(2021, 3);
  CInputData& s = *sheet;
  ASSERT_EQ(s.Entries(D1Field::kIdentKind).size(), 3u);
  s.SetText(D1Field::kIdentKind, "ФЛ с Булстат");
  s.SetText(D1Field::kIdentifier, "123456789");
  s.SetText(D1Field::kFamily, "ПЕТРОВ");
  // Moving the year to 2016 removes the BULSTAT kind. The kind then falls back to LNCh, and the
  // identifier and family name are cleared.
  s.SetText(D1Field::kYear, "2016");
  EXPECT_EQ(s.Entries(D1Field::kIdentKind).size(), 2u);
  EXPECT_EQ(s.Text(D1Field::kIdentKind), "ЛНЧ,Служебен номер от ГЪФ");
  EXPECT_EQ(s.Text(D1Field::kIdentifier), "");
  EXPECT_EQ(s.Text(D1Field::kFamily), "");

  s.SetText(D1Field::kYear, "2012");
  EXPECT_TRUE(s.State(D1Field::kBirthDay).visible);
  EXPECT_TRUE(s.State(D1Field::kBirthDay).enabled);  // LNCh up to 2014
  EXPECT_EQ(s.GroupCaption(), "За ЛНЧ/Сл.номер");
  s.SetText(D1Field::kIdentifier, "1234567890");
  // Switching to EGN clears a ten-digit number that is not a valid EGN, and it closes the birth
  // fields.
  s.SetText(D1Field::kIdentKind, "ЕГН");  // ten digits, but no valid EGN
  EXPECT_EQ(s.Text(D1Field::kIdentifier), "");
  EXPECT_FALSE(s.State(D1Field::kBirthDay).enabled);
}

TEST_F(EntrySheetTest, UnknownKindOpensThePicker) {
  auto sheet = NewSheet(2021, 3);
  CInputData& s = *sheet;
  TypePage1(s);
  s.Next();
  int asked = 0;
  // The kind picker is called with the sheet's year and month, and here it returns 97.
  s.dialogs().kind = [&](int year, int month) -> std::optional<std::string> {
    ++asked;
    EXPECT_EQ(year, 2021);
    EXPECT_EQ(month, 3);
    return "97";
  };
  // An unknown kind shows one message and then opens the picker once.
  s.SetText(D1Field::kC12, "55");
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Няма такъв код"});
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(s.Text(D1Field::kC12), "97");
  // Kind 97 fixes 12.1 and 15.1.
  EXPECT_EQ(s.Text(D1Field::kC121), "9");
  EXPECT_FALSE(s.State(D1Field::kC121).enabled);
  EXPECT_FALSE(s.State(D1Field::kCode15_1).enabled);
}

}  // namespace
}  // namespace tarv

namespace tarv {
namespace {

TEST_F(EntrySheetTest, OnlyZgvrsPassesPage4BothWays) {
  // ZGVRS = 1 for the employer and a NOT_NULL row with ZGVRS '01' make 12.4 show 1 and the
  // only-ZGVRS box available on page 3.
  db().Execute("UPDATE EMPLOYER SET ZGVRS = 1");
  db().Execute("INSERT INTO NOT_NULL (ZGVRS) VALUES ('01')");
  auto sheet = NewSheet(2021, 3);
  CInputData& s = *sheet;
  TypePage1(s);
  NextExpecting(s, 1);
  EXPECT_EQ(s.Text(D1Field::kC124), "1");
  TypePage2(s);
  NextExpecting(s, 2);
  TypePage3(s);
  ASSERT_TRUE(s.BoxState(SheetBox::kOnlyZgvrs).enabled);
  // Ticking the box zeroes and closes the working-time fields and closes the only-health box. Next
  // then goes straight past page 4.
  s.SetBox(SheetBox::kOnlyZgvrs, true);
  EXPECT_EQ(s.Text(D1Field::kP2), "0");
  EXPECT_EQ(s.Text(D1Field::kC161), "0");
  EXPECT_FALSE(s.State(D1Field::kP2).enabled);
  EXPECT_FALSE(s.BoxState(SheetBox::kOnlyHealth).enabled);
  NextExpecting(s, 4);  // page 4 was passed through with its checks
  // Back from page 5 returns to page 3 (index 2), not to page 4.
  s.Back();
  EXPECT_EQ(s.Page(), 2);
  s.SetBox(SheetBox::kOnlyZgvrs, false);
  EXPECT_TRUE(s.State(D1Field::kP2).enabled);
  NextExpecting(s, 3);  // without the box page 4 waits for the user
}

TEST_F(EntrySheetTest, FailedSaveStoresNothingAndKeepsThePage) {
  auto sheet = NewSheet(2021, 3);
  CInputData& s = *sheet;
  TypePage1(s);
  s.Next();
  TypePage2(s);
  s.Next();
  TypePage3(s);
  s.Next();
  s.SetText(D1Field::kC21, "1000");
  NextExpecting(s, 4);
  s.SetText(D1Field::kC29, "1000");
  s.SetText(D1Field::kC30, "0");
  s.SetText(D1Field::kC31, "800");
  // The person is written first; the declaration's table then refuses the row.
  db().Execute("ALTER TABLE TARV1 RENAME TO TARV1_AWAY");
  s.Finish();
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1");
  EXPECT_EQ(prompter_.messages[0].icon, MessageIcon::kError);
  // The message names the table. The PEOPLE row written before it is gone as well, so person and
  // declaration are saved together or not at all.
  EXPECT_NE(prompter_.messages[0].text.find("TARV1"), std::string::npos);
  EXPECT_FALSE(s.Closed());
  EXPECT_EQ(s.Page(), 4);
  EXPECT_EQ(s.Text(D1Field::kC29), "1000");
  EXPECT_FALSE(LoadD1Person(db(), kEgn));  // rolled back with the declaration

  // With the table renamed back, the same Finish stores both the declaration and the person.
  db().Execute("ALTER TABLE TARV1_AWAY RENAME TO TARV1");
  s.Finish();
  EXPECT_TRUE(s.Saved());
  EXPECT_TRUE(LoadD1Person(db(), kEgn));
}

}  // namespace
}  // namespace tarv

namespace tarv {
namespace {

using test::EntrySheetTest;

// Each page opens on its first field; names are held in capitals; "Отказ" asks only when the
// user entered something, and "Не" keeps the sheet.
TEST_F(EntrySheetTest, PagesOpenOnTheirFirstFieldAndCancelAsksForEnteredData) {
  auto sheet = NewSheet(2021, 3);
  CInputData& s = *sheet;
  // A new sheet opens on the correction field and does not count as edited.
  EXPECT_EQ(s.Focus(), D1Field::kCorrection);
  EXPECT_FALSE(s.Edited());
  s.SetText(D1Field::kIdentifier, kEgn);
  EXPECT_TRUE(s.Leave(D1Field::kIdentifier));
  s.SetText(D1Field::kFamily, "Иванов-petrov");
  s.SetText(D1Field::kInitials, "ип");
  // Names are upper-cased as they are typed, Latin letters included.
  EXPECT_EQ(s.Text(D1Field::kFamily), "ИВАНОВ-PETROV");
  EXPECT_EQ(s.Text(D1Field::kInitials), "ИП");
  s.SetText(D1Field::kFamily, "ИВАНОВ");
  // Page 4 opens on its first open list or amount (17 is closed for this kind).
  const D1Field first[] = {D1Field::kC12, D1Field::kP2, D1Field::kNone, D1Field::kC29};
  for (int page = 1; page <= 4; ++page) {
    NextExpecting(s, page);
    const D1Field focus = s.Focus();
    if (first[page - 1] != D1Field::kNone) {
      EXPECT_EQ(focus, first[page - 1]) << page + 1;
    }
    ASSERT_NE(focus, D1Field::kNone);
    // Each focused field belongs to the page shown, which the field facts count from 1.
    EXPECT_EQ(D1FieldFactsOf(focus)->page, page + 1);
    EXPECT_TRUE(s.State(focus).enabled && s.State(focus).visible);
    s.ClearFocus();
    if (page == 1) TypePage2(s);
    if (page == 2) TypePage3(s);
    if (page == 3) s.SetText(D1Field::kC21, "1000");
  }

  prompter_.answers = {Answer::kNo};
  // Cancel after entries asks a question; No keeps the sheet open and Cancel returns false.
  EXPECT_FALSE(s.Cancel());
  EXPECT_FALSE(s.Closed());
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, kDiscardSheetQuestion);
  EXPECT_EQ(prompter_.messages[0].caption, "ДЕКЛАРАЦИЯ Обр.1");
  EXPECT_EQ(prompter_.messages[0].buttons, MessageButtons::kYesNo);
  prompter_.answers = {Answer::kYes};
  EXPECT_TRUE(s.Cancel());
  EXPECT_TRUE(s.Closed());
  EXPECT_FALSE(s.Saved());
  EXPECT_EQ(CountRows(db()), 0);

  auto untouched = NewSheet(2021, 3);
  // A sheet with nothing entered closes at once, so the count stays at the two questions asked
  // above.
  EXPECT_TRUE(untouched->Cancel());
  EXPECT_EQ(prompter_.messages.size(), 2u);  // closed without a question
}

// The rate lists of page 4 are named beside their numbers under the headings of the year.
TEST_F(EntrySheetTest, RatesAreNamedUnderTheHeadingsOfTheYear) {
  auto sheet = NewSheet(2021, 3);
  // Field names join the field number and the year's label with a point.
  EXPECT_EQ(sheet->FieldName(D1Field::kC2221), "22.2.ТЗПБ");
  EXPECT_EQ(sheet->FieldName(D1Field::kC2211), "22.1.ЗО върху 19 и 21");
  EXPECT_EQ(sheet->FieldName(D1Field::kC21), "21.Осигурителен доход");
  EXPECT_EQ(sheet->RateHeadings()[0], "Размер ос.вноски за соц.осигуряване");
  EXPECT_EQ(sheet->RateHeadings()[2], "За сметка на осигурителя");
  EXPECT_EQ(sheet->RateHeadings()[3], "За сметка на осигуряващия");
  // A 2014 sheet shows the older headings over the same rate columns.
  auto old = NewSheet(2014, 3);
  EXPECT_EQ(old->RateHeadings()[0], "Процент ос.вноски за соц.осигуряване");
  EXPECT_EQ(old->RateHeadings()[3], "За сметка на осиг. лице");
}

}  // namespace
}  // namespace tarv
