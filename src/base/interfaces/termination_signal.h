// The end of a run that a signal asked for, as every floor meets it.
#pragma once

namespace morvel {

/// Thrown by a waiting terminal operation, the key poll and every file operation of the host
/// once a termination signal has arrived (host/signals/signals.h); the job cycle closes
/// everything and main exits with 128 + `signalNumber`.
struct TerminationSignal {
  int signalNumber;
};

}  // namespace morvel
