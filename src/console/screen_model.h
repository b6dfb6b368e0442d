// The console's model of the PC text screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/interfaces/terminal.h"

namespace morvel {

/// 25 rows of `terminal.columns()` code page 437 bytes and a cursor. Rows 1 to 24 are the text
/// area, which scrolls; row 25 is never written. Every change is passed on to the terminal,
/// which only mirrors the model. Rows and columns count from 1.
class ScreenModel final {
 public:
  /// A blank screen, cursor at row 1, column 1.
  explicit ScreenModel(Terminal& terminal);
  ScreenModel(const ScreenModel&) = delete;
  ScreenModel& operator=(const ScreenModel&) = delete;

  /// W: 80 or 40.
  int width() const { return width_; }
  int row() const { return row_; }
  int column() const { return column_; }
  /// Columns used left of the cursor on its row (0 in column 1).
  int columnsUsed() const { return column_ - 1; }
  /// Moves the cursor (row 1..25, column 1..W; not checked).
  void moveTo(int row, int column);
  /// The 25 rows, in order.
  std::vector<std::string> rows() const;

  /// Blanks every row; cursor to row 1, column 1.
  void clear();
  /// Shows one byte as shown text does (the screen rule, actOnScreen): 13 and 10 end the line,
  /// 9 blanks to the next multiple of 8, 12 clears, 28 and 29 move the cursor right and left;
  /// any other byte is drawn as its glyph. True for the byte 7, which draws nothing and asks
  /// for the beep that the model has no speaker for.
  bool show(uint8_t byte);
  /// Draws each byte as its glyph, control codes included: each row's part of the text in one
  /// piece.
  void showGlyphs(std::string_view text);
  /// Draws the glyph of `byte` at the cursor and moves on; from row 25 the text area scrolls
  /// first and the byte goes to row 24.
  void drawGlyph(uint8_t byte);
  /// Cursor to column 1 of the next row (scrolling from row 24), and the terminal told.
  void lineEnd();
  /// Cursor to column 1 of the next row (scrolling from row 24), as after a glyph drawn in
  /// column W: the terminal is told no line end.
  void nextRow();
  /// Stores `byte` at (row, column) and draws it; nothing outside the text area.
  void putCell(int row, int column, uint8_t byte);
  /// Rows 1 to 24 up by one, row 24 blank. Allocates nothing: the text rows are a ring.
  void scrollTextArea();

  /// True when the model changed since the last `flush`.
  bool changed() const { return changed_; }
  /// Places the terminal's cursor (shown or hidden) and makes everything visible.
  void flush(bool cursorVisible);

 private:
  void advance();
  struct Shown;
  /// The stored bytes of text row `row` (1..24).
  std::string& textRow(int row) { return ring_[(top_ + row - 1) % TextAreaRows]; }

  Terminal& terminal_;
  int width_;
  int row_ = 1;
  int column_ = 1;
  // Rows 1 to 24 of width_ bytes, row 1 at top_; row 25 is always blank.
  std::vector<std::string> ring_;
  int top_ = 0;
  bool changed_ = false;
};

}  // namespace morvel
