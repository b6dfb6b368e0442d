/*
 * One scope blocks the termination signals, the other publishes a socket to their handler; each
 * puts back what it found.
 */
#include "host/signals/termination_hold.h"

#include <sys/socket.h>

#include "host/signals/signal_flags.h"
#include "host/signals/signals.h"

namespace morvel {

using namespace signal_flags;

TerminationHold::TerminationHold() {
  sigset_t set = terminationSignals();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
  if (int signalNumber = terminationSignal; signalNumber != 0) {
    // A throwing constructor runs no destructor, so the mask is restored here.
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    throw TerminationSignal{signalNumber};
  }
}

TerminationHold::~TerminationHold() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

TerminationShutdown::TerminationShutdown(int fd) : previous_(shutdownSocket) {
  // Stored before the test, so a signal landing between the two finds the socket in its handler.
  shutdownSocket = fd;
  if (terminationSignal != 0 && fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

TerminationShutdown::~TerminationShutdown() { shutdownSocket = previous_; }

}  // namespace morvel
