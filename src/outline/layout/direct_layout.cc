// The heading's frame and lines as layOutHeading has them (heading_frame.h, heading_wrap.h),
// over the heading as it stands (the label in its buffer, the text in the reader's block), each
// line put straight into the output block: the margin and prefix blanks, a stretch of the
// heading, then its line ends.
#include "outline/layout/direct_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "outline/heading_record.h"
#include "outline/layout/fixed_stores.h"
#include "outline/layout/heading_wrap.h"
#include "outline/numbering/heading_label.h"

namespace morvel {

namespace {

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
// more than StoreOverrun blanks and two line ends, which the caller has made sure of; `InText`:
// the line holds no part of the label.
template <bool Usual, bool InText>
[[gnu::always_inline]] inline char* putLine(char* next, int64_t blanks, int64_t from, int64_t to,
                                            const HeadingBytes& heading, int64_t lineEnds) {
  if (Usual) {
    std::memset(next, ' ', StoreOverrun);
    next += blanks;
  } else {
    next = putBlanks(next, blanks);
  }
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
  const int64_t perLine = frame.margin + frame.prefix + 2 * frame.lineEnds + StoreOverrun;
  if (headingRoom(frame, perLine, 1, 2) > out.end - out.next) return false;

  char* next = out.next;
  if (frame.separated) {
    std::memcpy(next, "\r\n", 2);
    next += 2;
  }
  const bool usual = frame.margin + frame.prefix <= StoreOverrun && frame.lineEnds <= 2;
  next = usual ? putLines<true>(frame, next) : putLines<false>(frame, next);
  out.next = next;
  return true;
}

}  // namespace morvel
