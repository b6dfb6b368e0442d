#include "output/plain_screen.h"

#include <algorithm>
#include <cstring>

#include "base/byte_search.h"
#include "base/cp437.h"

namespace morvel {

namespace {

// The text area's last row: the screen scrolls below it.
constexpr int LastRow = 24;
// A tab is the most one byte writes: up to 8 blanks.
constexpr size_t MaxBytesPerByte = 8;
static_assert(MaxGlyphBytes <= MaxBytesPerByte);

// The bytes that act on the screen rather than being drawn.
constexpr bool acts(uint8_t byte) {
  return byte == 7 || byte == 9 || byte == 10 || byte == 12 || byte == 13 || byte == 28 ||
         byte == 29;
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
      if (acts(byte)) {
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
  row_ = static_cast<int>(std::min<size_t>(LastRow, static_cast<size_t>(row_) + rows));
}

void PlainScreen::showLineEnd() {
  nextLine();
  sink_.append("\n");
}

void PlainScreen::nextLine() {
  column_ = 1;
  row_ = std::min(LastRow, row_ + 1);
}

char* PlainScreen::showControl(uint8_t byte, char* out) {
  switch (byte) {
    case 13:
    case 10:
      nextLine();
      *out = '\n';
      return out + 1;
    case 9: {
      const int blanks = 8 - (column_ - 1) % 8;
      std::memset(out, ' ', static_cast<size_t>(blanks));
      moveOn(static_cast<size_t>(blanks));
      return out + blanks;
    }
    case 28:
      if (column_ < width_) {
        ++column_;
      } else {
        column_ = 1;
        row_ = std::min(LastRow, row_ + 1);
      }
      return out;
    case 29:
      if (column_ > 1) {
        --column_;
      } else if (row_ > 1) {
        --row_;
        column_ = width_;
      }
      return out;
    case 12:
      row_ = 1;
      column_ = 1;
      return out;
    default:  // 7: the tone is silent here
      return out;
  }
}

}  // namespace morvel
