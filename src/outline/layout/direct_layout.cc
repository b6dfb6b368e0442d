// The heading's frame and lines as layOutHeading has them (heading_frame.h, heading_wrap.h),
// over the heading as it stands (the label in its buffer, the text in the reader's block), each
// line put straight into the output block: the margin and prefix blanks, a stretch of the
// heading, then its line ends.
#include "outline/layout/direct_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "outline/heading_record.h"
#include "outline/layout/heading_wrap.h"
#include "outline/numbering/heading_label.h"

namespace morvel {

namespace {

// Blanks and text are put down 64 bytes at a time and the bytes past the count written over:
// the room asked for covers that overrun.
constexpr int64_t Overrun = 64;

// Copies `count` bytes without a call, in overlapping pieces of fixed size: the stretches of
// a heading are short, and a call to memcpy costs more than the copy.
inline void copyShort(char* out, const char* from, size_t count) {
  if (count >= 32) {
    if (count > 64) [[unlikely]] {
      for (size_t at = 32; at + 32 < count; at += 32) std::memcpy(out + at, from + at, 32);
    }
    std::memcpy(out, from, 32);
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

// A label from `from` on: in one piece where it starts at the label's start (as on a first line)
// and ends within its readable bytes. Most are three or four bytes, stored at once: a load of
// the same size takes them straight from the store.
[[gnu::always_inline]] inline void copyLabel(char* out, const char* label, size_t from,
                                             size_t count) {
  static_assert(LabelBuffer::ReadableBytes >= 8);
  if (from == 0 && count <= 4) {
    std::memcpy(out, label, 4);
  } else if (from == 0 && count <= 8) {
    std::memcpy(out, label, 8);
  } else {
    copyShort(out, label + from, count);
  }
}

// A text in pieces of 64 bytes, the last one whole whatever the length: the text's slack covers
// the load past its end, the room of the line (its overrun) the store.
[[gnu::always_inline]] inline void copyText(char* out, const char* from, size_t count) {
  static_assert(TextSlack >= 64 && Overrun >= 64);
  std::memcpy(out, from, 64);
  if (count > 64) [[unlikely]] {  // a line wider than 64 columns
    for (size_t at = 64; at < count; at += 64) std::memcpy(out + at, from + at, 64);
  }
}

// Out of line: the compiler would otherwise prepare this loop for every heading.
[[gnu::noinline]] char* putManyLineEnds(char* out, int64_t count) {
  for (int64_t n = 0; n < count; ++n) {
    out[0] = '\r';
    out[1] = '\n';
    out += 2;
  }
  return out;
}

// One line: its blanks, the heading's positions [from, to) and its line ends. `Usual`: no
// more than Overrun blanks and two line ends, which the caller has made sure of; `InText`:
// the line holds no part of the label.
template <bool Usual, bool InText>
[[gnu::always_inline]] inline char* putLine(char* next, int64_t blanks, int64_t from, int64_t to,
                                            const HeadingBytes& heading, int64_t lineEnds) {
  std::memset(next, ' ', Overrun);
  if (!Usual && blanks > Overrun) {  // a few more pieces of 64, or a call for a wide margin
    if (blanks <= 4 * Overrun) {
      for (int64_t at = Overrun; at < blanks; at += Overrun) std::memset(next + at, ' ', Overrun);
    } else {
      std::memset(next, ' ', static_cast<size_t>(blanks));
    }
  }
  next += blanks;
  const auto split = static_cast<int64_t>(heading.label().size());
  if (!InText && from < split) {  // the first line, or a line of a long label
    const int64_t stop = std::min(to, split);
    copyLabel(next, heading.label().data(), static_cast<size_t>(from),
              static_cast<size_t>(stop - from));
    next += stop - from;
    from = stop;
  }
  if (InText || from < to) {  // the text: its slack covers a load past its end
    copyText(next, heading.text().data() + (from - split), static_cast<size_t>(to - from));
    next += to - from;
  }
  if (Usual || lineEnds <= 2) {
    std::memcpy(next, "\r\n\r\n", 4);
    return next + 2 * lineEnds;
  }
  return putManyLineEnds(next, lineEnds);
}

template <bool Usual>
char* putLines(const HeadingFrame& frame, char* next) {
  // Copies of what the lines read: a char store may alias anything it can reach.
  const HeadingBytes heading = frame.heading;
  const int64_t margin = frame.margin;
  const int64_t lineEnds = frame.lineEnds;
  HeadingLines lines(frame);
  next = putLine<Usual, false>(next, margin, 0, lines.first(), heading, lineEnds);
  const int64_t blanks = margin + lines.continuationBlanks();
  int64_t from = 0;
  int64_t to = 0;
  while (!lines.pastLabel() && lines.next(from, to)) {
    next = putLine<Usual, false>(next, blanks, from, to, heading, lineEnds);
  }
  while (lines.nextInText(from, to)) {
    next = putLine<Usual, true>(next, blanks, from, to, heading, lineEnds);
  }
  return next;
}

}  // namespace

bool layOutHeadingDirectly(int level, std::string_view text, std::string_view label,
                           const PrintSettings& settings, OutputSpan& out) {
  const HeadingFrame frame = frameHeading(level, text, label, settings);
  if (!frame.writable()) return false;  // layOutHeading raises
  // A line: its margin and prefix blanks, its line ends, and the overrun of both.
  const int64_t perLine = frame.margin + frame.prefix + 2 * frame.lineEnds + Overrun;
  if (headingRoom(frame, perLine, 1, 2) > out.end - out.next) return false;

  char* next = out.next;
  if (frame.separated) {
    std::memcpy(next, "\r\n", 2);
    next += 2;
  }
  const bool usual = frame.margin + frame.prefix <= Overrun && frame.lineEnds <= 2;
  next = usual ? putLines<true>(frame, next) : putLines<false>(frame, next);
  out.next = next;
  return true;
}

}  // namespace morvel
