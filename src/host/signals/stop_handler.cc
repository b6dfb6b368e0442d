#include "host/signals/stop_handler.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <cerrno>

#include "host/signals/stop_modes.h"
#include "host/signals/stop_watcher.h"

namespace morvel::terminal_stop {

std::atomic<int> stopping{0};
std::atomic<int> holding{0};
std::atomic<int> enterOwed{0};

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

}  // namespace morvel::terminal_stop
