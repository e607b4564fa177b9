// The shared check of money amounts typed as text.
#pragma once

#include <string>

namespace tarv {

// Accepts an amount typed with "." or "," as decimal separator and rewrites `amount` to its
// normalised form: exactly two decimals after a point ("12" -> "12.00", "7,5" -> "7.50",
// ".5" -> ".50"), never longer than max_length characters. Leading and trailing white space is
// ignored; an empty (or blank) text is accepted and left as it is. A leading "-" is allowed only
// when allow_negative. A refused text is left unchanged.
bool NormalizeAmount(std::string& amount, int max_length, bool allow_negative);

}  // namespace tarv
