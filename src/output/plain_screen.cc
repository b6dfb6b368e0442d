#include "output/plain_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/byte_search.h"
#include "base/cp437.h"
#include "base/fit_rule.h"
#include "base/format_facts.h"
#include "base/screen_rule.h"
#include "outline/heading_record.h"
#include "outline/layout/fixed_stores.h"
#include "outline/layout/heading_wrap.h"
#include "output/screen_chunks.h"

namespace morvel {

namespace {

// A tab is the most one byte writes: up to 8 blanks.
constexpr size_t MaxBytesPerByte = 8;
static_assert(MaxGlyphBytes <= MaxBytesPerByte);

// True when a byte of `bytes` acts on the screen.
bool anyActs(std::string_view bytes) {
  return findActingByte(bytes.data(), bytes.size()) != bytes.size();
}

// True when every byte of a heading's text is printable ASCII (32 to 126). The text has
// TextSlack readable bytes past its end, so a short one is looked at in one block of 16, the
// bytes past its end left out of the answer.
bool isPrintableText(std::string_view text) {
#if defined(__SSE2__)
  static_assert(TextSlack >= 16);
  const char* const data = text.data();
  const size_t size = text.size();
  const __m128i below = _mm_set1_epi8(32);  // a signed compare: bytes above 127 are below too
  const __m128i del = _mm_set1_epi8(127);
  const auto outsideOf = [&](size_t at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    return _mm_or_si128(_mm_cmplt_epi8(bytes, below), _mm_cmpeq_epi8(bytes, del));
  };
  if (size < 16) {
    const auto outside = static_cast<uint32_t>(_mm_movemask_epi8(outsideOf(0)));
    return (outside & ((uint32_t{1} << size) - 1)) == 0;
  }
  // Whole blocks, then the last 16 bytes, which may overlap the block before.
  __m128i outside = outsideOf(size - 16);
  for (size_t at = 0; at + 16 < size; at += 16) outside = _mm_or_si128(outside, outsideOf(at));
  return _mm_movemask_epi8(outside) == 0;
#else
  return isPrintableAscii(text.data(), text.size());
#endif
}

// The settled screen's heading is put down as a disk file's is (fixed_stores.h), its line ends
// in one store of fixed size where there are at most two.
char* putLineEnds(char* out, int64_t count) {
  if (count <= 2) [[likely]] {  // the usual spacing: one fixed-size store
    std::memcpy(out, "\n\n", 2);
    return out + count;
  }
  std::memset(out, '\n', static_cast<size_t>(count));
  return out + count;
}

}  // namespace

PlainScreen::PlainScreen(TextSink& sink, int width, int row)
    : sink_(sink), width_(width), row_(row) {}

void PlainScreen::showBytes(std::string_view bytes) {
  char* out = sink_.room(bytes.size() * MaxBytesPerByte);
  const char* next = bytes.data();
  const char* const end = next + bytes.size();
  while (next != end) {
    // Printable ASCII is its own glyph: a run of it is copied as it stands.
    const size_t plain = findNonAscii(next, static_cast<size_t>(end - next));
    std::memcpy(out, next, plain);
    out += plain;
    next += plain;
    size_t cells = plain;
    if (next != end) {
      const auto byte = static_cast<uint8_t>(*next++);
      if (actsOnScreen(byte)) {
        moveOn(cells);
        out = showControl(byte, out);
        continue;
      }
      out = putCp437Glyph(byte, out);
      ++cells;
    }
    moveOn(cells);
  }
  sink_.commit(out);
}

void PlainScreen::moveOn(size_t cells) {
  if (cells == 0) return;
  // Each glyph moves the cursor on; past column W it goes to the next row.
  cells += static_cast<size_t>(column_ - 1);
  if (cells < static_cast<size_t>(width_)) {
    column_ = static_cast<int>(cells) + 1;
    return;
  }
  column_ = static_cast<int>(cells % static_cast<size_t>(width_)) + 1;
  const size_t rows = cells / static_cast<size_t>(width_);
  row_ = static_cast<int>(std::min<size_t>(TextRows, static_cast<size_t>(row_) + rows));
}

bool PlainScreen::showHeading(int level, std::string_view text, std::string_view label,
                              const PrintSettings& settings) {
  const HeadingFrame frame = frameHeading(level, text, label, settings);
  if (!frame.writable()) return false;
  const std::string_view shownLabel = frame.heading.label();
  const std::string_view shownText = frame.heading.text();
  // Printable ASCII, the usual heading, is copied as it stands; other bytes are drawn as their
  // glyphs, unless one of them acts.
  const bool plain =
      isPrintableText(shownText) && isPrintableAscii(shownLabel.data(), shownLabel.size());
  if (plain && row_ == TextRows && column_ == 1 && frame.lineEnds > 0 && frame.margin < width_ &&
      showSettledHeading(frame)) {
    return true;
  }
  if (!plain && (anyActs(shownLabel) || anyActs(shownText))) return false;
  // A line: its margin, continuation blanks, line ends and two line ends of the fit rule; each
  // byte of the heading is shown once, as a glyph of up to MaxGlyphBytes.
  const int64_t perLine = frame.margin + frame.prefix + frame.lineEnds + 2;
  const int64_t room = headingRoom(frame, perLine, MaxGlyphBytes, 1);
  if (room > roomLimit_) return false;
  char* out = sink_.room(static_cast<size_t>(room));
  if (frame.separated) {
    nextLine();
    *out++ = '\n';
  }
  forEachHeadingLine(frame, [&](int64_t blanks, int64_t from, int64_t to) {
    if (frame.margin > 0) {
      out = fit(frame.margin, out);
      std::memset(out, ' ', static_cast<size_t>(frame.margin));
      out += frame.margin;
      moveOn(static_cast<size_t>(frame.margin));
    }
    if (const int64_t length = blanks + to - from; length > 0) {
      out = fit(length, out);
      std::memset(out, ' ', static_cast<size_t>(blanks));
      out += blanks;
      frame.heading.forEachPiece(from, to, [&out, plain](std::string_view piece) {
        if (plain) {
          std::memcpy(out, piece.data(), piece.size());
          out += piece.size();
        } else {
          out = putCp437Glyphs(piece, out);
        }
      });
      moveOn(static_cast<size_t>(length));
    }
    for (int64_t n = 0; n < frame.lineEnds; ++n) {
      nextLine();
      *out++ = '\n';
    }
  });
  sink_.commit(out);
  return true;
}

bool PlainScreen::showSettledHeading(const HeadingFrame& frame) {
  // A line: its margin, continuation blanks and line ends, the line end of the fit rule, and
  // the overrun of the fixed-size stores.
  const int64_t perLine = frame.margin + frame.prefix + 1 + frame.lineEnds + StoreOverrun;
  const int64_t room = headingRoom(frame, perLine, 1, 1);
  if (room > roomLimit_) return false;
  char* next = sink_.room(static_cast<size_t>(room));
  if (frame.separated) *next++ = '\n';
  // Every line starts in column 1, after the margin: a text longer than the rest of the row
  // (where there is a margin) starts on the next row, as the fit rule has it. The row stays the
  // last, and the line ends leave the cursor in column 1 again.
  forEachHeadingLine(
      frame, [&next, heading = frame.heading, margin = frame.margin, lineEnds = frame.lineEnds,
              width = width_](int64_t blanks, int64_t from, int64_t to) {
        char* at = putBlanks(next, margin);
        if (const int64_t length = blanks + to - from; length > 0) {
          if (needsLineEndFirst(static_cast<size_t>(length), static_cast<int>(margin), width)) {
            *at++ = '\n';
          }
          at = putBlanks(at, blanks);
          at = heading.copyTo(from, to, at, copyShort, copyText);
        }
        next = putLineEnds(at, lineEnds);
      });
  sink_.commit(next);
  return true;
}

std::unique_ptr<ChunkTarget> PlainScreen::chunkTarget(size_t blocks) {
  if (!takesChunks()) return nullptr;
  return std::make_unique<ScreenChunks>(*this, blocks);
}

void PlainScreen::showLaidOut(std::string_view shown, int row, int column) {
  sink_.append(shown);
  row_ = row < TextRows ? std::min(TextRows, row_ + row - 1) : TextRows;
  column_ = column;
}

char* PlainScreen::fit(int64_t length, char* out) {
  if (!needsLineEndFirst(static_cast<size_t>(length), column_ - 1, width_)) return out;
  nextLine();
  *out = '\n';
  return out + 1;
}

void PlainScreen::showLineEnd() {
  nextLine();
  sink_.append("\n");
}

void PlainScreen::nextLine() {
  column_ = 1;
  row_ = std::min(TextRows, row_ + 1);
}

// The screen rule's view of the plain screen: its cursor, and the text it writes at `out`.
struct PlainScreen::Shown {
  PlainScreen& screen;
  char* out;
  int row() const { return screen.row_; }
  int column() const { return screen.column_; }
  int width() const { return screen.width_; }
  void lineEnd() {
    screen.nextLine();
    *out++ = '\n';
  }
  void blanks(int count) {
    std::memset(out, ' ', static_cast<size_t>(count));
    out += count;
    screen.moveOn(static_cast<size_t>(count));
  }
  void beep() {}  // the tone is silent here
  void clear() { screen.moveTo(1, 1); }
  void moveTo(int row, int column) { screen.moveTo(row, column); }
  void nextRow() { screen.nextLine(); }
};

char* PlainScreen::showControl(uint8_t byte, char* out) {
  Shown shown{*this, out};
  actOnScreen(shown, byte);
  return shown.out;
}

}  // namespace morvel
