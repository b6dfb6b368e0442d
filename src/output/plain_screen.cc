#include "output/plain_screen.h"

#include <algorithm>

#include "base/cp437.h"

namespace morvel {

namespace {

// The text area's last row: the screen scrolls below it.
constexpr int LastRow = 24;

// The bytes that act on the screen rather than being drawn.
constexpr bool acts(uint8_t byte) {
  return byte == 7 || byte == 9 || byte == 10 || byte == 12 || byte == 13 || byte == 28 ||
         byte == 29;
}

}  // namespace

PlainScreen::PlainScreen(TextSink& sink, int width, int row)
    : sink_(sink), width_(width), row_(row) {}

void PlainScreen::showBytes(std::string_view bytes) {
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    if (!acts(byte)) continue;
    drawRun(bytes.substr(start, i - start));
    showControl(byte);
    start = i + 1;
  }
  drawRun(bytes.substr(start));
}

void PlainScreen::drawRun(std::string_view run) {
  if (run.empty()) return;
  glyphs_.clear();
  appendCp437Glyphs(run, glyphs_);
  sink_.append(glyphs_);
  // Each glyph moves the cursor on; past column W it goes to the next row.
  const size_t cells = static_cast<size_t>(column_ - 1) + run.size();
  column_ = static_cast<int>(cells % static_cast<size_t>(width_)) + 1;
  const size_t rows = cells / static_cast<size_t>(width_);
  row_ = static_cast<int>(std::min<size_t>(LastRow, static_cast<size_t>(row_) + rows));
}

void PlainScreen::showLineEnd() {
  column_ = 1;
  row_ = std::min(LastRow, row_ + 1);
  sink_.append("\n");
}

void PlainScreen::showControl(uint8_t byte) {
  switch (byte) {
    case 13:
    case 10:
      showLineEnd();
      return;
    case 9: {
      const int blanks = 8 - (column_ - 1) % 8;
      drawRun(std::string_view("        ", static_cast<size_t>(blanks)));
      return;
    }
    case 28:
      if (column_ < width_) {
        ++column_;
      } else {
        column_ = 1;
        row_ = std::min(LastRow, row_ + 1);
      }
      return;
    case 29:
      if (column_ > 1) {
        --column_;
      } else if (row_ > 1) {
        --row_;
        column_ = width_;
      }
      return;
    case 12:
      row_ = 1;
      column_ = 1;
      return;
    default:  // 7: the tone is silent here
      return;
  }
}

}  // namespace morvel
