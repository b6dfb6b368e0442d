// One heading as read from the outline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvel {

/// Bytes past the end of a heading's text that may be loaded (never used): the layout copies a
/// short text in whole pieces.
inline constexpr size_t TextSlack = 64;

/// `level` 0 is the unnumbered level; 1 to 20 are numbered (21 to 99 are read as well). `text`
/// holds at most 254 bytes and never a byte 0.
struct HeadingRecord {
  int16_t level = 0;
  std::string text;
};

/// A heading as `HeadingRecord` holds it, its text a view into the reader's block (which has
/// `TextSlack` readable bytes past every text it gives).
struct HeadingView {
  int16_t level = 0;
  std::string_view text;
};

}  // namespace morvel
