// A clock for unit tests: time stands still until someone sleeps or advances it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/interfaces/clock.h"

namespace morvel::testing {

class FakeClock final : public Clock {
 public:
  int64_t nowMicros() override { return now; }
  /// Jumps to `deadline` at once and records it.
  void sleepUntil(int64_t deadline) override {
    sleeps.push_back(deadline);
    if (deadline > now) now = deadline;
  }
  void advance(int64_t micros) { now += micros; }

  int64_t now = 0;
  std::vector<int64_t> sleeps;  // every deadline slept until, in order
};

}  // namespace morvel::testing
