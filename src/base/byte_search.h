// Searches over byte strings that the heading loop runs for every line: 16 bytes at a time
// where the machine has SSE2 (every x86-64 does), a plain loop elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvel {

/// The 32 bytes at `data` as a mask, bit i for byte i: set for every byte below 32 and for some
/// bytes above 127 (from 160 up where the machine has SSE2, all of them elsewhere), clear for
/// every other byte. For a line end search that steps over the bytes above 127 itself: one step
/// a piece where the exact mask would take two. Inline: the heading loop runs it for every line.
inline uint32_t controlOrHighMask32(const char* data) {
#if defined(__SSE2__)
  // Less 32, the bytes below 32 (and those from 160 up) have their top bit set: no compare.
  const __m128i offset = _mm_set1_epi8(32);
  const __m128i low = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), offset);
  const __m128i high =
      _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16)), offset);
  return static_cast<uint32_t>(_mm_movemask_epi8(low)) |
         static_cast<uint32_t>(_mm_movemask_epi8(high)) << 16;
#else
  uint32_t mask = 0;
  for (int at = 0; at < 32; ++at) {
    const auto byte = static_cast<unsigned char>(data[at]);
    if (byte < 32 || byte > 127) mask |= uint32_t{1} << at;
  }
  return mask;
#endif
}

/// The 16 bytes at `data` as a mask of blank pairs: bit i (0 to 14) set where bytes i and i + 1
/// are both blanks; bit 15 is clear.
inline uint32_t blankPairMask16(const char* data) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
  const auto blanks =
      static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
#else
  uint32_t blanks = 0;
  for (int at = 0; at < 16; ++at) {
    if (data[at] == ' ') blanks |= uint32_t{1} << at;
  }
#endif
  return blanks & blanks >> 1;
}

/// The index of the first byte below 32 in `data[0, size)`, or `size` when there is none.
size_t findControlByte(const char* data, size_t size);

/// For a line end search: the index of the first byte below 32 in `data[0, size)`, or of a byte
/// above 127 before it, or `size` when there is neither. Which bytes above 127 it stops at is its
/// own choice (the caller steps over them as text); in return it takes fewer steps per byte than
/// findControlByte.
size_t findControlOrHighByte(const char* data, size_t size);

/// The index of the first byte outside 32 to 126 (printable ASCII) in `data[0, size)`, or
/// `size` when there is none.
size_t findNonAscii(const char* data, size_t size);

/// True when every byte of `data[0, size)` is printable ASCII (32 to 126). Made for short texts
/// (a heading, a label): no byte is looked at one by one past the first 8.
bool isPrintableAscii(const char* data, size_t size);

/// The index of the first of two blanks in a row in `data[0, size)`, or `size` when there are
/// none.
size_t findDoubleBlank(const char* data, size_t size);

/// The index of the last blank (byte 32) in `data[0, size)`, or `size` when there is none.
size_t findLastBlank(const char* data, size_t size);

}  // namespace morvel
