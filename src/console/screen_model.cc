/*
 * Keeps the text area as a ring of rows and repeats each drawing step on the terminal, so the
 * stored bytes and the terminal's picture move together. Text comes in through show, showGlyphs or
 * drawGlyph, is stored at the cursor, and leaves through advance and nextRow, which wrap and
 * scroll. Cursor moves touch only the model until flush hands the position over, and changed_
 * records that a flush is due.
 */
#include "console/screen_model.h"

#include <algorithm>

#include "base/screen_rule.h"

namespace morvel {

ScreenModel::ScreenModel(Terminal& terminal)
    : terminal_(terminal),
      width_(terminal.columns()),
      ring_(TextAreaRows, std::string(width_, ' ')) {}

std::vector<std::string> ScreenModel::rows() const {
  std::vector<std::string> rows;
  rows.reserve(ScreenRows);
  for (int row = 0; row < TextAreaRows; ++row) rows.push_back(ring_[(top_ + row) % TextAreaRows]);
  rows.emplace_back(width_, ' ');
  return rows;
}

void ScreenModel::moveTo(int row, int column) {
  row_ = row;
  column_ = column;
  changed_ = true;
}

// top_ may stay where it is: with every row blank, any of them can serve as row 1.
void ScreenModel::clear() {
  for (auto& row : ring_) std::fill(row.begin(), row.end(), ' ');
  terminal_.clearScreen();
  moveTo(1, 1);
}

void ScreenModel::putCell(int row, int column, uint8_t byte) {
  if (row < 1 || row > TextAreaRows) return;  // only the text area is ever drawn
  textRow(row)[column - 1] = static_cast<char>(byte);
  terminal_.drawChar(row, column, byte);
  changed_ = true;
}

void ScreenModel::scrollTextArea() {
  top_ = (top_ + 1) % TextAreaRows;
  // With top_ gone from 0 to 1, row 24 is ring_[(1 + 23) % 24], slot 0: the old row 1, which must
  // be blanked before reuse.
  std::string& bottom = textRow(TextAreaRows);
  std::fill(bottom.begin(), bottom.end(), ' ');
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
  while (!text.empty()) {
    if (row_ > TextAreaRows) {
      scrollTextArea();
      row_ = TextAreaRows;
    }
    // At width 80 and column 75, at most 80 - 75 + 1 = 6 bytes fit on this row.
    const size_t piece = std::min(text.size(), static_cast<size_t>(width_ - column_ + 1));
    std::copy_n(text.data(), piece, textRow(row_).begin() + (column_ - 1));
    terminal_.drawRun(row_, column_, text.substr(0, piece));
    changed_ = true;
    text.remove_prefix(piece);
    // Stops on the last cell drawn, so that advance alone decides the wrap: 6 bytes from column 75
    // give 80, then column 1 of the next row.
    column_ += static_cast<int>(piece) - 1;
    advance();
  }
}

void ScreenModel::lineEnd() {
  nextRow();
  terminal_.lineEnd();
  changed_ = true;
}

// The screen rule's view of the model.
struct ScreenModel::Shown {
  ScreenModel& screen;
  bool beeps = false;
  int row() const { return screen.row_; }
  int column() const { return screen.column_; }
  int width() const { return screen.width_; }
  void lineEnd() { screen.lineEnd(); }
  void blanks(int count) {
    for (int n = 0; n < count; ++n) screen.drawGlyph(' ');
  }
  void beep() { beeps = true; }
  void clear() { screen.clear(); }
  void moveTo(int row, int column) { screen.moveTo(row, column); }
  void nextRow() {
    // The model's nextRow sets the flag only when it scrolls.
    screen.changed_ = true;
    screen.nextRow();
  }
};

bool ScreenModel::show(uint8_t byte) {
  if (!actsOnScreen(byte)) {
    drawGlyph(byte);
    return false;
  }
  Shown shown{*this};
  actOnScreen(shown, byte);
  return shown.beeps;
}

void ScreenModel::flush(bool cursorVisible) {
  terminal_.placeCursor(row_, column_, cursorVisible);
  terminal_.flush();
  // Cleared last, so a flush that throws leaves the change pending.
  changed_ = false;
}

}  // namespace morvel
