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

}  // namespace

Termination& hostTermination() {
  // Never destroyed: a thread left behind in a read may still ask while the run exits.
  static HostTermination* const termination = new HostTermination;
  return *termination;
}

}  // namespace morvel
