// The screen rule: which bytes of shown text act on the screen instead of being drawn, and how
// each moves the cursor. The console's screen and the command line's plain screen both follow
// it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/byte_search.h"

namespace morvel {

/// True for a byte that acts on the screen when shown: 7 (the beep), 9 (a tab), 10 and 13 (a
/// line end), 12 (clears the screen), 28 and 29 (the cursor right and left). Every other byte,
/// other control codes too, is drawn as its glyph.
constexpr bool actsOnScreen(uint8_t byte) {
  return byte == 7 || byte == 9 || byte == 10 || byte == 12 || byte == 13 || byte == 28 ||
         byte == 29;
}

/// The index of the first byte of `data[0, size)` that acts on the screen, or `size`.
inline size_t findActingByte(const char* data, size_t size) {
  // Every byte that acts is a control code.
  size_t at = findControlByte(data, size);
  while (at < size && !actsOnScreen(static_cast<uint8_t>(data[at]))) {
    ++at;
    at += findControlByte(data + at, size - at);
  }
  return at;
}

/// Acts on `screen` for `byte`, one that acts (actsOnScreen): 13 and 10 end the line; 9 shows
/// blanks up to the next column whose number is 1 plus a multiple of 8 (at least one); 7
/// beeps; 12 clears; 28 moves the cursor one column right, from column W to column 1 of the
/// next row; 29 one column left, from column 1 to column W of the row above, and not above
/// row 1. `screen` gives row(), column() and width(), and does lineEnd(), blanks(count),
/// beep(), clear(), moveTo(row, column) and nextRow() (column 1 of the next row, the text
/// area scrolled from its last row, no line end shown).
template <typename Screen>
void actOnScreen(Screen& screen, uint8_t byte) {
  switch (byte) {
    case 13:
    case 10:
      screen.lineEnd();
      return;
    case 9:
      screen.blanks(8 - (screen.column() - 1) % 8);
      return;
    case 7:
      screen.beep();
      return;
    case 12:
      screen.clear();
      return;
    case 28:
      if (screen.column() < screen.width()) {
        screen.moveTo(screen.row(), screen.column() + 1);
      } else {
        screen.nextRow();
      }
      return;
    case 29:
      if (screen.column() > 1) {
        screen.moveTo(screen.row(), screen.column() - 1);
      } else if (screen.row() > 1) {
        screen.moveTo(screen.row() - 1, screen.width());
      }
      return;
    default:
      return;
  }
}

}  // namespace morvel
