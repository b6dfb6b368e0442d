// Signals from outside: Ctrl-Break (SIGINT), the requests to end (SIGTERM, SIGHUP, SIGQUIT and
// the other signals that would end the program), the wake-ups of the key poll (SIGIO) and the
// signals that ask for the screen to be drawn again (SIGWINCH, SIGCONT).
#pragma once

// The rooms behind this facade, so that a caller needs this header alone.
#include "base/interfaces/termination_signal.h"
#include "host/signals/emergency_restore.h"
#include "host/signals/ending_grace.h"
#include "host/signals/terminal_stop.h"
#include "host/signals/termination_hold.h"
#include "host/streams/descriptor_wait.h"
#include "host/terminal/input_wakeup.h"

namespace morvel {

/// Installs the handlers of SIGINT and of the termination signals (SIGTERM, SIGHUP, SIGQUIT,
/// and SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR, SIGSTKFLT and the real-time
/// signals, which would otherwise end the program with its files open), none of them restarting
/// an interrupted call, so a blocking call wakes up with EINTR. SIGPIPE and SIGXFSZ are ignored: a
/// closed pipe or a file grown past its limit is a failed write. SIGIO only marks that input may
/// be waiting. A signal that is ignored when this is called (as nohup or a shell's background
/// job leaves it) stays ignored. Call after curses has installed its own handlers.
void installSignalHandlers();
/// For a run with no question a break could go back to (the command line's one job): from now
/// on SIGINT is a termination signal like SIGTERM (the run ends with 130), and one already taken
/// as the pending break becomes one; a SIGINT ignored at start stays ignored. Call after
/// `installSignalHandlers`.
void endRunOnInterrupt();
/// Consumes a pending SIGINT; true when there was one.
bool takeBreakSignal();
/// True while a SIGINT is pending (nothing consumed).
bool breakSignalPending();
/// The first termination signal received, or 0. It stays for the rest of the run.
int pendingTermination();
/// Throws `TerminationSignal` when one is pending.
void checkTermination();
/// True while no termination, SIGIO, SIGWINCH or SIGCONT is waiting to be taken: a poll of the
/// terminal then has nothing to do.
bool noSignalWaiting();
/// An int that becomes nonzero once a termination signal has arrived (or one was requested),
/// for a library call that takes a pointer to a "cancel" variable and looks at it while it
/// waits (libcups's connect).
int* terminationCancelFlag();
/// Ends the run as if `signalNumber` had arrived (standard output that is gone counts as
/// SIGHUP); a signal that came first is kept.
void requestTermination(int signalNumber);

}  // namespace morvel
