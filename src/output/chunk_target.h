// Where a job printed in chunks on several threads puts them.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "base/error_condition.h"
#include "base/print_settings.h"

namespace morvel {

/// Lays the headings of one chunk out into a block, as the target's one-pass path would, on a
/// worker's thread. A chunk starts where a heading starts on the target: for the screen, the
/// cursor in column 1. Each worker's layout keeps cache lines of its own: the state that every
/// heading changes would otherwise bounce between the workers' processors.
class alignas(64) ChunkLayout {
 public:
  virtual ~ChunkLayout() = default;
  /// Starts a chunk in the block [block, block + size).
  virtual void start(char* block, size_t size) = 0;
  /// Lays the heading out after the chunk's headings so far and returns true; false with
  /// nothing written where the target's own steps must take it (or it might not fit).
  virtual bool put(int level, std::string_view text, std::string_view label) = 0;
  /// The bytes laid out so far.
  virtual size_t used() const = 0;
  /// Where the screen's cursor stands after them, the chunk started in row 1 (row 24 at most:
  /// the screen scrolls); 1, 1 for any other target.
  virtual int row() const { return 1; }
  virtual int column() const { return 1; }
};

/// The blocks of a job in chunks and their way to the target. `take`, `giveBack` and
/// `newLayout` may be called from any thread; `write` and `fail` from the job's thread only.
class ChunkTarget {
 public:
  virtual ~ChunkTarget() = default;
  /// A free block, waiting for one when none is free; raises a failed write.
  virtual char* take() = 0;
  /// Gives back a block that `take` gave and that is not written.
  virtual void giveBack(char* block) = 0;
  /// The bytes of every block.
  virtual size_t blockBytes() const = 0;
  /// A layout for one worker, under `settings` (which outlive it).
  virtual std::unique_ptr<ChunkLayout> newLayout(const PrintSettings& settings) = 0;
  /// Writes the first `size` bytes of `block` (the block is then the target's again) after the
  /// blocks written before; `row` and `column` as the chunk's layout gave them. Raises a failed
  /// write, which the job hands to `fail` once its workers are gone.
  virtual void write(char* block, size_t size, int row, int column) = 0;
  /// Raises `condition` as the target raises a failed write (a disk file then closed).
  [[noreturn]] virtual void fail(const ErrorCondition& condition) = 0;
};

}  // namespace morvel
