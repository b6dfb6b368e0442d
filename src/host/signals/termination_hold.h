// Scopes that a termination signal must not cut in two: a file step held back, a socket's wait
// ended.
#pragma once

#include <signal.h>

namespace morvel {

/// Holds the termination signals back for a scope that opens, truncates or replaces a file, so
/// that such a step happens wholly before a signal or not at all. The constructor throws
/// `TerminationSignal` when one has already arrived; a signal held back is taken when the scope
/// ends, and the next check sees it.
class TerminationHold final {
 public:
  TerminationHold();
  ~TerminationHold();
  TerminationHold(const TerminationHold&) = delete;
  TerminationHold& operator=(const TerminationHold&) = delete;

 private:
  sigset_t previous_;
};

/// While it lives, a termination signal shuts the socket `fd` down at once (in the handler), so
/// that a library's wait on it that the signal alone would not end (libcups waits a whole
/// second for a server's "100 Continue", whatever arrives) ends with it. The socket is shut
/// down at construction when a termination signal has already arrived. One at a time, on the
/// program's own thread.
class TerminationShutdown final {
 public:
  explicit TerminationShutdown(int fd);
  ~TerminationShutdown();
  TerminationShutdown(const TerminationShutdown&) = delete;
  TerminationShutdown& operator=(const TerminationShutdown&) = delete;

 private:
  int previous_;
};

}  // namespace morvel
