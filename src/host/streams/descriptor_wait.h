// The wait on a descriptor (or a plain sleep) that the signals of its kind end.
#pragma once

namespace morvel {

/// Which signals besides the termination signals end a `waitForDescriptor`.
enum class WakeOn {
  Termination,  // only a termination signal
  Break,        // SIGINT as well
  Keyboard,     // SIGINT, SIGWINCH and SIGCONT as well
};

/// What ended a wait.
enum class WaitResult { Ready, TimedOut, Signal };

/// Waits until descriptor `fd` is ready for `events` (poll's bits; `fd` < 0: no descriptor, a
/// plain sleep), until `timeoutMillis` have passed (-1: no limit) or until a signal of `wake`
/// arrives, whichever comes first. A signal that arrived before the wait began ends it at once:
/// none is lost between looking and waiting. Throws `TerminationSignal` when one is pending.
/// A descriptor in error counts as ready, so the caller's read or write sees the error.
WaitResult waitForDescriptor(int fd, short events, int timeoutMillis, WakeOn wake);

}  // namespace morvel
