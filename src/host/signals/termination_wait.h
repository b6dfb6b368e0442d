// A wait between threads that a termination signal ends, for the host's own threads.
#pragma once

#include <condition_variable>
#include <mutex>

#include "base/interfaces/termination.h"
#include "host/signals/signals.h"

namespace morvel {

/// `waitUnlessTerminated` of the host's termination (base/interfaces/termination.h).
template <typename Ready>
void waitUnlessTerminated(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                          Ready ready) {
  waitUnlessTerminated(hostTermination(), changed, lock, ready);
}

/// `waitUnlessLeftBehind` of the host's termination (base/interfaces/termination.h).
template <typename Done>
bool waitUnlessLeftBehind(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                          Done done) {
  return waitUnlessLeftBehind(hostTermination(), changed, lock, done);
}

/// The host's termination's `noteReadLeftBehind`.
inline void noteReadLeftBehind() { hostTermination().noteReadLeftBehind(); }
/// The host's termination's `readLeftBehind`.
inline bool readLeftBehind() { return hostTermination().readLeftBehind(); }

}  // namespace morvel
