// What the line rules (OutlineLines::readLine) give for lines of a common form, so that such a
// line can be taken in place and an outline can be cut where a line surely begins. Both follow
// from the rules: a byte 0 is dropped, the mark 26 ends the outline, a 13 ends a line and takes
// one 10 after it, a run of 10s stays in the line, and a line is cut at 255 bytes.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/byte_search.h"
#include "base/format_facts.h"
#include "outline/heading_record.h"

namespace morvel {

/// The search plainLineLength makes on any machine: pieces of 32 bytes, as a mask of the bytes
/// below 32 and some above 127 (controlOrHighMask32).
struct LinePieces {
  static constexpr size_t Bytes = 32;
  static uint64_t stops(const char* piece) { return controlOrHighMask32(piece); }
};

/// plainLineLength with the pieces of `Search` (`Bytes` long, `stops` their mask of the bytes
/// below 32 and perhaps some above 127): `line` must have `Search::Bytes - 1` readable bytes
/// past the bytes at hand, and no byte past the pieces that start at hand is looked at.
template <class Search>
inline size_t plainLineLengthBy(const char* line, size_t left) {
  const size_t scan = std::min(left, MaxLineBytes);
  for (size_t at = 0;; at += Search::Bytes) {
    if (at >= scan) return 0;
    // The piece's control bytes and some above 127 in turn, up to the line end: any other
    // control byte, or one above 127, is text.
    for (uint64_t stops = Search::stops(line + at); stops != 0; stops &= stops - 1) {
      const size_t end = at + static_cast<size_t>(std::countr_zero(stops));
      if (end >= scan) return 0;
      const char c = line[end];
      if (c == '\r') return end + 1 < left && line[end + 1] == '\n' ? end : 0;
      if (c == 0 || c == '\n' || c == EndMark) return 0;
    }
  }
}

/// The length without its line end of the line at `line`, of which `left` bytes are at hand,
/// when the line rules read it exactly as it stands: it holds no byte 0, 10 or 26 and ends in
/// 13 10 within the bytes at hand and within 254 bytes (short of the cut). 0 for any other line
/// (and for an empty one). `line` must have `TextSlack` readable bytes past the bytes at hand
/// (a reader's block has them): the search loads whole pieces of 32 bytes. Inline: the heading
/// loop runs it for nearly every line.
inline size_t plainLineLength(const char* line, size_t left) {
  static_assert(TextSlack >= LinePieces::Bytes, "a piece that starts at hand ends in the slack");
  return plainLineLengthBy<LinePieces>(line, left);
}

/// The first place in [from, to] of `bytes` where a line begins whatever came before it (a
/// "line start for certain"): it follows a byte other than 0 and 10 and then 13 10, for such a
/// 13 ends a line and takes the 10 after it under every rule; `to` + 1 when there is none.
/// `from` is at least 3. A line begins at that place unless the data ended before it.
size_t findCertainLineStart(const char* bytes, size_t from, size_t to);

}  // namespace morvel
