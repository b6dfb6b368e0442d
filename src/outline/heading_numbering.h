// Number labels of headings from per-level counters.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "base/print_settings.h"

namespace morvel {

/// One counter per outline level 1 to 20 (index 0 is level 1), and the level of the latest
/// heading of level 1 or deeper. Default-constructed: every counter 1, previousLevel 0.
struct LevelCounters {
  std::array<int16_t, 20> counter{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int16_t previousLevel = 0;

  void reset() { *this = LevelCounters{}; }
};

/// The counter update of a heading of `level` (1 or deeper): the same level counts on, a
/// shallower one counts on after every deeper counter went back to 1; previousLevel becomes
/// `level`. Counters hold at the top of their range. Inline: the heading loop runs it for
/// every heading.
inline void advanceCounters(LevelCounters& counters, int level) {
  constexpr int Levels = 20;
  auto bump = [&counters](int at) {
    if (at > Levels) return;
    int16_t& value = counters.counter[at - 1];
    // Counters only grow while numbering is off too; holding at the top keeps them
    // meaningful instead of wrapping to negative codes.
    if (value < std::numeric_limits<int16_t>::max()) ++value;
  };
  if (level == counters.previousLevel) {
    bump(level);
  } else if (level < counters.previousLevel) {
    for (int deeper = level + 1; deeper <= Levels; ++deeper) counters.counter[deeper - 1] = 1;
    bump(level);
  }
  counters.previousLevel = static_cast<int16_t>(level);
}

/// Advances `counters` for a heading of `level` and writes its label into `label` (cleared
/// first; empty for level 0 and while numbering is off; otherwise it ends in one blank).
/// Raises IllegalFunctionCall when the label cannot be formed (a code above 255, or a
/// level above 20 with numbering on), after the counter update. Levels below 1 take no part;
/// levels above 20 set previousLevel but own no counter. Only counters 1 to 20 and the first
/// 20 characters of the label scheme are ever touched.
void numberHeading(int16_t level, const PrintSettings& settings, LevelCounters& counters,
                   std::string& label);

}  // namespace morvel
