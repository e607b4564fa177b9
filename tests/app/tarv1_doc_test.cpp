/*
 * Checks how CTARV1Doc derives its state from the EMPLOYER and INFO tables of a schema database
 * made fresh in a temporary directory for each test. The fixture inserts employer rows and builds
 * a document whose DATA and DOUT settings point at that directory. The tests then read the current
 * employer, the title and the command states. The current employer is the row flagged LAST; its
 * EIK length and the OK column of other rows decide which statement and fund commands are on.
 * Further cases cover reloading after database failures, the About text against the stored
 * version, and whether every toolbar slot reaches a routed menu command.
 */
#include "app/tarv1_doc.h"

#include <gtest/gtest.h>

#include <set>

#include "app/main_menu.h"
#include "support/test_support.h"

namespace tarv {
namespace {

using test::TempDir;

class DocTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CreateSchemaDatabase(db_, dir_.File("VIDUZA.MDB")); }

  // Each employer is named "ФИРМА " plus its EIK, which the reload test reads back. ok is a
  // Variant so that a null OK column can be stored, and the reload test later writes -1 and 0 into
  // LAST directly.
  void AddEmployer(const std::string& eik, const Variant& ok, bool last) {
    db_.Execute("INSERT INTO EMPLOYER (EIK, NAME, OK, LAST) VALUES (?, ?, ?, ?)",
                {eik, "ФИРМА " + eik, ok, Variant::YesNo(last)});
  }

  // The settings are marked opened and point DATA and DOUT at the temporary directory. Create
  // returns a pointer that tests guard with ASSERT_TRUE before use.
  std::unique_ptr<CTARV1Doc> MakeDoc() {
    SettingsKey settings;
    settings.opened = true;
    settings.values = {{"DATA", dir_.path()}, {"DOUT", dir_.path()}};
    return CTARV1Doc::Create(db_, settings);
  }

  void SetInfo(const Variant& version) {
    // Deleting first leaves INFO with exactly one row, so AboutText sees only the version of the
    // current case.
    db_.Execute("DELETE FROM INFO");
    db_.Execute("INSERT INTO INFO (VERSION) VALUES (?)", {version});
  }

  // Declared before db_, so it is built first and destroyed last, outliving the database file it
  // holds.
  TempDir dir_;
  Database db_;
};

// Commands that need a current employer, and those that never do (toolbar twins included).
const int kEmployerBound[] = {cmd::kInputD1,        cmd::kExportD1, cmd::kExportD1Button,
                              cmd::kListD1,         cmd::kInputD3,  cmd::kExportD3,
                              cmd::kListD3,         cmd::kInputD6,  cmd::kExportD6,
                              cmd::kExportD6Button, cmd::kListD6};
// These commands are expected to be on in every document state. kFundPayments, kArt73 and kArt47
// are in neither list, because their state follows further rules tested below.
const int kAlwaysOn[] = {cmd::kChooseEmployer,
                         cmd::kChooseEmployerButton,
                         cmd::kCheckD1,
                         cmd::kCheckD3,
                         cmd::kCheckD6,
                         cmd::kImportD1,
                         cmd::kImportD3,
                         cmd::kCheck731,
                         cmd::kCheck736,
                         cmd::kCheck47,
                         cmd::kHelpTopics,
                         cmd::kHelp,
                         cmd::kContextHelp,
                         cmd::kAbout,
                         cmd::kExit};

// With the only employer not flagged LAST, no employer is current: the EIK is empty, the title
// ends after the dash, and the bound commands and the three rule-driven ones are all off.
TEST_F(DocTest, WithoutCurrentEmployerOnlyUnboundCommandsAreEnabled) {
  AddEmployer("121212121", Variant(), false);
  auto doc = MakeDoc();
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->CurrentEmployer().EIK, "");
  EXPECT_EQ(doc->Title(), "Декларация Обр.1 и 6 - ");
  const CommandStates s = doc->Commands();
  for (int c : kEmployerBound) EXPECT_FALSE(s.Enabled(c)) << c;
  for (int c : kAlwaysOn) EXPECT_TRUE(s.Enabled(c)) << c;
  EXPECT_FALSE(s.Enabled(cmd::kFundPayments));
  EXPECT_FALSE(s.Enabled(cmd::kArt73));
  EXPECT_FALSE(s.Enabled(cmd::kArt47));
}

// Each case rebuilds the table with one current employer. The EIK reaches the title unchanged,
// while kArt73 and kArt47 stay on only up to ten characters: "1234567890" (10) is on and
// "12345678901" (11) is off.
TEST_F(DocTest, StatementListsNeedAnEikOfAtMostTenCharacters) {
  struct Case {
    std::string eik;
    bool statements;
  } cases[] = {{"1", true},
               {"121212121", true},
               {"1234567890", true},
               {"12345678901", false},
               {"1212121210001", false}};
  for (const auto& c : cases) {
    db_.Execute("DELETE FROM EMPLOYER");
    AddEmployer(c.eik, Variant(), true);
    auto doc = MakeDoc();
    const CommandStates s = doc->Commands();
    EXPECT_EQ(s.Enabled(cmd::kArt73), c.statements) << c.eik;
    EXPECT_EQ(s.Enabled(cmd::kArt47), c.statements) << c.eik;
    for (int bound : kEmployerBound) EXPECT_TRUE(s.Enabled(bound)) << c.eik << " " << bound;
    EXPECT_EQ(doc->Title(), "Декларация Обр.1 и 6 - " + c.eik);
  }
}

// The fund is the current employer, and kFundPayments needs another row whose OK names its EIK. A
// row pointing at 333333333 does not count. The later insert pointing at 111111111 turns the
// command on without rebuilding the document.
TEST_F(DocTest, FundPaymentsNeedMembersNamingTheCurrentEik) {
  AddEmployer("111111111", Variant(), true);     // the fund, current
  AddEmployer("222222222", "333333333", false);  // member of another fund
  auto doc = MakeDoc();
  EXPECT_FALSE(doc->CommandEnabled(cmd::kFundPayments));
  AddEmployer("444444444", "111111111", false);
  EXPECT_TRUE(doc->CommandEnabled(cmd::kFundPayments));
  // The rule reads the database at each refresh; a failure leaves the command off.
  db_.Execute("DROP TABLE EMPLOYER");
  // The failed query turns kFundPayments off, while kInputD1 stays on because it depends only on
  // the current employer already loaded.
  EXPECT_FALSE(doc->CommandEnabled(cmd::kFundPayments));
  EXPECT_TRUE(doc->CommandEnabled(cmd::kInputD1));
}

// MemberOfFund is true only for an OK of exactly nine characters; null, empty, eight and ten
// characters all give false.
TEST_F(DocTest, MemberOfFundNeedsExactlyNineCharactersInOk) {
  struct Case {
    Variant ok;
    bool member;
  } cases[] = {{Variant(), false},
               {"", false},
               {"12345678", false},
               {"123456789", true},
               {"1234567890", false}};
  for (const auto& c : cases) {
    db_.Execute("DELETE FROM EMPLOYER");
    AddEmployer("555555555", c.ok, true);
    EXPECT_EQ(MakeDoc()->MemberOfFund(), c.member) << c.ok.AsText();
  }
}

// Reload picks whichever row LAST now marks with -1 and takes its NAME and member state; with no
// row marked, it clears the employer. When the table is gone, Reload throws DbError and keeps the
// previous employer, while a new document meets the same failure and starts with none.
TEST_F(DocTest, ReloadFollowsLastAndKeepsTheEmployerWhenTheTableCannotBeRead) {
  AddEmployer("111111111", Variant(), true);
  AddEmployer("222222222", "111111111", false);
  auto doc = MakeDoc();
  EXPECT_EQ(doc->CurrentEmployer().EIK, "111111111");
  db_.Execute("UPDATE EMPLOYER SET LAST = CASE WHEN EIK = ? THEN -1 ELSE 0 END", {"222222222"});
  doc->ReloadCurrentEmployer();
  EXPECT_EQ(doc->CurrentEmployer().EIK, "222222222");
  EXPECT_TRUE(doc->MemberOfFund());
  EXPECT_EQ(doc->CurrentEmployer().NAME, "ФИРМА 222222222");
  db_.Execute("UPDATE EMPLOYER SET LAST = 0");
  doc->ReloadCurrentEmployer();
  EXPECT_EQ(doc->Title(), "Декларация Обр.1 и 6 - ");
  EXPECT_FALSE(doc->MemberOfFund());

  db_.Execute("UPDATE EMPLOYER SET LAST = -1 WHERE EIK = ?", {"111111111"});
  doc->ReloadCurrentEmployer();
  db_.Execute("ALTER TABLE EMPLOYER RENAME TO EMPLOYER_GONE");
  EXPECT_THROW(doc->ReloadCurrentEmployer(), DbError);
  EXPECT_EQ(doc->CurrentEmployer().EIK, "111111111");
  // A document created on such a database runs without a current employer.
  auto second = MakeDoc();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->CurrentEmployer().EIK, "");
}

// The About text always starts with the program version 17.03. A database version of 17.03 or
// 17.10 adds only its version line. 17.02, 16.12, a null value, an empty table or a missing table
// add the incorrect-installation line first.
TEST_F(DocTest, AboutTextFollowsTheDatabaseVersion) {
  const std::string head = "Декларация Образец 1 и 6 - \r\nВерсия 17.03\r\n";
  struct Case {
    Variant info;
    std::string text;
  } cases[] = {
      {"16.12", head + "Некоректна инсталация\r\nБаза данни версия 16.12"},
      {"17.10", head + "База данни версия 17.10"},
      {"17.03", head + "База данни версия 17.03"},
      {"17.02", head + "Некоректна инсталация\r\nБаза данни версия 17.02"},
      {Variant(), head + "Некоректна инсталация"},
  };
  for (const auto& c : cases) {
    SetInfo(c.info);
    EXPECT_EQ(AboutText(db_), c.text) << c.info.AsText();
  }
  db_.Execute("DELETE FROM INFO");
  EXPECT_EQ(AboutText(db_), head + "Некоректна инсталация");
  db_.Execute("DROP TABLE INFO");
  EXPECT_EQ(AboutText(db_), head + "Некоректна инсталация");
}

// Collects every command the menu routes, checking that an item is a separator exactly when its
// command is 0. Each toolbar slot is then mapped through CanonicalCommand so that button twins
// count as their menu command; kContextHelp is the one toolbar command allowed outside the menu.
TEST(MainMenuTest, EveryToolbarCommandIsOnTheMenuOrIsAFrameCommand) {
  // A toolbar slot that named a command the menu does not route would be a dead button.
  std::set<int> menu_commands;
  for (const auto& popup : MainMenu()) {
    for (const auto& item : popup.items) {
      EXPECT_EQ(item.IsSeparator(), item.command == 0) << item.text;
      if (!item.IsSeparator()) menu_commands.insert(item.command);
    }
  }
  int separators = 0;
  for (const auto& slot : MainToolbar()) {
    if (slot.IsSeparator()) {
      ++separators;
      continue;
    }
    const int command = CanonicalCommand(slot.command);
    EXPECT_TRUE(menu_commands.count(command) || command == cmd::kContextHelp) << slot.command;
  }
  // The toolbar is expected to hold five separators, so regrouping its buttons changes this count.
  EXPECT_EQ(separators, 5);
  EXPECT_EQ(CanonicalCommand(cmd::kChooseEmployerButton), cmd::kChooseEmployer);
  EXPECT_EQ(CanonicalCommand(cmd::kExportD1Button), cmd::kExportD1);
  EXPECT_EQ(CanonicalCommand(cmd::kExportD6Button), cmd::kExportD6);
  // A command without a toolbar twin maps to itself.
  EXPECT_EQ(CanonicalCommand(cmd::kExportD3), cmd::kExportD3);
}

}  // namespace
}  // namespace tarv
