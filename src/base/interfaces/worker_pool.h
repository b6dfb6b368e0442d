// Threads kept for one job's work in parallel.
#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace morvel {

/// Workers started once and given one task after another, each task run by every worker at
/// once. A task must not throw.
class WorkerPool {
 public:
  /// A pool of `size` workers (at least one).
  explicit WorkerPool(int size) : size_(size) {}
  virtual ~WorkerPool() = default;
  /// How many workers there are.
  int size() const { return size_; }
  /// Has every worker run `task` once; returns at once. The workers must be idle: no task
  /// since the last `wait`.
  virtual void start(std::function<void()> task) = 0;
  /// Waits until every worker has returned from the task of the last `start`.
  virtual void wait() = 0;
  /// Gives up the workers still in the task (a read that does not return while the run ends):
  /// they are left behind, the pool waits for them no more and runs no more tasks.
  virtual void leaveBehind() = 0;
  /// True once the workers were left behind.
  virtual bool leftBehind() const = 0;

 private:
  int size_;
};

/// `count` (at least 1) of the host's worker threads, which take no signal; nullptr where the
/// host gives none.
std::unique_ptr<WorkerPool> startWorkerThreads(int count);

/// The processors this process may run on: those of its CPU affinity, or fewer where the CPU
/// quota of its control group (cgroup v2 cpu.max, of its group and every group above it) gives
/// less time than that; at least 1.
int usableProcessors();

/// The worker threads MORVEL_WORKERS asks for: a whole number 0 to 8 (a larger one counts as
/// 8); nothing when it is not set or holds anything else.
std::optional<int> workersAsked();

}  // namespace morvel
