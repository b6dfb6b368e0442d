// Ctrl-Z and fg in full-screen mode. The terminal is left and entered with calls that are safe
// in a handler (write, tcsetattr), wherever the program is; the main loop only draws the screen
// again afterwards. SIGTSTP is taken without being consumed: it stays held back in every thread
// but a watcher's, which sees it waiting (a signalfd that is polled, never read), leaves
// full-screen mode and then lets the very same SIGTSTP in, with its default action: the program
// stops, unless a SIGCONT came after the SIGTSTP, which the kernel then has dropped. A stop
// raised anew by the program would drop a SIGCONT sent meanwhile instead, and leave the program
// stopped for good. Only where no thread can be had does a handler do it that way (the window
// is then a few instructions wide).
#include "host/signals/terminal_stop.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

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
// Shared by the handlers and the watcher (lock-free atomics are safe in a handler).
std::atomic<int> armed{0};
std::atomic<int> cursorShown{0};
// Set while a stop is taken: whoever takes it enters full-screen mode again at its end.
std::atomic<int> stopping{0};
// Set while the main thread sends a screen update: a SIGCONT then leaves the entering to the
// end of it, so that its bytes never land inside one of curses' sequences.
std::atomic<int> holding{0};
std::atomic<int> enterOwed{0};
struct sigaction beforeStop {};
bool stopTaken = false;

// The watcher: SIGTSTP held back in the main thread since `installStopHandler`.
std::mutex output;  // held while curses sends an update and while a stop is taken
pthread_t watcher{};
pthread_t mainThread{};
std::atomic<bool> watching{false};
int stopSignals = -1;  // a signalfd for SIGTSTP, polled only
int watcherEnd = -1;   // an eventfd that ends the watcher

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
  if (stopping != 0 && watching) {
    // The watcher is taking a stop: the program goes on once it has entered full-screen mode
    // again (the bound only for a terminal that takes no output).
    timespec pause{0, 1000000};
    for (int i = 0; stopping != 0 && i < 1000; ++i) nanosleep(&pause, nullptr);
  } else if (armed != 0 && stopping == 0) {
    if (holding != 0) {
      enterOwed = 1;
    } else {
      enter();
    }
  }
  markContinued();
  errno = savedErrno;
}

sigset_t stopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  return set;
}

bool stopWaiting() {
  sigset_t pending;
  return sigpending(&pending) == 0 && sigismember(&pending, SIGTSTP) == 1;
}

void takeStop() {
  std::lock_guard<std::mutex> lock(output);
  // A SIGCONT since has dropped it: nothing to take.
  if (!stopWaiting()) return;
  const bool full = armed != 0;
  stopping = 1;
  if (full) leave();
  setStopAction(SIG_DFL);
  // The waiting SIGTSTP stops the program here, this thread being the only one that lets it in.
  // A SIGTSTP while the action is the default stops it too, full-screen mode still left.
  sigset_t stop = stopSet();
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  setStopAction(onStop);
  if (full) {
    enter();
    stopping = 0;
    markContinued();
    // A stop the kernel dropped (an orphaned process group, a SIGCONT first) sends no SIGCONT:
    // SIGIO wakes the main thread's wait for a key instead.
    pthread_kill(mainThread, SIGIO);
  }
  stopping = 0;
}

void* watch(void*) {
  for (;;) {
    pollfd watched[2] = {{stopSignals, POLLIN, 0}, {watcherEnd, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return nullptr;
    }
    if (watched[1].revents != 0) return nullptr;
    if ((watched[0].revents & POLLIN) != 0) takeStop();
  }
}

// Starts the watcher; false (nothing changed) when the machine gives no thread or descriptor.
bool startWatcher() {
  sigset_t stop = stopSet();
  stopSignals = signalfd(-1, &stop, SFD_CLOEXEC | SFD_NONBLOCK);
  watcherEnd = eventfd(0, EFD_CLOEXEC);
  pthread_attr_t attributes;
  bool made = stopSignals >= 0 && watcherEnd >= 0 && pthread_attr_init(&attributes) == 0;
  if (made) {
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    // The watcher takes no signal but the SIGTSTP it lets in; this thread holds SIGTSTP back.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    mainThread = pthread_self();
    made = pthread_create(&watcher, &attributes, watch, nullptr) == 0;
    if (made) sigaddset(&previous, SIGTSTP);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_attr_destroy(&attributes);
  }
  if (!made) {
    for (int* fd : {&stopSignals, &watcherEnd}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }
  return made;
}

}  // namespace

void installStopHandler() {
  struct sigaction current {};
  if (sigaction(SIGTSTP, nullptr, &current) != 0) return;
  const bool plain = (current.sa_flags & SA_SIGINFO) == 0;
  if (plain && (current.sa_handler == SIG_IGN || current.sa_handler == onStop)) return;
  beforeStop = current;
  stopTaken = true;
  // The handler is the action even with the watcher, which lets SIGTSTP in only with the
  // default action: so curses sees it taken.
  setStopAction(onStop);
  watching = startWatcher();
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
  sigset_t stop = stopSet();
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  if (watching) {
    const uint64_t one = 1;
    (void)!write(watcherEnd, &one, sizeof one);
    pthread_join(watcher, nullptr);
    close(stopSignals);
    close(watcherEnd);
    stopSignals = watcherEnd = -1;
    watching = false;
  }
  if (stopTaken) {
    sigaction(SIGTSTP, &beforeStop, nullptr);
    stopTaken = false;
  }
}

void releaseStops() {
  sigset_t stop = stopSet();
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
}

void installContinueHandler() {
  struct sigaction action {};
  action.sa_handler = onContinue;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTSTP);
  action.sa_flags = 0;
  sigaction(SIGCONT, &action, nullptr);
}

StopHold::StopHold() : locked_(watching) {
  if (locked_) {
    output.lock();
  } else {
    sigset_t stop = stopSet();
    pthread_sigmask(SIG_BLOCK, &stop, &previous_);
  }
  holding = 1;
}

StopHold::~StopHold() {
  holding = 0;
  if (enterOwed.exchange(0) != 0 && armed != 0) enter();
  if (locked_) {
    output.unlock();
  } else {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
}

}  // namespace morvel
