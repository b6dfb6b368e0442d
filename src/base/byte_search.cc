#include "base/byte_search.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvel {

size_t findControlByte(const char* data, size_t size) {
  size_t at = 0;
#if defined(__SSE2__)
  // A byte is below 32 exactly when the unsigned minimum of it and 31 is the byte itself.
  const __m128i limit = _mm_set1_epi8(31);
  for (; at + 16 <= size; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, limit), bytes));
    if (mask != 0) return at + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask)));
  }
#endif
  for (; at < size; ++at) {
    if (static_cast<unsigned char>(data[at]) < 32) return at;
  }
  return size;
}

size_t findControlOrHighByte(const char* data, size_t size) {
  size_t at = 0;
#if defined(__SSE2__)
  // Less 32, the bytes below 32 (and those from 160 up) have their top bit set: no compare.
  const __m128i offset = _mm_set1_epi8(32);
  auto flags = [&offset](const char* from) {
    return _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), offset);
  };
  for (; at + 32 <= size; at += 32) {
    const __m128i low = flags(data + at);
    const __m128i high = flags(data + at + 16);
    if (_mm_movemask_epi8(_mm_or_si128(low, high)) != 0) {
      const auto mask = static_cast<unsigned>(_mm_movemask_epi8(low)) |
                        static_cast<unsigned>(_mm_movemask_epi8(high)) << 16;
      return at + static_cast<size_t>(std::countr_zero(mask));
    }
  }
  if (at + 16 <= size) {
    const int mask = _mm_movemask_epi8(flags(data + at));
    if (mask != 0) return at + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    at += 16;
  }
#endif
  for (; at < size; ++at) {
    const auto byte = static_cast<unsigned char>(data[at]);
    if (byte < 32 || byte > 127) return at;
  }
  return size;
}

size_t findNonAscii(const char* data, size_t size) {
  size_t at = 0;
#if defined(__SSE2__)
  // As signed bytes, 128 to 255 are negative: below 32 covers them and the controls.
  const __m128i below = _mm_set1_epi8(32);
  const __m128i del = _mm_set1_epi8(127);
  for (; at + 16 <= size; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i other = _mm_or_si128(_mm_cmplt_epi8(bytes, below), _mm_cmpeq_epi8(bytes, del));
    const int mask = _mm_movemask_epi8(other);
    if (mask != 0) return at + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask)));
  }
#endif
  for (; at < size; ++at) {
    const auto byte = static_cast<unsigned char>(data[at]);
    if (byte < 32 || byte > 126) return at;
  }
  return size;
}

namespace {

// True when a byte of the eight in `word` lies outside 32 to 126: below 32 (the borrow of
// subtracting 32 reaches the high bit of a byte that had it clear), or above 126 (adding 1
// sets the high bit, or it was set).
constexpr bool outsidePrintable(uint64_t word) {
  constexpr uint64_t Ones = 0x0101010101010101;
  constexpr uint64_t Highs = 0x8080808080808080;
  return (((word - 32 * Ones) & ~word) | (word + Ones) | word) & Highs;
}

uint64_t load8(const char* data) {
  uint64_t word;
  std::memcpy(&word, data, sizeof word);
  return word;
}

}  // namespace

bool isPrintableAscii(const char* data, size_t size) {
  if (size < 8) {
    for (size_t at = 0; at < size; ++at) {
      const auto byte = static_cast<unsigned char>(data[at]);
      if (byte < 32 || byte > 126) return false;
    }
    return true;
  }
#if defined(__SSE2__)
  if (size >= 16) {
    const __m128i below = _mm_set1_epi8(32);
    const __m128i del = _mm_set1_epi8(127);
    __m128i other = _mm_setzero_si128();
    // Whole blocks, then the last 16 bytes, which may overlap the block before.
    for (size_t at = 0;; at += 16) {
      if (at + 16 > size) at = size - 16;
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      other = _mm_or_si128(other,
                           _mm_or_si128(_mm_cmplt_epi8(bytes, below), _mm_cmpeq_epi8(bytes, del)));
      if (at + 16 == size) break;
    }
    return _mm_movemask_epi8(other) == 0;
  }
#endif
  // Words of eight, the last one overlapping the word before.
  for (size_t at = 0;; at += 8) {
    if (at + 8 > size) at = size - 8;
    if (outsidePrintable(load8(data + at))) return false;
    if (at + 8 == size) return true;
  }
}

size_t findDoubleBlank(const char* data, size_t size) {
  size_t at = 0;
#if defined(__SSE2__)
  // Sixteen bytes show the pairs that start in their first fifteen; the next look starts at
  // the sixteenth.
  const __m128i blank = _mm_set1_epi8(' ');
  for (; at + 16 <= size; at += 15) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const auto blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, blank)));
    const unsigned pairs = blanks & blanks >> 1;
    if (pairs != 0) return at + static_cast<size_t>(std::countr_zero(pairs));
  }
#endif
  for (; at + 1 < size; ++at) {
    if (data[at] == ' ' && data[at + 1] == ' ') return at;
  }
  return size;
}

}  // namespace morvel
