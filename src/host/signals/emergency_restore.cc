// The one signal handler that does more than set a flag: it puts the terminal back with calls
// that are safe in a handler before the program dies.
#include "host/signals/emergency_restore.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/signals/signal_flags.h"
#include "host/signals/signal_safe_write.h"

namespace morvel {

namespace {

// Signals of a crash or an abort: the program dies, but not in full-screen mode.
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// What a fatal signal restores (set while full-screen mode is on).
char emergencyBytes[256];
size_t emergencyLength = 0;
termios emergencyModes{};
volatile sig_atomic_t emergencyArmed = 0;

void onFatal(int signalNumber) {
  if (emergencyArmed != 0) {
    emergencyArmed = 0;
    writeAllFromHandler(STDOUT_FILENO, emergencyBytes, emergencyLength);
    tcsetattr(STDIN_FILENO, TCSANOW, &emergencyModes);
  }
  // The handler was reset on entry (SA_RESETHAND): the signal, raised again or repeated by the
  // faulting instruction, now takes its default action.
  raise(signalNumber);
}

}  // namespace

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
      signal_flags::install(signalNumber, onFatal, SA_RESETHAND | SA_NODEFER, nullptr);
    }
  }
  emergencyArmed = 1;
}

void clearEmergencyRestore() { emergencyArmed = 0; }

}  // namespace morvel
