// Drawing mirrors the console's model cell by cell; the copy of the cells lets the whole model be
// drawn again whenever the terminal has lost it.
#define NCURSES_WIDECHAR 1
#include "host/terminal/curses_view.h"

#include <ncursesw/curses.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

#include "base/cp437.h"
#include "base/interfaces/terminal.h"
#include "host/signals/terminal_stop.h"
#include "host/terminal/size_notice.h"
#include "host/terminal/terminal_size.h"
#include "host/terminal/terminfo.h"

namespace morvel {

namespace {

// The fewest rows that show a view of the model.
constexpr int ViewRows = 12;

}  // namespace

CursesView::CursesView(int columns)
    : columns_(columns), cells_(ScreenRows, std::string(columns, ' ')) {}

void CursesView::start() {
  takeKernelSize();
  setStopCursor(false);
  curs_set(0);
  shownCursor_ = 0;
  werase(stdscr);
  StopHold hold;
  wrefresh(stdscr);
}

bool CursesView::tooSmall() const { return LINES < ViewRows || COLS < columns_; }

int CursesView::viewTopFor(int cursorRow) const {
  if (LINES >= TextAreaRows) return 1;
  return std::max(1, cursorRow - LINES + 1);
}

void CursesView::drawCell(int row, int column) {
  const int shown = row - viewTop_;  // the terminal's row, from 0
  if (tooSmall() || shown < 0 || shown >= LINES) return;
  wchar_t glyph[2] = {
      static_cast<wchar_t>(cp437CodePoint(static_cast<uint8_t>(cells_[row - 1][column - 1]))),
      L'\0'};
  cchar_t cell;
  setcchar(&cell, glyph, A_NORMAL, 0, nullptr);
  mvwadd_wch(stdscr, shown, column - 1, &cell);
}

void CursesView::drawChar(int row, int column, uint8_t byte) {
  if (row < 1 || row > ScreenRows || column < 1 || column > columns_) return;
  cells_[row - 1][column - 1] = static_cast<char>(byte);
  drawCell(row, column);
}

void CursesView::scrollTextArea() {
  cells_.erase(cells_.begin());
  cells_.insert(cells_.begin() + (TextAreaRows - 1), std::string(columns_, ' '));
  if (tooSmall()) return;
  if (LINES < TextAreaRows) {  // a view: its rows are drawn anew
    redraw();
    return;
  }
  wsetscrreg(stdscr, 0, TextAreaRows - 1);
  scrollok(stdscr, TRUE);
  wscrl(stdscr, 1);
  scrollok(stdscr, FALSE);
}

void CursesView::clearScreen() {
  for (auto& row : cells_) row.assign(columns_, ' ');
  redraw();
}

void CursesView::redraw() {
  werase(stdscr);
  if (tooSmall()) {
    mvwaddnstr(stdscr, 0, 0, sizeNotice(COLS, columns_, ViewRows).c_str(), COLS);
    return;
  }
  viewTop_ = viewTopFor(cursorRow_);
  for (int row = viewTop_; row <= ScreenRows && row < viewTop_ + LINES; ++row) {
    for (int column = 1; column <= columns_; ++column) drawCell(row, column);
  }
}

void CursesView::repaint() {
  // Whatever the terminal shows now, and whatever scroll region it was left with (after a stop,
  // by the programs run meanwhile), the whole screen scrolls and every cell is sent again.
  const std::string region = terminfoString("csr");
  if (!region.empty()) putp(tiparm(region.c_str(), 0, LINES - 1));
  clearok(curscr, TRUE);
  redraw();
  flush();
}

void CursesView::takeKernelSize() {
  std::optional<TerminalSize> size = terminalSize(STDOUT_FILENO);
  if (size && size->rows > 0 && size->columns > 0) resizeterm(size->rows, size->columns);
}

void CursesView::resize() {
  takeKernelSize();
  repaint();
}

void CursesView::placeCursor(int row, int column, bool visible) {
  cursorRow_ = row;
  cursorColumn_ = column;
  cursorVisible_ = visible;
}

void CursesView::flush() {
  bool notice = tooSmall();
  if (!notice && viewTopFor(cursorRow_) != viewTop_) redraw();  // the view follows the cursor
  int row = notice ? 1 : std::min(cursorRow_ - viewTop_ + 1, LINES);
  int column = notice ? 1 : std::min(cursorColumn_, COLS);
  wmove(stdscr, row - 1, column - 1);
  int wanted = cursorVisible_ && !notice ? 1 : 0;
  if (wanted != shownCursor_) {
    setStopCursor(wanted == 1);  // first: going on after a stop then never shows the old state
    curs_set(wanted);
    shownCursor_ = wanted;
  }
  StopHold hold;
  wrefresh(stdscr);
}

}  // namespace morvel
