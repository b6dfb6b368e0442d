// Signal handlers only set flags; everything else happens when the program looks at them.
#include "host/signals.h"

#include <poll.h>
#include <signal.h>
#include <time.h>

#include <cerrno>

namespace morvel {

namespace {

volatile sig_atomic_t breakFlag = 0;
volatile sig_atomic_t terminationSignal = 0;
volatile sig_atomic_t inputWakeup = 0;
struct sigaction previousWinch {};

void onInterrupt(int) { breakFlag = 1; }

void onTermination(int signalNumber) {
  if (terminationSignal == 0) terminationSignal = signalNumber;
}

void onInput(int) { inputWakeup = 1; }

void onWinch(int signalNumber) {
  inputWakeup = 1;
  if ((previousWinch.sa_flags & SA_SIGINFO) == 0 && previousWinch.sa_handler != SIG_DFL &&
      previousWinch.sa_handler != SIG_IGN && previousWinch.sa_handler != nullptr) {
    previousWinch.sa_handler(signalNumber);
  }
}

void install(int signalNumber, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signalNumber, &action, previous);
}

}  // namespace

void installSignalHandlers() {
  install(SIGINT, onInterrupt, 0, nullptr);
  install(SIGTERM, onTermination, 0, nullptr);
  install(SIGHUP, onTermination, 0, nullptr);
}

bool takePendingBreak() {
  if (breakFlag == 0) return false;
  breakFlag = 0;
  return true;
}

bool breakPending() { return breakFlag != 0; }

int pendingTermination() { return terminationSignal; }

void checkTermination() {
  if (int signalNumber = terminationSignal; signalNumber != 0) {
    throw TerminationSignal{signalNumber};
  }
}

int waitForDescriptor(int fd, short events, int timeoutMillis, bool wakeOnBreak) {
  // The signals are held back while the flags are looked at; ppoll lets them in again only
  // while it waits, so one that comes in between interrupts the wait instead of being missed.
  sigset_t held;
  sigset_t previous;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  sigaddset(&held, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &held, &previous);
  int ready = 0;
  int error = 0;
  if (terminationSignal == 0) {
    if (wakeOnBreak && breakFlag != 0) timeoutMillis = 0;
    pollfd watched{fd, events, 0};
    timespec limit{timeoutMillis / 1000, static_cast<long>(timeoutMillis % 1000) * 1000000};
    ready = ::ppoll(&watched, 1, timeoutMillis < 0 ? nullptr : &limit, &previous);
    error = errno;
    if (ready < 0 && error == EINTR) ready = 0;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  checkTermination();
  errno = error;
  return ready;
}

void installInputWakeupHandlers() {
  install(SIGIO, onInput, SA_RESTART, nullptr);
  install(SIGWINCH, onWinch, SA_RESTART, &previousWinch);
}

bool takeInputWakeup() {
  if (inputWakeup == 0) return false;
  inputWakeup = 0;
  return true;
}

void markInputWakeup() { inputWakeup = 1; }

}  // namespace morvel
