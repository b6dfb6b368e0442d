// One heading as read from the outline.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvel {

/// `level` 0 is the unnumbered level; 1 to 20 are numbered (21 to 99 are read as well). `text`
/// holds at most 254 bytes and never a byte 0.
struct HeadingRecord {
  int16_t level = 0;
  std::string text;
};

/// A heading as `HeadingRecord` holds it, its text a view into the reader's block.
struct HeadingView {
  int16_t level = 0;
  std::string_view text;
};

}  // namespace morvel
