// A worker pool of threads that take no signal.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/worker_pool.h"

namespace morvel {

/// `count` threads started at once and kept until the pool goes; every signal is blocked in
/// them, so the program's own thread acts on each one.
class WorkerThreads final : public WorkerPool {
 public:
  /// Raises std::system_error where the host gives not every thread (none is left then).
  explicit WorkerThreads(int count);
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  /// Waits for a task still running, then ends the threads.
  ~WorkerThreads() override;

  void start(std::function<void()> task) override;
  void wait() override;

 private:
  void serve();
  void close();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> task_;
  uint64_t round_ = 0;  // tasks started
  int running_ = 0;     // workers still in the task of this round
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

/// `count` (at least 1) worker threads; nullptr where the host gives none.
std::unique_ptr<WorkerPool> startWorkerThreads(int count);

}  // namespace morvel
