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

#include <pthread.h>
#include <signal.h>

#include "host/signals/stop_handler.h"
#include "host/signals/stop_modes.h"
#include "host/signals/stop_watcher.h"

namespace morvel {

using namespace terminal_stop;

namespace {

struct sigaction beforeStop {};
bool stopTaken = false;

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
  endWatcher();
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
