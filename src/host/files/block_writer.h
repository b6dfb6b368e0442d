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

#include "base/interfaces/file_system.h"
#include "base/interfaces/write_behind.h"
#include "host/files/block_thread.h"

namespace morvel {

/// The host's WriteBehind of any output file (PosixOutputFile::writeBehind): the blocks handed
/// to it written to `file` in order, on a thread of its own with every signal blocked (the
/// program's own thread takes them all), so that the next block is filled while the host
/// writes the last; a record is `recordBytes`. The file is not touched by anyone else while the
/// writer lives.
class BlockWriter final : public WriteBehind {
 public:
  /// Starts the thread with `blocks` blocks of `blockBytes`; nullptr when the host has no
  /// thread or no memory for them to give (the caller then writes for itself). `file` outlives
  /// the writer. Once started, the writer takes no more memory but in `provideBlocks`.
  static std::unique_ptr<BlockWriter> start(OutputFile& file, size_t blockBytes, size_t blocks,
                                            size_t recordBytes);
  /// Writes what is still queued (a failure then is dropped), then ends the thread.
  ~BlockWriter() override;
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  char* firstBlock() override;
  char* handOver(char* block, size_t size) override;
  void finish() override;
  void provideBlocks(size_t count) override;
  size_t blockBytes() const override { return blockBytes_; }
  char* take() override;
  void queue(char* block, size_t size) override;
  void giveBack(char* block) override;

  /// For the constructor's caller only (`start`).
  BlockWriter(OutputFile& file, size_t blockBytes, size_t blocks, size_t recordBytes);

 private:
  void run();
  [[noreturn]] void raiseFailure() const;

  OutputFile& file_;
  const size_t blockBytes_;
  const size_t recordBytes_;

  std::mutex mutex_;
  std::condition_variable queued_;   // work for the thread, or its end
  std::condition_variable written_;  // a block free again, or a failure
  // Each block is free, queued or with the caller; the queue's room, kept for every block, is
  // taken with the blocks, so that no later step needs memory.
  FreeBlocks free_;
  std::vector<std::pair<char*, size_t>> queue_;  // in order; a few blocks only
  bool writing_ = false;
  bool stopping_ = false;
  int16_t failure_ = 0;  // the condition of a failed write, or 0
  std::thread thread_;
};

}  // namespace morvel
