// The employer form: its refusals in order, the fund membership with its nested form, the input
// rules, what it stores, and the activity codes written per year through the picker.
#include "registers/employer_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "checks/characters.h"
#include "checks/identifiers.h"
#include "register_fixture.h"
#include "registers/activity_picker.h"
#include "registers/employer_store.h"

namespace tarv {
namespace {

using test::kEikA;
using test::kEikB;
using test::kEikC;
using test::kEikD;

// Builds n back-to-back copies of s, and an empty string when n is zero or less. Repeat("Ф", 51)
// gives 51 letters, one more than the 50 that AcceptsWhatTheRulesAllow shows the name still takes.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// One row of the refusal table: a label for SCOPED_TRACE, a change applied to an otherwise valid
// form, the single message Confirm must show, and the field that must take focus afterwards.
struct Refusal {
  const char* what;
  std::function<void(CAddEmployer&)> spoil;
  std::string message;
  EmployerField focus;
};

// Wraps SetText so each table lambda fits on one line. It discards the filtered text that SetText
// returns.
void Set(CAddEmployer& f, EmployerField field, const std::string& text) { f.SetText(field, text); }

// Returns a change that ticks membership and then types the fund EIK. Because the lambda returns
// void, ASSERT_TRUE is allowed here. A failure ends only the lambda, so the fund field stays unset
// while the loop goes on.
std::function<void(CAddEmployer&)> Member(const std::string& fund) {
  return [fund](CAddEmployer& f) {
    ASSERT_TRUE(f.SetMember(true));
    f.SetText(EmployerField::kFundEIK, fund);
  };
}

// Each case starts from a fully valid form for kEikA and breaks exactly one rule. Confirm must
// then refuse with that rule's message alone, as an error under the main caption, and leave focus
// on the broken field.
TEST(EmployerFormTest, EveryRefusalShowsItsMessageAndFocusesItsField) {
  using F = EmployerField;
  const std::vector<Refusal> cases = {
      {"empty EIK", [](auto& f) { Set(f, F::kEIK, ""); }, std::string(kEmployerEikLengthMessage),
       F::kEIK},
      {"EIK of 5 digits", [](auto& f) { Set(f, F::kEIK, "12345"); },
       std::string(kEmployerEikLengthMessage), F::kEIK},
      {"EIK with a wrong check digit", [](auto& f) { Set(f, F::kEIK, test::kEikWrongDigit); },
       std::string(kWrongEikMessage), F::kEIK},
      {"EIK already registered", [](auto& f) { Set(f, F::kEIK, kEikB); },
       std::string(kEmployerEikExistsMessage), F::kEIK},
      {"name empty", [](auto& f) { Set(f, F::kName, ""); }, kNameEmptyMessage, F::kName},
      {"name of 51 characters", [](auto& f) { Set(f, F::kName, Repeat("Ф", 51)); },
       kNameTooLongMessage, F::kName},
      {"name with a comma", [](auto& f) { Set(f, F::kName, "ФИРМА, ООД"); },
       std::string(kEmployerNameCharsMessage), F::kName},
      {"settlement empty", [](auto& f) { Set(f, F::kCity, ""); }, kCityEmptyMessage, F::kCity},
      {"settlement with a digit", [](auto& f) { Set(f, F::kCity, "СОФИЯ 1"); },
       std::string(kSettlementCharsMessage), F::kCity},
      {"postcode of 3 digits", [](auto& f) { Set(f, F::kPkod, "100"); }, kPkodShortMessage,
       F::kPkod},
      {"address empty", [](auto& f) { Set(f, F::kAddress, ""); }, kAddressEmptyMessage,
       F::kAddress},
      {"address with a comma", [](auto& f) { Set(f, F::kAddress, "УЛ. ВИТОША, 5"); },
       std::string(kAddressCharsMessage), F::kAddress},
      {"e-mail of 51 characters", [](auto& f) { Set(f, F::kEmail, Repeat("a", 51)); },
       kEmailTooLongMessage, F::kEmail},
      {"telephone of 21 digits", [](auto& f) { Set(f, F::kPhone, Repeat("1", 21)); },
       kPhoneTooLongMessage, F::kPhone},
      {"GSM of 21 digits", [](auto& f) { Set(f, F::kMobil, Repeat("1", 21)); },
       kMobilTooLongMessage, F::kMobil},
      {"representative of 9 digits", [](auto& f) { Set(f, F::kRepresentativeId, "750101001"); },
       std::string(kRepresentativeLengthMessage), F::kRepresentativeId},
      {"representative with a letter", [](auto& f) { Set(f, F::kRepresentativeId, "75010100А0"); },
       std::string(kRepresentativeDigitsMessage), F::kRepresentativeId},
      {"fund with the employer's own EIK", Member(kEikA), kFundSameAsEmployerMessage, F::kFundEIK},
      {"fund of 8 digits", Member("12345678"), kFundEikLengthMessage, F::kFundEIK},
      {"fund with a wrong check digit", Member(test::kEikWrongDigit), kWrongFundEikMessage,
       F::kFundEIK},
      {"fund that is a member itself", Member(kEikC), kFundIsMemberMessage, F::kFundEIK},
      {"fund that is the current employer", Member(kEikB), kCurrentCannotBeFundMessage,
       F::kFundEIK},
  };
  // A fresh RegisterDb for every case, so no prompter messages, screen counters or rows carry over
  // from one case to the next.
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    test::RegisterDb r;
    // The seed rows make the database-dependent refusals reachable. kEikB is registered and
    // flagged as the current employer, kEikC is a member of fund kEikD, and kEikD is a plain
    // employer.
    r.AddEmployer(kEikB, "ТЕКУЩ", Variant(), true);
    r.AddEmployer(kEikC, "ЧЛЕН", kEikD);
    r.AddEmployer(kEikD, "КАСА");
    CAddEmployer form(r.db, r.prompter, EmployerFormMode::kAdd);
    ASSERT_TRUE(form.Open());
    test::FillValid(form, kEikA);
    // The change is applied after FillValid so it overwrites just one valid field.
    c.spoil(form);
    EXPECT_FALSE(form.Confirm(r.screens));
    // ASSERT rather than EXPECT, because messages[0] is read next. A single text also shows that
    // Confirm stops at the first refusal instead of reporting several.
    ASSERT_EQ(r.prompter.Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(r.prompter.messages[0].caption, kMainCaption);
    EXPECT_EQ(r.prompter.messages[0].icon, MessageIcon::kError);
    EXPECT_EQ(form.focus(), c.focus);
    // No nested form may run on a refusal. The unknown-fund form is only reached once every check
    // has passed.
    EXPECT_EQ(r.screens.forms_run, 0);
    // Still only the three seeded rows, so a refused Confirm writes nothing.
    EXPECT_EQ(r.Count("SELECT COUNT(*) FROM EMPLOYER"), 3);
  }
}

// The boundary cases on the accepting side. A 50-character name passes where 51 is refused, and an
// empty representative passes where 9 digits are refused. The e-mail is checked only for length.
TEST(EmployerFormTest, AcceptsWhatTheRulesAllow) {
  struct Case {
    const char* what;
    EmployerField field;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"10-digit EIK that is no valid EGN", EmployerField::kEIK, "1234567890"},
      {"13-digit EIK", EmployerField::kEIK, "1234567860001"},
      {"address with №, / and Roman numerals", EmployerField::kAddress, "УЛ. ВИТОША № 5/XIV"},
      {"e-mail checked for length only", EmployerField::kEmail, "не е адрес"},
      {"name of 50 characters", EmployerField::kName, Repeat("Ф", 50)},
      {"empty representative", EmployerField::kRepresentativeId, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::RegisterDb r;
    CAddEmployer form(r.db, r.prompter, EmployerFormMode::kAdd);
    ASSERT_TRUE(form.Open());
    test::FillValid(form, kEikA);
    form.SetText(c.field, c.text);
    EXPECT_TRUE(form.Confirm(r.screens));
    // gtest evaluates the streamed operand only when the expectation fails. By then messages is
    // non-empty, so front() is valid.
    EXPECT_TRUE(r.prompter.messages.empty()) << r.prompter.Texts().front();
  }
}

TEST(EmployerFormTest, DuplicateEikIsRefusedOnLeavingTheFieldWhenAdding) {
  test::RegisterDb r;
  r.AddEmployer(kEikB, "ТЕКУЩ");
  CAddEmployer add(r.db, r.prompter, EmployerFormMode::kAdd);
  ASSERT_TRUE(add.Open());
  add.SetText(EmployerField::kEIK, kEikB);
  // Called with false, the check still looks up the register, so a duplicate is refused before
  // Confirm is reached.
  EXPECT_FALSE(add.CheckEik(false));
  EXPECT_EQ(r.prompter.Texts(), std::vector<std::string>{std::string(kEmployerEikExistsMessage)});
  // An empty field passes while typing; editing keeps the registered EIK.
  add.SetText(EmployerField::kEIK, "");
  EXPECT_TRUE(add.CheckEik(false));
  // An edit form is built around a record whose EIK already exists. Its own EIK must therefore not
  // count as a duplicate.
  Employer existing;
  existing.EIK = kEikB;
  CAddEmployer edit(r.db, r.prompter, EmployerFormMode::kEdit, existing);
  ASSERT_TRUE(edit.Open());
  EXPECT_TRUE(edit.CheckEik(true));
  // Still the one message from the duplicate. The empty-field check and the edit-mode check added
  // none.
  EXPECT_EQ(r.prompter.messages.size(), 1u);
}

// SetMember returns the box's state after the request. Ticking or clearing is refused, leaving the
// box unchanged, while the EIK fails its check. Meanwhile the fund EIK field is enabled only while
// the box is ticked.
TEST(EmployerFormTest, MembershipBoxFollowsTheEikCheck) {
  test::RegisterDb r;
  CAddEmployer form(r.db, r.prompter, EmployerFormMode::kAdd);
  ASSERT_TRUE(form.Open());
  form.SetText(EmployerField::kEIK, "12345");
  EXPECT_FALSE(form.SetMember(true));
  EXPECT_FALSE(form.fund_eik_enabled());
  EXPECT_EQ(r.prompter.Texts(), std::vector<std::string>{std::string(kEmployerEikLengthMessage)});
  EXPECT_EQ(form.focus(), EmployerField::kEIK);
  form.SetText(EmployerField::kEIK, kEikA);
  EXPECT_TRUE(form.SetMember(true));
  EXPECT_TRUE(form.fund_eik_enabled());
  // Clearing is checked too: with a bad EIK the box stays ticked.
  form.SetText(EmployerField::kEIK, "12345");
  // The clear is refused because the EIK is bad again, so the box reports true (still ticked).
  EXPECT_TRUE(form.SetMember(false));
  form.SetText(EmployerField::kEIK, kEikA);
  EXPECT_FALSE(form.SetMember(false));
  EXPECT_FALSE(form.fund_eik_enabled());
}

// An unknown fund is registered through a nested form when the user agrees.
TEST(EmployerFormTest, UnknownFundIsAddedThroughANestedForm) {
  // An EIK that passes the fund checks but is absent from the empty database. Confirm therefore
  // reaches the unknown-fund question instead of a refusal.
  const std::string fund = "400000004";
  enum class Outcome { kNo, kYesCancelled, kYesConfirmed };
  for (Outcome outcome : {Outcome::kNo, Outcome::kYesCancelled, Outcome::kYesConfirmed}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    test::RegisterDb r;
    // One queued answer, consumed by the yes/no question. The nested form's own Confirm must need
    // none.
    r.prompter.answers = {outcome == Outcome::kNo ? Answer::kNo : Answer::kYes};
    // The nested form opens in fund mode. Its EIK is prefilled with the typed fund and locked, and
    // membership and delete are hidden. Returning false plays the user cancelling it.
    r.screens.form = [&](CAddEmployer& nested) {
      EXPECT_EQ(nested.mode(), EmployerFormMode::kFund);
      EXPECT_EQ(nested.Text(EmployerField::kEIK), fund);
      EXPECT_TRUE(nested.eik_read_only());
      EXPECT_FALSE(nested.membership_visible());
      EXPECT_FALSE(nested.delete_visible());
      if (outcome == Outcome::kYesCancelled) return false;
      test::FillValid(nested, fund);
      nested.SetText(EmployerField::kName, "КАСА");
      // The nested form is confirmed through the same screens and database, so a successful return
      // has already stored the fund row.
      return nested.Confirm(r.screens);
    };
    CAddEmployer form(r.db, r.prompter, EmployerFormMode::kAdd);
    ASSERT_TRUE(form.Open());
    test::FillValid(form, kEikA);
    ASSERT_TRUE(form.SetMember(true));
    form.SetText(EmployerField::kFundEIK, fund);

    const bool confirmed = form.Confirm(r.screens);
    // Exactly one message, the question, so the nested Confirm raised no error of its own.
    ASSERT_EQ(r.prompter.messages.size(), 1u);
    EXPECT_EQ(r.prompter.messages[0].text, kUnknownFundQuestion);
    EXPECT_EQ(r.prompter.messages[0].buttons, MessageButtons::kYesNo);
    // The nested form runs only after a yes. A no returns straight to the outer form.
    EXPECT_EQ(r.screens.forms_run, outcome == Outcome::kNo ? 0 : 1);
    // The outer Confirm succeeds only when the nested form was confirmed. Declining or cancelling
    // both count as refusals.
    EXPECT_EQ(confirmed, outcome == Outcome::kYesConfirmed);
    if (outcome == Outcome::kYesConfirmed) {
      EXPECT_EQ(r.Text("SELECT NAME FROM EMPLOYER WHERE EIK = ?", {fund}), "КАСА");
      // The new fund is stored with an empty OK, as a fund that belongs to no fund itself.
      EXPECT_EQ(r.Text("SELECT OK FROM EMPLOYER WHERE EIK = ?", {fund}), "");
      EXPECT_EQ(form.Record().OK, fund);
    } else {
      // On a no or a cancel, neither the fund nor the employer is stored, and focus goes back to
      // the fund EIK so the user can correct it.
      EXPECT_EQ(r.Count("SELECT COUNT(*) FROM EMPLOYER"), 0);
      EXPECT_EQ(form.focus(), EmployerField::kFundEIK);
    }
  }
}

// SetText returns what the field keeps after its input filter. EIK, postcode and GSM keep digits
// only, so "+359 888" becomes "359888". Name and address are upper-cased, Cyrillic ё and Latin
// letters included. E-mail and representative name keep their case. The form is never opened, so
// the filters already work on a form that has only been constructed.
TEST(EmployerFormTest, InputRulesOfTheFields) {
  test::RegisterDb r;
  CAddEmployer form(r.db, r.prompter, EmployerFormMode::kAdd);
  EXPECT_EQ(form.SetText(EmployerField::kEIK, "12a3 4"), "1234");
  EXPECT_EQ(form.SetText(EmployerField::kPkod, "1-000"), "1000");
  EXPECT_EQ(form.SetText(EmployerField::kMobil, "+359 888"), "359888");
  EXPECT_EQ(form.SetText(EmployerField::kName, "фирма ёж abc"), "ФИРМА ЁЖ ABC");
  EXPECT_EQ(form.SetText(EmployerField::kAddress, "ул. xiv"), "УЛ. XIV");
  EXPECT_EQ(form.SetText(EmployerField::kEmail, "Office@Firma.bg"), "Office@Firma.bg");
  EXPECT_EQ(form.SetText(EmployerField::kRepresentativeName, "иван"), "иван");
  // Fields that hold no text take none and leave the others alone.
  form.SetText(EmployerField::kFundEIK, kEikD);
  EXPECT_EQ(form.SetText(EmployerField::kZgvrs, "1"), "");
  EXPECT_EQ(form.SetText(EmployerField::kActivities, "1"), "");
  EXPECT_EQ(form.Text(EmployerField::kFundEIK), kEikD);

  Employer existing;
  existing.EIK = kEikB;
  CAddEmployer edit(r.db, r.prompter, EmployerFormMode::kEdit, existing);
  // In edit mode the EIK is locked: typing another value returns, and keeps, the stored one.
  EXPECT_EQ(edit.SetText(EmployerField::kEIK, kEikA), kEikB);
}

TEST(EmployerFormTest, RecordCutsTheRepresentativeAndStoresTheFundOnlyWhenTicked) {
  test::RegisterDb r;
  CAddEmployer form(r.db, r.prompter, EmployerFormMode::kAdd);
  ASSERT_TRUE(form.Open());
  test::FillValid(form, kEikA);
  form.SetText(EmployerField::kRepresentativeId, "7501010010");
  // 300 letters, to show Record cutting the representative name to 254.
  form.SetText(EmployerField::kRepresentativeName, Repeat("Я", 300));
  form.SetZgvrs(1);
  form.SetTrZl(2);
  ASSERT_TRUE(form.SetMember(true));
  form.SetText(EmployerField::kFundEIK, kEikD);
  // Record maps the selection indexes to stored values. TR_ZL entry 2 becomes "0.6" here, and
  // entry 3 reads back from "0.7" in EditingLoadsTheStoredRow.
  Employer e = form.Record();
  EXPECT_EQ(e.REPRESANT_NAME, Repeat("Я", 254));
  EXPECT_EQ(e.REPRESANT_EGN, "7501010010");
  EXPECT_EQ(e.ZGVRS, 1);
  EXPECT_EQ(e.TR_ZL, "0.6");
  EXPECT_EQ(e.OK, kEikD);
  // SetMember(false) returns false, meaning the box is now clear. The typed fund EIK is then left
  // out of the record.
  ASSERT_FALSE(form.SetMember(false));
  EXPECT_EQ(form.Record().OK, "");
}

// Rows are inserted directly so that NULL columns and an unlisted TR_ZL value reach the load path.
// NULL representative fields load as empty text and a NULL ZGVRS as 0.
TEST(EmployerFormTest, EditingLoadsTheStoredRow) {
  test::RegisterDb r;
  r.db.Execute(
      "INSERT INTO EMPLOYER (EIK, NAME, TR_ZL, OK, ZGVRS, REPRESANT_EGN, REPRESANT_NAME) "
      "VALUES (?, 'ЧЛЕН', '0.7', ?, NULL, NULL, NULL)",
      {kEikC, kEikD});
  r.db.Execute("INSERT INTO EMPLOYER (EIK, NAME, TR_ZL, OK) VALUES (?, 'КАСА', '9.9', NULL)",
               {kEikD});

  CAddEmployer member(r.db, r.prompter, EmployerFormMode::kEdit, *FindEmployer(r.db, kEikC));
  ASSERT_TRUE(member.Open());
  EXPECT_EQ(member.Text(EmployerField::kRepresentativeId), "");
  EXPECT_EQ(member.Text(EmployerField::kRepresentativeName), "");
  EXPECT_EQ(member.zgvrs(), 0);
  EXPECT_EQ(member.tr_zl(), 3);  // "0.7"
  EXPECT_TRUE(member.member());
  EXPECT_EQ(member.Text(EmployerField::kFundEIK), kEikD);
  EXPECT_TRUE(member.membership_visible());
  EXPECT_TRUE(member.delete_visible());
  EXPECT_TRUE(member.eik_read_only());

  // kEikD has no OK of its own, but kEikC names it as its fund. That makes it a fund, which hides
  // its membership box. Its TR_ZL of '9.9' matches no entry and falls back to index 0.
  CAddEmployer fund(r.db, r.prompter, EmployerFormMode::kEdit, *FindEmployer(r.db, kEikD));
  ASSERT_TRUE(fund.Open());
  EXPECT_EQ(fund.tr_zl(), 0);  // not in the list: the first entry
  EXPECT_TRUE(fund.is_fund());
  EXPECT_FALSE(fund.membership_visible());
  // Loading either row, even with NULLs or an unknown TR_ZL value, shows no message.
  EXPECT_TRUE(r.prompter.messages.empty());
}

// DATEOFCHANGES dates the activity lists 2021-01 and 2023-01.
void AddActivityTables(Database& db) {
  // Each DATEOFCHANGES value names a dated table CELL123_<value>. A year lists the table of the
  // latest change date not after it.
  db.Execute("INSERT INTO DATEOFCHANGES (C123) VALUES ('202101'), ('202301')");
  test::CreateDatedTable(db, "CELL123_202101");
  test::CreateDatedTable(db, "CELL123_202301");
  db.Execute(
      "INSERT INTO CELL123_202101 (C123, NAME) VALUES ('02', 'ЯКО'), ('10', 'БЕТА'), "
      "('01', 'АЛФА')");
  db.Execute("INSERT INTO CELL123_202301 (C123, NAME) VALUES ('01', 'НОВА')");
}

// Converts a year to its row in activities(). With the list starting at 2003 (see the checks
// below), YearRow(2022) is 19.
size_t YearRow(int year) { return static_cast<size_t>(year - kFirstActivityYear); }

// Picking a code writes it to PNOID at once, without confirming the form. Repeating a year
// replaces its code instead of adding a row.
TEST(EmployerFormTest, ActivityCodesAreStoredAtOncePerYear) {
  test::RegisterDb r;
  AddActivityTables(r.db);
  r.AddEmployer(kEikB, "ТЕКУЩ");
  CAddEmployer form(r.db, r.prompter, EmployerFormMode::kEdit, *FindEmployer(r.db, kEikB));
  ASSERT_TRUE(form.Open());
  ASSERT_EQ(form.activities().size(), 24u);
  EXPECT_EQ(form.activities().front().year, "2003");
  EXPECT_EQ(form.activities().back().year, "2026");

  // Without a selected year nothing opens.
  form.EditActivity(r.screens);
  // With no year row selected, EditActivity returns without running the picker.
  EXPECT_EQ(r.screens.pickers_run, 0);

  // 2022 lists the 2021 table; the choice is written before the form is confirmed.
  std::string pick;
  std::vector<std::string> codes_seen;
  std::optional<std::string> selected_seen;
  // Records the codes listed and the code preselected on entry, then selects the row whose code
  // equals pick. Its result is whatever the picker's Confirm gives.
  r.screens.picker = [&](CAddPNID& p) {
    codes_seen.clear();
    for (const CodeName& row : p.rows()) codes_seen.push_back(row.code);
    selected_seen.reset();
    if (p.selected()) selected_seen = p.rows()[*p.selected()].code;
    for (size_t i = 0; i < p.rows().size(); ++i) {
      if (p.rows()[i].code == pick) p.Select(i);
    }
    return p.Confirm();
  };
  struct Step {
    int year;
    std::string pick;
    std::vector<std::string> listed;
    std::optional<std::string> preselected;
  };
  // The 2022 steps list the 2021 table in the order stored, and the second one opens with the
  // first pick preselected. 2023 switches to the 2023 table, which holds a single code.
  const std::vector<Step> steps = {
      {2022, "02", {"02", "10", "01"}, std::nullopt},
      {2022, "10", {"02", "10", "01"}, "02"},
      {2023, "01", {"01"}, std::nullopt},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.year);
    form.SelectActivity(YearRow(s.year));
    pick = s.pick;
    form.EditActivity(r.screens);
    EXPECT_EQ(codes_seen, s.listed);
    EXPECT_EQ(selected_seen, s.preselected);
    EXPECT_EQ(form.activities()[YearRow(s.year)].code, s.pick);
  }
  EXPECT_EQ(form.activities()[YearRow(2022)].name, "БЕТА");
  EXPECT_EQ(form.activities()[YearRow(2023)].name, "НОВА");
  // One PNOID row per year: the second 2022 pick replaced "02" with "10".
  EXPECT_EQ(LoadActivityCodes(r.db, kEikB),
            (std::vector<std::pair<std::string, std::string>>{{"2022", "10"}, {"2023", "01"}}));

  // A year before every change date lists nothing; "OK" without a row is refused.
  form.SelectActivity(YearRow(2010));
  // With pick empty no row is selected, so Confirm has nothing to return and the refusal message
  // is shown.
  pick = "";
  form.EditActivity(r.screens);
  EXPECT_TRUE(codes_seen.empty());
  EXPECT_EQ(r.prompter.Texts(), std::vector<std::string>{kNoActivityChosenMessage});
  // The refused pick for 2010 wrote no row, leaving the two from 2022 and 2023.
  EXPECT_EQ(r.Count("SELECT COUNT(*) FROM PNOID"), 2);

  // Opening the employer again shows the codes with their names.
  CAddEmployer again(r.db, r.prompter, EmployerFormMode::kEdit, *FindEmployer(r.db, kEikB));
  ASSERT_TRUE(again.Open());
  EXPECT_EQ(again.activities()[YearRow(2022)].code, "10");
  EXPECT_EQ(again.activities()[YearRow(2022)].name, "БЕТА");
  EXPECT_EQ(again.activities()[YearRow(2023)].name, "НОВА");
  EXPECT_EQ(again.activities()[YearRow(2021)].code, "");
}

// In add mode the EIK is checked before the picker opens. An empty EIK gets the length refusal,
// focus moves to it, and no code is written.
TEST(EmployerFormTest, ActivityNeedsAnAcceptableEik) {
  test::RegisterDb r;
  AddActivityTables(r.db);
  CAddEmployer form(r.db, r.prompter, EmployerFormMode::kAdd);
  ASSERT_TRUE(form.Open());
  form.SelectActivity(YearRow(2022));
  form.EditActivity(r.screens);
  EXPECT_EQ(r.prompter.Texts(), std::vector<std::string>{std::string(kEmployerEikLengthMessage)});
  EXPECT_EQ(form.focus(), EmployerField::kEIK);
  EXPECT_EQ(r.screens.pickers_run, 0);
  EXPECT_EQ(r.Count("SELECT COUNT(*) FROM PNOID"), 0);
}

TEST(ActivityPickerTest, HeaderClickSortsAscendingAndKeepsTheSelection) {
  test::RegisterDb r;
  AddActivityTables(r.db);
  // The picker is opened for 2021 with code "10" already chosen, so Open preselects that row.
  CAddPNID picker(r.db, r.prompter, "2021", "10");
  ASSERT_TRUE(picker.Open());
  EXPECT_EQ(picker.Title(), "Пореден номер на основната ИД на осигурителя за 2021");
  ASSERT_TRUE(picker.selected());
  picker.ClickHeader(1);
  // A second click on the same header does not reverse the order, so the names stay in ascending
  // order: АЛФА, БЕТА, ЯКО.
  picker.ClickHeader(1);  // the same header sorts ascending again
  EXPECT_EQ(picker.Texts(),
            (std::vector<std::vector<std::string>>{{"01", "АЛФА"}, {"10", "БЕТА"}, {"02", "ЯКО"}}));
  // The selection follows its row through the sort: "10" moved from index 1 to index 1 here, and
  // keeps its name.
  EXPECT_EQ(picker.selected(), 1u);
  picker.ClickHeader(0);
  EXPECT_EQ(picker.rows()[0].code, "01");
  ASSERT_TRUE(picker.Confirm());
  // chosen() returns the code and name of the row still selected after both sorts.
  EXPECT_EQ(picker.chosen(), (CodeName{"10", "БЕТА"}));
}

}  // namespace
}  // namespace tarv
