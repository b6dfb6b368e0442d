// Blocks of an input file read ahead on a thread of their own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "base/file_system.h"
#include "base/read_ahead.h"
#include "host/files/block_thread.h"

namespace morvel {

/// The host's ReadAhead of any input file (PosixInputFile::readAhead): `file` read on from where
/// it stands, block after block, on a thread of its own with every signal blocked (the
/// program's own thread takes them all), so that the next block is read while the last one is
/// scanned. The file is not touched by anyone else while the reader lives.
class BlockReader final : public ReadAhead {
 public:
  /// Starts the thread with `blocks` blocks of `blockBytes` (at least two); nullptr when the
  /// host has no thread to give (the caller then reads for itself). `file` outlives the reader.
  static std::unique_ptr<BlockReader> start(InputFile& file, size_t blockBytes, size_t blocks);
  /// Stops the thread (after the read in progress, if any).
  ~BlockReader() override;
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  const char* next(size_t& size) override;

  /// For the constructor's caller only (`start`).
  BlockReader(InputFile& file, size_t blockBytes, size_t blocks);

 private:
  struct Block {
    char* bytes;
    size_t size;
  };
  void run();

  InputFile& file_;
  const size_t blockBytes_;
  char* held_ = nullptr;  // the block the caller scans

  std::mutex mutex_;
  std::condition_variable freed_;  // a block to read into, or the end
  std::condition_variable ready_;  // a block read, the end of the file or a failure
  FreeBlocks free_;
  std::deque<Block> readyBlocks_;
  bool ended_ = false;   // the thread read the end of the file, or stopped
  int16_t failure_ = 0;  // the condition of a failed read, after the blocks ready
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace morvel
