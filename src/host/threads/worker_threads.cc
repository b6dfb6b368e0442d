#include "host/threads/worker_threads.h"

#include <new>
#include <system_error>

#include "host/signals/signal_free_thread.h"

namespace morvel {

WorkerThreads::WorkerThreads(int count) : WorkerPool(count) {
  try {
    for (int n = 0; n < count; ++n) threads_.push_back(startSignalFreeThread([this] { serve(); }));
  } catch (...) {
    close();
    throw;
  }
}

WorkerThreads::~WorkerThreads() {
  wait();
  close();
}

void WorkerThreads::close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerThreads::start(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = std::move(task);
    running_ = size();
    ++round_;
  }
  changed_.notify_all();
}

void WorkerThreads::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return running_ == 0; });
}

void WorkerThreads::serve() {
  uint64_t done = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this, done] { return closing_ || round_ != done; });
    if (closing_) return;
    done = round_;
    lock.unlock();
    task_();  // not changed before every worker has returned from it
    lock.lock();
    if (--running_ == 0) changed_.notify_all();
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
