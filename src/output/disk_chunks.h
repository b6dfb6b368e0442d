// A disk target's writer, writing the blocks of a job printed in chunks.
#pragma once

#include <memory>

#include "base/interfaces/write_behind.h"
#include "output/chunk_target.h"
#include "output/disk_target.h"

namespace morvel {

/// The blocks of `disk`'s writer, laid out as layOutHeadingDirectly lays a heading out, written
/// by the writer in turn; the target counts their bytes (its closing filler depends on them).
class DiskChunks final : public ChunkTarget {
 public:
  /// `writer` is `disk`'s, which has written or handed over every byte before; it gets blocks
  /// enough for `blocks` chunks besides its own. A failed write is raised from `operation`.
  DiskChunks(DiskTarget& disk, WriteBehind& writer, size_t blocks, const char* operation);

  char* take() override { return writer_.take(); }
  void giveBack(char* block) override { writer_.giveBack(block); }
  size_t blockBytes() const override { return writer_.blockBytes(); }
  std::unique_ptr<ChunkLayout> newLayout(const PrintSettings& settings) override;
  void write(char* block, size_t size, int row, int column) override;
  [[noreturn]] void fail(const ErrorCondition& condition) override;

 private:
  DiskTarget& disk_;
  WriteBehind& writer_;
  const char* operation_;
};

}  // namespace morvel
