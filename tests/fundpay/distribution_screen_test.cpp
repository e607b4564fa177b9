// The distribution screen: every rule of "Добави", "Запази" and the amount fields with its
// message and focus, the look-ups of the identifier and of "Членове", and the store left
// exactly as it was by "Откажи" or by a failing "Запази".
#include "fundpay_fixture.h"

namespace tarv {
namespace {
using test::FundPayTest;
using Field = CDistribution::Field;

class DistributionScreenTest : public FundPayTest {};

// Surrounding spaces are trimmed, comma and point both serve as the separator, at most two
// decimals and a bare leading point are allowed; 13 integer digits pass while 14 are bad, and "0",
// "0,00" and "." count as zero rather than bad.
TEST_F(DistributionScreenTest, TypedAmounts) {
  using V = TypedAmount::Verdict;
  struct Case {
    const char* text;
    V verdict;
    int64_t hundredths;
  };
  const Case cases[] = {
      {"", V::kEmpty, 0},
      {"  ", V::kEmpty, 0},
      {"12", V::kValid, 1200},
      {"7,5", V::kValid, 750},
      {" 0.05 ", V::kValid, 5},
      {".5", V::kValid, 50},
      {"1234567890123.99", V::kValid, 123456789012399},
      {"0", V::kZero, 0},
      {"0,00", V::kZero, 0},
      {".", V::kZero, 0},
      {"1.234", V::kBad, 0},
      {"1.2.3", V::kBad, 0},
      {"1,2.3", V::kBad, 0},
      {"-5", V::kBad, 0},
      {"1e3", V::kBad, 0},
      {"12 3", V::kBad, 0},
      {"12345678901234", V::kBad, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TypedAmount a = JudgeTypedAmount(c.text);
    EXPECT_EQ(a.verdict, c.verdict);
    // Hundredths are compared only for valid texts, e.g. "7,5" gives 750 and " 0.05 " gives 5.
    if (c.verdict == V::kValid) {
      EXPECT_EQ(a.hundredths, c.hundredths);
    }
  }
}

// Leaving the total or the amount field either accepts the text silently or shows one error
// message under the form caption and keeps the focus on that field; an empty amount passes here,
// although AddRow refuses it.
TEST_F(DistributionScreenTest, LeavingAnAmountFieldShowsItsMessageAndKeepsTheFocus) {
  struct Case {
    bool total;
    const char* text;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {true, "100,5", nullptr},
      {true, "10a", kTotalBadMessage},
      {true, "0.00", kTotalZeroMessage},
      {true, "1.005", kTotalBadMessage},
      {false, "", nullptr},
      {false, "3,14", nullptr},
      {false, "3,145", kAmountBadMessage},
      {false, "0", kAmountZeroMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Messages are cleared per case so exactly one message can be expected.
    prompter_.messages.clear();
    CDistribution screen(db_, prompter_, test::kFund);
    c.total ? screen.SetTotal(c.text) : screen.SetAmount(c.text);
    EXPECT_EQ(c.total ? screen.LeaveTotal() : screen.LeaveAmount(), c.message == nullptr);
    if (c.message) {
      ASSERT_EQ(prompter_.Texts(), std::vector<std::string>{c.message});
      EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1");
      EXPECT_EQ(prompter_.messages[0].icon, MessageIcon::kError);
      EXPECT_EQ(screen.focus(), c.total ? Field::kTotal : Field::kAmount);
    } else {
      EXPECT_TRUE(prompter_.messages.empty());
    }
  }
  CDistribution screen(db_, prompter_, test::kFund);
  screen.SetTotal("100,5");
  screen.LeaveTotal();
  // Leaving the total turns the comma into a point without padding: "100,5" becomes "100.5".
  EXPECT_EQ(screen.Total(), "100.5");
}

// Each case types a whole row and presses "Добави"; a refusal keeps every typed field, while an
// accepted row is stored with TYPE as the kind index and empties the fields, resetting the kind to
// -1.
TEST_F(DistributionScreenTest, EachRuleOfAddingARowWithItsMessageAndFocus) {
  struct Case {
    const char* what;
    test::TypedRow row;
    const char* message;  // nullptr: added
    const char* caption;
    Field focus;
  };
  // The wrong check digit message comes under the second caption, every other refusal under the
  // first, and an accepted row shows no message.
  const char* kOwn = "Декларация Обр.1";
  const char* kMain = "Декларация Обр.1 и 6";
  // By the `what` texts kinds 0 to 3 are BULSTAT, EGN, LNCh and service number; 9 digits need kind
  // 0 and a right check digit, 13 digits pass as kind 0, 10 digits need a kind, an EGN is tested
  // under kinds 0 and 1 but not 2 and 3, and an empty name is reported as a bad amount.
  const Case cases[] = {
      {"9 digits, BULSTAT", {test::kMember1, 0, "А", "1"}, nullptr, "", Field::kIdentifier},
      {"13 digits, BULSTAT", {"1313131390007", 0, "А", "1"}, nullptr, "", Field::kIdentifier},
      {"9 digits as EGN",
       {test::kMember1, 1, "А", "1"},
       kCombinationMessage,
       kOwn,
       Field::kIdentifier},
      {"9 digits, no kind",
       {test::kMember1, -1, "А", "1"},
       kCombinationMessage,
       kOwn,
       Field::kIdentifier},
      {"9 digits, wrong check digit",
       {"131313130", 0, "А", "1"},
       kWrongBulstatMessage,
       kMain,
       Field::kIdentifier},
      {"10 digits, no kind",
       {test::kEgn, -1, "А", "1"},
       kCombinationMessage,
       kOwn,
       Field::kIdentifier},
      {"valid EGN as EGN", {test::kEgn, 1, "А", "1"}, nullptr, "", Field::kIdentifier},
      {"valid EGN as BULSTAT", {test::kEgn, 0, "А", "1"}, nullptr, "", Field::kIdentifier},
      {"invalid EGN as EGN",
       {"7505121239", 1, "А", "1"},
       kCombinationMessage,
       kOwn,
       Field::kIdentifier},
      {"invalid EGN as BULSTAT",
       {"7505121239", 0, "А", "1"},
       kCombinationMessage,
       kOwn,
       Field::kIdentifier},
      {"10 digits as LNCh, no test", {"7505121239", 2, "А", "1"}, nullptr, "", Field::kIdentifier},
      {"10 digits as service number", {"0000000000", 3, "А", "1"}, nullptr, "", Field::kIdentifier},
      {"8 digits", {"12345678", 0, "А", "1"}, kIdentifierBadMessage, kOwn, Field::kIdentifier},
      {"empty identifier", {"", 0, "А", "1"}, kIdentifierBadMessage, kOwn, Field::kIdentifier},
      {"empty amount", {test::kMember1, 0, "А", ""}, kAmountBadMessage, kOwn, Field::kAmount},
      {"empty name", {test::kMember1, 0, "", "1"}, kAmountBadMessage, kOwn, Field::kAmount},
      {"three decimals",
       {test::kMember1, 0, "А", "1.001"},
       kAmountBadMessage,
       kOwn,
       Field::kAmount},
      {"zero amount", {test::kMember1, 0, "А", "0"}, kAmountZeroMessage, kOwn, Field::kAmount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompter_.messages.clear();
    CDistribution screen(db_, prompter_, test::kFund);
    screen.SetIdentifier(c.row.id);
    screen.SetKind(c.row.kind);
    screen.SetName(c.row.name);
    screen.SetAmount(c.row.amount);
    // AddRow returns true exactly when no message was shown.
    EXPECT_EQ(screen.AddRow(), c.message == nullptr);
    EXPECT_EQ(screen.focus(), c.focus);
    if (c.message) {
      ASSERT_EQ(prompter_.Texts(), std::vector<std::string>{c.message});
      EXPECT_EQ(prompter_.messages[0].caption, c.caption);
      EXPECT_EQ(prompter_.messages[0].icon, MessageIcon::kError);
      EXPECT_TRUE(screen.Rows().empty());
      EXPECT_EQ(screen.Identifier(), c.row.id);  // nothing typed is lost
    } else {
      EXPECT_TRUE(prompter_.messages.empty()) << prompter_.Texts().front();
      ASSERT_EQ(screen.Rows().size(), 1u);
      EXPECT_EQ(screen.Rows()[0].TYPE, std::to_string(c.row.kind));
      EXPECT_EQ(screen.Identifier(), "");
      EXPECT_EQ(screen.Name(), "");
      EXPECT_EQ(screen.Amount(), "");
      EXPECT_EQ(screen.Kind(), -1);
    }
  }
}

// The same EGN under kinds 1 and 2 is two rows, distributing 10 + 5.25 = 15.25; a third row under
// kind 2 repeats a pair and is refused with the focus on the identifier.
TEST_F(DistributionScreenTest, OneIdentifierTwiceOnlyUnderTwoKinds) {
  CDistribution screen(db_, prompter_, test::kFund);
  AddRows(screen, {{test::kEgn, 1, "ИВАН", "10"}, {test::kEgn, 2, "ИВАН", "5,25"}});
  EXPECT_EQ(screen.Distributed(), "15.25");
  screen.SetIdentifier(test::kEgn);
  screen.SetKind(2);
  screen.SetName("ИВАН");
  screen.SetAmount("1");
  EXPECT_FALSE(screen.AddRow());
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{kDuplicateRowMessage});
  EXPECT_EQ(screen.focus(), Field::kIdentifier);
  EXPECT_EQ(screen.Rows().size(), 2u);
}

// Save checks the kind of account first and then the total, an empty total counting as zero;
// neither refusal writes to PAYMENTS_OK or DISTRIBUTION.
TEST_F(DistributionScreenTest, SavingNeedsAKindOfAccountAndATotal) {
  CDistribution screen(db_, prompter_, test::kFund);
  AddRows(screen, {{test::kMember1, 0, "А", "1"}});
  screen.SetTotal("1");
  EXPECT_FALSE(screen.Save());
  EXPECT_EQ(prompter_.Texts().back(), kChooseAccountMessage);
  EXPECT_EQ(screen.focus(), Field::kAccount);
  screen.SetAccount(1);
  screen.SetTotal("");
  EXPECT_FALSE(screen.Save());
  EXPECT_EQ(prompter_.Texts().back(), kTotalZeroMessage);
  EXPECT_EQ(screen.focus(), Field::kTotal);
  EXPECT_EQ(Count("SELECT count(*) FROM PAYMENTS_OK"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM DISTRIBUTION"), 0);

  screen.SetTotal("1");
  ASSERT_TRUE(screen.Save());
  EXPECT_EQ(screen.PaymentId(), 0);  // the first payment of an empty table
  Recordset rs = db_.Query("SELECT * FROM PAYMENTS_OK");
  EXPECT_EQ(rs.Text("OK"), test::kFund);
  EXPECT_EQ(rs.Text("SMETKA"), "3");  // the second kind offered: "Фондове на НОИ"
  EXPECT_DOUBLE_EQ(rs.Number("SUM2DISTR"), 1.0);
  EXPECT_DOUBLE_EQ(rs.Number("SUM_TOTAL"), 1.0);
  // DATE_CREATE has 16 characters, the length of "2024/06/01 09:30" used elsewhere.
  EXPECT_EQ(rs.Text("DATE_CREATE").size(), 16u);
  EXPECT_TRUE(rs.GetField("SEND").IsNull());
  // The one added row is stored under the new payment's ID 0.
  EXPECT_EQ(Count("SELECT count(*) FROM DISTRIBUTION WHERE ID_PAYMENT = 0"), 1);
}

TEST_F(DistributionScreenTest, LeavingTheIdentifierFillsNameAndKind) {
  // The stored payment gives kEgn under kind 2 and kMember2 under a name other than the
  // register's, so the cases can tell which source LeaveIdentifier used.
  const int64_t id = EnterPayment(
      "3", 0, {{test::kEgn, 2, "ИВАН ЛНЧ", "1"}, {test::kMember2, 0, "АГРО СТАРО", "2"}});
  ASSERT_EQ(id, 0);
  struct Case {
    const char* id;
    const char* name;
    int kind;
  };
  const Case cases[] = {
      {test::kEgn, "ИВАН ЛНЧ", 2},             // the latest stored row of the identifier
      {test::kMember2, "АГРО СТАРО", 0},       // a stored row comes before the register
      {test::kOutsider, "ДРУГА ФИРМА АД", 0},  // the register, 9 characters: BULSTAT
      {"1313131390007", "", 3},                // unknown: name cleared, kind kept
      {"12345", "ОСТАВА", 3},                  // another length: nothing happens
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Each case starts with the name "ОСТАВА" and kind 3 so that any change made by
    // LeaveIdentifier shows.
    CDistribution screen(db_, prompter_, test::kFund);
    screen.SetIdentifier(c.id);
    screen.SetName("ОСТАВА");
    screen.SetKind(3);
    screen.LeaveIdentifier();
    EXPECT_EQ(screen.Name(), c.name);
    EXPECT_EQ(screen.Kind(), c.kind);
  }
  // A 10-digit employer leaves the kind unchosen.
  AddEmployer(test::kEgn2, "", "ЕТ САМООСИГУРЯВАЩ", false);
  CDistribution screen(db_, prompter_, test::kFund);
  screen.SetIdentifier(test::kEgn2);
  // Kind 1 is set first so the reset to -1 after finding the 10-digit employer shows.
  screen.SetKind(1);
  screen.LeaveIdentifier();
  EXPECT_EQ(screen.Name(), "ЕТ САМООСИГУРЯВАЩ");
  EXPECT_EQ(screen.Kind(), -1);
}

TEST_F(DistributionScreenTest, MembersListRowsThenMembersThenTheFundEachOnce) {
  // The stored rows give kEgn and kMember1 a name of their own; kMember2 and the fund come only
  // from the register.
  EnterPayment("3", 0, {{test::kEgn, 1, "ИВАН", "1"}, {test::kMember1, 0, "ЧЛЕН СТАР", "2"}});
  // A payment of another fund does not count.
  CDistribution other(db_, prompter_, test::kOutsider);
  // kEgn2 is stored only under another fund's payment and must not appear in the list below.
  AddRows(other, {{test::kEgn2, 1, "ЧУЖД", "1"}});
  other.SetTotal("1");
  other.SetAccount(0);
  ASSERT_TRUE(other.Save());

  CDistribution screen(db_, prompter_, test::kFund);
  const std::vector<MemberCandidate> members = screen.Members();
  // Four candidates: the two stored rows in order, then kMember2 from the register, then the fund
  // itself, with kMember1 listed once under its stored name.
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[0].EIK, test::kEgn);
  EXPECT_EQ(members[0].kind, "ЕГН");
  EXPECT_EQ(members[1].EIK, test::kMember1);
  EXPECT_EQ(members[1].NAME, "ЧЛЕН СТАР");  // the row's, not the register's second time
  EXPECT_EQ(members[2].EIK, test::kMember2);
  EXPECT_EQ(members[2].kind, "БУЛСТАТ");
  EXPECT_EQ(members[3].EIK, test::kFund);
  EXPECT_EQ(members[3].NAME, "ОСИГУРИТЕЛНА КАСА");

  // TakeMember trims the spaces around the EIK and turns "БУЛСТАТ" into kind 0; an empty kind text
  // gives -1.
  screen.TakeMember({"  " + std::string(test::kMember2) + " ", "БУЛСТАТ", "АГРО-2 ЕООД"});
  EXPECT_EQ(screen.Identifier(), test::kMember2);
  EXPECT_EQ(screen.Name(), "АГРО-2 ЕООД");
  EXPECT_EQ(screen.Kind(), 0);
  screen.TakeMember({test::kEgn, "", "X"});
  EXPECT_EQ(screen.Kind(), -1);
}

// Rows added with "Добави" live only in the screen until "Запази", so destroying it leaves both
// tables empty.
TEST_F(DistributionScreenTest, CancellingANewPaymentStoresNothing) {
  {
    CDistribution screen(db_, prompter_, test::kFund);
    AddRows(
        screen,
        {{test::kMember1, 0, "А", "1"}, {test::kMember2, 0, "Б", "2"}, {test::kEgn, 1, "В", "3"}});
    // "Откажи": the screen goes without "Запази".
  }
  EXPECT_EQ(Count("SELECT count(*) FROM DISTRIBUTION"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM PAYMENTS_OK"), 0);
}

TEST_F(DistributionScreenTest, AnEditIsStoredWholeOnSaveAndNotAtAllOnCancel) {
  const int64_t id = EnterPayment(
      "6", 1,
      {{test::kMember1, 0, "А", "1"}, {test::kMember2, 0, "Б", "2"}, {test::kEgn, 1, "В", "3"}});
  // A snapshot of the payment's rows as EIK/TYPE/amount and of its sums, SMETKA and DATE_MODIFIED,
  // compared before and after.
  auto stored = [&] {
    std::vector<std::string> rows;
    for (const DistributionRow& r : LoadDistribution(db_, id)) {
      rows.push_back(r.EIK + "/" + r.TYPE + "/" + FormatHundredths(r.SUMA));
    }
    const Payment p = *FindPayment(db_, id);
    rows.push_back(FormatHundredths(p.SUM2DISTR) + "/" + FormatHundredths(p.SUM_TOTAL) + "/" +
                   p.SMETKA + "/" + p.DATE_MODIFIED);
    return rows;
  };
  const std::vector<std::string> before = stored();

  // Loads the payment, deletes row 1 (kMember2, 2.00) after a Yes, adds kOutsider for 4,50 and
  // sets total 8.50 and account 2, without saving.
  auto edit = [&] {
    auto screen = std::make_unique<CDistribution>(db_, prompter_, test::kFund);
    EXPECT_TRUE(screen->LoadPayment(id));
    // A loaded payment shows its sums with two decimals.
    EXPECT_EQ(screen->Total(), "6.00");
    EXPECT_EQ(screen->Account(), 1);
    EXPECT_EQ(screen->Distributed(), "6.00");
    prompter_.answers.push_back(Answer::kYes);
    EXPECT_TRUE(screen->DeleteRow(1));
    AddRows(*screen, {{test::kOutsider, 0, "Г", "4,50"}});
    screen->SetTotal("8.50");
    screen->SetAccount(2);
    return screen;
  };
  // The returned screen is dropped at once, so the whole edit, deletion included, must leave the
  // snapshot unchanged.
  edit();  // "Откажи"
  EXPECT_EQ(stored(), before);

  auto screen = edit();
  // A No answer keeps row 0, so only the row deleted inside edit() is missing.
  prompter_.answers.push_back(Answer::kNo);
  EXPECT_FALSE(screen->DeleteRow(0));
  ASSERT_TRUE(screen->Save());
  const std::vector<std::string> after = stored();
  // 1.00 + 3.00 + 4.50 is the new total of 8.50; the summary line starts with both sums, SMETKA
  // "4" for account 2, and the start of DATE_MODIFIED.
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0], std::string(test::kMember1) + "/0/1.00");
  EXPECT_EQ(after[1], std::string(test::kEgn) + "/1/3.00");
  EXPECT_EQ(after[2], std::string(test::kOutsider) + "/0/4.50");
  EXPECT_EQ(after[3].substr(0, 17), "8.50/8.50/4/2026/");
  // The edit replaces the payment rather than adding a second one.
  EXPECT_EQ(Count("SELECT count(*) FROM PAYMENTS_OK"), 1);
}

// The trigger aborts the insert of kEgn2, the second new row; for an edited payment, whose only
// row was deleted, and for a new one alike, Save fails with the engine's text and both tables keep
// only the first payment with its kMember1 row and SMETKA "1".
TEST_F(DistributionScreenTest, AStoreThatFailsHalfWayKeepsThePaymentAsItWas) {
  const int64_t id = EnterPayment("1", 0, {{test::kMember1, 0, "А", "1"}});
  // The engine refuses the second new row.
  db_.Execute("CREATE TRIGGER refuse AFTER INSERT ON DISTRIBUTION WHEN NEW.EIK = '" +
              std::string(test::kEgn2) + "' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  for (bool is_new : {false, true}) {
    SCOPED_TRACE(is_new);
    CDistribution screen(db_, prompter_, test::kFund);
    if (!is_new) {
      ASSERT_TRUE(screen.LoadPayment(id));
    }
    if (!is_new) {
      prompter_.answers.push_back(Answer::kYes);
      ASSERT_TRUE(screen.DeleteRow(0));
    }
    AddRows(screen, {{test::kEgn, 1, "Б", "2"}, {test::kEgn2, 1, "В", "3"}});
    screen.SetTotal("5");
    screen.SetAccount(2);
    EXPECT_FALSE(screen.Save());
    EXPECT_EQ(prompter_.Texts().back(), "disk full");
    EXPECT_EQ(Count("SELECT count(*) FROM PAYMENTS_OK"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM DISTRIBUTION"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM DISTRIBUTION WHERE EIK = ?", {test::kMember1}), 1);
    EXPECT_EQ(db_.Scalar("SELECT SMETKA FROM PAYMENTS_OK").AsText(), "1");
  }
}

// A DISTRIBUTION row sits under ID_PAYMENT 0 before any payment exists; the new payment still gets
// ID 0 but loads one row and a total of 1, and the next payment gets ID 1.
TEST_F(DistributionScreenTest, ANewPaymentDoesNotInheritRowsLeftUnderItsId) {
  // Rows an earlier program stored before their payment existed, and never deleted.
  db_.Execute(
      "INSERT INTO DISTRIBUTION (ID_PAYMENT, EIK, TYPE, NAME_EIK, SUMA) "
      "VALUES (0, '999999999', '0', 'СИРАК', 7)");
  const int64_t id = EnterPayment("1", 0, {{test::kMember1, 0, "А", "1"}});
  ASSERT_EQ(id, 0);
  EXPECT_EQ(LoadDistribution(db_, id).size(), 1u);
  EXPECT_DOUBLE_EQ(db_.Scalar("SELECT SUM_TOTAL FROM PAYMENTS_OK").AsDouble(), 1.0);
  EXPECT_EQ(EnterPayment("1", 0, {{test::kMember1, 0, "А", "1"}}), 1);
}

}  // namespace
}  // namespace tarv
