/*
 * Drives a Console from outside, through its calls, and judges it by what the in-memory terminal
 * and clock of a ConsoleFixture recorded. Each test builds its own fixture, and table-driven tests
 * build one per case, so cursor, pending keys and sounding tones never carry over. The cases go
 * from item placement and number format through cursor checks and key polling to tones, where
 * start times are compared with a clock the test advances by hand. The last test sets a whole
 * Console against a bare ScreenModel fed the same bytes one at a time.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "base/error_condition.h"
#include "console/console_fixture.h"
#include "console/screen_model.h"
#include "support/seeded_random.h"

namespace morvel {
namespace {

using testing::ConsoleFixture;

// --- The fit rule ---

struct FitCase {
  // Rows and columns count from 1, while `used` counts occupied columns from 0, so an item begins
  // at column used + 1 unless the fit rule moves it down a row.
  int width;
  int used;      // columns used before the item
  int length;    // of the item
  int startRow;  // where the item's first character lands
  int startColumn;
  // An item that ends in the last column leaves the cursor at column 1 of the next row: 70 used
  // plus 10 at width 80 gives 2,1, not 1,81.
  int cursorRow;  // after the item
  int cursorColumn;
};

// The cases sit on both sides of the boundary at two widths. With 79 used, one character still
// fits, but two move down to row 2 and leave the cursor at column 3.
const FitCase FitCases[] = {
    {80, 70, 11, 2, 1, 2, 12},  // does not fit in the 10 columns left
    {80, 70, 10, 1, 71, 2, 1},  // exactly fills the row
    {80, 70, 0, 1, 71, 1, 71},  // an empty item always fits
    {80, 0, 85, 1, 1, 2, 6},    // longer than W from column 1: wraps
    {80, 5, 85, 2, 1, 3, 6},    // longer than W elsewhere: a line end first, then wraps
    {80, 79, 1, 1, 80, 2, 1},  {80, 79, 2, 2, 1, 2, 3},
    {40, 30, 10, 1, 31, 2, 1}, {40, 30, 11, 2, 1, 2, 12},
};

TEST(ConsoleFitRule, ItemStartsOnNextRowOnlyWhenItDoesNotFit) {
  for (const FitCase& c : FitCases) {
    ConsoleFixture f(c.width);
    f.console.placeCursor(1, static_cast<int16_t>(c.used + 1));
    f.console.showText(std::string(c.length, 'x'));
    std::string context = "W " + std::to_string(c.width) + ", used " + std::to_string(c.used) +
                          ", length " + std::to_string(c.length) + "\n" + f.terminal.screen();
    // An empty item puts nothing on the screen to look for, so its start position goes unchecked
    // and only the cursor counts.
    if (c.length > 0) {
      EXPECT_EQ(f.terminal.row(c.startRow)[c.startColumn - 1], 'x') << context;
      // A blank just before the first x proves that the item starts here and not further left. At
      // column 1 there is no such cell, and the index would be -1.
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

// A number takes its sign position, its digits and one blank: 66 needs 4 columns, although its
// text has 3. Were the blank left out of the fit, the second case would stay on row 1 with 3
// columns left.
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

// Three items are fitted one by one and share the row: 8 columns, then 3 for " 3 ", then 13 with
// the trailing blank, 24 in all, so the cursor stands at column 25.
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
  } Cases[] = {{3, " 3"},          {-3, "-3"},        {0, " 0"},
               {-32768, "-32768"}, {32767, " 32767"}, {10, " 10"}};
  // The cursor ends past the text and its blank: " 3" is 2 long, so column 4. The value -32768 is
  // the one whose positive counterpart does not fit in int16_t, so negating it in that type cannot
  // give its digits.
  for (const auto& c : Cases) {
    EXPECT_EQ(Console::numberText(c.value), c.text) << c.value;
    ConsoleFixture f;
    f.console.showNumber(c.value);
    EXPECT_EQ(f.terminal.row(1).substr(0, std::string(c.text).size() + 1),
              std::string(c.text) + " ")
        << c.value;
    EXPECT_EQ(f.console.cursorColumn(), static_cast<int>(std::string(c.text).size()) + 2)
        << c.value;
    EXPECT_EQ(f.console.cursorRow(), 1) << "showNumber shows no line end: " << c.value;
  }
}

// --- placeCursor ---

TEST(ConsolePlaceCursor, OffScreenRaisesFiveAndLeavesTheCursor) {
  const struct {
    int width;
    int16_t row;
    int16_t column;
    bool valid;
  } Cases[] = {{80, 1, 1, true},   {80, 25, 80, true}, {80, 0, 1, false},  {80, 26, 1, false},
               {80, 1, 0, false},  {80, 1, 81, false}, {80, -1, 5, false}, {40, 1, 40, true},
               {40, 1, 41, false}, {40, 4, 12, true}};
  for (const auto& c : Cases) {
    ConsoleFixture f(c.width);
    // A start away from 1,1 makes a refused move visible: a cursor reset to the corner or clamped
    // to an edge would not read 3,7 afterwards.
    f.console.placeCursor(3, 7);
    std::string context =
        std::to_string(c.row) + "," + std::to_string(c.column) + " at W " + std::to_string(c.width);
    if (c.valid) {
      f.console.placeCursor(c.row, c.column);
      EXPECT_EQ(f.console.cursorRow(), c.row) << context;
      EXPECT_EQ(f.console.cursorColumn(), c.column) << context;
      continue;
    }
    try {
      f.console.placeCursor(c.row, c.column);
      // Reached only if placeCursor returns normally; without it an accepted bad position might
      // pass unnoticed, as the checks in the handler would not run.
      ADD_FAILURE() << "no condition for " << context;
    } catch (const ErrorCondition& e) {
      EXPECT_EQ(e.code(), 5) << context;
      EXPECT_STREQ(e.operation(), "Console.placeCursor") << context;
    }
    EXPECT_EQ(f.console.cursorRow(), 3) << context;
    EXPECT_EQ(f.console.cursorColumn(), 7) << context;
  }
}

// --- The key poll ---

TEST(ConsolePollKey, ReturnsZeroOneOrTwoCharacters) {
  const struct {
    const char* script;
    std::optional<Key> expected;
  } Cases[] = {
      {"", std::nullopt},
      {"a", Key::character('a')},
      {"{Esc}", Key::character(27)},
      {"{Up}", Key::special(ExtendedKey::Up)},
      {"{F1}", Key::special(ExtendedKey::F1)},
      {"{Break}x", Key::character(3)},
  };
  for (const auto& c : Cases) {
    ConsoleFixture f;
    f.terminal.typeKeys(c.script);
    EXPECT_EQ(f.console.pollKey(), c.expected) << c.script;
  }
}

// The break is set after both keys were typed and is still delivered first, as character 3. It is
// used up by one poll and discards neither key.
TEST(ConsolePollKey, BreakComesFirstAndKeysStayForLaterPolls) {
  ConsoleFixture f;
  f.terminal.typeKeys("ab");
  f.terminal.setBreakPending();
  EXPECT_EQ(f.console.pollKey(), Key::character(3));
  EXPECT_EQ(f.console.pollKey(), Key::character('a'));
  EXPECT_EQ(f.console.pollKey(), Key::character('b'));
  EXPECT_EQ(f.console.pollKey(), std::nullopt);
}

TEST(ConsolePollKey, NoRefreshWhileNothingChanges) {
  ConsoleFixture f;
  f.console.showText("Printing x to y", true);
  // Counted after the text is shown, so refreshes made by showText itself do not enter the
  // comparison.
  int flushes = f.terminal.flushes();
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(f.console.pollKey(), std::nullopt);
  EXPECT_EQ(f.terminal.flushes(), flushes);
}

TEST(ConsolePollKey, ScreenTargetIsRefreshedNowAndThen) {
  ConsoleFixture f;
  f.console.showText("start", true);
  int flushes = f.terminal.flushes();
  f.console.showBytes("heading");
  f.console.pollKey();
  // Covers both calls above: neither showBytes nor a poll at the same clock time refreshes. The
  // change stays pending until a poll finds enough time gone by, here 50000 microseconds.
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
  // The tolerance of 1 microsecond leaves room for rounding either way.
  EXPECT_NEAR(beepLength, 219702, 1);  // 128 * 2048 / 1193180 s
  f.console.beep();
  EXPECT_EQ(f.clock.now, 0) << "the first beep waited";
  f.clock.advance(1000);
  f.console.beep();
  ASSERT_EQ(f.terminal.tones().size(), 2u);
  EXPECT_EQ(f.terminal.tones()[0], (testing::MemoryTerminal::Tone{800, 128, 0}));
  // The second beep starts when the first ends, not a full length after it was asked for: it waits
  // only the remaining beepLength - 1000 microseconds.
  EXPECT_EQ(f.terminal.tones()[1], (testing::MemoryTerminal::Tone{800, 128, beepLength}));
}

TEST(ConsoleTones, ErrorToneIsTwoTonesOneAfterTheOther) {
  ConsoleFixture f;
  f.console.errorTone();
  int64_t length = Console::tickMicros(32);
  ASSERT_EQ(f.terminal.tones().size(), 2u);
  EXPECT_EQ(f.terminal.tones()[0], (testing::MemoryTerminal::Tone{1000, 32, 0}));
  // The second tone carries a start time in the future, since errorTone queues it without moving
  // the clock.
  EXPECT_EQ(f.terminal.tones()[1], (testing::MemoryTerminal::Tone{500, 32, length}));
}

// All 300 calls fall at clock time 0, while the first pair is still sounding, so the other 299 add
// no tone. Queueing them would put later beeps far behind.
TEST(ConsoleTones, ErrorTonesNeverWaitAndABurstSoundsAsOne) {
  ConsoleFixture f;
  for (int i = 0; i < 300; ++i) f.console.errorTone();
  EXPECT_TRUE(f.clock.sleeps.empty()) << "the error tone waited";
  EXPECT_EQ(f.tonesOf(1000), 1);
  EXPECT_EQ(f.tonesOf(500), 1);
  // Once the tone has run out, the next refusal sounds again.
  f.clock.advance(2 * Console::tickMicros(32));
  f.console.errorTone();
  EXPECT_EQ(f.tonesOf(1000), 2);
  EXPECT_TRUE(f.clock.sleeps.empty());
}

// A beep waits for both halves of the pair, about 109850 microseconds in all, and the 1000 already
// gone by count towards that.
TEST(ConsoleTones, BeepWaitsForTheWholeErrorTone) {
  ConsoleFixture f;
  f.console.errorTone();
  f.clock.advance(1000);
  f.console.beep();
  ASSERT_EQ(f.terminal.tones().size(), 3u);
  EXPECT_EQ(f.terminal.tones()[2],
            (testing::MemoryTerminal::Tone{800, 128, 2 * Console::tickMicros(32)}));
}

// Although errorTone does not wait, it still looks for a break, and does so before any tone
// reaches the terminal.
TEST(ConsoleTones, ErrorToneWithPendingBreakShowsTheBreakInstead) {
  ConsoleFixture f;
  f.terminal.setBreakPending();
  EXPECT_THROW(f.console.errorTone(), BreakRequested);
  EXPECT_TRUE(f.terminal.tones().empty());
}

// The clock stands still between the beeps, so a start at 0 for the second one shows that silence
// also forgets the time the first would have ended.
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

// Here the break must cut short a wait, so the clock may move a little but must stop before the
// first tone's end at about 219702 microseconds. Only the first tone is ever sounded.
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

TEST(ConsoleTest, TextShownWholeIsTheScreenShowingEachByte) {
  // Runs of drawn bytes go to the screen at once; every byte that acts (line ends, tab, the
  // cursor moves, the form feed) must still act where it stands, rows wrapping and scrolling as
  // the screen model does byte by byte. Fixed seeds: every run sees the same texts.
  static constexpr char Acting[] = {9, 10, 12, 13, 28, 29, 0, 1, 27, 127};
  for (const int width : {80, 40}) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      testing::SeededRandom random(seed);
      TRACE_SEED(random);
      std::string text;
      const size_t length = 1 + random() % 3000;
      while (text.size() < length) {
        switch (random() % 4) {
          case 0:
            // The elements are single chars, so sizeof gives their count; with a wider type this
            // index would run past the end.
            text.push_back(Acting[random() % sizeof Acting]);
            break;
          case 1:
            text.push_back(static_cast<char>(random() % 256));
            break;
          default:
            // Taken for two of the four draws. A run has up to 119 equal letters, enough to cross
            // a row end at either width, and may be empty, in which case the loop just draws
            // again.
            text.append(random() % 120, static_cast<char>('a' + random() % 26));
        }
      }
      std::replace(text.begin(), text.end(), '\a', 'b');  // the bell has no screen to compare
      ConsoleFixture whole(width);
      whole.console.showBytes(text);
      testing::MemoryTerminal terminal(width, testing::MemoryTerminal::Input::Keys);
      // The reference model draws on a terminal of its own, so nothing the Console does can leak
      // into the expected screen.
      ScreenModel byByte(terminal);
      for (char c : text) {
        // The form feed is spelled out as clear() here, so the comparison also pins down that
        // showBytes clears the screen and homes the cursor as the model does.
        if (c == '\f') {
          byByte.clear();
        } else {
          byByte.show(static_cast<uint8_t>(c));
        }
      }
      EXPECT_EQ(whole.console.rows(), byByte.rows()) << "seed " << seed;
      EXPECT_EQ(whole.console.cursorRow(), byByte.row()) << "seed " << seed;
      EXPECT_EQ(whole.console.cursorColumn(), byByte.column()) << "seed " << seed;
      // Equal models are not enough: a run sent to the terminal at once could go to the wrong
      // place while the model stays right, so the two terminals are compared too.
      EXPECT_EQ(whole.terminal.screen(), terminal.screen()) << "seed " << seed;
      whole.expectTerminalMirrorsModel();
    }
  }
}

}  // namespace
}  // namespace morvel
