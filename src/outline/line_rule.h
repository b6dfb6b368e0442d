// What the line rules (OutlineLines::readLine) give for lines of a common form, so that such a
// line can be taken in place and an outline can be cut where a line surely begins. Both follow
// from the rules: a byte 0 is dropped, the mark 26 ends the outline, a 13 ends a line and takes
// one 10 after it, a run of 10s stays in the line, and a line is cut at 255 bytes.
#pragma once

#include <algorithm>
#include <cstddef>

#include "base/byte_search.h"
#include "base/format_facts.h"

namespace morvel {

/// The length without its line end of the line at `line`, of which `left` bytes are at hand,
/// when the line rules read it exactly as it stands: it holds no byte 0, 10 or 26 and ends in
/// 13 10 within the bytes at hand and within 254 bytes (short of the cut). 0 for any other line
/// (and for an empty one). Inline: the heading loop runs it for nearly every line.
inline size_t plainLineLength(const char* line, size_t left) {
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
  if (end + 1 == left || line[end + 1] != '\n') return 0;
  return end;
}

/// The first place in [from, to] of `bytes` where a line begins whatever came before it (a
/// "line start for certain"): it follows a byte other than 0 and 10 and then 13 10, for such a
/// 13 ends a line and takes the 10 after it under every rule; `to` + 1 when there is none.
/// `from` is at least 3. A line begins at that place unless the data ended before it.
size_t findCertainLineStart(const char* bytes, size_t from, size_t to);

}  // namespace morvel
