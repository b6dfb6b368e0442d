/*
 * Checks PlainScreen in two ways: against a table of short byte strings with known text and column
 * counts, and against a Console given the same random calls. The second test needs no expected
 * output of its own, because the console's transcript, passed through glyphsOf, serves as the
 * reference. Cursor positions are compared after each piece, the text once at the end of a round.
 */
#include "output/plain_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"
#include "console/console.h"
#include "support/fake_clock.h"
#include "support/memory_file_system.h"
#include "support/memory_terminal.h"
#include "support/seeded_random.h"
#include "support/string_sink.h"

namespace morvel {
namespace {

using testing::StringSink;

// The console's batch transcript ("\n" for a line end) as the UTF-8 batch mode writes.
std::string glyphsOf(const std::string& transcript) {
  std::string out;
  for (char c : transcript) {
    if (c == '\n') {
      out += c;
    } else {
      // Converted one byte at a time so that "\n" can pass through unchanged: code page 437 has a
      // glyph for byte 10 as well.
      appendCp437Glyphs(std::string_view(&c, 1), out);
    }
  }
  return out;
}

TEST(PlainScreen, DrawsRunsAndControlCodes) {
  // columnsUsed follows the cursor, not the text length: after "abc\x1d\x1d" all three letters
  // stay but the count is 3 - 2 = 1. Some literals are split because a hex escape would swallow a
  // following "b" or "c" as another digit.
  static const struct {
    const char* bytes;
    const char* text;
    int columnsUsed;
  } kCases[] = {
      {"abc", "abc", 3},
      {"a\r\nb", "a\n\nb", 1},
      {"\tx", "        x", 9},
      {"abc\x1d\x1d", "abc", 1},
      {"ab\x1c"
       "c",
       "abc", 4},
      {"abc\x0c", "abc", 0},
      {"a\x07"
       "b",
       "ab", 2},
      {"\x01\x7f\x80\xdb", "\xe2\x98\xba\xe2\x8c\x82\xc3\x87\xe2\x96\x88", 4},
  };
  for (const auto& c : kCases) {
    StringSink sink;
    PlainScreen screen(sink, 80, 1);
    screen.showBytes(c.bytes);
    EXPECT_EQ(sink.text, c.text) << c.bytes;
    EXPECT_EQ(screen.columnsUsed(), c.columnsUsed) << c.bytes;
  }
}

// Random bytes, control codes among them, give the same text and the same cursor as the
// console's screen in batch mode, at both widths.
TEST(PlainScreen, AgreesWithTheConsoleOverRandomBytes) {
  // \x1d stands in three of the 15 places, so it is picked three times as often as another byte.
  static constexpr std::string_view Alphabet = "ab \x01\x07\t\n\r\x0c\x1c\x1d\x1d\x1d\x80\xff";
  testing::SeededRandom random(2024);
  TRACE_SEED(random);
  for (int width : {80, 40}) {
    for (int round = 0; round < 200; ++round) {
      testing::MemoryTerminal terminal(width, testing::MemoryTerminal::Input::Lines);
      testing::MemoryFileSystem files;
      testing::FakeClock clock;
      Console console(terminal, files, clock);
      StringSink sink;
      PlainScreen screen(sink, width, 1);
      for (int piece = 0; piece < 20; ++piece) {
        // Lengths run from 0 to 149, so there are empty pieces as well as pieces longer than
        // either width.
        std::string bytes(random() % 150, ' ');
        for (char& c : bytes) c = Alphabet[random() % Alphabet.size()];
        if (random() % 4 == 0) {
          console.showLineEnd();
          screen.showLineEnd();
        }
        console.showBytes(bytes);
        screen.showBytes(bytes);
        // ASSERT rather than EXPECT: once the cursors differ, later pieces would only repeat the
        // failure.
        ASSERT_EQ(screen.columnsUsed(), console.columnsUsed()) << "round " << round;
        ASSERT_EQ(screen.row(), console.cursorRow()) << "round " << round;
      }
      EXPECT_EQ(sink.text, glyphsOf(terminal.transcript())) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace morvel
