// What a run of headings does to the level counters, whatever they were before it.
#pragma once

#include <array>
#include <cstdint>

#include "outline/numbering/level_counters.h"

namespace morvel {

/// A counter followed through a run of headings without knowing its value before the run:
/// whether it went back to 1 within the run, and how far it counted on since (or since the
/// run's first heading). Counts hold at the top as counters do, which keeps them exact:
/// min(top, x + n) for every x up to the top.
struct CountInRun {
  bool startedAgain = false;
  int16_t count = 0;
};
inline void countOn(CountInRun& counter) { countOn(counter.count); }
inline void startAgain(CountInRun& counter) {
  counter.startedAgain = true;
  counter.count = 1;
}

/// Follows the levels of a run of headings without the counters it starts from, so that runs
/// read apart can be numbered in turn: `after` gives what numbering the run from given
/// counters leaves. Both follow the one counter rule, advanceCounters: the run from its second
/// heading on with counters of CountInRun (from its first heading on, every level the rule
/// looks at is known), the first heading on the counters given.
class CounterTransfer final {
 public:
  /// One more heading of `level` (levels below 1 change nothing, as in numberHeading).
  void add(int level) {
    if (level < 1) return;
    if (first_ == 0) {
      first_ = static_cast<int16_t>(level);
      run_.previousLevel = first_;
      return;
    }
    advanceCounters(run_, level);
  }
  /// The counters after the run, for a run that starts from `counters`.
  LevelCounters after(const LevelCounters& counters) const;

 private:
  struct RunCounters {
    std::array<CountInRun, Levels> counter{};
    int16_t previousLevel = 0;
  };
  int16_t first_ = 0;  // the run's first heading of level 1 or deeper; 0: none yet
  RunCounters run_;
};

}  // namespace morvel
