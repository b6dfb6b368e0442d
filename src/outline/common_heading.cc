#include "outline/common_heading.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/byte_search.h"
#include "base/text_limits.h"

namespace morvel {

namespace {

constexpr char EndMark = 26;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

size_t takeCommonHeading(const char* line, size_t left, HeadingView& heading) {
  if (left == 0 || line[0] != '.') return 0;
  // The line end must lie within the bytes at hand and leave the line short of the cut.
  const size_t scan = std::min(left, MaxLineBytes);
  // The quick search may stop at a byte above 127; from there on the exact one.
  size_t end = findControlOrHighByte(line, scan);
  for (;;) {
    if (end == scan) return 0;
    const char c = line[end];
    if (c == '\r') break;
    if (c == 0 || c == '\n' || c == EndMark) return 0;
    ++end;  // another control byte, or one above 127, is text
    end += findControlByte(line + end, scan - end);
  }
  if (end + 1 == left || line[end + 1] != '\n' || end < 8) return 0;
  const char tens = line[6];
  const char units = line[7];
  if (!isDigit(units) || (tens != ' ' && !isDigit(tens))) return 0;
  heading.level = static_cast<int16_t>((tens == ' ' ? 0 : tens - '0') * 10 + (units - '0'));
  // The text follows the first two blanks after the line's first byte, else that byte.
  const size_t separator = findDoubleBlank(line + 1, end - 1);
  const size_t text = separator == end - 1 ? 1 : separator + 3;
  heading.text = std::string_view(line + text, end - text);
  return end + 2;
}

size_t findSureLineStart(const char* bytes, size_t from, size_t to) {
  for (size_t at = from; at <= to; ++at) {
    // With 'a', 13, 10 at offsets 0 to 2, place 3 matches.
    if (bytes[at - 1] == '\n' && bytes[at - 2] == '\r' && bytes[at - 3] != 0 &&
        bytes[at - 3] != '\n') {
      return at;
    }
  }
  return to + 1;
}

}  // namespace morvel
