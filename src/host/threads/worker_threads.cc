/*
 * Runs one task on all threads of the pool at once, round by round. start stores the task and
 * raises the round number under the mutex; each thread in serve notices a round it has not done,
 * runs the task unlocked and counts itself off, and the last one wakes wait. The next start must
 * come after wait, because the task is read without the lock.
 */
#include "host/threads/worker_threads.h"

#include <new>
#include <system_error>

#include "host/signals/signal_free_thread.h"

namespace morvel {

WorkerThreads::WorkerThreads(int count) : WorkerPool(count) {
  try {
    threads_.reserve(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
      // The thread holds its own reference to the shared state, which therefore outlives a pool
      // that left it behind.
      threads_.push_back(startSignalFreeThread([shared = shared_] { serve(shared); }));
    }
  } catch (...) {
    // No destructor runs after a throwing constructor, and destroying a thread not yet joined
    // would end the program.
    close();
    throw;
  }
}

WorkerThreads::~WorkerThreads() {
  if (leftBehind_) return;  // the threads keep what they share
  wait();
  close();
}

void WorkerThreads::close() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->closing = true;
  }
  shared_->changed.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerThreads::start(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->task = std::move(task);
    shared_->running = size();
    ++shared_->round;
  }
  shared_->changed.notify_all();
}

void WorkerThreads::wait() {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->changed.wait(lock, [this] { return shared_->running == 0; });
}

void WorkerThreads::leaveBehind() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->closing = true;  // each ends once it returns from the task
  }
  shared_->changed.notify_all();
  for (std::thread& thread : threads_) thread.detach();
  leftBehind_ = true;
}

void WorkerThreads::serve(const std::shared_ptr<Shared>& shared) {
  uint64_t done = 0;
  std::unique_lock<std::mutex> lock(shared->mutex);
  for (;;) {
    shared->changed.wait(lock, [&] { return shared->closing || shared->round != done; });
    if (shared->closing) return;
    done = shared->round;
    lock.unlock();
    shared->task();  // not changed before every worker has returned from it
    lock.lock();
    // Idle workers and wait sleep on the same condition, so waking just one could miss the waiter.
    if (--shared->running == 0) shared->changed.notify_all();
  }
}

std::unique_ptr<WorkerPool> startWorkerThreads(int count) {
  try {
    return std::make_unique<WorkerThreads>(count);
  } catch (const std::system_error&) {
    return nullptr;  // the job prints on by itself
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace morvel
