// Stores of fixed size for the layouts that write a heading straight into a block: the bytes
// past a count are written over by what follows, so the room a layout asks for covers an
// overrun of `StoreOverrun` bytes past each line, and a heading's text has `TextSlack` readable
// bytes past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "outline/heading_record.h"

namespace morvel {

constexpr int64_t StoreOverrun = 64;

// Copies `count` bytes without a call, in overlapping pieces of fixed size: the stretches of
// a heading are short, and a call to memcpy costs more than the copy.
inline void copyShort(char* out, const char* from, size_t count) {
  if (count >= 32) {
    if (count > 64) [[unlikely]] {
      for (size_t at = 32; at + 32 < count; at += 32) std::memcpy(out + at, from + at, 32);
    }
    std::memcpy(out, from, 32);
    std::memcpy(out + count - 32, from + count - 32, 32);
  } else if (count >= 16) {
    std::memcpy(out, from, 16);
    std::memcpy(out + count - 16, from + count - 16, 16);
  } else if (count >= 8) {
    std::memcpy(out, from, 8);
    std::memcpy(out + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(out, from, 4);
    std::memcpy(out + count - 4, from + count - 4, 4);
  } else if (count > 0) {
    out[0] = from[0];
    out[count / 2] = from[count / 2];
    out[count - 1] = from[count - 1];
  }
}

// A text in pieces of 64 bytes, the last one whole whatever the length: the text's slack covers
// the load past its end, the room of the line (its overrun) the store.
[[gnu::always_inline]] inline void copyText(char* out, const char* from, size_t count) {
  static_assert(TextSlack >= 64 && StoreOverrun >= 64);
  std::memcpy(out, from, 64);
  if (count > 64) [[unlikely]] {  // a line wider than 64 columns
    for (size_t at = 64; at < count; at += 64) std::memcpy(out + at, from + at, 64);
  }
}

/// `count` blanks from `out` on, in pieces of 64 up to a few of them, a call past that (where
/// the call costs less than the pieces); returns the end.
inline char* putBlanks(char* out, int64_t count) {
  std::memset(out, ' ', StoreOverrun);
  if (count > StoreOverrun) {
    if (count <= 4 * StoreOverrun) {
      for (int64_t at = StoreOverrun; at < count; at += StoreOverrun)
        std::memset(out + at, ' ', StoreOverrun);
    } else {
      std::memset(out, ' ', static_cast<size_t>(count));
    }
  }
  return out + count;
}

}  // namespace morvel
