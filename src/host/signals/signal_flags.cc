/*
 * Keeps the flags through which signal handlers report to ordinary code, and builds the signal
 * sets used for masking.
 */
#include "host/signals/signal_flags.h"

namespace morvel::signal_flags {

volatile sig_atomic_t breakFlag = 0;
volatile sig_atomic_t terminationSignal = 0;
int terminationCancel = 0;
volatile sig_atomic_t shutdownSocket = -1;
volatile sig_atomic_t inputWakeup = 0;
volatile sig_atomic_t continuedFlag = 0;
volatile sig_atomic_t resizedFlag = 0;
bool interruptEnds = false;

void onInput(int) { inputWakeup = 1; }

void install(int signalNumber, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Without SA_RESTART in `flags`, a blocking call such as a read fails with EINTR when the signal
  // arrives.
  action.sa_flags = flags;
  sigaction(signalNumber, &action, previous);
}

sigset_t waitedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signalNumber : EndingSignals) sigaddset(&set, signalNumber);
  // glibc works out SIGRTMIN and SIGRTMAX at run time, so a constexpr array cannot list them.
  for (int n = SIGRTMIN; n <= SIGRTMAX; ++n) sigaddset(&set, n);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGWINCH);
  sigaddset(&set, SIGCONT);
  return set;
}

sigset_t terminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  // Until interruptEnds is set, blocking this set leaves SIGINT deliverable.
  if (interruptEnds) sigaddset(&set, SIGINT);
  for (int signalNumber : EndingSignals) sigaddset(&set, signalNumber);
  for (int n = SIGRTMIN; n <= SIGRTMAX; ++n) sigaddset(&set, n);
  return set;
}

}  // namespace morvel::signal_flags
