// The rule of a common heading line, which the heading loop takes in place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_search.h"
#include "base/text_limits.h"
#include "outline/heading_record.h"

namespace morvel {

namespace common_heading_detail {
inline constexpr char EndMark = 26;
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace common_heading_detail

/// The common heading at `line`, of which `left` bytes are at hand: it begins with ".", holds
/// no byte 0, 10 or 26, ends in 13 10 within the bytes at hand and within 254 bytes, and its
/// level field is a digit behind a blank or a digit. Then `heading` gets its level and its text
/// (a view into `line`) and the result is the line's length with its line end; otherwise 0 and
/// `heading` is untouched. Such a line is read by the line rules exactly as it stands.
/// Inline: the heading loop runs it for nearly every line.
inline size_t takeCommonHeading(const char* line, size_t left, HeadingView& heading) {
  if (left == 0 || line[0] != '.') return 0;
  // The line end must lie within the bytes at hand and leave the line short of the cut.
  const size_t scan = std::min(left, MaxLineBytes);
  // The quick search may stop at a byte above 127; from there on the exact one.
  size_t end = findControlOrHighByte(line, scan);
  for (;;) {
    if (end == scan) return 0;
    const char c = line[end];
    if (c == '\r') break;
    if (c == 0 || c == '\n' || c == common_heading_detail::EndMark) return 0;
    ++end;  // another control byte, or one above 127, is text
    end += findControlByte(line + end, scan - end);
  }
  if (end + 1 == left || line[end + 1] != '\n' || end < 8) return 0;
  const char tens = line[6];
  const char units = line[7];
  if (!common_heading_detail::isDigit(units) ||
      (tens != ' ' && !common_heading_detail::isDigit(tens))) {
    return 0;
  }
  heading.level = static_cast<int16_t>((tens == ' ' ? 0 : tens - '0') * 10 + (units - '0'));
  // The text follows the first two blanks after the line's first byte, else that byte.
  const size_t separator = findDoubleBlank(line + 1, end - 1);
  const size_t text = separator == end - 1 ? 1 : separator + 3;
  heading.text = std::string_view(line + text, end - text);
  return end + 2;
}

/// The first place in [from, to] of `bytes` that follows a byte other than 0 and 10 and then
/// 13 10, or `to` + 1 when there is none; `from` is at least 3. Whatever came before, the line
/// rules end a line there (such a 13 ends a line and takes the 10 after it), so a line begins
/// at that place unless the data ended before it.
size_t findSureLineStart(const char* bytes, size_t from, size_t to);

}  // namespace morvel
