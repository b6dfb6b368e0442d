// What a run of headings does to the level counters, whatever they were before it.
#pragma once

#include <array>
#include <cstdint>

#include "outline/heading_numbering.h"

namespace morvel {

/// Follows the levels of a run of headings without the counters it starts from, so that runs
/// read apart can be numbered in turn: `after` gives what numbering the run from given
/// counters leaves (as advanceCounters heading by heading).
class CounterTransfer final {
 public:
  /// One more heading of `level` (levels below 1 change nothing, as in numberHeading).
  void add(int level);
  /// The counters after the run, for a run that starts from `counters`.
  LevelCounters after(const LevelCounters& counters) const;

 private:
  static constexpr int Levels = 20;
  // The first heading of level 1 or deeper depends on the level before the run; from there on
  // each counter either went back to 1 within the run (then its value is known) or grew by a
  // count from its value after that first heading.
  int16_t first_ = 0;  // 0: no such heading yet
  int16_t last_ = 0;
  std::array<bool, Levels> reset_{};
  std::array<int16_t, Levels> count_{};
};

}  // namespace morvel
