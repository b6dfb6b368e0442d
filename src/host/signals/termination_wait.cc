#include "host/signals/termination_wait.h"

#include <atomic>

namespace morvel {

namespace {

class HostTermination final : public Termination {
 public:
  int pending() const override { return pendingTermination(); }
  void noteReadLeftBehind() override { leftBehind_ = true; }
  bool readLeftBehind() const override { return leftBehind_; }

 private:
  std::atomic<bool> leftBehind_{false};
};

// Holds its value and never destroys it: a thread left behind in a read may still ask while
// the run exits. Built at compile time, so asking costs no check of a first use.
union NeverDestroyed {
  constexpr NeverDestroyed() : termination() {}
  ~NeverDestroyed() {}
  HostTermination termination;
};

constinit NeverDestroyed host;

}  // namespace

Termination& hostTermination() { return host.termination; }

}  // namespace morvel
