// The list of a fund's payments: its columns, the rows of the fund only, the selection after
// an add or edit, and the deletion of a payment with all its rows after a confirmation.
#include "fundpay_fixture.h"

namespace tarv {
namespace {
using test::FundPayTest;

class PaymentListTest : public FundPayTest {};

// Two payments come through the screen, one raw row belongs to another fund and must not show, and
// one raw row of the fund has SMETKA "9", SEND "1" and no DISTRIBUTION rows.
TEST_F(PaymentListTest, ListsTheFundsPaymentsWithTheirColumns) {
  const int64_t first = EnterPayment("100", 0, {{test::kMember1, 0, "А", "60"}});
  const int64_t second =
      EnterPayment("5,5", 2, {{test::kMember1, 0, "А", "5"}, {test::kEgn, 1, "Б", "0,5"}});
  // A payment of another fund and one with a code the list does not know.
  db_.Execute(
      "INSERT INTO PAYMENTS_OK (ID, OK, SUM2DISTR, SUM_TOTAL, SMETKA) "
      "VALUES (7, '202020204', 1, 1, '1')");
  db_.Execute(
      "INSERT INTO PAYMENTS_OK (ID, OK, SUM2DISTR, SUM_TOTAL, SMETKA, SEND) "
      "VALUES (8, ?, 2, 2, '9', '1')",
      {test::kFund});

  CReportPaymentOK list = List();
  ASSERT_TRUE(list.Fill());
  EXPECT_EQ(std::vector<std::string>(CReportPaymentOK::kHeaders.begin(),
                                     CReportPaymentOK::kHeaders.end()),
            (std::vector<std::string>{"Осигурителна каса", "Сума за разпределение",
                                      "Разпределена сума", "    Сметка    ", "Брой записи",
                                      "Изпратен", "Дата на създаване", "Дата на промяна", "ID"}));
  ASSERT_EQ(list.RowCount(), 3u);
  // Column 6 (DATE_CREATE) is replaced by its length because the creation time varies: 16 for a
  // saved payment, 0 for a raw row stored without one.
  auto row = [&](size_t r) {
    std::vector<std::string> texts;
    for (size_t c = 0; c < CReportPaymentOK::kColumnCount; ++c) {
      texts.push_back(c == 6 ? std::to_string(list.Text(r, c).size()) : list.Text(r, c));
    }
    return texts;
  };
  // Sums show two decimals, account 0 shows "ДЗПО" and account 2 "Бюджет на НЗОК", SMETKA "9"
  // shows an empty text, SEND "1" shows "Да", and column 4 counts the payment's rows.
  EXPECT_EQ(row(0), (std::vector<std::string>{test::kFund, "100.00", "60.00", "ДЗПО", "1", "", "16",
                                              "", std::to_string(first)}));
  EXPECT_EQ(row(1), (std::vector<std::string>{test::kFund, "5.50", "5.50", "Бюджет на НЗОК", "2",
                                              "", "16", "", std::to_string(second)}));
  EXPECT_EQ(row(2),
            (std::vector<std::string>{test::kFund, "2.00", "2.00", "", "0", "Да", "0", "", "8"}));
}

TEST_F(PaymentListTest, AddAndEditSelectThePaymentAfterwards) {
  EnterPayment("1", 0, {{test::kMember1, 0, "А", "1"}});
  CReportPaymentOK list = List();
  ASSERT_TRUE(list.Fill());

  // BeginAdd opens a new screen; before Save, AfterDistribution has nothing to select.
  std::unique_ptr<CDistribution> add = list.BeginAdd();
  ASSERT_TRUE(add->IsNew());
  EXPECT_EQ(list.AfterDistribution(*add), std::nullopt);  // cancelled: nothing to select
  AddRows(*add, {{test::kMember2, 0, "Б", "2"}});
  add->SetTotal("2");
  add->SetAccount(0);
  ASSERT_TRUE(add->Save());
  // After Save the list is refilled and the new payment, ID 1, is selected at row 1.
  EXPECT_EQ(list.AfterDistribution(*add), std::optional<size_t>(1));
  ASSERT_EQ(list.RowCount(), 2u);
  EXPECT_EQ(list.PaymentId(1), 1);

  // BeginEdit loads the payment of row 0; after Save it stays at row 0 with the new total and a
  // 16-character DATE_MODIFIED.
  std::unique_ptr<CDistribution> edit = list.BeginEdit(0);
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->PaymentId(), 0);
  edit->SetTotal("3");
  ASSERT_TRUE(edit->Save());
  EXPECT_EQ(list.AfterDistribution(*edit), std::optional<size_t>(0));
  EXPECT_EQ(list.Text(0, 1), "3.00");
  EXPECT_EQ(list.Text(0, 7).size(), 16u);  // DATE_MODIFIED
}

TEST_F(PaymentListTest, DeletingAsksAndTakesThePaymentWithItsRows) {
  const int64_t keep = EnterPayment("1", 0, {{test::kMember1, 0, "А", "1"}});
  const int64_t gone =
      EnterPayment("3", 0, {{test::kMember1, 0, "А", "1"}, {test::kMember2, 0, "Б", "2"}});
  CReportPaymentOK list = List();
  ASSERT_TRUE(list.Fill());

  // A No answer keeps both payments after one question with Yes and No buttons.
  prompter_.answers.push_back(Answer::kNo);
  EXPECT_FALSE(list.Delete(1));
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "Потвърждавате ли изтриването на записа?");
  EXPECT_EQ(prompter_.messages[0].buttons, MessageButtons::kYesNo);
  EXPECT_EQ(list.RowCount(), 2u);

  prompter_.answers.push_back(Answer::kYes);
  // A Yes removes the payment at row 1 and every DISTRIBUTION row under it, leaving the other
  // payment and its one row.
  EXPECT_TRUE(list.Delete(1));
  ASSERT_EQ(list.RowCount(), 1u);
  EXPECT_EQ(list.PaymentId(0), keep);
  EXPECT_EQ(Count("SELECT count(*) FROM PAYMENTS_OK WHERE ID = ?", {gone}), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM DISTRIBUTION WHERE ID_PAYMENT = ?", {gone}), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM DISTRIBUTION WHERE ID_PAYMENT = ?", {keep}), 1);
}

// FundKey returns OK when the employer has one, otherwise its own EIK.
TEST(FundKeyTest, TheFundOfAMemberElseTheEmployerItself) {
  Employer e;
  e.EIK = "131313139";
  EXPECT_EQ(FundKey(e), "131313139");
  e.OK = "121212121";
  EXPECT_EQ(FundKey(e), "121212121");
}

// FormatHundredths always writes two decimals and the sign; ToHundredths rounds to the nearest
// hundredth, so the sum 33.1 + 33.1 + 34.1, a little above 100.30 as a double, gives 10030, and
// 0.29, whose product with 100 falls just under 29, gives 29.
TEST(HundredthsTest, FormatAndConvertExactly) {
  EXPECT_EQ(FormatHundredths(0), "0.00");
  EXPECT_EQ(FormatHundredths(5), "0.05");
  EXPECT_EQ(FormatHundredths(-5), "-0.05");
  EXPECT_EQ(FormatHundredths(123456789012399), "1234567890123.99");
  EXPECT_EQ(ToHundredths(33.1 + 33.1 + 34.1), 10030);
  EXPECT_EQ(ToHundredths(0.29), 29);
}

}  // namespace
}  // namespace tarv
