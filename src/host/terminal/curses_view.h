// The console's screen as curses draws it on the real terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvel {

/// The console's screen drawn with ncursesw in the top left 25 x W cells of the terminal (24 rows
/// are enough: row 25 is never written), glyphs of code page 437 as Unicode. A terminal of 12 to
/// 23 rows shows as many rows of the model, from row max(1, C - R + 1) for the cursor's row C.
/// Keeps a copy of the cells to draw the whole model again after a resize or a stop; while the
/// terminal is narrower than W or lower than 12 rows a one-line notice stands in its place.
/// Every operation but `rows` needs curses' screen started (`CursesTerminal`).
class CursesView final {
 public:
  /// A blank model of 25 rows by `columns`, cursor hidden at row 1, column 1.
  explicit CursesView(int columns);
  CursesView(const CursesView&) = delete;
  CursesView& operator=(const CursesView&) = delete;

  /// The model's rows 1 to 25 as drawn (code page 437 bytes).
  const std::vector<std::string>& rows() const { return cells_; }
  /// Once curses' screen is new: the kernel's size taken, the cursor hidden, the screen blanked.
  void start();
  /// `byte` at (row, column) of the model; a cell outside the model is ignored.
  void drawChar(int row, int column, uint8_t byte);
  /// Rows 1 to 24 of the model up by one, row 24 blank.
  void scrollTextArea();
  /// Every row of the model blank.
  void clearScreen();
  /// Where the cursor goes at the next flush, and whether it shows.
  void placeCursor(int row, int column, bool visible);
  /// Moves the view to the cursor, places it and sends what changed to the terminal.
  void flush();
  /// Redraws and sends every cell to the terminal, whatever it shows now.
  void repaint();
  /// Takes the kernel's size and repaints for it.
  void resize();

 private:
  void drawCell(int row, int column);
  /// True while the terminal cannot show the model.
  bool tooSmall() const;
  /// The model's row at the top of the terminal for the cursor's row.
  int viewTopFor(int cursorRow) const;
  /// Draws the whole model (or the notice) into curses' screen.
  void redraw();
  /// Gives curses the kernel's size (LINES and COLUMNS only for 0 x 0).
  void takeKernelSize();

  int columns_;
  std::vector<std::string> cells_;  // 25 rows as drawn
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  int viewTop_ = 1;       // the model's row on the terminal's first row
  int shownCursor_ = -1;  // what curs_set was last given
};

}  // namespace morvel
