/*
 * Checks how PrintChannel breaks lines on the screen target, where the width and the cursor's
 * starting column come from the screen itself. Steps run through a channel opened on scrn: and the
 * recording screen keeps what was shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/print_channel_fixture.h"

namespace morvel::testing {
namespace {

using ScreenTargetTest = PrintChannelTest;

TEST_F(ScreenTargetTest, ScreenFitRuleAndLineEnds) {
  struct Case {
    const char* name;
    int width;
    int startColumn;
    std::vector<Step> steps;
    std::string shown;
  };
  const std::string le(RecordingScreen::LineEnd);
  // A line end is inserted when a text would pass the width: 30 + 11 = 41 breaks on a 40-column
  // row, 75 + 6 = 81 on an 80-column one. Exactly 30 + 10 = 40 adds nothing, unlike the printer's
  // automatic line end at 80.
  const Case Cases[] = {
      {"texts that fit", 80, 0, {blanks(8), text("Budget"), End}, "        Budget" + le},
      {"a text too long for the rest of the row",
       40,
       0,
       {text(30, 'a'), text(11, 'b')},
       repeat(30, 'a') + le + repeat(11, 'b')},
      {"a text that just fits",
       40,
       0,
       {text(30, 'a'), text(10, 'b')},
       repeat(30, 'a') + repeat(10, 'b')},
      {"the cursor's column counts", 80, 75, {text(6, 'a')}, le + repeat(6, 'a')},
      {"a text wider than the screen is shown whole", 40, 0, {text(50, 'a')}, repeat(50, 'a')},
      {"the form feed is shown as its byte", 40, 39, {FormFeed}, "\f"},
      {"margin blanks take part in the fit rule",
       40,
       0,
       {text(30, 'a'), blanks(11)},
       repeat(30, 'a') + le + repeat(11, ' ')},
  };
  for (const Case& c : Cases) {
    RecordingScreen fresh(c.width, c.startColumn);
    PrintChannel onScreen(files, ports, fresh);
    onScreen.open("scrn:", NoOutline);
    run(onScreen, c.steps);
    onScreen.close();
    EXPECT_EQ(fresh.shown, c.shown) << c.name;
  }
}

}  // namespace
}  // namespace morvel::testing
