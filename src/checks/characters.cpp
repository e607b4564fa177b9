/*
 * Decides whether a UTF-8 text uses only the characters a field's rule allows. It maps each
 * character to its Windows-1251 byte and tests that byte against the rule. CheckCharacters adds
 * the error message on a refusal.
 */
#include "checks/characters.h"

#include <string>

#include "text/cp1251.h"

namespace tarv {
namespace {

constexpr int kNumeroSign = 0xB9;  // № in Windows-1251

bool IsCapitalCyrillic(int b) { return b >= 0xC0 && b <= 0xDF; }
bool IsCapitalLatin(int b) { return b >= 'A' && b <= 'Z'; }
bool IsDigitByte(int b) { return b >= '0' && b <= '9'; }

// b is the Windows-1251 byte of one character, or -1 for a character without one.
bool Allowed(int b, CharacterRule rule) {
  // A character with no Windows-1251 byte is refused under every rule.
  if (b < 0) return false;
  // Capital Cyrillic passes every rule; the switch adds only each rule's extra characters.
  if (IsCapitalCyrillic(b)) return true;
  switch (rule) {
    case CharacterRule::kPersonName:
      return b == '-' || b == ' ';
    case CharacterRule::kForeignPersonName:
      return IsCapitalLatin(b) || b == '-' || b == ' ';
    case CharacterRule::kInitials:
      return false;
    case CharacterRule::kFamilyName:
      return b == '-';
    case CharacterRule::kEmployerName:
      return IsDigitByte(b) || b == ' ' || b == '-' || b == '.';
    case CharacterRule::kSettlement:
      return b == ' ' || b == '-' || b == '.';
    case CharacterRule::kAddress:
      return IsDigitByte(b) || b == ' ' || b == '-' || b == '.' || b == '/' || b == '\'' ||
             b == '`' || b == ';' || b == kNumeroSign || b == 'I' || b == 'V' || b == 'X';
  }
  return false;
}

}  // namespace

bool FitsCharacterRule(std::string_view text, CharacterRule rule) {
  // DecodeUtf8At moves i past the character it reads, and the loop has no increment of its own.
  for (size_t i = 0; i < text.size();) {
    if (!Allowed(CodePointToCp1251(DecodeUtf8At(text, i)), rule)) return false;
  }
  return true;
}

bool CheckCharacters(Prompter& prompter, std::string_view text, CharacterRule rule,
                     std::string_view message, const std::string& caption) {
  if (FitsCharacterRule(text, rule)) return true;
  prompter.Message(std::string(message), caption, MessageIcon::kError);
  return false;
}

}  // namespace tarv
