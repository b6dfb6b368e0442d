// Signals from outside: Ctrl-Break (SIGINT) and the requests to end (SIGTERM, SIGHUP).
#pragma once

namespace morvel {

/// Thrown by a waiting terminal operation (and by the key poll) once SIGTERM or SIGHUP has
/// arrived; main closes everything and exits with 128 + `signalNumber`.
struct TerminationSignal {
  int signalNumber;
};

/// Installs the handlers for SIGINT, SIGTERM and SIGHUP (after the terminal library's own).
void installSignalHandlers();
/// Consumes a pending SIGINT; true when there was one.
bool takePendingBreak();
/// The first SIGTERM/SIGHUP received, or 0.
int pendingTermination();
/// Throws `TerminationSignal` when one is pending.
void checkTermination();

}  // namespace morvel
