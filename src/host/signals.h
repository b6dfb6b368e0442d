// Signals from outside: Ctrl-Break (SIGINT), the requests to end (SIGTERM, SIGHUP) and the
// wake-ups of the key poll (SIGIO, SIGWINCH).
#pragma once

namespace morvel {

/// Thrown by a waiting terminal operation (and by the key poll) once SIGTERM or SIGHUP has
/// arrived; main closes everything and exits with 128 + `signalNumber`.
struct TerminationSignal {
  int signalNumber;
};

/// Installs the handlers for SIGINT, SIGTERM and SIGHUP (after those of curses), without
/// SA_RESTART so that a blocking read wakes up with EINTR.
void installSignalHandlers();
/// Consumes a pending SIGINT; true when there was one.
bool takePendingBreak();
/// True while a SIGINT is pending (nothing consumed).
bool breakPending();
/// The first SIGTERM/SIGHUP received, or 0.
int pendingTermination();
/// Throws `TerminationSignal` when one is pending.
void checkTermination();
/// Waits as poll(2) does for `events` on `fd` (a negative `fd`: only for the time), at most
/// `timeoutMillis` (negative: no limit), and returns poll's result (0 when the time ran out or
/// another signal interrupted the wait). A SIGTERM or SIGHUP that arrived before the call or
/// arrives during it ends the wait with `TerminationSignal`; with `wakeOnBreak` a pending SIGINT
/// ends it too (the wait then only looks, taking no time). No signal can slip in between the
/// look at the flags and the wait.
int waitForDescriptor(int fd, short events, int timeoutMillis, bool wakeOnBreak);

/// Installs handlers for SIGIO and SIGWINCH that mark "input may be waiting" (SIGWINCH then runs
/// the handler that was there before, that of curses). Both restart interrupted calls.
void installInputWakeupHandlers();
/// Consumes the "input may be waiting" mark; true when it was set. A plain memory read.
bool takeInputWakeup();
/// Sets the mark again (more input may be buffered after a key was read).
void markInputWakeup();

}  // namespace morvel
