// The threads a job starts beside the program's own.
#pragma once

#include <functional>
#include <thread>

namespace morvel {

/// Starts the threads a job works on besides its own (the host's starts each with every signal
/// blocked, so that only the program's own thread acts on signals).
class ThreadStarter {
 public:
  virtual ~ThreadStarter() = default;
  /// Runs `body` on a new thread; raises std::system_error as std::thread does when the host
  /// has no thread to give.
  virtual std::thread start(std::function<void()> body) = 0;
};

/// The host's: every thread it starts takes no signal.
ThreadStarter& signalFreeThreads();

}  // namespace morvel
