#include "host/files/block_writer.h"

#include <new>
#include <system_error>

#include "base/error_condition.h"
#include "host/signals/signal_free_thread.h"

namespace morvel {

namespace {

constexpr const char* WriteOperation = "BlockWriter.write";

}  // namespace

std::unique_ptr<BlockWriter> BlockWriter::start(OutputFile& file, size_t blockBytes, size_t blocks,
                                                size_t recordBytes) {
  try {
    return std::make_unique<BlockWriter>(file, blockBytes, blocks, recordBytes);
  } catch (const std::system_error&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;  // the blocks are for speed only
  }
}

BlockWriter::BlockWriter(OutputFile& file, size_t blockBytes, size_t blocks, size_t recordBytes)
    : file_(file), blockBytes_(blockBytes), recordBytes_(recordBytes) {
  provideBlocks(blocks);
  thread_ = startSignalFreeThread([this] { run(); });
}

BlockWriter::~BlockWriter() { stopBlockThread(mutex_, stopping_, queued_, thread_); }

char* BlockWriter::firstBlock() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (failure_ != 0) raiseFailure();
  return free_.take();
}

char* BlockWriter::handOver(char* block, size_t size) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (failure_ != 0) raiseFailure();
  queue_.emplace_back(block, size);
  if (!free_.empty()) {
    // The usual case: the thread is woken once the lock is free, so that it does not wait for
    // it at once.
    char* next = free_.take();
    lock.unlock();
    queued_.notify_one();
    return next;
  }
  queued_.notify_one();
  written_.wait(lock, [this] { return !free_.empty() || failure_ != 0; });
  if (failure_ != 0) raiseFailure();
  return free_.take();
}

void BlockWriter::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  written_.wait(lock, [this] { return (queue_.empty() && !writing_) || failure_ != 0; });
  if (failure_ != 0) raiseFailure();
}

void BlockWriter::provideBlocks(size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The queue's room first: a block is only added where the queue can take it as well.
  queue_.reserve(count);
  free_.provide(count, blockBytes_);
}

char* BlockWriter::take() {
  std::unique_lock<std::mutex> lock(mutex_);
  written_.wait(lock, [this] { return !free_.empty() || failure_ != 0; });
  if (failure_ != 0) raiseFailure();
  return free_.take();
}

void BlockWriter::queue(char* block, size_t size) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failure_ != 0) {
      free_.giveBack(block);
      raiseFailure();
    }
    queue_.emplace_back(block, size);
  }
  queued_.notify_one();
}

void BlockWriter::giveBack(char* block) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    free_.giveBack(block);
  }
  written_.notify_all();
}

void BlockWriter::raiseFailure() const { throw ErrorCondition(failure_, WriteOperation); }

void BlockWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return !queue_.empty() || stopping_; });
    if (queue_.empty()) return;  // stopping, with nothing left to write
    auto [block, size] = queue_.front();
    queue_.erase(queue_.begin());
    writing_ = true;
    lock.unlock();
    int16_t failed = 0;
    try {
      file_.write(block, size);
    } catch (const ErrorCondition& condition) {
      failed = condition.code();
    } catch (...) {
      failed = cond::DiskMediaError;
    }
    if (failed != 0) {
      // The host may have taken part of the block: keep the whole records that reached the file.
      try {
        file_.truncateToMultipleOf(recordBytes_);
      } catch (...) {
        // The condition of the write is the one to report.
      }
    }
    lock.lock();
    writing_ = false;
    free_.giveBack(block);
    if (failed != 0) {
      failure_ = failed;
      // Nothing after a failed block may reach the file: it would follow a gap.
      for (const auto& queued : queue_) free_.giveBack(queued.first);
      queue_.clear();
    }
    const bool failedNow = failure_ != 0;
    // The caller and any thread waiting in take, woken once the lock is free.
    lock.unlock();
    written_.notify_all();
    if (failedNow) return;
    lock.lock();
  }
}

}  // namespace morvel
