/*
 * Shows text with control codes, long text and line ends through the console and checks the
 * resulting rows, cursor, tones and scrolling. Text is drawn on rows 1 to 24; a line end or a full
 * row at row 24 scrolls them, and row 25 stays blank. The checks read the terminal for what was
 * drawn and the console for the cursor, and several end by comparing the two row by row.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console_fixture.h"

namespace morvel {
namespace {

using testing::ConsoleFixture;

// --- Control codes in shown text ---

struct ControlCase {
  const char* name;
  std::string text;
  std::string row1;
  std::string row2;
  int cursorRow;
  int cursorColumn;
  // Counts tones of 800 hertz, the pitch of a beep.
  int beeps;
};

// Tabs go to columns 9, 17 and so on: from column 3 to 9, from 8 to 9 with one blank, and from 9
// on to 17. Cursor moves change the position but not what is drawn. Going left from 2,1 reaches
// 1,80, where Z fills the row and the cursor returns to 2,1. The text with a zero byte needs its
// length of 6, or it would end there.
const ControlCase ControlCases[] = {
    {"tab to column 9", "ab\tc", "ab      c", "", 1, 10, 0},
    {"tab from column 9 needs one blank at least", "12345678\tx", "12345678        x", "", 1, 18,
     0},
    {"tab from column 8", "1234567\tx", "1234567 x", "", 1, 10, 0},
    {"bell draws nothing", "a\ab", "ab", "", 1, 3, 1},
    {"form feed clears", "abc\fd", "d", "", 1, 2, 0},
    {"cursor left twice, then overwrite", "ab\x1d\x1dX", "Xb", "", 1, 2, 0},
    {"cursor right skips a column",
     "a\x1c"
     "b",
     "a b", "", 1, 4, 0},
    {"carriage return is a line end", "a\rb", "a", "b", 2, 2, 0},
    {"line feed is a line end", "a\nb", "a", "b", 2, 2, 0},
    {"other codes are glyphs", std::string("\x01\x1b\x7f\x80\x00z", 6),
     std::string("\x01\x1b\x7f\x80\x00z", 6), "", 1, 7, 0},
    {"cursor left from column 1 goes to the row above", "a\r\x1dZ",
     "a" + std::string(78, ' ') + "Z", "", 2, 1, 0},
};

TEST(ConsoleShowText, ControlCodesActAsOnThePcScreen) {
  for (const ControlCase& c : ControlCases) {
    ConsoleFixture f;
    f.console.showBytes(c.text);
    EXPECT_EQ(f.terminal.trimmedRow(1), c.row1) << c.name;
    EXPECT_EQ(f.terminal.trimmedRow(2), c.row2) << c.name;
    EXPECT_EQ(f.console.cursorRow(), c.cursorRow) << c.name;
    EXPECT_EQ(f.console.cursorColumn(), c.cursorColumn) << c.name;
    EXPECT_EQ(f.tonesOf(800), c.beeps) << c.name;
    f.expectTerminalMirrorsModel();
  }
}

TEST(ConsoleShowText, BatchTranscriptHasOnlyLineEndsAndDrawnBytes) {
  ConsoleFixture f;
  // The literal is split because a c right after \x1d would be read as another hexadecimal digit.
  // On the screen c overwrites b in column 9, but the transcript keeps both, in the order drawn.
  f.console.showText(
      "a\tb\a\x1d"
      "c",
      true);
  // The tab is drawn as blanks, the bell and the cursor move draw nothing.
  EXPECT_EQ(f.terminal.transcript(), "a       bc\n");
}

// --- Scrolling ---

TEST(ConsoleScrolling, LineEndOnRow24ScrollsAndRow25StaysBlank) {
  ConsoleFixture f;
  for (int n = 1; n <= 25; ++n) f.console.showText("row " + std::to_string(n), true);
  EXPECT_EQ(f.terminal.trimmedRow(1), "row 3");
  EXPECT_EQ(f.terminal.trimmedRow(23), "row 25");
  EXPECT_EQ(f.terminal.trimmedRow(24), "");
  EXPECT_EQ(f.terminal.trimmedRow(25), "");
  EXPECT_EQ(f.console.cursorRow(), 24);
  EXPECT_EQ(f.console.cursorColumn(), 1);
  EXPECT_EQ(f.terminal.scrolls(), 2);
  f.expectTerminalMirrorsModel();
}

TEST(ConsoleScrolling, TextFillingRow24ScrollsAtOnce) {
  ConsoleFixture f;
  f.console.placeCursor(24, 1);
  f.console.showText(std::string(80, 'x'));
  // The 80th character alone causes the scroll; it is not put off until more text comes.
  EXPECT_EQ(f.terminal.trimmedRow(23), std::string(80, 'x'));
  EXPECT_EQ(f.console.cursorRow(), 24);
  EXPECT_EQ(f.console.cursorColumn(), 1);
  f.console.showLineEnd();  // leaves one empty row
  EXPECT_EQ(f.terminal.trimmedRow(22), std::string(80, 'x'));
  EXPECT_EQ(f.terminal.trimmedRow(23), "");
  EXPECT_EQ(f.terminal.trimmedRow(25), "");
  f.expectTerminalMirrorsModel();
}

TEST(ConsoleScrolling, TextShownFromRow25GoesToTheTextArea) {
  ConsoleFixture f;
  f.console.showText("top");
  // The cursor may be placed on row 25, but text shown from there is drawn on row 24 in the same
  // column, 5.
  f.console.placeCursor(25, 5);
  f.console.showText("abc");
  EXPECT_EQ(f.terminal.trimmedRow(25), "");
  EXPECT_EQ(f.terminal.trimmedRow(24), "    abc");
  f.expectTerminalMirrorsModel();
}

TEST(ConsoleScreen, ClearScreenBlanksAndHomesTheCursor) {
  ConsoleFixture f;
  f.console.showText("something", true);
  // Puts the cursor at 2,5, so that a return to 1,1 is visible in both the row and the column.
  f.console.showText("more");
  f.console.clearScreen();
  EXPECT_EQ(f.terminal.screen(), "");
  EXPECT_EQ(f.console.cursorRow(), 1);
  EXPECT_EQ(f.console.cursorColumn(), 1);
  f.expectTerminalMirrorsModel();
}

}  // namespace
}  // namespace morvel
