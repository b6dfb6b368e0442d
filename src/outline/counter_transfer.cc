#include "outline/counter_transfer.h"

#include <algorithm>
#include <limits>

namespace morvel {

namespace {

constexpr int Top = std::numeric_limits<int16_t>::max();

// Counters hold at the top of their range; counts do as well, which the top keeps exact:
// min(Top, x + n) for every x up to Top.
int16_t grown(int value, int count) { return static_cast<int16_t>(std::min(Top, value + count)); }

}  // namespace

void CounterTransfer::add(int level) {
  if (level < 1) return;
  if (first_ == 0) {
    first_ = last_ = static_cast<int16_t>(level);
    return;
  }
  if (level < last_) {
    for (int deeper = level + 1; deeper <= Levels; ++deeper) {
      reset_[deeper - 1] = true;
      count_[deeper - 1] = 1;
    }
  }
  if (level <= last_ && level <= Levels) count_[level - 1] = grown(count_[level - 1], 1);
  last_ = static_cast<int16_t>(level);
}

LevelCounters CounterTransfer::after(const LevelCounters& counters) const {
  if (first_ == 0) return counters;
  LevelCounters result = counters;
  advanceCounters(result, first_);
  for (int i = 0; i < Levels; ++i) {
    result.counter[i] = reset_[i] ? count_[i] : grown(result.counter[i], count_[i]);
  }
  result.previousLevel = last_;
  return result;
}

}  // namespace morvel
