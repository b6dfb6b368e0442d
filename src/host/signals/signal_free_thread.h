// A thread that takes no signal: the program's own thread acts on every one.
#pragma once

#include <signal.h>

#include <thread>
#include <utility>

#include "base/interfaces/thread_starter.h"

namespace morvel {

/// Starts `body` on a thread of its own with every signal blocked (a thread starts with the
/// mask it is created under); the caller's mask is as it was when this returns or throws.
template <typename Body>
std::thread startSignalFreeThread(Body&& body) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    std::thread thread(std::forward<Body>(body));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    throw;
  }
}

// signalFreeThreads() (base/interfaces/thread_starter.h) starts each as `startSignalFreeThread`.

}  // namespace morvel
