// The entry sheet over the small rule database of rules_fixture.h: a current employer, its
// activity code, and helpers that walk a declaration through the pages as a user types it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "form1/input_data.h"
#include "rules_fixture.h"

namespace tarv::test {

class EntrySheetTest : public ::testing::Test {
 protected:
  static constexpr const char* kEik = "121212121";
  static constexpr const char* kEgn = "7501010010";

  void SetUp() override {
    db().Execute("INSERT INTO EMPLOYER (EIK, NAME, ZGVRS, LAST) VALUES (?, 'ФИРМА', 0, -1)",
                 {kEik});
    for (const char* year : {"2004", "2016", "2020", "2021"}) {
      db().Execute("INSERT INTO PNOID (EIK, YEAR, PNOID) VALUES (?, ?, '01')", {kEik, year});
    }
  }

  Database& db() { return fx_.db(); }

  Employer CurrentEmployer() { return LoadCurrentEmployer(db()); }

  std::unique_ptr<CInputData> NewSheet(int year, int month) {
    auto sheet =
        std::make_unique<CInputData>(db(), prompter_, CurrentEmployer(), CInputData::Mode::kNew);
    sheet->SetToday(year, month);
    EXPECT_TRUE(sheet->Open());
    return sheet;
  }

  std::unique_ptr<CInputData> EditSheet(int64_t id) {
    auto sheet = std::make_unique<CInputData>(db(), prompter_, CurrentEmployer(),
                                              CInputData::Mode::kEditFromList, id);
    EXPECT_TRUE(sheet->Open());
    return sheet;
  }

  // Page 1 of a person with an EGN, then "Следващ".
  static void TypePage1(CInputData& s, const std::string& egn = kEgn) {
    s.SetText(D1Field::kIdentifier, egn);
    EXPECT_TRUE(s.Leave(D1Field::kIdentifier));
    s.SetText(D1Field::kFamily, "ИВАНОВ");
    s.SetText(D1Field::kInitials, "ИП");
  }

  // Page 2 of a kind 01 worker, as typed; 12.3 comes from the employer's activity code.
  static void TypePage2(CInputData& s) {
    s.SetText(D1Field::kC12, "01");  // the second character acts as leaving the field
    s.SetText(D1Field::kC121, "3");
    s.SetText(D1Field::kC122, "0111");
  }

  // Page 3: a full working month of 8 hours a day.
  static void TypePage3(CInputData& s) {
    const int wm = WeekdayCount(s.Year(), s.Month());
    s.SetText(D1Field::kP2, std::to_string(wm / 10));
    s.SetText(D1Field::kP3, std::to_string(wm % 10));
    s.SetText(D1Field::kP4, "8");
    s.SetText(D1Field::kP5, "8");
    s.SetText(D1Field::kC161, std::to_string(wm));
    if (s.Year() >= 2005) s.SetText(D1Field::kC167, std::to_string(wm * 8));
  }

  // Pages 2 to 5 of a kind 01 worker with the income, choosing the lowest rate where a list
  // offers several, and "Запази".
  void TypeRestAndSave(CInputData& s, const std::string& income) {
    NextExpecting(s, 1);
    TypePage2(s);
    NextExpecting(s, 2);
    TypePage3(s);
    NextExpecting(s, 3);
    for (D1Field f : {D1Field::kC2001, D1Field::kC2201, D1Field::kC2202, D1Field::kC2211,
                      D1Field::kC2212, D1Field::kC2601, D1Field::kC2602}) {
      if (s.Text(f).empty() && !s.Entries(f).empty()) s.SetText(f, s.Entries(f).front());
    }
    s.SetText(D1Field::kC21, income);
    NextExpecting(s, 4);
    s.SetText(D1Field::kC29, income);
    s.SetText(D1Field::kC30, "0");
    s.SetText(D1Field::kC31, "800");
    const size_t shown = prompter_.messages.size();
    s.Finish();
    ASSERT_EQ(prompter_.messages.size(), shown) << prompter_.messages.back().text;
    ASSERT_TRUE(s.Saved());
  }

  // Moves on and expects the page to pass without a message.
  void NextExpecting(CInputData& s, int page) {
    const size_t shown = prompter_.messages.size();
    s.Next();
    ASSERT_EQ(prompter_.messages.size(), shown)
        << prompter_.messages.back().text << " on page " << s.Page() + 1;
    ASSERT_EQ(s.Page(), page);
  }

  RulesFixture fx_;
  ScriptedPrompter prompter_;
};

}  // namespace tarv::test
