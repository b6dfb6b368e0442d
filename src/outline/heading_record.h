// One heading as read from the outline.
#pragma once

#include <cstdint>
#include <string>

namespace morvel {

/// `level` 0 is the unnumbered level; 1 to 20 are numbered (21 to 99 are read as well). `text`
/// holds at most 254 bytes and never a byte 0.
struct HeadingRecord {
  int16_t level = 0;
  std::string text;
};

}  // namespace morvel
