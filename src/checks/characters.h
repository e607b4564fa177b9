// Character rules of the name, settlement and address fields. The rules are defined on
// Windows-1251 letters (capital Cyrillic = bytes 0xC0..0xDF: А..Я with Ъ and Ь, never Ё); the
// UTF-8 text is judged character by character through its Windows-1251 byte.
#pragma once

#include <string_view>

#include "ui/prompter.h"

namespace tarv {

enum class CharacterRule {
  kPersonName,         // capital Cyrillic, "-", space
  kForeignPersonName,  // capital Cyrillic, capital Latin, "-", space
  kInitials,           // capital Cyrillic only
  kFamilyName,         // capital Cyrillic, "-"
  kEmployerName,       // capital Cyrillic, digit, space, "-", "."
  kSettlement,         // capital Cyrillic, space, "-", "."
  kAddress,            // capital Cyrillic, digit, space, - . / ' ` ; № and Latin I, V, X
};

inline constexpr std::string_view kEmployerNameCharsMessage =
    "В полето 'Името' е допустимо само големи букви на кирилица, цифри, символа тире \"-\", "
    "точка \".\" и празен символ (шпация)  \"  \"";
inline constexpr std::string_view kSettlementCharsMessage =
    "В полето 'Града' е допустимо само големи букви на кирилица и символа тире \"-\", точка "
    "\".\" и празен символ (шпация)  \"  \"";
// Names fewer characters than kAddress allows; the rule is what is applied.
inline constexpr std::string_view kAddressCharsMessage =
    "В полето 'Адрес ...' е допустимо само големи букви на кирилица и символа тире \"-\", точка "
    "\".\" и празен символ (шпация)  \"  \"";
inline constexpr std::string_view kInitialsCharsMessage =
    "В полето 'Инициали' е допустимо само големи букви на кирилица";
inline constexpr std::string_view kFamilyNameCharsMessage =
    "В полето 'Фамилия' е допустимо само големи букви на кирилица и символа тире \"-\"";

// True when every character of the text belongs to the rule (an empty text does).
bool FitsCharacterRule(std::string_view text, CharacterRule rule);

// FitsCharacterRule; on a refusal shows `message` with `caption` and the error icon.
bool CheckCharacters(Prompter& prompter, std::string_view text, CharacterRule rule,
                     std::string_view message, const std::string& caption = kMainCaption);

}  // namespace tarv
