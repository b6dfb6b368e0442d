#include "outline/numbering/heading_label.h"

#include <charconv>
#include <cstring>

namespace morvel {

namespace {

// The code of `level`'s scheme character and counter.
int labelCode(const PrintSettings& settings, const LevelCounters& counters, int level) {
  return static_cast<unsigned char>(settings.labelScheme[level - 1]) + counters.counter[level - 1] -
         1;
}

}  // namespace

std::string_view LabelBuffer::formNumber(int number) {
  char* out = std::to_chars(single_.data(), single_.data() + single_.size(), number).ptr;
  std::memcpy(out, ": ", 2);
  return std::string_view(single_.data(), static_cast<size_t>(out + 2 - single_.data()));
}

bool LabelBuffer::formSection(int level, const PrintSettings& settings,
                              const LevelCounters& counters, std::string_view& label) {
  int from = 1;
  while (from <= formed_ && from <= level && partValue_[from] == counters.counter[from - 1]) {
    ++from;
  }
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
    out = std::to_chars(out, section_.data() + section_.size(), code - '0').ptr;
    partEnd_[n] = static_cast<uint8_t>(out - section_.data());
    partValue_[n] = counters.counter[n - 1];
    formed_ = n;
  }
  return true;
}

}  // namespace morvel
