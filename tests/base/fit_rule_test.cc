/*
 * Tables the rule that decides whether an item must start on a fresh line.
 */
#include "base/fit_rule.h"

#include <gtest/gtest.h>

namespace morvel {
namespace {

TEST(FitRule, LineEndOnlyForAnItemLongerThanTheRestOfAStartedLine) {
  // With 70 of 80 columns used, 10 bytes just fit and 11 do not. On an unstarted line even 85
  // bytes need no line end, nor does an empty item on a full line.
  static const struct {
    size_t length;
    int used;
    int width;
    bool lineEnd;
  } Cases[] = {
      {10, 70, 80, false}, {11, 70, 80, true},  {0, 79, 80, false}, {1, 79, 80, false},
      {2, 79, 80, true},   {85, 0, 80, false},  {85, 5, 80, true},  {80, 0, 80, false},
      {11, 30, 40, true},  {10, 30, 40, false}, {1, 80, 80, true},  {0, 80, 80, false},
      {1, 90, 80, true},   {0, 90, 80, false},
  };
  for (const auto& c : Cases) {
    EXPECT_EQ(needsLineEndFirst(c.length, c.used, c.width), c.lineEnd)
        << c.length << " bytes after " << c.used << " of " << c.width << " columns";
  }
}

}  // namespace
}  // namespace morvel
