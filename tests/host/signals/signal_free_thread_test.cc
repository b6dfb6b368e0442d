#include "host/signals/signal_free_thread.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

namespace morvel {
namespace {

// The starter hands signals to the program's own thread alone, and leaves its caller's mask
// as it was.
TEST(SignalFreeThreads, EverySignalIsBlockedInTheThreadAndNoneMoreInTheCaller) {
  sigset_t before;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  sigset_t inThread;
  sigemptyset(&inThread);
  std::thread thread =
      signalFreeThreads().start([&inThread] { pthread_sigmask(SIG_SETMASK, nullptr, &inThread); });
  thread.join();
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGCONT, SIGIO, SIGPIPE}) {
    EXPECT_EQ(sigismember(&inThread, signal), 1) << signal;
    EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << signal;
  }
}

}  // namespace
}  // namespace morvel
