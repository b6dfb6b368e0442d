// Signal handlers only set flags; everything else happens when the program looks at them. The
// one exception is a fatal signal in full-screen mode (emergency_restore.cc).
#include "host/signals/signals.h"

#include <pthread.h>
#include <sys/socket.h>

#include "host/signals/signal_flags.h"

namespace morvel {

using namespace signal_flags;

namespace {

void onInterrupt(int) { breakFlag = 1; }

void onTermination(int signalNumber) {
  if (terminationSignal == 0) terminationSignal = signalNumber;
  terminationCancel = 1;
  // shutdown is safe in a handler; the socket stays open, so its number is never reused.
  if (int fd = shutdownSocket; fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

// Installs `handler` unless the signal is ignored: one ignored when the program started
// (nohup, a shell's background job) stays ignored, as whoever started it asked.
void installUnlessIgnored(int signalNumber, void (*handler)(int)) {
  struct sigaction current {};
  if (sigaction(signalNumber, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
      current.sa_handler == SIG_IGN) {
    return;
  }
  install(signalNumber, handler, 0, nullptr);
}

}  // namespace

void installSignalHandlers() {
  installUnlessIgnored(SIGINT, onInterrupt);
  for (int signalNumber : EndingSignals) installUnlessIgnored(signalNumber, onTermination);
  for (int n = SIGRTMIN; n <= SIGRTMAX; ++n) installUnlessIgnored(n, onTermination);
  install(SIGPIPE, SIG_IGN, 0, nullptr);
  install(SIGXFSZ, SIG_IGN, 0, nullptr);
  install(SIGIO, onInput, SA_RESTART, nullptr);  // harmless in batch mode too, never fatal
}

void endRunOnInterrupt() {
  interruptEnds = true;
  struct sigaction current {};
  // SIGINT ignored at start (a shell's background job) stays ignored here too.
  if (sigaction(SIGINT, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
      current.sa_handler == SIG_IGN) {
    return;
  }
  install(SIGINT, onTermination, 0, nullptr);
  // A Ctrl-C in the moment before, taken as a break, ends the run all the same: from here on
  // the handler above takes every SIGINT, so none falls between the two.
  if (breakFlag != 0) {
    breakFlag = 0;
    requestTermination(SIGINT);
  }
}

bool takeBreakSignal() {
  if (breakFlag == 0) return false;
  breakFlag = 0;
  return true;
}

bool breakSignalPending() { return breakFlag != 0; }

int pendingTermination() { return terminationSignal; }

int* terminationCancelFlag() { return &terminationCancel; }

void checkTermination() {
  if (int signalNumber = terminationSignal; signalNumber != 0) {
    throw TerminationSignal{signalNumber};
  }
}

bool noSignalWaiting() {
  // One test instead of four: asked for every printed heading.
  return (terminationSignal | inputWakeup | continuedFlag | resizedFlag) == 0;
}

void requestTermination(int signalNumber) {
  sigset_t set = terminationSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &set, &previous);
  if (terminationSignal == 0) terminationSignal = signalNumber;
  terminationCancel = 1;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace morvel
