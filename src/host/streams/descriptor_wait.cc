#include "host/streams/descriptor_wait.h"

#include <poll.h>

#include <cerrno>

#include "host/signals/signal_flags.h"
#include "host/signals/signals.h"

namespace morvel {

using namespace signal_flags;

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

}  // namespace morvel
