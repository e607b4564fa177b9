// The employer chooser: opening, choosing the current employer, header sorting, adding and
// editing through the form, and deleting a profile.
#include "registers/employer_chooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/identifiers.h"
#include "register_fixture.h"
#include "registers/employer_store.h"

namespace tarv {
namespace {

using test::kEikA;
using test::kEikB;
using test::kEikC;
using test::kEikD;
using Rows = std::vector<std::vector<std::string>>;

// Gathers one column's text from every row in displayed order, so a test can compare the list
// order after sorting. It assumes `column` is within each row's width.
std::vector<std::string> Column(const CEmployer& chooser, size_t column) {
  std::vector<std::string> texts;
  for (const auto& row : chooser.rows()) texts.push_back(row[column]);
  return texts;
}

// Scans the EIK column (index 0) and returns the first matching row index, or nullopt when the EIK
// is not listed. The result goes straight to Select, where nullopt means no selection.
std::optional<size_t> RowOf(const CEmployer& chooser, const std::string& eik) {
  for (size_t i = 0; i < chooser.rows().size(); ++i) {
    if (chooser.rows()[i][0] == eik) return i;
  }
  return std::nullopt;
}

// The first scope leaves the fixture's form as it is, so Open reports false after exactly one form
// run. The second scope fills and confirms the form, so Open succeeds and lists the new employer
// as the only row, selected and editable.
TEST(EmployerChooserTest, EmptyRegisterGoesStraightToTheForm) {
  {
    test::RegisterDb r;
    CEmployer chooser(r.db, r.prompter);
    EXPECT_FALSE(chooser.Open(r.screens));  // the form was cancelled: the chooser closes too
    EXPECT_EQ(r.screens.forms_run, 1);
  }
  test::RegisterDb r;
  // On an empty register the form must open in add mode with Delete hidden, since there is no row
  // to delete yet.
  r.screens.form = [&](CAddEmployer& f) {
    EXPECT_EQ(f.mode(), EmployerFormMode::kAdd);
    EXPECT_FALSE(f.delete_visible());
    test::FillValid(f, kEikA);
    return f.Confirm(r.screens);
  };
  CEmployer chooser(r.db, r.prompter);
  EXPECT_TRUE(chooser.Open(r.screens));
  // Each row has four texts: EIK, name, a fund mark and the employer's fund EIK. An employer that
  // is neither a fund nor a member has the last two empty.
  EXPECT_EQ(chooser.rows(), (Rows{{kEikA, "ФИРМА-1 ЕООД", "", ""}}));
  EXPECT_EQ(chooser.selected(), 0u);
  EXPECT_TRUE(chooser.edit_enabled());
}

// Rows come sorted by EIK ascending (kEikB, kEikC, kEikD). kEikD shows "Да" because kEikC names it
// as its fund. kEikC is current, so index 1 is selected, and no form runs because the register is
// not empty.
TEST(EmployerChooserTest, ListsFundsAndMembersAndSelectsTheCurrentEmployer) {
  test::RegisterDb r;
  r.AddEmployer(kEikD, "КАСА");
  r.AddEmployer(kEikC, "ЧЛЕН", kEikD, true);
  r.AddEmployer(kEikB, "ДРУГ", "12");  // not a 9-character fund EIK: no membership shown
  CEmployer chooser(r.db, r.prompter);
  ASSERT_TRUE(chooser.Open(r.screens));
  EXPECT_EQ(r.screens.forms_run, 0);
  EXPECT_EQ(chooser.rows(),
            (Rows{{kEikB, "ДРУГ", "", ""}, {kEikC, "ЧЛЕН", "", kEikD}, {kEikD, "КАСА", "Да", ""}}));
  EXPECT_EQ(chooser.selected(), 1u);
  EXPECT_TRUE(chooser.edit_enabled());
}

// The register starts with two rows marked current, so Choose must also clear rows other than the
// one it replaces.
TEST(EmployerChooserTest, ChoosingLeavesLastOnExactlyOneRow) {
  test::RegisterDb r;
  r.AddEmployer(kEikB, "Б", Variant(), true);
  r.AddEmployer(kEikC, "В", Variant(), true);  // a damaged register with two current rows
  r.AddEmployer(kEikD, "Г");
  CEmployer chooser(r.db, r.prompter);
  ASSERT_TRUE(chooser.Open(r.screens));

  // With no selection, Choose fails and shows kNoEmployerChosenMessage as the only prompt.
  chooser.Select(std::nullopt);
  EXPECT_FALSE(chooser.Choose());
  EXPECT_EQ(r.prompter.Texts(), std::vector<std::string>{kNoEmployerChosenMessage});

  // After choosing kEikD, exactly one row has nonzero LAST, and that row holds -1, which is how
  // the table stores true. LoadCurrentEmployer then returns the chosen EIK.
  chooser.Select(RowOf(chooser, kEikD));
  EXPECT_TRUE(chooser.Choose());
  EXPECT_EQ(r.Count("SELECT COUNT(*) FROM EMPLOYER WHERE LAST <> 0"), 1);
  EXPECT_EQ(r.Count("SELECT LAST FROM EMPLOYER WHERE EIK = ?", {kEikD}), -1);
  EXPECT_EQ(LoadCurrentEmployer(r.db).EIK, kEikD);
}

// The list opens sorted on column 0 ascending. EIKs compare as text, so "1000000000" comes first.
TEST(EmployerChooserTest, HeaderSortingRemembersColumnAndDirection) {
  test::RegisterDb r;
  r.AddEmployer(kEikB, "БЕТА");
  r.AddEmployer(kEikC, "АЛФА", kEikD);
  r.AddEmployer(kEikD, "ВИТА", Variant(), true);
  r.AddEmployer("1000000000", "ГАМА");  // a 10-digit EIK sorts as text: before "111111113"
  CEmployer chooser(r.db, r.prompter);
  ASSERT_TRUE(chooser.Open(r.screens));
  EXPECT_EQ(Column(chooser, 0), (std::vector<std::string>{"1000000000", kEikB, kEikC, kEikD}));

  struct Click {
    int column;
    std::vector<std::string> names;  // the order of the rows by their names afterwards
    bool ascending;
  };
  // Traced: the first click hits the already sorted column 0 and flips it to descending (kEikD,
  // kEikC, kEikB, "1000000000"). A click on a different column always starts ascending. Column 2
  // puts "" before "Да"; only kEikD is a fund, so ВИТА goes last, and the other three keep the
  // descending order of the previous click. So the sort is stable.
  const std::vector<Click> clicks = {
      {0, {"ВИТА", "АЛФА", "БЕТА", "ГАМА"}, false},  // the first click reverses the first column
      {1, {"АЛФА", "БЕТА", "ВИТА", "ГАМА"}, true},   // another column: ascending
      {1, {"ГАМА", "ВИТА", "БЕТА", "АЛФА"}, false},  // the same column again: reversed
      {2, {"ГАМА", "БЕТА", "АЛФА", "ВИТА"}, true},   // "" before "Да", ties keep their order
      {0, {"ГАМА", "БЕТА", "АЛФА", "ВИТА"}, true},
  };
  for (const Click& c : clicks) {
    // Labels any failure inside the loop with the clicked column.
    SCOPED_TRACE(c.column);
    chooser.ClickHeader(c.column);
    EXPECT_EQ(Column(chooser, 1), c.names);
    EXPECT_EQ(chooser.sort().column(), c.column);
    EXPECT_EQ(chooser.sort().ascending(), c.ascending);
    // The selection stays on the current employer's row.
    ASSERT_TRUE(chooser.selected());
    EXPECT_EQ(chooser.rows()[*chooser.selected()][0], kEikD);
  }

  // The order stays when the list is filled again, after an addition and on the next opening.
  chooser.ClickHeader(1);
  // Column 1 was already active with ascending order, so two clicks leave it descending. The
  // assertion guards that precondition for the checks below.
  chooser.ClickHeader(1);
  ASSERT_FALSE(chooser.sort().ascending());
  r.screens.form = [&](CAddEmployer& f) {
    test::FillValid(f, kEikA);
    f.SetText(EmployerField::kName, "ДЕЛТА");
    return f.Confirm(r.screens);
  };
  // AddEmployer refills the list in the remembered order and selects the new row. Reopening keeps
  // that order but selects kEikD again, because adding does not make the new employer current.
  ASSERT_TRUE(chooser.AddEmployer(r.screens));
  const std::vector<std::string> descending = {"ДЕЛТА", "ГАМА", "ВИТА", "БЕТА", "АЛФА"};
  EXPECT_EQ(Column(chooser, 1), descending);
  EXPECT_EQ(chooser.rows()[*chooser.selected()][0], kEikA);
  ASSERT_TRUE(chooser.Open(r.screens));
  EXPECT_EQ(Column(chooser, 1), descending);
  EXPECT_EQ(chooser.rows()[*chooser.selected()][0], kEikD);
}

// SetZgvrs and SetTrZl take choice indexes. The expected row shows index 1 stored as "1" and index
// 2 as "0.6". SetMember returning true is required before the fund EIK is set.
TEST(EmployerChooserTest, AddingStoresEveryColumnWithTheRepresentative) {
  test::RegisterDb r;
  r.AddEmployer(kEikB, "ТЕКУЩ", Variant(), true);
  r.AddEmployer(kEikD, "КАСА");
  r.screens.form = [&](CAddEmployer& f) {
    test::FillValid(f, kEikA);
    f.SetText(EmployerField::kRepresentativeId, "7501010010");
    f.SetText(EmployerField::kRepresentativeName, "ИВАН ПЕТРОВ");
    f.SetZgvrs(1);
    f.SetTrZl(2);
    EXPECT_TRUE(f.SetMember(true));
    f.SetText(EmployerField::kFundEIK, kEikD);
    return f.Confirm(r.screens);
  };
  CEmployer chooser(r.db, r.prompter);
  ASSERT_TRUE(chooser.Open(r.screens));
  ASSERT_TRUE(chooser.AddEmployer(r.screens));
  // A valid addition shows no prompt at all.
  EXPECT_TRUE(r.prompter.messages.empty());

  Recordset rs = r.db.Query("SELECT * FROM EMPLOYER WHERE EIK = ?", {kEikA});
  ASSERT_FALSE(rs.IsEOF());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"NAME", "ФИРМА-1 ЕООД"},
      {"CITY", "СОФИЯ"},
      {"PKOD", "1000"},
      {"ADDRES", "УЛ. ВИТОША № 5/IV"},
      {"EMAIL", "office@firma.bg"},
      {"PHONE", "029876543"},
      {"MOBIL", "0888123456"},
      {"REPRESANT_EGN", "7501010010"},
      {"REPRESANT_NAME", "ИВАН ПЕТРОВ"},
      {"ZGVRS", "1"},
      {"TR_ZL", "0.6"},
      {"OK", kEikD},
  };
  // Streams the column name into any failure, so a mismatch says which field differs.
  for (const auto& [column, value] : expected) EXPECT_EQ(rs.Text(column), value) << column;
  // The added employer is not made current; the previous current row keeps LAST.
  EXPECT_FALSE(rs.YesNo("LAST"));
  EXPECT_EQ(chooser.rows()[*chooser.selected()][0], kEikA);
  // The fund now shows as one.
  EXPECT_EQ(chooser.rows()[*RowOf(chooser, kEikD)][2], "Да");
}

// The callback confirms the form and only then inserts the same EIK directly. The chooser must
// therefore detect the clash when it saves, not when the form validates. AddEmployer still returns
// true, shows kEmployerEikExistsMessage once, and leaves the other row as it is.
TEST(EmployerChooserTest, AddingRefusesAnEikThatExistsByNow) {
  test::RegisterDb r;
  r.AddEmployer(kEikB, "ТЕКУЩ");
  r.screens.form = [&](CAddEmployer& f) {
    test::FillValid(f, kEikA);
    const bool confirmed = f.Confirm(r.screens);
    r.AddEmployer(kEikA, "ДРУГА");
    return confirmed;
  };
  CEmployer chooser(r.db, r.prompter);
  ASSERT_TRUE(chooser.Open(r.screens));
  EXPECT_TRUE(chooser.AddEmployer(r.screens));
  EXPECT_EQ(r.prompter.Texts(), std::vector<std::string>{std::string(kEmployerEikExistsMessage)});
  EXPECT_EQ(r.Count("SELECT COUNT(*) FROM EMPLOYER WHERE EIK = ?", {kEikA}), 1);
  EXPECT_EQ(r.Text("SELECT NAME FROM EMPLOYER WHERE EIK = ?", {kEikA}), "ДРУГА");
}

// One dated activity table (202101) holds the single code "07", and the picker always takes its
// first entry. The form selects the 2024 activity row, edits it, and then changes the EIK. The
// stored codes must be keyed by the EIK at save time (kEikC).
TEST(EmployerChooserTest, ActivitiesChosenWhileAddingFollowTheFinalEik) {
  test::RegisterDb r;
  r.db.Execute("INSERT INTO DATEOFCHANGES (C123) VALUES ('202101')");
  test::CreateDatedTable(r.db, "CELL123_202101");
  r.db.Execute("INSERT INTO CELL123_202101 (C123, NAME) VALUES ('07', 'СЕДМА')");
  r.AddEmployer(kEikB, "ТЕКУЩ");
  r.screens.picker = [](CAddPNID& p) {
    p.Select(0);
    return p.Confirm();
  };
  r.screens.form = [&](CAddEmployer& f) {
    test::FillValid(f, kEikA);
    f.SelectActivity(2024 - kFirstActivityYear);
    f.EditActivity(r.screens);
    f.SetText(EmployerField::kEIK, kEikC);  // the EIK corrected after the choice
    return f.Confirm(r.screens);
  };
  CEmployer chooser(r.db, r.prompter);
  ASSERT_TRUE(chooser.Open(r.screens));
  ASSERT_TRUE(chooser.AddEmployer(r.screens));
  EXPECT_EQ(LoadActivityCodes(r.db, kEikC),
            (std::vector<std::pair<std::string, std::string>>{{"2024", "07"}}));
}

// The first callback returns false without confirming, so the new name never reaches the table.
// The second confirms, so the name changes both in the table and in the list. LAST stays -1, so
// editing keeps the employer current.
TEST(EmployerChooserTest, EditingRewritesTheRowAndCancellingKeepsIt) {
  test::RegisterDb r;
  r.AddEmployer(kEikB, "СТАРО", Variant(), true);
  CEmployer chooser(r.db, r.prompter);
  ASSERT_TRUE(chooser.Open(r.screens));
  r.screens.form = [&](CAddEmployer& f) {
    EXPECT_EQ(f.mode(), EmployerFormMode::kEdit);
    test::FillValid(f, "");
    f.SetText(EmployerField::kName, "НОВО");
    return false;
  };
  chooser.EditEmployer(r.screens);
  EXPECT_EQ(r.Text("SELECT NAME FROM EMPLOYER WHERE EIK = ?", {kEikB}), "СТАРО");
  r.screens.form = [&](CAddEmployer& f) {
    test::FillValid(f, "");
    f.SetText(EmployerField::kName, "НОВО");
    return f.Confirm(r.screens);
  };
  chooser.EditEmployer(r.screens);
  EXPECT_EQ(r.Text("SELECT NAME FROM EMPLOYER WHERE EIK = ?", {kEikB}), "НОВО");
  EXPECT_EQ(chooser.rows(), (Rows{{kEikB, "НОВО", "", ""}}));
  EXPECT_EQ(r.Count("SELECT LAST FROM EMPLOYER WHERE EIK = ?", {kEikB}), -1);
}

// A fund F (kEikD) with two members, statements, declarations and payments, next to another
// employer (kEikB) whose data must survive.
struct ProfileFixture : test::RegisterDb {
  // Sets up a fund kEikD with members kEikC and kEikA (kEikA is current) and kEikB with an empty
  // fund. kEikD and kEikB each get one statement with two DETAILS1 rows and one DETAILS6 row, one
  // row in each EIK table, and one PNOID row.
  ProfileFixture() {
    AddEmployer(kEikD, "КАСА");
    AddEmployer(kEikC, "ЧЛЕН", kEikD);
    AddEmployer(kEikA, "ЧЛЕН 2", kEikD, true);
    AddEmployer(kEikB, "ДРУГ", "");
    for (const char* eik : {kEikD, kEikB}) {
      db.Execute("INSERT INTO CHL73 (EIK, YEAR_D) VALUES (?, '2024')", {eik});
      // The statement's row id links its detail rows through ID_P. This is how the tests tell
      // which details belong to whom.
      const int64_t id = db.LastInsertRowId();
      db.Execute("INSERT INTO CHL73_DETAILS1 (ID_P, POR) VALUES (?, 1), (?, 2)", {id, id});
      db.Execute("INSERT INTO CHL73_DETAILS6 (ID_P) VALUES (?)", {id});
      for (const char* table : {"TARV1", "TARV3", "TARV6", "CHL47", "EMPLOYER_73"}) {
        db.Execute("INSERT INTO " + std::string(table) + " (EIK) VALUES (?)", {eik});
      }
      db.Execute("INSERT INTO PNOID (EIK, YEAR, PNOID) VALUES (?, '2024', '01')", {eik});
    }
    db.Execute("INSERT INTO PAYMENTS_OK (ID, OK) VALUES (1, ?)", {kEikD});
    db.Execute("INSERT INTO DISTRIBUTION (ID_PAYMENT, EIK) VALUES (1, ?)", {kEikC});
    db.Execute("INSERT INTO CHL736_EMPL (ID_D, C01) VALUES (1, ?)", {kEikD});
  }

  // Counts a table's rows for one EIK. Table names come only from fixed literals in these tests.
  int64_t Rows(const std::string& table, const std::string& eik) {
    return Count("SELECT COUNT(*) FROM " + table + " WHERE EIK = ?", {eik});
  }
  // Counts every row in a table, for detail tables that have no EIK column.
  int64_t Details(const std::string& table) { return Count("SELECT COUNT(*) FROM " + table); }

  // Opens the chooser, edits `eik` and presses "Изтрий" in its form.
  void DeleteThroughTheChooser(const std::string& eik, bool* fund_seen = nullptr) {
    CEmployer chooser(db, prompter);
    ASSERT_TRUE(chooser.Open(screens));
    chooser.Select(RowOf(chooser, eik));
    // The callback records whether the form saw a fund and presses Delete. The question's answer
    // comes from prompter.answers, and the callback always returns false.
    screens.form = [&](CAddEmployer& f) {
      if (fund_seen) *fund_seen = f.is_fund();
      EXPECT_TRUE(f.delete_visible());
      f.Delete();
      return false;  // the form closes as cancelled whatever the answer
    };
    chooser.EditEmployer(screens);
    // Captures the refilled list after the form closes, to show whether the deleted row left it.
    rows_after = chooser.rows();
  }

  std::vector<std::vector<std::string>> rows_after;
};

// Answering yes to the single Yes/No question removes every kEikD row from the listed tables, and
// its statement's details leave kEikB's two and one. The three rows with empty OK are both former
// members plus kEikB. The list drops from four rows to three.
TEST(EmployerDeleteTest, DeletingAFundUnlinksItsMembersAndRemovesItsProfile) {
  ProfileFixture fx;
  fx.prompter.answers = {Answer::kYes};
  bool fund = false;
  fx.DeleteThroughTheChooser(kEikD, &fund);
  EXPECT_TRUE(fund);
  ASSERT_EQ(fx.prompter.messages.size(), 1u);
  EXPECT_EQ(fx.prompter.messages[0].text, kDeleteFundQuestion);
  EXPECT_EQ(fx.prompter.messages[0].caption, kDeleteEmployerCaption);
  EXPECT_EQ(fx.prompter.messages[0].buttons, MessageButtons::kYesNo);

  for (const char* table : {"EMPLOYER", "CHL73", "TARV1", "TARV3", "TARV6", "PNOID"}) {
    EXPECT_EQ(fx.Rows(table, kEikD), 0) << table;
    EXPECT_EQ(fx.Rows(table, kEikB), 1) << table;
  }
  EXPECT_EQ(fx.Details("CHL73_DETAILS1"), 2);  // the other employer's two rows
  EXPECT_EQ(fx.Details("CHL73_DETAILS6"), 1);
  // The members stay, without their fund; the fund's payment loses its key but stays.
  EXPECT_EQ(fx.Count("SELECT COUNT(*) FROM EMPLOYER WHERE OK = ''"), 3);
  EXPECT_EQ(fx.Text("SELECT OK FROM PAYMENTS_OK WHERE ID = 1"), "");
  // Untouched.
  EXPECT_EQ(fx.Rows("CHL47", kEikD), 1);
  EXPECT_EQ(fx.Rows("EMPLOYER_73", kEikD), 1);
  EXPECT_EQ(fx.Details("CHL736_EMPL"), 1);
  EXPECT_EQ(fx.Details("DISTRIBUTION"), 1);
  EXPECT_EQ(fx.rows_after.size(), 3u);
}

// Answering no to the employer question removes nothing, so all four detail rows remain. Deleting
// the member kEikC leaves kEikA still linked to the fund.
TEST(EmployerDeleteTest, DeletingAnEmployerAsksItsOwnQuestionAndNoKeepsEverything) {
  {
    ProfileFixture fx;
    fx.prompter.answers = {Answer::kNo};
    fx.DeleteThroughTheChooser(kEikB);
    EXPECT_EQ(fx.prompter.Texts(), std::vector<std::string>{kDeleteEmployerQuestion});
    EXPECT_EQ(fx.Rows("EMPLOYER", kEikB), 1);
    EXPECT_EQ(fx.Details("CHL73_DETAILS1"), 4);
  }
  ProfileFixture fx;
  fx.prompter.answers = {Answer::kYes};
  fx.DeleteThroughTheChooser(kEikC);  // a member: its fund keeps its other member
  EXPECT_EQ(fx.Rows("EMPLOYER", kEikC), 0);
  EXPECT_EQ(fx.Count("SELECT COUNT(*) FROM EMPLOYER WHERE OK = ?", {kEikD}), 1);
}

TEST(EmployerDeleteTest, AFailingStatementUndoesTheWholeDeletion) {
  ProfileFixture fx;
  // The deletion runs as one transaction. The failure shows a second, error-icon prompt naming the
  // table, and rolls back all earlier steps: the fund row, both member links, the statement, its
  // details, the TARV1 row and the payment key. The list still has four rows.
  fx.db.Execute("DROP TABLE TARV6");  // the ninth statement fails
  fx.prompter.answers = {Answer::kYes};
  fx.DeleteThroughTheChooser(kEikD);
  ASSERT_EQ(fx.prompter.messages.size(), 2u);
  EXPECT_NE(fx.prompter.messages[1].text.find("TARV6"), std::string::npos);
  EXPECT_EQ(fx.prompter.messages[1].icon, MessageIcon::kError);
  EXPECT_EQ(fx.Rows("EMPLOYER", kEikD), 1);
  EXPECT_EQ(fx.Count("SELECT COUNT(*) FROM EMPLOYER WHERE OK = ?", {kEikD}), 2);
  EXPECT_EQ(fx.Rows("CHL73", kEikD), 1);
  EXPECT_EQ(fx.Details("CHL73_DETAILS1"), 4);
  EXPECT_EQ(fx.Rows("TARV1", kEikD), 1);
  EXPECT_EQ(fx.Text("SELECT OK FROM PAYMENTS_OK WHERE ID = 1"), kEikD);
  EXPECT_EQ(fx.rows_after.size(), 4u);
}

}  // namespace
}  // namespace tarv
