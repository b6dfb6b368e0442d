// The answer editor and askAnswer, typed key by key on the in-memory terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/console_fixture.h"
#include "host/signals/signals.h"

namespace morvel {
namespace {

using testing::ConsoleFixture;
using testing::MemoryTerminal;

struct EditCase {
  const char* keys;  // as MemoryTerminal::typeKeys, Enter added
  const char* answer;
  const char* row1;  // the prompt row afterwards, trailing blanks removed
  int refused;       // keys refused with the error tone
};

// The entry starts in column 3, after the "? " of the prompt. The answer is what remains once the
// entry is split: surrounding blanks and quotes are gone, while row1 still shows the quotes. Cases
// that press Left and then X tell the two modes apart, since X replaces a character in overwrite
// mode and pushes it on in insert mode.
const EditCase EditCases[] = {
    {"abc", "abc", "? abc", 0},
    {"", "", "?", 0},
    {"   ", "", "?", 0},
    {"abc{Left}{Left}X", "aXc", "? aXc", 0},                 // overwrite
    {"abc{Left}{Left}{Ins}X", "aXbc", "? aXbc", 0},          // insert
    {"abc{Left}{Left}{Ins}{Ins}X", "aXc", "? aXc", 0},       // Ins switches back
    {"abc{Left}{Left}{Ins}X{Right}Y", "aXbY", "? aXbY", 0},  // Right ends insert mode
    {"abc{Left}{Left}{Ins}X{Left}Y", "aYbc", "? aYbc", 0},   // Left ends insert mode
    {"abc{Left}{Ins}{End}{Left}X", "abX", "? abX", 0},
    {"ab{Left}{Ins}{Esc}cd{Left}X", "cX", "? cX", 0},
    {"abcd{Left}{Left}{Ins}{Ctrl-End}xy", "abxy", "? abxy", 0},
    {"{Bksp}abc", "abc", "? abc", 0},  // Backspace at the start
    {"abc{Bksp}", "ab", "? ab", 0},
    {"abcd{Left}{Left}{Bksp}", "acd", "? acd", 0},
    {"abc{Left}{Left}{Left}{Bksp}", "abc", "? abc", 0},
    {"abc{Del}", "abc", "? abc", 0},  // Del at the end
    {"abc{Left}{Left}{Left}{Del}", "bc", "? bc", 0},
    {"abc{Left}{Left}{Left}{Left}{Del}", "bc", "? bc", 0},  // Left stops at the start
    {"abc{Right}d", "abcd", "? abcd", 0},                   // Right stops at the end
    {"abcdef{Left}{Left}{Left}{Ctrl-End}", "abc", "? abc", 0},
    {"abc{Esc}de", "de", "? de", 0},
    {"abc{Left}{Left}{End}d", "abcd", "? abcd", 0},
    {"a{Tab}x", "a    x", "? a    x", 0},                      // from column 4 to column 8
    {"abcde{Tab}x", "abcde        x", "? abcde        x", 0},  // from column 8 to column 16
    {"a{^A}b{^D}",
     "a\x01"
     "b\x04",
     "? a\x01"
     "b\x04",
     0},  // typed like characters
    {"a{Up}{Down}{Home}{Ctrl-Home}{Ctrl-Left}{Ctrl-Right}{PgUp}{PgDn}{F1}{F10}{F12}b", "ab", "? ab",
     11},
    {"a{^B}{^F}{^J}{^K}{^L}b", "ab", "? ab", 5},
    {"\"a,b\"", "a,b", "? \"a,b\"", 0},
};

TEST(AnswerEditor, KeysGiveTheEntry) {
  for (const EditCase& c : EditCases) {
    // Typed slowly, each refused key sounds its own error tone; typed (or pasted) all at once,
    // the refusals sound as one tone, and the editor never waits for it.
    for (bool apart : {true, false}) {
      ConsoleFixture f;
      if (apart) f.terminal.typeKeysApart(Console::tickMicros(200));
      f.terminal.typeKeys(c.keys);
      f.terminal.typeKeys("{Enter}");
      EXPECT_EQ(f.console.askAnswer(), c.answer) << c.keys;
      EXPECT_EQ(f.terminal.trimmedRow(1), c.row1) << c.keys;
      // The row with 11 refused keys expects 11 tones when typed apart and min(11, 1) = 1 when
      // typed at once; a row without refusals expects 0 both ways.
      int tones = apart ? c.refused : std::min(c.refused, 1);
      // An error tone is counted once at 1000 and once at 500, so both counts must equal the
      // number of tones.
      EXPECT_EQ(f.tonesOf(1000), tones) << c.keys << (apart ? " typed apart" : " at once");
      EXPECT_EQ(f.tonesOf(500), tones) << c.keys << (apart ? " typed apart" : " at once");
      if (!apart) {
        EXPECT_TRUE(f.clock.sleeps.empty()) << c.keys << ": waited for a tone";
      }
      EXPECT_EQ(f.console.cursorRow(), 2) << c.keys;
      EXPECT_EQ(f.console.cursorColumn(), 1) << c.keys;
      // Enter is the last key of the script, so nothing may be left over once the answer is given.
      EXPECT_EQ(f.terminal.pendingEvents(), 0u) << c.keys;
      f.expectTerminalMirrorsModel();
    }
  }
}

TEST(AnswerEditor, CursorVisibleOnlyWhileTyping) {
  ConsoleFixture f;
  f.terminal.typeKeys("ab");
  // The script has no Enter, so askAnswer runs out of keys and throws. That leaves the terminal as
  // it stood in mid-entry, with the cursor in column 5: two columns of prompt, two of "ab", then
  // the cursor.
  EXPECT_THROW(f.console.askAnswer(), MemoryTerminal::ScriptEnded);
  EXPECT_TRUE(f.terminal.cursorVisible());
  EXPECT_EQ(f.terminal.cursorRow(), 1);
  EXPECT_EQ(f.terminal.cursorColumn(), 5);

  ConsoleFixture g;
  g.terminal.typeKeys("ab{Enter}");
  g.console.askAnswer();
  EXPECT_FALSE(g.terminal.cursorVisible());
}

TEST(AnswerEditor, EscBlanksTheEntryAndReturnsToItsStart) {
  ConsoleFixture f;
  f.console.showText("  Q");
  f.terminal.typeKeys("hello{Esc}");
  EXPECT_THROW(f.console.askAnswer(), MemoryTerminal::ScriptEnded);
  EXPECT_EQ(f.terminal.trimmedRow(1), "  Q?");
  EXPECT_EQ(f.terminal.cursorRow(), 1);
  // The question mark follows the text in column 4 and its blank is in column 5, so the entry
  // starts in column 6.
  EXPECT_EQ(f.terminal.cursorColumn(), 6);
}

TEST(AnswerEditor, EntryOverwritesTextStandingToTheRight) {
  ConsoleFixture f;
  f.console.showText("  Q   old text on the row");
  // The prompt takes columns 4 and 5 and "new" columns 6 to 8, which covers the "ol" of "old" and
  // leaves its "d" in column 9. The answer is still "new": text that already stood on the row does
  // not become part of the entry.
  f.console.placeCursor(1, 4);
  f.terminal.typeKeys("new{Enter}");
  EXPECT_EQ(f.console.askAnswer(), "new");
  EXPECT_EQ(f.terminal.trimmedRow(1), "  Q? newd text on the row");
}

// At 40 columns "? " and 45 characters wrap: 38 on row 1, 7 on row 2.
TEST(AnswerEditor, WrappedEntryIsEditedAcrossRows) {
  ConsoleFixture f(40);
  std::string text(45, 'a');
  // Neighbouring characters differ, so an edit that shifted the entry by one place would show up
  // in the comparison.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  f.terminal.typeText(text);
  // After typing, the cursor is at index 45. Eight Lefts bring it to index 37, the last place on
  // row 1; X overwrites that and moves on to index 38, the start of row 2. Two Rights then give
  // index 40, which is column 3 of row 2.
  f.terminal.typeKeys("{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}X");  // onto row 1, col 40
  f.terminal.typeKeys("{Right}{Right}Y{Enter}");                             // back onto row 2
  std::string expected = text;
  expected[37] = 'X';
  expected[40] = 'Y';
  EXPECT_EQ(f.console.askAnswer(), expected);
  EXPECT_EQ(f.terminal.row(1)[39], 'X');
  EXPECT_EQ(f.terminal.row(2)[2], 'Y');
  EXPECT_EQ(f.console.cursorRow(), 3);  // Enter on row 2: the line end goes to row 3
}

TEST(AnswerEditor, WrappedEntryAcceptedFromItsFirstRow) {
  ConsoleFixture f(40);
  std::string text(45, 'z');
  f.terminal.typeText(text);
  // Twenty Lefts from index 45 lead to index 25, which is on row 1. Enter there accepts the whole
  // entry, yet the line end goes to the row below the cursor, not below the entry.
  for (int i = 0; i < 20; ++i) f.terminal.typeKeys("{Left}");
  f.terminal.typeKeys("{Enter}");
  EXPECT_EQ(f.console.askAnswer(), text);
  EXPECT_EQ(f.console.cursorRow(), 2);
  EXPECT_EQ(f.console.cursorColumn(), 1);
  f.console.showText("next");  // shown over the entry's second row
  // Row 2 held the last seven characters of the entry; "next" covers four of them and three
  // remain.
  EXPECT_EQ(f.terminal.trimmedRow(2), "nextzzz");
}

TEST(AnswerEditor, EntryPastRow24ScrollsAndEscReturnsToItsStart) {
  ConsoleFixture f(40);
  f.console.placeCursor(24, 1);
  // Row 24 has room for 38 of the 45 characters, so the rest scrolls the screen once and the
  // prompt moves up to row 23. Esc has to follow it there: a start remembered as row 24 would put
  // the "z" on the wrong row.
  f.terminal.typeText(std::string(45, 'q'));
  f.terminal.typeKeys("{Esc}z{Enter}");
  EXPECT_EQ(f.console.askAnswer(), "z");
  EXPECT_EQ(f.terminal.scrolls(), 1);
  EXPECT_EQ(f.terminal.trimmedRow(23), "? z");
  EXPECT_EQ(f.terminal.trimmedRow(24), "");
  EXPECT_EQ(f.terminal.trimmedRow(25), "");
  EXPECT_EQ(f.console.cursorRow(), 24);
  f.expectTerminalMirrorsModel();
}

TEST(AnswerEditor, InsertInAWrappedEntryPushesTheRestOnward) {
  ConsoleFixture f(40);
  f.terminal.typeText(std::string(38, 'a'));  // fills row 1 exactly
  // Three Lefts from index 38 lead to index 35. Inserting two characters there makes the entry 40
  // long, so its last two characters move over the row end to row 2.
  f.terminal.typeKeys("{Left}{Left}{Left}{Ins}XY{Enter}");
  EXPECT_EQ(f.console.askAnswer(), std::string(35, 'a') + "XY" + "aaa");
  EXPECT_EQ(f.terminal.trimmedRow(1), "? " + std::string(35, 'a') + "XYa");
  EXPECT_EQ(f.terminal.trimmedRow(2), "aa");
  f.expectTerminalMirrorsModel();
}

TEST(AnswerEditor, BackspaceInAWrappedEntryPullsTheRestBack) {
  ConsoleFixture f(40);
  f.terminal.typeText(std::string(38, 'a') + "bc");
  // Three Lefts from index 40 lead to index 37, and Backspace removes the character at 36. The
  // remaining 39 characters fill row 1 with 38, so "b" moves back from row 2 and "c" stands there
  // alone.
  f.terminal.typeKeys("{Left}{Left}{Left}{Bksp}{Enter}");
  EXPECT_EQ(f.console.askAnswer(), std::string(36, 'a') + "abc");
  EXPECT_EQ(f.terminal.trimmedRow(1), "? " + std::string(37, 'a') + "b");
  EXPECT_EQ(f.terminal.trimmedRow(2), "c");
}

TEST(AnswerEditor, TabCountsScreenColumnsAcrossTheRowEnd) {
  // Tab goes to the next of columns 8, 16, 24 and so on, or to the row end at column 40, and the
  // "|" marks where it arrived; without it the blanks would be dropped as trailing ones. In the
  // last case the cursor is in column 5, so three blanks replace "cde", the "|" replaces "f" and
  // "gh" stays.
  const struct {
    int width;
    int16_t promptColumn;
    const char* keys;
    const char* answer;
  } Cases[] = {
      {40, 37, "x{Tab}|", "x        |"},          // from column 40 over the row end to column 8
      {40, 36, "x{Tab}|", "x |"},                 // from column 39 to 40
      {80, 1, "a{Tab}|", "a    |"},               // from column 4 to 8
      {80, 1, "ab{Left}{Ins}{Tab}|", "a    |b"},  // insert mode pushes the rest on
      {80, 1, "abcdefgh{Left}{Left}{Left}{Left}{Left}{Left}{Tab}|", "ab   |gh"},  // overwrites
  };
  for (const auto& c : Cases) {
    ConsoleFixture f(c.width);
    f.console.placeCursor(1, c.promptColumn);
    f.terminal.typeKeys(std::string(c.keys) + "{Enter}");
    EXPECT_EQ(f.console.askAnswer(), c.answer) << c.keys << " at W " << c.width;
    f.expectTerminalMirrorsModel();
  }
}

// --- The 255-character limit ---

TEST(AnswerEditor, TypingPastTheLimitIsRefused) {
  // With the entry starting in column 9, 250 characters leave the cursor in column 19 of its row.
  // Tab to column 24 would add five blanks and reach exactly 255, which is refused although typed
  // characters may reach that length. From 245 characters the cursor is in column 14, and two
  // blanks to column 16 give 247. A Tab that overwrites inside a full entry adds no length and is
  // accepted.
  const struct {
    const char* name;
    std::string keys;
    std::string answer;
    int errorTones;
  } Cases[] = {
      {"at the end", std::string(256, 'a'), std::string(255, 'a'), 1},
      {"insert inside a full entry", std::string(255, 'a') + "{Left}{Left}{Ins}b",
       std::string(255, 'a'), 1},
      {"overwrite inside a full entry", std::string(255, 'a') + "{Left}{Left}b",
       std::string(253, 'a') + "ba", 0},
      {"Tab that would fill the entry", std::string(250, 'a') + "{Tab}", std::string(250, 'a'), 1},
      {"Tab that stays below the limit", std::string(245, 'a') + "{Tab}", std::string(245, 'a'),
       0},  // two blanks, removed by the split
      {"Tab overwriting inside a full entry",
       std::string(255, 'a') + "{Left}{Left}{Left}{Left}{Tab}", std::string(251, 'a'),
       0},  // blanks inside: still 255 long, the split drops them
  };
  for (const auto& c : Cases) {
    ConsoleFixture f;
    f.console.placeCursor(1, 7);  // the entry starts in column 9
    f.terminal.typeKeys(c.keys + "{Enter}");
    EXPECT_EQ(f.console.askAnswer(), c.answer) << c.name;
    EXPECT_EQ(f.tonesOf(1000), c.errorTones) << c.name;
    f.expectTerminalMirrorsModel();
  }
}

TEST(AnswerEditor, RefusedKeyLeavesTheScreenAsItWas) {
  ConsoleFixture f;
  f.terminal.typeText(std::string(255, 'a'));
  f.terminal.typeKeys("x");
  EXPECT_THROW(f.console.askAnswer(), MemoryTerminal::ScriptEnded);
  std::vector<std::string> before = f.console.rows();
  // The second console gets the same entry without the refused key and serves as the reference for
  // the rows and the cursor.
  ConsoleFixture g;
  g.terminal.typeText(std::string(255, 'a'));
  EXPECT_THROW(g.console.askAnswer(), MemoryTerminal::ScriptEnded);
  EXPECT_EQ(before, g.console.rows());
  EXPECT_EQ(f.terminal.cursorColumn(), g.terminal.cursorColumn());
  EXPECT_EQ(f.terminal.cursorRow(), g.terminal.cursorRow());
}

// --- Redo from start ---

TEST(AskAnswer, MoreThanOneFieldAsksAgainWithoutTheQuestion) {
  ConsoleFixture f;
  f.console.showText("  TLO File to Print <CR to end>");
  // "a,b" splits into two fields, and the text after the closing quote in the second line is not
  // accepted either. Each refused line takes one row and its message another, so the third entry
  // is on row 5 and the cursor ends on row 6.
  f.terminal.typeKeys("a,b{Enter}\"x\" y{Enter}report{Enter}");
  EXPECT_EQ(f.console.askAnswer(), "report");
  EXPECT_EQ(f.terminal.trimmedRow(1), "  TLO File to Print <CR to end>? a,b");
  EXPECT_EQ(f.terminal.trimmedRow(2), "?Redo from start");
  EXPECT_EQ(f.terminal.trimmedRow(3), "? \"x\" y");
  EXPECT_EQ(f.terminal.trimmedRow(4), "?Redo from start");
  EXPECT_EQ(f.terminal.trimmedRow(5), "? report");
  EXPECT_EQ(f.console.cursorRow(), 6);
}

TEST(AskAnswer, RedoRowHasTheCursorAfterThePrompt) {
  ConsoleFixture f;
  // The comma at the end starts a second, empty field, which is enough for the line to be refused.
  f.terminal.typeKeys("a,{Enter}");
  EXPECT_THROW(f.console.askAnswer(), MemoryTerminal::ScriptEnded);
  EXPECT_EQ(f.terminal.trimmedRow(3), "?");
  EXPECT_EQ(f.terminal.cursorRow(), 3);
  EXPECT_EQ(f.terminal.cursorColumn(), 3);
  EXPECT_TRUE(f.terminal.cursorVisible());
}

// --- The break ---

TEST(AskAnswer, BreakShowsBreakAndEnds) {
  // The break takes effect at once, so later keys stay unread: "c", "d" and Enter after a typed
  // break, or "a", "b" and Enter when the break was pending before the first key. In that last
  // case the prompt is still shown before the break ends the question.
  const struct {
    const char* name;
    const char* keys;
    bool pendingFirst;
    const char* row1;
    size_t eventsLeft;
  } Cases[] = {
      {"Ctrl-C typed", "ab{^C}cd{Enter}", false, "? ab", 3},
      {"Ctrl-Break while typing", "ab{Break}cd{Enter}", false, "? ab", 3},
      {"break pending before any key", "ab{Enter}", true, "?", 3},
  };
  for (const auto& c : Cases) {
    ConsoleFixture f;
    f.console.beep();  // still sounding when the break comes
    f.terminal.typeKeys(c.keys);
    if (c.pendingFirst) f.terminal.setBreakPending();
    EXPECT_THROW(f.console.askAnswer(), BreakRequested) << c.name;
    EXPECT_EQ(f.terminal.trimmedRow(1), c.row1) << c.name;
    EXPECT_EQ(f.terminal.trimmedRow(2), "*Break*") << c.name;
    EXPECT_EQ(f.terminal.pendingEvents(), c.eventsLeft) << c.name;
    EXPECT_FALSE(f.terminal.cursorVisible()) << c.name;
    EXPECT_GE(f.terminal.silences(), 1) << "the tone goes on: " << c.name;
  }
}

TEST(AskAnswer, BreakFromTheMiddleOfAWrappedEntryStartsBelowTheCursor) {
  ConsoleFixture f(40);
  f.terminal.typeText(std::string(45, 'w'));
  for (int i = 0; i < 20; ++i) f.terminal.typeKeys("{Left}");
  f.terminal.typeKeys("{^C}");
  EXPECT_THROW(f.console.askAnswer(), BreakRequested);
  // The cursor is at index 25 on row 1, so the message starts on row 2, where the entry's last
  // seven characters stand. Its own seven characters cover them exactly.
  EXPECT_EQ(f.terminal.trimmedRow(2), "*Break*");
}

TEST(AskAnswer, TerminationWhileWaitingForAKey) {
  ConsoleFixture f;
  f.terminal.typeKeys("ab");
  f.terminal.terminateWith(15);
  // Caught by hand rather than with EXPECT_THROW because the signal number carried by the
  // exception is checked too.
  try {
    f.console.askAnswer();
    ADD_FAILURE() << "no termination";
  } catch (const TerminationSignal& s) {
    EXPECT_EQ(s.signalNumber, 15);
  }
}

// --- Answers one line at a time ---

TEST(AskAnswerLines, EachLineIsOneEntryEchoedAfterThePrompt) {
  ConsoleFixture f(80, MemoryTerminal::Input::Lines);
  f.console.showText("  Print to ");
  f.console.showText("LPT1:");
  f.terminal.typeLine("a,b");
  f.terminal.typeLine("  out.txt  ");
  EXPECT_EQ(f.console.askAnswer(), "out.txt");
  // The line is echoed with its blanks, so the two leading ones follow the blank of the prompt,
  // while the answer has lost them. The question is not repeated after the redo message.
  EXPECT_EQ(f.terminal.transcript(), "  Print to LPT1:? a,b\n?Redo from start\n?   out.txt  \n");
  EXPECT_EQ(f.terminal.trimmedRow(3), "?   out.txt");
}

TEST(AskAnswerLines, EndOfInputIsTheEmptyAnswer) {
  ConsoleFixture f(80, MemoryTerminal::Input::Lines);
  EXPECT_EQ(f.console.askAnswer(), "");
  // Asked a second time to show that the end of input lasts: each question gets its prompt, a line
  // end and an empty answer, with no exception.
  EXPECT_EQ(f.console.askAnswer(), "");
  EXPECT_EQ(f.terminal.transcript(), "? \n? \n");
}

TEST(AskAnswerLines, LongLineIsCutTo255) {
  ConsoleFixture f(80, MemoryTerminal::Input::Lines);
  // No refusal is involved as with single keys: the first 255 characters of the line become the
  // answer.
  f.terminal.typeLine(std::string(300, 'k'));
  EXPECT_EQ(f.console.askAnswer(), std::string(255, 'k'));
}

TEST(AskAnswerLines, PendingBreakBeforeTheLine) {
  ConsoleFixture f(80, MemoryTerminal::Input::Lines);
  f.terminal.typeLine("x");
  f.terminal.setBreakPending();
  EXPECT_THROW(f.console.askAnswer(), BreakRequested);
  // The prompt is shown before the break is noticed, and the message follows on a new line with no
  // line end after it. The typed line counts as one event and is still unread.
  EXPECT_EQ(f.terminal.transcript(), "? \n*Break*");
  EXPECT_EQ(f.terminal.pendingEvents(), 1u);
}

}  // namespace
}  // namespace morvel
