// The same break rule as heading_layout.cc, over the heading as it stands (the label in its
// buffer, the text in the reader's block) instead of a working copy: a line is the margin and
// the prefix blanks, then a stretch of the heading, then its line ends, each put straight into
// the output block.
#include "outline/direct_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/byte_search.h"

namespace morvel {

namespace {

constexpr int64_t Placeholder = 3;
constexpr int64_t LabelContinuation = 3;
// Blanks and line ends are put down 64 bytes at a time and the bytes past the count written
// over: the room asked for covers that overrun.
constexpr int64_t Overrun = 64;

int64_t continuationBlanks(int level, std::string_view label, const PrintSettings& settings) {
  if (level == 0) return Placeholder;
  if (!settings.numberingOn) return 0;
  if (settings.sectionLabels) return static_cast<int64_t>(label.size());
  return LabelContinuation;
}

// Copies `count` bytes without a call, in overlapping pieces of fixed size: the stretches of
// a heading are short, and a call to memcpy costs more than the copy.
inline void copyShort(char* out, const char* from, size_t count) {
  if (count >= 32) {
    size_t at = 0;
    for (; at + 32 < count; at += 32) std::memcpy(out + at, from + at, 32);
    std::memcpy(out + count - 32, from + count - 32, 32);
  } else if (count >= 16) {
    std::memcpy(out, from, 16);
    std::memcpy(out + count - 16, from + count - 16, 16);
  } else if (count >= 8) {
    std::memcpy(out, from, 8);
    std::memcpy(out + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(out, from, 4);
    std::memcpy(out + count - 4, from + count - 4, 4);
  } else if (count > 0) {
    out[0] = from[0];
    out[count / 2] = from[count / 2];
    out[count - 1] = from[count - 1];
  }
}

// The heading: the label followed by the text, where a position may lie in either.
class Heading {
 public:
  Heading(std::string_view label, std::string_view text) : label_(label), text_(text) {}
  int64_t size() const { return static_cast<int64_t>(label_.size() + text_.size()); }

  // The highest position of a blank in [low, high], or -1.
  int64_t lastBlank(int64_t low, int64_t high) const {
    const int64_t split = static_cast<int64_t>(label_.size());
    if (high >= split) {
      const int64_t from = std::max(low, split) - split;
      const size_t count = static_cast<size_t>(high - split - from + 1);
      const size_t at = findLastBlank(text_.data() + from, count);
      if (at != count) return split + from + static_cast<int64_t>(at);
    }
    if (low < split) {
      const int64_t to = std::min(high, split - 1);
      const size_t count = static_cast<size_t>(to - low + 1);
      const size_t at = findLastBlank(label_.data() + low, count);
      if (at != count) return low + static_cast<int64_t>(at);
    }
    return -1;
  }

  // Copies positions [from, to) to `out`; returns the end of the copy.
  char* copy(int64_t from, int64_t to, char* out) const {
    const int64_t split = static_cast<int64_t>(label_.size());
    if (from < split) {
      const int64_t stop = std::min(to, split);
      copyShort(out, label_.data() + from, static_cast<size_t>(stop - from));
      out += stop - from;
      from = stop;
    }
    if (from < to) {
      copyShort(out, text_.data() + (from - split), static_cast<size_t>(to - from));
      out += to - from;
    }
    return out;
  }

 private:
  std::string_view label_;
  std::string_view text_;
};

char* putBlanks(char* out, int64_t count) {
  if (count <= Overrun) {
    std::memset(out, ' ', Overrun);
  } else {
    std::memset(out, ' ', static_cast<size_t>(count));
  }
  return out + count;
}

char* putLineEnds(char* out, int64_t count) {
  if (count <= 2) {  // the usual spacing: one fixed-size store
    std::memcpy(out, "\r\n\r\n", 4);
    return out + 2 * count;
  }
  for (int64_t n = 0; n < count; ++n) {
    out[0] = '\r';
    out[1] = '\n';
    out += 2;
  }
  return out;
}

}  // namespace

bool layOutHeadingDirectly(int level, std::string_view text, std::string_view label,
                           const PrintSettings& settings, OutputSpan& out) {
  const bool levelZero = level == 0;
  if (levelZero) label = {};
  const int64_t levelIndent = (int64_t{level} - 1) * settings.indentPerLevel;
  const int64_t available = settings.lineWidth - levelIndent;
  const int64_t margin = levelZero ? settings.leftMargin : settings.leftMargin + levelIndent;
  if (margin < 0) return false;  // layOutHeading raises
  const int64_t prefix = continuationBlanks(level, label, settings);
  const Heading heading(label, text);
  const int64_t size = heading.size();
  const int64_t lineEnds = levelZero ? (settings.separationLevel == 0 ? 2 : 1)
                                     : std::max<int64_t>(settings.lineSpacing, 0);

  // Every line takes at least one byte of the heading (a break blank counts), and one more
  // line may hold only prefix blanks.
  const int64_t room = out.end - out.next;
  const int64_t perLine = margin + prefix + 2 * lineEnds + Overrun;
  if ((size + 1) * perLine + size + 2 > room) return false;

  char* next = out.next;
  if (level <= settings.separationLevel) next = putLineEnds(next, 1);
  // The line's working text: `lead` blanks (the first `hidden` of them never printed: a level-0
  // heading's), then the heading from position `at`.
  int64_t at = 0;
  int64_t lead = levelZero ? Placeholder : 0;
  const int64_t hidden = levelZero ? Placeholder : 0;
  for (;;) {
    const int64_t length = lead + size - at;
    int64_t segment = length;
    bool atBlank = false;
    if (available <= length && length > lead) {
      const int64_t lowest = std::min(prefix + 1, lead + 2);
      const int64_t high = std::min(available + 1, length);
      int64_t blank = -1;
      if (high >= lowest) blank = heading.lastBlank(at + lowest - 1 - lead, at + high - 1 - lead);
      if (blank >= 0) {
        atBlank = true;
        segment = blank - at + lead;
      } else {
        segment = std::max(available, lead + 1);
      }
    }
    next = putBlanks(next, margin + lead - hidden);
    next = heading.copy(at, at + segment - lead, next);
    next = putLineEnds(next, lineEnds);

    at += segment - lead;
    if (at == size) break;
    if (atBlank) ++at;  // the prefix blanks cover the break blank
    lead = prefix;
  }
  out.next = next;
  return true;
}

}  // namespace morvel
