// Blocks of a disk file written on a thread of their own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/file_system.h"

namespace morvel {

/// Writes the blocks handed to it to `file` in order, on a thread of its own with every signal
/// blocked (the program's own thread takes them all), so that the next block is filled while
/// the host writes the last. A failed write keeps the whole records of `recordBytes` that
/// reached the file, cuts a torn one, drops what is still queued and is raised from the next
/// `handOver` or from `finish`. The file is not touched by anyone else while the writer lives.
class BlockWriter final {
 public:
  /// Starts the thread with `blocks` blocks of `blockBytes`; nullptr when the host has no
  /// thread or no memory for them to give (the caller then writes for itself). `file` outlives
  /// the writer. Once started, the writer takes no more memory but in `provideBlocks`.
  static std::unique_ptr<BlockWriter> start(OutputFile& file, size_t blockBytes, size_t blocks,
                                            size_t recordBytes);
  /// Writes what is still queued (a failure then is dropped), then ends the thread.
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  /// A free block to fill, taken once before the first `handOver`.
  char* firstBlock();
  /// Queues the first `size` bytes of `block` (the block last returned) and returns a free
  /// block, waiting for the write in progress when every block is queued: the wait is for the
  /// disk only, never for a reader. Raises the condition of a failed write, after which every
  /// call raises it.
  char* handOver(char* block, size_t size);
  /// Waits until every block handed over is written; raises as `handOver` does.
  void finish();

  // For a caller that fills several blocks at once (several threads may call these; the
  // blocks still reach the file in the order `queue` is called).
  /// Makes sure that the writer has at least `count` blocks to fill in turn; raises
  /// std::bad_alloc when the memory cannot be had (the blocks it has stay).
  void provideBlocks(size_t count);
  /// The bytes of every block.
  size_t blockBytes() const { return blockBytes_; }
  /// A free block, waiting for a write in progress when none is free; raises as `handOver`.
  char* take();
  /// Queues the first `size` bytes of `block` (one `take` returned); raises as `handOver`,
  /// the block then being free again.
  void queue(char* block, size_t size);
  /// Gives back a block that `take` returned, unwritten.
  void giveBack(char* block);

  /// For the constructor's caller only (`start`).
  BlockWriter(OutputFile& file, size_t blockBytes, size_t blocks, size_t recordBytes);

 private:
  void run();
  [[noreturn]] void raiseFailure() const;

  OutputFile& file_;
  const size_t blockBytes_;
  const size_t recordBytes_;
  std::vector<std::unique_ptr<char[]>> storage_;

  std::mutex mutex_;
  std::condition_variable queued_;   // work for the thread, or its end
  std::condition_variable written_;  // a block free again, or a failure
  // Each block is in one of these or with the caller: their room, kept for every block, is
  // taken when the blocks are, so that no later step needs memory.
  std::vector<char*> free_;
  std::vector<std::pair<char*, size_t>> queue_;  // in order; a few blocks only
  bool writing_ = false;
  bool stopping_ = false;
  int16_t failure_ = 0;  // the condition of a failed write, or 0
  std::thread thread_;
};

}  // namespace morvel
