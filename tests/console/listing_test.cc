/*
 * Lists the files of an in-memory drive through Console::listFiles and checks the layout on the
 * terminal. Entries are 12 characters wide with one blank between them, and a row ends once the
 * columns used plus 13 no longer stay below the width. Files are added before the call and are
 * expected in the order they were added. An empty drive raises a condition instead of showing
 * anything.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/error_condition.h"
#include "console/console_fixture.h"

namespace morvel {
namespace {

using testing::ConsoleFixture;

// --- The listing ---

struct ListingCase {
  int width;
  int files;
  int rowsUsed;  // rows holding entries
  int lastRowEntries;
};

// At W 80 the fifth entry ends with 64 columns used, and 64 + 13 is below 80, so a sixth follows;
// it ends at 77 and closes the row. At W 40 the third ends at 38, so 7 files take rows of 3, 3 and
// 1.
const ListingCase ListingCases[] = {
    {80, 7, 2, 1}, {80, 6, 1, 6}, {80, 1, 1, 1}, {40, 7, 3, 1}, {40, 3, 1, 3}, {40, 4, 2, 1},
};

TEST(ConsoleListFiles, EntriesPerRowAndTheClosingLineEnd) {
  for (const ListingCase& c : ListingCases) {
    ConsoleFixture f(c.width);
    for (int i = 1; i <= c.files; ++i) f.files.addFile(0, "FILE" + std::to_string(i) + ".TLO", "");
    f.console.listFiles();
    std::string context = "W " + std::to_string(c.width) + ", " + std::to_string(c.files) +
                          " files\n" + f.terminal.screen();
    int perRow = c.width == 80 ? 6 : 3;
    // Runs on across the rows, since the numbering of the files does not restart with a row.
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
    // The names are one letter padded with blanks, so the letters stand at indexes 0, 13, 26 and
    // so on up to 65.
    EXPECT_EQ(f.terminal.row(1)[13 * k], 'A' + k) << "entry " << k;
  }
}

TEST(ConsoleListFiles, EntryEndingThirteenColumnsBeforeTheEdgeEndsTheRow) {
  ConsoleFixture f;
  f.files.addFile(0, "A.TLO", "");
  f.files.addFile(0, "B.TLO", "");
  // 13 columns are still free after the first entry, enough for a blank and another entry, yet the
  // row ends: the comparison is strict.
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
  // The condition must come before any output: no line end reaches the screen or the transcript,
  // and the cursor keeps its row.
  EXPECT_EQ(f.terminal.screen(), "");
  EXPECT_EQ(f.terminal.transcript(), "");
  EXPECT_EQ(f.console.cursorRow(), 3);
}

TEST(ConsoleListFiles, LongListingScrolls) {
  ConsoleFixture f(40);
  // Sorted by name, F9 would come last; the last row expected below holds because the order of
  // adding is kept.
  for (int i = 0; i < 90; ++i) f.files.addFile(0, "F" + std::to_string(i), "");
  f.console.listFiles();  // 30 rows of 3
  // The line end after the 30th row scrolls once more, so the last entries stand on row 23 and the
  // cursor on row 24.
  EXPECT_EQ(f.terminal.trimmedRow(23), "F87          F88          F89");
  EXPECT_EQ(f.terminal.trimmedRow(25), "");
  f.expectTerminalMirrorsModel();
}

}  // namespace
}  // namespace morvel
