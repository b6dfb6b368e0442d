#include "output/plain_screen.h"

#include <algorithm>
#include <cstring>

#include "base/byte_search.h"
#include "base/cp437.h"
#include "base/fit_rule.h"
#include "base/format_facts.h"
#include "base/screen_rule.h"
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
  const bool plain = isPrintableAscii(shownLabel.data(), shownLabel.size()) &&
                     isPrintableAscii(shownText.data(), shownText.size());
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
