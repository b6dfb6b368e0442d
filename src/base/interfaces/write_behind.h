// Blocks of an output file written behind the program.
#pragma once

#include <cstddef>

namespace morvel {

/// Writes the blocks handed to it to a file in order while the program fills the next
/// (OutputFile::writeBehind hands one out). A failed write keeps the whole records that reached
/// the file, cuts a torn one, drops what is still queued and is raised from the next `handOver`
/// or from `finish`.
class WriteBehind {
 public:
  /// Writes what is still queued (a failure then is dropped), then stops.
  virtual ~WriteBehind() = default;

  /// A free block to fill, taken once before the first `handOver`.
  virtual char* firstBlock() = 0;
  /// Queues the first `size` bytes of `block` (the block last returned) and returns a free
  /// block, waiting for the write in progress when every block is queued: the wait is for the
  /// disk only, never for a reader. Raises the condition of a failed write, after which every
  /// call raises it.
  virtual char* handOver(char* block, size_t size) = 0;
  /// Waits until every block handed over is written; raises as `handOver` does.
  virtual void finish() = 0;

  // For a caller that fills several blocks at once (several threads may call these; the
  // blocks still reach the file in the order `queue` is called).
  /// Makes sure that the writer has at least `count` blocks to fill in turn; raises
  /// std::bad_alloc when the memory cannot be had (the blocks it has stay).
  virtual void provideBlocks(size_t count) = 0;
  /// The bytes of every block.
  virtual size_t blockBytes() const = 0;
  /// A free block, waiting for a write in progress when none is free; raises as `handOver`.
  virtual char* take() = 0;
  /// Queues the first `size` bytes of `block` (one `take` returned); raises as `handOver`,
  /// the block then being free again.
  virtual void queue(char* block, size_t size) = 0;
  /// Gives back a block that `take` returned, unwritten.
  virtual void giveBack(char* block) = 0;
};

}  // namespace morvel
