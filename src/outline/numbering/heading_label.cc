#include "outline/numbering/heading_label.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvel {

namespace {

// The numbers 0 to 99 as they begin a part: "0?" to "9?" (the second byte unused), "10" to "99".
constexpr std::array<char, 200> DigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>(n < 10 ? '0' + n : '0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>(n < 10 ? ' ' : '0' + n % 10);
  }
  return pairs;
}();

// The code of `level`'s scheme character and counter.
int labelCode(const PrintSettings& settings, const LevelCounters& counters, int level) {
  return static_cast<unsigned char>(settings.labelScheme[level - 1]) + counters.counter[level - 1] -
         1;
}

}  // namespace

int LabelBuffer::firstChangedPart(const LevelCounters& counters) const {
  static_assert(Levels == 20 && sizeof(partValue_) == 42 && sizeof(counters.counter) == 40);
#if defined(__SSE2__)
  // The parts 1 to 20 against the counters 0 to 19 in three overlapping loads of eight: a
  // deep label compares every part before its last, so the search costs what one part does.
  auto same = [&](int part) {
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&partValue_[part]));
    const __m128i counter =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(&counters.counter[part - 1]));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(value, counter)));
  };
  for (const int part : {1, 9, 13}) {
    if (const uint32_t equal = same(part); equal != 0xFFFF) {
      return part + std::countr_zero(~equal) / 2;
    }
  }
  return Levels + 1;
#else
  int part = 1;
  while (part <= Levels && partValue_[part] == counters.counter[part - 1]) ++part;
  return part;
#endif
}

std::string_view LabelBuffer::formNumber(int number) {
  char* out = std::to_chars(single_.data(), single_.data() + single_.size(), number).ptr;
  std::memcpy(out, ": ", 2);
  return std::string_view(single_.data(), static_cast<size_t>(out + 2 - single_.data()));
}

bool LabelBuffer::formSection(int level, const PrintSettings& settings,
                              const LevelCounters& counters, std::string_view& label) {
  const int from = std::min({firstChangedPart(counters), formed_ + 1, level + 1});
  if (!formParts(from, level, settings, counters)) return false;
  size_t end = partEnd_[level];
  if (level == 1) section_[end++] = '.';
  section_[end++] = ' ';
  formed_ = level;
  label = std::string_view(section_.data(), end);
  return true;
}

bool LabelBuffer::formParts(int from, int level, const PrintSettings& settings,
                            const LevelCounters& counters) {
  formed_ = from - 1;
  for (int n = from; n <= level; ++n) {
    const int code = labelCode(settings, counters, n);
    if (code > LargestCode) return false;
    char* out = section_.data() + partEnd_[n - 1];
    if (n > 1) *out++ = '.';
    if (const int number = code - '0'; number >= 0 && number < 100) {
      // Most parts: both bytes of the pair at once, the second one for two digits only (a
      // byte past the part is overwritten by what follows it, the next part's point or the
      // label's blank).
      std::memcpy(out, &DigitPairs[2 * number], 2);
      out += number < 10 ? 1 : 2;
    } else {
      out = std::to_chars(out, section_.data() + section_.size(), number).ptr;
    }
    partEnd_[n] = static_cast<uint8_t>(out - section_.data());
    partValue_[n] = counters.counter[n - 1];
    formed_ = n;
  }
  return true;
}

}  // namespace morvel
