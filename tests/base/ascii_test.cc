/*
 * Checks that ASCII case folding changes letters only, and that the comparison ignoring case
 * agrees.
 */
#include "base/ascii.h"

#include <gtest/gtest.h>

namespace morvel {
namespace {

TEST(Ascii, OnlyAsciiLettersFoldTheirCase) {
  EXPECT_EQ(asciiUpper('a'), 'A');
  EXPECT_EQ(asciiUpper('z'), 'Z');
  EXPECT_EQ(asciiUpper('A'), 'A');
  // The first four sit just outside the letter ranges and differ pairwise by 32, as cases do, so a
  // range one too wide would show.
  for (char c : {'@', '[', '`', '{', '1', ' ', '\x82', '\xe1'}) EXPECT_EQ(asciiUpper(c), c) << c;

  static const struct {
    const char* a;
    const char* b;
    bool equal;
  } Cases[] = {
      {"notes.tlo", "NOTES.TLO", true},
      {"Lpt1", "LPT1", true},
      {"", "", true},
      {"NOTES", "NOTES.", false},
      {"caf\x82", "CAF\x90", false},  // é and É stay apart
      {"[", "{", false},
      {"@", "`", false},
  };
  // Each pair is compared both ways round, since the result must not depend on order.
  for (const auto& c : Cases) {
    EXPECT_EQ(equalsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(equalsIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace morvel
