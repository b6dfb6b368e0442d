// The plain screen's text laid out in chunks.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "base/page_block.h"
#include "output/chunk_target.h"
#include "output/plain_screen.h"

namespace morvel {

/// Blocks of its own, each laid out by a PlainScreen of a worker's (a chunk starts in column 1
/// of row 1) and shown on `screen` in turn, its cursor then moved as the chunk moved it.
class ScreenChunks final : public ChunkTarget {
 public:
  /// Room for `blocks` chunks at once. `screen`'s cursor stands in column 1.
  ScreenChunks(PlainScreen& screen, size_t blocks);

  char* take() override;
  void giveBack(char* block) override;
  size_t blockBytes() const override { return BlockBytes; }
  std::unique_ptr<ChunkLayout> newLayout(const PrintSettings& settings) override;
  void write(char* block, size_t size, int row, int column) override;
  [[noreturn]] void fail(const ErrorCondition& condition) override { throw condition; }

 private:
  static constexpr size_t BlockBytes = 1024 * 1024;

  PlainScreen& screen_;
  std::vector<PageBlock> storage_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<char*> free_;
};

}  // namespace morvel
