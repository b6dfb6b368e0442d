#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error_condition.h"
#include "console/console_fixture.h"

namespace morvel {
namespace {

using testing::ConsoleFixture;

// --- The fit rule ---

struct FitCase {
  int width;
  int used;        // columns used before the item
  int length;      // of the item
  int startRow;    // where the item's first character lands
  int startColumn;
  int cursorRow;   // after the item
  int cursorColumn;
};

const FitCase kFitCases[] = {
    {80, 70, 11, 2, 1, 2, 12},   // does not fit in the 10 columns left
    {80, 70, 10, 1, 71, 2, 1},   // exactly fills the row
    {80, 70, 0, 1, 71, 1, 71},   // an empty item always fits
    {80, 0, 85, 1, 1, 2, 6},     // longer than W from column 1: wraps
    {80, 5, 85, 2, 1, 3, 6},     // longer than W elsewhere: a line end first, then wraps
    {80, 79, 1, 1, 80, 2, 1},
    {80, 79, 2, 2, 1, 2, 3},
    {40, 30, 10, 1, 31, 2, 1},
    {40, 30, 11, 2, 1, 2, 12},
};

TEST(ConsoleFitRule, ItemStartsOnNextRowOnlyWhenItDoesNotFit) {
  for (const FitCase& c : kFitCases) {
    ConsoleFixture f(c.width);
    f.console.placeCursor(1, static_cast<int16_t>(c.used + 1));
    f.console.showText(std::string(c.length, 'x'));
    std::string context = "W " + std::to_string(c.width) + ", used " + std::to_string(c.used) +
                          ", length " + std::to_string(c.length) + "\n" + f.terminal.screen();
    if (c.length > 0) {
      EXPECT_EQ(f.terminal.row(c.startRow)[c.startColumn - 1], 'x') << context;
      if (c.startColumn > 1) {
        EXPECT_EQ(f.terminal.row(c.startRow)[c.startColumn - 2], ' ') << context;
      }
    }
    EXPECT_EQ(f.console.cursorRow(), c.cursorRow) << context;
    EXPECT_EQ(f.console.cursorColumn(), c.cursorColumn) << context;
    EXPECT_EQ(f.console.columnsUsed(), c.cursorColumn - 1) << context;
    f.expectTerminalMirrorsModel();
  }
}

TEST(ConsoleFitRule, NumberCountsItsTrailingBlank) {
  ConsoleFixture f;
  f.console.placeCursor(1, 77);  // 76 used, 4 left: " 66 " fits
  f.console.showNumber(66);
  EXPECT_EQ(f.terminal.row(1).substr(76), " 66 ");
  EXPECT_EQ(f.console.cursorRow(), 2);

  ConsoleFixture g;
  g.console.placeCursor(1, 78);  // 3 left: " 66 " goes to the next row
  g.console.showNumber(66);
  EXPECT_EQ(g.terminal.trimmedRow(1), "");
  EXPECT_EQ(g.terminal.row(2).substr(0, 4), " 66 ");
  EXPECT_EQ(g.console.cursorColumn(), 5);
}

TEST(ConsoleFitRule, QuestionPiecesFitSeparately) {
  ConsoleFixture f;
  f.console.showText("  Indent");
  f.console.showNumber(3);
  f.console.showText("spaces/level ");
  EXPECT_EQ(f.terminal.trimmedRow(1), "  Indent 3 spaces/level");
  EXPECT_EQ(f.console.cursorColumn(), 25);
}

// --- Numbers ---

TEST(ConsoleNumbers, SignPositionThenDigits) {
  const struct {
    int16_t value;
    const char* text;
  } cases[] = {{3, " 3"}, {-3, "-3"}, {0, " 0"}, {-32768, "-32768"}, {32767, " 32767"}, {10, " 10"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Console::numberText(c.value), c.text) << c.value;
    ConsoleFixture f;
    f.console.showNumber(c.value);
    EXPECT_EQ(f.terminal.row(1).substr(0, std::string(c.text).size() + 1), std::string(c.text) + " ")
        << c.value;
    EXPECT_EQ(f.console.cursorColumn(), static_cast<int>(std::string(c.text).size()) + 2) << c.value;
    EXPECT_EQ(f.console.cursorRow(), 1) << "showNumber shows no line end: " << c.value;
  }
}

// --- Control codes in shown text ---

struct ControlCase {
  const char* name;
  std::string text;
  std::string row1;
  std::string row2;
  int cursorRow;
  int cursorColumn;
  int beeps;
};

const ControlCase kControlCases[] = {
    {"tab to column 9", "ab\tc", "ab      c", "", 1, 10, 0},
    {"tab from column 9 needs one blank at least", "12345678\tx",
     "12345678        x", "", 1, 18, 0},
    {"tab from column 8", "1234567\tx", "1234567 x", "", 1, 10, 0},
    {"bell draws nothing", "a\ab", "ab", "", 1, 3, 1},
    {"form feed clears", "abc\fd", "d", "", 1, 2, 0},
    {"cursor left twice, then overwrite", "ab\x1d\x1dX", "Xb", "", 1, 2, 0},
    {"cursor right skips a column", "a\x1c" "b", "a b", "", 1, 4, 0},
    {"carriage return is a line end", "a\rb", "a", "b", 2, 2, 0},
    {"line feed is a line end", "a\nb", "a", "b", 2, 2, 0},
    {"other codes are glyphs", std::string("\x01\x1b\x7f\x80\x00z", 6),
     std::string("\x01\x1b\x7f\x80\x00z", 6), "", 1, 7, 0},
    {"cursor left from column 1 goes to the row above", "a\r\x1dZ", "a" + std::string(78, ' ') + "Z",
     "", 2, 1, 0},
};

TEST(ConsoleShowText, ControlCodesActAsOnThePcScreen) {
  for (const ControlCase& c : kControlCases) {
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
  f.console.showText("a\tb\a\x1d" "c", true);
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
  f.console.placeCursor(25, 5);
  f.console.showText("abc");
  EXPECT_EQ(f.terminal.trimmedRow(25), "");
  EXPECT_EQ(f.terminal.trimmedRow(24), "    abc");
  f.expectTerminalMirrorsModel();
}

TEST(ConsoleScreen, ClearScreenBlanksAndHomesTheCursor) {
  ConsoleFixture f;
  f.console.showText("something", true);
  f.console.showText("more");
  f.console.clearScreen();
  EXPECT_EQ(f.terminal.screen(), "");
  EXPECT_EQ(f.console.cursorRow(), 1);
  EXPECT_EQ(f.console.cursorColumn(), 1);
  f.expectTerminalMirrorsModel();
}

// --- placeCursor ---

TEST(ConsolePlaceCursor, OffScreenRaisesFiveAndLeavesTheCursor) {
  const struct {
    int width;
    int16_t row;
    int16_t column;
    bool valid;
  } cases[] = {{80, 1, 1, true},  {80, 25, 80, true}, {80, 0, 1, false},  {80, 26, 1, false},
               {80, 1, 0, false}, {80, 1, 81, false}, {80, -1, 5, false}, {40, 1, 40, true},
               {40, 1, 41, false}, {40, 4, 12, true}};
  for (const auto& c : cases) {
    ConsoleFixture f(c.width);
    f.console.placeCursor(3, 7);
    std::string context = std::to_string(c.row) + "," + std::to_string(c.column) + " at W " +
                          std::to_string(c.width);
    if (c.valid) {
      f.console.placeCursor(c.row, c.column);
      EXPECT_EQ(f.console.cursorRow(), c.row) << context;
      EXPECT_EQ(f.console.cursorColumn(), c.column) << context;
      continue;
    }
    try {
      f.console.placeCursor(c.row, c.column);
      ADD_FAILURE() << "no condition for " << context;
    } catch (const ErrorCondition& e) {
      EXPECT_EQ(e.code(), 5) << context;
      EXPECT_STREQ(e.operation(), "Console.placeCursor") << context;
    }
    EXPECT_EQ(f.console.cursorRow(), 3) << context;
    EXPECT_EQ(f.console.cursorColumn(), 7) << context;
  }
}

// --- The listing ---

struct ListingCase {
  int width;
  int files;
  int rowsUsed;  // rows holding entries
  int lastRowEntries;
};

const ListingCase kListingCases[] = {
    {80, 7, 2, 1}, {80, 6, 1, 6}, {80, 1, 1, 1}, {40, 7, 3, 1}, {40, 3, 1, 3}, {40, 4, 2, 1},
};

TEST(ConsoleListFiles, EntriesPerRowAndTheClosingLineEnd) {
  for (const ListingCase& c : kListingCases) {
    ConsoleFixture f(c.width);
    for (int i = 1; i <= c.files; ++i) f.files.addFile(0, "FILE" + std::to_string(i) + ".TLO", "");
    f.console.listFiles();
    std::string context = "W " + std::to_string(c.width) + ", " + std::to_string(c.files) +
                          " files\n" + f.terminal.screen();
    int perRow = c.width == 80 ? 6 : 3;
    int n = 1;
    for (int row = 1; row <= c.rowsUsed; ++row) {
      int entries = row == c.rowsUsed ? c.lastRowEntries : perRow;
      std::string expected;
      for (int k = 0; k < entries; ++k, ++n) {
        if (k > 0) expected += " ";
        expected += "FILE" + std::to_string(n) + "   .TLO";
      }
      EXPECT_EQ(f.terminal.trimmedRow(row), expected) << context;
    }
    // The cursor stands in column 1 of the row after the entries, never one row further.
    EXPECT_EQ(f.console.cursorRow(), c.rowsUsed + 1) << context;
    EXPECT_EQ(f.console.cursorColumn(), 1) << context;
  }
}

TEST(ConsoleListFiles, EntriesStartEveryThirteenColumns) {
  ConsoleFixture f;
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) f.files.addFile(0, name, "");
  f.console.listFiles();
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(f.terminal.row(1)[13 * k], 'A' + k) << "entry " << k;
  }
}

TEST(ConsoleListFiles, EntryEndingThirteenColumnsBeforeTheEdgeEndsTheRow) {
  ConsoleFixture f;
  f.files.addFile(0, "A.TLO", "");
  f.files.addFile(0, "B.TLO", "");
  f.console.placeCursor(1, 56);  // the first entry ends with 67 columns used: 67 + 13 is not < 80
  f.console.listFiles();
  EXPECT_EQ(f.terminal.trimmedRow(1), std::string(55, ' ') + "A       .TLO");
  EXPECT_EQ(f.terminal.trimmedRow(2), "B       .TLO");
  EXPECT_EQ(f.console.cursorRow(), 3);
}

TEST(ConsoleListFiles, NoFileRaises53AndShowsNothing) {
  ConsoleFixture f;
  f.console.placeCursor(3, 1);
  try {
    f.console.listFiles();
    ADD_FAILURE() << "no condition";
  } catch (const ErrorCondition& e) {
    EXPECT_EQ(e.code(), 53);
    EXPECT_STREQ(e.operation(), "Console.listFiles");
  }
  EXPECT_EQ(f.terminal.screen(), "");
  EXPECT_EQ(f.terminal.transcript(), "");
  EXPECT_EQ(f.console.cursorRow(), 3);
}

TEST(ConsoleListFiles, LongListingScrolls) {
  ConsoleFixture f(40);
  for (int i = 0; i < 90; ++i) f.files.addFile(0, "F" + std::to_string(i), "");
  f.console.listFiles();  // 30 rows of 3
  EXPECT_EQ(f.terminal.trimmedRow(23), "F87          F88          F89");
  EXPECT_EQ(f.terminal.trimmedRow(25), "");
  f.expectTerminalMirrorsModel();
}

// --- The key poll ---

TEST(ConsolePollKey, ReturnsZeroOneOrTwoCharacters) {
  const struct {
    const char* script;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"a", "a"},
      {"{Esc}", "\x1b"},
      {"{Up}", std::string("\0\x48", 2)},
      {"{F1}", std::string("\0\x3b", 2)},
      {"{Break}x", "\x03"},
  };
  for (const auto& c : cases) {
    ConsoleFixture f;
    f.terminal.typeKeys(c.script);
    EXPECT_EQ(f.console.pollKey(), c.expected) << c.script;
  }
}

TEST(ConsolePollKey, BreakComesFirstAndKeysStayForLaterPolls) {
  ConsoleFixture f;
  f.terminal.typeKeys("ab");
  f.terminal.setBreakPending();
  EXPECT_EQ(f.console.pollKey(), "\x03");
  EXPECT_EQ(f.console.pollKey(), "a");
  EXPECT_EQ(f.console.pollKey(), "b");
  EXPECT_EQ(f.console.pollKey(), "");
}

TEST(ConsolePollKey, NoRefreshWhileNothingChanges) {
  ConsoleFixture f;
  f.console.showText("Printing x to y", true);
  int flushes = f.terminal.flushes();
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(f.console.pollKey(), "");
  EXPECT_EQ(f.terminal.flushes(), flushes);
}

TEST(ConsolePollKey, ScreenTargetIsRefreshedNowAndThen) {
  ConsoleFixture f;
  f.console.showText("start", true);
  int flushes = f.terminal.flushes();
  f.console.showBytes("heading");
  f.console.pollKey();
  EXPECT_EQ(f.terminal.flushes(), flushes) << "refreshed again at once";
  f.clock.advance(50000);
  f.console.pollKey();
  EXPECT_EQ(f.terminal.flushes(), flushes + 1);
  f.clock.advance(50000);
  f.console.pollKey();
  EXPECT_EQ(f.terminal.flushes(), flushes + 1) << "refreshed although nothing changed";
}

// --- Tones and the break ---

TEST(ConsoleTones, BeepReturnsAtOnceAndTheNextWaits) {
  ConsoleFixture f;
  int64_t beepLength = Console::tickMicros(128);
  EXPECT_NEAR(beepLength, 219702, 1);  // 128 * 2048 / 1193180 s
  f.console.beep();
  EXPECT_EQ(f.clock.now, 0) << "the first beep waited";
  f.clock.advance(1000);
  f.console.beep();
  ASSERT_EQ(f.terminal.tones().size(), 2u);
  EXPECT_EQ(f.terminal.tones()[0], (testing::MemoryTerminal::Tone{800, 128, 0}));
  EXPECT_EQ(f.terminal.tones()[1], (testing::MemoryTerminal::Tone{800, 128, beepLength}));
}

TEST(ConsoleTones, ErrorToneIsTwoTonesOneAfterTheOther) {
  ConsoleFixture f;
  f.console.errorTone();
  int64_t length = Console::tickMicros(32);
  ASSERT_EQ(f.terminal.tones().size(), 2u);
  EXPECT_EQ(f.terminal.tones()[0], (testing::MemoryTerminal::Tone{1000, 32, 0}));
  EXPECT_EQ(f.terminal.tones()[1], (testing::MemoryTerminal::Tone{500, 32, length}));
}

TEST(ConsoleTones, SilenceEndsTheWait) {
  ConsoleFixture f;
  f.console.beep();
  f.console.silence();
  f.console.beep();
  EXPECT_EQ(f.terminal.tones()[1].startMicros, 0);
  EXPECT_GE(f.terminal.silences(), 1);
}

TEST(ConsoleTones, BeepWithPendingBreakShowsTheBreakInstead) {
  ConsoleFixture f;
  f.console.showText("Printing");
  f.terminal.setBreakPending();
  EXPECT_THROW(f.console.beep(), BreakRequested);
  EXPECT_TRUE(f.terminal.tones().empty());
  EXPECT_EQ(f.terminal.trimmedRow(1), "Printing");
  EXPECT_EQ(f.terminal.trimmedRow(2), "*Break*");
}

TEST(ConsoleTones, BreakWhileWaitingForATone) {
  ConsoleFixture f;
  f.console.beep();
  f.terminal.setBreakPending();
  EXPECT_THROW(f.console.beep(), BreakRequested);
  EXPECT_EQ(f.terminal.tones().size(), 1u);
  EXPECT_LT(f.clock.now, Console::tickMicros(128)) << "waited out the tone before the break";
}

TEST(ConsoleFinish, HandsTheLastScreenToTheTerminal) {
  ConsoleFixture f;
  f.console.showText("last words", true);
  f.console.beep();
  f.console.finish();
  EXPECT_TRUE(f.terminal.finished());
  EXPECT_GE(f.terminal.silences(), 1);
}

}  // namespace
}  // namespace morvel
