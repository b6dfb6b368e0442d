// Time, for the lengths of tones.
#pragma once

#include <cstdint>

namespace morvel {

/// A monotonic clock in microseconds, and a way to wait on it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t nowMicros() = 0;
  /// Returns once `nowMicros()` has reached `deadline`. The host's clock throws
  /// `TerminationSignal` (base/termination_signal.h) when one arrives while it waits.
  virtual void sleepUntil(int64_t deadline) = 0;
};

/// The host's monotonic clock.
Clock& systemClock();

}  // namespace morvel
