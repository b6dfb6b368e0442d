/*
 * Applies a recorded run to given counters in one step per level.
 */
#include "outline/numbering/counter_transfer.h"

namespace morvel {

LevelCounters CounterTransfer::after(const LevelCounters& counters) const {
  if (first_ == 0) return counters;
  LevelCounters result = counters;
  // The first heading's effect depends on the previousLevel given, so it could not be recorded.
  advanceCounters(result, first_);
  for (int i = 0; i < Levels; ++i) {
    const CountInRun& run = run_.counter[i];
    // With count 2, a counter at 5 becomes 2 if restarted, else 7.
    if (run.startedAgain) {
      result.counter[i] = run.count;
    } else {
      countOn(result.counter[i], run.count);
    }
  }
  result.previousLevel = run_.previousLevel;
  return result;
}

}  // namespace morvel
