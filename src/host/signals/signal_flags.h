// The flags the signal handlers set and the signal sets the rooms of the signal layer share.
// Only the signal layer's own files include this; everyone else goes through signals.h.
#pragma once

#include <signal.h>

namespace morvel::signal_flags {

/// Set by SIGINT while it is the break; cleared by `takeBreakSignal`.
extern volatile sig_atomic_t breakFlag;
/// The first termination signal received, or 0.
extern volatile sig_atomic_t terminationSignal;
/// Set with `terminationSignal`, as a plain int for a library's "cancel" pointer.
extern int terminationCancel;
/// The socket a termination signal shuts down, or -1.
extern volatile sig_atomic_t shutdownSocket;
/// Set when input may be waiting (SIGIO, SIGWINCH, SIGCONT).
extern volatile sig_atomic_t inputWakeup;
/// Set by SIGCONT.
extern volatile sig_atomic_t continuedFlag;
/// Set by SIGWINCH.
extern volatile sig_atomic_t resizedFlag;
/// True once SIGINT is a termination signal (`endRunOnInterrupt`).
extern bool interruptEnds;

/// Signals whose default action would end the program with its files open and the terminal in
/// full-screen mode; each ends it as SIGTERM does (the real-time signals as well).
inline constexpr int EndingSignals[] = {SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                                        SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR,  SIGSTKFLT};

/// The handler of SIGIO: marks that input may be waiting.
void onInput(int);

/// Installs `handler` for `signalNumber` with `flags` and an empty mask; the old action goes to
/// `previous` unless it is null.
void install(int signalNumber, void (*handler)(int), int flags, struct sigaction* previous);

/// The termination signals, SIGINT, SIGWINCH and SIGCONT: what a wait must not miss.
sigset_t waitedSignals();

/// The termination signals (SIGINT among them once `interruptEnds`).
sigset_t terminationSignals();

}  // namespace morvel::signal_flags
