// A worker pool of threads that take no signal.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/interfaces/worker_pool.h"

namespace morvel {

/// `count` threads started at once and kept until the pool goes; every signal is blocked in
/// them, so the program's own thread acts on each one.
class WorkerThreads final : public WorkerPool {
 public:
  /// Raises std::system_error where the host gives not every thread (none is left then).
  explicit WorkerThreads(int count);
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  /// Waits for a task still running, then ends the threads (not those left behind).
  ~WorkerThreads() override;

  void start(std::function<void()> task) override;
  void wait() override;
  void leaveBehind() override;
  bool leftBehind() const override { return leftBehind_; }

 private:
  // What the threads share, kept by a thread left behind for as long as it runs.
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> task;
    uint64_t round = 0;  // tasks started
    int running = 0;     // workers still in the task of this round
    bool closing = false;
  };
  static void serve(const std::shared_ptr<Shared>& shared);
  void close();

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::vector<std::thread> threads_;
  bool leftBehind_ = false;
};

// startWorkerThreads (base/interfaces/worker_pool.h) starts a WorkerThreads.

}  // namespace morvel
