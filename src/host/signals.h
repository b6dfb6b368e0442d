// Signals from outside: Ctrl-Break (SIGINT), the requests to end (SIGTERM, SIGHUP, SIGQUIT and
// the other signals that would end the program), the wake-ups of the key poll (SIGIO) and the
// signals that ask for the screen to be drawn again (SIGWINCH, SIGCONT).
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>

namespace morvel {

/// Thrown by a waiting terminal operation, the key poll and every file operation of the host
/// once a termination signal has arrived; the job cycle closes everything and main exits with
/// 128 + `signalNumber`.
struct TerminationSignal {
  int signalNumber;
};

/// Installs the handlers of SIGINT and of the termination signals (SIGTERM, SIGHUP, SIGQUIT,
/// and SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR, SIGSTKFLT and the real-time
/// signals, which would otherwise end the program with its files open), none of them restarting
/// an interrupted call, so a blocking call wakes up with EINTR. SIGPIPE and SIGXFSZ are ignored: a
/// closed pipe or a file grown past its limit is a failed write. SIGIO only marks that input may
/// be waiting. A signal that is ignored when this is called (as nohup or a shell's background
/// job leaves it) stays ignored. Call after curses has installed its own handlers.
void installSignalHandlers();
/// For a run with no question a break could go back to (the command line's one job): from now
/// on SIGINT is a termination signal like SIGTERM (the run ends with 130). Call after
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
/// An int that becomes nonzero once a termination signal has arrived (or one was requested),
/// for a library call that takes a pointer to a "cancel" variable and looks at it while it
/// waits (libcups's connect).
int* terminationCancelFlag();
/// Ends the run as if `signalNumber` had arrived (standard output that is gone counts as
/// SIGHUP); a signal that came first is kept.
void requestTermination(int signalNumber);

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

/// Installs handlers for SIGIO, SIGWINCH and SIGCONT that mark "input may be waiting" (SIGWINCH
/// then runs the handler that was there before, that of curses; SIGCONT also marks that the
/// screen must be drawn anew). SIGIO restarts interrupted calls; SIGWINCH and SIGCONT do not,
/// so a wait for a key wakes up at once.
void installInputWakeupHandlers();
/// Consumes the "input may be waiting" mark; true when it was set. A plain memory read.
bool takeInputWakeup();
/// Sets the mark again (more input may be buffered after a key was read).
void markInputWakeup();
/// Consumes the mark of a SIGCONT (the program was stopped and has gone on, and the terminal may
/// show anything); true when there was one.
bool takeContinued();
/// Consumes the mark of a SIGWINCH; true when there was one.
bool takeResized();

/// While full-screen mode is on: what a fatal signal (a crash, an abort) writes to standard
/// output and the terminal modes it sets on standard input before the program dies, so that even
/// then the terminal is not left in full-screen mode. Installs the handlers of those signals
/// where nothing else (a sanitizer) has. `leave` is kept as a copy.
void setEmergencyRestore(const std::string& leave, const termios& modes);
/// Full-screen mode is over: a fatal signal has nothing to restore.
void clearEmergencyRestore();

}  // namespace morvel
