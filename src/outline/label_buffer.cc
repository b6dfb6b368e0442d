/*
 * Works out the counter a heading will get, forms its label in fixed arrays and only then advances
 * the counters, so a refusal leaves them as they were. An alpha or numeric label is written afresh
 * each time. A section label keeps the leading parts whose counters still match, and formParts
 * writes the rest behind them.
 */
#include "outline/label_buffer.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace morvel {

namespace {

constexpr int LargestCode = 255;

}  // namespace

bool LabelBuffer::number(int16_t level, const PrintSettings& settings, LevelCounters& counters,
                         std::string_view& label) {
  label = {};
  if (level < 1) return true;
  if (!settings.numberingOn) {
    advanceCounters(counters, level);
    return true;
  }
  if (level > Levels || static_cast<size_t>(level) > settings.labelScheme.size()) return false;

  // The counters as the update will leave them: only this level's may count on.
  int16_t value = counters.counter[level - 1];
  // A heading deeper than the previous one uses its counter as it stands; after a level 3 heading,
  // a level 2 counter of 4 becomes 5.
  if (level <= counters.previousLevel && value < std::numeric_limits<int16_t>::max()) ++value;
  const unsigned char scheme = static_cast<unsigned char>(settings.labelScheme[level - 1]);

  if (!settings.sectionLabels) {
    const int code = scheme + value - 1;
    if (code > LargestCode) return false;
    // The common labels are put down in one store: the layout reads them back at once, and
    // a read that spans several smaller stores waits for them to reach the cache.
    size_t length = 0;
    if (scheme != '1') {
      storeLabel(static_cast<unsigned char>(code) | uint32_t{':'} << 8 | uint32_t{' '} << 16);
      length = 3;
    } else if (value >= 0 && value < 10) {  // most numbers: one or two digits, by hand
      storeLabel(uint32_t('0' + value) | uint32_t{':'} << 8 | uint32_t{' '} << 16);
      length = 3;
    } else if (value >= 0 && value < 100) {
      storeLabel(uint32_t('0' + value / 10) | uint32_t('0' + value % 10) << 8 |
                 uint32_t{':'} << 16 | uint32_t{' '} << 24);
      length = 4;
    } else {
      // With scheme '1', code less '0' is the counter itself; the limit of 255 stops it at 207, so
      // digits and ending fit the eight bytes.
      char* out = std::to_chars(single_.data(), single_.data() + single_.size(), code - '0').ptr;
      std::memcpy(out, ": ", 2);
      length = static_cast<size_t>(out + 2 - single_.data());
    }
    advanceCounters(counters, level);
    label = std::string_view(single_.data(), length);
    return true;
  }

  std::array<int16_t, Levels + 1> values;
  int from = 1;
  // After "2.1.3 ", a level 2 heading has the values 2 and 2: part 1 matches, so forming starts at
  // part 2 and gives "2.2 ".
  for (int n = 1; n <= level; ++n) values[n] = n == level ? value : counters.counter[n - 1];
  while (from <= formed_ && from <= level && partValue_[from] == values[from]) ++from;
  if (!formParts(from, level, settings, values.data())) return false;
  advanceCounters(counters, level);

  // partEnd_ stays in front of the closing bytes, so a later level 2 part overwrites them: "2. "
  // becomes "2.1 ".
  size_t end = partEnd_[level];
  if (level == 1) section_[end++] = '.';
  section_[end++] = ' ';
  formed_ = level;
  label = std::string_view(section_.data(), end);
  return true;
}

bool LabelBuffer::formParts(int from, int level, const PrintSettings& settings,
                            const int16_t* values) {
  // Lowered first, so that a refusal at part 3 leaves parts 1 and 2 counted as formed and nothing
  // behind them.
  formed_ = from - 1;
  for (int n = from; n <= level; ++n) {
    const int code = static_cast<unsigned char>(settings.labelScheme[n - 1]) + values[n] - 1;
    if (code > LargestCode) return false;
    char* out = section_.data() + partEnd_[n - 1];
    if (n > 1) *out++ = '.';
    out = std::to_chars(out, section_.data() + section_.size(), code - '0').ptr;
    partEnd_[n] = static_cast<uint8_t>(out - section_.data());
    partValue_[n] = values[n];
    formed_ = n;
  }
  return true;
}

}  // namespace morvel
