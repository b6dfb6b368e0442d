// The rule that turns text into a signed 16-bit integer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace morvel {

/// Reads as much of a number as `text` begins with (blanks, tabs and line feeds skipped
/// everywhere; &H/&O radix forms; decimal with point, %#! suffixes and E/D exponents), rounds
/// halves away from zero and returns it. Text without a number gives 0. Raises Overflow for a value
/// outside -32768..32767, a radix pattern wider than 16 bits, or an exponent beyond the limit.
int16_t textToInteger(std::string_view text);

/// The value of `text` when the rule reads it to its end (blanks, tabs and line feeds aside),
/// nothing when text is left over (`abc`, `12cm`, `5%E2`). Raises Overflow as textToInteger does.
std::optional<int16_t> wholeNumber(std::string_view text);

}  // namespace morvel
