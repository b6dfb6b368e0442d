#include "host/files/block_reader.h"

#include <system_error>

#include "base/error_condition.h"
#include "host/signals/signal_free_thread.h"
#include "host/signals/signals.h"

namespace morvel {

namespace {

constexpr const char* ReadOperation = "BlockReader.read";

}  // namespace

std::unique_ptr<BlockReader> BlockReader::start(InputFile& file, size_t blockBytes, size_t blocks) {
  try {
    return std::make_unique<BlockReader>(file, blockBytes, blocks);
  } catch (const std::system_error&) {
    return nullptr;
  }
}

BlockReader::BlockReader(InputFile& file, size_t blockBytes, size_t blocks)
    : file_(file), blockBytes_(blockBytes) {
  free_.provide(blocks, blockBytes + Slack);
  thread_ = startSignalFreeThread([this] { run(); });
}

BlockReader::~BlockReader() { stopBlockThread(mutex_, stopping_, freed_, thread_); }

const char* BlockReader::next(size_t& size) {
  checkTermination();
  std::unique_lock<std::mutex> lock(mutex_);
  if (held_ != nullptr) {
    free_.giveBack(held_);
    held_ = nullptr;
    freed_.notify_one();
  }
  ready_.wait(lock, [this] { return !readyBlocks_.empty() || ended_ || failure_ != 0; });
  if (!readyBlocks_.empty()) {
    const Block block = readyBlocks_.front();
    readyBlocks_.pop_front();
    held_ = block.bytes;
    size = block.size;
    return block.bytes;
  }
  if (failure_ != 0) throw ErrorCondition(failure_, ReadOperation);
  // The thread stopped at the end of the file, or on a termination signal that this thread
  // sees as well.
  lock.unlock();
  checkTermination();
  size = 0;
  return nullptr;
}

void BlockReader::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    freed_.wait(lock, [this] { return !free_.empty() || stopping_; });
    if (stopping_) return;
    char* bytes = free_.take();
    lock.unlock();
    // A block is filled in as many reads as the host takes: a short read is no end yet.
    size_t count = 0;
    int16_t failed = 0;
    bool ended = false;
    try {
      while (count < blockBytes_ && !ended) {
        const size_t got = file_.read(bytes + count, blockBytes_ - count);
        count += got;
        ended = got == 0;
      }
    } catch (const ErrorCondition& condition) {
      failed = condition.code();
    } catch (const TerminationSignal&) {
      ended = true;  // the program's own thread acts on the signal
    } catch (...) {
      failed = cond::DiskMediaError;
    }
    lock.lock();
    if (count > 0) {
      readyBlocks_.push_back(Block{bytes, count});
    } else {
      free_.giveBack(bytes);
    }
    if (failed != 0 || ended) {
      failure_ = failed;
      ended_ = true;
    }
    ready_.notify_one();
    if (ended_) return;
  }
}

}  // namespace morvel
