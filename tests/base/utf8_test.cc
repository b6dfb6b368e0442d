#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace morvel {
namespace {

TEST(Utf8, FirstSequenceOfTheText) {
  static const struct {
    std::string text;
    char32_t codePoint;
    size_t length;
    bool valid;
  } Cases[] = {
      {"A", U'A', 1, true},
      {"\xc3\xa9x", U'é', 2, true},
      {"\xe2\x98\x83", U'☃', 3, true},
      {"\xf0\x9f\x98\x80", U'😀', 4, true},
      {"\xc1\x81", U'A', 2, true},  // overlong, decoded as it stands
      {"\xc3", 0, 1, false},        // cut short
      {"\xe2\x98", 0, 1, false},    // cut short
      {"\xc3(", 0, 1, false},       // not a continuation byte
      {"\xa9", 0, 1, false},        // a continuation byte without a lead
      {"\xff", 0, 1, false},        // never a lead byte
      {"\xf8\x88\x80\x80\x80", 0, 1, false},
  };
  for (const auto& c : Cases) {
    const Utf8Sequence s = decodeUtf8(c.text);
    EXPECT_EQ(s.valid, c.valid) << c.text;
    EXPECT_EQ(s.length, c.length) << c.text;
    if (c.valid) {
      EXPECT_EQ(s.codePoint, c.codePoint) << c.text;
    }
  }
}

}  // namespace
}  // namespace morvel
