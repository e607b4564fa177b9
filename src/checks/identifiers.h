// Checks of personal identifiers (EGN, LNCh, service numbers of the revenue administration) and
// of company identifiers (EIK/BULSTAT), and the identifier rules of the employer screen.
//
// The Judge* functions are pure: they return the result together with the message a refusal
// carries. The Check* functions show that message through the Prompter (caption
// "Декларация Обр.1 и 6", error icon) unless the caller asks for silence, then return the
// result. Lengths count characters, not UTF-8 bytes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "ui/prompter.h"

namespace tarv {

inline constexpr std::string_view kEgnLengthMessage = "Некоректна дължина в Полето за ЕГН";
inline constexpr std::string_view kEgnNotDigitsMessage = "Има нечислови символи в Полето за ЕГН";
inline constexpr std::string_view kEgnMonthMessage = "Неправилно изписан месец в ЕГН";
inline constexpr std::string_view kEgnDayZeroMessage = "Денят трябва да е по-голям от 0 в ЕГН";
inline constexpr std::string_view kEgnDay31Message =
    "Денят трябва да е най-много 31 за този месец в ЕГН";
inline constexpr std::string_view kEgnDay30Message =
    "Денят трябва да е най-много 30 за този месец в ЕГН";
inline constexpr std::string_view kEgnDay29Message =
    "Денят трябва да е най-много 29 за този месец в ЕГН";
inline constexpr std::string_view kEgnDay28Message =
    "Денят трябва да е най-много 28 за този месец в ЕГН";
inline constexpr std::string_view kEgnInvalidMessage = "Неправилен ЕГН/ЛНЧ";

inline constexpr std::string_view kEikLengthMessage = "Некоректна дължина в Полето за Булстат";
inline constexpr std::string_view kEikNotDigitsMessage = "Има нечислови символи в Полето за ЕИК";
// Shown by callers (not by CheckEIK) for a wrong check digit.
inline constexpr std::string_view kWrongEikMessage = "Грешен ЕИК";
inline constexpr std::string_view kEmployerEikLengthMessage =
    "ЕИК трябва да бъде 9,10 или 13 разряден";
inline constexpr std::string_view kEmployerEikExistsMessage = "Вече има фирма с такова ЕИК";

inline constexpr std::string_view kRepresentativeLengthMessage =
    "Идентификатора на предствляващия \r\nтрябва да бъде 10 разряден";
inline constexpr std::string_view kRepresentativeDigitsMessage =
    "Идентификатора на предствляващия \r\nтрябва да бъде от числа";

// Results of CheckEGN.
inline constexpr int kEgnBadText = -1;         // wrong length or a non-digit
inline constexpr int kEgnRefused = 0;          // ten digits, but no valid identifier
inline constexpr int kEgnValid = 1;            // EGN
inline constexpr int kLnchValid = 2;           // LNCh
inline constexpr int kServiceNumberValid = 3;  // only when service numbers are accepted

struct EgnVerdict {
  int result = kEgnBadText;
  // The refusal's message; empty when the value is accepted.
  std::string_view message;
  // 1 or 0 once an EGN passed its month test and its day-is-not-zero test; unset otherwise.
  std::optional<int> born_before_1960;
};

// The identifier text is used unchanged (no trimming).
EgnVerdict JudgeEGN(std::string_view egn, bool accept_service_number);

// CheckEGN: the result of JudgeEGN; *BornBefore1960 (when given) receives the verdict's
// born_before_1960 when it is set and is left untouched otherwise.
int CheckEGN(Prompter& prompter, std::string_view egn, int* BornBefore1960, bool silent,
             bool accept_service_number = false);

struct EikVerdict {
  bool valid = false;
  // The refusal's message; empty when accepted and when only a check digit is wrong (callers
  // have their own message for that, e.g. kWrongEikMessage).
  std::string_view message;
};

// A 9- or 13-digit EIK/BULSTAT; leading and trailing white space is ignored.
EikVerdict JudgeEIK(std::string_view eik);
bool CheckEIK(Prompter& prompter, std::string_view eik, bool silent);

// The employer screen's rule for its EIK field: the messages shown in order (empty when the
// value is accepted). An empty field passes while editing and is refused on saving; a 10-character
// value is a personal identifier used as EIK and passes unchecked.
std::vector<std::string_view> JudgeEmployerEIK(std::string_view eik, bool saving);
// Shows those messages (caption "Декларация Обр.1 и 6", error icon); true when accepted. The
// check against existing employers belongs to the screen, which has the database
// (kEmployerEikExistsMessage).
bool CheckEmployerEIK(Prompter& prompter, std::string_view eik, bool saving);

// The representative's identifier on the employer screen: empty, or ten digits (no check
// digit). Returns the refusal's message, empty when accepted.
std::string_view JudgeRepresentativeId(std::string_view id);
bool CheckRepresentativeId(Prompter& prompter, std::string_view id);

}  // namespace tarv
