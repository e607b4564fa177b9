// "Избор на фирми": the members listed for a fund, the ticks and the enabling of the buttons.
#include "registers/fund_members.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register_fixture.h"

namespace tarv {
namespace {

using test::kEikA;
using test::kEikB;
using test::kEikC;
using test::kEikD;
using Eiks = std::vector<std::string>;

// Only employers whose OK names the fund are listed, sorted by EIK. The fund itself and unrelated
// kEikB are left out.
TEST(FundMembersTest, ListsTheFundsMembersByEikAndReturnsTheTickedOnes) {
  test::RegisterDb r;
  r.AddEmployer(kEikD, "КАСА");
  r.AddEmployer(kEikC, "ЧЛЕН", kEikD, true);
  r.AddEmployer(kEikA, "ЧЛЕН 2", kEikD);
  r.AddEmployer(kEikB, "ДРУГ");

  CFirmsOkDlg dlg(r.db, r.prompter, kEikD);
  ASSERT_TRUE(dlg.Open());
  EXPECT_EQ(dlg.members(), (Eiks{kEikA, kEikC}));
  EXPECT_EQ(CFirmsOkDlg::Headers(), (Eiks{"", "Член", ""}));

  struct Step {
    const char* what;
    std::function<void()> act;
    bool tick_all, clear_all;
    Eiks chosen;
  };
  // The steps act on the same dialog in turn. "Tick all" is enabled while any row is unticked.
  // "Clear all" and "choose" are enabled while any row is ticked.
  const std::vector<Step> steps = {
      {"nothing ticked at first", [] {}, true, false, {}},
      {"one ticked", [&] { dlg.Tick(1, true); }, true, true, {kEikC}},
      {"all ticked", [&] { dlg.TickAll(); }, false, true, {kEikA, kEikC}},
      {"one cleared", [&] { dlg.Tick(0, false); }, true, true, {kEikC}},
      {"all cleared", [&] { dlg.ClearAll(); }, true, false, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(dlg.tick_all_enabled(), s.tick_all);
    EXPECT_EQ(dlg.clear_all_enabled(), s.clear_all);
    EXPECT_EQ(dlg.choose_enabled(), s.clear_all);
    EXPECT_EQ(dlg.Chosen(), s.chosen);
  }
}

TEST(FundMembersTest, PreviousChoiceStartsTickedWhereStillListed) {
  test::RegisterDb r;
  r.AddEmployer(kEikD, "КАСА");
  r.AddEmployer(kEikC, "ЧЛЕН", kEikD);
  r.AddEmployer(kEikA, "ЧЛЕН 2", kEikD);
  // The previous choice ticks kEikC at row 1. kEikB is not a member, so it is dropped instead of
  // being returned.
  CFirmsOkDlg dlg(r.db, r.prompter, kEikD, {kEikC, kEikB});
  ASSERT_TRUE(dlg.Open());
  EXPECT_FALSE(dlg.ticked(0));
  EXPECT_TRUE(dlg.ticked(1));
  EXPECT_EQ(dlg.Chosen(), Eiks{kEikC});
}

// An empty fund lists employers outside any fund. Both a NULL OK (kEikB) and an empty OK (kEikD)
// count, while kEikC is left out. Since nothing starts ticked, "choose" is disabled.
TEST(FundMembersTest, EmptyFundListsTheEmployersOutsideAnyFund) {
  test::RegisterDb r;
  r.AddEmployer(kEikD, "КАСА", "");
  r.AddEmployer(kEikC, "ЧЛЕН", kEikD);
  r.AddEmployer(kEikB, "БЕЗ");  // OK NULL
  CFirmsOkDlg dlg(r.db, r.prompter, "");
  ASSERT_TRUE(dlg.Open());
  EXPECT_EQ(dlg.members(), (Eiks{kEikB, kEikD}));
  EXPECT_FALSE(dlg.choose_enabled());
}

}  // namespace
}  // namespace tarv
