// Records of real payrolls read by the form 1 file checker against the shipped reference data:
// for every year 2019-2026 (and the months where a law changed the tables) and every common
// kind of insured, a record that the law makes correct must be accepted, and the same record
// made wrong in one way the law forbids must be rejected with the code of that fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/install.h"
#include "form1/d1_file_lines.h"
#include "form1/d1_file_reader.h"
#include "support/test_support.h"

namespace tarv::test {
namespace {

// What the law fixes for one month. Amounts up to December 2025 in leva, later in euro.
struct Period {
  int year, month;
  double ceiling;       // maximum monthly insurable income (ЗБДОО, art. 6, para. 2 КСО)
  double meat_manager;  // minimum of activity 13 (meat processing), group 1 (managers)
  double self_minimum;  // minimum monthly insurable income of the self-insured
  // The summed-working-time ceiling per month of the period: the maximum monthly income.
};

const Period kPeriods[] = {
    {2019, 3, 3000, 1486, 560},          // ЗБДОО 2019
    {2020, 3, 3000, 1486, 610},          // ЗБДОО 2020
    {2020, 9, 3000, 1486, 610},          // ЗБДОО 2020 with the hotels and restaurants row
    {2021, 3, 3000, 1486, 650},          // ЗБДОО 2021
    {2022, 3, 3000, 1486, 650},          // ЗБДОО 2022, annex 1 (January-March)
    {2022, 9, 3400, 1486, 710},          // ЗБДОО 2022, annex 1А (from April)
    {2023, 3, 3400, 1486, 710},          // ЗБДОО 2023, annex 1 (January-July)
    {2023, 9, 3400, 1486, 780},          // ЗБДОО 2023, annex 1А (from August)
    {2024, 3, 3750, 1486, 933},          // ЗБДОО 2024
    {2025, 3, 3750, 1486, 933},          // ЗБДОО 2025, annex 1 = the 2024 grid (January-March)
    {2025, 9, 4130, 1486, 1077},         // ЗБДОО 2025, annex 1А (from April)
    {2026, 3, 2111.64, 759.78, 550.66},  // the 2025 amounts in euro (budget extension)
    {2026, 9, 2300, 1292, 620.20},       // ЗБДОО 2026, annex 1А (from August)
};

std::string Amount(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// A day count as the file writes it: two digits.
std::string Days(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Half of an amount rounded up to the cent: the least income of a half-time month.
double HalfUp(double v) { return std::ceil(v * 50 - 1e-9) / 100; }

struct Case {
  const char* what;
  LineFields correct;
  LineFields wrong;  // the correct record with one fault
  int code;          // the code the fault must give
};

class PayrollAcceptance : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>();
    BuildNewDatabase(dir_->File("VIDUZA.MDB"), DataDir());
    db_ = std::make_unique<Database>();
    db_->Open(dir_->File("VIDUZA.MDB"));
  }
  static void TearDownTestSuite() {
    db_.reset();
    dir_.reset();
  }

  // The working days of the month from the shipped calendar.
  static int WorkingDays(int year, int month) {
    char column[3];
    std::snprintf(column, sizeof column, "%02d", month);
    const std::string days =
        db_->Scalar("SELECT " + QuoteIdentifier(column) + " FROM KALENDAR WHERE YEAR = ?",
                    {std::to_string(year)})
            .AsText();
    return static_cast<int>(std::count(days.begin(), days.end(), '1'));
  }

  // The codes of one record read as a file of its own.
  static std::vector<int> CodesOf(const LineFields& f) {
    ReferenceCache cache(*db_);
    D1FileReader reader(cache, 2026);
    reader.Load(File({Line(f)}));
    while (reader.ProcessBatch()) {
    }
    return reader.Records().at(0).codes.List();
  }

  static std::unique_ptr<TempDir> dir_;
  static std::unique_ptr<Database> db_;
};
std::unique_ptr<TempDir> PayrollAcceptance::dir_;
std::unique_ptr<Database> PayrollAcceptance::db_;

// A full month of kind 01 for a person born in 1980 at a meat processor, as manager (group 1),
// with the period's layout: field 16 = working days and 8 hours of 8.
LineFields Employee(const Period& p, int working_days) {
  const std::string days = Days(working_days), field16 = "\"" + days + "88\"";
  return With(Valid2021(), {{"MONTH", std::to_string(p.month)},
                            {"YEAR", std::to_string(p.year)},
                            {"C16", field16},
                            {"C161", days},
                            {"C167", std::to_string(working_days * 8)},
                            {"C121", "1"},
                            {"C122", "\"1011\""},
                            {"C123", "13"},
                            {"C131", p.year <= 2020 ? "" : "\"\""},
                            {"C21", Amount(p.meat_manager)},
                            {"C29", Amount(p.meat_manager)},
                            {"C31", Amount(p.meat_manager * 0.86)},
                            {"C31A", Amount(p.meat_manager * 0.086)},
                            {"C34", Amount(p.meat_manager * 0.7)}});
}

// No working time in field 16 (positions 4 and 5 are 0) and no hours.
LineFields WithoutWorkingTime(LineFields f, int working_days) {
  const std::string field16 = "\"" + Days(working_days) + "00\"";
  return With(f, {{"C16", field16}, {"C167", "000"}});
}

// Fields 12.1 to 12.3 left empty and no employer's tax: a person who insures him- or herself.
LineFields SelfInsured(LineFields f) {
  return With(f, {{"C121", "0"},
                  {"C122", "\"\""},
                  {"C123", "0"},
                  {"C2201", "0.00"},
                  {"C2211", "0.00"},
                  {"C2212", "8.00"},
                  {"C2221", "0.00"},
                  {"C2601", "0.00"},
                  {"C2602", "5.00"},
                  {"C29", "0.00"},
                  {"C31", "0.00"},
                  {"C31A", "0.00"},
                  {"C34", "0.00"}});
}

std::vector<Case> CasesOf(const Period& p, int wd) {
  const LineFields full = Employee(p, wd);
  const std::string over = Amount(p.ceiling + 0.01);
  std::vector<Case> cases;

  // КСО art. 6, para. 2 and ЗБДОО: the income is at least the minimum of the activity and
  // group and at most the maximum monthly insurable income.
  cases.push_back({"full-time employee at the minimum of the activity and group", full,
                   With(full, {{"C21", Amount(p.meat_manager - 2)}}), 121});
  cases.push_back({"full-time employee at the maximum", With(full, {{"C21", Amount(p.ceiling)}}),
                   With(full, {{"C21", over}}), 121});

  // Part-time work: the minimum counts for the hours agreed (half of them here).
  const std::string half = "\"" + Days(wd) + "84\"";
  const LineFields part = With(
      full,
      {{"C16", half}, {"C167", std::to_string(wd * 4)}, {"C21", Amount(HalfUp(p.meat_manager))}});
  cases.push_back({"half-time employee at half the minimum", part,
                   With(part, {{"C21", Amount(HalfUp(p.meat_manager) - 1.5)}}), 121});

  // Sick leave: two days paid by the employer (16.А, КСО art. 40, para. 5), three by the
  // social insurance institute (16.2), on which the insurer owes health insurance of 4.8 % on
  // the self-insured minimum for those days (ЗЗО art. 40, para. 1, item 1, field 17 and 18).
  const std::string worked = Days(wd - 5);
  const LineFields sick =
      With(full, {{"C161", worked},
                  {"C16A", "02"},
                  {"C162", "03"},
                  {"C167", std::to_string((wd - 5) * 8)},
                  {"C17", Amount(std::round(p.self_minimum * 3 / wd * 100) / 100)},
                  {"C18", "4.80"}});
  cases.push_back(
      {"sick leave with days paid by the institute", sick, With(sick, {{"C18", "8.00"}}), 126});

  // Maternity for the whole month: no income from the insurer, health on the institute's days.
  const LineFields maternity = With(full, {{"C161", "00"},
                                           {"C163", std::to_string(wd)},
                                           {"C167", "000"},
                                           {"C21", "0.00"},
                                           {"C29", "0.00"},
                                           {"C31", "0.00"},
                                           {"C31A", "0.00"},
                                           {"C34", "0.00"},
                                           {"C17", Amount(p.self_minimum)},
                                           {"C18", "4.80"}});
  cases.push_back(
      {"maternity for the whole month", maternity, With(maternity, {{"C18", "8.00"}}), 126});

  // A second contract (kind 04) of two hours a day, insured like the first (КСО art. 6, para. 7).
  const std::string quarter = "\"" + Days(wd) + "82\"";
  const double quarter_min = std::ceil(p.meat_manager * 25 - 1e-9) / 100;
  const LineFields second = With(full, {{"C12", "04"},
                                        {"C16", quarter},
                                        {"C167", std::to_string(wd * 2)},
                                        {"C21", Amount(quarter_min)}});
  cases.push_back({"second contract of two hours a day", second,
                   With(second, {{"C21", Amount(quarter_min - 1.5)}}), 121});

  // Summed working time of four months (kind 16, КТ art. 142, para. 2): the income of the
  // month may reach four times the maximum monthly insurable income.
  {
    const LineFields summed = With(full, {{"C12", "16"},
                                          {"C131", p.year <= 2020 ? "42" : "\"0402\""},
                                          {"C21", Amount(4 * p.ceiling)},
                                          {"C29", Amount(4 * p.ceiling)}});
    cases.push_back({"summed working time at four maximum incomes", summed,
                     With(summed, {{"C21", Amount(4 * p.ceiling + 0.01)}}), 121});
  }

  // A civil contract (kind 14, КСО art. 4, para. 3, item 5): pension, universal fund and health
  // only, no working time; no work-accident contribution.
  const LineFields civil = With(WithoutWorkingTime(full, wd), {{"C12", "14"},
                                                               {"C2201", "8.22"},
                                                               {"C2202", "6.58"},
                                                               {"C2221", "0.00"},
                                                               {"C21", Amount(p.ceiling)},
                                                               {"C31", "0.00"},
                                                               {"C31A", "0.00"}});
  cases.push_back({"civil contract at the maximum", civil, With(civil, {{"C21", over}}), 121});

  // A manager under a management contract (kind 10): all risks like an employee; a person born
  // in 1980 pays the rates of those born from 1960 (КСО art. 157, para. 1, item 2).
  const LineFields manager = With(WithoutWorkingTime(full, wd), {{"C12", "10"}});
  cases.push_back({"manager under a management contract", manager,
                   With(manager, {{"C2201", "13.72"}, {"C2202", "10.58"}}), 125});

  // State servants (kind 05, ЗДСл art. 38): every contribution on the insurer, unemployment
  // included: 19.3 % and the universal fund 5 % for a person born from 1960, 24.3 % before.
  const LineFields servant = With(full, {{"C12", "05"},
                                         {"C2201", "19.30"},
                                         {"C2202", "0.00"},
                                         {"C2601", "5.00"},
                                         {"C2602", "0.00"},
                                         {"C2211", "8.00"},
                                         {"C2212", "0.00"}});
  cases.push_back(
      {"state servant born in 1980", servant, With(servant, {{"C2201", "18.30"}}), 125});
  const LineFields servant1955 =
      With(servant, {{"EGN", "\"5505051230\""}, {"C2201", "24.30"}, {"C2601", "0.00"}});
  cases.push_back(
      {"state servant born in 1955", servant1955, With(servant1955, {{"C2201", "23.30"}}), 125});

  // Teachers (kind 08): the teachers' pension fund 4.3 % on the insurer (КСО art. 157,
  // para. 1, item 4).
  const LineFields teacher = With(full, {{"C12", "08"}, {"C2301", "4.30"}});
  cases.push_back({"teacher", teacher, With(teacher, {{"C2301", "0.00"}}), 125});

  // The self-insured (kind 12) pay everything: pension 14.8 % (from 1960), sickness and
  // maternity 3.5 % only when chosen, the universal fund 5 %, health 8 % (КСО art. 6, para. 6).
  // 17.3 % was the rate of 2017.
  const LineFields self_sick = SelfInsured(WithoutWorkingTime(
      With(full, {{"C12", "12"}, {"C2202", "18.30"}, {"C21", Amount(p.self_minimum)}}), wd));
  cases.push_back(
      {"self-insured with sickness cover", self_sick, With(self_sick, {{"C2202", "17.30"}}), 125});
  const LineFields self_pension = With(self_sick, {{"C2202", "14.80"}});
  cases.push_back({"self-insured without sickness cover", self_pension,
                   With(self_pension, {{"C21", over}}), 121});
  // The self-insured declare at least their own minimum income (ЗБДОО of each year).
  cases.push_back({"self-insured at their minimum income", self_pension,
                   With(self_pension, {{"C21", Amount(p.self_minimum / 2)}}), 121});
  // Without sickness cover there are no days of the institute.
  cases.push_back({"self-insured without sickness cover on sick leave", self_pension,
                   With(self_pension, {{"C161", worked}, {"C162", "05"}}), 125});

  // Registered farmers and tobacco producers (kind 13) insure themselves like the
  // self-insured; the universal fund's 5 % is theirs alone.
  const LineFields farmer = With(self_pension, {{"C12", "13"}});
  cases.push_back(
      {"registered farmer", farmer, With(farmer, {{"C2601", "2.80"}, {"C2602", "2.20"}}), 125});

  // Compensation for the time without work after a dismissal (kind 27, КТ art. 222, para. 1):
  // pension and universal fund only, no work-accident contribution.
  const LineFields dismissal =
      With(WithoutWorkingTime(full, wd),
           {{"C12", "27"}, {"C2201", "8.22"}, {"C2202", "6.58"}, {"C2221", "0.00"}});
  cases.push_back({"dismissal compensation", dismissal, With(dismissal, {{"C2221", "0.40"}}), 92});

  // Unpaid leave (kind 28, ЗЗО art. 40, para. 5): health only, 8 % on half the self-insured
  // minimum in fields 27 and 28; 6 % was the rate before 2009.
  const LineFields unpaid = With(full, {{"C12", "28"},
                                        {"C16", "\"0000\""},
                                        {"C161", "00"},
                                        {"C167", "000"},
                                        {"C21", "0.00"},
                                        {"C2201", "0.00"},
                                        {"C2202", "0.00"},
                                        {"C2211", "0.00"},
                                        {"C2212", "0.00"},
                                        {"C2221", "0.00"},
                                        {"C2601", "0.00"},
                                        {"C2602", "0.00"},
                                        {"C27", Amount(HalfUp(p.self_minimum))},
                                        {"C2801", "8.00"},
                                        {"C29", "0.00"},
                                        {"C31", "0.00"},
                                        {"C31A", "0.00"},
                                        {"C34", "0.00"}});
  cases.push_back({"health only in unpaid leave", unpaid, With(unpaid, {{"C2801", "6.00"}}), 126});
  return cases;
}

TEST_F(PayrollAcceptance, CorrectRecordsPassAndFaultsAreFoundInEveryYear) {
  for (const Period& p : kPeriods) {
    const int wd = WorkingDays(p.year, p.month);
    ASSERT_GT(wd, 15) << p.year << "-" << p.month;
    for (const Case& c : CasesOf(p, wd)) {
      SCOPED_TRACE(std::to_string(p.year) + "-" + std::to_string(p.month) + ": " + c.what);
      EXPECT_EQ(CodesOf(c.correct), std::vector<int>{});
      const std::vector<int> codes = CodesOf(c.wrong);
      EXPECT_NE(std::find(codes.begin(), codes.end(), c.code), codes.end())
          << "expected code " << c.code << ", got " << ::testing::PrintToString(codes);
    }
  }
}

// The minimum of an activity and group follows the annex in force: the floor of January-March
// 2022 is 650 (annex 1), below the minimum wage of 710; from April 710. Meat managers keep
// their 1486 throughout, which the minimum wage alone would not enforce.
TEST_F(PayrollAcceptance, MinimumFollowsTheAnnexOfTheMonth) {
  struct Probe {
    int year, month;
    const char* activity;
    const char* group;
    double income;
    bool accepted;
  };
  const Probe probes[] = {
      {2022, 3, "62", "2", 650, true},    {2022, 4, "62", "2", 650, false},
      {2022, 4, "62", "2", 710, true},    {2023, 7, "62", "2", 710, true},
      {2023, 8, "62", "2", 710, false},   {2025, 3, "62", "2", 933, true},
      {2024, 6, "13", "1", 1484, false},  {2019, 6, "13", "1", 1484, false},
      {2026, 2, "13", "1", 759.78, true}, {2026, 2, "13", "1", 757, false},
  };
  for (const Probe& pr : probes) {
    const Period p{pr.year, pr.month, 0, pr.income, 0};
    const int wd = WorkingDays(pr.year, pr.month);
    const LineFields f =
        With(Employee(p, wd), {{"C123", pr.activity}, {"C121", pr.group}, {"C122", "\"4941\""}});
    SCOPED_TRACE(std::to_string(pr.year) + "-" + std::to_string(pr.month) + " activity " +
                 pr.activity + " income " + Amount(pr.income));
    const std::vector<int> codes = CodesOf(f);
    if (pr.accepted) {
      EXPECT_EQ(codes, std::vector<int>{});
    } else {
      EXPECT_EQ(codes, std::vector<int>{121});
    }
  }
}

}  // namespace
}  // namespace tarv::test
