#include "checks/identifiers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace tarv {
namespace {

using test::ScriptedPrompter;

constexpr const char* kLength = "Некоректна дължина в Полето за ЕГН";
constexpr const char* kNotDigits = "Има нечислови символи в Полето за ЕГН";
constexpr const char* kMonth = "Неправилно изписан месец в ЕГН";
constexpr const char* kDayZero = "Денят трябва да е по-голям от 0 в ЕГН";
constexpr const char* kDay31 = "Денят трябва да е най-много 31 за този месец в ЕГН";
constexpr const char* kDay30 = "Денят трябва да е най-много 30 за този месец в ЕГН";
constexpr const char* kDay29 = "Денят трябва да е най-много 29 за този месец в ЕГН";
constexpr const char* kDay28 = "Денят трябва да е най-много 28 за този месец в ЕГН";
constexpr const char* kInvalid = "Неправилен ЕГН/ЛНЧ";

struct EgnCase {
  const char* egn;
  bool service;
  int result;
  const char* message;      // "" when accepted
  std::optional<int> born;  // the born-before-1960 output, unset when untouched
};

// Check digits were computed independently of the code under test.
const EgnCase kEgnCases[] = {
    // Length and characters, counted in characters (Cyrillic letters are two UTF-8 bytes).
    {"", false, -1, kLength, {}},
    {"750101001", false, -1, kLength, {}},
    {"75010100100", false, -1, kLength, {}},
    {"12345678Я", false, -1, kLength, {}},
    {"12345678Я0", false, -1, kNotDigits, {}},
    {"12345678a0", false, -1, kNotDigits, {}},
    {" 750101001", false, -1, kNotDigits, {}},  // no trimming
    {"750101001 ", false, -1, kNotDigits, {}},
    {"-750101001", false, -1, kNotDigits, {}},
    // Valid EGNs of the three centuries and the born-before-1960 output.
    {"7501010010", false, 1, "", 0},  // EGN remainder 10: check digit 0
    {"5912311232", false, 1, "", 1},
    {"6001011232", false, 1, "", 0},
    {"9925011233", false, 1, "", 0},  // 1899: the rule counts only YY < 60
    {"1025011236", false, 1, "", 1},  // 1810
    {"1045011230", false, 1, "", 0},  // 2010
    // Month codes outside 1-12, 21-32, 41-52 (right EGN check digit).
    {"0100011230", false, 0, kMonth, {}},
    {"0113011231", false, 0, kMonth, {}},
    {"0120011235", false, 0, kMonth, {}},
    {"0133011236", false, 0, kMonth, {}},
    {"0140011230", false, 0, kMonth, {}},
    {"0153011230", false, 0, kMonth, {}},
    {"0101001237", false, 0, kDayZero, {}},
    // Last day of each calendar month, and one past it, across the century codes.
    {"8601311235", false, 1, "", 0},
    {"8601321233", false, 0, kDay31, 0},
    {"8623311239", false, 1, "", 0},
    {"8623321237", false, 0, kDay31, 0},
    {"8644301230", false, 1, "", 0},
    {"8644311238", false, 0, kDay30, 0},
    {"8605311233", false, 1, "", 0},
    {"8605321231", false, 0, kDay31, 0},
    {"8626301234", false, 1, "", 0},
    {"8626311232", false, 0, kDay30, 0},
    {"8647311231", false, 1, "", 0},
    {"8647321230", false, 0, kDay31, 0},
    {"8608311237", false, 1, "", 0},
    {"8608321235", false, 0, kDay31, 0},
    {"8629301238", false, 1, "", 0},
    {"8629311236", false, 0, kDay30, 0},
    {"8650311237", false, 1, "", 0},
    {"8650321235", false, 0, kDay31, 0},
    {"8611301234", false, 1, "", 0},
    {"8611311232", false, 0, kDay30, 0},
    {"8632311231", false, 1, "", 0},
    {"8632321230", false, 0, kDay31, 0},
    // February in leap and common years; 1900 is no leap year, 2000 is.
    {"0402291234", false, 1, "", 1},
    {"0402301230", false, 0, kDay29, 1},
    {"0102291233", false, 0, kDay28, 1},
    {"0002291230", false, 0, kDay28, 1},
    {"0042291239", false, 1, "", 0},
    {"0022291234", false, 1, "", 1},  // YY = 00 of the 1800s counts as leap
    {"0122291238", false, 0, kDay28, 1},
    {"0442291233", false, 1, "", 0},
    // LNCh: the EGN test fails, the LNCh digit matches; no date test (month 99).
    {"9999000000", false, 2, "", {}},
    // Service numbers: only when accepted; r3 = 0 expects 0; r3 = 1 is never one.
    {"0000000019", true, 3, "", {}},
    {"0000000019", false, 0, kInvalid, {}},
    {"0000000140", true, 3, "", {}},
    {"0000000060", true, 0, kInvalid, {}},
    {"0000000061", true, 0, kInvalid, {}},
    {"7501010011", false, 0, kInvalid, {}},
};

TEST(CheckEgnTest, EveryBranchGivesItsResultMessageAndBirthFlag) {
  for (const EgnCase& c : kEgnCases) {
    SCOPED_TRACE(std::string(c.egn) + (c.service ? " (service numbers)" : ""));
    const EgnVerdict v = JudgeEGN(c.egn, c.service);
    EXPECT_EQ(v.result, c.result);
    EXPECT_EQ(v.message, c.message);
    EXPECT_EQ(v.born_before_1960, c.born);

    // The same through CheckEGN: the message is shown unless silent, the output is written
    // only when the verdict sets it.
    ScriptedPrompter shown;
    int born = 7;
    EXPECT_EQ(CheckEGN(shown, c.egn, &born, false, c.service), c.result);
    EXPECT_EQ(born, c.born.value_or(7));
    if (*c.message) {
      ASSERT_EQ(shown.messages.size(), 1u);
      EXPECT_EQ(shown.messages[0].text, c.message);
      EXPECT_EQ(shown.messages[0].caption, "Декларация Обр.1 и 6");
      EXPECT_EQ(shown.messages[0].icon, MessageIcon::kError);
    } else {
      EXPECT_TRUE(shown.messages.empty());
    }

    ScriptedPrompter silent;
    EXPECT_EQ(CheckEGN(silent, c.egn, nullptr, true, c.service), c.result);
    EXPECT_TRUE(silent.messages.empty());
  }
}

TEST(CheckEgnTest, ValidEgnIsNotTakenForLnchOrServiceNumber) {
  // 7501010010 is an EGN; its LNCh digit would be 5: the EGN test decides first, and a wrong
  // date is never rescued by the other tests.
  EXPECT_EQ(JudgeEGN("7501010010", true).result, 1);
  EXPECT_EQ(JudgeEGN("0113011231", true).result, 0);  // LNCh digit is 0, not 1
}

struct EikCase {
  const char* eik;
  bool valid;
  const char* message;
};

const EikCase kEikCases[] = {
    {"121212121", true, ""},
    {" 121212121 ", true, ""},
    {"\t121212121\r\n", true, ""},
    {"121212120", false, ""},  // wrong ninth digit: no message of its own
    {"000000047", true, ""},   // first weights give 10: weights 3..10
    {"000000040", false, ""},
    {"000002810", true, ""},  // both give 10: 0
    {"1212121210002", true, ""},
    {"1212121210062", true, ""},   // thirteenth digit by the second weights
    {"1212121211090", true, ""},   // both give 10: 0
    {"1212121210003", false, ""},  // ninth right, thirteenth wrong
    {"1212121200002", false, ""},  // ninth wrong in a 13-digit value
    {"", false, "Некоректна дължина в Полето за Булстат"},
    {"12121212", false, "Некоректна дължина в Полето за Булстат"},
    {"1212121212", false, "Некоректна дължина в Полето за Булстат"},
    {"121212121000", false, "Некоректна дължина в Полето за Булстат"},
    {"12121212100021", false, "Некоректна дължина в Полето за Булстат"},
    {"12121212А", false, "Има нечислови символи в Полето за ЕИК"},
    {"1212 2121", false, "Има нечислови символи в Полето за ЕИК"},
    {"12121212100A2", false, "Има нечислови символи в Полето за ЕИК"},
};

TEST(CheckEikTest, LengthsDigitsAndBothWeightRules) {
  for (const EikCase& c : kEikCases) {
    SCOPED_TRACE(c.eik);
    const EikVerdict v = JudgeEIK(c.eik);
    EXPECT_EQ(v.valid, c.valid);
    EXPECT_EQ(v.message, c.message);

    ScriptedPrompter shown;
    EXPECT_EQ(CheckEIK(shown, c.eik, false), c.valid);
    EXPECT_EQ(shown.Texts(),
              *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    ScriptedPrompter silent;
    EXPECT_EQ(CheckEIK(silent, c.eik, true), c.valid);
    EXPECT_TRUE(silent.messages.empty());
  }
}

TEST(EmployerEikTest, RuleByLength) {
  const std::string kWrong = "Грешен ЕИК";
  const std::string kLengthRule = "ЕИК трябва да бъде 9,10 или 13 разряден";
  struct Case {
    const char* eik;
    bool saving;
    std::vector<std::string> messages;
  } cases[] = {
      {"", false, {}},
      {"", true, {kLengthRule}},
      {"121212121", true, {}},
      {"1212121210002", false, {}},
      {"1234567890", true, {}},  // a personal identifier used as EIK: not checked
      {"121212120", false, {kWrong}},
      {"1212121210003", true, {kWrong}},
      {"12121212А", false, {"Има нечислови символи в Полето за ЕИК", kWrong}},
      {"12121212", false, {kLengthRule}},
      {"12121212100", true, {kLengthRule}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.eik) + (c.saving ? " saving" : ""));
    ScriptedPrompter p;
    EXPECT_EQ(CheckEmployerEIK(p, c.eik, c.saving), c.messages.empty());
    EXPECT_EQ(p.Texts(), c.messages);
    for (const auto& m : p.messages) {
      EXPECT_EQ(m.caption, "Декларация Обр.1 и 6");
      EXPECT_EQ(m.icon, MessageIcon::kError);
    }
  }
}

TEST(RepresentativeIdTest, EmptyOrTenDigits) {
  const std::string kTen = "Идентификатора на предствляващия \r\nтрябва да бъде 10 разряден";
  const std::string kDigits = "Идентификатора на предствляващия \r\nтрябва да бъде от числа";
  struct Case {
    const char* id;
    std::string message;
  } cases[] = {
      {"", ""},
      {"1234567890", ""},  // no check digit is tested
      {"123456789", kTen},
      {"12345678901", kTen},
      {"12345678a0", kDigits},
      {"АБВГДЕЖЗИЙ", kDigits},  // ten characters, twenty bytes
      {"12345 7890", kDigits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(JudgeRepresentativeId(c.id), c.message);
    ScriptedPrompter p;
    EXPECT_EQ(CheckRepresentativeId(p, c.id), c.message.empty());
    EXPECT_EQ(p.Texts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
}

}  // namespace
}  // namespace tarv
