// Reading UTF-8, the encoding of host file names and of the terminal.
#pragma once

#include <cstddef>
#include <string_view>

namespace morvel {

/// One UTF-8 sequence: its code point and how many bytes it takes.
struct Utf8Sequence {
  char32_t codePoint = 0;
  size_t length = 1;
  bool valid = false;
};

/// The sequence at the start of `text` (not empty). A byte that starts no sequence, a sequence
/// cut short by the end of `text` or one whose continuation bytes are not 10xxxxxx is invalid,
/// with length 1. Overlong forms are decoded as they stand.
Utf8Sequence decodeUtf8(std::string_view text);

}  // namespace morvel
