#include "host/files/block_reader.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

#include "base/error_condition.h"
#include "host/files/block_thread.h"
#include "host/signals/signal_free_thread.h"
#include "host/signals/termination_wait.h"

namespace morvel {

namespace {

constexpr const char* ReadOperation = "BlockReader.read";

struct Block {
  char* bytes;
  size_t size;
};

}  // namespace

struct BlockReader::Shared {
  Shared(InputFile& file, size_t blockBytes, size_t onDemand, size_t onDemandBytes)
      : file(file), blockBytes(blockBytes), onDemand(onDemand), onDemandBytes(onDemandBytes) {}

  InputFile& file;
  const size_t blockBytes;
  const size_t onDemand;
  const size_t onDemandBytes;
  size_t blocksRead = 0;  // blocks the thread has begun
  size_t asked = 0;       // calls of `next`
  char* held = nullptr;   // the block the caller scans

  std::mutex mutex;
  std::condition_variable freed;  // a block to read into, or the end
  std::condition_variable ready;  // a block read, the end of the file or a failure
  // Each block is free, ready, with the caller or with the thread; the room of the ready
  // list is taken with the blocks, so that the thread never needs memory.
  FreeBlocks free;
  std::vector<Block> readyBlocks;  // in order; a few blocks only
  bool ended = false;              // the thread read the end of the file, or stopped
  int16_t failure = 0;             // the condition of a failed read, after the blocks ready
  bool stopping = false;
  bool reading = false;  // the thread is in the file's read

  void run();
};

std::unique_ptr<BlockReader> BlockReader::start(InputFile& file, size_t blockBytes, size_t blocks,
                                                size_t onDemand, size_t onDemandBytes) {
  try {
    return std::make_unique<BlockReader>(file, blockBytes, blocks, onDemand, onDemandBytes);
  } catch (const std::system_error&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;  // the blocks are for speed only
  }
}

BlockReader::BlockReader(InputFile& file, size_t blockBytes, size_t blocks, size_t onDemand,
                         size_t onDemandBytes)
    : shared_(std::make_shared<Shared>(file, blockBytes, onDemand, onDemandBytes)) {
  shared_->readyBlocks.reserve(blocks);
  shared_->free.provide(blocks, blockBytes + Slack);
  thread_ = startSignalFreeThread([shared = shared_] { shared->run(); });
}

BlockReader::~BlockReader() {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->stopping = true;
  shared_->freed.notify_one();
  // The read in progress ends first, unless the run is ending: a disk that has not answered
  // then is left behind, with what the thread holds (its own copy of `shared_` keeps it).
  Shared& shared = *shared_;
  if (!waitUnlessLeftBehind(shared.ready, lock, [&shared] { return !shared.reading; })) {
    noteReadLeftBehind();
    thread_.detach();
    return;
  }
  lock.unlock();
  thread_.join();
}

const char* BlockReader::next(size_t& size) {
  checkTermination();
  Shared& shared = *shared_;
  std::unique_lock<std::mutex> lock(shared.mutex);
  if (shared.held != nullptr) {
    shared.free.giveBack(shared.held);
    shared.held = nullptr;
  }
  ++shared.asked;
  if (!shared.readyBlocks.empty()) {
    // The usual case, a block read before it was asked for: the thread is woken for the block
    // given back once the lock is free, so that it does not wait for it at once.
    const Block block = shared.readyBlocks.front();
    shared.readyBlocks.erase(shared.readyBlocks.begin());
    shared.held = block.bytes;
    lock.unlock();
    shared.freed.notify_one();
    size = block.size;
    return block.bytes;
  }
  shared.freed.notify_one();
  waitUnlessTerminated(shared.ready, lock, [&shared] {
    return !shared.readyBlocks.empty() || shared.ended || shared.failure != 0;
  });
  if (!shared.readyBlocks.empty()) {
    const Block block = shared.readyBlocks.front();
    shared.readyBlocks.erase(shared.readyBlocks.begin());
    shared.held = block.bytes;
    size = block.size;
    return block.bytes;
  }
  if (shared.failure != 0) throw ErrorCondition(shared.failure, ReadOperation);
  // The thread stopped at the end of the file, or on a termination signal that this thread
  // sees as well.
  lock.unlock();
  checkTermination();
  size = 0;
  return nullptr;
}

void BlockReader::Shared::run() {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    freed.wait(lock, [this] {
      return stopping || (!free.empty() && (blocksRead >= onDemand || blocksRead < asked));
    });
    if (stopping) return;
    char* bytes = free.take();
    const size_t wanted = blocksRead < onDemand ? onDemandBytes : blockBytes;
    ++blocksRead;
    reading = true;
    lock.unlock();
    // A block is filled in as many reads as the host takes: a short read is no end yet.
    size_t count = 0;
    int16_t failed = 0;
    bool atEnd = false;
    try {
      while (count < wanted && !atEnd) {
        // A read that returns after the run has begun to end reads no further.
        checkTermination();
        const size_t got = file.read(bytes + count, wanted - count);
        count += got;
        atEnd = got == 0;
      }
    } catch (const ErrorCondition& condition) {
      failed = condition.code();
    } catch (const TerminationSignal&) {
      atEnd = true;  // the program's own thread acts on the signal
    } catch (...) {
      failed = cond::DiskMediaError;
    }
    lock.lock();
    reading = false;
    if (count > 0) {
      readyBlocks.push_back(Block{bytes, count});
    } else {
      free.giveBack(bytes);
    }
    if (failed != 0 || atEnd) {
      failure = failed;
      ended = true;
    }
    const bool endedNow = ended;
    // Woken once the lock is free, so that the caller does not wait for it at once.
    lock.unlock();
    ready.notify_one();
    if (endedNow) return;
    lock.lock();
  }
}

}  // namespace morvel
