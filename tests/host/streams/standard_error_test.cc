#include "host/streams/standard_error.h"

#include <gtest/gtest.h>

#include <string>

namespace morvel {
namespace {

// Valid UTF-8 text stays; every control and every byte of invalid UTF-8 becomes an escape.
TEST(StandardError, EscapesControlsAndInvalidUtf8) {
  static const struct {
    std::string text;
    std::string shown;
  } kCases[] = {
      {"plain text", "plain text"},
      {"R\xc3\xa9sum\xc3\xa9 \xe2\x95\x94 \xf0\x9f\x98\x80",
       "R\xc3\xa9sum\xc3\xa9 \xe2\x95\x94 \xf0\x9f\x98\x80"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {"\x1b[2J", "\\x1b[2J"},
      {std::string("\0\x01\x1f\x7f", 4), "\\x00\\x01\\x1f\\x7f"},
      {"\x9b"
       "31m",
       "\\x9b31m"},  // a raw C1 byte: not UTF-8
      {"a,\xc2\x9b"
       "2J",
       "a,\\xc2\\x9b2J"},  // U+009B, the C1 CSI, in UTF-8
      {"\xc2\x80 \xc2\x9f \xc2\xa0", "\\xc2\\x80 \\xc2\\x9f \xc2\xa0"},  // C1 ends before U+00A0
      {"\xc3", "\\xc3"},                                                 // cut short
      {"\xc1\x81", "\\xc1\\x81"},                                        // overlong "A"
      {"\xe0\x80\x9b", "\\xe0\\x80\\x9b"},                               // overlong C1
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                               // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},                      // past U+10FFFF
      {"\xff\xfe", "\\xff\\xfe"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(escapeForTerminal(c.text), c.shown) << c.shown;
  }
}

}  // namespace
}  // namespace morvel
