// Blocks of an input file read ahead on a thread of their own.
#pragma once

#include <cstddef>
#include <memory>
#include <thread>

#include "base/interfaces/file_system.h"
#include "base/interfaces/read_ahead.h"

namespace morvel {

/// The host's ReadAhead of any input file (PosixInputFile::readAhead): `file` read on from where
/// it stands, block after block, on a thread of its own with every signal blocked (the
/// program's own thread takes them all), so that the next block is read while the last one is
/// scanned. The file is not touched by anyone else while the reader lives. A termination
/// signal ends every wait for the disk (a stalled file system may never answer): a read that
/// has not returned is then left behind, and the thread ends when it returns, touching nothing
/// but what it owns (so `file` must outlive it: once a read has been left behind, the file is
/// kept for the rest of the run).
class BlockReader final : public ReadAhead {
 public:
  /// Starts the thread with `blocks` blocks of `blockBytes` (at least two); nullptr when the
  /// host has no thread or no memory for them to give (the caller then reads for itself).
  /// `file` outlives the reader. Once started, the reader takes no more memory. The first
  /// `onDemand` blocks hold `onDemandBytes` (at most `blockBytes`) each and are read only when
  /// `next` asks for them, as the caller reading for itself would read them: nothing ahead of
  /// it (a short job reads no more of its outline than it prints).
  static std::unique_ptr<BlockReader> start(InputFile& file, size_t blockBytes, size_t blocks,
                                            size_t onDemand = 0, size_t onDemandBytes = 0);
  /// Stops the thread (after the read in progress, if any; once a termination signal has
  /// arrived, also while waiting for it, a read that has not returned within ReadGrace is
  /// left behind instead: noteReadLeftBehind).
  ~BlockReader() override;
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  /// As ReadAhead::next; a termination signal also ends the wait for the disk
  /// (TerminationSignal).
  const char* next(size_t& size) override;

  /// What the thread works with; shared with it, so that a thread left behind keeps it.
  struct Shared;
  /// For the constructor's caller only (`start`).
  BlockReader(InputFile& file, size_t blockBytes, size_t blocks, size_t onDemand,
              size_t onDemandBytes);

 private:
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace morvel
