/*
 * Puts the header's template behind the ThreadStarter interface, through one stateless object
 * built at the first call and shared afterwards.
 */
#include "host/signals/signal_free_thread.h"

namespace morvel {

namespace {

class SignalFreeThreads final : public ThreadStarter {
 public:
  std::thread start(std::function<void()> body) override {
    return startSignalFreeThread(std::move(body));
  }
};

}  // namespace

ThreadStarter& signalFreeThreads() {
  static SignalFreeThreads threads;
  return threads;
}

}  // namespace morvel
