/*
 * Checks the wording sizeNotice chooses for a terminal that is too small: one test sweeps the
 * widths for what must hold at all of them, the other fixes the exact text around the points where
 * it changes.
 */
#include "host/terminal/size_notice.h"

#include <gtest/gtest.h>

namespace morvel {
namespace {

// However narrow the terminal, the notice fits and the size it asks for stands whole.
TEST(SizeNotice, FitsTheWidthAndKeepsTheSize) {
  for (int columns : {80, 40}) {
    const std::string size = std::to_string(columns) + " x 12";
    const std::string tight = std::to_string(columns) + "x12";
    // For 80 columns, widths from 7 up must show "80 x 12", and 5 and 6 exactly "80x12". Below 5
    // only the length is checked, so width 0 needs an empty notice.
    for (int width = 0; width <= 120; ++width) {
      std::string notice = sizeNotice(width, columns, 12);
      EXPECT_LE(static_cast<int>(notice.size()), width) << "width " << width;
      if (width >= static_cast<int>(size.size())) {
        EXPECT_NE(notice.find(size), std::string::npos) << "width " << width << ": " << notice;
      } else if (width >= static_cast<int>(tight.size())) {
        EXPECT_EQ(notice, tight) << "width " << width;
      }
    }
  }
}

TEST(SizeNotice, SaysMostWhereThereIsRoom) {
  // The longest text has 66 characters, so 65 falls back to the next.
  const struct {
    int width;
    const char* notice;
  } Cases[] = {
      {80, "MORVEL needs a terminal of at least 80 x 12: please make it larger"},
      {66, "MORVEL needs a terminal of at least 80 x 12: please make it larger"},
      {65, "MORVEL needs at least 80 x 12"},
      {30, "MORVEL needs at least 80 x 12"},
      {28, "Needs 80 x 12"},
      {12, "80 x 12"},
      {6, "80x12"},
      {3, "80x"},
  };
  for (const auto& c : Cases) EXPECT_EQ(sizeNotice(c.width, 80, 12), c.notice) << c.width;
}

}  // namespace
}  // namespace morvel
