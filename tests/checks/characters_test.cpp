#include "checks/characters.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace tarv {
namespace {

using R = CharacterRule;

struct CharacterCase {
  const char* text;
  R rule;
  bool fits;
};

const CharacterCase kCharacterCases[] = {
    // Capital Cyrillic is А..Я (Windows-1251 0xC0..0xDF): Ъ and Ь included, Ё and the
    // lower-case letters not, nor the other Cyrillic capitals of the code page (Ђ, І, Ў).
    {"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ", R::kInitials, true},
    {"ЪЬ", R::kInitials, true},
    {"Ё", R::kInitials, false},
    {"ЁЛКА", R::kPersonName, false},
    {"ПЕТЪР Ё", R::kAddress, false},
    {"я", R::kInitials, false},
    {"ИВАНОв", R::kFamilyName, false},
    {"Ђ", R::kEmployerName, false},
    {"І", R::kAddress, false},  // Ukrainian І, not Latin I
    {"Ы", R::kInitials, true},
    {"", R::kInitials, true},
    {"", R::kAddress, true},
    // Initials: letters only.
    {"ИП", R::kInitials, true},
    {"И.П", R::kInitials, false},
    {"И П", R::kInitials, false},
    // Family name: letters and "-".
    {"ИВАНОВА-ПЕТРОВА", R::kFamilyName, true},
    {"ИВАНОВА ПЕТРОВА", R::kFamilyName, false},
    {"IVANOV", R::kFamilyName, false},
    // Person names: letters, "-", space; foreign names also A..Z.
    {"ПЕТЪР ИВАНОВ-ДИМОВ", R::kPersonName, true},
    {"JOHN SMITH", R::kPersonName, false},
    {"JOHN SMITH-ИВАНОВ", R::kForeignPersonName, true},
    {"John", R::kForeignPersonName, false},
    {"ИВАН2", R::kForeignPersonName, false},
    // Employer name: letters, digits, space, "-", ".".
    {"ФИРМА 2000-ПЛЮС ЕООД.", R::kEmployerName, true},
    {"\"ФИРМА\" ЕООД", R::kEmployerName, false},
    {"ФИРМА/1", R::kEmployerName, false},
    {"FIRMA", R::kEmployerName, false},
    // Settlement: letters, space, "-", ".".
    {"ГР. СОФИЯ-ГРАД", R::kSettlement, true},
    {"СОФИЯ 1000", R::kSettlement, false},
    // Address: letters, digits, space, - . / ' ` ; № and the Latin I, V, X.
    {"УЛ.'ВАСИЛ ЛЕВСКИ' № 12/А; БЛ. `3` ВХ-Б", R::kAddress, true},
    {"БУЛ. XXIV 7", R::kAddress, true},
    {"БУЛ. XLV", R::kAddress, false},
    {"УЛ. ЛЕВСКИ, 12", R::kAddress, false},
    {"УЛ. x", R::kAddress, false},
    // Text that is not valid UTF-8 never passes.
    {"\xC0", R::kInitials, false},
    {"АБ\xFF", R::kPersonName, false},
};

TEST(CharacterRulesTest, EachRuleAcceptsExactlyItsCharacters) {
  for (const CharacterCase& c : kCharacterCases) {
    SCOPED_TRACE(std::string(c.text) + " rule " + std::to_string(static_cast<int>(c.rule)));
    EXPECT_EQ(FitsCharacterRule(c.text, c.rule), c.fits);
  }
}

TEST(CharacterRulesTest, RefusalShowsTheFieldMessageWithTheCaption) {
  test::ScriptedPrompter p;
  EXPECT_TRUE(CheckCharacters(p, "СОФИЯ", R::kSettlement, kSettlementCharsMessage));
  EXPECT_TRUE(p.messages.empty());
  EXPECT_FALSE(CheckCharacters(p, "София", R::kSettlement, kSettlementCharsMessage));
  EXPECT_FALSE(CheckCharacters(p, "И.", R::kInitials, kInitialsCharsMessage, "Декларация Обр.1"));
  ASSERT_EQ(p.messages.size(), 2u);
  EXPECT_EQ(p.messages[0].text,
            "В полето 'Града' е допустимо само големи букви на кирилица и символа тире \"-\", "
            "точка \".\" и празен символ (шпация)  \"  \"");
  EXPECT_EQ(p.messages[0].caption, "Декларация Обр.1 и 6");
  EXPECT_EQ(p.messages[0].icon, MessageIcon::kError);
  EXPECT_EQ(p.messages[1].text, "В полето 'Инициали' е допустимо само големи букви на кирилица");
  EXPECT_EQ(p.messages[1].caption, "Декларация Обр.1");
}

}  // namespace
}  // namespace tarv
