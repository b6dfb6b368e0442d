// The heading's frame and lines as layOutHeading has them (heading_frame.h, heading_wrap.h),
// over the heading as it stands (the label in its buffer, the text in the reader's block), each
// line put straight into the output block: the margin and prefix blanks, a stretch of the
// heading, then its line ends.
#include "outline/layout/direct_layout.h"

#include <cstdint>
#include <cstring>

#include "outline/heading_record.h"
#include "outline/layout/heading_wrap.h"

namespace morvel {

namespace {

// Blanks and line ends are put down 64 bytes at a time and the bytes past the count written
// over: the room asked for covers that overrun.
constexpr int64_t Overrun = 64;

// Copies `count` bytes without a call, in overlapping pieces of fixed size: the stretches of
// a heading are short, and a call to memcpy costs more than the copy.
inline void copyShort(char* out, const char* from, size_t count) {
  if (count >= 32) {
    // Most lines of text: 32 to 64 bytes, a head and a tail piece.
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

// A text of up to 64 bytes in two fixed pieces, whatever its length: the text's slack covers
// the load past its end, the room of the line the store.
inline void copyText(char* out, const char* from, size_t count) {
  static_assert(TextSlack >= 64 && Overrun >= 64);
  if (count > 64) [[unlikely]] {
    copyShort(out, from, count);
    return;
  }
  std::memcpy(out, from, 32);
  std::memcpy(out + 32, from + 32, 32);
}

char* putBlanks(char* out, int64_t count) {
  if (count <= Overrun) {
    std::memset(out, ' ', Overrun);
  } else {
    std::memset(out, ' ', static_cast<size_t>(count));
  }
  return out + count;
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

char* putLineEnds(char* out, int64_t count) {
  if (count <= 2) [[likely]] {  // the usual spacing: one fixed-size store
    std::memcpy(out, "\r\n\r\n", 4);
    return out + 2 * count;
  }
  return putManyLineEnds(out, count);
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
  if (frame.separated) next = putLineEnds(next, 1);
  // The lines take copies of what they read: a char store may alias anything it can reach.
  forEachHeadingLine(frame, [&next, heading = frame.heading, margin = frame.margin,
                             lineEnds = frame.lineEnds](int64_t blanks, int64_t from, int64_t to) {
    char* at = putBlanks(next, margin + blanks);
    at = heading.copyTo(from, to, at, copyShort, copyText);
    next = putLineEnds(at, lineEnds);
  });
  out.next = next;
  return true;
}

}  // namespace morvel
