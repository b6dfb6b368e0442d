// The break search of the wrap rule: the last blank in a stretch of a heading. Inline, and 16
// bytes at a time where the machine has SSE2: it runs for nearly every line, and the blank it
// looks for is nearly always in the last few bytes it looks at.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvel {

/// The highest index in [low, high] of a blank (byte 32) in `data`, or -1 when there is none
/// (or low > high). Reads only `data[low, high]`.
[[gnu::always_inline]] inline int64_t lastBlankIn(const char* data, int64_t low, int64_t high) {
#if defined(__SSE2__)
  if (high - low >= 15) {
    const __m128i blank = _mm_set1_epi8(' ');
    auto blanks = [&blank](const char* from) {
      return static_cast<uint32_t>(_mm_movemask_epi8(
          _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), blank)));
    };
    auto highest = [](uint32_t mask) { return int64_t{31} - std::countl_zero(mask); };
    // Blocks of 16 ending at `high`, then down; the bytes in front of the last one (fewer than
    // 16) in the block at `low`, the bytes seen already masked off.
    int64_t start = high - 15;
    for (;;) {
      if (const uint32_t mask = blanks(data + start); mask != 0) return start + highest(mask);
      if (start - low < 16) break;
      start -= 16;
    }
    const uint32_t mask = blanks(data + low) & ((uint32_t{1} << (start - low)) - 1);
    return mask != 0 ? low + highest(mask) : -1;
  }
#endif
  for (int64_t at = high; at >= low; --at) {
    if (data[at] == ' ') return at;
  }
  return -1;
}

}  // namespace morvel
