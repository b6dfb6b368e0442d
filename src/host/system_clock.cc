#include <time.h>

#include <cerrno>

#include "base/interfaces/clock.h"
#include "host/signals/signals.h"

namespace morvel {

namespace {

// CLOCK_MONOTONIC is read through the vDSO: no system call.
class SystemClock final : public Clock {
 public:
  int64_t nowMicros() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
  }

  void sleepUntil(int64_t deadline) override {
    timespec until{};
    until.tv_sec = deadline / 1000000;
    until.tv_nsec = (deadline % 1000000) * 1000;
    // A termination signal ends the wait for a tone at once.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
      checkTermination();
    }
  }
};

}  // namespace

Clock& systemClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace morvel
