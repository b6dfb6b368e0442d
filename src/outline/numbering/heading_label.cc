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

bool LabelBuffer::form(int level, const PrintSettings& settings, const LevelCounters& counters,
                       std::string_view& label) {
  label = {};
  if (level < 1 || !settings.numberingOn) return true;
  if (level > Levels || static_cast<size_t>(level) > settings.labelScheme.size()) return false;

  if (!settings.sectionLabels) {
    const int code = labelCode(settings, counters, level);
    if (code > LargestCode) return false;
    const int number = code - '0';
    size_t length = 0;
    if (settings.labelScheme[level - 1] != '1') {
      storeLabel(static_cast<unsigned char>(code) | uint32_t{':'} << 8 | uint32_t{' '} << 16);
      length = 3;
    } else if (number >= 0 && number < 10) {  // most numbers: one or two digits, by hand
      storeLabel(uint32_t('0' + number) | uint32_t{':'} << 8 | uint32_t{' '} << 16);
      length = 3;
    } else if (number >= 0 && number < 100) {
      storeLabel(uint32_t('0' + number / 10) | uint32_t('0' + number % 10) << 8 |
                 uint32_t{':'} << 16 | uint32_t{' '} << 24);
      length = 4;
    } else {
      char* out = std::to_chars(single_.data(), single_.data() + single_.size(), number).ptr;
      std::memcpy(out, ": ", 2);
      length = static_cast<size_t>(out + 2 - single_.data());
    }
    label = std::string_view(single_.data(), length);
    return true;
  }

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
