// The end of the run that a termination signal asks for, as the floors above the host look for
// it between their steps and in their waits between threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/interfaces/termination_signal.h"

namespace morvel {

/// Whether a termination signal has arrived, and whether a read was left behind for it.
class Termination {
 public:
  virtual ~Termination() = default;
  /// The first termination signal received, or 0; it stays for the rest of the run. Any thread
  /// may ask, at no more cost than a load.
  virtual int pending() const = 0;
  /// Throws `TerminationSignal` when one is pending.
  void check() const {
    if (const int signalNumber = pending(); signalNumber != 0)
      throw TerminationSignal{signalNumber};
  }
  /// Notes that a thread was left in a read that has not returned: what it reads (the outline's
  /// file) must then stay for the rest of the run, which is ending.
  virtual void noteReadLeftBehind() = 0;
  /// True once a read has been left behind.
  virtual bool readLeftBehind() const = 0;
};

/// The host's: the signals that its handlers took.
Termination& hostTermination();

/// How often a wait between threads looks for a termination signal: a signal handler cannot
/// wake a condition variable, and a signal must take effect within about a tenth of a second.
inline constexpr std::chrono::milliseconds TerminationLookEvery{10};

/// Waits on `changed` with `lock` held until `ready()` is true, as condition_variable::wait
/// does, except that a termination signal ends the wait: then throws `TerminationSignal` (the
/// lock is released as the exception leaves the caller's scope). For the program's own thread,
/// waiting on threads whose work (a read of a stalled file system) may never end.
template <typename Ready>
void waitUnlessTerminated(const Termination& termination, std::condition_variable& changed,
                          std::unique_lock<std::mutex>& lock, Ready ready) {
  while (!changed.wait_for(lock, TerminationLookEvery, ready)) termination.check();
}

/// How long a read that is in progress when the run begins to end is waited for before it is
/// left behind: a read of a working disk has returned long before.
inline constexpr std::chrono::milliseconds ReadGrace{20};

/// Waits on `changed` with `lock` held until `done()` is true, as condition_variable::wait
/// does; once a termination signal has arrived, for `ReadGrace` more at most. True when done;
/// false when the wait was given up (the caller then leaves behind what it waited for, and
/// says so with `noteReadLeftBehind`).
template <typename Done>
bool waitUnlessLeftBehind(const Termination& termination, std::condition_variable& changed,
                          std::unique_lock<std::mutex>& lock, Done done) {
  std::chrono::steady_clock::time_point giveUp{};
  bool ending = false;
  while (!done()) {
    if (!ending && termination.pending() != 0) {
      ending = true;
      giveUp = std::chrono::steady_clock::now() + ReadGrace;
    }
    if (ending && std::chrono::steady_clock::now() >= giveUp) return false;
    changed.wait_for(lock, ending ? ReadGrace / 4 : TerminationLookEvery);
  }
  return true;
}

}  // namespace morvel
