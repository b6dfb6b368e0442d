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

/// The lines of one heading, one at a time: the rule above in the heading's own positions. A
/// line from `at` holds up to `width` of them (the available columns less the blanks in
/// front) and breaks at the last blank from `at + lowest` to `at + width`; where there is
/// none, it is cut after `width` of them (one at least). The first line is behind the hidden
/// placeholder, its break behind the label's first character where a prefix follows; a
/// continued line is behind the prefix, which covers the break blank, so its break may be at
/// `at` itself. Every line holds at least one position of the heading or ends it (a break
/// blank counts as held), so a heading has at most `maxHeadingLines` lines.
class HeadingLines {
 public:
  explicit HeadingLines(const HeadingFrame& frame)
      : heading_(frame.heading),
        size_(frame.heading.size()),
        split_(static_cast<int64_t>(frame.heading.label().size())),
        width_(frame.available - frame.prefix),
        cut_(std::max<int64_t>(width_, 1)),
        blanks_(frame.prefix - frame.hidden),
        firstWidth_(frame.available - frame.hidden),
        firstLowest_(frame.prefix > frame.hidden ? 1 : 0) {}

  /// The first line, [0, to) of the heading behind no blanks. Call it once, before next().
  [[gnu::always_inline]] int64_t first() { return lineFrom(firstWidth_, firstLowest_); }

  /// The next line after the first, [from, to) of the heading behind continuationBlanks()
  /// blanks; false when the heading has no more lines.
  [[gnu::always_inline]] bool next(int64_t& from, int64_t& to) {
    if (at_ > size_) return false;
    from = at_;
    to = lineFrom(width_, 0);
    return true;
  }

  /// True once the lines have left the label behind: the rest is text.
  bool pastLabel() const { return at_ >= split_; }

  /// next() where pastLabel(): the search looks at the text alone.
  [[gnu::always_inline]] bool nextInText(int64_t& from, int64_t& to) {
    if (at_ > size_) return false;
    from = at_;
    const int64_t rest = size_ - at_;
    if (cut_ > rest) {  // the rest fits
      at_ = size_ + 1;
      to = size_;
      return true;
    }
    const int64_t low = at_ - split_;
    const int64_t blank =
        lastBlankIn(heading_.text().data(), low, low + std::min(width_, rest - 1));
    if (blank >= 0) {
      to = split_ + blank;
      at_ = to + 1;
      return true;
    }
    to = at_ + cut_;
    at_ = to < size_ ? to : size_ + 1;
    return true;
  }

  /// The blanks in front of a continued line's part of the heading.
  int64_t continuationBlanks() const { return blanks_; }

 private:
  // The line from at_ of `width` positions: returns its end and moves at_ to the next line's
  // start (past size_ when it ends the heading).
  [[gnu::always_inline]] int64_t lineFrom(int64_t width, int64_t lowest) {
    const int64_t rest = size_ - at_;
    const int64_t cut = std::max<int64_t>(width, 1);
    if (cut > rest) {  // the rest fits
      at_ = size_ + 1;
      return size_;
    }
    const int64_t low = at_ + lowest;
    const int64_t high = at_ + std::min(width, rest - 1);
    const int64_t blank =
        low >= split_ ? heading_.lastTextBlank(low, high) : heading_.lastBlank(low, high);
    if (blank >= 0) {
      at_ = blank + 1;
      return blank;
    }
    const int64_t end = at_ + cut;
    at_ = end < size_ ? end : size_ + 1;
    return end;
  }

  HeadingBytes heading_;
  int64_t size_;
  int64_t split_;
  int64_t width_;
  int64_t cut_;  // where a line without a break blank is cut
  int64_t blanks_;
  int64_t firstWidth_;
  int64_t firstLowest_;
  int64_t at_ = 0;
};

/// Calls `line(blanks, from, to)` for each line of the heading in order, as HeadingLines gives
/// them.
template <typename Line>
void forEachHeadingLine(const HeadingFrame& frame, Line&& line) {
  HeadingLines lines(frame);
  line(int64_t{0}, int64_t{0}, lines.first());
  int64_t from = 0;
  int64_t to = 0;
  while (!lines.pastLabel() && lines.next(from, to)) line(lines.continuationBlanks(), from, to);
  while (lines.nextInText(from, to)) line(lines.continuationBlanks(), from, to);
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
