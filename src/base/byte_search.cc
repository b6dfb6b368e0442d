#include "base/byte_search.h"

#include <bit>
#include <cstdint>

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

size_t findLastBlank(const char* data, size_t size) {
  size_t end = size;
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  for (; end >= 16; end -= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + end - 16));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, blank));
    if (mask != 0)
      return end - 16 + 31 - static_cast<size_t>(std::countl_zero(static_cast<uint32_t>(mask)));
  }
#endif
  while (end > 0) {
    if (data[--end] == ' ') return end;
  }
  return size;
}

}  // namespace morvel
