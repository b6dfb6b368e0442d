// Number labels formed in a fixed buffer, for the heading loop's common case.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/print_settings.h"
#include "outline/heading_numbering.h"

namespace morvel {

/// Gives the labels of numberHeading without building a string per heading. A section label
/// ("2.1.3 ") keeps each level's part between headings, so a heading forms only the parts whose
/// counters changed. One buffer serves one job's settings; the counters may also be advanced by
/// numberHeading in between (each part remembers the counter it was formed from).
class LabelBuffer final {
 public:
  /// For a heading of `level`: where numberHeading would raise, returns false with `counters`
  /// untouched. Otherwise advances `counters` exactly as numberHeading does, sets `label` to the
  /// same label as a view into this buffer (valid until the next call) and returns true.
  bool number(int16_t level, const PrintSettings& settings, LevelCounters& counters,
              std::string_view& label);

 private:
  static constexpr int Levels = 20;
  // Forms the parts of levels `from` to `level` from `values`; false when a code lies past
  // the character set (the parts before it stay).
  bool formParts(int from, int level, const PrintSettings& settings, const int16_t* values);

  // The section label's parts joined by ".", part n ending at partEnd_[n]; each part's counter
  // in partValue_ (0: not formed). A label's closing blanks overwrite what lies behind its last
  // part, so only parts up to formed_ are kept.
  std::array<char, 8 * Levels> section_{};
  std::array<uint8_t, Levels + 1> partEnd_{};
  std::array<int16_t, Levels + 1> partValue_{};
  int formed_ = 0;
  // Puts a label of up to four bytes, the first in the lowest bits, into single_ at once.
  void storeLabel(uint32_t bytes) {
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap32(bytes);
    std::memcpy(single_.data(), &bytes, sizeof bytes);
  }
  std::array<char, 8> single_{};  // an alpha or numeric label
};

}  // namespace morvel
