// The wrap rule: where a heading's lines break.
//
// A line's working text is the continuation prefix (on a first line: nothing, or the level-0
// placeholder), then the heading from where the last line stopped. It goes on the line whole
// when it fits in the available columns or holds nothing of the heading but prefix blanks;
// else it breaks at the rightmost blank at positions 1 .. available + 1 (from 1) that lies
// behind the prefix (the prefix plus the break blank for the three-blank and section cases),
// or on a first line behind the label's first character, and the break blank is not printed:
// the next working text is then shorter than this one, so the layout ends, even where a line
// holds only margin and prefix blanks. Where there is no such blank (a word longer than the
// line, an available width of 0 or less, a level-0 width of 3 or less, a label or section
// prefix as wide as the line), the word is cut instead: the line takes available-width
// characters, or the prefix and one character of the heading when that is more, and the rest
// goes on behind the usual continuation prefix with nothing dropped. So a line is never wider
// than the available width unless that width leaves no room behind the prefix.
#pragma once

#include <algorithm>
#include <cstdint>

#include "outline/layout/heading_frame.h"

namespace morvel {

/// Calls `line(blanks, from, to)` for each line of the heading in order: the line's text is
/// `blanks` blanks followed by the heading's positions [from, to). Every line holds at least
/// one position of the heading or ends it (a break blank counts as held), so a heading has at
/// most `maxHeadingLines` lines.
template <typename Line>
void forEachHeadingLine(const HeadingFrame& heading, Line&& line) {
  // A copy of its own: the line's writes (through a char pointer, which may point anywhere)
  // cannot change it, so it stays in registers.
  const HeadingFrame frame = heading;
  const int64_t size = frame.heading.size();
  // The line's working text: `lead` blanks (the first `hidden` of them never printed), then the
  // heading from position `at`.
  int64_t at = 0;
  int64_t lead = frame.hidden;
  for (;;) {
    const int64_t length = lead + size - at;
    int64_t segment = length;
    bool atBlank = false;
    if (frame.available <= length && length > lead) {
      // The rightmost blank behind the prefix (or the label's first character) where the line
      // may break; else a cut at the available width.
      const int64_t lowest = std::min(frame.prefix + 1, lead + 2);
      const int64_t high = std::min(frame.available + 1, length);
      int64_t blank = -1;
      if (high >= lowest) {
        blank = frame.heading.lastBlank(at + lowest - 1 - lead, at + high - 1 - lead);
      }
      if (blank >= 0) {
        atBlank = true;
        segment = blank - at + lead;
      } else {
        segment = std::max(frame.available, lead + 1);
      }
    }
    line(lead - frame.hidden, at, at + segment - lead);
    at += segment - lead;
    if (at == size) return;
    if (atBlank) ++at;  // the prefix blanks cover the break blank
    lead = frame.prefix;
  }
}

/// The most lines a heading of `frame` has: one more than it has positions.
inline int64_t maxHeadingLines(const HeadingFrame& frame) { return frame.heading.size() + 1; }

/// The most bytes the heading of `frame` takes in a sink where each line costs at most
/// `perLine` bytes besides the heading's positions, each position at most `perPosition`, and
/// the separating line end `separation`.
inline int64_t headingRoom(const HeadingFrame& frame, int64_t perLine, int64_t perPosition,
                           int64_t separation) {
  return separation + maxHeadingLines(frame) * perLine + frame.heading.size() * perPosition;
}

}  // namespace morvel
