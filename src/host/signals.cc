// Signal handlers only set flags; everything else happens when the program looks at them. The
// one exception is a fatal signal in full-screen mode, whose handler puts the terminal back with
// calls that are safe in a handler before the program dies.
#include "host/signals.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace morvel {

namespace {

volatile sig_atomic_t breakFlag = 0;
volatile sig_atomic_t terminationSignal = 0;
// Set with terminationSignal, as a plain int for a library's "cancel" pointer.
int terminationCancel = 0;
// The socket a termination signal shuts down, or -1.
volatile sig_atomic_t shutdownSocket = -1;
volatile sig_atomic_t inputWakeup = 0;
volatile sig_atomic_t continuedFlag = 0;
volatile sig_atomic_t resizedFlag = 0;
bool interruptEnds = false;  // SIGINT is a termination signal (endRunOnInterrupt)
struct sigaction previousWinch {};

// Signals whose default action would end the program with its files open and the terminal in
// full-screen mode; each ends it as SIGTERM does.
constexpr int EndingSignals[] = {SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                                 SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR,  SIGSTKFLT};
// Signals of a crash or an abort: the program dies, but not in full-screen mode.
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// What a fatal signal restores (set while full-screen mode is on).
char emergencyBytes[256];
size_t emergencyLength = 0;
termios emergencyModes{};
volatile sig_atomic_t emergencyArmed = 0;

void onInterrupt(int) { breakFlag = 1; }

void onTermination(int signalNumber) {
  if (terminationSignal == 0) terminationSignal = signalNumber;
  terminationCancel = 1;
  // shutdown is safe in a handler; the socket stays open, so its number is never reused.
  if (int fd = shutdownSocket; fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void onInput(int) { inputWakeup = 1; }

void onContinue(int) {
  continuedFlag = 1;
  inputWakeup = 1;
}

void onWinch(int signalNumber) {
  resizedFlag = 1;
  inputWakeup = 1;
  if ((previousWinch.sa_flags & SA_SIGINFO) == 0 && previousWinch.sa_handler != SIG_DFL &&
      previousWinch.sa_handler != SIG_IGN && previousWinch.sa_handler != nullptr &&
      previousWinch.sa_handler != onWinch) {
    previousWinch.sa_handler(signalNumber);
  }
}

void onFatal(int signalNumber) {
  if (emergencyArmed != 0) {
    emergencyArmed = 0;
    size_t done = 0;
    while (done < emergencyLength) {
      ssize_t count = ::write(STDOUT_FILENO, emergencyBytes + done, emergencyLength - done);
      if (count <= 0 && errno != EINTR) break;
      if (count > 0) done += static_cast<size_t>(count);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &emergencyModes);
  }
  // The handler was reset on entry (SA_RESETHAND): the signal, raised again or repeated by the
  // faulting instruction, now takes its default action.
  raise(signalNumber);
}

void install(int signalNumber, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signalNumber, &action, previous);
}

// The termination signals, SIGINT, SIGWINCH and SIGCONT: what a wait must not miss.
sigset_t waitedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signalNumber : EndingSignals) sigaddset(&set, signalNumber);
  for (int n = SIGRTMIN; n <= SIGRTMAX; ++n) sigaddset(&set, n);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGWINCH);
  sigaddset(&set, SIGCONT);
  return set;
}

sigset_t terminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  if (interruptEnds) sigaddset(&set, SIGINT);
  for (int signalNumber : EndingSignals) sigaddset(&set, signalNumber);
  for (int n = SIGRTMIN; n <= SIGRTMAX; ++n) sigaddset(&set, n);
  return set;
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
  install(SIGINT, onTermination, 0, nullptr);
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

void requestTermination(int signalNumber) {
  sigset_t set = terminationSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &set, &previous);
  if (terminationSignal == 0) terminationSignal = signalNumber;
  terminationCancel = 1;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

TerminationHold::TerminationHold() {
  sigset_t set = terminationSignals();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
  if (int signalNumber = terminationSignal; signalNumber != 0) {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    throw TerminationSignal{signalNumber};
  }
}

TerminationHold::~TerminationHold() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

TerminationShutdown::TerminationShutdown(int fd) : previous_(shutdownSocket) {
  shutdownSocket = fd;
  if (terminationSignal != 0 && fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

TerminationShutdown::~TerminationShutdown() { shutdownSocket = previous_; }

WaitResult waitForDescriptor(int fd, short events, int timeoutMillis, WakeOn wake) {
  // The signals are held back while the flags are looked at and let in only inside ppoll, which
  // swaps the masks atomically: a signal that comes in between still interrupts the wait.
  sigset_t held = waitedSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &held, &previous);
  sigset_t during = previous;
  for (int n = 1; n < NSIG; ++n) {
    if (sigismember(&held, n) == 1) sigdelset(&during, n);
  }
  bool signalled = terminationSignal != 0 || (wake != WakeOn::Termination && breakFlag != 0) ||
                   (wake == WakeOn::Keyboard && (resizedFlag != 0 || continuedFlag != 0));
  int ready = -1;
  int error = EINTR;
  if (!signalled) {
    pollfd watched{fd, events, 0};
    timespec limit{timeoutMillis / 1000, static_cast<long>(timeoutMillis % 1000) * 1000000};
    ready = ::ppoll(fd >= 0 ? &watched : nullptr, fd >= 0 ? 1 : 0,
                    timeoutMillis < 0 ? nullptr : &limit, &during);
    error = errno;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  checkTermination();
  if (ready > 0) return WaitResult::Ready;
  if (ready == 0) return WaitResult::TimedOut;
  if (error == EINTR) return WaitResult::Signal;
  return WaitResult::Ready;
}

void installInputWakeupHandlers() {
  struct sigaction current {};
  sigaction(SIGWINCH, nullptr, &current);
  // Installed once: a second call must not take its own handler for the one to chain to.
  if (current.sa_handler == onWinch) return;
  install(SIGIO, onInput, SA_RESTART, nullptr);
  install(SIGWINCH, onWinch, 0, &previousWinch);
  install(SIGCONT, onContinue, 0, nullptr);
}

bool takeInputWakeup() {
  if (inputWakeup == 0) return false;
  inputWakeup = 0;
  return true;
}

void markInputWakeup() { inputWakeup = 1; }

bool takeContinued() {
  if (continuedFlag == 0) return false;
  continuedFlag = 0;
  return true;
}

bool takeResized() {
  if (resizedFlag == 0) return false;
  resizedFlag = 0;
  return true;
}

void setEmergencyRestore(const std::string& leave, const termios& modes) {
  emergencyArmed = 0;
  emergencyLength = std::min(leave.size(), sizeof emergencyBytes);
  std::memcpy(emergencyBytes, leave.data(), emergencyLength);
  emergencyModes = modes;
  for (int signalNumber : FatalSignals) {
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    bool ours = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == onFatal;
    if (ours || current.sa_handler == SIG_DFL) {
      install(signalNumber, onFatal, SA_RESETHAND | SA_NODEFER, nullptr);
    }
  }
  emergencyArmed = 1;
}

void clearEmergencyRestore() { emergencyArmed = 0; }

}  // namespace morvel
