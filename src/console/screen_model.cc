#include "console/screen_model.h"

namespace morvel {

ScreenModel::ScreenModel(Terminal& terminal)
    : terminal_(terminal),
      width_(terminal.columns()),
      cells_(ScreenRows, std::string(width_, ' ')) {}

void ScreenModel::moveTo(int row, int column) {
  row_ = row;
  column_ = column;
  changed_ = true;
}

void ScreenModel::clear() {
  for (auto& row : cells_) row.assign(width_, ' ');
  terminal_.clearScreen();
  moveTo(1, 1);
}

void ScreenModel::putCell(int row, int column, uint8_t byte) {
  if (row < 1 || row > TextAreaRows) return;  // only the text area is ever drawn
  cells_[row - 1][column - 1] = static_cast<char>(byte);
  terminal_.drawChar(row, column, byte);
  changed_ = true;
}

void ScreenModel::scrollTextArea() {
  cells_.erase(cells_.begin());
  cells_.insert(cells_.begin() + (TextAreaRows - 1), std::string(width_, ' '));
  terminal_.scrollTextArea();
  changed_ = true;
}

void ScreenModel::advance() {
  changed_ = true;
  if (column_ < width_) {
    ++column_;
    return;
  }
  nextRow();
}

void ScreenModel::nextRow() {
  column_ = 1;
  if (row_ >= TextAreaRows) {
    scrollTextArea();
    row_ = TextAreaRows;
  } else {
    ++row_;
  }
}

// Row 25 is never written: a character shown there goes to a fresh row 24 instead.
void ScreenModel::drawGlyph(uint8_t byte) {
  if (row_ > TextAreaRows) {
    scrollTextArea();
    row_ = TextAreaRows;
  }
  putCell(row_, column_, byte);
  advance();
}

void ScreenModel::showGlyphs(std::string_view text) {
  for (char c : text) drawGlyph(static_cast<uint8_t>(c));
}

void ScreenModel::lineEnd() {
  nextRow();
  terminal_.lineEnd();
  changed_ = true;
}

void ScreenModel::show(uint8_t byte) {
  switch (byte) {
    case 13:
    case 10:
      lineEnd();
      return;
    case 9:
      do {
        drawGlyph(' ');
      } while ((column_ - 1) % 8 != 0);
      return;
    case 28:
      advance();
      return;
    case 29:
      if (column_ > 1) {
        --column_;
      } else if (row_ > 1) {
        --row_;
        column_ = width_;
      }
      changed_ = true;
      return;
    default:
      drawGlyph(byte);
  }
}

void ScreenModel::flush(bool cursorVisible) {
  terminal_.placeCursor(row_, column_, cursorVisible);
  terminal_.flush();
  changed_ = false;
}

}  // namespace morvel
