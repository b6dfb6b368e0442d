#include "host/signals/stop_watcher.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "host/signals/signal_safe_write.h"
#include "host/signals/stop_handler.h"
#include "host/signals/stop_modes.h"

namespace morvel::terminal_stop {

std::mutex output;
std::atomic<bool> watching{false};

namespace {

// The watcher: SIGTSTP held back in the main thread since `installStopHandler`.
pthread_t watcher{};
pthread_t mainThread{};
int stopSignals = -1;  // a signalfd for SIGTSTP, polled only
int watcherEnd = -1;   // an eventfd that ends the watcher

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

}  // namespace

sigset_t stopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  return set;
}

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

void endWatcher() {
  if (watching) {
    const uint64_t one = 1;
    writeAllFromHandler(watcherEnd, reinterpret_cast<const char*>(&one), sizeof one);
    pthread_join(watcher, nullptr);
    close(stopSignals);
    close(watcherEnd);
    stopSignals = watcherEnd = -1;
    watching = false;
  }
}

}  // namespace morvel::terminal_stop
