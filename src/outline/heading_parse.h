// The heading parse: the level and text a heading line holds.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_search.h"
#include "base/text_to_integer.h"
#include "outline/heading_record.h"
#include "outline/line_rule.h"

namespace morvel {

/// True for a line (as the line rules gave it) that holds a heading: it begins with "."; any
/// other line ends the outline.
inline bool isHeadingLine(std::string_view line) { return !line.empty() && line[0] == '.'; }

/// The level of a heading line in its common form: its level field (the 7th and 8th bytes) is
/// a digit behind a blank or a digit; -1 for any other line.
inline int commonHeadingLevel(std::string_view line) {
  if (line.size() < 8) return -1;
  const char tens = line[6];
  const char units = line[7];
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!digit(units) || (tens != ' ' && !digit(tens))) return -1;
  return (tens == ' ' ? 0 : tens - '0') * 10 + (units - '0');
}

/// The level of a heading line: its level field read as a number (textToInteger; raises what
/// that raises), the common form at once.
inline int16_t headingLevel(std::string_view line) {
  if (const int level = commonHeadingLevel(line); level >= 0) return static_cast<int16_t>(level);
  return textToInteger(line.size() > 6 ? line.substr(6, 2) : std::string_view());
}

/// The text of a heading line: what follows its first two blanks after the leading ".", else
/// all but that ".".
inline std::string_view headingText(std::string_view line) {
  const size_t separator = findDoubleBlank(line.data() + 1, line.size() - 1);
  return line.substr(separator == line.size() - 1 ? 1 : separator + 3);
}

/// The common heading at `line`, of which `left` bytes are at hand: a line the line rules read
/// as it stands (plainLineLength) that holds a heading in the common form (commonHeadingLevel).
/// Then `heading` gets its level and its text (a view into `line`) and the result is the
/// line's length with its line end; otherwise 0 and `heading` is untouched. Never raises.
/// `line` must have `TextSlack` readable bytes past the bytes at hand (plainLineLength).
inline size_t takeCommonHeading(const char* line, size_t left, HeadingView& heading);

/// takeCommonHeading with the line search of `Search` (plainLineLengthBy).
template <class Search>
inline size_t takeCommonHeadingBy(const char* line, size_t left, HeadingView& heading) {
  if (left == 0 || line[0] != '.') return 0;
  const size_t length = plainLineLengthBy<Search>(line, left);
  const std::string_view whole(line, length);
  const int level = commonHeadingLevel(whole);
  if (level < 0) return 0;
  heading.level = static_cast<int16_t>(level);
  // The separator of a common line stands in its first 16 bytes: the first pair from the
  // second byte on there, else the search of headingText. A first pair that is not within the
  // line leaves no pair within it.
  if (const uint32_t pairs = blankPairMask16(line) & ~uint32_t{1}; pairs != 0) {
    const auto pair = static_cast<size_t>(std::countr_zero(pairs));
    heading.text = pair + 1 < length ? whole.substr(pair + 2) : whole.substr(1);
  } else {
    heading.text = headingText(whole);
  }
  return length + 2;
}

inline size_t takeCommonHeading(const char* line, size_t left, HeadingView& heading) {
  return takeCommonHeadingBy<LinePieces>(line, left, heading);
}

/// A common heading of a run taken at once: its level and text as takeCommonHeading gives them,
/// and where the line after it begins.
struct TakenHeading {
  const char* next;
  std::string_view text;
  int16_t level;
};
/// The most headings takeCommonHeadings takes at once.
inline constexpr size_t MostTakenAtOnce = 64;

/// The common headings from `line` on, of which `left` bytes are at hand, each as
/// takeCommonHeading takes it, into `run`, up to the first line that is not one or `most` of
/// them (at most MostTakenAtOnce); returns how many. The line search is the widest the
/// processor has (pieces of 64 bytes with AVX2): one call for a run of headings, so that the
/// search can be compiled for it alone. `line` must have `TextSlack` readable bytes past the
/// bytes at hand. Never raises.
size_t takeCommonHeadings(const char* line, size_t left, size_t most, TakenHeading* run);

/// takeCommonHeadings with the search of any machine (LinePieces), and with the wide one where
/// the processor has it (false where it has not, `count` untouched): for tests that compare
/// the two.
size_t takeCommonHeadingsInPieces(const char* line, size_t left, size_t most, TakenHeading* run);
bool takeCommonHeadingsWide(const char* line, size_t left, size_t most, TakenHeading* run,
                            size_t& count);

}  // namespace morvel
