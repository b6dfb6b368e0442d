// The counter rule: how each heading moves the level counters its label is formed from.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "base/format_facts.h"

namespace morvel {

/// One counter per outline level 1 to 20 (index 0 is level 1), and the level of the latest
/// heading of level 1 or deeper. Default-constructed: every counter 1, previousLevel 0.
struct LevelCounters {
  std::array<int16_t, Levels> counter{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int16_t previousLevel = 0;

  void reset() { *this = LevelCounters{}; }
};

/// A counter counts on by one. Counters only grow while numbering is off too; holding at the
/// top of the range keeps them meaningful instead of wrapping to negative codes.
inline void countOn(int16_t& counter) {
  if (counter < std::numeric_limits<int16_t>::max()) ++counter;
}
/// As `countOn` `count` times (count >= 0).
inline void countOn(int16_t& counter, int count) {
  constexpr int Top = std::numeric_limits<int16_t>::max();
  counter = static_cast<int16_t>(counter >= Top - count ? Top : counter + count);
}
/// A deeper counter goes back to 1 under a shallower heading.
inline void startAgain(int16_t& counter) { counter = 1; }

/// The counter update of a heading of `level` (1 or deeper): the same level counts on, a
/// shallower one counts on after every deeper counter went back to 1; previousLevel becomes
/// `level` (levels above 20 own no counter). Written once for any kind of counter that has a
/// `countOn` and a `startAgain` (CounterTransfer follows a run with counters of its own).
/// Inline: the heading loop runs it for every heading.
template <typename Counters>
inline void advanceCounters(Counters& counters, int level) {
  if (level == counters.previousLevel) {
    if (level <= Levels) countOn(counters.counter[level - 1]);
  } else if (level < counters.previousLevel) {
    for (int deeper = level + 1; deeper <= Levels; ++deeper)
      startAgain(counters.counter[deeper - 1]);
    if (level <= Levels) countOn(counters.counter[level - 1]);
  }
  counters.previousLevel = static_cast<int16_t>(level);
}

}  // namespace morvel
