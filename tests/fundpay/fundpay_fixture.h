// A database with an insurance fund, two members and an employer outside the fund, a scripted
// prompter that also records the proposed file names, and helpers to enter a payment through
// the distribution screen as a user would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fundpay/distribution_screen.h"
#include "fundpay/payment_list.h"
#include "support/test_support.h"

namespace tarv::test {

inline constexpr const char* kFund = "121212121";
inline constexpr const char* kMember1 = "131313139";  // valid BULSTAT
inline constexpr const char* kMember2 = "171717172";  // valid BULSTAT
inline constexpr const char* kOutsider = "202020204";
inline constexpr const char* kEgn = "7505121238";   // valid EGN
inline constexpr const char* kEgn2 = "8501014568";  // valid EGN

class ProposingPrompter : public ScriptedPrompter {
 public:
  std::optional<std::string> SaveFileName(const std::string& title, const std::string& filter,
                                          const std::string& suggested) override {
    proposed.push_back(suggested);
    return ScriptedPrompter::SaveFileName(title, filter, suggested);
  }
  std::vector<std::string> proposed;
};

// One row as typed: identifier, kind index (-1 none), name, amount text.
struct TypedRow {
  std::string id;
  int kind;
  std::string name, amount;
};

class FundPayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateSchemaDatabase(db_, dir_.File("VIDUZA.MDB"));
    AddEmployer(kFund, "", "ОСИГУРИТЕЛНА КАСА", true);
    AddEmployer(kMember1, kFund, "ЧЛЕН ЕДНО ООД", false);
    AddEmployer(kMember2, kFund, "АГРО-2 ЕООД", false);
    AddEmployer(kOutsider, "", "ДРУГА ФИРМА АД", false);
    out_ = dir_.File("out");
    std::filesystem::create_directories(out_);
  }

  void AddEmployer(const std::string& eik, const std::string& ok, const std::string& name,
                   bool last) {
    db_.Execute("INSERT INTO EMPLOYER (EIK, NAME, OK, LAST) VALUES (?, ?, ?, ?)",
                {eik, name, ok, Variant::YesNo(last)});
  }

  CReportPaymentOK List() { return CReportPaymentOK(db_, prompter_, kFund, out_); }

  // Types the rows into the screen with "Добави"; every row must be accepted.
  static void AddRows(CDistribution& screen, const std::vector<TypedRow>& rows) {
    for (const TypedRow& r : rows) {
      screen.SetIdentifier(r.id);
      screen.LeaveIdentifier();
      screen.SetKind(r.kind);
      screen.SetName(r.name);
      screen.SetAmount(r.amount);
      ASSERT_TRUE(screen.AddRow()) << r.id;
    }
  }

  // A new payment stored through the screen; its ID.
  int64_t EnterPayment(const std::string& total, int account, const std::vector<TypedRow>& rows) {
    CDistribution screen(db_, prompter_, kFund);
    screen.SetTotal(total);
    EXPECT_TRUE(screen.LeaveTotal());
    screen.SetAccount(account);
    AddRows(screen, rows);
    EXPECT_TRUE(screen.Save());
    return screen.PaymentId();
  }

  int64_t Count(const std::string& sql, const Params& params = {}) {
    return db_.Scalar(sql, params).AsInt();
  }

  TempDir dir_;
  Database db_;
  ProposingPrompter prompter_;
  std::string out_;
};

}  // namespace tarv::test
