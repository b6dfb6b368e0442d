// A wait between threads that a termination signal ends.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "host/signals/signals.h"

namespace morvel {

/// How often a wait between threads looks for a termination signal: a signal handler cannot
/// wake a condition variable, and a signal must take effect within about a tenth of a second.
inline constexpr std::chrono::milliseconds TerminationLookEvery{10};

/// Waits on `changed` with `lock` held until `ready()` is true, as condition_variable::wait
/// does, except that a termination signal ends the wait: then throws `TerminationSignal` (the
/// lock is released as the exception leaves the caller's scope). For the program's own thread,
/// waiting on threads whose work (a read of a stalled file system) may never end.
template <typename Ready>
void waitUnlessTerminated(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                          Ready ready) {
  while (!changed.wait_for(lock, TerminationLookEvery, ready)) {
    if (pendingTermination() != 0) checkTermination();
  }
}

}  // namespace morvel
