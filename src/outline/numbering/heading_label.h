// The label rule: the number label a heading's level and counters give.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/format_facts.h"
#include "base/print_settings.h"
#include "outline/numbering/level_counters.h"

namespace morvel {

/// Forms labels in a fixed buffer, so that no heading builds a string: numberHeading forms its
/// label here, and so does the heading loop. A section label ("2.1.3 ") keeps each level's part
/// between headings, so a heading forms only the parts whose counters changed (each part
/// remembers the counter it was formed from).
class LabelBuffer final {
 public:
  /// The label of a heading of `level`, `counters` as the heading's counter update left them,
  /// as a view into this buffer (valid until the next call): empty for level 0 and while
  /// numbering is off; otherwise the level's code (the scheme character plus its counter less
  /// one) as the character itself ("B: "), as its number less 48 for the scheme character "1"
  /// ("12: "), or for section labels the numbers of levels 1 to `level` joined by "." ("2.1 ",
  /// "3. " at level 1). False where no label can be formed: a level above 20 or beyond the
  /// scheme, or a code above 255.
  /// Inline, the alpha and numeric labels (the heading loop forms one for every heading).
  bool form(int level, const PrintSettings& settings, const LevelCounters& counters,
            std::string_view& label) {
    label = {};
    if (level < 1 || !settings.numberingOn) return true;
    if (level > Levels || static_cast<size_t>(level) > settings.labelScheme.size()) return false;
    if (settings.sectionLabels) {
      // Through a view of its own, so that the caller's stays in registers.
      std::string_view section;
      const bool formed = formSection(level, settings, counters, section);
      label = section;
      return formed;
    }
    const auto scheme = static_cast<unsigned char>(settings.labelScheme[level - 1]);
    const int counter = counters.counter[level - 1];
    const int code = scheme + counter - 1;
    if (code > LargestCode) return false;
    if (scheme != '1') {
      storeLabel(static_cast<unsigned char>(code) | uint32_t{':'} << 8 | uint32_t{' '} << 16);
      label = std::string_view(single_.data(), 3);
    } else if (counter > 0 && counter < 100) {
      // The number is the counter itself (the code less 48): one or two digits from a table.
      storeLabel(NumberLabels[static_cast<size_t>(counter)]);
      label = std::string_view(single_.data(), counter < 10 ? 3 : 4);
    } else {
      label = formNumber(counter);
    }
    return true;
  }

  /// A label formed here has at least this many readable bytes from its start, so that the
  /// layout may copy a short one in one piece.
  static constexpr size_t ReadableBytes = 8;

 private:
  // "1: " to "99: ", the first byte in the lowest bits.
  static constexpr std::array<uint32_t, 100> NumberLabels = [] {
    std::array<uint32_t, 100> labels{};
    for (uint32_t n = 1; n < 100; ++n) {
      labels[n] =
          n < 10 ? ('0' + n) | uint32_t{':'} << 8 | uint32_t{' '} << 16
                 : ('0' + n / 10) | ('0' + n % 10) << 8 | uint32_t{':'} << 16 | uint32_t{' '} << 24;
    }
    return labels;
  }();
  // The number label of `number` in single_, of any number.
  std::string_view formNumber(int number);
  // The first section part (1 to 20) whose counter is not the one it was formed from; 21 when
  // none is (parts past formed_ included: the caller bounds it).
  int firstChangedPart(const LevelCounters& counters) const;
  // The section label (form's steps from the level check on).
  bool formSection(int level, const PrintSettings& settings, const LevelCounters& counters,
                   std::string_view& label);

  // Forms the section parts of levels `from` to `level`; false when a code lies past the
  // character set (the parts before it stay).
  bool formParts(int from, int level, const PrintSettings& settings, const LevelCounters& counters);

  // The section label's parts joined by ".", part n ending at partEnd_[n]; each part's counter
  // in partValue_ (0: not formed). A label's closing blanks overwrite what lies behind its last
  // part, so only parts up to formed_ are kept.
  std::array<char, 8 * Levels> section_{};
  std::array<uint8_t, Levels + 1> partEnd_{};
  std::array<int16_t, Levels + 1> partValue_{};
  int formed_ = 0;
  // Puts a label of up to four bytes, the first in the lowest bits, into single_ at once: the
  // layout reads it back at once, and a read that spans several smaller stores waits for them
  // to reach the cache.
  void storeLabel(uint32_t bytes) {
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap32(bytes);
    std::memcpy(single_.data(), &bytes, sizeof bytes);
  }
  std::array<char, 8> single_{};  // an alpha or numeric label
  static_assert(sizeof single_ >= ReadableBytes && sizeof section_ >= ReadableBytes);
};

}  // namespace morvel
