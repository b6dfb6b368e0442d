/*
 * Splits outline bytes into consecutive common headings, with one loop shared by a portable line
 * search and a 64-byte AVX2 one. The search is a template argument, so both paths apply the same
 * heading rules. The choice falls at run time, on each call; builds without the wide search hold
 * only the portable path.
 */
#include "outline/heading_parse.h"

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <immintrin.h>
#define MORVEL_WIDE_LINE_SEARCH 1
#endif

namespace morvel {

namespace {

template <class Search>
inline size_t takeRun(const char* line, size_t left, size_t most, TakenHeading* run) {
  const char* at = line;
  const char* const end = line + left;
  size_t count = 0;
  while (count < most) {
    HeadingView heading;
    const size_t taken = takeCommonHeadingBy<Search>(at, static_cast<size_t>(end - at), heading);
    // Zero means no bytes left or a line not in the common form. That line is not consumed: the
    // caller can go on at the last entry's `next`, or at `line` when the count is 0.
    if (taken == 0) break;
    at += taken;
    run[count++] = TakenHeading{at, heading.text, heading.level};
  }
  return count;
}

#if defined(MORVEL_WIDE_LINE_SEARCH)
// Pieces of 64 bytes, where the processor has AVX2.
struct WidePieces {
  static constexpr size_t Bytes = 64;
  [[gnu::target("avx2")]] static uint64_t stops(const char* piece) {
    // Less 32, the bytes below 32 (and those from 160 up) have their top bit set.
    const __m256i offset = _mm256_set1_epi8(32);
    // The subtraction wraps: a carriage return, 13, becomes 237 and is marked, while "A", 65,
    // becomes 33 and is not.
    const __m256i low =
        _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(piece)), offset);
    const __m256i high =
        _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(piece + 32)), offset);
    // Bit n stands for byte n. Without the uint32_t cast, a mark at byte 31 would make the low
    // mask negative and sign-extend over the upper half.
    return static_cast<uint32_t>(_mm256_movemask_epi8(low)) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(high))) << 32;
  }
};
static_assert(TextSlack >= WidePieces::Bytes, "a piece that starts at hand ends in the slack");

// The whole run compiled for AVX2, every step inlined into it (the pieces' search can be inlined
// only into a function compiled so).
[[gnu::target("avx2"), gnu::flatten]] size_t takeRunWide(const char* line, size_t left, size_t most,
                                                         TakenHeading* run) {
  return takeRun<WidePieces>(line, left, most, run);
}

// Must be asked before takeRunWide runs, as AVX2 instructions fault on a processor without them.
bool haveWideSearch() { return __builtin_cpu_supports("avx2"); }
#endif

}  // namespace

size_t takeCommonHeadings(const char* line, size_t left, size_t most, TakenHeading* run) {
#if defined(MORVEL_WIDE_LINE_SEARCH)
  if (haveWideSearch()) return takeRunWide(line, left, most, run);
#endif
  return takeRun<LinePieces>(line, left, most, run);
}

size_t takeCommonHeadingsInPieces(const char* line, size_t left, size_t most, TakenHeading* run) {
  return takeRun<LinePieces>(line, left, most, run);
}

bool takeCommonHeadingsWide(const char* line, size_t left, size_t most, TakenHeading* run,
                            size_t& count) {
#if defined(MORVEL_WIDE_LINE_SEARCH)
  if (!haveWideSearch()) return false;
  count = takeRunWide(line, left, most, run);
  return true;
#else
  (void)line, (void)left, (void)most, (void)run, (void)count;
  return false;
#endif
}

}  // namespace morvel
