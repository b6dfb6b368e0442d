// Ctrl-Z and fg in full-screen mode. The handlers write and set the terminal's modes themselves
// (write and tcsetattr are safe in a handler), so a stop takes effect at once whatever the
// program is doing; the main loop only draws the screen again afterwards. SIGTSTP's handler runs
// with SIGCONT held back and SIGCONT's with SIGTSTP held back, so neither cuts into the other.
#include "host/signals/terminal_stop.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/signals/signal_flags.h"

namespace morvel {

using namespace signal_flags;

namespace {

struct Bytes {
  char data[256];
  size_t length = 0;

  void set(const std::string& text) {
    length = std::min(text.size(), sizeof data);
    std::memcpy(data, text.data(), length);
  }
};

Bytes leaveBytes;
Bytes enterBytes;
Bytes shownBytes;
Bytes hiddenBytes;
termios startModes{};
termios programModes{};
volatile sig_atomic_t armed = 0;
volatile sig_atomic_t cursorShown = 0;
// Set while the stop's handler runs: it enters full-screen mode again itself at its end.
volatile sig_atomic_t stopping = 0;
struct sigaction beforeStop {};
bool stopTaken = false;

void writeAll(const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.length) {
    ssize_t count = ::write(STDOUT_FILENO, bytes.data + done, bytes.length - done);
    if (count > 0) {
      done += static_cast<size_t>(count);
    } else if (count == 0 || errno != EINTR) {
      return;
    }
  }
}

bool setModes(const termios& modes) {
  for (;;) {
    if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0) return true;
    if (errno != EINTR) return false;
  }
}

void leave() {
  // In the background the terminal is the shell's: nothing of it is touched.
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  if (foreground != -1 && foreground != getpgrp()) return;
  writeAll(leaveBytes);
  setModes(startModes);
}

void enter() {
  // The modes first: in the background this stops the program (SIGTTOU) until it has the
  // terminal again, before anything is written to the shell's screen.
  if (!setModes(programModes)) return;
  writeAll(enterBytes);
  writeAll(cursorShown != 0 ? shownBytes : hiddenBytes);
}

void markContinued() {
  continuedFlag = 1;
  inputWakeup = 1;
}

void onStop(int);

void setStopAction(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGCONT);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
}

bool continuePending() {
  sigset_t pending;
  return sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1;
}

void onStop(int) {
  const int savedErrno = errno;
  // A SIGCONT sent after this SIGTSTP cancels it (its handler runs once this one returns); a
  // stop raised now would throw it away and leave the program stopped for good.
  if (continuePending()) {
    errno = savedErrno;
    return;
  }
  const bool full = armed != 0;
  stopping = 1;
  if (full) leave();
  setStopAction(SIG_DFL);
  if (!continuePending()) {
    raise(SIGTSTP);  // held back until both signals are let in below
    sigset_t both;
    sigemptyset(&both);
    sigaddset(&both, SIGTSTP);
    sigaddset(&both, SIGCONT);
    // The program stops here (unless its process group is orphaned: then the kernel drops the
    // stop). A SIGCONT after the raise drops the stop too. Either way SIGCONT's handler, seeing
    // `stopping`, leaves the entering to this one; a SIGTSTP in between stops at once, with
    // full-screen mode still left.
    pthread_sigmask(SIG_UNBLOCK, &both, nullptr);
    pthread_sigmask(SIG_BLOCK, &both, nullptr);
  }
  setStopAction(onStop);
  stopping = 0;
  if (full) {
    enter();
    markContinued();
  }
  errno = savedErrno;
}

void onContinue(int) {
  const int savedErrno = errno;
  if (armed != 0 && stopping == 0) enter();
  markContinued();
  errno = savedErrno;
}

}  // namespace

void installStopHandler() {
  struct sigaction current {};
  if (sigaction(SIGTSTP, nullptr, &current) != 0) return;
  const bool plain = (current.sa_flags & SA_SIGINFO) == 0;
  if (plain && (current.sa_handler == SIG_IGN || current.sa_handler == onStop)) return;
  beforeStop = current;
  stopTaken = true;
  setStopAction(onStop);
}

void setStopRestore(const FullScreenModes& modes) {
  armed = 0;
  leaveBytes.set(modes.leave);
  enterBytes.set(modes.enter);
  shownBytes.set(modes.cursorShown);
  hiddenBytes.set(modes.cursorHidden);
  startModes = modes.startModes;
  programModes = modes.programModes;
  armed = 1;
}

void setStopCursor(bool shown) { cursorShown = shown ? 1 : 0; }

void clearStopRestore() {
  armed = 0;
  if (stopTaken) {
    sigaction(SIGTSTP, &beforeStop, nullptr);
    stopTaken = false;
  }
}

void installContinueHandler() {
  struct sigaction action {};
  action.sa_handler = onContinue;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTSTP);
  action.sa_flags = 0;
  sigaction(SIGCONT, &action, nullptr);
}

StopHold::StopHold() {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  pthread_sigmask(SIG_BLOCK, &stop, &previous_);
}

StopHold::~StopHold() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace morvel
